"""Screens that help, on a real terminal: a code page's text shown in the
terminal's UTF-8 and typed text written in the code page, a character it
lacks refused; the pick list on a terminal of 132 x 43 with its keys c and
L; and a dumb terminal that keeps its choices."""
import os

import terminal
import harness  # noqa: E402  (on the path terminal puts it on)
import sample  # noqa: E402

UTF8 = {"LC_ALL": "C.UTF-8"}
CP866_LIST = ("RU.FIDO    Фидонет по-русски\n"
              "RU.HUMOR   Юмор и анекдоты\n").encode("cp866")
LIST = "".join("ECHO%02d    Echo number %d\n" % (i, i) for i in range(1, 46))
LONG_KEYS = (" Space choose  a all  n none  /mask  c chosen  Enter done  "
             "Esc quit  j/k PgUp/Dn Home/End")


class CodePages(terminal.SampleCase):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", sample.CONFIG + b"Charset    CP866\n")

    def intro(self, args, **kw):
        pane = self.start(args, env=UTF8, **kw)
        pane.wait_for("Press Any Key to Proceed")
        pane.keys(" ")
        return pane

    def test_a_cp866_list_is_shown_in_the_terminals_utf8(self):
        self.write("LIST.NA", CP866_LIST)
        pane = self.intro(["-l", "LIST.NA", "A.CTL"])
        pane.wait_for(" Chosen: 0 of 2", row=24)
        self.assertEqual(pane.row(3), ">  RU.FIDO   Фидонет по-русски")
        self.assertEqual(pane.row(4), "   RU.HUMOR  Юмор и анекдоты")
        pane.keys(" ")
        pane.wait_for(" Chosen: 1 of 2", row=24)
        pane.key("Enter")
        pane.wait_for(" Echo Tag             : 1 echo from LIST.NA", row=8)
        for _ in range(7):
            pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("y")
        pane.wait_for("Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        # The block gets the list's own bytes.
        self.assertIn(harness.native(
            b"        MsgInfo         " +
            "Фидонет по-русски".encode("cp866") + b"\n"), self.read("A.CTL"))

    def test_typed_cyrillic_is_written_in_cp866_and_a_character_it_lacks_is_refused(
            self):
        record = os.path.join(self.control, "typescript")
        pane = self.intro(["A.CTL"], record=record)
        pane.wait_cursor(25, 7)
        for answer, row in (("1", 8), ("TESTECHO", 9), ("", 10), ("", 11),
                            ("", 12)):
            if answer:
                pane.keys(answer)
            pane.key("Enter")
            pane.wait_cursor(25, row)
        pane.keys("Привет")
        pane.wait_cursor(31, 12)
        self.assertEqual(pane.row(12), " Description of Area  : Привет")
        pane.keys("é")  # no character of CP866
        pane.wait_for(" Description of Area  : Привет Not in CP866", row=12)
        self.assertEqual(pane.cursor()[:2], (31, 12))
        pane.keys("!")
        pane.wait_for(" Description of Area  : Привет!", row=12)
        self.assertEqual(pane.row(12), " Description of Area  : Привет!")
        for _ in range(6):
            pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("y")
        pane.wait_for("Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        self.assertEqual(self.read("A.CTL"),
                         sample.block(b"\x8f\xe0\xa8\xa2\xa5\xe2!"))
        with open(record, "rb") as f:
            self.assertIn(b"\a", f.read())


class LargePickList(terminal.SampleCase):
    def test_the_list_fills_132_by_43_and_c_and_l_show_the_chosen(self):
        self.write("LIST.NA", LIST)
        pane = self.start(["-l", "LIST.NA", "A.CTL"], rows=43, cols=132)
        pane.wait_for("Press Any Key to Proceed")
        pane.keys(" ")
        pane.wait_for(" Chosen: 0 of 45", row=43)
        self.assertEqual(pane.row(1), " LIST.NA: 45 echoes")
        self.assertEqual(pane.row(3), ">  ECHO01  Echo number 1")
        self.assertEqual(pane.row(41), "   ECHO39  Echo number 39")
        self.assertEqual(pane.row(42), LONG_KEYS)
        pane.keys("j jj ")
        pane.wait_for(" Chosen: 2 of 45", row=43)
        # c: the chosen only, the current one kept; c again: all.
        pane.keys("c")
        pane.wait_for(" LIST.NA: the 2 chosen of 45 echoes (c shows all)",
                      row=1)
        self.assertEqual(pane.row(3), " * ECHO02  Echo number 2")
        self.assertEqual(pane.row(4), ">* ECHO05  Echo number 5")
        self.assertEqual(pane.row(5), "")
        pane.wait_cursor(1, 4)
        pane.keys("c")
        pane.wait_for(" LIST.NA: 45 echoes", row=1)
        pane.wait_cursor(1, 7)
        self.assertEqual(pane.row(7), ">* ECHO05  Echo number 5")
        # A resize draws the list again at the new size.
        pane.resize(100, 30)
        pane.wait_for(" Chosen: 2 of 45", row=30)
        self.assertEqual(pane.row(29), LONG_KEYS)
        self.assertEqual(pane.row(28), "   ECHO26  Echo number 26")
        pane.resize(132, 43)
        pane.wait_for(" Chosen: 2 of 45", row=43)
        self.assertEqual(pane.row(7), ">* ECHO05  Echo number 5")
        pane.keys("a")
        pane.wait_for(" Chosen: 45 of 45", row=43)
        pane.key("Enter")
        pane.wait_for(" Echo Tag             : 45 echoes from LIST.NA", row=8)
        for _ in range(7):
            pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        areas = [r for r in pane.rows() if r.startswith(" Areas: ")]
        self.assertEqual(len(areas), 1)
        self.assertTrue(areas[0].startswith(" Areas: ECHO01, ECHO02, "))
        self.assertTrue(areas[0].endswith(" more (L lists them)"), areas[0])
        # L: every chosen tag, then back to the question.
        pane.keys("L")
        pane.wait_for(" Areas 1 to 45 of 45", row=1)
        self.assertEqual(pane.row(3), " ECHO01  ECHO21  ECHO41")
        self.assertEqual(pane.row(7), " ECHO05  ECHO25  ECHO45")
        self.assertEqual(pane.row(22), " ECHO20  ECHO40")
        self.assertEqual(pane.row(23), " Any key: back")
        pane.keys("x")
        pane.wait_for(" Echo Tag             : 45 echoes from LIST.NA", row=8)
        self.assertIn(areas[0], pane.rows())
        pane.keys("y")
        pane.wait_for("Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        self.assertEqual(self.read("A.CTL").count(b"\nArea ECHO"), 45)


class DumbTerminal(terminal.SampleCase):
    def test_each_question_with_choices_prints_them_first(self):
        record = os.path.join(self.control, "typescript")
        pane = self.start(["A.CTL"], env={"TERM": "dumb"}, record=record)
        pane.wait_for("Press Any Key to Proceed")
        pane.keys("x")
        pane.wait_for("1 EchoMail  2 Local")
        for answer, then in (
                ("1", "Echo Tag"), ("TESTECHO", "Message Base Name"),
                ("", "Message Access"), ("", "Keys to require"),
                ("", "Description of Area"),
                ("", "1 Public Only  2 Private Only  3 Read-Only  "
                     "4 Public and Private"),
                ("", "Messages to Keep"), ("", "1 SQUISH  2 *.MSG"),
                ("", "1 Alias  2 Anonymous"), ("", "Path")):
            if answer:
                pane.keys(answer)
            pane.key("Enter")
            pane.wait_for(then)
        pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("y")
        pane.wait_for("Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        with open(record, "rb") as f:
            sent = f.read().replace(b"\r\n", b"\n")
        for choices, question in (
                (b"1 EchoMail  2 Local", b" Type of Base         : 1"),
                (b"1 Public Only  2 Private Only  3 Read-Only  "
                 b"4 Public and Private", b" Attribute for Area   : "),
                (b"1 SQUISH  2 *.MSG", b" Format of Base       : "),
                (b"1 Alias  2 Anonymous  3 High Bit Allowed  4 MsgBarricade  "
                 b"5 MsgOverride  6 No RealName Kludge  7 Origin  "
                 b"8 Renum Days  9 Use RealName", b" Extra Options        : ")):
            self.assertIn(b"\n" + choices + b"\n" + question, sent)
        self.assertNotIn(b"\x1b", sent)
        self.assertNotIn(b"Your choices are", sent)

    def test_the_echoes_of_a_list_are_printed_before_the_choice(self):
        self.write("LIST.NA", LIST[:3 * len("ECHO01    Echo number 1\n")])
        pane = self.start(["-l", "LIST.NA", "A.CTL"], env={"TERM": "dumb"})
        pane.wait_for("Press Any Key to Proceed")
        pane.keys("x")
        pane.wait_for("Echo tags to define")
        rows = pane.rows()
        at = [i for i, r in enumerate(rows) if "Echo tags to define" in r][0]
        self.assertEqual(rows[at - 4:at], ["  ECHO01  Echo number 1",
                                           "  ECHO02  Echo number 2",
                                           "  ECHO03  Echo number 3", ""])
        pane.keys("ECHO02")
        pane.key("Enter")
        pane.wait_for("Message Access")
        pane.key("C-c")
        self.assertEqual(pane.status(), 130)
        self.assertEqual(self.read("A.CTL") if os.path.exists(
            self.path("A.CTL")) else b"", b"")


if __name__ == "__main__":
    terminal.main()
