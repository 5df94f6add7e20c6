"""The pick list of an echo-list run as a terminal shows it: within the
first 24 rows, scrolling with the current echo, paging, choosing by Space,
a, n and a tag mask, and Esc, on terminals of 25 and 24 rows."""
import terminal

LIST = "".join("ECHO%02d    Echo number %d\n" % (i, i) for i in range(1, 46))
DEFINED = ("Area ECHO03\r\n"
           "        MsgName         ECHO03\r\n"
           "End Area\r\n")
KEYS = (" Space choose  a/n all/none  /mask  c chosen  Enter done  Esc quit  "
        "j/k PgUp/Dn")


def echo_row(n, current=False, mark=" "):
    return "%s%s ECHO%02d  Echo number %d" % (">" if current else " ",
                                              mark, n, n)


class PickList(terminal.SampleCase):
    def pick(self, rows):
        self.write("LIST.NA", LIST)
        self.write("A.CTL", DEFINED)
        pane = self.start(["-l", "LIST.NA", "A.CTL"], rows=rows)
        pane.wait_for("Press Any Key to Proceed")
        pane.keys(" ")
        pane.wait_for(" Chosen: 0 of 45", row=24)
        return pane

    def assertShows(self, pane, first, current, marks={}):
        """Rows 3 to 22 show echoes first.. on, the current one marked '>'
        and the cursor at its row."""
        for r in range(20):
            n = first + r
            self.assertEqual(pane.row(3 + r),
                             echo_row(n, n == current,
                                      "=" if n == 3 else marks.get(n, " ")),
                             "row %d" % (3 + r))
        self.assertEqual(pane.cursor()[:2], (1, 3 + current - first))

    def choose_and_define(self, rows):
        pane = self.pick(rows)
        self.assertEqual(pane.row(1), " LIST.NA: 45 echoes, = 1 defined")
        self.assertEqual(pane.row(2), "")
        self.assertEqual(pane.row(23), KEYS)
        self.assertShows(pane, 1, 1)

        # Down past the last row: the list scrolls by one row a step.
        pane.keys("j" * 21)
        pane.wait_cursor(1, 22)
        self.assertShows(pane, 3, 22)
        # Space chooses and moves on, scrolling once more; k goes back up.
        pane.keys(" ")
        pane.wait_for(" Chosen: 1 of 45", row=24)
        self.assertShows(pane, 4, 23, {22: "*"})
        pane.keys("k" * 20)
        pane.wait_cursor(1, 3)
        self.assertShows(pane, 3, 3, {22: "*"})
        # Space on a defined echo changes nothing.
        pane.keys(" ")
        pane.wait_cursor(1, 4)
        self.assertEqual(pane.row(24), " Chosen: 1 of 45")

        pane.keys("a")
        pane.wait_for(" Chosen: 44 of 45", row=24)
        self.assertEqual(pane.row(4), echo_row(4, True, "*"))
        pane.keys("n")
        pane.wait_for(" Chosen: 0 of 45", row=24)
        pane.keys("/")
        pane.wait_for(" Tag mask (* and ?):", row=24)
        pane.keys("echo1*")
        pane.key("Enter")
        pane.wait_for(" Chosen: 10 of 45", row=24)
        self.assertEqual(pane.row(12), echo_row(12, False, "*"))
        self.assertEqual(pane.row(1)[:8], " LIST.NA")

        pane.key("Enter")
        pane.wait_for(" Echo Tag             : 10 echoes from LIST.NA", row=8)
        # The sample's defaults for the rest of the form, then quit.
        for _ in range(7):
            pane.key("Enter")
        pane.wait_for("Are the above values correct?")
        pane.keys("y")
        pane.wait_for("Select Choice:")
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        ctl = self.read("A.CTL")
        self.assertEqual(ctl.count(b"\nArea ECHO1"), 10)
        self.assertTrue(ctl.startswith(DEFINED.encode()))

    def test_choosing_on_25_rows(self):
        self.choose_and_define(25)

    def test_choosing_on_24_rows(self):
        self.choose_and_define(24)

    def test_arrow_page_home_and_end_keys(self):
        for rows in (25, 24):
            with self.subTest(rows=rows):
                pane = self.pick(rows)
                # A page down moves 20 echoes on, the list as little as it
                # must; a page up and Home go back to the top.
                pane.key("PageDown")
                pane.wait_cursor(1, 22)
                self.assertShows(pane, 2, 21)
                pane.key("PageUp")
                pane.wait_cursor(1, 3)
                self.assertShows(pane, 1, 1)
                pane.key("End")
                pane.wait_for(echo_row(45, True), row=22)
                self.assertShows(pane, 26, 45)
                pane.key("Home")
                pane.wait_for(echo_row(1, True), row=3)
                self.assertShows(pane, 1, 1)
                pane.key("Down", "Down", "Up")
                pane.wait_cursor(1, 4)
                self.assertShows(pane, 1, 2)
                pane.key("Escape")
                self.assertEqual(pane.status(), 1)
                self.assertEqual(self.read("A.CTL"), DEFINED.encode())

    def test_esc_and_q_end_the_run_with_nothing_written(self):
        for rows, key in [(25, "q"), (24, "Escape"), (25, "Escape")]:
            with self.subTest(rows=rows, key=key):
                pane = self.pick(rows)
                pane.keys("a")
                pane.wait_for(" Chosen: 44 of 45", row=24)
                pane.key(key)
                self.assertEqual(pane.status(), 1)
                self.assertEqual(self.read("A.CTL"), DEFINED.encode())
                self.assertModesRestored(pane)


if __name__ == "__main__":
    terminal.main()
