"""The real binary takes echoes out again (--remove, -r): the choice from a
byte stream, what goes shown before it goes, each kind of file before and
after byte for byte with its line ends, the request to the uplink, and the
files it refuses to touch."""
import os
import re
import subprocess
import time

import harness

CONFIG = ("NetPath netmail/\r\n"
          "Address 1:234/56 1:234/1 AreaFix SECRET\r\n")

# An area control file of 2.x blocks and its SQUISH.CFG, in CR LF.
CTL2 = (b"; Areas of the BBS\r\n"
        b"Area LINUX\r\n"
        b"        MsgAccess       NORMAL\r\n"
        b"        MsgName         COMP_OS_LINUX\r\n"
        b"        EchoMail        msgs/LINUX\r\n"
        b"End Area\r\n"
        b"\r\n"
        b"Area DOS\r\n"
        b"        MsgName         COMP_OS_DOS\r\n"
        b"        EchoMail        msgs/DOS\r\n"
        b"End Area\r\n")
CTL2_WITHOUT_LINUX = (b"; Areas of the BBS\r\n"
                      b"% Taken out by Tollivan on DATE\r\n"
                      b"% Area LINUX\r\n"
                      b"%         MsgAccess       NORMAL\r\n"
                      b"%         MsgName         COMP_OS_LINUX\r\n"
                      b"%         EchoMail        msgs/LINUX\r\n"
                      b"% End Area\r\n"
                      b"\r\n"
                      b"Area DOS\r\n"
                      b"        MsgName         COMP_OS_DOS\r\n"
                      b"        EchoMail        msgs/DOS\r\n"
                      b"End Area\r\n")
SQUISH = (b"NetArea NETMAIL netmail\r\n"
          b"EchoArea COMP_OS_LINUX msgs/LINUX -$M500 -p1:234/56 1:234/1 7\r\n"
          b"EchoArea COMP_OS_DOS msgs/DOS -p1:234/56 1:234/1\r\n")
SQUISH_WITHOUT_LINUX = (b"NetArea NETMAIL netmail\r\n"
                        b"; Taken out by Tollivan on DATE\r\n"
                        b";EchoArea COMP_OS_LINUX msgs/LINUX -$M500 "
                        b"-p1:234/56 1:234/1 7\r\n"
                        b"EchoArea COMP_OS_DOS msgs/DOS -p1:234/56 1:234/1\r\n")

# A 3.x file with a division, and its AREAS.BBS, in LF.
CTL3 = (b"% Message areas\n"
        b"MsgDivisionBegin comp Normal comp.bbs Computers\n"
        b"  MsgArea LINUX\n"
        b"    Tag     COMP_OS_LINUX\n"
        b"    Path    /var/max/linux\n"
        b"    Style   Squish Echo\n"
        b"  End MsgArea\n"
        b"MsgDivisionEnd\n"
        b"MsgArea LOCAL\n"
        b"    Path    /var/max/local\n"
        b"End MsgArea\n")
CTL3_WITHOUT_LINUX = (b"% Message areas\n"
                      b"MsgDivisionBegin comp Normal comp.bbs Computers\n"
                      b"% Taken out by Tollivan on DATE\n"
                      b"%   MsgArea LINUX\n"
                      b"%     Tag     COMP_OS_LINUX\n"
                      b"%     Path    /var/max/linux\n"
                      b"%     Style   Squish Echo\n"
                      b"%   End MsgArea\n"
                      b"MsgDivisionEnd\n"
                      b"MsgArea LOCAL\n"
                      b"    Path    /var/max/local\n"
                      b"End MsgArea\n")
AREAS = (b"/var/max/ ! The BBS origin\n"
         b"$/var/max/linux COMP_OS_LINUX 1:234/1 7\n"
         b"$/var/max/dos COMP_OS_DOS 1:234/1\n")
AREAS_AFTER = (b"/var/max/ ! The BBS origin\n"
               b"; Taken out by Tollivan on DATE\n"
               b";$/var/max/linux COMP_OS_LINUX 1:234/1 7\n"
               b"; Taken out by Tollivan on DATE\n"
               b";$/var/max/dos COMP_OS_DOS 1:234/1\n")

# A Husky configuration whose include, in CR LF, holds a continued line and
# a conditional block.
HUSKY = (b"# Husky configuration\n"
         b"Address 1:234/56\n"
         b"Link Uplink\n"
         b"Aka 1:234/1\n"
         b"Link Down\n"
         b"Aka 1:234/7\n"
         b"EchoAreaDefaults 1:234/1\n"
         b"include areas.inc\n"
         b"EchoArea TOP.ECHO /var/spool/ftn/top -b Squish\n")
INCLUDED = (b"EchoArea LONG.ECHO /var/spool/ftn/long \\\r\n"
            b"    -b Squish 1:234/7\r\n"
            b"ifdef CRON\r\n"
            b"EchoArea COND.ECHO /var/spool/ftn/cond\r\n"
            b"endif\r\n"
            b"LocalArea LOCAL.ECHO /var/spool/ftn/local\r\n")
INCLUDED_AFTER = (b"# Taken out by Tollivan on DATE\r\n"
                  b"#EchoArea LONG.ECHO /var/spool/ftn/long \\#\r\n"
                  b"#    -b Squish 1:234/7\r\n"
                  b"ifdef CRON\r\n"
                  b"EchoArea COND.ECHO /var/spool/ftn/cond\r\n"
                  b"endif\r\n"
                  b"# Taken out by Tollivan on DATE\r\n"
                  b"#LocalArea LOCAL.ECHO /var/spool/ftn/local\r\n")

# Names as the binary shows them.
INC = harness.shown(b"areas.inc")

MENU = b"\n\nWould you like to take out another echo? \n\n (1) No, Quit Now\n"


def today():
    return time.strftime("%Y-%m-%d").encode()


def pad(s, width):
    return s + b"\0" * (width - len(s))


class Remove(harness.Case):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)
        os.makedirs(self.path("netmail"))
        self.date = today()

    def remove(self, files, keys, status=1, option="--remove"):
        got, out = self.tollivan([option] + files, keys)
        self.assertEqual(got, status, out.decode("latin-1"))
        return out

    def assert_file(self, name, dated):
        """The file holds `dated` with DATE the day of the run."""
        data = self.read(name)
        for day in (self.date, today()):
            if data == dated.replace(b"DATE", day):
                return
        self.assertEqual(data, dated.replace(b"DATE", self.date))

    def messages(self):
        return sorted(n for n in os.listdir(self.path("netmail")))

    def assert_request(self, name, tags):
        """The stored message asks 1:234/1 to unlink `tags`."""
        data = self.read(name)
        self.assertEqual(data[:144], pad(b"Tollivan", 36) +
                         pad(b"AreaFix", 36) + pad(b"SECRET", 72))
        self.assertRegex(data[144:164], rb"\d\d [A-Z][a-z]{2} \d\d  "
                                        rb"\d\d:\d\d:\d\d\0")
        # dest node, orig node, cost, orig net, dest net.
        self.assertEqual(data[164:176], bytes(
            [0, 0, 1, 0, 56, 0, 0, 0, 234, 0, 234, 0]))
        text = data[190:]
        self.assertRegex(text, rb"^\x01MSGID: 1:234/56 [0-9a-f]{8}\r")
        self.assertEqual(text[text.index(b"\r") + 1:],
                         b"\x01PID: Tollivan\r" +
                         b"".join(b"-" + t + b"\r" for t in tags) +
                         b"\r--- Tollivan .010\r")

    def test_an_area_file_of_2x_blocks_and_squish_cfg_in_cr_lf(self):
        self.write("A.CTL", CTL2)
        self.write("SQUISH.CFG", SQUISH)
        out = self.remove(["A.CTL", "SQUISH.CFG"], "x" "comp_os_linux\r" "y1")
        self.assertIn(b"\nEcho tags to take out (masks with * and ?): "
                      b"comp_os_linux\n\n\n"
                      b" SQUISH.CFG: the area COMP_OS_LINUX (line 2)\n"
                      b" A.CTL: the area COMP_OS_LINUX (lines 2 to 6)\n"
                      b"\nTake out this echo? (Y/N) y\n\n"
                      b"Taking 1 echo out of SQUISH.CFG... Done!\n"
                      b"Taking 1 echo out of A.CTL... Done!\n"
                      b"\n The message bases are not touched; they stay "
                      b"where they are:\n"
                      b"  COMP_OS_LINUX: msgs/LINUX\n"
                      b" Note: 1:234/7 loses COMP_OS_LINUX: downlinks get no "
                      b"request\n" + MENU +
                      b" (3) No, Quit Now, but create request message to "
                      b"1:234/1\n\nSelect Choice: 1", out)
        self.assert_file("A.CTL", CTL2_WITHOUT_LINUX)
        self.assert_file("SQUISH.CFG", SQUISH_WITHOUT_LINUX)
        self.assertEqual(self.messages(), [])

    def test_a_division_of_3x_blocks_and_areas_bbs_with_the_request(self):
        self.write("A.CTL", CTL3)
        self.write("AREAS.BBS", AREAS)
        out = self.remove(["A.CTL", "AREAS.BBS"], "x" "COMP_OS_*\r" "y3",
                          option="-r")
        self.assertIn(b"\n\n AREAS.BBS: the area COMP_OS_LINUX (line 2)\n"
                      b" AREAS.BBS: the area COMP_OS_DOS (line 3)\n"
                      b" A.CTL: the area COMP_OS_LINUX (lines 3 to 7)\n"
                      b"\nTake out these 2 echoes? (Y/N) y\n\n"
                      b"Taking 2 echoes out of AREAS.BBS... Done!\n"
                      b"Taking 1 echo out of A.CTL... Done!\n"
                      b"\n The message bases are not touched; they stay "
                      b"where they are:\n"
                      b"  COMP_OS_LINUX: /var/max/linux\n"
                      b"  COMP_OS_DOS: /var/max/dos\n", out)
        self.assertIn(b"\nSelect Choice: 3\n Stored as netmail/1.msg\n", out)
        self.assert_file("A.CTL", CTL3_WITHOUT_LINUX)
        self.assert_file("AREAS.BBS", AREAS_AFTER)
        self.assertEqual(self.messages(), ["1.msg"])
        self.assert_request("netmail/1.msg", [b"COMP_OS_LINUX", b"COMP_OS_DOS"])

    def test_a_husky_include_a_continued_line_and_a_conditional_block(self):
        self.write("A.CTL", b"; no areas yet\n")
        self.write("config", HUSKY)
        self.write("areas.inc", INCLUDED)
        out = self.remove(["A.CTL", "config"],
                          "x" "long.echo cond.echo local.echo\r" "y1")
        self.assertIn(b"\n\n " + INC + b": the area LONG.ECHO (lines 1 to 2)\n"
                      b" " + INC + b": the area LOCAL.ECHO (line 6)\n"
                      b" " + INC + b": the area COND.ECHO stays (line 4 "
                      b"stands inside a conditional block)\n"
                      b"\nTake out these 2 echoes? (Y/N) y\n\n"
                      b"Taking 2 echoes out of " + INC + b"... Done!\n"
                      b"\n The message bases are not touched; they stay "
                      b"where they are:\n"
                      b"  LONG.ECHO: /var/spool/ftn/long\n"
                      b"  LOCAL.ECHO: /var/spool/ftn/local\n"
                      b" Note: 1:234/7 loses LONG.ECHO: downlinks get no "
                      b"request\n" + MENU +
                      b" (3) No, Quit Now, but create request message to "
                      b"1:234/1\n", out)
        self.assert_file("areas.inc", INCLUDED_AFTER)
        self.assertEqual(self.read("config"), HUSKY)
        self.assertEqual(self.read("A.CTL"), b"; no areas yet\n")

    def test_a_local_area_alone_goes_without_a_menu(self):
        self.write("A.CTL", b"; no areas yet\n")
        self.write("config", HUSKY)
        self.write("areas.inc", INCLUDED)
        out = self.remove(["A.CTL", "config"], "x" "local.echo\r" "y")
        self.assertIn(b"  LOCAL.ECHO: /var/spool/ftn/local\n"
                      b"\n\nThanks for using Tollivan", out)
        self.assertNotIn(b"Select Choice", out)

    def test_each_uplink_gets_its_own_requests_of_200_tags_at_most(self):
        self.write("tollivan.cfg", CONFIG +
                   "Aka01 2:5020/9 2:5020/1 AreaFix OTHER\r\n")
        tags = [b"E%03d" % i for i in range(201)]
        self.write("A.CTL", b"")
        self.write("SQUISH.CFG", b"".join(
            b"EchoArea " + t + b" msgs/" + t + b" 1:234/1 2:5020/1\n"
            for t in tags))
        out = self.remove(["A.CTL", "SQUISH.CFG"], "x" "*\r" "y3")
        self.assertIn(b" (3) No, Quit Now, but create request message to "
                      b"1:234/1 and 2:5020/1\n", out)
        self.assertEqual(self.messages(), ["1.msg", "2.msg", "3.msg",
                                           "4.msg"])
        self.assert_request("netmail/1.msg", tags[:200])
        self.assert_request("netmail/2.msg", tags[200:])
        other = self.read("netmail/3.msg")
        self.assertEqual(other[36:144], pad(b"AreaFix", 36) + pad(b"OTHER", 72))
        self.assertTrue(other.endswith(b"-E199\r\r--- Tollivan .010\r"))

    def test_nothing_is_chosen_by_an_empty_line_or_a_mask_of_no_echo(self):
        self.write("A.CTL", CTL2)
        self.write("SQUISH.CFG", SQUISH)
        for choice in ("\r", "  \r", "NO_SUCH_*\r"):
            with self.subTest(choice=choice):
                out = self.remove(["A.CTL", "SQUISH.CFG"], "x" + choice)
                self.assertTrue(out.endswith(b"\nNothing chosen\n"), out)
                self.assertEqual(self.read("A.CTL"), CTL2)
                self.assertEqual(self.read("SQUISH.CFG"), SQUISH)

    def test_n_at_the_question_writes_nothing(self):
        self.write("A.CTL", CTL2)
        self.write("SQUISH.CFG", SQUISH)
        out = self.remove(["A.CTL", "SQUISH.CFG"], "x" "*\r" "n")
        self.assertIn(b"\nTake out these 2 echoes? (Y/N) n\n Nothing was "
                      b"taken out\n", out)
        self.assertEqual(self.read("A.CTL"), CTL2)
        self.assertEqual(self.read("SQUISH.CFG"), SQUISH)
        self.assertEqual(self.files(), ["A.CTL", "SQUISH.CFG", "tollivan.cfg"])

    def test_an_echo_taken_out_can_be_defined_again(self):
        self.write("A.CTL", CTL2)
        self.write("SQUISH.CFG", SQUISH)
        self.remove(["A.CTL", "SQUISH.CFG"], "x" "COMP_OS_DOS\r" "y1")
        status, out = self.tollivan(
            ["A.CTL", "SQUISH.CFG"],
            "x" "1\r" "COMP_OS_DOS\r" + "\r" * 8 + "msgs/\r" "y" "1")
        self.assertEqual(status, 1, out)
        self.assertNotIn(b"already defined", out)
        self.assertTrue(self.read("A.CTL").endswith(
            b"        MsgName         COMP_OS_DOS\r\n"
            b"        Renum Max       \r\n"
            b"        Type            \r\n"
            b"        EchoMail        msgs/COMP_OS_DOS\r\n"
            b"End Area\r\n"))
        self.assertTrue(self.read("SQUISH.CFG").endswith(
            b";EchoArea COMP_OS_DOS msgs/DOS -p1:234/56 1:234/1\r\n"
            b"\r\nEchoArea COMP_OS_DOS msgs/COMP_OS_DOS/  -p1:234/56 "
            b"1:234/1\r\n"))

    def test_a_dry_run_shows_the_diffs_and_writes_nothing(self):
        self.write("A.CTL", CTL2)
        self.write("SQUISH.CFG", SQUISH)
        status, out = self.tollivan(["-n", "-r", "A.CTL", "SQUISH.CFG"],
                                    "x" "comp_os_dos\r" "y3")
        self.assertEqual(status, 1)
        self.assertIn(b"Taking 1 echo out of SQUISH.CFG... Not written (dry "
                      b"run)\n", out)
        diffs = out[out.index(b"\n Dry run: "):]
        diffs = diffs.replace(self.date, b"DATE").replace(today(), b"DATE")
        self.assertTrue(diffs.startswith(
            b"\n Dry run: nothing was written. What the run would write:\n\n"
            b"--- SQUISH.CFG\n+++ SQUISH.CFG\n"
            b"@@ -1,3 +1,4 @@\n"
            b" NetArea NETMAIL netmail[CR]\n"
            b" EchoArea COMP_OS_LINUX msgs/LINUX -$M500 -p1:234/56 1:234/1 "
            b"7[CR]\n"
            b"-EchoArea COMP_OS_DOS msgs/DOS -p1:234/56 1:234/1[CR]\n"
            b"+; Taken out by Tollivan on DATE[CR]\n"
            b"+;EchoArea COMP_OS_DOS msgs/DOS -p1:234/56 1:234/1[CR]\n"
            b"--- A.CTL\n+++ A.CTL\n"
            b"@@ -5,7 +5,8 @@\n"
            b"         EchoMail        msgs/LINUX[CR]\n"
            b" End Area[CR]\n"
            b" [CR]\n"
            b"-Area DOS[CR]\n"
            b"-        MsgName         COMP_OS_DOS[CR]\n"
            b"-        EchoMail        msgs/DOS[CR]\n"
            b"-End Area[CR]\n"
            b"+% Taken out by Tollivan on DATE[CR]\n"
            b"+% Area DOS[CR]\n"
            b"+%         MsgName         COMP_OS_DOS[CR]\n"
            b"+%         EchoMail        msgs/DOS[CR]\n"
            b"+% End Area[CR]\n"
            b"\nA request message to store in netmail/:\n"), diffs)
        self.assertIn(b"\n-COMP_OS_DOS\n", diffs)
        self.assertEqual(self.read("A.CTL"), CTL2)
        self.assertEqual(self.read("SQUISH.CFG"), SQUISH)
        self.assertEqual(self.messages(), [])

    def answer_after(self, files, choice, change, answer):
        """Runs the removal up to its question, lets `change()` act as
        another program, then answers; gives the output."""
        p = subprocess.Popen(harness.command("-r", *files), cwd=self.dir,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        p.stdin.write(b"x" + choice + b"\r")
        p.stdin.flush()
        seen = b""
        while b"(Y/N) " not in seen:
            chunk = p.stdout.read1(4096)
            self.assertTrue(chunk, seen)
            seen += chunk
        change()
        out, _ = p.communicate(answer, timeout=60)
        self.assertEqual(p.returncode, 1, seen + out)
        return seen + out

    def test_a_file_changed_before_the_answer_is_read_again(self):
        # Another program appends to SQUISH.CFG while the question waits:
        # its line stays, and the echo still goes.
        self.write("A.CTL", CTL2)
        self.write("SQUISH.CFG", SQUISH)

        def append():
            with open(self.path("SQUISH.CFG"), "ab") as f:
                f.write(b"EchoArea NEW msgs/NEW\r\n")
        self.answer_after(["A.CTL", "SQUISH.CFG"], b"comp_os_dos", append,
                          b"y1")
        self.assert_file("SQUISH.CFG", SQUISH.replace(
            b"EchoArea COMP_OS_DOS", b"; Taken out by Tollivan on DATE\r\n"
            b";EchoArea COMP_OS_DOS") + b"EchoArea NEW msgs/NEW\r\n")

    def test_an_echo_another_program_took_out_meanwhile_is_left(self):
        self.write("A.CTL", b"; no areas yet\n")
        self.write("config", HUSKY)
        self.write("areas.inc", INCLUDED)
        gone = INCLUDED.replace(b"LocalArea LOCAL", b"#LocalArea LOCAL")

        def comment():
            self.write("areas.inc", gone)
        out = self.answer_after(["A.CTL", "config"], b"local.echo", comment,
                                b"y")
        self.assertIn(b"Taking 1 echo out of " + INC + b"... Nothing left to "
                      b"take out\n", out)
        self.assertEqual(self.read("areas.inc"), gone)

    @harness.posix_only("the holder's process number, as the program sees it")
    def test_the_tosser_s_lock_file_is_waited_for_and_held(self):
        # The tosser (this test's process) holds its LockFile while the
        # question waits; once it lets go the run takes it, writes, and
        # lets go in turn.
        self.write("A.CTL", b"; no areas yet\n")
        self.write("config", HUSKY + b"LockFile hpt.lock\n")
        self.write("areas.inc", INCLUDED)
        self.write("hpt.lock", b"%d\n" % os.getpid())
        p = subprocess.Popen(harness.command("-r", "A.CTL", "config"),
                             cwd=self.dir, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        p.stdin.write(b"x" b"local.echo\r" b"y")
        p.stdin.close()
        seen = b""
        waiting = b" Waiting for " + harness.shown(b"hpt.lock")
        while waiting not in seen:
            chunk = p.stdout.read1(4096)
            self.assertTrue(chunk, seen)
            seen += chunk
        self.assertEqual(self.read("areas.inc"), INCLUDED)
        os.remove(self.path("hpt.lock"))
        out = seen + p.stdout.read()
        self.assertEqual(p.wait(timeout=60), 1, out)
        self.assertIn(b"Taking 1 echo out of " + INC + b"... Done!\n", out)
        self.assertNotIn("hpt.lock", self.files())
        self.assertTrue(self.read("areas.inc").endswith(
            b"#LocalArea LOCAL.ECHO /var/spool/ftn/local\r\n"))

    def test_a_file_that_is_missing_or_a_tosser_file_first_is_refused(self):
        self.write("SQUISH.CFG", SQUISH)
        status, out = self.tollivan(["-r", "A.CTL", "SQUISH.CFG"], "x")
        self.assertEqual(status, 5)
        self.assertIn(b"\nCan't read A.CTL\n", out)
        status, out = self.tollivan(["-r", "SQUISH.CFG"], "x")
        self.assertEqual(status, 64)
        self.assertEqual(self.read("SQUISH.CFG"), SQUISH)

    @harness.posix_only("hard links as Linux makes them")
    def test_a_file_with_two_names_is_refused_before_the_choice(self):
        self.write("A.CTL", CTL2)
        self.write("SQUISH.CFG", SQUISH)
        os.link(self.path("SQUISH.CFG"), self.path("squish.bak"))
        status, out = self.tollivan(["-r", "A.CTL", "SQUISH.CFG"], "x")
        self.assertEqual(status, 5)
        self.assertTrue(out.endswith(
            b"\nCan't write SQUISH.CFG\nIt has 2 hard links: a new file "
            b"renamed over it would take the place of one of them only\n"),
            out)
        self.assertNotIn(b"Echo tags", out)

    @harness.posix_only("symbolic links")
    def test_a_link_is_written_through_to_its_target(self):
        self.write("real/SQUISH.CFG", SQUISH)
        self.write("A.CTL", CTL2)
        os.symlink("real/SQUISH.CFG", self.path("SQUISH.CFG"))
        self.remove(["A.CTL", "SQUISH.CFG"], "x" "comp_os_linux\r" "y1")
        self.assertTrue(os.path.islink(self.path("SQUISH.CFG")))
        self.assert_file("real/SQUISH.CFG", SQUISH_WITHOUT_LINUX)


class RemoveAsOtherUser(harness.AsOtherUser):
    """Files the run cannot write, or whose owner it cannot keep, are
    refused before the choice."""

    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)
        self.write("A.CTL", CTL2)
        self.write("SQUISH.CFG", SQUISH)
        for name in ("A.CTL", "SQUISH.CFG", "tollivan.cfg"):
            os.chmod(self.path(name), 0o666)

    def refused(self, why):
        status, out = self.run_as_other_user(["-r", "A.CTL", "SQUISH.CFG"],
                                             "x*\ry")
        self.assertEqual(status, 5, out)
        self.assertTrue(out.endswith(why), out)
        self.assertEqual(self.read("A.CTL"), CTL2)
        self.assertEqual(self.read("SQUISH.CFG"), SQUISH)

    def test_a_folder_where_no_file_can_be_made(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to hand the files to another user")
        os.chmod(self.dir, 0o755)
        for name in ("A.CTL", "SQUISH.CFG"):
            os.chown(self.path(name), harness.NOBODY, harness.NOBODY)
        self.refused(b"\nCan't write A.CTL\nNo new file can be made beside "
                     b"it: Permission denied\n")

    def test_a_file_of_another_user(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to hand the folder to another user")
        os.chown(self.dir, harness.NOBODY, harness.NOBODY)
        self.refused(b"\nCan't write A.CTL\nIt belongs to another user, and "
                     b"only root can give the new file that owner\n")

    def test_a_file_that_cannot_be_written(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to hand the folder to another user")
        os.chown(self.dir, harness.NOBODY, harness.NOBODY)
        for name in ("A.CTL", "SQUISH.CFG"):
            os.chown(self.path(name), harness.NOBODY, harness.NOBODY)
        os.chmod(self.path("SQUISH.CFG"), 0o444)
        self.refused(b"\nCan't write SQUISH.CFG\nPermission denied\n")


if __name__ == "__main__":
    harness.main()
