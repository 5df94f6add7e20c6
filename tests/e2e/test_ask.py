"""tollivan --ask: each AreaFix command a line of one request to the uplink,
stored as the area requests are; every refusal before anything is written,
with status 64."""
import calendar
import os
import re
import subprocess

import harness
import netmail

CONFIG = ("NetPath netmail/\r\n"
          "Address 1:234/56 1:234/1 AreaFix SECRET\r\n"
          "Aka01 2:5020/9999 2:5020/1 areamgr OTHER K\r\n")


def pad(s, width):
    return s + b"\0" * (width - len(s))


class Ask(harness.Case):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)
        self.write("netmail/.keep", b"")

    def ask(self, *args):
        """Runs tollivan with `args`; gives (status, stdout, stderr)."""
        p = subprocess.run(harness.command(*args), cwd=self.dir,
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=60)
        return p.returncode, p.stdout, netmail.own_words(p.stderr)

    def clock_of(self, data):
        """The date text, the two stamps and the MSGID serial of a stored
        request, checked against each other: the clock is the system's."""
        text = data[144:164]
        m = re.fullmatch(rb"(\d\d) ([A-Z][a-z]{2}) (\d\d)  "
                         rb"(\d\d):(\d\d):(\d\d)\0", text)
        self.assertIsNotNone(m, text)
        day, _, _, hh, mm, ss = (int(g) if g.isdigit() else g
                                 for g in m.groups())
        date = int.from_bytes(data[176:178], "little")
        self.assertEqual(date & 31, day)
        seconds = calendar.timegm((1980 + (date >> 9), date >> 5 & 15, day,
                                   hh, mm, ss))
        serial = re.search(rb"\x01MSGID: [0-9:/.]+ ([0-9a-f]{8})\r", data)
        self.assertIsNotNone(serial, data)
        # The stamp keeps even seconds only.
        self.assertIn(int(serial.group(1), 16) - seconds, (0, 1))
        return text, data[176:180], serial.group(1)

    def test_each_command_a_line_of_one_request(self):
        status, out, err = self.ask(
            "--ask", "%list", "%QUERY", "%Linked", "%UNLINKED", "%avail",
            "%HELP", "+fido.sysop", "-SU.GENERAL", "+RU.*", "-a.b?c")
        self.assertEqual((status, out, err),
                         (0, b" Stored as netmail/1.msg\n", b""))
        self.assertEqual(self.files(), ["netmail/.keep", "netmail/1.msg",
                                        "tollivan.cfg"])
        data = self.read("netmail/1.msg")
        date, stamps, serial = self.clock_of(data)
        self.assertEqual(
            data,
            pad(b"Tollivan", 36) + pad(b"AreaFix", 36) + pad(b"SECRET", 72) +
            date + bytes([0, 0, 1, 0, 56, 0, 0, 0, 234, 0, 234, 0]) + stamps +
            bytes([0, 0, 0, 0, 0, 0, 0x01, 0x01, 0, 0]) +
            b"\x01MSGID: 1:234/56 " + serial + b"\r\x01PID: Tollivan\r"
            b"%LIST\r%QUERY\r%LINKED\r%UNLINKED\r%AVAIL\r%HELP\r"
            b"+FIDO.SYSOP\r-SU.GENERAL\r+RU.*\r-A.B?C\r\r--- Tollivan .010\r")

    def test_aka_picks_the_entry_and_dashes_end_the_commands(self):
        status, out, err = self.ask("--aka", "1", "--ask", "-FIDO.SYSOP",
                                    "--", "--foo")
        # After "--" options are read again: --foo is none of ours.
        self.assertEqual(status, 64)
        self.assertEqual(err, b"tollivan: unknown option '--foo'\n"
                              b"Try 'tollivan --help'.\n")
        # -c names the configuration.
        os.rename(self.path("tollivan.cfg"), self.path("other.cfg"))
        status, out, err = self.ask("--aka", "1", "--ask", "-FIDO.SYSOP",
                                    "--", "-c", "other.cfg")
        self.assertEqual((status, out, err),
                         (0, b" Stored as netmail/1.msg\n", b""))
        data = self.read("netmail/1.msg")
        date, stamps, serial = self.clock_of(data)
        # Between zones: INTL; Kill/Sent from the entry's flags.
        self.assertEqual(
            data,
            pad(b"Tollivan", 36) + pad(b"areamgr", 36) + pad(b"OTHER", 72) +
            date + bytes([0, 0, 1, 0, 0x0f, 0x27, 0, 0, 0x9c, 0x13, 0x9c,
                          0x13]) + stamps +
            bytes([0, 0, 0, 0, 0, 0, 0x81, 0x01, 0, 0]) +
            b"\x01INTL 2:5020/1 2:5020/9999\r"
            b"\x01MSGID: 2:5020/9999 " + serial + b"\r\x01PID: Tollivan\r"
            b"-FIDO.SYSOP\r\r--- Tollivan .010\r")

    def test_every_refusal_before_anything_is_written(self):
        commands = ("%LIST, %QUERY, %LINKED, %UNLINKED, %AVAIL, %HELP, +TAG "
                    "or -TAG")
        no_command = "no command the robots take (" + commands + ")"
        neither = "neither a command nor +TAG or -TAG (" + commands + ")"
        no_tag = ("not an echo tag: 1 to 30 letters, digits and punctuation "
                  "(* and ? as masks), without blanks, slashes or ; % \" ` "
                  "[ ]")
        cases = [
            (["%FOO"], "--ask %FOO: " + no_command),
            (["%LIST RU.*"], "--ask %LIST RU.*: " + no_command),
            (["FIDO.SYSOP"], "--ask FIDO.SYSOP: " + neither),
            (["+"], "--ask +: " + neither),
            (["~FIDO.SYSOP"], "--ask ~FIDO.SYSOP: " + neither),
            (["+BAD;TAG"], "--ask +BAD;TAG: " + no_tag),
            (["-A/B"], "--ask -A/B: " + no_tag),
            (["+" + "A" * 31], "--ask +" + "A" * 31 + ": " + no_tag),
        ]
        cases = [(["--ask", "%LIST"] + words, why) for words, why in cases]
        cases.append((["--ask"], "--ask needs a command: " + commands))
        for args, why in cases:
            with self.subTest(args=args):
                status, out, err = self.ask(*args)
                self.assertEqual(status, 64)
                self.assertEqual(out, b"")
                self.assertEqual(err, ("tollivan: " + why + "\n"
                                       "Try 'tollivan --help'.\n").encode())
                self.assertEqual(self.files(), ["netmail/.keep",
                                                "tollivan.cfg"])

    def test_a_wrong_command_line(self):
        cases = [
            (["--aka", "13", "--ask", "%LIST"],
             "--aka takes an address entry, 0 to 12: 13"),
            (["--aka", "x", "--ask", "%LIST"],
             "--aka takes an address entry, 0 to 12: x"),
            (["--aka"], "option '--aka' needs a number"),
            (["--aka", "1"], "--aka goes before --ask"),
            (["A.CTL", "--ask", "%LIST"], "--ask takes no file: A.CTL"),
        ]
        for args, why in cases:
            with self.subTest(args=args):
                status, out, err = self.ask(*args)
                self.assertEqual((status, out), (64, b""))
                self.assertEqual(err, ("tollivan: " + why + "\n"
                                       "Try 'tollivan --help'.\n").encode())
        self.assertEqual(self.files(), ["netmail/.keep", "tollivan.cfg"])

    def test_without_configuration_status_2_and_without_entry_status_5(self):
        status, out, err = self.ask("--aka", "5", "--ask", "%LIST")
        self.assertEqual((status, out), (5, b""))
        self.assertEqual(err, b"tollivan: There is not enough information to "
                              b"create the NetMail message: address entry 5 "
                              b"of TOLLIVAN.CFG needs its own and its hub's "
                              b"address, a To: name and a password, and "
                              b"TOLLIVAN.CFG a NetPath\n")
        os.remove(self.path("tollivan.cfg"))
        status, out, err = self.ask("--ask", "%LIST")
        self.assertEqual((status, out), (2, b""))
        self.assertTrue(err.startswith(
            b"tollivan: there is no TOLLIVAN.CFG (tollivan SETUP makes one)."
            b"\nLooked for TOLLIVAN.CFG, in any letter case, in "), err)
        status, out, err = self.ask("-c", "none.cfg", "--ask", "%LIST")
        self.assertEqual((status, out), (2, b""))
        self.assertEqual(err, b"tollivan: there is no TOLLIVAN.CFG (tollivan "
                              b"SETUP makes one).\nLooked for " +
                         netmail.shown("none.cfg").encode() +
                         b", named by --config\n")
        self.assertEqual(self.files(), ["netmail/.keep"])


if __name__ == "__main__":
    harness.main()
