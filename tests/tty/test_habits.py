"""A sysop's habits on a real terminal: setup keeps what is there, a
correction keeps what was typed, the Enter after a single key belongs to
it, a panel gives back what it covered, the origin's example leaves nothing
behind, and a stored request says where it went."""
import os

import terminal
import harness  # noqa: E402  (on the path terminal puts it on)
import sample  # noqa: E402

HINT = " Press RETURN to use the default value given TOLLIVAN.CFG"


class Habits(terminal.SampleCase):
    def form(self, args=("A.CTL",), rows=25):
        pane = self.start(list(args), rows=rows)
        pane.wait_for("Press Any Key to Proceed")
        pane.keys(" ")
        pane.wait_cursor(25, 7)
        return pane

    def answer(self, pane, text, col, row):
        """Types an answer and Enter; waits for the cursor at (col, row)."""
        if text:
            pane.keys(text)
        pane.key("Enter")
        pane.wait_cursor(col, row)

    def setup(self):
        pane = self.start(["setup"])
        pane.wait_for("Press Any Key to Proceed")
        pane.keys(" ")
        pane.wait_for("Just press <ENTER> to keep", row=6)
        return pane

    # 1 ------------------------------------------------------------------

    def test_setup_offers_the_file_and_enter_through_keeps_it_whole(self):
        pane = self.setup()
        self.assertEqual(pane.row(6), " Message Access        : NORMAL" +
                         " " * 15 + "Just press <ENTER> to keep")
        self.assertEqual(pane.row(7), " " * 46 + "the value shown")
        pane.wait_cursor(32, 6)  # after the value
        self.answer(pane, "", 27, 7)  # Attribute: its digit, cursor after
        self.assertEqual(pane.row(7)[:46].rstrip(), " Attribute for Area    : 4")
        self.assertEqual(pane.row(6)[:46].rstrip(),
                         " Message Access        : NORMAL")
        # Every other entry, the primary address, the count, the AKA.
        for _ in range(17):
            pane.key("Enter")
        pane.wait_for("How many AKA's do you have : 1")
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        self.assertIn("  1:234/56          1:234/1             AreaFix        "
                      "DEMOPASS       H", pane.rows())
        self.assertEqual(self.read("tollivan.cfg"), sample.CONFIG)
        pane.keys("Y")
        self.assertEqual(pane.status(), 1)
        self.assertEqual(self.read("tollivan.cfg"), sample.CONFIG)

    def test_setup_one_value_changed_and_one_emptied(self):
        pane = self.setup()
        pane.wait_cursor(32, 6)
        pane.keys("S")  # the first key clears the value
        pane.wait_cursor(27, 6)
        self.assertEqual(pane.row(6)[:46].rstrip(),
                         " Message Access        : S")
        pane.keys("ysop")
        pane.key("Enter")
        pane.wait_cursor(27, 7)
        pane.key("Enter")  # attribute kept
        pane.wait_cursor(28, 8)  # Keys "AB", on the row of the last word
        pane.keys("-")
        pane.key("Enter")
        for _ in range(16):
            pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("Y")
        self.assertEqual(pane.status(), 1)
        want = sample.CONFIG.replace(b"Access     NORMAL",
                                       b"Access     Sysop")
        want = want.replace(b"Keys       AB", b";Keys       ")
        self.assertEqual(self.read("tollivan.cfg"), want)

    # 2 ------------------------------------------------------------------

    def test_n_offers_every_answer_of_the_pass(self):
        pane = self.form()
        self.answer(pane, "1", 25, 8)
        self.answer(pane, "TYPO", 25, 9)
        self.answer(pane, "", 25, 10)
        self.answer(pane, "", 25, 11)
        self.answer(pane, "", 25, 12)
        self.answer(pane, "Desc", 25, 13)
        for row in (14, 15, 16, 17):
            self.answer(pane, "", 25, row)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("n")
        pane.key("Enter")  # n's own
        pane.wait_cursor(25, 7)
        self.assertEqual(pane.row(5), HINT)  # the type now has a default
        self.answer(pane, "", 25, 8)
        self.assertEqual(pane.row(7)[:47].rstrip(),
                         " Type of Base         : EchoMail")
        self.assertEqual(pane.row(5), HINT)
        self.answer(pane, "FIXED", 25, 9)
        self.answer(pane, "", 25, 10)  # the name follows the corrected tag
        self.assertEqual(pane.row(9), " Message Base Name    : FIXED")
        self.answer(pane, "", 25, 11)
        self.answer(pane, "", 25, 12)
        self.assertEqual(pane.row(5), HINT)  # the description offered
        self.answer(pane, "", 25, 13)
        self.assertEqual(pane.row(12)[:46].rstrip(),
                         " Description of Area  : Desc")
        for row in (14, 15, 16, 17):
            self.answer(pane, "", 25, row)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("y")
        pane.wait_for("Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        block = self.read("A.CTL")
        self.assertIn(harness.native(b"Area FIXED\n"), block)
        self.assertIn(harness.native(b"MsgInfo         Desc\n"), block)
        self.assertNotIn(b"TYPO", block)

    # 3 ------------------------------------------------------------------

    def test_the_enter_after_a_single_key_belongs_to_it(self):
        pane = self.form()
        for text, row in (("1", 8), ("TESTECHO", 9)):
            self.answer(pane, text, 25, row)
        for row in range(10, 18):
            self.answer(pane, "", 25, row)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("n")
        pane.key("Enter")  # n's own: the form waits, nothing refused
        pane.wait_cursor(25, 7)
        self.assertNotIn("Illegal choice", "\n".join(pane.rows()))
        for row in range(8, 18):
            self.answer(pane, "", 25, row)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("y")
        pane.key("Enter")
        pane.key("Enter")  # Enter is no answer at the menu
        pane.wait_for("Select Choice:")
        self.assertNotIn("Invalid Selection", "\n".join(pane.rows()))
        pane.keys("1")
        pane.key("Enter")
        self.assertEqual(pane.status(), 1)
        self.assertIn(harness.native(b"Area TESTECHO\n"), self.read("A.CTL"))

    # 4 ------------------------------------------------------------------

    def test_a_panel_gives_back_what_it_covered(self):
        tag = "A.VERY.LONG.ECHO.TAG.OF.30.CHR"
        info = "A description long enough to run under the panel"
        pane = self.form()
        self.answer(pane, "1", 25, 8)
        self.answer(pane, tag, 25, 9)
        self.answer(pane, "", 25, 10)
        self.answer(pane, "", 25, 11)
        self.answer(pane, "", 25, 12)
        self.answer(pane, info, 25, 13)
        # The attribute waits: its panel stands over the description's end.
        self.assertEqual(pane.row(12)[47:68], "4  Public and Private")
        self.answer(pane, "3", 25, 14)
        for r, text in ((8, " Echo Tag             : " + tag),
                        (9, " Message Base Name    : " + tag),
                        (12, " Description of Area  : " + info)):
            self.assertEqual(pane.row(r), text, "row %d" % r)
        pane.blank()
        pane.key("C-l")
        pane.wait_for(info, row=12)
        self.assertEqual(pane.row(8), " Echo Tag             : " + tag)
        for row in (15, 16, 17):
            self.answer(pane, "", 25, row)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        self.assertEqual(pane.row(9), " Message Base Name    : " + tag)
        self.assertEqual(pane.row(12), " Description of Area  : " + info)

    # 5 ------------------------------------------------------------------

    def test_the_origin_example_leaves_nothing_at_24_and_25_rows(self):
        for rows in (25, 24):
            with self.subTest(rows=rows):
                pane = self.form(rows=rows)
                pane.keys("1\rTESTECHO\r\r\r\r" + "D" * 70 + "\r1234\r\r\r7\r")
                pane.wait_for("Enter Aka Number")
                pane.keys("1\rMy BBS\r\r")
                pane.wait_for("Are the above values correct?")
                screen = "\n".join(pane.rows())
                self.assertNotIn("Example", screen)
                self.assertNotIn("The Example BBS", screen)
                self.assertNotIn("Enter Origin Line", screen)
                pane.keys("y1")
                self.assertEqual(pane.status(), 1)
                os.remove(self.path("A.CTL"))

    # 6 ------------------------------------------------------------------

    def test_a_stored_request_says_where_it_went(self):
        pane = self.form()
        pane.keys("1\rTESTECHO\r" + "\r" * 9 + "y")
        pane.wait_for("Select Choice:")
        pane.keys("4")
        pane.wait_cursor(25, 7)
        pane.keys("1\rSECOND\r" + "\r" * 9 + "y")
        pane.wait_for("Select Choice:")
        pane.keys("3")
        self.assertEqual(pane.status(), 1)
        rows = pane.rows()
        self.assertIn(" Stored as netmail/2.msg", rows)
        at = rows.index(" Stored as netmail/2.msg")
        self.assertEqual(rows[at - 1], "Select Choice: 3")
        self.assertIn("Thanks for using Tollivan version .010", rows[at:])
        self.assertEqual(sorted(os.listdir(self.path("netmail"))),
                         ["1.msg", "2.msg"])


if __name__ == "__main__":
    terminal.main()
