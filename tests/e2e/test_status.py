"""tollivan --status: one line per echo that the area control file, the
tosser file, the uplink's replies or our requests know, then each kind of
disagreement with the command that settles it; status 0 when every side
agrees, 1 when not. Nothing is written."""
import datetime
import os
import subprocess

import harness
import netmail

CTL = ("Area FIDO\n MsgName FIDO.SYSOP\n EchoMail msgs/FIDO.SYSOP\nEnd Area\n"
       "Area CHAT\n MsgName LOCAL.CHAT\n Local msgs/LOCAL.CHAT\nEnd Area\n"
       "Area LINUX\n MsgName RU.LINUX\n EchoMail msgs/RU.LINUX\nEnd Area\n"
       "Area NEW\n MsgName NEW.ECHO\n EchoMail msgs/NEW.ECHO\nEnd Area\n")
SQUISH = ("EchoArea FIDO.SYSOP msgs/FIDO.SYSOP 2:5020/1\n"
          "EchoArea RU.LINUX msgs/RU.LINUX 2:5020/1\n"
          "EchoArea PASS.ECHO msgs/PASS.ECHO -0 2:5020/1\n")


def days_ago(n):
    """The date n days before now: as a message's header writes it, and as
    the status view shows it."""
    d = datetime.datetime.now() - datetime.timedelta(days=n)
    return d.strftime("%d %b %y  %H:%M:%S"), d.strftime("%Y-%m-%d")


def our_request(lines, date):
    """A request of ours from 2:5020/9999 to the hub, as Tollivan stores it."""
    text = "".join(line + "\r" for line in lines) + "\r--- Tollivan .010\r"
    return netmail.message(
        "\x01INTL 2:5020/1 2:5020/9999\r\x01MSGID: 2:5020/9999 2cc8f719\r"
        "\x01PID: Tollivan\r" + text, "SECRET", sender="Tollivan",
        to="AreaFix", date=date, orig=netmail.US, dest=netmail.HUB)


class Status(harness.Case):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", netmail.CONFIG)
        self.write("AREAS.CTL", CTL)
        self.write("squish.cfg", SQUISH)

    def status(self, *args):
        """Runs --status; gives (status, stdout, stderr), having checked that
        no file changed."""
        before = {f: self.read(f) for f in self.files()}
        p = subprocess.run(harness.command("--status", *args), cwd=self.dir,
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=60)
        self.assertEqual({f: self.read(f) for f in self.files()}, before)
        return (p.returncode, p.stdout.decode("latin-1"),
                netmail.own_words(p.stderr))

    def test_every_kind_of_disagreement_once_each_with_its_command(self):
        asked, asked_day = days_ago(10)
        listed, listed_day = days_ago(9)
        netmail.write_all(self, [
            (1, our_request(["+WAIT.ECHO"], asked)),
            (2, netmail.hpt_query(["FIDO.SYSOP", "LINKED.ONLY", "NEW.ECHO",
                                   "PASS.ECHO"], date=listed))])
        status, out, err = self.status("AREAS.CTL", "squish.cfg")
        self.assertEqual((status, err), (1, b""))
        self.assertEqual(out, (
            "Tag          BBS    Tosser       Uplink               Asked\n"
            "FIDO.SYSOP   yes    yes          linked {l}\n"
            "LINKED.ONLY  -      -            linked {l}\n"
            "LOCAL.CHAT   local  -            -\n"
            "NEW.ECHO     yes    -            linked {l}\n"
            "PASS.ECHO    -      passthrough  linked {l}\n"
            "RU.LINUX     yes    yes          unlinked {l}\n"
            "WAIT.ECHO    -      -            unlinked {l}  asked {a}\n"
            "\n"
            "1 defined here but not linked:\n"
            "    tollivan --ask +RU.LINUX\n"
            "1 linked but not in the BBS:\n"
            "    tollivan -l netmail/2.msg AREAS.CTL squish.cfg\n"
            "1 in the BBS but not in the tosser:\n"
            "    tollivan -l netmail/2.msg AREAS.CTL squish.cfg\n"
            "1 asked and not answered for more than 7 days:\n"
            "    tollivan --ask +WAIT.ECHO\n").format(l=listed_day,
                                                    a=asked_day))

    def test_a_request_waits_until_a_later_reply_speaks_of_its_echo(self):
        asked, asked_day = days_ago(2)
        listed, listed_day = days_ago(3)
        answered, answered_day = days_ago(1)
        netmail.write_all(self, [
            (1, netmail.hpt_query(["FIDO.SYSOP", "RU.LINUX", "NEW.ECHO",
                                   "PASS.ECHO"], date=listed)),
            (2, our_request(["-RU.LINUX", "NEW.ECHO"], asked))])
        status, out, _ = self.status("AREAS.CTL", "squish.cfg")
        self.assertIn("\nNEW.ECHO    yes    -            linked %s  asked %s\n"
                      % (listed_day, asked_day), out)
        self.assertIn("\nRU.LINUX    yes    yes          linked %s  asked to "
                      "unlink %s\n" % (listed_day, asked_day), out)
        # Not yet a week: the request waits, and nothing disagrees but the
        # tosser file that lacks NEW.ECHO.
        self.assertNotIn("asked and not answered", out)
        self.assertIn("\n1 in the BBS but not in the tosser:\n", out)
        self.write("netmail/3.msg", netmail.hpt_changes(
            [("RU.LINUX", "unlinked"), ("NEW.ECHO", "already linked")],
            date=answered))
        status, out, _ = self.status("AREAS.CTL", "squish.cfg")
        self.assertIn("\nNEW.ECHO    yes    -            linked %s\n"
                      % answered_day, out)
        self.assertIn("\nRU.LINUX    yes    yes          unlinked %s\n"
                      % answered_day, out)
        self.assertIn("\n1 defined here but not linked:\n"
                      "    tollivan --ask +RU.LINUX\n", out)

    def test_a_request_the_tosser_sent_is_known_from_its_record(self):
        self.write("AREAS.CTL", CTL.split("Area CHAT")[0])
        self.write("netmail/.keep", b"")
        p = subprocess.run(harness.command("--ask", "+WAIT.ECHO", "-OLD.ECHO"),
                           cwd=self.dir, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.assertEqual((p.returncode, p.stdout),
                         (0, b" Stored as netmail/1.msg\n"))
        self.assertEqual(len(self.state_files()), 1)
        _, today = days_ago(0)
        expected = ("Tag         BBS  Uplink  Asked\n"
                    "FIDO.SYSOP  yes  -\n"
                    "OLD.ECHO    -    -       asked to unlink %s\n"
                    "WAIT.ECHO   -    -       asked %s\n" % (today, today))
        # Asked once, whether its message is still there or not.
        for sent in (False, True):
            with self.subTest(sent=sent):
                if sent:
                    os.remove(self.path("netmail/1.msg"))
                status, out, _ = self.status("AREAS.CTL")
                self.assertEqual(out.split("\n\n")[0] + "\n", expected)

    def test_every_side_agrees(self):
        self.write("AREAS.CTL", CTL.split("Area LINUX")[0])
        self.write("squish.cfg", SQUISH.replace(
            "EchoArea RU.LINUX msgs/RU.LINUX 2:5020/1\n", ""))
        listed, day = days_ago(1)
        self.write("netmail/1.msg", netmail.hpt_query(
            ["FIDO.SYSOP", "PASS.ECHO"], date=listed))
        self.assertEqual(self.status("AREAS.CTL", "squish.cfg"), (0, (
            "Tag         BBS    Tosser       Uplink\n"
            "FIDO.SYSOP  yes    yes          linked %s\n"
            "LOCAL.CHAT  local  -            -\n"
            "PASS.ECHO   -      passthrough  linked %s\n"
            "\n"
            "Every side agrees\n") % (day, day), b""))
        # The files TOLLIVAN.CFG remembers, when none is named.
        self.write("tollivan.cfg", netmail.CONFIG +
                   "AreaFile AREAS.CTL\r\nTosserFile squish.cfg\r\n")
        self.assertEqual(self.status()[:2], self.status("AREAS.CTL",
                                                        "squish.cfg")[:2])

    def test_a_refusal_of_the_newest_reply_comes_first(self):
        listed, _ = days_ago(3)
        netmail.write_all(self, [
            (1, netmail.hpt_query(["FIDO.SYSOP"], date=listed)),
            (2, netmail.reply("hpt-security.txt",
                              "Areafix reply: security violation",
                              date="04 Jan 27  15:48:02"))])
        status, out, _ = self.status("AREAS.CTL")
        self.assertEqual(status, 1)
        self.assertTrue(out.startswith(
            "Security violation: " + netmail.shown("netmail/2.msg") +
            " of 2027-01-04 15:48 from "
            "2:5020/1: password error\n"
            "    nothing is linked or unlinked until the password or the "
            "address of entry 0 in TOLLIVAN.CFG is mended (tollivan SETUP)\n"
            "\nTag"), out)

    def test_each_line_names_the_hub_when_there_are_several(self):
        self.write("tollivan.cfg", netmail.CONFIG +
                   "Aka01 2:5020/9999 2:5020/2 AreaFix OTHER\r\n")
        # A local area has no word of an uplink, nor a hub.
        self.write("AREAS.CTL", CTL.split("Area LINUX")[0])
        listed, day = days_ago(1)
        other = netmail.hpt_query(["OTHER.ECHO"], date=listed).replace(
            b"2:5020/9999 2:5020/1", b"2:5020/9999 2:5020/2")
        netmail.write_all(self, [
            (1, netmail.hpt_query(["FIDO.SYSOP"], date=listed)),
            (2, other[:166] + bytes([2, 0]) + other[168:])])
        status, out, _ = self.status("AREAS.CTL")
        self.assertEqual(out.split("\n\n")[0], (
            "Tag         BBS    Uplink             Hub\n"
            "FIDO.SYSOP  yes    linked %s  2:5020/1\n"
            "LOCAL.CHAT  local  -                  -\n"
            "OTHER.ECHO  -      linked %s  2:5020/2") % (day, day))

    def test_files_that_cannot_be_read_or_named(self):
        cases = [
            ([], 64, b"tollivan: --status needs the area control file: "
                     b"tollivan --status AREAS.CTL [SQUISH.CFG | AREAS.BBS | "
                     b"config]\nTry 'tollivan --help'.\n"),
            (["AREAS.CTL", "other.cfg"], 64,
             b"tollivan: " + netmail.shown("other.cfg").encode() +
             b" is no tosser file Tollivan reads: "
             b"SQUISH.CFG, AREAS.BBS, or a Husky configuration named config "
             b"or fidoconfig\nTry 'tollivan --help'.\n"),
            (["MISSING.CTL"], 5, b"tollivan: Can't read MISSING.CTL\n"),
        ]
        for args, code, said in cases:
            with self.subTest(args=args):
                status, out, err = self.status(*args)
                self.assertEqual((status, out), (code, ""))
                self.assertTrue(err.startswith(said), err)


if __name__ == "__main__":
    harness.main()
