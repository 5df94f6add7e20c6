"""A Husky configuration as the second argument: the real binary reads it
with its includes and appends each area's EchoArea or LocalArea line to the
file of its last area line, in that file's line end, leaving out with a note
whatever fidoconfig would refuse."""
import os

import harness

# The names of the configuration's files as the texts show them.
CFG = harness.shown(b"fido/config")
INC = harness.shown(b"fido/areas.inc")
NETMAIL_INC = harness.shown(b"fido/netmail.inc")
GONE_INC = harness.shown(b"fido/gone.inc")

CONFIG = ("Address 2:5020/9999 2:5020/1 AreaFix PW\r\n"
          "Aka01 2:5020/9999.1 2:5020/1.0 AreaFix PW\r\n"
          # An address the configuration lacks; a link defined only after
          # the point where the line goes.
          "Aka02 2:5020/9999.2 2:5020/2 AreaFix PW\r\n"
          # An address and a link defined only in an ifdef block.
          "Aka03 2:5020/9999.3 2:5020/3 AreaFix PW\r\n")

# The Husky configuration: the top file includes the area file through
# [configdir], the area file includes another, and the top file defines a
# link after the area file.
HUSKY = {
    "fido/config": (b"# Husky configuration\n"
                    b"Address 2:5020/9999\n"
                    b"address 2:5020/9999.1@fidonet\n"
                    b"ifdef NEVER\n"
                    b"Address 2:5020/9999.3\n"
                    b"Link Branch\n"
                    b"Aka 2:5020/3\n"
                    b"endif\n"
                    b"Link Uplink\n"
                    b"  AKA\t2:5020/1\n"
                    b"# EchoArea COMMENTED /var/spool/ftn/msgb/COMMENTED\n"
                    b"include fido/netmail.inc # fido/missing.inc\n"
                    b"INCLUDE [configdir]areas.inc\n"
                    b"Link Late\n"
                    b"Aka 2:5020/2\n"),
    "fido/netmail.inc": b"NetmailArea NETMAIL /var/spool/ftn/netmail -b Msg\n",
    "fido/areas.inc": (b"EchoArea OLD.ECHO /var/spool/ftn/msgb/OLD.ECHO "
                       b"-b Squish 2:5020/1\r\n"
                       b"include fido/nested.inc\r\n"
                       b"LocalArea #HASH /var/spool/ftn/msgb/HASH\r\n"),
    "fido/nested.inc": b"LocalArea Nested /var/spool/ftn/msgb/NESTED\n",
}
TARGET = "fido/areas.inc"
MSGB = "/var/spool/ftn/msgb"
QUESTION = b"\nAre the above values correct? "


def area_keys(kind="1", tag="new.echo", desc="New echo", messages="500",
              fmt="1", options="", followups="", path=MSGB):
    """One area's answers, up to and without the confirmation."""
    return (kind + "\r" + tag + "\r" "\r" "Normal\r" "\r" + desc + "\r"
            "4\r" + messages + "\r" + fmt + "\r" + options + "\r" +
            followups + path + "\r")


# (what, the form's answers, the line the area file receives)
AREAS = [
    ("EchoMail Squish, the main address",
     area_keys(),
     b"EchoArea NEW.ECHO /var/spool/ftn/msgb/NEW.ECHO -b Squish "
     b"-a 2:5020/9999 -$m 500 -d \"New echo\" 2:5020/1"),
    ("EchoMail *.MSG, an AKA, option 8, a description with quotes",
     area_keys(tag="msgdir", desc='dir "quoted"', fmt="2", options="78",
               followups="1\r" "Origin\r" "14\r"),
     b"EchoArea MSGDIR /var/spool/ftn/msgb/MSGDIR/ -b Msg "
     b"-a 2:5020/9999.1 -p 14 -d \"dir 'quoted'\" 2:5020/1.0"),
    ("Local Squish",
     area_keys(kind="2", tag="local.chat", desc="Local chat",
               messages="100"),
     b"LocalArea LOCAL.CHAT /var/spool/ftn/msgb/LOCAL.CHAT -b Squish "
     b"-$m 100 -d \"Local chat\""),
    ("Local *.MSG, a path closed already, option 8",
     area_keys(kind="2", tag="loc", desc="", messages="", fmt="2",
               options="8", followups="7\r", path=MSGB + "/"),
     b"LocalArea LOC /var/spool/ftn/msgb/LOC/ -b Msg -p 7"),
    # fidoconfig would read a leading 0 as octal.
    ("numbers with leading zeros", area_keys(tag="zeros", messages="0500"),
     b"EchoArea ZEROS /var/spool/ftn/msgb/ZEROS -b Squish -a 2:5020/9999 "
     b"-$m 500 -d \"New echo\" 2:5020/1"),
    ("option 8 with days 0", area_keys(kind="2", tag="zero", options="8",
                                      followups="000\r"),
     b"LocalArea ZERO /var/spool/ftn/msgb/ZERO -b Squish -p 0 "
     b"-d \"New echo\""),
    ("both types, written as EchoMail; no messages to keep",
     area_keys(kind="12", tag="both", messages=""),
     b"EchoArea BOTH /var/spool/ftn/msgb/BOTH -b Squish -a 2:5020/9999 "
     b"-d \"New echo\" 2:5020/1"),
    ("a description with #, brackets, backquotes and blanks",
     area_keys(tag="marks", desc="a #  b  # c #d [x] `y` e # "),
     b"EchoArea MARKS /var/spool/ftn/msgb/MARKS -b Squish -a 2:5020/9999 "
     b"-$m 500 -d \"a #b  #c #d (x) 'y' e #\" 2:5020/1"),
]


class Husky(harness.Case):
    def setup_files(self, husky=HUSKY, config=CONFIG):
        for name in self.files():
            os.remove(self.path(name))
        self.write("tollivan.cfg", config)
        for name, data in husky.items():
            self.write(name, data)

    def run_area(self, keys, args=("A.CTL", "fido/config"), status=1):
        status_, out = self.tollivan(list(args), "x" + keys + "y" "1")
        self.assertEqual(status_, status, out)
        return out

    def assert_unchanged(self, but=None, husky=HUSKY):
        for name, data in husky.items():
            if name != but:
                self.assertEqual(self.read(name), data, name)

    def test_each_area_is_appended_to_the_file_of_the_last_area_line(self):
        for what, keys, line in AREAS:
            with self.subTest(what=what):
                self.setup_files()
                out = self.run_area(keys)
                self.assertEqual(self.read(TARGET),
                                 HUSKY[TARGET] + line + b"\r\n")
                self.assert_unchanged(but=TARGET)
                self.assertNotIn(b"Note:", out)
                self.assertIn(b"Writing input to A.CTL... Done!\n"
                              b"Writing input to " + INC + b"... Done!\n",
                              out)

    def test_the_top_file_in_its_line_end_when_no_file_has_an_area_line(self):
        for eol in (b"\n", b"\r\n"):
            with self.subTest(eol=eol):
                husky = {"fido/config": b"Address 2:5020/9999" + eol +
                         b"Link Uplink" + eol + b"Aka 2:5020/1" + eol +
                         b"NetmailArea NETMAIL /var/netmail -b Msg" + eol +
                         b"include fido/links" + eol,
                         "fido/links": b"Link Other\r\nAka 2:5020/7\r\n"}
                self.setup_files(husky)
                out = self.run_area(area_keys())
                self.assertEqual(
                    self.read("fido/config"),
                    husky["fido/config"] + AREAS[0][2] + eol)
                self.assert_unchanged(but="fido/config", husky=husky)
                self.assertIn(b"Writing input to " + CFG + b"... Done!", out)

    def test_what_fidoconfig_would_refuse_is_left_out_with_a_note(self):
        cases = [
            # (what, keys, notes, the line; None for no line)
            ("an address the configuration lacks, a link defined too late",
             area_keys(options="7", followups="2\r" "Origin\r"),
             [b"2:5020/9999.2 is not an address in " + CFG + b"; the area "
              b"takes the main address",
              b"2:5020/2 is not a link in " + CFG + b"; the area gets no "
              b"link"],
             b"EchoArea NEW.ECHO /var/spool/ftn/msgb/NEW.ECHO -b Squish "
             b"-$m 500 -d \"New echo\""),
            ("an address and a link defined only in an ifdef block",
             area_keys(options="7", followups="3\r" "Origin\r"),
             [b"2:5020/9999.3 is not an address in " + CFG + b"; the area "
              b"takes the main address",
              b"2:5020/3 is not a link in " + CFG + b"; the area gets no "
              b"link"],
             b"EchoArea NEW.ECHO /var/spool/ftn/msgb/NEW.ECHO -b Squish "
             b"-$m 500 -d \"New echo\""),
            ("days, with a hub that is no link",
             area_keys(options="78", followups="2\r" "Origin\r" "14\r"),
             [b"2:5020/9999.2 is not an address in " + CFG + b"; the area "
              b"takes the main address",
              b"2:5020/2 is not a link in " + CFG + b"; the area gets no "
              b"link"],
             b"EchoArea NEW.ECHO /var/spool/ftn/msgb/NEW.ECHO -b Squish "
             b"-p 14 -d \"New echo\""),
            # A Windows build takes a backslash for a separator.
            ("a DOS path", area_keys(path="C:\\MSGS"),
             [b"C:\\MSGS\\NEW.ECHO is not a path Husky can read; no line is "
              b"added to " + CFG], None) if not harness.WINDOWS else None,
            # fidoconfig takes the word for a comment.
            ("a tag that is the comment character", area_keys(tag="#"),
             [b"# is not a tag Husky can read; no line is added to " + CFG],
             None),
        ]
        for what, keys, notes, line in filter(None, cases):
            with self.subTest(what=what):
                self.setup_files()
                out = self.run_area(keys)
                shown = b"".join(b"\n Note: " + n for n in notes)
                self.assertIn(shown + QUESTION, out)
                self.assertEqual(out.count(b"Note:"), len(notes))
                if line is None:
                    self.assert_unchanged()
                    self.assertNotIn(INC, out)
                else:
                    self.assertEqual(self.read(TARGET),
                                     HUSKY[TARGET] + line + b"\r\n")
                self.assertIn(b"Writing input to A.CTL... Done!", out)

    def test_what_fidoconfig_would_misread_the_form_refuses_first(self):
        word = b" Blanks and ; % [ ] and quotes are not allowed here"
        tag = (b" Echo tags are letters, digits and punctuation, without "
               b"blanks or slashes")
        cases = [
            # (what, keys with the refused answer and the next try, shown)
            ("a path with a blank", area_keys(path="/var/my msgs\r" + MSGB),
             b"/var/my msgs\n" + word),
            ("a path with a variable", area_keys(path="[msgb]/x\r" + MSGB),
             b"[msgb]/x\n" + word),
            ("a path with a backquote", area_keys(path="/var/`id`\r" + MSGB),
             b"/var/`id`\n" + word),
            ("a quoted tag", area_keys(tag='"q"\rnew.echo'), b'"q"\n' + tag),
            ("a tag with a quote", area_keys(tag='q"\rnew.echo'),
             b'q"\n' + tag),
        ]
        for what, keys, shown in cases:
            with self.subTest(what=what):
                self.setup_files()
                out = self.run_area(keys)
                self.assertIn(shown, out)
                self.assertNotIn(b"Note:", out)
                self.assertEqual(self.read(TARGET),
                                 HUSKY[TARGET] + AREAS[0][2] + b"\r\n")

    def test_an_include_that_is_not_followed_stops_the_line(self):
        husky = dict(HUSKY)
        husky["fido/netmail.inc"] = (b"NetmailArea NETMAIL /var/netmail\n"
                                     b"include [HOME]/areas\n"
                                     b"  include `ls /etc/fido/*.inc` \n")
        self.setup_files(husky)
        out = self.run_area(area_keys())
        self.assertIn(b"\n Note: " + NETMAIL_INC + b" line 2 is not followed: "
                      b"[HOME]/areas"
                      b"\n Note: " + NETMAIL_INC + b" line 3 is not followed: "
                      b"`ls /etc/fido/*.inc`"
                      b"\n Note: no line is added to " + CFG + b" while an "
                      b"include is not followed" + QUESTION, out)
        self.assert_unchanged(husky=husky)

    def test_a_tag_defined_anywhere_in_any_case_gets_no_line(self):
        cases = [
            # (what, tag typed, tag shown, the area control file)
            ("in the area file, in lower case", "old.echo", b"OLD.ECHO", None),
            ("in a nested include, in another case", "NESTED", b"NESTED",
             None),
            ("a tag that starts with #", "#hash", b"#HASH", None),
            ("a NetmailArea in the first include", "netmail", b"NETMAIL",
             None),
            ("in the area control file too", "nested", b"NESTED",
             b"Area OTHER\r\n  MsgName Nested\r\nEnd Area\r\n"),
        ]
        for what, tag, shown, ctl in cases:
            with self.subTest(what=what):
                self.setup_files()
                if ctl:
                    self.write("A.CTL", ctl)
                out = self.run_area(area_keys(tag=tag))
                where = (b"A.CTL and " + CFG + b"; no line is added to " +
                         CFG if ctl else CFG + b"; no line is added there")
                self.assertIn(b"\n Note: " + shown + b" is already defined in "
                              + where + QUESTION, out)
                self.assertEqual(out.count(b"Note:"), 1)
                self.assert_unchanged()
                # The BBS area is written all the same.
                self.assertIn(b"MsgName         " + shown,
                              self.read("A.CTL"))

    def test_a_comment_line_defines_nothing(self):
        self.setup_files()
        out = self.run_area(area_keys(tag="commented"))
        self.assertNotIn(b"Note:", out)
        self.assertTrue(self.read(TARGET).endswith(
            b"\r\nEchoArea COMMENTED /var/spool/ftn/msgb/COMMENTED -b Squish "
            b"-a 2:5020/9999 -$m 500 -d \"New echo\" 2:5020/1\r\n"))

    def test_the_comment_character_in_force_where_the_line_goes(self):
        # Set in an include of the area file, from that line on.
        husky = dict(HUSKY)
        husky["fido/nested.inc"] = (b"commentChar !\n"
                                    b"! LocalArea BANG /var/spool/ftn/msgb/B\n"
                                    b"LocalArea Nested /var/msgb/NESTED !x\n")
        self.setup_files(husky)
        out = self.run_area(area_keys(tag="bang", desc="wow ! now # x !"))
        self.assertNotIn(b"Note:", out)
        self.assertEqual(
            self.read(TARGET),
            husky[TARGET] + b"EchoArea BANG /var/spool/ftn/msgb/BANG "
            b"-b Squish -a 2:5020/9999 -$m 500 -d \"wow !now # x !\" "
            b"2:5020/1\r\n")

    def test_an_address_on_the_last_line_counts(self):
        for end in (b"\n", b""):
            with self.subTest(end=end):
                husky = {"fido/config": b"Link Uplink\nAka 2:5020/1\n"
                                        b"EchoArea OLD /var/msgb/OLD\n"
                                        b"Address 2:5020/9999" + end}
                self.setup_files(husky)
                out = self.run_area(area_keys())
                self.assertNotIn(b"Note:", out)
                # A last line without its line end gets one first.
                self.assertEqual(self.read("fido/config"), husky[
                    "fido/config"] + (b"" if end else b"\n") + AREAS[0][2] +
                    b"\n")

    def test_a_backslash_ends_a_line_that_goes_on_only_after_a_blank(self):
        # A DOS path ends in a backslash; the next line is a line of its own.
        husky = {"fido/config": b"Address 2:5020/9999\nLink Uplink\n"
                                b"Aka 2:5020/1\n"
                                b"EchoArea DOS C:\\MSGS\\DOS\\\n"
                                b"EchoArea NEXT /var/msgb/NEXT\n"}
        self.setup_files(husky)
        out = self.run_area(area_keys(tag="next"))
        self.assertIn(b"\n Note: NEXT is already defined in " +
                      harness.shown(b"fido/config") +
                      b"; no line is added there" + QUESTION, out)
        self.assert_unchanged(husky=husky)

    def test_a_comment_character_of_two_characters_sets_its_first(self):
        # fidoconfig takes the word's first character: "!" is then the
        # comment character, and "#" no longer.
        husky = {"fido/config": b"Address 2:5020/9999\nLink Uplink\n"
                                b"Aka 2:5020/1\ncommentChar !!\n"}
        self.setup_files(husky)
        out = self.run_area(area_keys(desc="wow ! now # x"))
        self.assertNotIn(b"Note:", out)
        self.assertEqual(
            self.read("fido/config"), husky["fido/config"] +
            b"EchoArea NEW.ECHO /var/spool/ftn/msgb/NEW.ECHO -b Squish "
            b"-a 2:5020/9999 -$m 500 -d \"wow !now # x\" 2:5020/1\n")

    def test_an_area_defined_earlier_in_the_run_is_not_added_again(self):
        self.setup_files()
        form = area_keys()
        status, out = self.tollivan(["A.CTL", "fido/config"],
                                    "x" + form + "y2" + form + "y1")
        self.assertEqual(status, 1)
        self.assertIn(b"\n Note: NEW.ECHO is already defined in A.CTL and " +
                      CFG + b"; no line is added to " + CFG +
                      b"\n Note: the area name NEW.ECHO is already used in "
                      b"A.CTL" + QUESTION, out)
        self.assertEqual(self.read(TARGET),
                         HUSKY[TARGET] + AREAS[0][2] + b"\r\n")

    def test_the_names_that_make_a_husky_configuration(self):
        for name in ("config", "FidoConfig", "fido/CONFIG", "./fidoconfig"):
            with self.subTest(name=name):
                self.setup_files({name: b"Address 2:5020/9999\n"
                                        b"Link U\nAka 2:5020/1\n"})
                self.run_area(area_keys(), args=("A.CTL", name))
                self.assertTrue(self.read(name).endswith(
                    b"Aka 2:5020/1\n" + AREAS[0][2] + b"\n"))
        # Any other name is no tosser file, and a name that merely ends in
        # "config" is none either.
        for name in ("squish.config", "myconfig"):
            with self.subTest(name=name):
                self.setup_files({name: b"Address 2:5020/9999\n"})
                self.run_area(area_keys(), args=("A.CTL", name))
                self.assertEqual(self.read(name), b"Address 2:5020/9999\n")

    def test_a_file_that_cannot_be_read_ends_the_run_before_the_form(self):
        cases = [
            ("the configuration is missing", {}, b"Can't read " + CFG + b": "
             b"No such file or directory"),
            ("an include is missing",
             {"fido/config": b"include fido/gone.inc\n"},
             b"Can't read " + GONE_INC + b": No such file or directory"),
            ("an include is a folder",
             {"fido/config": b"Address 2:5020/9999\ninclude fido\n"},
             b"Can't read " + harness.shown(b"fido") + b": not a regular file"),
        ]
        for what, husky, message in cases:
            with self.subTest(what=what):
                self.setup_files(husky)
                status, out = self.tollivan(["A.CTL", "fido/config"],
                                            "x" + area_keys() + "y1")
                self.assertEqual(status, 5)
                self.assertIn(b"\n" + message + b"\n", out)
                self.assertNotIn(b"Type of Base", out)
                self.assertFalse(os.path.exists(self.path("A.CTL")))
                if not husky:
                    self.assertFalse(os.path.exists(self.path("fido/config")))

    @harness.posix_only("a file-size limit makes the block fail")
    def test_an_area_whose_block_was_not_written_is_not_announced(self):
        import resource
        import subprocess

        # The limit holds for the journal's record too, which takes a few
        # hundred bytes: the area file is longer.
        old = b"% " + b"x" * 600 + b"\n"

        def small():
            resource.setrlimit(resource.RLIMIT_FSIZE,
                               (len(old) + 100, len(old) + 100))
        self.setup_files()
        self.write("A.CTL", old)
        p = subprocess.run(harness.command("A.CTL", "fido/config"),
                           input=("x" + area_keys() + "y1").encode(),
                           cwd=self.dir, stdout=subprocess.PIPE,
                           preexec_fn=small)
        self.assertEqual(p.returncode, 5)
        self.assertIn(b"Writing input to A.CTL... Failed: wrote 100 of ",
                      p.stdout)
        self.assertIn(b" Not announced to " + INC + b": the area block was "
                      b"not written\n", p.stdout)
        self.assertNotIn(b"(3)", p.stdout)
        self.assertEqual(self.read("A.CTL"), old)
        self.assert_unchanged()


# Small configurations read as fidoconfig reads them: the top file, the
# files it includes, the answers, and what each file holds afterwards.
HEAD = b"Address 2:5020/9999\nLink Uplink\nAka 2:5020/1\n"
OLD = b"EchoArea OLD /var/spool/ftn/msgb/OLD -b Squish\n"
GOLDED = b"EchoArea G /var/spool/ftn/msgb/G -b Squish\n"


def line(desc=b"New echo", link=b" 2:5020/1"):
    """The line of area_keys() with this description and link."""
    return (b"EchoArea NEW.ECHO /var/spool/ftn/msgb/NEW.ECHO -b Squish "
            b"-a 2:5020/9999 -$m 500 -d \"" + desc + b"\"" + link + b"\n")


LOCAL = (b"LocalArea LOCAL.CHAT /var/spool/ftn/msgb/LOCAL.CHAT -b Squish "
         b"-$m 100 -d \"Local chat\"\n")
PASSTHROUGH = (b"EchoAreaDefaults in " + CFG + b" makes every new echo "
               b"passthrough: no line is added, and the BBS area will get no "
               b"mail")
DEFINED = (b"NEW.ECHO is already defined in " + CFG +
           b"; no line is added there")
TWICE = b" is included twice: fidoconfig refuses this configuration"

# (what, the files of the configuration, the form's answers, the notes
# before the confirmation, or the message of a run that ends before the
# form, and the files that change with what they hold afterwards)
READINGS = [
    ("1: an include inside a conditional block gets no line",
     {"fido/config": HEAD + b"include fido/areas\n"
                            b"ifdef GOLDED\ninclude fido/golded\nendif\n",
      "fido/areas": OLD, "fido/golded": GOLDED},
     area_keys(), [], {"fido/areas": OLD + line()}),
    ("1: nor does the file of an area line inside a block",
     {"fido/config": HEAD + b"include fido/areas\n"
                            b"if [module]==hpt\n" + GOLDED + b"endif\n",
      "fido/areas": OLD},
     area_keys(), [], {"fido/areas": OLD + line()}),
    ("1: a comment character set in any branch is avoided",
     {"fido/config": HEAD + b"ifdef X\ncommentChar ;\nelse\ncommentChar !\n"
                            b"endif\n" + OLD},
     area_keys(desc="a # b ; c ! d"), [],
     {"fido/config": HEAD + b"ifdef X\ncommentChar ;\nelse\ncommentChar !\n"
                            b"endif\n" + OLD + line(b"a #b ;c !d")}),
    ("1: one set outside blocks replaces those before it",
     {"fido/config": HEAD + b"ifdef X\ncommentChar ;\nendif\n"
                            b"commentChar %\n" + OLD},
     area_keys(desc="a # b ; c % d"), [],
     {"fido/config": HEAD + b"ifdef X\ncommentChar ;\nendif\n"
                            b"commentChar %\n" + OLD +
                            line(b"a # b ; c %d")}),
    ("1: a tag defined in a branch is defined",
     {"fido/config": HEAD + b"ifndef X\nEchoArea New.Echo /x/N\nendif\n" +
                     OLD},
     area_keys(), [DEFINED], {}),
    ("1: an include in a branch that cannot be read stops the line",
     {"fido/config": HEAD + OLD + b"ifdef GOLDED\ninclude fido/golded\n"
                                  b"endif\n"},
     area_keys(),
     [CFG + b" line 6 is not followed: fido/golded (No such file or "
      b"directory)",
      b"no line is added to " + CFG + b" while an include is not followed"],
     {}),
    # fidoconfig takes an if that is never closed for one closed at the end.
    ("1: a file that ends inside a block gets no line",
     {"fido/config": HEAD + OLD + b"ifdef X\n" + GOLDED}, area_keys(),
     [CFG + b" ends inside a conditional block; no line is added to it"],
     {}),
    ("2: commentChar continued takes the next line's first character",
     {"fido/config": HEAD + b"commentChar \\\n; the character\n" + OLD},
     area_keys(desc="a ; b # c"), [],
     {"fido/config": HEAD + b"commentChar \\\n; the character\n" + OLD +
                     line(b"a ;b # c")}),
    ("2: commentChar takes only ! # $ % ;",
     {"fido/config": HEAD + b"commentChar \\ x\n" + OLD},
     area_keys(desc="a # b \\ c"), [],
     {"fido/config": HEAD + b"commentChar \\ x\n" + OLD +
                     line(b"a #b \\ c")}),
    ("3: a tag in double quotes",
     {"fido/config": HEAD + b"EchoArea \"NEW.ECHO\" /var/spool/ftn/msgb/N "
                            b"-b Squish 2:5020/1\n"},
     area_keys(), [DEFINED], {}),
    ("3: a tag on the continuation line",
     {"fido/config": HEAD + b"EchoArea \\\r\n  new.echo /x/N -b Squish\r\n"},
     area_keys(), [DEFINED], {}),
    ("3: a comment ending in a blank and a backslash takes the next line",
     {"fido/config": HEAD + b"# retired: \\\nEchoArea NEW.ECHO /x/N\n" + OLD},
     area_keys(), [],
     {"fido/config": HEAD + b"# retired: \\\nEchoArea NEW.ECHO /x/N\n" +
                     OLD + line()}),
    ("4: passthrough defaults give an echo no line",
     {"fido/config": HEAD + b"EchoAreaDefaults -a 2:5020/9999 PassThrough\n" +
                     OLD},
     area_keys(), [PASSTHROUGH], {}),
    ("4: nor do passthrough defaults in a branch",
     {"fido/config": HEAD + b"ifdef HUB\nEchoAreaDefaults passthrough\n"
                            b"endif\n" + OLD},
     area_keys(), [PASSTHROUGH], {}),
    ("4: a local area takes no defaults",
     {"fido/config": HEAD + b"EchoAreaDefaults passthrough\n" + OLD},
     area_keys(kind="2", tag="local.chat", desc="Local chat",
               messages="100"), [],
     {"fido/config": HEAD + b"EchoAreaDefaults passthrough\n" + OLD + LOCAL}),
    ("4: defaults that are switched off",
     {"fido/config": HEAD + b"EchoAreaDefaults passthrough 2:5020/1\n"
                            b"EchoAreaDefaults off\n" + OLD},
     area_keys(), [],
     {"fido/config": HEAD + b"EchoAreaDefaults passthrough 2:5020/1\n"
                            b"EchoAreaDefaults off\n" + OLD + line()}),
    ("4: a link the defaults give is not named again",
     {"fido/config": HEAD + b"EchoAreaDefaults -p 30 -d \"2:5020/7 x\" "
                            b"2:5020/1.0 -def\n" + OLD},
     area_keys(), [],
     {"fido/config": HEAD + b"EchoAreaDefaults -p 30 -d \"2:5020/7 x\" "
                            b"2:5020/1.0 -def\n" + OLD + line(link=b"")}),
    ("4: a link the defaults give only in some branch is named",
     {"fido/config": HEAD + b"EchoAreaDefaults 2:5020/1\n"
                            b"ifdef X\nEchoAreaDefaults -p 30\nendif\n" + OLD},
     area_keys(), [],
     {"fido/config": HEAD + b"EchoAreaDefaults 2:5020/1\n"
                            b"ifdef X\nEchoAreaDefaults -p 30\nendif\n" +
                     OLD + line()}),
    ("5: an include line without its comment",
     {"fido/config": HEAD + b"include fido/areas #\n", "fido/areas": OLD},
     area_keys(), [], {"fido/areas": OLD + line()}),
    ("6: a line longer than 4 KB",
     {"fido/config": HEAD + b"include" + b" " * 5000 + b"fido/areas\n",
      "fido/areas": OLD + b"EchoArea NEW.ECHO /x/N\n"},
     area_keys(), [DEFINED], {}),
    ("6: a line longer than the reader's 64 KB pieces",
     {"fido/config": HEAD + b"EchoArea LONG /x/L -d \"" + b"x" * 70000 +
                     b"\"\ninclude\t" + b"\t" * 70000 + b"fido/areas\n",
      "fido/areas": OLD + b"EchoArea NEW.ECHO /x/N\n"},
     area_keys(), [DEFINED], {}),
    ("7: a file included twice",
     {"fido/config": HEAD + b"include fido/areas\ninclude ./fido/areas\n",
      "fido/areas": OLD},
     area_keys(), harness.shown(b"./fido/areas") + TWICE, {}),
    ("7: a loop of includes",
     {"fido/config": HEAD + b"include fido/areas\n",
      "fido/areas": OLD + b"include fido/config\n"},
     area_keys(), CFG + TWICE, {}),
    # Only where both includes stand outside blocks is it certain.
    ("7: the same file in two branches of one block",
     {"fido/config": HEAD + b"ifdef X\ninclude fido/golded\nelse\n"
                            b"include fido/golded\nendif\n" + OLD,
      "fido/golded": GOLDED},
     area_keys(), [],
     {"fido/config": HEAD + b"ifdef X\ninclude fido/golded\nelse\n"
                            b"include fido/golded\nendif\n" + OLD + line()}),
    ("7: the same file in two blocks",
     {"fido/config": HEAD + b"ifdef X\ninclude fido/golded\nendif\n"
                            b"ifndef X\ninclude fido/golded\nendif\n" + OLD,
      "fido/golded": GOLDED},
     area_keys(), [],
     {"fido/config": HEAD + b"ifdef X\ninclude fido/golded\nendif\n"
                            b"ifndef X\ninclude fido/golded\nendif\n" +
                     OLD + line()}),
    ("8: no empty line before the line",
     {"fido/config": HEAD + OLD}, area_keys(), [],
     {"fido/config": HEAD + OLD + line()}),
    ("8: a last line without its line end gets one first",
     {"fido/config": (HEAD + OLD).replace(b"\n", b"\r\n")[:-2]},
     area_keys(), [],
     {"fido/config": (HEAD + OLD + line()).replace(b"\n", b"\r\n")}),
    # Else fidoconfig would take the line for part of the last one.
    ("8: a last line that goes on in the next is ended first",
     {"fido/config": HEAD + OLD + b"# the end \\\n"}, area_keys(), [],
     {"fido/config": HEAD + OLD + b"# the end \\\n\n" + line()}),
    ("8: and one without its line end too",
     {"fido/config": HEAD + OLD + b"# the end \\"}, area_keys(), [],
     {"fido/config": HEAD + OLD + b"# the end \\\n\n" + line()}),
]


class FidoconfigReading(harness.Case):
    def test_each_configuration_gets_the_bytes_fidoconfig_reads_right(self):
        for what, files, keys, notes, after in READINGS:
            with self.subTest(what=what):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                for name, data in files.items():
                    self.write(name, data)
                status, out = self.tollivan(["A.CTL", "fido/config"],
                                            "x" + keys + "y" "1")
                if isinstance(notes, bytes):
                    # fidoconfig refuses it: nothing is asked or written.
                    self.assertEqual(status, 5, out)
                    self.assertTrue(out.endswith(b"\n" + notes + b"\n"), out)
                    self.assertNotIn(b"Type of Base", out)
                    created = []
                else:
                    self.assertEqual(status, 1, out)
                    shown = b"".join(b"\n Note: " + n for n in notes)
                    self.assertIn(shown + QUESTION, out)
                    self.assertEqual(out.count(b"Note:"), len(notes), out)
                    created = ["A.CTL"]
                self.assertEqual(self.files(), sorted(
                    list(files) + ["tollivan.cfg"] + created))
                for name, data in files.items():
                    self.assertEqual(self.read(name), after.get(name, data),
                                     name)


class HuskyTarget(harness.AsOtherUser):
    def test_a_target_that_may_not_be_written_stops_before_the_form(self):
        self.write("tollivan.cfg", CONFIG)
        for name, data in HUSKY.items():
            self.write(name, data)
        self.write("A.CTL", b"")
        os.chmod(self.path("A.CTL"), 0o666)
        os.chmod(self.path(TARGET), 0o444)
        status, out = self.run_as_other_user(["A.CTL", "fido/config"],
                                             "x" + area_keys() + "y1")
        self.assertEqual(status, 5)
        self.assertTrue(out.endswith(b"Can't write " + INC + b"\n"
                                     b"Permission denied\n"), out[-200:])
        self.assertNotIn(b"Type of Base", out)
        for name, data in HUSKY.items():
            self.assertEqual(self.read(name), data, name)


if __name__ == "__main__":
    harness.main()
