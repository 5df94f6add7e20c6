"""The real binary defines many echoes at once from an uplink's echo list
(--echolist FILE): the choice from a byte stream, one pass of the form, one
append to each file, the bytes of defining the echoes one by one, and one
request for up to 200 tags."""
import os
import resource
import subprocess

import harness

CONFIG = ("NetPath netmail/\r\n"
          "Address 1:2/3 1:2/4 AreaFix PW\r\n")

LONG = "Long description " + "x" * 60 + " cut off here"
LIST = ("; FIDONET.NA, a comment\n"
        "\n"
        "% an older comment\n"
        "   # and one after blanks\n"
        "FSX_GEN              Chat, Testing + More..\n"
        "FSX_BBS\tBBS Software & Development\t\n"
        "-------------------- a separator line\n"
        "fsx_gen              listed twice, counts once\n"
        "AMIGA " + LONG + "\n"
        "BAD/TAG slashes are no tag\n"
        "4DOS Expand DOS with extra features\n")

# The form's answers after the choice: access, keys, attribute, messages to
# keep, format, options 4 and 5 with their follow-ups, path.
ANSWERS = ("NORMAL\r" "AB\r" "1\r" "500\r" "1\r" "45\r" "Q.BAR\r" "1\r"
           "Kill Normal/34\r" "C:\\MSGS\r")
# The same area defined alone, with its tag and description typed.
def one_area(tag, description, path="C:\\MSGS"):
    return ("1\r" + tag + "\r" "\r" "NORMAL\r" "AB\r" + description + "\r"
            "1\r" "500\r" "1\r" "45\r" "Q.BAR\r" "1\r" "Kill Normal/34\r" +
            path + "\r" "y")

# A Husky configuration that knows the node and its uplink.
HUSKY = (b"# Husky configuration\n"
         b"Address 1:2/3\n"
         b"Link Uplink\n"
         b"Aka 1:2/4\n"
         b"EchoArea OLD /var/spool/ftn/msgb/OLD -b Squish 1:2/4\n")

CHOSEN = [("FSX_GEN", "Chat, Testing + More.."),
          ("FSX_BBS", "BBS Software & Development"),
          ("AMIGA", LONG[:70])]

MAXIMUS3 = (b"% Message areas\n"
            b"\n"
            b"MsgArea LOCAL\n"
            b"        ACS             Normal\n"
            b"        Desc            Local chat\n"
            b"        Path            /var/max/msgs/LOCAL\n"
            b"        Style           Squish Local Pub\n"
            b"End MsgArea\n")


def limited(size):
    """preexec_fn: a file-size limit of `size` bytes for the program."""
    def apply():
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return apply


class EchoList(harness.Case):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)
        self.write("LIST.NA", LIST)
        os.makedirs(self.path("netmail"))

    def text(self, name):
        """A new file's bytes with its line ends, the system's own, as LF."""
        return self.read(name).replace(b"\r\n", b"\n")

    def run_list(self, files, keys, status=1, listname="LIST.NA"):
        got, out = self.tollivan(["--echolist", listname] + files, keys)
        self.assertEqual(got, status, out.decode("latin-1"))
        return out

    def test_a_list_gives_its_echoes_and_notes_the_lines_it_skips(self):
        out = self.run_list(["A.CTL"], "x" "\r" + ANSWERS + "y" "1")
        self.assertIn(b"\n Echo Tag             : 4 echoes from LIST.NA\n"
                      b" Message Base Name    : the echo tags\n", out)
        self.assertIn(b"\n Description of Area  : from LIST.NA\n", out)
        self.assertIn(b"\n Note: 2 lines of LIST.NA skipped (lines 7, 10)"
                      b"\n Areas: FSX_GEN, FSX_BBS, AMIGA, 4DOS\n"
                      b"Are the above values correct? y", out)
        self.assertIn(b"Writing 4 areas to A.CTL... Done!\n", out)
        ctl = self.text("A.CTL")
        self.assertEqual(ctl.count(b"\nArea "), 4)
        self.assertIn(b"MsgInfo         BBS Software & Development\n", ctl)
        self.assertIn(b"MsgInfo         " + LONG[:70].encode() + b"\n", ctl)
        # Area, MsgName and the base's file.
        self.assertEqual(ctl.count(b"FSX_GEN\n"), 3)

    def test_the_note_shows_the_first_five_skipped_line_numbers(self):
        cases = [
            # (lines skipped, the note)
            (1, b"1 line of LIST.NA skipped (line 2)"),
            (5, b"5 lines of LIST.NA skipped (lines 2, 3, 4, 5, 6)"),
            (6, b"6 lines of LIST.NA skipped (lines 2, 3, 4, 5, 6, ...)"),
            (1200, b"1,200 lines of LIST.NA skipped (lines 2, 3, 4, 5, 6, "
                   b"...)"),
        ]
        for skipped, note in cases:
            with self.subTest(skipped=skipped):
                self.setUp()
                self.write("LIST.NA", "GOOD an echo\n" +
                           "-- no tag\n" * skipped + "LAST another\n")
                out = self.run_list(["A.CTL"], "x" "\r" + ANSWERS + "y" "1")
                self.assertIn(b"\n Note: " + note + b"\n Areas: GOOD, LAST\n",
                              out)

    def test_control_bytes_and_del_of_a_description_become_blanks(self):
        self.write("LIST.NA", b"DELTA with\x7fdel\x01one\ttab\x1fend\n")
        self.run_list(["A.CTL"], "x" "\r" + ANSWERS + "y" "1")
        self.assertIn(b"\n        MsgInfo         with del one tab end\n",
                      self.text("A.CTL"))

    def test_cr_lf_and_cr_alone_each_end_a_line_as_lf_does(self):
        made = {}
        for end in ("\n", "\r\n", "\r"):
            with self.subTest(end=end):
                self.setUp()
                self.write("LIST.NA", LIST.replace("\n", end))
                out = self.run_list(["A.CTL", "SQUISH.CFG"],
                                    "x" "\r" + ANSWERS + "y" "1")
                self.assertIn(b"\n Echo Tag             : 4 echoes from "
                              b"LIST.NA\n", out)
                self.assertIn(b"\n Note: 2 lines of LIST.NA skipped (lines "
                              b"7, 10)\n Areas: FSX_GEN, FSX_BBS, AMIGA, "
                              b"4DOS\n", out)
                made[end] = (self.read("A.CTL"), self.read("SQUISH.CFG"))
        self.assertEqual(made["\r"], made["\n"])
        self.assertEqual(made["\r\n"], made["\n"])
        self.assertIn(b"\nArea 4DOS\n        MsgAccess       NORMAL/AB\n"
                      b"        MsgInfo         Expand DOS with extra "
                      b"features\n", self.text("A.CTL"))

    def test_masks_and_an_empty_line_choose_from_a_byte_stream(self):
        cases = [
            # (the choice line, the tags defined)
            ("", ["FSX_GEN", "FSX_BBS", "AMIGA", "4DOS"]),
            ("fsx_*", ["FSX_GEN", "FSX_BBS"]),
            ("  ?DOS   amiga ", ["AMIGA", "4DOS"]),
            ("*_B?S FSX*", ["FSX_GEN", "FSX_BBS"]),
        ]
        for choice, tags in cases:
            with self.subTest(choice=choice):
                self.setUp()
                self.run_list(["A.CTL"], "x" + choice + "\r" + ANSWERS + "y1")
                ctl = self.text("A.CTL")
                self.assertEqual(
                    [l.split()[1].decode() for l in ctl.split(b"\n")
                     if l.startswith(b"Area ")], tags)

    def test_nothing_chosen_ends_the_run_and_writes_nothing(self):
        for choice in ["NOSUCH*", "BAD/TAG"]:
            with self.subTest(choice=choice):
                out = self.run_list(["A.CTL"], "x" + choice + "\r" + ANSWERS)
                self.assertTrue(out.endswith(b"\nNothing chosen\n"), out)
                self.assertNotIn(b"Enter the values", out)
                self.assertEqual(self.files(), ["LIST.NA", "tollivan.cfg"])
        # Every echo already defined: an empty line chooses none.
        self.write("AREAS.BBS", "".join(
            "$C:\\MSGS\\%s %s 1:2/4\n" % (t, t)
            for t in ["FSX_GEN", "FSX_BBS", "AMIGA", "4DOS"]))
        out = self.run_list(["A.CTL", "AREAS.BBS"], "x" "\r" + ANSWERS)
        self.assertTrue(out.endswith(b"\nNothing chosen\n"), out)

    def test_a_list_that_cannot_be_read_or_lists_nothing_ends_at_once(self):
        out = self.run_list(["A.CTL"], "x", 5, listname="nope.na")
        self.assertEqual(out, b"\nCan't read " + harness.shown(b"nope.na") +
                         b": No such file or directory\n")
        self.write("EMPTY.NA", "; only comments\n\n-x -y\n")
        out = self.run_list(["A.CTL"], "x", 5, listname="EMPTY.NA")
        self.assertEqual(out, b"\nEMPTY.NA lists no echo\n")
        got, out = self.tollivan(["A.CTL", "-l"])
        self.assertEqual(got, 64)
        self.assertEqual(self.files(), ["EMPTY.NA", "LIST.NA", "tollivan.cfg"])

    def test_the_files_get_the_bytes_of_defining_the_echoes_one_by_one(self):
        cases = [
            # (the area control file as it was, the tosser file, as it was)
            (None, "SQUISH.CFG", None),
            (None, "AREAS.BBS", b"; my areas\n"),
            (MAXIMUS3, "SQUISH.CFG", b"EchoArea OLD msgs/OLD -$\n"),
            (MAXIMUS3, "AREAS.BBS", None),
            (None, "fido/config", HUSKY),
            (MAXIMUS3, "fido/config", HUSKY),
        ]
        for ctl, tosser, old in cases:
            # fidoconfig reads a path with slashes only.
            path = "/var/msgb" if "config" in tosser else "C:\\MSGS"
            answers = ANSWERS.replace("C:\\MSGS", path)
            with self.subTest(msgarea=bool(ctl), tosser=tosser):
                made = {}
                for way in ["list", "one by one"]:
                    self.setUp()
                    if ctl:
                        self.write("A.CTL", ctl)
                    if old:
                        self.write(tosser, old)
                    if way == "list":
                        out = self.run_list(["A.CTL", tosser],
                                            "x" "FSX* AMIGA\r" + answers +
                                            "y" "1")
                        self.assertIn(b"Writing 3 areas to A.CTL... Done!\n"
                                      b"Writing 3 areas to %s... Done!\n" %
                                      harness.shown(tosser.encode()), out)
                    else:
                        for tag, desc in CHOSEN:
                            got, _ = self.tollivan(
                                ["A.CTL", tosser],
                                "x" + one_area(tag, desc, path) + "1")
                            self.assertEqual(got, 1)
                    made[way] = (self.read("A.CTL"), self.read(tosser))
                self.assertEqual(made["list"], made["one by one"])
                for tag, _ in CHOSEN:
                    self.assertIn(b" " + tag.encode() + b" ", made["list"][1])

    def test_defined_echoes_taken_names_and_long_words_are_left_out(self):
        self.write("A.CTL", "Area COMP.OS.LINUX.AL\r\n"
                            "        MsgName         OTHER\r\n"
                            "End Area\r\n"
                            "Area SHORT\r\n"
                            "        MsgName         SHORT\r\n"
                            "End Area\r\n")
        self.write("LIST.NA", "SHORT defined already\n"
                              "COMP.OS.LINUX.DEVELOPMENT.APP apps\n"
                              "COMP.OS.LINUX.DEVELOPMENT.SYS sys\n"
                              "COMP.OS.LINUX.ALSO its name is taken\n"
                              "A_TAG_OF_THIRTY_CHARACTERS_XYZ too long\n"
                              "FITS fits\n")
        path = "C:\\" + "P" * 30  # closed, 34 bytes
        answers = ANSWERS.replace("C:\\MSGS\r", path + "\r")
        # SHORT is in A.CTL only: every echo that "all" chooses is chosen.
        out = self.run_list(["A.CTL", "SQUISH.CFG"], "x" "\r" + answers +
                            "y" "1")
        self.assertIn(b"\n LIST.NA: 6 echoes, ~ 1 in one file\nEcho tags",
                      out)
        self.assertIn(
            b"\n Not defined: COMP.OS.LINUX.DEVELOPMENT.SYS (area name "
            b"COMP.OS.LINUX.DE is taken)"
            b"\n Not defined: COMP.OS.LINUX.ALSO (area name COMP.OS.LINUX.AL "
            b"is taken)"
            b"\n Not defined: A_TAG_OF_THIRTY_CHARACTERS_XYZ (too long for "
            b"SQUISH.CFG)"
            b"\n Areas: COMP.OS.LINUX.DEVELOPMENT.APP, FITS\n", out)
        self.assertIn(b"Echo Tag             : 5 echoes from LIST.NA", out)
        squish = self.read("SQUISH.CFG")
        self.assertEqual(squish.count(b"EchoArea "), 2)
        # 63 bytes: the limit itself is allowed.
        self.assertIn(b" " + path.encode() + b"\\COMP.OS.LINUX.DEVELOPMENT.APP ",
                      squish)

    def test_when_every_chosen_echo_is_left_out_nothing_is_written(self):
        old_ctl = (b"Area FSX_GEN\r\n        MsgName         OTHER1\r\n"
                   b"End Area\r\nArea FSX_BBS\r\n        MsgName         "
                   b"OTHER2\r\nEnd Area\r\n")
        old_squish = b"EchoArea OLD msgs/OLD -$\n"
        self.write("A.CTL", old_ctl)
        self.write("SQUISH.CFG", old_squish)
        # Menu 3 would store a request, were the menu offered.
        out = self.run_list(["A.CTL", "SQUISH.CFG"],
                            "x" "FSX*\r" + ANSWERS + "y" "3")
        self.assertTrue(out.endswith(
            b"\n Not defined: FSX_GEN (area name FSX_GEN is taken)"
            b"\n Not defined: FSX_BBS (area name FSX_BBS is taken)"
            b"\n Nothing to define: every chosen echo was left out"
            b"\nAre the above values correct? y\n"), out[-300:])
        self.assertEqual(self.read("A.CTL"), old_ctl)
        self.assertEqual(self.read("SQUISH.CFG"), old_squish)
        self.assertEqual(os.listdir(self.path("netmail")), [])

    def test_a_husky_note_that_holds_for_every_echo_is_given_once(self):
        self.write("fido/config", b"Address 1:2/3\n")
        out = self.run_list(["A.CTL", "fido/config"], "x" "\r" +
                            ANSWERS.replace("C:\\MSGS", "/var/msgb") +
                            "y" "1")
        config = harness.shown(b"fido/config")
        self.assertEqual(out.count(b"\n Note: 1:2/4 is not a link in " +
                                   config + b"; the area gets no link"), 1)
        self.assertIn(b"Writing 4 areas to " + config + b"... Done!\n", out)
        # One line an echo, as a sysop writes them: no empty line between.
        lines = self.read("fido/config").split(b"\n")
        self.assertEqual(lines[0], b"Address 1:2/3")
        self.assertEqual([l.split(b" ")[:2] for l in lines[1:]],
                         [[b"EchoArea", t] for t in
                          (b"FSX_GEN", b"FSX_BBS", b"AMIGA", b"4DOS")] + [[b""]])

    def test_the_request_asks_for_every_echo_in_messages_of_200(self):
        out = self.run_list(["A.CTL"], "x" "FSX* AMIGA\r" + ANSWERS + "y" "3")
        self.assertEqual(self.files(), ["A.CTL", "LIST.NA", "netmail/1.msg",
                                        "tollivan.cfg"])
        msg = self.read("netmail/1.msg")
        self.assertEqual(msg[36:44], b"AreaFix\0")
        self.assertEqual(msg[72:75], b"PW\0")
        self.assertTrue(msg.endswith(b"\x01PID: Tollivan\rFSX_GEN\rFSX_BBS\r"
                                     b"AMIGA\r\r--- Tollivan .010\r"), msg)

        self.setUp()
        tags = ["ECHO%03d" % i for i in range(201)]
        self.write("LIST.NA", "".join(t + " echo\n" for t in tags))
        out = self.run_list(["A.CTL"], "x" "\r" + ANSWERS + "y" "3")
        self.assertEqual(self.text("A.CTL").count(b"\nArea "), 201)
        # A transcript lists every tag (a screen as many as its row holds).
        areas = out.split(b"\n Areas: ")[1].split(b"\n")[0]
        self.assertEqual(areas, b", ".join(t.encode() for t in tags))
        first = self.read("netmail/1.msg")
        second = self.read("netmail/2.msg")
        body = "".join(t + "\r" for t in tags[:200]).encode()
        self.assertTrue(first.endswith(b"\x01PID: Tollivan\r" + body +
                                       b"\r--- Tollivan .010\r"))
        self.assertTrue(second.endswith(b"\x01PID: Tollivan\rECHO200\r"
                                        b"\r--- Tollivan .010\r"))
        self.assertEqual(len(os.listdir(self.path("netmail"))), 2)

    def test_n_goes_back_to_the_form_and_4_goes_on_to_one_more_area(self):
        out = self.run_list(["A.CTL"], "x" "AMIGA\r" + ANSWERS + "n" +
                            ANSWERS.replace("500", "99") + "y" "4" +
                            "1\r" "LOCALTAG\r" "\r" "\r" "\r" "Mine\r" "\r"
                            "\r" "\r" "\r" "Q2.BAR\r" "0\r" "\r" "y" "1")
        self.assertEqual(out.count(b"Echo Tag             : 1 echo from "
                                   b"LIST.NA"), 2)
        ctl = self.text("A.CTL")
        self.assertIn(b"Area AMIGA\n", ctl)
        self.assertIn(b"Renum Max       99\n", ctl)
        self.assertIn(b"Area LOCALTAG\n", ctl)
        self.assertEqual(ctl.count(b"MsgAccess       NORMAL/AB\n"), 2)
        self.assertTrue(self.read("netmail/1.msg").endswith(
            b"Tollivan\rAMIGA\r\r--- Tollivan .010\r"))

    @harness.posix_only("a file-size limit is a POSIX means")
    def test_a_failed_append_leaves_each_file_as_it_was(self):
        old_ctl = b"\r\nArea OLD\r\nEnd Area\r\n"
        # The 3 blocks take 1,078 bytes, the 3 lines 182.
        cases = [
            # (bytes the old tosser file holds, the file-size limit)
            # Room for one block, not for three: the tosser is not told.
            (260, len(old_ctl) + 300),
            # Room for the blocks, not for the lines.
            (1100, 1200),
        ]
        for squish_size, limit in cases:
            with self.subTest(limit=limit):
                self.setUp()
                old_squish = (b"EchoArea OLD msgs/OLD -$\r\n" * 50)[:squish_size]
                self.write("A.CTL", old_ctl)
                self.write("SQUISH.CFG", old_squish)
                p = subprocess.run(
                    harness.command("-l", "LIST.NA", "A.CTL", "SQUISH.CFG"),
                    input=("x" "FSX* AMIGA\r" + ANSWERS + "y" "1").encode(),
                    cwd=self.dir, stdout=subprocess.PIPE,
                    preexec_fn=limited(limit))
                self.assertEqual(p.returncode, 5)
                self.assertEqual(self.read("SQUISH.CFG"), old_squish)
                if squish_size == 260:
                    self.assertRegex(p.stdout, rb"Writing 3 areas to A\.CTL"
                                     rb"\.\.\. Failed: wrote \d+ of 1078 "
                                     rb"bytes\n Not announced to SQUISH\.CFG: "
                                     rb"the area block was not written\n")
                    self.assertEqual(self.read("A.CTL"), old_ctl)
                    # No request for echoes the BBS does not have.
                    self.assertNotIn(b"(3)", p.stdout)
                else:
                    self.assertRegex(p.stdout, rb"Writing 3 areas to A\.CTL"
                                     rb"\.\.\. Done!\nWriting 3 areas to "
                                     rb"SQUISH\.CFG\.\.\. Failed: wrote \d+ "
                                     rb"of 182 bytes\n")
                    self.assertEqual(self.read("A.CTL").count(b"\nArea "), 4)


if __name__ == "__main__":
    harness.main()
