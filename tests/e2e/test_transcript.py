"""When standard output is not a terminal the real binary writes a
transcript: each prompt on its own line with its answer, no choice panels,
hints or erasures, and nothing that a terminal showing the log would take
for an escape sequence."""
import os
import signal
import subprocess

import harness
import sample

# The README's Usage example: the intro key, EchoMail, the tag, defaults, a
# description, defaults, confirm, then quit at the menu.
README_KEYS = "x1\rTESTECHO\r\r\r\rTest area\r\r\r\r\r\ry1"

README_TRANSCRIPT = [
    b" ", b"", b"", b"", b"", b"", b"", b"",
    b"\t\t\t      TOLLIVAN v.010",
    b"",
    b"\t\t   The message area maker for FidoNet sysops",
    b"\t\tCompiled on 10/25/93 by the Tollivan developers",
    b"\t\t     Free software under the MIT License",
    b"", b"", b"", b"", b"", b"", b"",
    b"Press Any Key to Proceed",
    b"", b"", b"",
    b"Enter the values for the following fields:",
    b"", b"", b"",
    b"1 EchoMail  2 Local",
    b" Type of Base         : 1 EchoMail",
    b" Echo Tag             : TESTECHO",
    b" Message Base Name    : TESTECHO",
    b" Message Access       : NORMAL",
    b" Keys to require      : AB",
    b" Description of Area  : Test area",
    b"1 Public Only  2 Private Only  3 Read-Only  4 Public and Private",
    b" Attribute for Area   : Public and Private",
    b" Messages to Keep     : 500",
    b"1 SQUISH  2 *.MSG",
    b" Format of Base       : SQUISH",
    b"1 Alias  2 Anonymous  3 High Bit Allowed  4 MsgBarricade  "
    b"5 MsgOverride  6 No RealName Kludge  7 Origin  8 Renum Days  "
    b"9 Use RealName",
    b" Extra Options        : 1",
    b" Path                 : msgs/",
    b"",
    b"Are the above values correct? y",
    b"", b"",
    b"Writing input to AREAS.CTL... Done!",
    b"Writing input to SQUISH.CFG... Done!",
    b"", b"",
    b"Would you like to create another entry? ",
    b"",
    b" (1) No, Quit Now",
    b" (2) Yes and use the AREAS.CTL and SQUISH.CFG files",
    b" (3) No, Quit Now, but create request message to 1:234/1",
    b" (4) Yes and create request message to 1:234/1",
    b"",
    b"Select Choice: 1",
    b"", b"", b"", b"",
    b"Thanks for using Tollivan version .010",
    b"",
    b" Remember: The latest version can",
    b" always be FREQ'ed from 9:999/999",
    b" with the Magic name of TOLLIVAN",
    b"",
]


class Transcript(harness.Case):
    def setUp(self):
        super().setUp()
        sample.lay_out(self.dir)

    def test_the_readme_example_reads_line_by_line_as_its_transcript(self):
        status, out = self.tollivan(["AREAS.CTL", "SQUISH.CFG"], README_KEYS)
        self.assertEqual(status, 1)
        lines = out.split(b"\n")
        for n, (got, want) in enumerate(zip(lines, README_TRANSCRIPT), 1):
            self.assertEqual(got, want, "line %d" % n)
        self.assertEqual(len(lines), len(README_TRANSCRIPT))
        self.assertEqual(self.read("SQUISH.CFG"), sample.ECHOAREA)

    def test_follow_ups_panels_hints_and_refusals(self):
        """The follow-up questions stand with their answers; a refused
        answer is followed by its refusal; no panel, hint or example, but
        each panel's choices on one line before its question."""
        keys = ("x" "3\r" "1\r" "ECHO\r" "\r" "\r" "\r" "\r" "13\r" "\r"
                "2\r" "4578\r" "B.BAR\r" "1\r" "Kill Normal/34\r"
                "9\r" "1\r" "Our Origin\r" "30\r" "\r" "y1")
        status, out = self.tollivan(["A.CTL"], keys)
        self.assertEqual(status, 1)
        text = out.decode()
        for line in (
                "\n1 EchoMail  2 Local\n"
                " Type of Base         : 3\n"
                "Illegal choice, please select again\n"
                "1 EchoMail  2 Local\n"
                " Type of Base         : 1 EchoMail\n",
                "\n1 Public Only  2 Private Only  3 Read-Only  "
                "4 Public and Private\n"
                " Attribute for Area   : 13 Public Only\nRead-Only\n",
                "\n1 SQUISH  2 *.MSG\n Format of Base       : 2 *.MSG\n",
                "\n1 Alias  2 Anonymous  3 High Bit Allowed  4 MsgBarricade  "
                "5 MsgOverride  6 No RealName Kludge  7 Origin  8 Renum Days  "
                "9 Use RealName\n"
                " Extra Options        : 4578\n"
                "Enter FileName for Area Barricade: B.BAR\n"
                "How many MsgOverrides would you like to enter? 1\n"
                "Enter Option and Access Level for Override: Kill Normal/34\n"
                "Enter Aka Number  : 9 You don't have that Aka listed\n"
                "Please Try Again\n"
                "Enter Aka Number  : 1\n"
                "Enter Origin Line : Our Origin\n"
                "Enter Number of Days for Renum: 30\n"
                " Path                 : msgs/\n"):
            self.assertIn(line, text)
        for screen_only in ("Your choices are", "Enter the number only",
                            "Press RETURN", "Pressing ENTER", "Example",
                            "Enter any combination"):
            self.assertNotIn(screen_only, text)

    def test_outside_text_carries_no_control_byte(self):
        """File names and configuration values reach a plain output with
        every control byte, DEL and C1 control replaced by '?'; valid UTF-8
        stays, and so do the program's own tabs and line breaks."""
        with open(self.path("tollivan.cfg"), "ab") as f:
            f.write(b"Access     N\x1b[2J\x07\x7f\xc2\x9b\x9b\xc3\xa9\r\n")
        # Windows allows no control byte in a file name.
        name = "A.CTL" if harness.WINDOWS else "A\x1b]0;x\x07.CTL"
        # The access level, shown, is refused for its "[" and typed anew.
        status, out = self.tollivan(
            [name], "x2\rT\r\r\rNORMAL\r\rD\xe9\r" + "\r" * 5 + "y1")
        self.assertEqual(status, 1)
        self.assertIn(b"Message Access       : N?[2J????\xc3\xa9\n", out)
        if not harness.WINDOWS:
            self.assertIn(b"Writing input to A?]0;x?.CTL... Done!", out)
        # Latin-1 stays (an echo tag is ASCII only)
        self.assertIn(b"Description of Area  : D\xe9\n", out)
        self.assertIn(b"\t\t\t      TOLLIVAN", out)
        for b in list(range(0, 9)) + [11, 12] + list(range(14, 32)) + \
                list(range(0x7f, 0xa0)):
            self.assertNotIn(bytes([b]), out.replace(b"\xc3\xa9", b""))

    @harness.posix_only("SIGINT")
    def test_ctrl_c_ends_the_transcript_line_before_the_exit(self):
        p = subprocess.Popen(harness.command("A.CTL"), cwd=self.dir,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        p.stdin.write(b"x1\r")
        p.stdin.flush()
        out = b""
        while not out.endswith(b"Echo Tag             : "):
            chunk = os.read(p.stdout.fileno(), 4096)
            self.assertTrue(chunk, out)
            out += chunk
        p.send_signal(signal.SIGINT)
        rest = p.stdout.read()
        p.stdin.close()
        self.assertEqual(p.wait(), 130)
        self.assertEqual(rest, b"\n")
        self.assertEqual(self.files(), ["tollivan.cfg"])


if __name__ == "__main__":
    harness.main()
