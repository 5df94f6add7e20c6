"""The real binary's command line guards the sysop: a tosser's file or an
echo list named as the area control file, a second file that gets no line,
--husky, one run at a time, where TOLLIVAN.CFG is found, the files and the
from-name it remembers, setup from a Husky configuration, the dry run and
--show."""
import os
import subprocess

import harness

CONFIG = ("NetPath netmail/\r\n"
          "AreaPath msgs/\r\n"
          "Address 1:234/56 1:234/1 AreaFix SECRET H\r\n")

# EchoMail, the tag, every other field by default, confirmed.
def area(tag="TESTECHO"):
    return "1\r" + tag + "\r" + "\r" * 9 + "y"

# The block of area() in a new file, line feeds for line ends.
BLOCK = (b"\nArea TESTECHO\n"
         b"        MsgAccess           \n"
         b"        MsgInfo         \n"
         b"        MsgName         TESTECHO\n"
         b"        Renum Max       \n"
         b"        Type            \n"
         b"        EchoMail        msgs/TESTECHO\n"
         b"End Area\n")

TOSSER = b" looks like a tosser's configuration, not an area control file\n"
NO_AREAS = b" does not look like an area control file\n"


class Files(harness.Case):
    def snapshot(self):
        """Every file of the folder with its bytes and its time."""
        return {name: (self.read(name),
                       os.stat(self.path(name)).st_mtime_ns)
                for name in self.files()}

    def refused(self, args, keys=b"x"):
        """Runs a command line that is refused before anything is asked;
        gives (status, stderr)."""
        p = subprocess.run(harness.command(*args), cwd=self.dir, input=keys,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=60)
        self.assertEqual(p.stdout, b"")
        # Wine may say something of its own first.
        err = p.stderr
        if harness.WINDOWS:
            err = err[err.rfind(b"tollivan: "):]
        return p.returncode, err


class AreaFileRefused(Files):
    def test_a_tossers_file_or_an_echo_list_ends_the_run_with_64(self):
        cases = [
            # (what, command line, files, the file named, what it says)
            ("the two arguments swapped", ["squish.cfg", "A.CTL"],
             {"squish.cfg": b"EchoArea OLD /x/OLD\n"}, b"squish.cfg", TOSSER),
            ("a fidoconfig by its name, not there", ["fido/config"], {},
             b"fido/config", TOSSER),
            ("a fidoconfig include by its content", ["areas.inc"],
             {"areas.inc": b"# areas\nEchoArea OLD /x/OLD -b Msg\n"},
             b"areas.inc", TOSSER),
            ("fidoconfig's keywords", ["hpt.conf", "SQUISH.CFG"],
             {"hpt.conf": b"Address 1:234/56\nLink Hub\n"}, b"hpt.conf",
             TOSSER),
            ("an echo list given without -l", ["FIDONET.NA", "SQUISH.CFG"],
             {"FIDONET.NA": b"FIDO.TEST Testing\nOTHER Other things\n"},
             b"FIDONET.NA", NO_AREAS),
            ("an echo list run into a tosser's file",
             ["-l", "LIST.NA", "AREAS.BBS"],
             {"LIST.NA": b"FIDO.TEST Testing\n",
              "AREAS.BBS": b"1:234/56 ! BBS\n/x/OLD OLD\n"}, b"AREAS.BBS",
             TOSSER),
        ]
        for what, args, files, name, says in cases:
            with self.subTest(what):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                for n, data in files.items():
                    self.write(n, data)
                before = self.snapshot()
                status, out = self.tollivan(args, "x" + area() + "1")
                self.assertEqual(status, 64)
                self.assertTrue(out.endswith(b"Press Any Key to Proceed\n\n" +
                                             harness.shown(name) + says),
                                out[-200:])
                self.assertEqual(self.snapshot(), before)

    def test_an_area_file_with_comments_only_is_taken(self):
        self.write("tollivan.cfg", CONFIG)
        self.write("A.CTL", b"% message areas\n")
        status, _ = self.tollivan(["A.CTL"], "x" + area() + "1")
        self.assertEqual(status, 1)
        self.assertEqual(self.read("A.CTL"), b"% message areas\n" + BLOCK)


class SecondFile(Files):
    def test_a_file_that_gets_no_line_is_noted_before_the_form(self):
        cases = [
            ("a file of another name", {"squish-main.cfg": b"Compress c\n"},
             "squish-main.cfg",
             b" Note: " + harness.shown(b"squish-main.cfg") +
             b" gets no line: Tollivan announces areas to SQUISH.CFG,\n"
             b"       AREAS.BBS or a Husky configuration"),
            ("a Husky file", {"hpt.cfg": b"Address 1:234/56\n"}, "hpt.cfg",
             b" Note: " + harness.shown(b"hpt.cfg") +
             b" gets no line: Tollivan announces areas to SQUISH.CFG, "
             b"AREAS.BBS\n       or a Husky configuration; name the top file"
             b" of the configuration, or\n       give it with --husky"),
            ("a file that is not there", {}, "sqiush.cfg",
             b" Note: " + harness.shown(b"sqiush.cfg") +
             b" (no such file) gets no line: Tollivan announces areas to\n"
             b"       SQUISH.CFG, AREAS.BBS or a Husky configuration"),
        ]
        for what, files, second, note in cases:
            with self.subTest(what):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                for n, data in files.items():
                    self.write(n, data)
                before = self.snapshot()
                status, out = self.tollivan(["A.CTL", second],
                                            "x" + area() + "1")
                self.assertEqual(status, 1)
                self.assertIn(b"Press Any Key to Proceed\n\n" + note +
                              b"\n\nEnter the values", out)
                self.assertEqual(self.read("A.CTL"), harness.native(BLOCK))
                after = self.snapshot()
                del after["A.CTL"]
                self.assertEqual(after, before)


class HuskyOption(Files):
    HPT = b"Address 1:234/56\nLink Hub\nAka 1:234/1\n"

    def test_a_husky_configuration_of_any_name_gets_the_area_line(self):
        self.write("tollivan.cfg", CONFIG)
        self.write("etc/hpt.conf", self.HPT)
        status, out = self.tollivan(["--husky", "etc/hpt.conf", "A.CTL"],
                                    "x" + area() + "1")
        self.assertEqual(status, 1)
        self.assertEqual(self.read("etc/hpt.conf"), self.HPT +
                         b"EchoArea TESTECHO msgs/TESTECHO/ -b Msg "
                         b"-a 1:234/56 1:234/1\n")
        self.assertIn(b" (2) Yes and use the A.CTL and " +
                      harness.shown(b"etc/hpt.conf") + b" files\n", out)

    def test_a_second_file_beside_it_is_refused(self):
        self.write("hpt.conf", self.HPT)
        status, err = self.refused(["--husky", "hpt.conf", "A.CTL",
                                    "SQUISH.CFG"])
        self.assertEqual((status, err), (
            64, b"tollivan: --husky and SQUISH.CFG both name the tosser file\n"
                b"Try 'tollivan --help'.\n"))
        self.assertEqual(self.files(), ["hpt.conf"])


class OneRun(Files):
    def test_two_runs_at_once_are_refused_with_64(self):
        for args, why in (
                (["-l", "LIST.NA", "SETUP"],
                 b"-l and SETUP are two runs; give one of them"),
                (["--show", "1.msg", "--echolist", "LIST.NA", "A.CTL"],
                 b"--show and --echolist are two runs; give one of them"),
                (["-n", "-c", "my.cfg", "setup", "--show", "1.msg"],
                 b"--show and setup are two runs; give one of them"),
                (["--show", "1.msg", "A.CTL"],
                 b"--show takes no other file: A.CTL")):
            with self.subTest(args=args):
                status, err = self.refused(args)
                self.assertEqual((status, err), (
                    64, b"tollivan: " + why + b"\nTry 'tollivan --help'.\n"))
                self.assertEqual(self.files(), [])


class ConfigLookup(Files):
    def run_on(self, args, env=None, keys=None):
        status, _ = self.tollivan(args + ["A.CTL"],
                                  keys or "x" + area() + "1", env=env)
        return status, self.read("A.CTL")

    def test_the_option_then_the_environment_then_the_current_folder(self):
        self.write("TOLLIVAN.CFG", CONFIG.replace("msgs/", "here/"))
        self.write("etc/option.cfg", CONFIG.replace("msgs/", "option/"))
        self.write("etc/env.cfg", CONFIG.replace("msgs/", "env/"))
        env = {"TOLLIVAN_CONFIG": "etc/env.cfg"}
        for args, env, folder in (
                (["-c", "etc/option.cfg"], env, b"option/"),
                (["--config=etc/option.cfg"], None, b"option/"),
                ([], env, b"env/"),
                ([], None, b"here/")):
            with self.subTest(args=args, env=env):
                if os.path.exists(self.path("A.CTL")):
                    os.remove(self.path("A.CTL"))
                status, ctl = self.run_on(args, env)
                self.assertEqual(status, 1)
                self.assertEqual(ctl, harness.native(
                    BLOCK.replace(b"msgs/", folder)))

    def test_a_missing_file_says_where_it_was_looked_for_and_setup_makes_it(
            self):
        # The Enter after y is y's own.
        setup = ("x" "y\r" + "\r" * 8 + "1:234/56\r1:234/1\r\rSECRET\rH\r"
                 "0\rY")
        for args, env, looked, name in (
                (["-c", "etc/mine.cfg"], None,
                 b" Looked for " + harness.shown(b"etc/mine.cfg") +
                 b", named by --config", "etc/mine.cfg"),
                ([], {"TOLLIVAN_CONFIG": "etc/env.cfg"},
                 b" Looked for " + harness.shown(b"etc/env.cfg") +
                 b", named by $TOLLIVAN_CONFIG", "etc/env.cfg")):
            with self.subTest(looked=looked):
                self.setUp()
                os.mkdir(self.path("etc"))
                status, out = self.tollivan(args + ["A.CTL"], setup, env=env)
                self.assertEqual(status, 1)
                self.assertIn(b"Error Opening TOLLIVAN.CFG file!!!\n\n" +
                              looked + b"\n\nWould you like to create one?",
                              out)
                self.assertTrue(out.endswith(b"correct? Y\n Written to " +
                                             harness.shown(name.encode()) +
                                             b"\n"), out[-100:])
                self.assertEqual(self.files(), [name])
                self.assertIn(b"Address 1:234/56 1:234/1 AreaFix SECRET H",
                              self.read(name))


class Remembered(Files):
    def test_a_run_that_names_no_file_takes_those_of_the_configuration(self):
        self.write("tollivan.cfg", CONFIG + "AreaFile   bbs/A.CTL\r\n"
                                            "TosserFile ftn/SQUISH.CFG\r\n")
        self.write("bbs/.keep", b"")
        self.write("ftn/.keep", b"")
        status, out = self.tollivan([], "x" + area() + "1")
        self.assertEqual(status, 1)
        self.assertEqual(self.read("bbs/A.CTL"), harness.native(BLOCK))
        self.assertEqual(self.read("ftn/SQUISH.CFG"), harness.native(
            b"\nEchoArea TESTECHO msgs/TESTECHO/  -p1:234/56 1:234/1\n"))
        # An echo list run takes them too.
        self.write("LIST.NA", b"FIDO.TEST Testing\n")
        status, out = self.tollivan(["-l", "LIST.NA"],
                                    "x" "\r" + "\r" * 7 + "y" "1")
        self.assertEqual(status, 1)
        self.assertIn(b"Writing 1 area to " + harness.shown(b"bbs/A.CTL") +
                      b"... Done!\nWriting 1 area to " +
                      harness.shown(b"ftn/SQUISH.CFG") + b"... Done!\n", out)

    def test_a_remembered_husky_configuration_and_the_usage_screen(self):
        self.write("tollivan.cfg", CONFIG + "AreaFile A.CTL\r\n"
                                            "HuskyConfig hpt.conf\r\n")
        self.write("hpt.conf", HuskyOption.HPT)
        status, _ = self.tollivan([], "x" + area() + "1")
        self.assertEqual(status, 1)
        self.assertTrue(self.read("hpt.conf").endswith(
            b"\nEchoArea TESTECHO msgs/TESTECHO/ -b Msg -a 1:234/56 "
            b"1:234/1\n"))
        # Without AreaFile the usage screen stays.
        self.write("tollivan.cfg", CONFIG + "HuskyConfig hpt.conf\r\n")
        status, out = self.tollivan([], "xx")
        self.assertEqual(status, 1)
        self.assertIn(b" Syntax for using TOLLIVAN.EXE is as follows:", out)

    def test_both_tosser_keywords_end_the_run_with_2(self):
        self.write("tollivan.cfg", CONFIG + "TosserFile SQUISH.CFG\r\n"
                                            "HuskyConfig hpt.conf\r\n")
        before = self.snapshot()
        status, out = self.tollivan(["A.CTL"], "x" + area() + "1")
        self.assertEqual(status, 2)
        self.assertTrue(out.endswith(b"\nTOLLIVAN.CFG line 5: TosserFile and "
                                     b"HuskyConfig both name the tosser "
                                     b"file\n"), out[-100:])
        self.assertEqual(self.snapshot(), before)

    def test_setup_keeps_them_and_the_from_name(self):
        kept = (b"AreaFile   /srv/bbs/msgarea.ctl\n"
                b"TosserFile /etc/ftn/squish.cfg\n"
                b"From       John Doe\n")
        self.write("tollivan.cfg", CONFIG.encode().replace(b"\r", b"") + kept)
        status, out = self.tollivan(["SETUP"], "x" + "\r" * 14 + "Y")
        self.assertEqual(status, 1)
        self.assertIn(b"correct? Y\n Written to " +
                      harness.shown(b"./tollivan.cfg") + b"\n", out)
        self.assertEqual(self.read("tollivan.cfg"),
                         b"AreaPath   msgs/\n"
                         b"NetPath    netmail/\n"
                         b"Address 1:234/56 1:234/1 AreaFix SECRET H\n"
                         b";Type       \n"
                         b";Access     \n"
                         b";Keys       \n"
                         b";Messages   \n"
                         b";Attribute  \n"
                         b";Other      \n" + kept)


class FromName(Files):
    def test_the_request_comes_from_the_configured_name(self):
        for line, name in (("", b"Tollivan"), ("From John Q. Doe\r\n",
                                                b"John Q. Doe")):
            with self.subTest(name=name):
                self.setUp()
                self.write("tollivan.cfg", CONFIG + line)
                self.write("netmail/.keep", b"")
                status, _ = self.tollivan(["A.CTL"], "x" + area() + "3")
                self.assertEqual(status, 1)
                msg = self.read("netmail/1.msg")
                self.assertEqual(msg[:36], name + b"\0" * (36 - len(name)))
                self.assertEqual(msg[36:44], b"AreaFix\0")


class SetupFromHusky(Files):
    HUSKY = (b"Address 2:5020/9999\n"
             b"Address 2:5020/9999.1\n"
             b"NetmailArea NETMAIL /var/spool/ftn/netmail/ -b Msg\n"
             b"Link Uplink\n"
             b"Aka 2:5020/1\n"
             b"areafixPwd SECRET\n"
             b"Password pktpw\n"
             b"Link Other\n"
             b"Aka 2:5020/2\n"
             b"ourAka 2:5020/9999\n"
             b"Link Point\n"
             b"Aka 2:5020/9999.7\n"
             b"ourAka 2:5020/9999.1\n"
             b"Password PTPW\n")

    OFFERED = harness.native(
        b";AreaPath   \n"
        b"NetPath    /var/spool/ftn/netmail/\n"
        b"Address 2:5020/9999 2:5020/1 AreaFix SECRET \n"
        b"Aka01 2:5020/9999.1 2:5020/9999.7 AreaFix PTPW \n"
        b";Type       \n"
        b";Access     \n"
        b";Keys       \n"
        b";Messages   \n"
        b";Attribute  \n"
        b";Other      \n")

    # Enter at every question of a setup that offers one AKA.
    ENTERS = "x" + "\r" * 8 + "\r" * 5 + "\r" + "\r" * 5 + "Y"

    def test_the_husky_values_are_offered_and_kept_on_enter(self):
        self.write("fido/config", self.HUSKY)
        status, out = self.tollivan(["--husky", "fido/config", "SETUP"],
                                    self.ENTERS)
        self.assertEqual(status, 1)
        self.assertEqual(self.read("tollivan.cfg"), self.OFFERED)
        self.assertIn(b" Primary Hub Address                           : "
                      b"2:5020/1\n", out)
        self.assertIn(b"\n Note: 2:5020/9999 is our address for the links "
                      b"2:5020/1 and 2:5020/2; the\n       first is offered "
                      b"as its hub\nAre the above values correct? Y\n", out)
        self.assertEqual(self.read("fido/config"), self.HUSKY)

    def test_from_fidoconfig_and_replaced_by_what_is_typed(self):
        self.write("fido/config", self.HUSKY)
        # The primary hub and its password typed anew, the rest kept.
        keys = ("x" + "\r" * 8 + "\r" + "2:5020/2\r" + "\r" + "pw2\r" + "\r" +
                "\r" + "\r" * 5 + "Y")
        status, _ = self.tollivan(["SETUP"], keys,
                                  env={"FIDOCONFIG": "fido/config"})
        self.assertEqual(status, 1)
        self.assertEqual(self.read("tollivan.cfg"), self.OFFERED.replace(
            b"2:5020/1 AreaFix SECRET", b"2:5020/2 AreaFix pw2"))

    def test_a_squish_netmail_area_is_no_folder_to_offer(self):
        self.write("fido/config", self.HUSKY.replace(b" -b Msg", b""))
        status, _ = self.tollivan(["--husky", "fido/config", "SETUP"],
                                  self.ENTERS)
        self.assertEqual(status, 1)
        self.assertEqual(self.read("tollivan.cfg"), self.OFFERED.replace(
            harness.native(b"NetPath    /var/spool/ftn/netmail/\n"),
            harness.native(b";NetPath    \n")))

    def test_a_configuration_that_cannot_be_read_ends_setup_with_5(self):
        status, out = self.tollivan(["--husky", "fido/config", "SETUP"],
                                    self.ENTERS)
        self.assertEqual(status, 5)
        self.assertTrue(out.endswith(b"\nCan't read " +
                                     harness.shown(b"fido/config") +
                                     b": No such file or directory\n"))
        self.assertEqual(self.files(), [])


if __name__ == "__main__":
    harness.main()
