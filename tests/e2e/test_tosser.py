"""The real binary announces each area to the tosser file named second on
the command line: SQUISH.CFG gets an EchoArea line, AREAS.BBS an area list
line."""
import os

import harness

CONFIG = "Address 1:2/3 1:2/4 AreaFix PW\r\nAka01 1:2/5 1:2/6 AreaFix PW\r\n"

# TESTECHO as Squish EchoMail, attribute typed as 1, no extra option.
ECHOMAIL = ("x" "1\r" "TESTECHO\r" "\r" "NORMAL\r" "AB\r" "Test area\r"
            "1\r" "500\r" "1\r" "\r" "C:\\MSGS\r" "y" "1")
# The same area as Local *.MSG with option 8 and 14 days.
LOCAL_MSG = ("x" "2\r" "TESTECHO\r" "\r" "NORMAL\r" "AB\r" "Test area\r"
             "\r" "500\r" "2\r" "8\r" "14\r" "C:\\MSGS\r" "y" "1")

ECHOAREA_LINE = (b"\nEchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s  "
                 b"-p1:2/3 1:2/4\n")
# As new files get them.
ECHOAREA = harness.native(ECHOAREA_LINE)
AREAS = harness.native(b"\n$C:\\MSGS\\TESTECHO TESTECHO 1:2/4\n")


class TosserLines(harness.Case):
    def run_area(self, args, keys=ECHOMAIL, status=1):
        self.write("tollivan.cfg", CONFIG)
        got, out = self.tollivan(args, keys)
        self.assertEqual(got, status, args)
        return out

    def test_the_examples_are_appended_byte_for_byte(self):
        out = self.run_area(["A.CTL", "SQUISH.CFG"])
        self.assertEqual(self.read("SQUISH.CFG"), ECHOAREA)
        self.assertIn(b"Writing input to A.CTL... Done!\n"
                      b"Writing input to SQUISH.CFG... Done!\n", out)
        self.run_area(["B.CTL", "AREAS.BBS"])
        self.assertEqual(self.read("AREAS.BBS"), AREAS)

        self.run_area(["C.CTL", "SQUISH.CFG"], LOCAL_MSG)
        self.run_area(["C.CTL", "AREAS.BBS"], LOCAL_MSG)
        self.assertEqual(self.read("SQUISH.CFG"), ECHOAREA + harness.native(
            b"\nEchoArea TESTECHO C:\\MSGS\\TESTECHO\\ \n"))
        self.assertEqual(self.read("AREAS.BBS"), AREAS + harness.native(
            b"\nC:\\MSGS\\TESTECHO TESTECHO \n"))
        self.assertEqual(self.files(), ["A.CTL", "AREAS.BBS", "B.CTL", "C.CTL",
                                        "SQUISH.CFG", "tollivan.cfg"])

    def test_the_second_argument_names_the_file_that_changes(self):
        if harness.WINDOWS:
            # A backslash separates folders: the file lies in fido/.
            backslashes = [(["fido\\SQUISH.CFG"], "fido/SQUISH.CFG", ECHOAREA)]
        else:
            # A backslash is part of the name: the file lies here.
            backslashes = [
                (["C:\\FIDO\\SQUISH.CFG"], "C:\\FIDO\\SQUISH.CFG", ECHOAREA),
                (["\\SQUISH.CFG"], "\\SQUISH.CFG", ECHOAREA)]
        cases = [
            # (second argument and more, file expected with its content)
            (["squish.cfg"], "squish.cfg", ECHOAREA),
            (["Areas.Bbs"], "Areas.Bbs", AREAS),
        ] + backslashes + [
            (["fido/squish.cfg"], "fido/squish.cfg", ECHOAREA),
            (["fido/AREAS.BBS"], "fido/AREAS.BBS", AREAS),
            (["SQUISH.CFG", "AREAS.BBS"], "SQUISH.CFG", ECHOAREA),
            (["C:SQUISH.CFG"], None, None),
            (["OTHER.CFG"], None, None),
            (["squish.cfg.bak"], None, None),
        ]
        for more, name, content in cases:
            with self.subTest(more=more):
                self.setUp()
                os.makedirs(self.path("fido"))
                out = self.run_area(["A.CTL"] + more)
                expected = ["A.CTL", "tollivan.cfg"]
                if name:
                    expected.append(name)
                    self.assertEqual(self.read(name), content)
                    self.assertIn(b"Writing input to %s... Done!\n"
                                  % harness.shown(more[0].encode()), out)
                else:
                    self.assertEqual(out.count(b"Writing input to"), 1)
                self.assertEqual(self.files(), sorted(expected))
                if len(more) == 1:
                    self.assertIn(b" (2) Yes and use the A.CTL and %s files\n"
                                  % harness.shown(more[0].encode()), out)

    def test_an_existing_file_is_found_whatever_the_case_of_its_name(self):
        self.write("squish.cfg", "EchoArea OLD C:\\MSGS\\OLD\r\n")
        self.write("max.ctl", "Area OLD\r\nEnd Area\r\n")
        self.run_area(["MAX.CTL", "SQUISH.CFG"])
        self.assertEqual(self.read("squish.cfg"),
                         b"EchoArea OLD C:\\MSGS\\OLD\r\n" +
                         ECHOAREA_LINE.replace(b"\n", b"\r\n"))
        self.assertTrue(self.read("max.ctl").startswith(
            b"Area OLD\r\nEnd Area\r\n\r\nArea TESTECHO\r\n"))
        self.assertEqual(self.files(), ["max.ctl", "squish.cfg",
                                        "tollivan.cfg"])

    def test_an_aka_chosen_for_the_area_gives_its_node_and_hub(self):
        keys = ("x" "1\r" "TESTECHO\r" "\r" "NORMAL\r" "AB\r" "Test area\r"
                "1\r" "500\r" "1\r" "7\r" "1\r" "Home\r" "C:\\MSGS\r" "y"
                "1")
        self.run_area(["A.CTL", "SQUISH.CFG"], keys)
        self.assertEqual(
            self.read("SQUISH.CFG"),
            harness.native(b"\nEchoArea TESTECHO C:\\MSGS\\TESTECHO  -$M500 -s  "
                           b"-p1:2/5 1:2/6\n"))

    def test_a_tosser_file_that_cannot_be_written_stops_before_the_form(self):
        os.makedirs(self.path("SQUISH.CFG"))  # a folder in its place
        out = self.run_area(["A.CTL", "SQUISH.CFG"], status=5)
        self.assertTrue(out.endswith(b"Press Any Key to Proceed\n\n"
                                     b"Can't write SQUISH.CFG\n"
                                     b"Is a directory\n"), out[-200:])
        self.assertNotIn(b"Echo Tag", out)
        self.assertEqual(self.files(), ["tollivan.cfg"])


if __name__ == "__main__":
    harness.main()
