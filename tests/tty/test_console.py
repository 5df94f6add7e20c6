"""The console as a careful terminal program: stopped and resumed, ended by
Ctrl-\\, asked to draw again, fed wide characters, shown on 24 rows, shrunk
below its size, run with TERM=dumb, and writing to a pipe whose reader has
gone."""
import os
import signal
import subprocess

import terminal
import harness  # noqa: E402  (on the path terminal puts it on)
import sample  # noqa: E402


class Console(terminal.SampleCase):
    def form(self, rows=25):
        pane = self.start(["A.CTL"], rows=rows)
        pane.wait_for("Press Any Key to Proceed")
        pane.keys(" ")
        pane.wait_cursor(25, 7)
        return pane

    def test_ctrl_z_then_fg(self):
        pane = self.form()
        pane.keys("1")
        pane.key("Enter")
        pane.keys("TEST")
        pane.wait_cursor(29, 8)
        pane.key("C-z")
        # Stopped: the terminal is as the shell expects it, cursor shown.
        pane.wait(lambda: pane.modes_now() == pane.modes("before"),
                  "the modes to be restored")
        self.assertTrue(pane.cursor()[2], "the cursor is shown")
        pane.blank()
        # fg: raw again, and the whole screen drawn again.
        os.killpg(os.getpgid(pane.pid()), signal.SIGCONT)
        pane.wait_for(" Echo Tag             : TEST", row=8)
        pane.wait_cursor(29, 8)
        words = pane.modes_now().split()
        self.assertIn("-icanon", words)
        self.assertIn("-echo", words)
        self.assertEqual(pane.row(7), " Type of Base         : EchoMail")
        self.assertEqual(pane.row(3), "Enter the values for the following fields:")
        pane.keys("ECHO")
        pane.key("Enter")
        pane.wait_cursor(25, 9)
        self.assertEqual(pane.row(8), " Echo Tag             : TESTECHO")
        pane.key("C-c")
        self.assertEqual(pane.status(), 130)
        self.assertModesRestored(pane)

    def test_ctrl_backslash_ends_like_ctrl_c(self):
        pane = self.form()
        pane.keys("1")
        pane.key("Enter")
        pane.wait_cursor(25, 8)
        pane.key("C-\\")
        self.assertEqual(pane.status(), 130)
        self.assertModesRestored(pane)
        self.assertTrue(pane.cursor()[2], "the cursor is shown again")
        self.assertEqual(self.files(), ["tollivan.cfg"])

    def test_ctrl_l_draws_again_and_is_not_stored(self):
        pane = self.form()
        pane.keys("1")
        pane.key("Enter")
        pane.keys("TEST")
        pane.wait_cursor(29, 8)
        pane.blank()
        pane.key("C-l")
        pane.wait_for(" Echo Tag             : TEST", row=8)
        self.assertEqual(pane.row(7), " Type of Base         : EchoMail")
        pane.wait_cursor(29, 8)
        pane.keys("ECHO")
        pane.key("Enter")
        pane.wait_cursor(25, 9)
        self.assertEqual(pane.row(8), " Echo Tag             : TESTECHO")

    def test_moving_and_function_keys_never_reach_an_answer(self):
        pane = self.form()
        pane.keys("1")
        pane.key("Enter")
        pane.keys("TEST")
        pane.wait_cursor(29, 8)
        pane.key("Up", "Down", "PPage", "NPage", "Home", "End", "Left", "F1",
                 "F5")
        pane.keys("ECHO")
        pane.key("Enter")
        pane.wait_cursor(25, 9)
        self.assertEqual(pane.row(8), " Echo Tag             : TESTECHO")

    def test_wide_characters_take_two_columns(self):
        pane = self.form()
        pane.keys("1")
        pane.key("Enter")
        pane.wait_cursor(25, 8)
        # Two ideographs, then a narrow letter and a combining accent.
        pane.keys("\u6f22\u5b57xe\u0301z")
        pane.wait_cursor(32, 8)
        self.assertEqual(pane.row(8),
                         " Echo Tag             : \u6f22\u5b57xe\u0301z")
        # Backspace takes one character off: the z, the accent, the e.
        pane.key("BSpace", "BSpace", "BSpace")
        pane.wait_cursor(30, 8)
        pane.keys("y")
        pane.wait_cursor(31, 8)
        self.assertEqual(pane.row(8), " Echo Tag             : \u6f22\u5b57xy")

    def area_on(self, rows):
        """One area whose form reaches row 25: four attribute words and the
        origin option. Gives the screens at the AKA and the origin line
        questions, and the area file."""
        pane = self.form(rows)
        for answer in ["1", "TESTECHO", "", "", "", "Long echo", "1234", "",
                       "", "7"]:
            if answer:
                pane.keys(answer)
            pane.key("Enter")
        pane.wait_for("Enter Aka Number")
        pane.wait_cursor(22, 21)
        aka = pane.rows()
        pane.keys("0")
        pane.key("Enter")
        pane.wait_cursor(22, 22)
        origin = pane.rows()
        pane.keys("The Example BBS")
        pane.key("Enter")
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("Y")
        pane.wait_for("Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        with open(self.path("A.CTL"), "rb") as f:
            block = f.read()
        os.remove(self.path("A.CTL"))
        return aka, origin, block

    def test_a_24_row_terminal_behaves_as_25_rows(self):
        aka, origin, block = self.area_on(25)
        self.assertEqual(aka[20], " Enter Aka Number  :")
        self.assertEqual(aka[24], "         : The Example BBS")
        aka24, origin24, block24 = self.area_on(24)
        # The cursor is above row 25: rows 1 to 24 show, on their rows.
        self.assertEqual(aka24[:24], aka[:24])
        self.assertEqual(origin24[:24], origin[:24])
        self.assertEqual(block24, block)
        self.assertIn(harness.native(b"\nArea TESTECHO\n"), block)

    def test_shrink_and_grow(self):
        pane = self.start([])
        pane.wait_for("Press Any Key to Proceed", row=21)
        pane.resize(70, 20)
        pane.wait(lambda: pane.row(1) == "Tollivan needs a terminal of at "
                  "least 80 columns and 24 rows" and not any(pane.rows()[1:]),
                  "the one line on top")
        pane.resize(80, 25)
        pane.wait_for("Press Any Key to Proceed", row=21)
        self.assertEqual(pane.at(31, 9, 14), "TOLLIVAN v.010")
        pane.keys("x")
        pane.wait_for("Press and key to continue...")
        self.assertEqual(pane.row(3),
                         " Syntax for using TOLLIVAN.EXE is as follows:")

    def test_term_dumb_gets_plain_text(self):
        record = os.path.join(self.control, "typescript")
        pane = self.start(["A.CTL"], env={"TERM": "dumb"}, record=record)
        pane.wait_for("Press Any Key to Proceed")
        pane.keys("x")
        for answer in ["1", "TESTECHO"]:
            pane.keys(answer)
            pane.key("Enter")
        pane.wait_for("Message Base Name")
        pane.key("C-c")
        self.assertEqual(pane.status(), 130)
        self.assertModesRestored(pane)
        with open(record, "rb") as f:
            sent = f.read()
        self.assertIn(b"Press Any Key to Proceed", sent)
        self.assertIn(b"Echo Tag             : TESTECHO", sent)
        self.assertNotIn(b"\x1b", sent)


class ClosedOutput(terminal.Case):
    def test_a_reader_gone_does_not_end_the_run(self):
        # Standard output is a pipe whose reader has gone before the first
        # write: the answers are still read and the confirmed area written.
        sample.lay_out(self.dir)
        keys = b"x1\rTESTECHO\r\r\r\rTest area\r\r\r\r\r\ry1"
        r, w = os.pipe()
        os.close(r)
        try:
            p = subprocess.run(harness.command("A.CTL", "SQUISH.CFG"),
                               input=keys, stdout=w, stderr=subprocess.PIPE,
                               cwd=self.dir, timeout=60)
        finally:
            os.close(w)
        self.assertEqual(p.returncode, 1)
        self.assertIn(harness.native(b"\nArea TESTECHO\n"), self.read("A.CTL"))
        self.assertIn(b"TESTECHO", self.read("SQUISH.CFG"))


if __name__ == "__main__":
    terminal.main()
