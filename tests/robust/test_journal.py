"""Whole runs, faults made to happen for real through the real binary: a run
killed in the middle of a large append, between its files and between the
messages of its request, and the next run that repairs or finishes what it
left; copies of one run at once; a tosser rewriting its configuration by
renaming a copy over it while the run appends; the tosser's LockFile held by
another process. Afterwards the files are checked byte for byte."""
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "e2e"))
import harness  # noqa: E402
from sample import CONFIG  # noqa: E402
from test_faults import Traced, needs_strace, posix_faults  # noqa: E402
from test_stops import read_until  # noqa: E402

# The intro key, every echo "all" takes, the form's defaults, the
# confirmation, then the closing menu's choice.
ALL = " \r" + "\r" * 7 + "Y"


def listed(n, first=0):
    """An echo list of n echoes."""
    return "".join("ECHO%05d Echo number %d\n" % (i, i)
                   for i in range(first, first + n))


def tags_in(data, word):
    """The tags after `word` in the file's bytes, in order."""
    return re.findall(rb"(?m)^\s*" + word + rb"\s+(\S+)", data)


def requested(folder):
    """Every tag the stored messages of the netmail folder ask for."""
    tags = []
    for name in os.listdir(folder):
        if not name.endswith(".msg"):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            text = f.read()[190:].split(b"\r")
        tags += [t for t in text
                 if re.fullmatch(rb"-?[A-Z0-9_.]+", t)]
    return sorted(tags)


def stopped_pid(run, times=1, or_end=False):
    """The pid of the traced program once it has been stopped `times` times
    by the SIGSTOP injected into it; None `or_end` when it ended first."""
    end = time.monotonic() + 30
    while time.monotonic() < end:
        stops = [line for line in run.lines() if "stopped by SIGSTOP" in line]
        if len(stops) >= times:
            return int(stops[-1].split()[0])
        if run.p.poll() is not None:
            if or_end:
                return None
            break
        time.sleep(0.02)
    raise AssertionError("not stopped %d times:\n%s" %
                         (times, "".join(run.lines()[-20:])))


class JournalCase(harness.Case):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)
        os.mkdir(self.path("netmail"))

    def run_list(self, args, keys):
        return self.tollivan(["-l", "LIST.NA"] + list(args), keys)

    def once_each(self, name, word, tags):
        self.assertEqual(sorted(tags_in(self.read(name), word)), sorted(tags))


@posix_faults
@needs_strace
class KilledAppends(JournalCase):
    """A kill -9 between the writes of a large append leaves its start in
    the file; the next run cuts it off, or reports what it cannot tell."""

    N = 5000  # about 1.2 MB of blocks: two writes

    def killed_in_the_middle(self):
        self.write("LIST.NA", listed(self.N))
        self.write("A.CTL", "")  # for strace to follow it by its name
        run = Traced(self, ["-l", "LIST.NA", "A.CTL", "SQUISH.CFG"],
                     ALL + "1",
                     ["-P", "A.CTL", "-e", "trace=write",
                      "-e", "inject=write:signal=SIGKILL:when=2"])
        status, out = run.finish()
        self.assertIn(status, (-signal.SIGKILL, 128 + 9))
        torn = self.read("A.CTL")
        # The first write, to a 4 KiB boundary, and not one area whole.
        self.assertGreater(len(torn), 1 << 19)
        self.assertEqual(len(torn) % 4096, 0)
        self.assertFalse(torn.endswith(b"End Area\n"))
        self.assertFalse(os.path.exists(self.path("SQUISH.CFG")))
        return torn

    def test_the_next_run_cuts_off_the_torn_append_and_finishes_the_job(self):
        for how in ("as the kill left it", "zero-filled to the end"):
            with self.subTest(how):
                self.setUp()
                torn = self.killed_in_the_middle()
                if how == "zero-filled to the end":
                    with open(self.path("A.CTL"), "ab") as f:
                        f.write(b"\0" * 10000)
                status, out = self.run_list(["A.CTL", "SQUISH.CFG"],
                                            ALL + "1")
                self.assertEqual(status, 1, out[-500:])
                self.assertIn(b"\n Note: an interrupted run left A.CTL cut "
                              b"short in an area; the partial area was taken "
                              b"out\n", out)
                # The echoes the interrupted run chose are unfinished, and
                # the empty choice takes them.
                self.assertIn(b"\n LIST.NA: 5,000 echoes, + 5,000 "
                              b"unfinished\nEcho tags", out)
                self.assertIn(b"Writing 5000 areas to A.CTL... Done!\n"
                              b"Writing 5000 areas to SQUISH.CFG... Done!\n",
                              out)
                tags = [b"ECHO%05d" % i for i in range(self.N)]
                self.once_each("A.CTL", b"MsgName", tags)
                self.once_each("SQUISH.CFG", b"EchoArea", tags)
                self.assertTrue(self.read("A.CTL").startswith(torn[:4096]))
                self.assertEqual(self.journal(), [])

    def test_a_run_that_writes_nothing_reports_the_torn_append(self):
        torn = self.killed_in_the_middle()
        journal = self.journal()
        note = (b" Note: an interrupted run left its write to " +
                self.path("A.CTL").encode() + b" unfinished; the next run "
                b"that writes it repairs it\n")
        status, out = self.run_list(["--dry-run", "A.CTL", "SQUISH.CFG"],
                                    ALL + "1")
        self.assertEqual(status, 1, out[-300:])
        self.assertIn(b"Press Any Key to Proceed\n\n" + note, out[:2000])
        self.assertEqual(self.read("A.CTL"), torn)
        self.assertEqual(self.journal(), journal)
        self.write("netmail/1.msg", b"\0" * 190 + b"text\0")
        p = subprocess.run(harness.command("--show", "netmail/1.msg"),
                           cwd=self.dir, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        self.assertEqual(p.returncode, 0)
        self.assertIn(note, p.stderr)
        self.assertEqual(self.journal(), journal)
        # So do the runs that only look at the uplink's side.
        for args in (["--status", "A.CTL"], ["--replies"]):
            with self.subTest(args=args):
                p = subprocess.run(harness.command(*args), cwd=self.dir,
                                   stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
                self.assertIn(p.returncode, (0, 1), p.stderr)
                self.assertIn(note, p.stderr)
                self.assertEqual(self.read("A.CTL"), torn)
                self.assertEqual(self.journal(), journal)

    def test_a_file_changed_otherwise_is_reported_once_and_left_alone(self):
        torn = self.killed_in_the_middle()
        changed = torn[:5000] + b"!" + torn[5001:]
        self.write("A.CTL", changed)
        status, out = self.run_list(["A.CTL", "SQUISH.CFG"], ALL + "1")
        self.assertEqual(status, 5)
        self.assertTrue(out.endswith(
            b"\n Note: an interrupted run was writing to A.CTL after byte 0; "
            b"at byte 4096 it holds other bytes than that run wrote, so it is "
            b"left as it is: look at it\n"), out[-300:])
        self.assertNotIn(b"Echo tags", out)
        self.assertEqual(self.read("A.CTL"), changed)
        self.assertEqual([n.split("-")[:2] for n in self.journal()],
                         [["aside", "append"], ["journal", "run"]])
        # Set aside: the next run says nothing of it.
        status, out = self.tollivan(["-l", "LIST.NA", "A.CTL"], " q")
        self.assertNotIn(b"interrupted run", out)
        self.assertEqual(self.read("A.CTL"), changed)


@posix_faults
@needs_strace
class InterruptedRuns(JournalCase):
    """A run that ends between its files is finished by the same run again:
    each file gets only what it lacks, and the base the other file names."""

    def test_a_kill_between_the_files_and_the_same_run_again(self):
        self.write("LIST.NA", listed(20))
        args = ["-l", "LIST.NA", "A.CTL", "SQUISH.CFG"]
        # Killed as it opens SQUISH.CFG to append to it.
        nth = Traced.nth(self, args, ALL + "1", "openat",
                         r"SQUISH\.CFG.*O_APPEND")
        for name in ("A.CTL", "SQUISH.CFG"):
            os.remove(self.path(name))
        self.clear_journal()
        run = Traced(self, args, ALL + "1",
                     ["-e", "trace=openat",
                      "-e", "inject=openat:signal=SIGKILL:when=%d" % nth])
        status, _ = run.finish()
        self.assertIn(status, (-signal.SIGKILL, 128 + 9))
        blocks = self.read("A.CTL")
        self.assertFalse(os.path.exists(self.path("SQUISH.CFG")))

        # Again, with another path in the form: the lines name the bases
        # the blocks name, and the request asks for every echo.
        keys = (" \r" + "\r" * 6 + "other/\rY" + "3")
        status, out = self.run_list(["A.CTL", "SQUISH.CFG"], keys)
        self.assertEqual(status, 1, out[-500:])
        self.assertIn(b"\n LIST.NA: 20 echoes, + 20 unfinished\nEcho tags",
                      out)
        self.assertNotIn(b"Writing 20 areas to A.CTL", out)
        self.assertIn(b"Writing 20 areas to SQUISH.CFG... Done!\n", out)
        self.assertEqual(self.read("A.CTL"), blocks)
        squish = self.read("SQUISH.CFG")
        self.assertEqual(squish.count(b"EchoArea"), 20)
        self.assertIn(b"\nEchoArea ECHO00007 msgs/ECHO00007  -$M500 "
                      b"-p1:234/56 1:234/1\n", squish)
        self.assertNotIn(b"other/", squish)
        self.assertEqual(requested(self.path("netmail")),
                         sorted(b"ECHO%05d" % i for i in range(20)))
        self.assertEqual(self.journal(), [])

        # Every file has every echo: nothing is left to choose.
        status, out = self.run_list(["A.CTL", "SQUISH.CFG"], " \r")
        self.assertEqual(status, 1)
        self.assertIn(b"\n LIST.NA: 20 echoes, = 20 defined\n", out)
        self.assertTrue(out.endswith(b"\nNothing chosen\n"))

    def test_an_echo_that_one_file_lacks_is_taken_by_hand_only(self):
        # SOLO is in the area control file only, as a *.MSG folder of its
        # own: the empty choice passes it over, a mask takes it, and the
        # tosser's line names that folder.
        self.write("A.CTL", "Area SOLO\n  MsgName SOLO\n  Type *.MSG\n"
                            "  EchoMail /var/msgs/solo\nEnd Area\n")
        self.write("LIST.NA", "SOLO an echo of its own\nNEW a new echo\n")
        status, out = self.run_list(["A.CTL", "SQUISH.CFG"], ALL + "1")
        self.assertIn(b"\n LIST.NA: 2 echoes, ~ 1 in one file\nEcho tags",
                      out)
        self.assertIn(b"Writing 1 area to A.CTL... Done!\n"
                      b"Writing 1 area to SQUISH.CFG... Done!\n", out)
        self.assertNotIn(b"SOLO", self.read("SQUISH.CFG"))
        status, out = self.run_list(["A.CTL", "SQUISH.CFG"],
                                    " SOLO\r" + "\r" * 7 + "Y3")
        self.assertEqual(status, 1)
        self.assertNotIn(b"to A.CTL", out)
        self.assertIn(b"\nEchoArea SOLO /var/msgs/solo/  -p1:234/56 "
                      b"1:234/1\n", self.read("SQUISH.CFG"))
        self.assertEqual(tags_in(self.read("A.CTL"), b"MsgName"),
                         [b"SOLO", b"NEW"])
        self.assertEqual(requested(self.path("netmail")),
                         [b"SOLO"])

    def test_a_passthrough_tosser_line_gets_a_note(self):
        self.write("fido/config", "Address 1:234/56\nLink up\nAka 1:234/1\n"
                                  "EchoArea PASS passthrough 1:234/1\n")
        self.write("LIST.NA", "PASS passed through\n")
        keys = " PASS\r" + "\r" * 6 + "/var/msgb/\rY1"
        status, out = self.run_list(["A.CTL", "fido/config"], keys)
        self.assertEqual(status, 1, out[-300:])
        self.assertIn(b"\n Note: PASS is a Passthrough echo in fido/config; "
                      b"its new BBS area will get no mail", out)
        self.assertIn(b"EchoMail        /var/msgb/PASS\n", self.read("A.CTL"))
        self.assertEqual(self.read("fido/config").count(b"PASS"), 1)


@posix_faults
@needs_strace
class InterruptedRequests(JournalCase):
    """A request killed between its messages: the next run from the same
    address entry asks for the rest first, in a request of its own."""

    def test_a_kill_between_the_messages_and_the_next_run(self):
        self.write("LIST.NA", listed(1000))
        # Killed as the third of five messages is given its number.
        run = Traced(self, ["-l", "LIST.NA", "A.CTL"], ALL + "3",
                     ["-e", "trace=linkat,link",
                      "-e", "inject=linkat:signal=SIGKILL:when=3"])
        status, _ = run.finish()
        self.assertIn(status, (-signal.SIGKILL, 128 + 9))
        first = requested(self.path("netmail"))
        self.assertEqual(len(first), 400)

        # One area, ended at menu 1: the rest is said to be unasked.
        one = " 1\rTESTECHO\r" + "\r" * 9 + "Y"
        status, out = self.tollivan(["A.CTL"], one + "1")
        self.assertEqual(status, 1)
        self.assertIn(b"\n\n Note: 600 echoes of an interrupted run are "
                      b"still not asked for\n\n\nThanks for using", out)
        self.assertEqual(len(requested(self.path("netmail"))), 400)

        # Another area, with its request: the rest goes first.
        one = " 1\rOTHERECHO\r" + "\r" * 9 + "Y"
        status, out = self.tollivan(["A.CTL"], one + "3")
        self.assertEqual(status, 1, out[-400:])
        self.assertIn(b"\nSelect Choice: 3\n Note: 600 echoes of an "
                      b"interrupted run are asked for too\n Stored as "
                      b"netmail/3.msg\n", out)
        self.assertEqual(out.count(b" Stored as "), 4)
        everything = sorted([b"ECHO%05d" % i for i in range(1000)] +
                            [b"OTHERECHO"])
        self.assertEqual(requested(self.path("netmail")), everything)
        self.assertEqual(self.journal(), [])


@posix_faults
class RunsAtOnce(JournalCase):
    """Copies of one run at once: every echo once in every file, and asked
    for once."""

    COPIES = 12

    def test_copies_of_one_echo_list_run(self):
        self.write("LIST.NA", listed(200))
        runs = [subprocess.Popen(
            harness.command("-l", "LIST.NA", "A.CTL", "SQUISH.CFG"),
            cwd=self.dir, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL) for _ in range(self.COPIES)]
        for p in runs:
            self.addCleanup(p.stdout.close)
            self.addCleanup(p.kill)
        # Every copy has read the files and waits at the confirmation
        # before any of them writes.
        outs = []
        for p in runs:
            p.stdin.write(ALL[:-1].encode())
            p.stdin.flush()
            outs.append(read_until(p, b"Are the above values correct?"))
        # A copy that defined nothing offers no request: 1 ends it.
        for p in runs:
            p.stdin.write(b"Y31")
            p.stdin.close()
        for i, p in enumerate(runs):
            outs[i] += p.stdout.read()
            self.assertEqual(p.wait(timeout=120), 1, outs[i][-300:])
        # One copy wrote each file, the others left every echo out.
        for name in (b"A.CTL", b"SQUISH.CFG"):
            self.assertEqual(sum(b"Writing 200 areas to " + name + b"... "
                                 b"Done!\n" in out for out in outs), 1)
        self.assertEqual(sum(out.count(
            b" Note: 190 more echoes were defined meanwhile by another "
            b"program; they are left out\n") for out in outs),
            2 * (self.COPIES - 1))
        tags = [b"ECHO%05d" % i for i in range(200)]
        self.once_each("A.CTL", b"MsgName", tags)
        self.once_each("SQUISH.CFG", b"EchoArea", tags)
        self.assertEqual(requested(self.path("netmail")), sorted(tags))
        self.assertEqual(self.journal(), [])

    def test_an_area_another_program_defined_while_the_form_was_open(self):
        self.write("A.CTL", "")
        p = subprocess.Popen(harness.command("A.CTL", "SQUISH.CFG"),
                             cwd=self.dir, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE)
        self.addCleanup(p.stdout.close)
        self.addCleanup(p.kill)
        p.stdin.write((" 1\rTESTECHO\r" + "\r" * 9).encode())
        p.stdin.flush()
        out = read_until(p, b"Are the above values correct?")
        theirs = b"Area TESTECHO\n  MsgName TESTECHO\nEnd Area\n"
        self.write("A.CTL", theirs)
        p.stdin.write(b"Y3")
        p.stdin.close()
        out += p.stdout.read()
        self.assertEqual(p.wait(timeout=60), 1)
        self.assertIn(b"\n\n Note: TESTECHO was defined meanwhile by another "
                      b"program; it is left out\nWriting input to "
                      b"SQUISH.CFG... Done!\n", out)
        self.assertEqual(self.read("A.CTL"), theirs)
        self.assertEqual(requested(self.path("netmail")), [b"TESTECHO"])


# A Husky configuration whose area lines are in an include, as hpt's
# areafix keeps them.
HUSKY = {
    "fido/config": "Address 1:234/56\nLink up\nAka 1:234/1\n"
                   "include fido/areas\n",
    "fido/areas": "EchoArea OLD /var/msgb/OLD -b Squish 1:234/1\n",
}
HPT_LINE = b"EchoArea HPT.NEW /var/msgb/HPT.NEW -b Squish 1:234/1\n"
OUR_LINE = (b"EchoArea TESTECHO /var/msgb/TESTECHO -b Squish -a 1:234/56 "
            b"-$m 500 1:234/1\n")
ONE_AREA = " 1\rTESTECHO\r" + "\r" * 8 + "/var/msgb/\rY1"


@posix_faults
@needs_strace
class RenamedOver(JournalCase):
    """hpt's areafix writes a copy of the file and renames it over it: the
    run that appends meanwhile writes to the file that has the name."""

    def setUp(self):
        super().setUp()
        for name, data in HUSKY.items():
            self.write(name, data)

    def rename_over(self, data):
        """What hpt does: a whole copy, renamed over the file."""
        self.write("fido/areas.new", data)
        os.rename(self.path("fido/areas.new"), self.path("fido/areas"))

    def stopped_at(self, syscall):
        """The run, stopped at its first `syscall` on the include."""
        return Traced(self, ["A.CTL", "fido/config"], ONE_AREA,
                      ["-P", "fido/areas", "-e", "trace=" + syscall,
                       "-e", "inject=%s:signal=SIGSTOP:when=1" % syscall])

    def test_a_copy_renamed_over_the_file_during_the_append(self):
        old = HUSKY["fido/areas"].encode()
        for copy, said in (
                # hpt copied the file before the line went out: the line is
                # taken out of the old file and goes to the new one.
                ("without the line", b"Writing input to fido/areas... Taken "
                 b"back: another program replaced the file meanwhile\n"
                 b"Writing input to fido/areas... Done!\n"),
                # after: the line is in the copy already.
                ("with the line", b"Writing input to fido/areas... Taken "
                 b"back: another program replaced the file meanwhile\n"
                 b"Writing input to fido/areas... Done!\n")):
            with self.subTest(copy):
                self.setUp()
                run = self.stopped_at("fsync")
                pid = stopped_pid(run)
                self.assertEqual(self.read("fido/areas"), old + OUR_LINE)
                before = old if copy == "without the line" else old + OUR_LINE
                self.rename_over(before + HPT_LINE)
                os.kill(pid, signal.SIGCONT)
                status, out = run.finish()
                self.assertEqual(status, 1, out[-400:])
                self.assertIn(said, out)
                self.assertNotIn(b"defined meanwhile", out)
                self.assertEqual(self.read("fido/areas"),
                                 before + HPT_LINE +
                                 (OUR_LINE if before == old else b""))
                self.assertEqual(self.journal(), [])

    def test_a_file_renamed_over_again_and_again_is_given_up(self):
        old = HUSKY["fido/areas"].encode()
        run = Traced(self, ["A.CTL", "fido/config"], ONE_AREA,
                     ["-P", "fido/areas", "-e", "trace=fsync",
                      "-e", "inject=fsync:signal=SIGSTOP:when=1+"])
        # At every flush, the append's and the one after taking it back, a
        # new copy takes the name.
        n = 0
        while (pid := stopped_pid(run, n + 1, or_end=True)) is not None:
            n += 1
            self.rename_over(old + b"# copy %d\n" % n)
            os.kill(pid, signal.SIGCONT)
        status, out = run.finish()
        self.assertEqual(status, 5, out[-400:])
        self.assertIn(b"Writing input to fido/areas... Failed: another "
                      b"program replaced the file 4 times while Tollivan "
                      b"wrote it\n", out)
        self.assertEqual(out.count(b" Taken back: another program replaced "
                                   b"the file meanwhile\n"), 4)
        self.assertEqual(self.read("fido/areas"), old + b"# copy %d\n" % n)
        self.assertEqual(self.journal(), [])

    def test_a_copy_renamed_over_the_file_before_the_lock(self):
        old = HUSKY["fido/areas"].encode()
        run = self.stopped_at("flock")
        pid = stopped_pid(run)
        self.rename_over(old + HPT_LINE)
        os.kill(pid, signal.SIGCONT)
        status, out = run.finish()
        self.assertEqual(status, 1, out[-400:])
        self.assertIn(b"Writing input to fido/areas... Done!\n", out)
        self.assertEqual(self.read("fido/areas"), old + HPT_LINE + OUR_LINE)

    def test_a_tag_that_hpt_created_meanwhile_is_left_out(self):
        # hpt's robot created TESTECHO while the form was open.
        run = self.stopped_at("flock")
        pid = stopped_pid(run)
        hpt = b"EchoArea testecho /var/msgb/testecho -b Squish 1:234/1\n"
        self.rename_over(HUSKY["fido/areas"].encode() + hpt)
        os.kill(pid, signal.SIGCONT)
        status, out = run.finish()
        self.assertEqual(status, 1, out[-400:])
        self.assertIn(b"\n Note: TESTECHO was defined meanwhile by another "
                      b"program; it is left out\n", out)
        self.assertEqual(self.read("fido/areas"),
                         HUSKY["fido/areas"].encode() + hpt)


@posix_faults
class LockFiles(JournalCase):
    """The Husky configuration's LockFile: held while its files are
    written, and waited for while another program holds it."""

    def setUp(self):
        super().setUp()
        for name, data in HUSKY.items():
            self.write(name, data)
        self.write("fido/config",
                   "LockFile fido/hpt.lck\n" + HUSKY["fido/config"])

    def test_a_lockfile_that_another_program_holds_is_waited_for(self):
        self.write("fido/hpt.lck", "%d\n" % os.getpid())
        p = subprocess.Popen(harness.command("A.CTL", "fido/config"),
                             cwd=self.dir, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE)
        self.addCleanup(p.stdout.close)
        self.addCleanup(p.kill)
        p.stdin.write(ONE_AREA.encode())
        p.stdin.close()
        out = read_until(p, b" Waiting for fido/hpt.lck, which another "
                            b"program holds")
        self.assertEqual(self.read("fido/areas"),
                         HUSKY["fido/areas"].encode())
        os.remove(self.path("fido/hpt.lck"))
        out += p.stdout.read()
        self.assertEqual(p.wait(timeout=60), 1)
        self.assertIn(b"program holds\nWriting input to fido/areas... "
                      b"Done!\n", out)
        self.assertEqual(self.read("fido/areas"),
                         HUSKY["fido/areas"].encode() + OUR_LINE)
        self.assertFalse(os.path.exists(self.path("fido/hpt.lck")))

    @needs_strace
    def test_the_run_holds_the_lockfile_while_it_appends(self):
        run = Traced(self, ["A.CTL", "fido/config"], ONE_AREA,
                     ["-P", "fido/areas", "-e", "trace=fsync",
                      "-e", "inject=fsync:signal=SIGSTOP:when=1"])
        pid = stopped_pid(run)
        self.assertEqual(self.read("fido/hpt.lck"), b"%d\n" % pid)
        os.kill(pid, signal.SIGCONT)
        status, out = run.finish()
        self.assertEqual(status, 1, out[-300:])
        self.assertFalse(os.path.exists(self.path("fido/hpt.lck")))
        # A lock file left by a process that is gone is taken over.
        self.write("fido/hpt.lck", "2000000000\n")
        status, out = self.tollivan(["A.CTL", "fido/config"],
                                    ONE_AREA.replace("TESTECHO", "SECOND"))
        self.assertEqual(status, 1, out[-300:])
        self.assertNotIn(b"Waiting", out)
        self.assertFalse(os.path.exists(self.path("fido/hpt.lck")))


@posix_faults
class StateFolders(JournalCase):
    """The journal's folder is the user's own: a link there, or another
    user's folder, ends the run before the form."""

    def test_a_state_folder_not_of_ones_own_is_refused(self):
        folder = os.path.join(self.state, "tollivan")
        os.mkdir(self.path("elsewhere"))
        os.symlink(self.path("elsewhere"), folder)
        cases = ["a link"] + (["another user's"] if os.geteuid() == 0
                              else [])
        for what in cases:
            with self.subTest(what):
                if what == "another user's":
                    os.remove(folder)
                    os.mkdir(folder, 0o700)
                    os.chown(folder, harness.NOBODY, harness.NOBODY)
                status, out = self.tollivan(["A.CTL"], " 1\rTESTECHO\r")
                self.assertEqual(status, 5)
                self.assertTrue(out.endswith(
                    b"Press Any Key to Proceed\n\nCan't keep the run "
                    b"journal\n" + folder.encode() + b": not a folder of the "
                    b"user running Tollivan\n"), out[-300:])
                self.assertNotIn(b"Enter the values", out)
                self.assertEqual(os.listdir(self.path("elsewhere")), [])
                self.assertFalse(os.path.exists(self.path("A.CTL")))


if __name__ == "__main__":
    harness.main()
