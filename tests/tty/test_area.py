"""The area form, the setup form and the closing menu as a terminal shows
them: the rows and columns the forms promise, panels and hints appearing
and going, and line editing."""

import os

import terminal
import harness  # noqa: E402  (on the path terminal puts it on)
import sample  # noqa: E402

HINT = " Press RETURN to use the default value given TOLLIVAN.CFG"


class AreaForm(terminal.SampleCase):
    def form(self, args=("A.CTL", "SQUISH.CFG")):
        pane = self.start(list(args))
        pane.wait_for("Press Any Key to Proceed")
        pane.keys(" ")
        pane.wait_for("Type of Base", row=7)
        pane.wait_cursor(25, 7)
        return pane

    def answer(self, pane, text, row):
        """Types an answer and Enter; waits for the next prompt's row."""
        if text:
            pane.keys(text)
        pane.key("Enter")
        pane.wait_cursor(25, row)

    def assertPanel(self, pane, rows):
        """Column 48 on; rows maps a row to its panel text ("" for gone)."""
        for row, want in rows.items():
            self.assertEqual(pane.row(row)[47:], want, "row %d" % row)

    def assertHint(self, pane, shown):
        self.assertEqual(pane.row(5), HINT if shown else "")

    def test_a_refused_answer_is_asked_again_in_place_and_a_full_field_rings(
            self):
        record = os.path.join(self.control, "typescript")
        pane = self.start(["A.CTL", "SQUISH.CFG"], record=record)
        pane.wait_for("Press Any Key to Proceed")
        pane.keys(" ")
        pane.wait_cursor(25, 7)
        self.answer(pane, "1", 8)
        pane.keys("MY ECHO")
        pane.key("Enter")
        refusal = (" Echo tags are letters, digits and punctuation, without "
                   "blanks or slashes")
        pane.wait_for(refusal, row=9)
        pane.wait_cursor(25, 8)
        self.assertEqual(pane.row(8), " Echo Tag             :")
        # Three keys past the field's 30: three bells, nothing kept.
        pane.keys("t" * 33)
        pane.wait_for(" Echo Tag             : " + "t" * 30, row=8)
        pane.wait_cursor(55, 8)
        self.answer(pane, "", 9)
        self.assertEqual(pane.row(9), " Message Base Name    :")
        self.answer(pane, "", 10)
        self.answer(pane, "Nor%mal", 10)
        pane.wait_for(" Blanks and ; % [ ] and quotes are not allowed here",
                      row=11)
        self.assertEqual(pane.row(10), " Message Access       :")
        self.answer(pane, "", 11)
        self.assertEqual(pane.row(10), " Message Access       : NORMAL")
        self.assertEqual(pane.row(11), " Keys to require      :")
        pane.key("C-c")
        self.assertEqual(pane.status(), 130)
        with open(record, "rb") as f:
            self.assertEqual(f.read().count(b"\a"), 3)

    def test_whole_area_rows_columns_panels_hints(self):
        pane = self.form()
        rows = pane.rows()
        self.assertEqual(rows[2], "Enter the values for the following fields:")
        self.assertEqual(rows[6][:24], " Type of Base         : ")
        self.assertPanel(pane, {7: "Your choices are:", 8: "", 9: "1 EchoMail",
                                10: "2 Local", 11: "",
                                12: "Enter the number only"})
        self.assertHint(pane, False)

        self.answer(pane, "1", 8)
        self.assertEqual(pane.row(7), " Type of Base         : EchoMail")
        self.assertPanel(pane, {9: "", 10: "", 12: ""})
        self.assertEqual(pane.row(8), " Echo Tag             :")
        self.assertHint(pane, False)

        self.answer(pane, "TESTECHO", 9)
        self.assertEqual(pane.at(38, 7, 42),
                         "Pressing ENTER will use the Echo Tag value")
        self.assertHint(pane, False)
        self.answer(pane, "", 10)
        self.assertEqual(pane.row(7), " Type of Base         : EchoMail")
        self.assertEqual(pane.row(9), " Message Base Name    : TESTECHO")

        # Defaulted fields show the hint while they wait, then their default.
        self.assertEqual(pane.row(10), " Message Access       :")
        self.assertHint(pane, True)
        self.answer(pane, "", 11)
        self.assertEqual(pane.row(10), " Message Access       : NORMAL")
        self.assertHint(pane, True)
        self.answer(pane, "", 12)
        self.assertEqual(pane.row(11), " Keys to require      : AB")
        self.assertHint(pane, False)  # the description has no default
        self.answer(pane, "A test echo", 13)

        self.assertHint(pane, True)
        self.assertPanel(pane, {7: "Your choices are:", 9: "1  Public Only",
                                10: "2  Private Only", 11: "3  Read-Only",
                                12: "4  Public and Private",
                                14: "Enter the number only"})
        self.answer(pane, "", 14)
        self.assertEqual(pane.row(13), " Attribute for Area   : Public and Private")
        self.assertPanel(pane, {7: "", 9: "", 10: "", 11: "", 12: "", 14: ""})

        self.answer(pane, "", 15)
        self.assertEqual(pane.row(14), " Messages to Keep     : 500")
        self.assertPanel(pane, {7: "Your choices are:", 9: "1  Squish",
                                10: "2  *.MSG", 12: "Enter the number only"})
        self.answer(pane, "", 16)
        self.assertEqual(pane.row(15)[:47].rstrip(),
                         " Format of Base       : SQUISH")

        self.assertPanel(pane, {7: "Your choices are:", 9: "1  Alias",
                                10: "2  Anonymous", 11: "3  High Bit Allowed",
                                12: "4  MsgBarricade", 13: "5  MsgOverride",
                                14: "6  No RealName Kludge", 15: "7  Origin",
                                16: "8  Renum Days", 17: "9  Use RealName",
                                19: "Enter any combination of numbers"})
        self.assertHint(pane, True)
        self.answer(pane, "13", 17)
        self.assertPanel(pane, {r: "" for r in range(7, 20)})
        self.assertEqual(pane.row(16), " Extra Options        : 13")
        self.assertHint(pane, True)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?", row=19)
        self.assertEqual(pane.row(17), " Path                 : msgs/")
        self.assertHint(pane, False)

        pane.keys("Y")
        pane.wait_for("Select Choice:")
        self.assertIn("Writing input to A.CTL... Done!", pane.rows())
        self.assertIn("Writing input to SQUISH.CFG... Done!", pane.rows())
        rows = pane.rows()
        at = rows.index(" (1) No, Quit Now")
        self.assertEqual(rows[at - 2], "Would you like to create another entry?")
        self.assertEqual(rows[at + 1:at + 4], [
            " (2) Yes and use the A.CTL and SQUISH.CFG files",
            " (3) No, Quit Now, but create request message to 1:234/1",
            " (4) Yes and create request message to 1:234/1"])
        self.assertEqual(rows[at + 5], "Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        pane.wait_for("Thanks for using Tollivan version .010")
        self.assertModesRestored(pane)
        self.assertEqual(self.read("A.CTL"), sample.block(
            b"A test echo", b"        High Bit Allowed\n"))

    def test_a_taller_terminal_scrolls_the_form_rows_alone(self):
        """On 30 rows the terminal's bottom is not the form's: confirming
        scrolls rows 1 to 25 between margins, and rows 26 on stay blank."""
        record = self.control + "/typescript"
        pane = self.start(["A.CTL", "SQUISH.CFG"], rows=30, record=record)
        pane.wait_for("Press Any Key to Proceed")
        pane.keys(" ")
        pane.wait_cursor(25, 7)
        for text, row in (("1", 8), ("TESTECHO", 9), ("", 10), ("", 11),
                          ("", 12), ("A test echo", 13), ("", 14), ("", 15),
                          ("", 16), ("", 17)):
            self.answer(pane, text, row)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?", row=19)
        pane.keys("Y")
        pane.wait_for("Select Choice:", row=25)
        rows = pane.tmux("capture-pane", "-p", "-t", pane.target).split("\n")
        self.assertEqual(rows[0].rstrip(), " Message Base Name    : TESTECHO")
        self.assertEqual(rows[8].rstrip(), " Path                 : msgs/")
        self.assertEqual(rows[10].rstrip(), "Are the above values correct? Y")
        self.assertEqual(rows[13].rstrip(), "Writing input to A.CTL... Done!")
        self.assertEqual([r.strip() for r in rows[25:30]], [""] * 5)
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        with open(record, "rb") as f:
            self.assertIn(b"\x1b[1;25r", f.read())  # the margins were set

    def test_backspace_and_arrows_edit_answers(self):
        pane = self.form(["A.CTL"])
        self.answer(pane, "1", 8)
        pane.keys("TESTX")
        pane.wait_cursor(30, 8)
        pane.key("BSpace")
        pane.wait_cursor(29, 8)
        self.assertEqual(pane.row(8), " Echo Tag             : TEST")
        self.answer(pane, "ECHO", 9)
        self.answer(pane, "", 10)
        self.answer(pane, "", 11)
        self.answer(pane, "", 12)
        # Arrow and function keys are swallowed whole, not typed; a UTF-8
        # character takes one cell, and Backspace takes it off whole.
        pane.keys("A test")
        pane.key("Left", "Up", "Right", "Down", "Home", "F1")
        pane.keys(" echo \u00e9\u20ac")
        pane.wait_cursor(39, 12)
        self.assertEqual(pane.row(12),
                         " Description of Area  : A test echo \u00e9\u20ac")
        pane.key("BSpace")
        pane.wait_cursor(38, 12)
        self.assertEqual(pane.row(12),
                         " Description of Area  : A test echo \u00e9")
        # Esc, Tab and the other control keys never reach the answer: a
        # Tab is a blank, Ctrl-W takes the last word, Ctrl-U the whole
        # answer, the rest are ignored.
        pane.key("C-a", "Escape", "C-v", "C-g", "Tab")
        pane.keys("x")
        pane.wait_cursor(40, 12)
        self.assertEqual(pane.row(12),
                         " Description of Area  : A test echo \u00e9 x")
        pane.key("C-w")
        pane.wait_cursor(39, 12)
        pane.key("C-w")
        pane.wait_cursor(37, 12)
        self.assertEqual(pane.row(12), " Description of Area  : A test echo")
        pane.key("C-u")
        pane.wait_cursor(25, 12)
        self.assertEqual(pane.row(12), " Description of Area  :")
        pane.keys("one two")
        pane.key("C-w")
        pane.keys("\u00e9")
        pane.wait_cursor(30, 12)
        for row in (13, 14, 15, 16, 17):
            self.answer(pane, "", row)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("Y")
        pane.wait_for("Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        block = self.read("A.CTL")
        self.assertIn(harness.native(b"\nArea TESTECHO\n"), block)
        self.assertIn(
            harness.native(b"\n        MsgInfo         one \xc3\xa9\n"), block)

    def test_ctrl_c_in_the_form_writes_nothing(self):
        pane = self.form()
        self.answer(pane, "1", 8)
        self.answer(pane, "TESTECHO", 9)
        pane.key("C-c")
        self.assertEqual(pane.status(), 130)
        self.assertModesRestored(pane)
        self.assertEqual(self.files(), ["tollivan.cfg"])


class SetupForm(terminal.Case):
    def test_setup_form_and_summary(self):
        pane = self.start(["setup"])
        pane.wait_for("Press Any Key to Proceed")
        pane.keys(" ")
        pane.wait_cursor(26, 6)
        rows = pane.rows()
        self.assertEqual(rows[1], "Enter the values for the following fields:")
        self.assertEqual(rows[3], "These values will be placed in the TOLLIVAN.CFG file")
        self.assertEqual(rows[5], " Message Access        :" + " " * 22
                         + "Just press <ENTER> to not")
        self.assertEqual(rows[6], " " * 46 + "default to a value")
        pane.keys("NORMAL")
        pane.key("Enter")
        pane.wait_cursor(26, 7)
        self.assertEqual(pane.row(6), " Message Access        : NORMAL" + " " * 17
                         + "Your choices are:")
        self.assertEqual(pane.row(7), " Attribute for Area    :")
        self.assertEqual(pane.row(11)[48:], "4  Public and Private")
        self.assertEqual(pane.row(13)[48:], "Enter the number only")
        answers = ["4", "AB", "500", "1", "17", "msgs/", "netmail/",
                   "1:234/56", "1:234/1", "", "PASS", "H", "1",
                   "2:250/10.5", "2:250/1", "AreaFix", "P2", "C"]
        for a in answers:
            if a:
                pane.keys(a)
            pane.key("Enter")
        pane.wait_for("Are the above values correct?", row=18)
        self.assertEqual(pane.rows()[1:16], [
            " Access Level       : NORMAL",
            " Base Attribute     : Public and Private",
            " Keys               : AB",
            " # of Messages      : 500",
            " Base Type          : SQUISH",
            " Extra Options      : Alias",
            "                      Origin",
            "",
            " Path               : msgs/",
            " BasePath           : netmail/",
            "",
            " Your Address      Hub Address         To: Field      Password       Flags",
            "",
            "  1:234/56          1:234/1             AreaFix        PASS           H",
            "  2:250/10.5        2:250/1             AreaFix        P2             C",
        ])
        pane.keys("Y")
        self.assertEqual(pane.status(), 1)
        self.assertModesRestored(pane)
        self.assertEqual(self.files(), ["tollivan.cfg"])


if __name__ == "__main__":
    terminal.main()
