"""The real binary stores the AreaFix request for a new echo in the netmail
folder (closing menu choices 3 and 4) and refuses an incomplete one."""
import calendar
import re

import harness

CONFIG = ("NetPath netmail/\r\n"
          "AreaPath msgs/\r\n"
          "Address 1:234/56 1:234/1 AreaFix SECRET\r\n")

# Intro key, EchoMail, the echo tag, every other field by default, confirm.
def area(tag):
    return "1\r" + tag + "\r" + "\r" * 9 + "y"

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
          "Oct", "Nov", "Dec"]

NOT_ENOUGH = (b"\n\n There is not enough information to create the NetMail "
              b"message\n please make sure ALL pertinent fields have been "
              b"filled in\n\n")


def pad(s, width):
    return s + b"\0" * (width - len(s))


class Request(harness.Case):
    def assert_request(self, name, tag):
        """The file holds the request for `tag` from 1:234/56 to 1:234/1,
        stamped with the time its date text gives."""
        data = self.read(name)
        self.assertEqual(data[:144], pad(b"Tollivan", 36) +
                         pad(b"AreaFix", 36) + pad(b"SECRET", 72))
        m = re.fullmatch(rb"(\d\d) ([A-Z][a-z]{2}) (\d\d)  "
                         rb"(\d\d):(\d\d):(\d\d)\0", data[144:164])
        self.assertIsNotNone(m, data[144:164])
        day, month, year, hh, mm, ss = m.groups()
        # dest node, orig node, cost, orig net, dest net; times read 0.
        self.assertEqual(data[164:176], bytes(
            [0, 0, 1, 0, 56, 0, 0, 0, 234, 0, 234, 0]))
        date = int.from_bytes(data[176:178], "little")
        time = int.from_bytes(data[178:180], "little")
        self.assertEqual(date & 31, int(day))
        self.assertEqual(MONTHS[(date >> 5 & 15) - 1], month.decode())
        self.assertEqual((1980 + (date >> 9)) % 100, int(year))
        self.assertEqual((time >> 11, time >> 5 & 63, (time & 31) * 2),
                         (int(hh), int(mm), int(ss)))
        self.assertEqual(data[180:190], bytes([0, 0, 0, 0, 0, 0, 1, 1, 0, 0]))
        # The MSGID's serial counts the seconds of the time written (the
        # stamp keeps even seconds), one more for a second request of the
        # run within the same second.
        serial = calendar.timegm((1980 + (date >> 9), date >> 5 & 15, date & 31,
                                  int(hh), int(mm), int(ss)))
        m = re.fullmatch(rb"\x01MSGID: 1:234/56 ([0-9a-f]{8})\r"
                         rb"\x01PID: Tollivan\r(.*)", data[190:], re.S)
        self.assertIsNotNone(m, data[190:])
        self.assertIn(int(m.group(1), 16) - serial, (0, 1, 2))
        self.assertEqual(m.group(2), tag + b"\r\r--- Tollivan .010\r")
        return int(m.group(1), 16)

    def test_choice_3_stores_the_request_and_ends(self):
        self.write("tollivan.cfg", CONFIG)
        self.write("netmail/7.MSG", b"older")
        status, out = self.tollivan(["a.ctl"], "x" + area("fido_sysop") + "3")
        self.assertEqual(status, 1)
        self.assert_request("netmail/8.msg", b"FIDO_SYSOP")
        self.assertEqual(self.read("netmail/7.MSG"), b"older")
        self.assertIn(b"\nSelect Choice: 3\n Stored as netmail/8.msg\n"
                      b"\n\nThanks for using Tollivan", out)
        self.assertEqual(self.files(), ["a.ctl", "netmail/7.MSG",
                                        "netmail/8.msg", "tollivan.cfg"])

    def test_a_local_area_has_no_request_lines_and_refuses_3_and_4(self):
        self.write("tollivan.cfg", CONFIG)
        self.write("netmail/.keep", b"")
        keys = "x" + "2" + area("local_echo")[1:] + "341"
        status, out = self.tollivan(["a.ctl"], keys)
        self.assertEqual(status, 1)
        self.assertNotIn(b" (3) No, Quit Now", out)
        self.assertIn(b" (2) Yes and use the " + harness.shown(b"a.ctl") +
                      b" file\n"
                      b"\nSelect Choice: 3\n Invalid Selection, please try "
                      b"again\n"
                      b"\nSelect Choice: 4\n Invalid Selection, please try "
                      b"again\n"
                      b"\nSelect Choice: 1", out)
        self.assertEqual(self.files(), ["a.ctl", "netmail/.keep",
                                        "tollivan.cfg"])

    def test_choice_4_stores_it_and_the_next_area_uses_the_completed_addresses(
            self):
        self.write("tollivan.cfg", CONFIG)
        self.write("netmail/.keep", b"")
        keys = "x" + area("first") + "4" + area("second") + "3"
        status, out = self.tollivan(["a.ctl", "squish.cfg"], keys)
        self.assertEqual(status, 1)
        first = self.assert_request("netmail/1.msg", b"FIRST")
        self.assertGreater(self.assert_request("netmail/2.msg", b"SECOND"),
                           first)
        self.assertEqual(
            self.read("squish.cfg"), harness.native(
                b"\nEchoArea FIRST msgs/FIRST/  -p1:234/56 1:234/1\n"
                b"\nEchoArea SECOND msgs/SECOND/  -p1:234/56.0 1:234/1.0\n"))
        self.assertIn(b"Select Choice: 4\n Stored as netmail/1.msg\n", out)
        self.assertIn(b"Select Choice: 3\n Stored as netmail/2.msg\n", out)
        first, second = out.split(b"Select Choice: 4")
        self.assertIn(b" (4) Yes and create request message to 1:234/1\n",
                      first)
        self.assertIn(b" (3) No, Quit Now, but create request message to "
                      b"1:234/1.0\n", second)

    def test_an_incomplete_request_ends_with_its_texts_and_stores_nothing(
            self):
        cases = [
            ("no password", "NetPath netmail/\r\n"
             "Address 1:234/56 1:234/1 AreaFix\r\n", "fido_sysop"),
            ("no To: name", "NetPath netmail/\r\n"
             "Address 1:234/56 1:234/1\r\n", "fido_sysop"),
            ("no NetPath", "Address 1:234/56 1:234/1 AreaFix PW\r\n",
             "fido_sysop"),
            ("own address without /", "NetPath netmail/\r\n"
             "Address 1:234.56 1:234/1 AreaFix PW\r\n", "fido_sysop"),
            ("hub without :", "NetPath netmail/\r\n"
             "Address 1:234/56 234/1 AreaFix PW\r\n", "fido_sysop"),
            ("own address without :", "NetPath netmail/\r\n"
             "Address 1.234/56 1:234/1 AreaFix PW\r\n", "fido_sysop"),
        ]
        for what, config, tag in cases:
            with self.subTest(what):
                self.write("tollivan.cfg", config)
                self.write("netmail/.keep", b"")
                status, out = self.tollivan(["a.ctl"], "x" + area(tag) + "3")
                self.assertEqual(status, 5)
                self.assertTrue(out.endswith(b"Select Choice: 3" +
                                             NOT_ENOUGH))
                self.assertEqual(self.files(), ["a.ctl", "netmail/.keep",
                                                "tollivan.cfg"])
                self.write("a.ctl", b"")

    def test_a_missing_netmail_folder_is_reported_and_the_run_goes_on(self):
        self.write("tollivan.cfg", CONFIG)
        status, out = self.tollivan(["a.ctl"], "x" + area("fido_sysop") +
                                    "4" + area("second") + "1")
        self.assertEqual(status, 5)
        report = (b"Select Choice: 4\n\nCan't Open NetMail Area, message "
                  b"not written\nnetmail/: No such file or directory\n")
        self.assertIn(report, out)
        # Menu 4 goes on to the next area, as it promises.
        after = out[out.index(report) + len(report):]
        self.assertIn(b"Writing input to " + harness.shown(b"a.ctl") +
                      b"... Done!\n", after)
        self.assertEqual(
            self.read("a.ctl").count(harness.native(b"\nEnd Area\n")), 2)
        self.assertEqual(self.files(), ["a.ctl", "tollivan.cfg"])


if __name__ == "__main__":
    harness.main()
