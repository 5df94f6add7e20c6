"""The real binary on a case-sensitive, long-file-name system: the BBS and
the tosser name one message base, with the path as the sysop wrote it, and
odd answers never give a broken block or line."""
import harness

CONFIG = ("AreaPath   /var/spool/ftn/msgs\r\n"
          "NetPath    netmail/\r\n"
          "Address 1:234/56 1:234/1 AreaFix SeCrEt h\r\n"
          "Aka01 2:250/10.5 2:250/1 Raid pw2 c\r\n"
          "type       Squish\r\n"
          "ACCESS     Normal\r\n"
          "Keys       AB\r\n"
          "Messages   500\r\n"
          "Attribute  1\r\n"
          "Other      1\r\n")


def area(tag, options="\r", followups="", keys="\r", typed_attribute="\r"):
    """EchoMail, the tag, defaults elsewhere but for what is given."""
    return ("1\r" + tag + "\r" "\r" "\r" + keys + "Desc\r" + typed_attribute +
            "\r" "\r" + options + followups + "\r" "y")


def block(tag, location, keys=b"Normal/AB", attribute=b"Public Only        ",
          tail=b"        Alias           \n"):
    return harness.native(
        b"\nArea " + tag[:16] + b"\n"
        b"        MsgAccess       " + keys + b"\n"
        b"        MsgInfo         Desc\n"
        b"        MsgName         " + tag + b"\n"
        b"        Renum Max       500\n"
        b"        " + attribute + b"\n"
        b"        Type            Squish\n"
        b"        EchoMail        " + location + b"\n" + tail +
        b"End Area\n")


class OneBaseOneName(harness.Case):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)
        self.write("netmail/.keep", b"")

    def test_paths_keep_their_case_and_a_long_tag_names_one_base(self):
        """A lower-case AreaPath reaches the block and both tosser lines,
        the lower-case NetPath takes the request, and a 12-character tag
        names the same base file everywhere. The default attribute 1 gives
        -s; lower-case flags count; the To: name and password go out as
        written."""
        keys = "x" + area("general.chat") + "2" + area("general.talk") + "3"
        status, out = self.tollivan(["max.ctl", "squish.cfg"], keys)
        self.assertEqual(status, 1)
        self.assertEqual(
            self.read("max.ctl"),
            block(b"GENERAL.CHAT", b"/var/spool/ftn/msgs/GENERAL.CHAT") +
            block(b"GENERAL.TALK", b"/var/spool/ftn/msgs/GENERAL.TALK"))
        self.assertEqual(
            self.read("squish.cfg"), harness.native(
                b"\nEchoArea GENERAL.CHAT /var/spool/ftn/msgs/GENERAL.CHAT  "
                b"-$M500 -s  -p1:234/56 1:234/1\n"
                b"\nEchoArea GENERAL.TALK /var/spool/ftn/msgs/GENERAL.TALK  "
                b"-$M500 -s  -p1:234/56 1:234/1\n"))
        msg = self.read("netmail/1.msg")
        self.assertEqual(msg[36:43], b"AreaFix")
        self.assertEqual(msg[72:79], b"SeCrEt\0")
        self.assertEqual(msg[186:188], bytes([0x01, 0x03]))  # Private, Hold
        self.assertTrue(msg.endswith(b"GENERAL.TALK\r\r--- Tollivan .010\r"))

        self.setUp()
        status, _ = self.tollivan(["max.ctl", "AREAS.BBS"],
                                  "x" + area("general.chat") + "1")
        self.assertEqual(status, 1)
        self.assertEqual(self.read("AREAS.BBS"), harness.native(
            b"\n$/var/spool/ftn/msgs/GENERAL.CHAT GENERAL.CHAT 1:234/1\n"))

    def test_an_empty_tag_line_is_skipped(self):
        keys = "x1\r" "\r" "   \r" + area("tag")[2:] + "1"
        status, out = self.tollivan(["max.ctl"], keys)
        self.assertEqual(status, 1)
        self.assertEqual(self.read("max.ctl"),
                         block(b"TAG", b"/var/spool/ftn/msgs/TAG"))

    def test_the_origin_line_carries_the_number_of_the_entry(self):
        for answer, number in (("", b"0"), ("+1", b"1"), ("1x", b"1")):
            with self.subTest(answer=answer):
                self.setUp()
                keys = "x" + area("TAG", "17\r", answer + "\rMy BBS\r") + "1"
                status, _ = self.tollivan(["max.ctl"], keys)
                self.assertEqual(status, 1)
                self.assertEqual(self.read("max.ctl"), block(
                    b"TAG", b"/var/spool/ftn/msgs/TAG",
                    tail=b"        Alias           \n"
                         b"        Origin          " + number + b" My BBS\n"))

    def test_keys_with_blanks_join_the_access_level_without_them(self):
        status, _ = self.tollivan(["max.ctl"],
                                  "x" + area("TAG", keys="A B\r") + "1")
        self.assertEqual(status, 1)
        self.assertEqual(self.read("max.ctl"),
                         block(b"TAG", b"/var/spool/ftn/msgs/TAG",
                               keys=b"Normal/AB"))


if __name__ == "__main__":
    harness.main()
