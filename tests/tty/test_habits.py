"""A sysop's habits on a real terminal: setup keeps what is there, a
correction is edited in place, the next area keeps the AKA and origin of
option 7, the Enter after a single key belongs to
it, a panel gives back what it covered, the origin's example leaves nothing
behind, and a stored request says where it went."""
import os

import terminal
import harness  # noqa: E402  (on the path terminal puts it on)
import sample  # noqa: E402

HINT = " Press RETURN to use the default value given TOLLIVAN.CFG"
KEEP = " Press RETURN to keep the value shown"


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

    def test_a_correction_is_edited_in_place(self):
        """After "N" each answer stands in its field with the cursor after
        it: Backspace mends a letter and the rest is kept; Enter keeps an
        answer; a field that had no answer is asked as before."""
        pane = self.form()
        self.answer(pane, "1", 25, 8)
        self.answer(pane, "TYPO", 25, 9)
        self.answer(pane, "", 25, 10)
        self.answer(pane, "", 25, 11)
        self.answer(pane, "", 25, 12)
        self.answer(pane, "FidoNet in Rusia", 25, 13)
        for row in (14, 15, 16, 17):
            self.answer(pane, "", 25, row)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("n")
        pane.key("Enter")  # n's own
        pane.wait_cursor(26, 7)  # after the type's "1"
        self.assertEqual(pane.row(5), KEEP)
        self.assertEqual(pane.row(7)[:47].rstrip(),
                         " Type of Base         : 1")
        self.answer(pane, "", 29, 8)  # after "TYPO"
        self.assertEqual(pane.row(8), " Echo Tag             : TYPO")
        pane.key("BSpace")
        pane.wait_cursor(28, 8)
        self.assertEqual(pane.row(8), " Echo Tag             : TYP")
        self.answer(pane, "E", 25, 9)  # the name followed the tag: blank
        self.assertEqual(pane.row(5), "")
        self.answer(pane, "", 31, 10)  # after NORMAL
        self.assertEqual(pane.row(9), " Message Base Name    : TYPE")
        self.assertEqual(pane.row(5), KEEP)
        self.answer(pane, "", 27, 11)  # after AB
        self.answer(pane, "", 41, 12)  # after the description
        pane.key("BSpace", "BSpace", "BSpace")
        pane.wait_cursor(38, 12)
        pane.keys("ssia")
        pane.wait_for(" Description of Area  : FidoNet in Russia", row=12)
        pane.key("Enter")
        pane.wait_cursor(26, 13)  # the attribute's digit
        for _ in range(5):
            pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        self.assertEqual(pane.row(5), "")
        self.assertEqual(pane.row(12),
                         " Description of Area  : FidoNet in Russia")
        pane.keys("y")
        pane.wait_for("Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        block = self.read("A.CTL")
        self.assertIn(harness.native(b"Area TYPE\n"), block)
        self.assertIn(harness.native(b"MsgInfo         FidoNet in Russia\n"),
                      block)
        self.assertNotIn(b"TYPO", block)

    def test_the_aka_and_origin_of_option_7_are_kept_after_menu_2(self):
        """The next area (menu 2) offers the address entry and origin line
        of the area before, as its other answers, with the default hint;
        Enter takes them, and the block names them."""
        pane = self.form()
        for text, row in (("1", 8), ("ONE", 9), ("", 10), ("", 11), ("", 12),
                          ("", 13), ("", 14), ("", 15), ("", 16)):
            self.answer(pane, text, 25, row)
        pane.keys("7")
        pane.key("Enter")
        pane.wait_for("Enter Aka Number  :")
        pane.keys("1")
        pane.key("Enter")
        pane.wait_cursor(22, 19)
        pane.keys("Our BBS")
        pane.key("Enter")
        pane.wait_cursor(25, 17)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("y")
        pane.wait_for("Select Choice:")
        pane.keys("2")
        pane.wait_cursor(25, 7)
        for text, row in (("1", 8), ("TWO", 9), ("", 10), ("", 11), ("", 12),
                          ("", 13), ("", 14), ("", 15), ("", 16)):
            self.answer(pane, text, 25, row)
        pane.key("Enter")  # option 7 again, by default
        pane.wait_for("Enter Aka Number  :")
        pane.wait_cursor(22, 18)
        self.assertEqual(pane.row(5), HINT)  # the AKA is offered
        pane.key("Enter")
        pane.wait_for("Enter Aka Number  : 1", row=18)
        pane.wait_cursor(22, 19)
        self.assertEqual(pane.row(5), HINT)  # the origin line too
        pane.key("Enter")
        pane.wait_cursor(25, 17)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("y")
        pane.wait_for("Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        blocks = self.read("A.CTL").replace(b"\r\n", b"\n")
        two = blocks[blocks.index(b"Area TWO"):]
        self.assertIn(b"Origin          1 Our BBS\n", two)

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
        pane.wait_cursor(26, 7)  # after the type offered
        self.assertNotIn("Illegal choice", "\n".join(pane.rows()))
        for _ in range(11):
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
