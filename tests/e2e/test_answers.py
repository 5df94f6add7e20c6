"""The real binary refuses every answer that would not reach its file as
typed, says why on the row below and asks again; from a byte stream the
next line is the next try. The files then hold what was taken, byte for
byte."""
import harness

CONFIG = ("AreaPath   msgs/\r\n"
          "NetPath    netmail/\r\n"
          "Address 1:234/56 1:234/1 AreaFix SECRET H\r\n"
          "Type       SQUISH\r\n"
          "Access     NORMAL\r\n"
          "Keys       AB\r\n"
          "Messages   500\r\n"
          "Attribute  4\r\n")

ORDER = ("type", "tag", "name", "access", "keys", "info", "attrib", "keep",
         "format", "other", "followups", "path")


def area(**answers):
    """The keys of one area: the intro key, each field's answer (an empty
    one takes the default; follow-ups are typed as given) and Y."""
    keys = {"type": "1\r", "tag": "TESTECHO\r", "followups": ""}
    keys.update(answers)
    return "x" + "".join(keys.get(f, "\r") for f in ORDER) + "y"


def line(tag, location, rest=b" -$M500 -p1:234/56 1:234/1"):
    """The EchoArea line of an area, as a new SQUISH.CFG receives it."""
    return harness.native(b"\nEchoArea " + tag + b" " + location + b" " +
                          rest + b"\n")


# Each refusal as a plain output shows it: a line of its own, after the
# answer's; the next try follows on the next line.
TAG = b" Echo tags are letters, digits and punctuation, without blanks or " \
      b"slashes\n"
NAME = b" Base names are letters, digits and punctuation, without blanks or " \
       b"slashes\n"
WORD = b" Blanks and ; % [ ] and quotes are not allowed here\n"
NUMBER = b" Enter a number\n"
SQUISH_WORD = (b" Path and echo tag together are too long for SQUISH.CFG "
               b"(63 characters at most)\n")


class Refusals(harness.Case):
    def run_area(self, args, keys, status=1):
        self.write("tollivan.cfg", CONFIG)
        got, out = self.tollivan(args, keys + "1")
        self.assertEqual(got, status)
        return out

    def test_each_refusal_then_the_next_line_is_the_next_try(self):
        cases = [
            # (field, answers typed in turn, what the output shows)
            ("tag", "FOO -$M1 -p9:9/9\rGOOD\r",
             b"FOO -$M1 -p9:9/9\n" + TAG + b"GOOD\n"),
            ("tag", "MY ECHO\r../../x\rcaf\xc3\xa9\rGOOD\r",
             b"MY ECHO\n" + TAG + b"../../x\n" + TAG + b"caf\xc3\xa9\n" +
             TAG + b"GOOD\n"),
            ("tag", "-x\r..\ra;b\ra%b\ra[b]\ra`b\r\"ab\"\ra\\b\rGOOD\r",
             b"-x\n" + TAG + b"..\n" + TAG + b"a;b\n" + TAG + b"a%b\n" +
             TAG + b"a[b]\n" + TAG + b"a`b\n" + TAG + b"\"ab\"\n" + TAG +
             b"a\\b\n" + TAG + b"GOOD\n"),
            ("tag", "T" * 31 + "\rGOOD\r",
             b"T" * 30 + b"\n Too long: at most 30 characters\n" + b"GOOD\n"),
            ("name", "my base\rGOOD\r", b"my base\n" + NAME + b"GOOD\n"),
            ("access", "Normal x\rNORMAL\r",
             b"Normal x\n" + WORD + b"NORMAL\n"),
            ("path", "my msgs\rmsgs/\r", b"my msgs\n" + WORD + b"msgs/\n"),
            ("path", "p" * 52 + "\rmsgs/\r",
             b"p" * 51 + b"\n Too long: at most 51 characters\n" +
             b"msgs/\n"),
            ("keep", "abc\r5 \r500\r",
             b"abc\n" + NUMBER + b"5 \n" + NUMBER + b"500\n"),
        ]
        for field, typed, shown in cases:
            with self.subTest(field=field, typed=typed):
                self.setUp()
                out = self.run_area(["A.CTL", "SQUISH.CFG"],
                                    area(**{field: typed}))
                self.assertIn(shown, out)
                tag = b"GOOD" if field == "tag" else b"TESTECHO"
                name = b"GOOD" if field in ("tag", "name") else b"TESTECHO"
                self.assertEqual(self.read("SQUISH.CFG"),
                                 line(tag, b"msgs/" + tag))
                self.assertTrue(self.read("A.CTL").startswith(
                    harness.native(b"\nArea " + name + b"\n")))

    def test_the_follow_ups_refuse_what_the_compiler_refuses(self):
        out = self.run_area(["A.CTL"], area(
            other="458\r",
            followups="\rQUILB3.BAR\r1\rKill\rKill Normal/34\r"
                      "\rtwo\r14\r"))
        self.assertIn(b"Barricade: \n A barricade needs a file name\n"
                      b"QUILB3.BAR\n", out)
        self.assertIn(b"Override: Kill\n"
                      b" An override needs a type and an access level\n"
                      b"Kill Normal/34\n", out)
        self.assertIn(b"Renum: \n" + NUMBER + b"two\n" + NUMBER + b"14\n",
                      out)
        ctl = self.read("A.CTL").replace(b"\r\n", b"\n")
        self.assertIn(b"\n        MsgBarricade    QUILB3.BAR\n"
                      b"        MsgOverride     Kill Normal/34\n", ctl)
        self.assertIn(b"\n        Renum Days      14\n", ctl)

    def test_a_default_that_is_not_a_number_is_refused_when_taken(self):
        self.write("tollivan.cfg", CONFIG.replace("500", "lots"))
        status, out = self.tollivan(["A.CTL"], area(keep="\r300\r") + "1")
        self.assertEqual(status, 1)
        self.assertIn(b"Keep     : lots\n" + NUMBER + b"300\n", out)
        self.assertIn(b"        Renum Max       300",
                      self.read("A.CTL"))

    def test_input_that_ends_at_a_refused_tag_ends_with_3(self):
        self.write("tollivan.cfg", CONFIG)
        status, out = self.tollivan(["A.CTL"], "x1\rMY ECHO\r")
        self.assertEqual(status, 3)
        self.assertTrue(out.endswith(b"MY ECHO\n" + TAG + b"\nInput ended\n"))
        self.assertEqual(self.files(), ["tollivan.cfg"])


class SquishWord(harness.Case):
    """Squish copies each word of SQUISH.CFG into 64 bytes: the base file
    name (closed path, whole tag, and for *.MSG the closing separator) may
    hold 63."""

    def run_area(self, second, keys):
        self.write("tollivan.cfg", CONFIG)
        status, out = self.tollivan(["A.CTL", second], keys + "1")
        self.assertEqual(status, 1)
        return out

    def test_63_bytes_are_taken_and_64_refused(self):
        tag = "T" * 30
        cases = [
            # (format, path of 63 bytes with the tag, of 64, its line's tail)
            ("1\r", "m/" + "p" * 30, "m/" + "p" * 31, b""),
            ("2\r", "m/" + "p" * 29, "m/" + "p" * 30, b"/"),
        ]
        for fmt, fits, too_long, closing in cases:
            with self.subTest(format=fmt):
                self.setUp()
                out = self.run_area("SQUISH.CFG", area(
                    tag=tag + "\r", format=fmt,
                    path=too_long + "\r" + fits + "\r"))
                self.assertIn(too_long.encode() + b"\n" + SQUISH_WORD +
                              fits.encode() + b"\n", out)
                word = fits.encode() + b"/" + tag.encode() + closing
                self.assertEqual(len(word), 63)
                rest = (b" -$M500 -p1:234/56 1:234/1" if fmt == "1\r"
                        else b" -p1:234/56 1:234/1")
                self.assertEqual(self.read("SQUISH.CFG"),
                                 line(tag.encode(), word, rest))

    def test_the_default_path_is_judged_too(self):
        self.write("tollivan.cfg",
                   CONFIG.replace("msgs/", "/var/spool/fido/" + "m" * 24))
        status, out = self.tollivan(
            ["A.CTL", "SQUISH.CFG"],
            area(tag="T" * 30 + "\r", path="\rmsgs\r") + "1")
        self.assertEqual(status, 1)
        self.assertIn(b"Path                 : /var/spool/fido/" +
                      b"m" * 24 + b"\n" + SQUISH_WORD + b"msgs\n", out)

    def test_areas_bbs_has_no_such_limit(self):
        out = self.run_area("AREAS.BBS", area(tag="T" * 30 + "\r",
                                              path="p" * 51 + "\r"))
        self.assertNotIn(SQUISH_WORD, out)
        self.assertEqual(self.read("AREAS.BBS"), harness.native(
            b"\n$" + b"p" * 51 + b"\\" + b"T" * 30 + b" " + b"T" * 30 +
            b" 1:234/1\n"))


class Configuration(harness.Case):
    def test_a_whole_to_name_and_password_reach_the_stored_message(self):
        name, password = b"N" * 35, b"p" * 71
        self.write("tollivan.cfg", CONFIG.encode().replace(
            b"AreaFix SECRET", name + b" " + password))
        self.write("netmail/.keep", b"")
        status, _ = self.tollivan(["A.CTL"], area() + "3")
        self.assertEqual(status, 1)
        msg = self.read("netmail/1.msg")
        self.assertEqual(msg[36:72], name + b"\0")
        self.assertEqual(msg[72:144], password + b"\0")

    def test_a_value_longer_than_the_message_holds_or_a_nul_is_refused(self):
        cases = [
            (CONFIG.replace("AreaFix SECRET", "N" * 36 + " SECRET"),
             b"TOLLIVAN.CFG line 3: the To: name is longer than 35 "
             b"characters"),
            (CONFIG.replace("SECRET", "p" * 72),
             b"TOLLIVAN.CFG line 3: the password is longer than 71 "
             b"characters"),
            (CONFIG.replace("NORMAL", "NOR\0MAL"),
             b"TOLLIVAN.CFG line 5 holds a NUL byte"),
        ]
        for config, refusal in cases:
            with self.subTest(refusal=refusal):
                self.setUp()
                self.write("tollivan.cfg", config)
                status, out = self.tollivan(["A.CTL"], area() + "1")
                self.assertEqual(status, 2)
                self.assertTrue(out.endswith(b"\n" + refusal + b"\n"), out)
                self.assertEqual(self.files(), ["tollivan.cfg"])


class SetupAddresses(harness.Case):
    def test_the_primary_address_is_needed_and_addresses_are_addresses(self):
        form = b"x" + b"\r" * 8
        keys = (form + b"\r" + b"1:234\r" + b"1:234/56\r" + b"1:2/3/4\r" +
                b"1:234/1\r" + b"\rpw\r\r" + b"0\rY")
        status, out = self.tollivan(["SETUP"], keys)
        self.assertEqual(status, 1)
        mail = b" Primary Mail Address                          : "
        hub = b" Primary Hub Address                           : "
        self.assertIn(mail + b"\n The primary address is needed\n" +
                      mail + b"1:234\n"
                      b" Not an address: zone:net/node[.point]\n" +
                      mail + b"1:234/56\n", out)
        self.assertIn(hub + b"1:2/3/4\n"
                      b" Not an address: zone:net/node[.point]\n" +
                      hub + b"1:234/1\n", out)
        self.assertIn(harness.native(b"\nAddress 1:234/56 1:234/1 - pw \n"),
                      self.read("tollivan.cfg"))


if __name__ == "__main__":
    harness.main()
