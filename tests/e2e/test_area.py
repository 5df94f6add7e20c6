"""The real binary defines areas from piped answers and appends their
blocks to the area control file."""
import os

import harness

from testecho import CONFIG, TESTECHO_BLOCK, TESTECHO_KEYS


class AreaBlock(harness.Case):
    def test_the_testecho_example_is_appended_byte_for_byte(self):
        self.write("tollivan.cfg", CONFIG)
        status, out = self.tollivan(["area.ctl"], TESTECHO_KEYS + "1")
        self.assertEqual(status, 1)
        self.assertEqual(self.read("area.ctl"), harness.native(TESTECHO_BLOCK))
        name = harness.shown(b"area.ctl")
        self.assertIn(b"\n\nWriting input to " + name + b"... Done!\n", out)
        self.assertIn(b" (2) Yes and use the " + name + b" file\n", out)
        self.assertEqual(self.files(), ["area.ctl", "tollivan.cfg"])

    def test_a_second_area_takes_the_first_as_defaults(self):
        self.write("tollivan.cfg", CONFIG +
                   "AreaPath   /srv/msgs/\r\nType       *.MSG\r\n"
                   "Access     Sysop\r\nMessages   200\r\nAttribute  2\r\n")
        self.write("A.CTL", "Area OLD\r\nEnd Area\r\n")
        # The first area takes every default of the configuration.
        first = "x" "2\r" "first\r" "\r" "\r" "\r" "\r" "\r" "\r" "\r" "\r" \
                "\r" "y" "2"
        # The second types some values, which stay for the block.
        second = "12\r" "second.echo.area\r" "\r" "NORMAL\r" "\r" "Mine\r" \
                 "13\r" "\r" "1\r" "\r" "\r" "y" "1"
        status, out = self.tollivan(["a.ctl"], first + second)
        self.assertEqual(status, 1)
        self.assertEqual(
            self.read("A.CTL"),
            b"Area OLD\r\nEnd Area\r\n"
            b"\r\nArea FIRST\r\n"
            b"        MsgAccess       Sysop    \r\n"
            b"        MsgInfo         \r\n"
            b"        MsgName         FIRST\r\n"
            b"        Renum Max       200\r\n"
            b"        Private Only       \r\n"
            b"        Type            *.MSG\r\n"
            b"        Local           /srv/msgs/FIRST\r\n"
            b"End Area\r\n"
            b"\r\nArea SECOND.ECHO.AREA\r\n"
            b"        MsgAccess       NORMAL    \r\n"
            b"        MsgInfo         Mine\r\n"
            b"        MsgName         SECOND.ECHO.AREA\r\n"
            b"        Renum Max       200\r\n"
            b"        Public Only        \r\n"
            b"        Read-Only          \r\n"
            b"        Type            SQUISH\r\n"
            b"        EchoMail        \r\n"
            b"        Local           /srv/msgs/SECOND.ECHO.AREA\r\n"
            b"End Area\r\n")
        self.assertEqual(out.count(b"Writing input to " +
                                   harness.shown(b"a.ctl") + b"... Done!"), 2)
        self.assertEqual(self.files(), ["A.CTL", "tollivan.cfg"])

    def test_a_file_that_cannot_be_written_stops_the_run_before_the_form(
            self):
        """Nothing is asked, nothing is made, and the status says so."""
        def missing_folder():
            return "no/such/dir.ctl", harness.shown(b"no/such/dir.ctl"), \
                b"No such file or directory"

        def a_folder():
            os.mkdir(self.path("A.CTL"))
            return "A.CTL", b"A.CTL", b"Is a directory"

        def a_file_for_a_folder():
            self.write("plain", b"")
            # Windows finds no such path where POSIX finds no folder.
            return "plain/A.CTL", harness.shown(b"plain/A.CTL"), (
                b"No such file or directory" if harness.WINDOWS
                else b"Not a directory")

        def a_device():
            return "/dev/full", b"/dev/full", b"not a regular file"

        def a_fifo():
            os.mkfifo(self.path("A.CTL"))
            return "A.CTL", b"A.CTL", b"not a regular file"

        cases = [missing_folder, a_folder, a_file_for_a_folder]
        if not harness.WINDOWS:
            cases += [a_device, a_fifo]
        for make in cases:
            with self.subTest(make.__name__):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                name, shown, reason = make()
                before = self.files()
                status, out = self.tollivan([name], TESTECHO_KEYS + "1",
                                            timeout=10)
                self.assertEqual(status, 5)
                self.assertTrue(out.endswith(
                    b"Press Any Key to Proceed\n\nCan't write " + shown +
                    b"\n" + reason + b"\n"), out[-200:])
                self.assertNotIn(b"Echo Tag", out)
                self.assertEqual(self.files(), before)

    def test_the_line_end_typed_after_a_single_key_is_that_keys_own(self):
        """y, n and the menu's choice with or without their Enter, in any
        line end: the same run, the same text, the same block."""
        self.write("tollivan.cfg", CONFIG)
        form = TESTECHO_KEYS[:-1]  # from the intro key to the Path
        status, plain = self.tollivan(["area.ctl"], form + "n" + form[1:] +
                                      "y1")
        self.assertEqual(status, 1)
        self.assertEqual(self.read("area.ctl"), harness.native(TESTECHO_BLOCK))
        self.assertIn(b"\nAre the above values correct? n", plain)
        for end in ("\r", "\n", "\r\n"):
            with self.subTest(end=end):
                self.write("area.ctl", b"")
                keys = form + "n" + end + form[1:] + "y" + end + "1" + end
                status, out = self.tollivan(["area.ctl"], keys)
                self.assertEqual(status, 1)
                self.assertEqual(self.read("area.ctl"),
                                 harness.native(TESTECHO_BLOCK))
                self.assertEqual(out, plain)
        # Where Enter is no answer, every further line end is skipped too.
        self.write("area.ctl", b"")
        status, out = self.tollivan(["area.ctl"],
                                    form + "\r\n\ry\r\r\n\r1\r\n")
        self.assertEqual(status, 1)
        self.assertEqual(self.read("area.ctl"), harness.native(TESTECHO_BLOCK))
        self.assertNotIn(b"Invalid Selection", out)

    def test_nothing_is_written_when_input_ends_before_the_confirmation(self):
        self.write("tollivan.cfg", CONFIG)
        status, out = self.tollivan(["area.ctl"], TESTECHO_KEYS[:-1])
        self.assertEqual(status, 3)
        self.assertTrue(out.endswith(b"\nInput ended\n"))
        self.assertEqual(self.files(), ["tollivan.cfg"])


if __name__ == "__main__":
    harness.main()
