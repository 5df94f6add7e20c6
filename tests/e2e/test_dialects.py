"""The real binary extends each file in the dialect it already speaks (its
line end, and for the area control file Area or MsgArea blocks), and notes
before the confirmation when the echo tag is defined already."""
import os

import harness

from testecho import CONFIG, TESTECHO_BLOCK
from testecho import TESTECHO_KEYS as _FORM

# The TESTECHO example: intro key, the form's answers, confirmation, menu.
TESTECHO_KEYS = _FORM + "1"
ECHOAREA = b"\nEchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -p1:2/5 1:2/4\n"
AREAS = b"\n$C:\\MSGS\\TESTECHO TESTECHO 1:2/4\n"

# Blocks of the reference's example, as a Maximus 3 message area file.
MAXIMUS3 = (b"% Message areas\n"
            b"\n"
            b"MsgArea FULLECHO\n"
            b"        ACS             Normal/AB\n"
            b"        Desc            Full area\n"
            b"        Tag             FULLECHO\n"
            b"        Path            /var/max/msgs/FULLECHO\n"
            b"        Style           Squish Echo Pub Pvt Alias Anon HiBit "
            b"NoNameKludge RealName\n"
            b"        Renum Days      30\n"
            b"        Barricade       MESSAGE QUILB3.BAR\n"
            b"        Override        MESSAGE msg_kill Normal/34\n"
            b"        Origin          2:250/10.5 2:250/10.5 The Example BBS\n"
            b"End MsgArea\n"
            b"\n"
            b"MsgArea LOCAL\n"
            b"        ACS             Normal\n"
            b"        Desc            Local chat\n"
            b"        Path            /var/max/msgs/LOCAL\n"
            b"        Style           Squish Local Pub\n"
            b"End MsgArea\n")

# (what, keys after the intro key up to the confirmation, the block)
MSGAREA_CASES = [
    ("EchoMail Squish with every option",
     "1\r" "newecho\r" "\r" "Normal\r" "AB\r" "New area\r" "4\r" "500\r"
     "1\r" "123456789\r" "QUILB3.BAR\r" "2\r" "Kill Normal/34\r"
     "Read Sysop\r" "1\r" "The Example BBS\r" "30\r" "/var/max/msgs\r",
     b"\n"
     b"MsgArea NEWECHO\n"
     b"        ACS             Normal/AB\n"
     b"        Desc            New area\n"
     b"        Tag             NEWECHO\n"
     b"        Path            /var/max/msgs/NEWECHO\n"
     b"        Style           Squish Echo Pub Pvt Alias Anon HiBit "
     b"NoNameKludge RealName\n"
     b"        Renum Days      30\n"
     b"        Barricade       MESSAGE QUILB3.BAR\n"
     b"        Override        MESSAGE msg_kill Normal/34\n"
     b"%       MsgOverride     Read Sysop\n"
     b"        Origin          1:2/5 1:2/5 The Example BBS\n"
     b"End MsgArea\n"),
    ("Local *.MSG with option 8, a dotted tag, a description with % and ;",
     "2\r" "local.chat\r" "\r" "Normal\r" "\r" "50% off; today\r" "3\r"
     "100\r" "2\r" "8\r" "14\r" "/var/max/msgs\r",
     b"\n"
     b"MsgArea LOCAL_CHAT\n"
     b"        ACS             Normal\n"
     b"        Desc            50  off  today\n"
     b"        Tag             LOCAL.CHAT\n"
     b"        Path            /var/max/msgs/LOCAL.CHAT\n"
     b"        Style           *.MSG Local ReadOnly\n"
     b"        Renum Days      14\n"
     b"End MsgArea\n"),
    ("overrides of known and unknown commands, origin of the primary address",
     "1\r" "gen.chat.x\r" "g.c\r" "Normal\r" "A B\r" "Chat\r" "14\r" "50\r"
     "1\r" "57\r" "3\r" "REPLY_AREA Sysop\r" "  list  Normal/1 L\r"
     "Enter Normal\r" "0\r" "My; BBS 100%\r" "/var/max/msgs\r",
     b"\n"
     b"MsgArea G_C\n"
     b"        ACS             Normal/AB\n"
     b"        Desc            Chat\n"
     b"        Tag             GEN.CHAT.X\n"
     b"        Path            /var/max/msgs/GEN.CHAT.X\n"
     b"        Style           Squish Echo Pub Pvt\n"
     b"        Renum Max       50\n"
     b"        Override        MESSAGE msg_reply_area Sysop\n"
     b"        Override        MESSAGE msg_list Normal/1 L\n"
     b"        Override        MESSAGE msg_enter Normal\n"
     b"        Origin          1:2/3 1:2/3 My  BBS 100 \n"
     b"End MsgArea\n"),
]


def with_line_end(data, eol):
    return data.replace(b"\n", eol)


class LineEnds(harness.Case):
    def test_each_file_is_extended_in_its_own_line_end(self):
        for eol in (b"\n", b"\r\n"):
            with self.subTest(eol=eol):
                self.write("tollivan.cfg", CONFIG)
                old = {"A.CTL": b"Area OLD\nEnd Area\n",
                       "SQUISH.CFG": b"; Squish\nEchoArea OLD /x/OLD\n",
                       "AREAS.BBS": b"1:2/3 ! Example\n/x/OLD OLD\n"}
                for name, data in old.items():
                    self.write(name, with_line_end(data, eol))
                status, _ = self.tollivan(["A.CTL", "SQUISH.CFG"],
                                          TESTECHO_KEYS)
                self.assertEqual(status, 1)
                status, _ = self.tollivan(["A.CTL", "AREAS.BBS"],
                                          TESTECHO_KEYS)
                self.assertEqual(status, 1)
                for name, line in (("A.CTL", TESTECHO_BLOCK * 2),
                                   ("SQUISH.CFG", ECHOAREA),
                                   ("AREAS.BBS", AREAS)):
                    self.assertEqual(self.read(name),
                                     with_line_end(old[name] + line, eol),
                                     name)

    def test_a_new_or_empty_file_or_one_without_a_line_end_gets_the_systems(
            self):
        for ctl, squish in ((None, None), (b"", b""),
                            (b"Area OLD", b"EchoArea OLD /x/OLD")):
            with self.subTest(before=ctl):
                self.write("tollivan.cfg", CONFIG)
                for name, before in (("A.CTL", ctl), ("SQUISH.CFG", squish)):
                    if before is None:
                        if os.path.exists(self.path(name)):
                            os.remove(self.path(name))
                    else:
                        self.write(name, before)
                status, _ = self.tollivan(["A.CTL", "SQUISH.CFG"],
                                          TESTECHO_KEYS)
                self.assertEqual(status, 1)
                self.assertEqual(self.read("A.CTL"),
                                 (ctl or b"") + harness.native(TESTECHO_BLOCK))
                self.assertEqual(self.read("SQUISH.CFG"),
                                 (squish or b"") + harness.native(ECHOAREA))


class Unreadable(harness.AsOtherUser):
    def test_a_file_that_cannot_be_read_is_no_new_file(self):
        """An LF file of MsgArea blocks that cannot be read would get a
        CR LF Area block: the run stops before the form instead."""
        for name, args in (("A.CTL", ["A.CTL"]),
                           ("SQUISH.CFG", ["A.CTL", "SQUISH.CFG"]),
                           ("AREAS.BBS", ["A.CTL", "AREAS.BBS"])):
            with self.subTest(name):
                self.setUp()
                if os.geteuid() == 0:  # the folder is the sysop's
                    os.chown(self.dir, harness.NOBODY, harness.NOBODY)
                self.write("tollivan.cfg", CONFIG)
                self.write(name, b"MsgArea OLD\nEnd MsgArea\n")
                os.chmod(self.path(name), 0o222)
                status, out = self.run_as_other_user(args,
                                                     TESTECHO_KEYS + "1")
                self.assertEqual(status, 5)
                self.assertTrue(out.endswith(
                    b"Press Any Key to Proceed\n\nCan't read " +
                    name.encode() + b"\nPermission denied\n"), out[-200:])
                os.chmod(self.path(name), 0o644)
                self.assertEqual(self.read(name),
                                 b"MsgArea OLD\nEnd MsgArea\n")
                self.assertEqual(self.files(), [name, "tollivan.cfg"])

    def test_a_file_that_may_not_be_written_stops_before_the_form(self):
        for what, name, make in (
                ("a read-only file", "A.CTL",
                 lambda: os.chmod(self.path("A.CTL"), 0o444)),
                ("a folder that takes no new file", "ro/A.CTL",
                 lambda: os.chmod(self.path("ro"), 0o555))):
            with self.subTest(what):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                if name == "A.CTL":
                    self.write(name, b"Area OLD\r\nEnd Area\r\n")
                else:
                    os.mkdir(self.path("ro"))
                make()
                status, out = self.run_as_other_user([name],
                                                     TESTECHO_KEYS + "1")
                self.assertEqual(status, 5)
                self.assertTrue(out.endswith(
                    b"Press Any Key to Proceed\n\nCan't write " +
                    harness.shown(name.encode()) + b"\nPermission denied\n"),
                    out[-200:])
                self.assertNotIn(b"Echo Tag", out)
                os.chmod(self.path(os.path.dirname(name) or "."), 0o755)
                if name == "A.CTL":
                    self.assertEqual(self.read(name),
                                     b"Area OLD\r\nEnd Area\r\n")
                else:
                    self.assertEqual(os.listdir(self.path("ro")), [])


class Maximus3(harness.Case):
    def test_a_msgarea_file_gets_msgarea_blocks_in_its_line_end(self):
        for eol in (b"\n", b"\r\n"):
            for what, keys, block in MSGAREA_CASES:
                with self.subTest(eol=eol, what=what):
                    self.write("tollivan.cfg", CONFIG)
                    self.write("msgarea.ctl", with_line_end(MAXIMUS3, eol))
                    status, _ = self.tollivan(["msgarea.ctl"],
                                              "x" + keys + "y1")
                    self.assertEqual(status, 1)
                    self.assertEqual(self.read("msgarea.ctl"),
                                     with_line_end(MAXIMUS3 + block, eol))

    def test_the_tosser_lines_stay_as_they_are(self):
        self.write("tollivan.cfg", CONFIG)
        self.write("msgarea.ctl", MAXIMUS3)
        status, _ = self.tollivan(["msgarea.ctl", "squish.cfg"],
                                  TESTECHO_KEYS)
        self.assertEqual(status, 1)
        self.assertEqual(self.read("squish.cfg"), harness.native(ECHOAREA))

    def test_a_file_of_area_blocks_still_gets_area_blocks(self):
        for old in (b"Area OLD\r\nEnd Area\r\n",
                    # One Area line is enough, whatever else is there.
                    b"MsgArea NEW\r\nEnd MsgArea\r\narea OLD\r\nEnd Area\r\n",
                    b"% MsgArea NEW\r\n; FileArea NEW\r\n"):
            with self.subTest(old=old):
                self.write("tollivan.cfg", CONFIG)
                self.write("A.CTL", old)
                status, _ = self.tollivan(["A.CTL"], TESTECHO_KEYS)
                self.assertEqual(status, 1)
                self.assertEqual(self.read("A.CTL"),
                                 old + with_line_end(TESTECHO_BLOCK,
                                                     b"\r\n"))


QUESTION = b"\nAre the above values correct? "


def tag_note(where, tag=b"TESTECHO"):
    return b"\n Note: " + tag + b" is already defined in " + where


def name_note(where, name=b"TESTECHO"):
    return b"\n Note: the area name " + name + b" is already used in " + where


def note(where, tag=b"TESTECHO"):
    return tag_note(where, tag) + QUESTION


class DuplicateNote(harness.Case):
    def run_area(self, files, args, keys=TESTECHO_KEYS):
        """Runs one area in a folder of just the configuration and files."""
        for name in self.files():
            os.remove(self.path(name))
        self.write("tollivan.cfg", CONFIG)
        for name, data in files.items():
            self.write(name, data)
        status, out = self.tollivan(args, keys)
        self.assertEqual(status, 1)
        return out

    def test_a_tag_defined_in_either_file_is_noted(self):
        my_echo = TESTECHO_KEYS.replace("testecho", "my.echo")
        cases = [
            # (what, files, second argument, keys, where, tag)
            ("MsgName, lower case",
             {"A.CTL": "Area X\r\n  msgname testecho\r\nEnd Area\r\n"},
             None, TESTECHO_KEYS, b"A.CTL", b"TESTECHO"),
            ("Tag of a MsgArea block",
             {"A.CTL": "MsgArea X\n  Tag testecho\nEnd MsgArea\n"},
             None, TESTECHO_KEYS, b"A.CTL", b"TESTECHO"),
            ("a lower-case EchoArea line",
             {"SQUISH.CFG": "echoarea testecho /x/TESTECHO\r\n"},
             "SQUISH.CFG", TESTECHO_KEYS, b"SQUISH.CFG", b"TESTECHO"),
            ("a NetArea line", {"SQUISH.CFG": "NetArea TESTECHO /x/N\r\n"},
             "SQUISH.CFG", TESTECHO_KEYS, b"SQUISH.CFG", b"TESTECHO"),
            ("a LocalArea line", {"SQUISH.CFG": " LocalArea TESTECHO /x\r\n"},
             "SQUISH.CFG", TESTECHO_KEYS, b"SQUISH.CFG", b"TESTECHO"),
            ("a BadArea line", {"SQUISH.CFG": "BadArea\tTESTECHO /x\r\n"},
             "SQUISH.CFG", TESTECHO_KEYS, b"SQUISH.CFG", b"TESTECHO"),
            ("a DupeArea line", {"SQUISH.CFG": "DUPEAREA TESTECHO /x\r\n"},
             "SQUISH.CFG", TESTECHO_KEYS, b"SQUISH.CFG", b"TESTECHO"),
            ("an area list line",
             {"AREAS.BBS": "1:2/3 ! Example\r\n/x/T testecho 1:2/4\r\n"},
             "AREAS.BBS", TESTECHO_KEYS, b"AREAS.BBS", b"TESTECHO"),
            # The tosser's reading of the area list: the origin line is the
            # first that is neither empty nor a comment, only ";" begins a
            # comment, and "$" and a blank still mark a Squish area.
            ("an area list line after the origin and comments",
             {"AREAS.BBS": "; made by hand\r\n\r\n1:2/3 ! Example\r\n"
                           "/x/T testecho\r\n"},
             "AREAS.BBS", TESTECHO_KEYS, b"AREAS.BBS", b"TESTECHO"),
            ("an area list line beginning with %",
             {"AREAS.BBS": "1:2/3 ! Example\r\n%x/T testecho\r\n"},
             "AREAS.BBS", TESTECHO_KEYS, b"AREAS.BBS", b"TESTECHO"),
            ("a Squish area list line with a blank after $",
             {"AREAS.BBS": "1:2/3 ! Example\r\n$  /x/T  testecho 1:2/4\r\n"},
             "AREAS.BBS", TESTECHO_KEYS, b"AREAS.BBS", b"TESTECHO"),
            ("an area list without an origin line",
             {"AREAS.BBS": "; areas\r\n/x/T testecho ! 1:2/4\r\n"},
             "AREAS.BBS", TESTECHO_KEYS, None, b"TESTECHO"),
            ("both files, in the order of the command line",
             {"A.CTL": "Area X\r\nMsgName TESTECHO\r\n",
              "fido/squish.cfg": "EchoArea TESTECHO /x\r\n"},
             "fido/squish.cfg", TESTECHO_KEYS,
             b"A.CTL and " + harness.shown(b"fido/squish.cfg"),
             b"TESTECHO"),
        ]
        for what, files, second, keys, where, tag in cases:
            with self.subTest(what=what):
                args = ["A.CTL"] + ([second] if second else [])
                out = self.run_area(files, args, keys)
                if where is None:  # the first line is an area line
                    self.assertNotIn(b"Note:", out)
                    continue
                self.assertIn(note(where, tag), out)
                self.assertEqual(out.count(b"Note:"), 1)

    def test_a_block_name_used_already_is_noted_after_the_tag(self):
        my_echo = TESTECHO_KEYS.replace("testecho", "my.echo")
        long_tag = TESTECHO_KEYS.replace(
            "testecho", "comp.os.linux.development.sys")
        cases = [
            # (what, files, second argument, keys, the notes)
            ("an Area line with the block's name",
             {"A.CTL": "area TestEcho\r\nEnd Area\r\n"}, None,
             TESTECHO_KEYS, name_note(b"A.CTL")),
            ("an Area line with a dotted name",
             {"A.CTL": "Area MY.ECHO\r\nEnd Area\r\n"}, None, my_echo,
             name_note(b"A.CTL", b"MY.ECHO")),
            ("a MsgArea line with the block's name, dots replaced",
             {"A.CTL": "MsgArea my_echo\nEnd MsgArea\n"}, None, my_echo,
             name_note(b"A.CTL", b"MY_ECHO")),
            ("two tags sharing their first 16 characters",
             {"A.CTL": "Area COMP.OS.LINUX.DE\r\n"
                       "  MsgName COMP.OS.LINUX.DEVELOPMENT.APPS\r\n"
                       "End Area\r\n"}, None, long_tag,
             name_note(b"A.CTL", b"COMP.OS.LINUX.DE")),
            ("the tag in one file, the name in the other",
             {"A.CTL": "Area TESTECHO\r\nEnd Area\r\n",
              "SQUISH.CFG": "EchoArea TESTECHO /x\r\n"}, "SQUISH.CFG",
             TESTECHO_KEYS,
             tag_note(b"SQUISH.CFG") + name_note(b"A.CTL")),
            ("tag and name in the same file",
             {"A.CTL": "Area TESTECHO\r\n  MsgName TESTECHO\r\n"}, None,
             TESTECHO_KEYS, tag_note(b"A.CTL") + name_note(b"A.CTL")),
        ]
        for what, files, second, keys, notes in cases:
            with self.subTest(what=what):
                args = ["A.CTL"] + ([second] if second else [])
                out = self.run_area(files, args, keys)
                self.assertIn(b"C:\\MSGS\n" + notes + QUESTION, out)

    def test_areas_inside_a_division_do_not_collide_with_a_new_block(self):
        msgarea = ("MsgDivisionBegin comp Normal x Computers\n"
                   "MsgArea TESTECHO\n  Tag COMP.TESTECHO\nEnd MsgArea\n"
                   "  MsgDivisionBegin sub Normal x Deeper\n"
                   "  MsgArea OTHER\n  End MsgArea\n"
                   "  MsgDivisionEnd\n"
                   "MsgDivisionEnd\n")
        out = self.run_area({"A.CTL": msgarea}, ["A.CTL"])
        self.assertNotIn(b"Note:", out)
        out = self.run_area({"A.CTL": msgarea},
                            ["A.CTL"], TESTECHO_KEYS.replace("testecho",
                                                             "other"))
        self.assertNotIn(b"Note:", out)
        # After its division's end, a MsgArea is at the top level again.
        out = self.run_area({"A.CTL": msgarea + "MsgArea TESTECHO\n"},
                            ["A.CTL"])
        self.assertIn(b"C:\\MSGS\n" + name_note(b"A.CTL") + QUESTION, out)

    def test_no_note_where_the_tag_is_not_defined(self):
        cases = [
            ("comments",
             {"A.CTL": "; MsgName TESTECHO\r\n  % Area TESTECHO\r\n",
              "SQUISH.CFG": ";EchoArea TESTECHO /x\r\n"}, "SQUISH.CFG"),
            ("the origin line of the area list",
             {"AREAS.BBS": "The TESTECHO BBS ! Sysop\r\n"}, "AREAS.BBS"),
            ("an Area block does not replace dots",
             {"A.CTL": "Area TEST_ECHO\r\nEnd Area\r\n"}, None),
            ("other keywords and other words",
             {"A.CTL": "MsgInfo TESTECHO\r\nArea X TESTECHO\r\n",
              "SQUISH.CFG": "EchoArea X TESTECHO\r\nOrigin TESTECHO\r\n"},
             "SQUISH.CFG"),
            ("a second argument that names no tosser file",
             {"OTHER.CFG": "EchoArea TESTECHO /x\r\n"}, "OTHER.CFG"),
        ]
        for what, files, second in cases:
            with self.subTest(what=what):
                keys = TESTECHO_KEYS
                if what.startswith("an Area block"):
                    keys = keys.replace("testecho", "test.echo")
                args = ["A.CTL"] + ([second] if second else [])
                out = self.run_area(files, args, keys)
                self.assertNotIn(b"is already", out)
                self.assertIn(b"C:\\MSGS\n" + QUESTION, out)

    def test_a_tag_defined_earlier_in_the_run_names_the_files_it_went_to(
            self):
        self.write("tollivan.cfg", CONFIG)
        os.mkdir(self.path("AREAS.BBS"))  # cannot be extended
        form = TESTECHO_KEYS[1:-2]  # one area's answers, without y and menu
        other = form.replace("testecho", "other")
        status, out = self.tollivan(["A.CTL", "SQUISH.CFG"],
                                    "x" + form + "y2" + other + "y2" +
                                    form + "y1")
        self.assertEqual(status, 1)
        self.assertEqual(out.count(b"Note:"), 2)
        self.assertIn(tag_note(b"A.CTL and SQUISH.CFG") + name_note(b"A.CTL") +
                      QUESTION, out)
        self.assertEqual(self.read("A.CTL").count(b"MsgName         TESTECHO"),
                         2)
        # A file the area cannot go to stops the run before the form.
        status, out = self.tollivan(["B.CTL", "AREAS.BBS"],
                                    "x" + form + "y2" + form + "y1")
        self.assertEqual(status, 5)
        self.assertTrue(out.endswith(b"Can't write AREAS.BBS\n"
                                     b"Is a directory\n"))
        self.assertFalse(os.path.exists(self.path("B.CTL")))

    def test_n_asks_the_form_again_and_y_defines_the_area_twice(self):
        self.write("tollivan.cfg", CONFIG)
        self.write("A.CTL", b"Area TESTECHO\r\nEnd Area\r\n")
        form = TESTECHO_KEYS[1:-2]
        status, out = self.tollivan(
            ["A.CTL"],
            "x" + form + "n" + form.replace("testecho", "other") + "y" "2" +
            form + "y" "1")
        self.assertEqual(status, 1)
        self.assertEqual(out.count(name_note(b"A.CTL") + QUESTION), 2)
        ctl = self.read("A.CTL")
        self.assertEqual(ctl.count(b"\r\nArea TESTECHO\r\n"), 1)
        self.assertEqual(ctl.count(b"\r\nArea OTHER\r\n"), 1)
        self.assertTrue(ctl.startswith(b"Area TESTECHO\r\nEnd Area\r\n"))


if __name__ == "__main__":
    harness.main()
