"""The Windows build in a console, under wine in a tmux pane: the keys typed
reach the form and the files come out byte for byte, Ctrl-C ends the run
with 130 and the terminal as it was, and a console smaller than 80 x 24
ends it with 4. Wine's console redraws the form in its own way, so the
screen is not read here; what only a real Windows console shows is left to
one (see README.md, Windows)."""
import os
import time

import terminal
import sample  # noqa: E402  (on the path terminal puts it on)

class WindowsConsole(terminal.SampleCase):
    def type_slowly(self, pane, *keys):
        """One key or answer at a time, as a sysop types: wine's console
        takes them in as they come."""
        for k in keys:
            pane.keys(k)
            time.sleep(0.3)

    def test_the_keys_typed_write_the_files_byte_for_byte(self):
        pane = self.start(["AREAS.CTL", "SQUISH.CFG"])
        time.sleep(2)  # wine's console comes up
        self.type_slowly(pane, "x", "1", "\r", "TEST")
        # The console gives these keys to the form as a terminal's sequences,
        # which the form drops.
        for name in ("Up", "Down", "PPage", "NPage", "Home", "End", "F5"):
            pane.key(name)
            time.sleep(0.3)
        self.type_slowly(pane, "ECHO", "\r", "\r", "\r", "\r",
                         "Test \u00e9cho", "\r", "\r", "\r", "\r", "\r",
                         "\r", "y", "3")
        self.assertEqual(pane.status(), 1)
        self.assertEqual(self.read("AREAS.CTL"),
                         sample.block(b"Test \xc3\xa9cho"))
        self.assertEqual(self.read("SQUISH.CFG"), sample.ECHOAREA)
        self.assertEqual(self.files(), ["AREAS.CTL", "SQUISH.CFG",
                                        os.path.join("netmail", "1.msg"),
                                        "tollivan.cfg"])
        self.assertModesRestored(pane)

    def test_the_moving_keys_choose_in_the_pick_list(self):
        self.write("LIST.NA", "".join("ECHO%d Echo %d\n" % (n, n)
                                      for n in range(1, 6)))
        pane = self.start(["-l", "LIST.NA", "AREAS.CTL"])
        time.sleep(2)
        self.type_slowly(pane, "x")
        # Down three rows and up one: ECHO3; a page down: the last, ECHO5;
        # a page up moves without choosing. (Wine's console in tmux does not
        # turn tmux's Home and End into keys, so they are not typed here.)
        for name in ("Down", "Down", "Down", "Up", "Space", "NPage", "Space",
                     "PPage"):
            pane.key(name)
            time.sleep(0.3)
        self.type_slowly(pane, "\r", *["\r"] * 7, "y", "1")
        self.assertEqual(pane.status(), 1)
        areas = self.read("AREAS.CTL")
        self.assertEqual(areas.count(b"\nArea "), 2, areas)
        self.assertIn(b"\nArea ECHO3\r\n", areas)
        self.assertIn(b"\nArea ECHO5\r\n", areas)
        self.assertModesRestored(pane)

    def test_ctrl_c_ends_with_130_and_writes_nothing(self):
        pane = self.start(["AREAS.CTL"])
        time.sleep(2)
        self.type_slowly(pane, "x", "1", "\r", "TESTECHO")
        pane.key("C-c")
        self.assertEqual(pane.status(), 130)
        self.assertEqual(self.files(), ["tollivan.cfg"])
        self.assertModesRestored(pane)

    def test_a_console_smaller_than_80_by_24_ends_with_4(self):
        pane = self.start(["AREAS.CTL"], rows=20)
        self.assertEqual(pane.status(), 4)
        pane.wait_for("Tollivan needs a terminal of at least 80 columns "
                      "and 24 rows")
        self.assertEqual(self.files(), ["tollivan.cfg"])


if __name__ == "__main__":
    terminal.main()
