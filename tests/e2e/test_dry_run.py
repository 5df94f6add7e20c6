"""The real binary's dry run (--dry-run, -n): the whole dialogue, nothing
written, and at the end a unified diff of each file that would change and
each request as it would be stored; and --show, which prints a stored
message, a request's password masked."""
import os
import re
import subprocess

import harness

CONFIG = ("NetPath netmail/\r\n"
          "AreaPath msgs/\r\n"
          "Address 1:234/56 1:234/1 AreaFix SECRET H\r\n")

CTL = b"; areas\r\nArea OLD\r\n        MsgName OLD\r\n        Type    SQUISH\r\nEnd Area\r\n"

# EchoMail, the tag, every other field by default, confirmed.
def area(tag):
    return "1\r" + tag + "\r" + "\r" * 9 + "y"


def block(tag):
    """The block of area(tag) in the diff of A.CTL (CR LF line ends)."""
    return (b"+[CR]\n"
            b"+Area " + tag + b"[CR]\n"
            b"+        MsgAccess           [CR]\n"
            b"+        MsgInfo         [CR]\n"
            b"+        MsgName         " + tag + b"[CR]\n"
            b"+        Renum Max       [CR]\n"
            b"+        Type            [CR]\n"
            b"+        EchoMail        msgs/" + tag + b"[CR]\n"
            b"+End Area[CR]\n")


def dated(report):
    """The report with each date of a message as DATE, and the serial of
    each MSGID, which counts the seconds of that date, as SERIAL."""
    report = re.sub(rb"\nDate    : [^\n]*\n", b"\nDate    : DATE\n", report)
    return re.sub(rb"\n\^AMSGID: ([0-9:/.]+) [0-9a-f]{8}\n",
                  rb"\n^AMSGID: \1 SERIAL\n", report)


def request(tag):
    """A request for `tag` as the report shows it."""
    return (b"From    : Tollivan, 234/56\n"
            b"To      : AreaFix, 234/1\n"
            b"Date    : DATE\n"
            b"Subject : ********\n"
            b"Flags   : Private Local Hold\n"
            b"^AMSGID: 1:234/56 SERIAL\n"
            b"^APID: Tollivan\n"
            b"\n" + tag + b"\n"
            b"\n"
            b"--- Tollivan .010\n")


HEAD = b"\n\n Dry run: nothing was written. What the run would write:\n\n"
# A new file's CR before its line ends, as the diff shows it.
NEW_CR = b"[CR]" if harness.WINDOWS else b""


class DryRun(harness.Case):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)
        self.write("A.CTL", CTL)
        self.write("SQUISH.CFG", b"; squish\nEchoArea OLD /x/OLD\n")
        os.mkdir(self.path("netmail"))

    def snapshot(self):
        """Every file and folder with its bytes and its time."""
        found = {}
        for root, dirs, names in os.walk(self.dir):
            for n in dirs + names:
                p = os.path.join(root, n)
                name = os.path.relpath(p, self.dir)
                data = None if os.path.isdir(p) else self.read(name)
                found[name] = (data, os.stat(p).st_mtime_ns)
        return found

    def dry_run(self, args, keys, status=1):
        before = self.snapshot()
        got, out = self.tollivan(args, keys)
        self.assertEqual(got, status)
        self.assertEqual(self.snapshot(), before)
        return out

    def test_two_areas_and_a_request_into_existing_files(self):
        out = self.dry_run(["-n", "A.CTL", "SQUISH.CFG"],
                           "x" + area("TESTECHO") + "2" + area("SECOND") + "3")
        self.assertIn(b"Writing input to A.CTL... Not written (dry run)\n"
                      b"Writing input to SQUISH.CFG... Not written (dry run)\n",
                      out)
        self.assertIn(b"\nSelect Choice: 3\n Not stored (dry run)\n", out)
        self.assertTrue(dated(out).endswith(
            HEAD +
            b"--- A.CTL\n"
            b"+++ A.CTL\n"
            b"@@ -3,3 +3,21 @@\n"
            b"         MsgName OLD[CR]\n"
            b"         Type    SQUISH[CR]\n"
            b" End Area[CR]\n" + block(b"TESTECHO") + block(b"SECOND") +
            b"--- SQUISH.CFG\n"
            b"+++ SQUISH.CFG\n"
            b"@@ -1,2 +1,6 @@\n"
            b" ; squish\n"
            b" EchoArea OLD /x/OLD\n"
            b"+\n"
            b"+EchoArea TESTECHO msgs/TESTECHO/  -p1:234/56 1:234/1\n"
            b"+\n"
            b"+EchoArea SECOND msgs/SECOND/  -p1:234/56 1:234/1\n"
            b"\n"
            b"A request message to store in netmail/:\n" + request(b"SECOND")),
            out[-1500:])

    def test_an_echo_list_into_a_new_file(self):
        # A control byte of the file shows as "?".
        self.write("A.CTL", CTL.replace(b"SQUISH", b"SQUISH\x1b[0m"))
        self.write("LIST.NA", b"FIDO.TEST Testing\nOTHER.ECHO Oth\x7fer\n")
        out = self.dry_run(["--dry-run", "-l", "LIST.NA", "A.CTL",
                            "AREAS.BBS"], "x" "\r" + "\r" * 7 + "y" "1")
        self.assertNotIn(b"Done!", out)
        self.assertTrue(out.endswith(
            HEAD +
            b"--- A.CTL\n"
            b"+++ A.CTL\n"
            b"@@ -3,3 +3,21 @@\n"
            b"         MsgName OLD[CR]\n"
            b"         Type    SQUISH?[0m[CR]\n"
            b" End Area[CR]\n" +
            block(b"FIDO.TEST").replace(
                b"MsgInfo         [CR]", b"MsgInfo         Testing[CR]") +
            block(b"OTHER.ECHO").replace(
                b"MsgInfo         [CR]", b"MsgInfo         Oth er[CR]") +
            b"--- AREAS.BBS\n"
            b"+++ AREAS.BBS\n"
            b"@@ -0,0 +1,4 @@\n"
            b"+" + NEW_CR + b"\n"
            b"+msgs/FIDO.TEST FIDO.TEST 1:234/1" + NEW_CR + b"\n"
            b"+" + NEW_CR + b"\n"
            b"+msgs/OTHER.ECHO OTHER.ECHO 1:234/1" + NEW_CR + b"\n"), out[-1500:])

    def test_setup_shows_the_new_configuration_its_passwords_masked(self):
        self.write("tollivan.cfg", "; my configuration\r\n" + CONFIG)
        # Enter keeps each value but the primary password.
        keys = "x" + "\r" * 11 + "NEWPW\r" + "\r" + "\r" + "Y"
        out = self.dry_run(["-n", "SETUP"], keys)
        self.assertTrue(out.endswith(
            b"\nAre the above values correct? Y\n"
            b" Not written (dry run): " + harness.shown(b"./tollivan.cfg") +
            b"\n" + HEAD +
            b"--- " + harness.shown(b"tollivan.cfg") + b"\n"
            b"+++ " + harness.shown(b"tollivan.cfg") + b"\n"
            b"@@ -1,4 +1,9 @@\n"
            b"-; my configuration[CR]\n"
            b"-NetPath netmail/[CR]\n"
            b"-AreaPath msgs/[CR]\n"
            b"-Address 1:234/56 1:234/1 AreaFix ******** H[CR]\n"
            b"+AreaPath   msgs/[CR]\n"
            b"+NetPath    netmail/[CR]\n"
            b"+Address 1:234/56 1:234/1 AreaFix ******** H[CR]\n"
            b"+;Type       [CR]\n"
            b"+;Access     [CR]\n"
            b"+;Keys       [CR]\n"
            b"+;Messages   [CR]\n"
            b"+;Attribute  [CR]\n"
            b"+;Other      [CR]\n"), out[-800:])
        self.assertNotIn(b"NEWPW\n", out[out.index(HEAD):])
        self.assertNotIn(b"SECRET", out[out.index(HEAD):])

    def test_nothing_to_write(self):
        out = self.dry_run(["-n", "A.CTL"], "x" + area("TESTECHO") + "2" +
                           "\x04", status=3)
        self.assertTrue(out.endswith(b"\nInput ended\n" + HEAD +
                                     b"--- A.CTL\n" b"+++ A.CTL\n"
                                     b"@@ -3,3 +3,12 @@\n"
                                     b"         MsgName OLD[CR]\n"
                                     b"         Type    SQUISH[CR]\n"
                                     b" End Area[CR]\n" + block(b"TESTECHO")),
                        out[-600:])
        self.setUp()
        self.write("LIST.NA", b"FIDO.TEST Testing\n")
        out = self.dry_run(["-n", "-l", "LIST.NA", "A.CTL"], "x" "NONE\r",
                           status=1)
        self.assertTrue(out.endswith(
            b"\nNothing chosen\n\n\n Dry run: nothing was written. No file "
            b"would change.\n"), out[-200:])


# A reply of an AreaFix robot: header, control lines, text with CR line ends
# and a control byte, as a robot stores one.
def reply():
    def field(s, width):
        return s + b"\0" * (width - len(s))
    def words(*values):
        return b"".join(v.to_bytes(2, "little") for v in values)
    header = (field(b"AreaFix", 36) + field(b"Tollivan", 36) +
              field(b"Areafix reply: node change request", 72) +
              field(b"05 Mar 26  10:20:30", 20) +
              words(0, 56, 1, 0, 234, 234, 0, 0, 0, 0, 0, 0x0181, 0))
    text = (b"\x01INTL 2:234/56 2:234/1\r"
            b"\x01TOPT 3\r"
            b"\x01MSGID: 2:234/1 6a0b1c2d\r"
            b"\x01PID: hpt/lnx 1.9\r"
            b"\x01FLAGS NPD\r"
            b"Area FIDO.TEST added\r"
            b"Area BAD\x1bECHO not found\r"
            b"\r"
            b"--- hpt/lnx 1.9 areafix\r")
    return header + text


class Show(harness.Case):
    def show(self, name, status=0, error=b""):
        """Runs --show on the file; gives what it printed."""
        p = subprocess.run(harness.command("--show", name), cwd=self.dir,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=60)
        self.assertEqual(p.returncode, status)
        # Wine may say something of its own first.
        if harness.WINDOWS:
            self.assertTrue(p.stderr.endswith(error), p.stderr)
        else:
            self.assertEqual(p.stderr, error)
        return p.stdout

    def test_a_request_of_ours_with_its_password_masked(self):
        self.write("tollivan.cfg", CONFIG)
        os.mkdir(self.path("netmail"))
        status, _ = self.tollivan(["A.CTL"], "x" + area("TESTECHO") + "3")
        self.assertEqual(status, 1)
        out = self.show("netmail/1.msg")
        self.assertEqual(dated(out), request(b"TESTECHO"))

    def test_a_reply_as_a_sysop_reads_it(self):
        self.write("tollivan.cfg", CONFIG)
        self.write("netmail/2.msg", reply())
        out = self.show("netmail/2.msg")
        self.assertEqual(out,
                         b"From    : AreaFix, 2:234/1\n"
                         b"To      : Tollivan, 2:234/56.3\n"
                         b"Date    : 05 Mar 26  10:20:30\n"
                         b"Subject : Areafix reply: node change request\n"
                         b"Flags   : Private Kill/Sent Local\n"
                         b"^AINTL 2:234/56 2:234/1\n"
                         b"^ATOPT 3\n"
                         b"^AMSGID: 2:234/1 6a0b1c2d\n"
                         b"^APID: hpt/lnx 1.9\n"
                         b"^AFLAGS NPD\n"
                         b"\n"
                         b"Area FIDO.TEST added\n"
                         b"Area BAD?ECHO not found\n"
                         b"\n"
                         b"--- hpt/lnx 1.9 areafix\n")

    def test_a_file_that_is_no_stored_message_ends_with_5(self):
        self.write("A.CTL", CTL)
        out = self.show("A.CTL", 5, b"tollivan: Can't read A.CTL: not a "
                                    b"stored message\n")
        self.assertEqual(out, b"")
        self.show("none.msg", 5, b"tollivan: Can't read " +
                  harness.shown(b"none.msg") + b": No such file or directory\n")


if __name__ == "__main__":
    harness.main()
