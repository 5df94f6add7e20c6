"""Bad input and file-system faults through the real binary: each case ends
in a clear outcome, and no file is damaged or half-written."""
import os
import random
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "e2e"))
import harness  # noqa: E402
from sample import CONFIG  # noqa: E402

# One area, question by question: (the question waiting, what is typed).
# Extra options 4, 5, 7 and 8 bring every kind of follow-up question.
AREA = [
    ("type of base", "1\r"),
    ("echo tag", "TESTECHO\r"),
    ("base name", "\r"),
    ("access", "\r"),
    ("keys", "\r"),
    ("description", "A test echo\r"),
    ("attribute", "\r"),
    ("messages", "\r"),
    ("format", "\r"),
    ("extra options", "14578\r"),
    ("barricade", "B.BAR\r"),
    ("override count", "1\r"),
    ("override", "Kill Normal/34\r"),
    ("aka number", "1\r"),
    ("origin line", "The Example BBS\r"),
    ("renum days", "2\r"),
    ("path", "\r"),
    ("confirmation", "Y"),
]
SIMPLE = "1\rTESTECHO\r\r\r\rA test echo\r\r\r\r\r\rY"

OLD_CTL = b"\r\nArea OLD\r\nEnd Area\r\n"
OLD_SQUISH = b"EchoArea OLD msgs/OLD -$\r\n"


NL = harness.NL  # the line end of a new file


def block_count(data):
    return data.replace(b"\r\n", b"\n").count(b"\nEnd Area\n")


class EndOfInput(harness.Case):
    def test_end_of_input_at_every_kind_of_question(self):
        """Input that ends at any question ends with 3 and writes nothing
        of the pass that was not confirmed; earlier passes stay whole."""
        run = [("intro", " ")] + AREA + [("closing menu", "2")] + [
            ("second " + q, k) for q, k in AREA] + [("second menu", "1")]
        for i, (question, _) in enumerate(run):
            keys = "".join(k for _, k in run[:i])
            for cut in ("whole", "half"):
                if cut == "half":
                    answer = run[i][1]
                    if len(answer) < 3:
                        continue
                    keys += answer[:len(answer) // 2]  # typed, no Enter
                with self.subTest(question=question, cut=cut):
                    self.write("tollivan.cfg", CONFIG)
                    self.write("A.CTL", OLD_CTL)
                    self.write("SQUISH.CFG", OLD_SQUISH)
                    status, out = self.tollivan(["A.CTL", "SQUISH.CFG"], keys)
                    self.assertEqual(status, 3)
                    self.assertTrue(out.endswith(b"\nInput ended\n"))
                    confirmed = [q for q, _ in run[:i]].count("confirmation") + \
                        [q for q, _ in run[:i]].count("second confirmation")
                    ctl = self.read("A.CTL")
                    squish = self.read("SQUISH.CFG")
                    self.assertTrue(ctl.startswith(OLD_CTL))
                    self.assertTrue(squish.startswith(OLD_SQUISH))
                    self.assertEqual(block_count(ctl), 1 + confirmed)
                    # each EchoArea line goes out as a line break, the line
                    # and its own line break
                    self.assertEqual(squish.count(b"\r\n"), 1 + 2 * confirmed)
                    self.assertEqual(self.files(), ["A.CTL", "SQUISH.CFG",
                                                    "tollivan.cfg"])

    def test_end_of_input_in_the_configuration_dialogues(self):
        """Neither the missing-file question nor the setup dialogue leaves a
        configuration file behind when input ends."""
        setup = ["NORMAL\r", "4\r", "AB\r", "500\r", "1\r", "1\r", "msgs/\r",
                 "netmail/\r", "1:234/56\r", "1:234/1\r", "\r", "PASS\r",
                 "H\r", "0\r"]
        cases = [("missing-file question", ["A.CTL"], " ")]
        for n in range(len(setup) + 1):
            cases.append(("setup after %d answers" % n, ["SETUP"],
                          " " + "".join(setup[:n])))
        cases.append(("setup from the missing-file question", ["A.CTL"],
                      " Y" + "".join(setup)))
        for what, args, keys in cases:
            with self.subTest(what):
                status, out = self.tollivan(args, keys)
                self.assertEqual(status, 3)
                self.assertTrue(out.endswith(b"\nInput ended\n"))
                self.assertEqual(self.files(), [])


class Answers(harness.Case):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)

    def test_answers_of_10000_characters_keep_what_fits(self):
        """A tag or path longer than its field is refused and asked again;
        every other answer keeps what fits."""
        long = "x" * 10000
        keys = (" 1\r" + "T" * 10000 + "\r" + "T" * 30 + "\r" + long + "\r" +
                long + "\r" + long + "\r" + "D" * 10000 + "\r" +
                "4" * 10000 + "\r" + "5" * 10000 + "\r" + "1" * 10000 +
                "\r" + "1" * 10000 + "\r" + "P" * 10000 + "\r" + "P" * 51 +
                "\r" + "P" * 32 + "\rY1")
        status, out = self.tollivan(["A.CTL", "SQUISH.CFG"], keys)
        self.assertEqual(status, 1)
        self.assertIn(b"T" * 30 + b"\n Too long: at most 30 characters\n" +
                      b"T" * 30 + b"\n", out)
        self.assertIn(b"P" * 51 + b"\n Too long: at most 51 characters\n" +
                      b"P" * 51 + b"\n Path and echo tag together are too "
                      b"long for SQUISH.CFG (63 characters at most)\n" +
                      b"P" * 32 + b"\n", out)
        ctl = self.read("A.CTL")
        self.assertEqual(ctl, harness.native(
            b"\nArea " + b"X" * 16 + b"\n"
            b"        MsgAccess       " + b"x" * 15 + b"/" + b"x" * 34 + b"\n"
            b"        MsgInfo         " + b"D" * 70 + b"\n"
            b"        MsgName         " + b"T" * 30 + b"\n"
            b"        Renum Max       5555\n"
            b"        Public and Private \n"
            b"        Type            SQUISH\n"
            b"        EchoMail        " + b"P" * 32 + b"\\" + b"T" * 30 +
            b"\n"
            b"        Alias           \n"
            b"End Area\n"))
        self.assertEqual(self.read("SQUISH.CFG").count(NL), 2)

    def test_control_bytes_are_dropped_and_bytes_above_127_kept(self):
        odd = b"N\x00U\x01L\x1aL\x1b[A\x7f\x08\t\xc3\xa9\xe2\x82\xac\xff\x80"
        keys = (b" 1\rODD\r\r\r\r" + odd + b"\r\r\r\r\r\rY1")
        status, out = self.tollivan(["A.CTL"], keys)
        self.assertEqual(status, 1)
        self.assertIn(NL + b"        MsgInfo         NULL[A \xc3\xa9\xe2\x82\xac"
                      b"\xff\x80" + NL, self.read("A.CTL"))
        self.assertEqual(block_count(self.read("A.CTL")), 1)


class Configurations(harness.Case):
    def test_odd_configurations_still_lead_to_a_whole_area(self):
        rng = random.Random(7)
        cases = [
            # (a NUL byte would have the file refused)
            ("random bytes",
             bytes(rng.randrange(1, 256) for _ in range(20000))),
            ("100,000 lines", CONFIG + b"Keys  K\r\n" * 100000),
            ("one line of 1 MB", b"Access " + b"A" * (1 << 20) + b"\r\n" +
             CONFIG[:-2]),
            ("no line end at all", b"Messages 99"),
        ]
        for what, config in cases:
            with self.subTest(what):
                self.write("tollivan.cfg", config)
                self.write("A.CTL", b"")
                status, out = self.tollivan(["A.CTL"], " " + SIMPLE + "1")
                self.assertEqual(status, 1)
                ctl = self.read("A.CTL")
                self.assertTrue(ctl.startswith(NL + b"Area TESTECHO" + NL))
                self.assertTrue(ctl.endswith(NL + b"End Area" + NL))
                self.assertEqual(block_count(ctl), 1)
                self.assertEqual(self.read("tollivan.cfg"), config)


class Faults(harness.AsOtherUser):
    """A file that cannot be written is reported before the form asks
    anything, and no file of the pass is written."""

    def test_files_that_are_directories_unwritable_or_devices(self):
        area_fail = b"Can't write A.CTL\n"
        squish_fail = b"Can't write SQUISH.CFG\n"

        def directory(name):
            os.mkdir(self.path(name))

        def readonly(name):
            self.write(name, b"; OLD\r\n")
            os.chmod(self.path(name), 0o444)

        def full(name):
            os.symlink("/dev/full", self.path(name))

        cases = [
            ("area file is a directory", directory, "A.CTL", area_fail,
             b"Is a directory"),
            ("area file unwritable", readonly, "A.CTL", area_fail,
             b"Permission denied"),
            ("area file on a full device", full, "A.CTL", area_fail,
             b"not a regular file"),
            ("tosser file is a directory", directory, "SQUISH.CFG",
             squish_fail, b"Is a directory"),
            ("tosser file unwritable", readonly, "SQUISH.CFG", squish_fail,
             b"Permission denied"),
            ("tosser file on a full device", full, "SQUISH.CFG", squish_fail,
             b"not a regular file"),
        ]
        for what, make, name, report, reason in cases:
            with self.subTest(what):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                for other in ("A.CTL", "SQUISH.CFG"):
                    if other != name:
                        self.write(other, b"")
                        os.chmod(self.path(other), 0o666)
                make(name)
                status, out = self.run_as_other_user(
                    ["A.CTL", "SQUISH.CFG"], " " + SIMPLE + "1")
                self.assertEqual(status, 5)
                self.assertTrue(out.endswith(b"Press Any Key to Proceed\n\n" +
                                             report + reason + b"\n"),
                                out[-200:])
                other = "SQUISH.CFG" if name == "A.CTL" else "A.CTL"
                self.assertEqual(self.read(other), b"")
                if make is readonly:
                    self.assertEqual(self.read(name), b"; OLD\r\n")

    def test_netmail_folder_that_is_a_file_or_unwritable(self):
        def a_file():
            self.write("netmail", b"not a folder")

        def unwritable():
            os.mkdir(self.path("netmail"))
            os.chmod(self.path("netmail"), 0o555)

        cases = [("a file", a_file,
                  b"Can't Open NetMail Area, message not written\n"
                  b"netmail/: Not a directory\n"),
                 ("unwritable", unwritable,
                  b"Can't Open NetMail Message, message not written\n"
                  b"netmail/: Permission denied\n")]
        for what, make, report in cases:
            with self.subTest(what):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                self.write("A.CTL", b"")
                os.chmod(self.path("A.CTL"), 0o666)
                make()
                status, out = self.run_as_other_user(["A.CTL"],
                                                     " " + SIMPLE + "3")
                self.assertEqual(status, 5)
                self.assertTrue(out.endswith(b"Select Choice: 3\n\n" + report),
                                out[-200:])
                self.assertEqual(block_count(self.read("A.CTL")), 1)
                self.assertNotIn("netmail/1.msg", self.files())


class Concurrency(harness.Case):
    @harness.posix_only("wine's own append is not atomic; on Windows the "
                        "guarantee rests on FILE_APPEND_DATA")
    def test_two_copies_appending_at_once_never_interleave(self):
        self.write("tollivan.cfg", CONFIG)
        n = 150

        def keys(tag):
            area = ("1\r" + tag + "\r\r\r\r" + "Made by " + tag + "\r" +
                    "\r" * 5 + "Y")
            return (" " + "2".join([area] * n) + "1").encode()

        copies = [subprocess.Popen(
            harness.command("A.CTL", "SQUISH.CFG"), cwd=self.dir,
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
            for _ in range(2)]
        for p, tag in zip(copies, ("FIRST.ECHO", "SECOND.ECHO")):
            p.stdin.write(keys(tag))
            p.stdin.close()
        for p in copies:
            self.assertEqual(p.wait(timeout=120), 1)

        blocks = self.read("A.CTL").split(NL + b"End Area" + NL)
        self.assertEqual(blocks[-1], b"")
        seen = {}
        for b in blocks[:-1]:
            tag = b.split(NL)[1][len(b"Area "):]
            self.assertIn(tag, (b"FIRST.ECHO", b"SECOND.ECHO"))
            self.assertEqual(b, harness.native(
                b"\nArea " + tag + b"\n"
                b"        MsgAccess       NORMAL/AB\n"
                b"        MsgInfo         Made by " + tag + b"\n"
                b"        MsgName         " + tag + b"\n"
                b"        Renum Max       500\n"
                b"        Public and Private \n"
                b"        Type            SQUISH\n"
                b"        EchoMail        msgs/" + tag + b"\n"
                b"        Alias           "))
            seen[tag] = seen.get(tag, 0) + 1
        self.assertEqual(seen, {b"FIRST.ECHO": n, b"SECOND.ECHO": n})

        # Each EchoArea line goes out as a line break, the line, a line break.
        data = self.read("SQUISH.CFG")
        lines = re.findall(NL + rb"([^\r\n]*)" + NL, data)
        self.assertEqual(b"".join(NL + l + NL for l in lines), data)
        for tag in (b"FIRST.ECHO", b"SECOND.ECHO"):
            want = (b"EchoArea " + tag + b" msgs/" + tag +
                    b"  -$M500 -p1:234/56 1:234/1")
            self.assertEqual(lines.count(want), n)
        self.assertEqual(len(lines), 2 * n)


if __name__ == "__main__":
    harness.main()
