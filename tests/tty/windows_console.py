"""The Windows build in a console, under wine in a tmux pane: the keys typed
reach the form and the files come out byte for byte, Ctrl-C ends the run
with 130 and the terminal as it was, and a console smaller than 80 x 24
ends it with 4. Wine's console redraws the form in its own way (its rows
come out broken), so the screen is not checked here; each step only waits
until a text that the program shows once it has taken the step's keys is
on it. What only a real Windows console shows is left to one (see
README.md, Windows)."""
import os

import terminal
import sample  # noqa: E402  (on the path terminal puts it on)

# The moving and function keys, which the console gives the form as a
# terminal's sequences and the form drops. (Wine's console in tmux does not
# turn tmux's Home and End into keys, so the pick list gets none.)
MOVING = ["Up", "Down", "PPage", "NPage", "Home", "End", "F5"]

# The area form from its first question on, as (keys, shown): the keys
# typed (text, or a list of tmux key names) and a text the screen shows
# once the form has taken them. The sample configuration's defaults are
# taken with Enter.
BEGIN_ECHO = [("1", ": 1"), ("\r", ": EchoMail"), ("TEST", "TEST")]
REST_OF_ECHO = [("\r", "Pressing ENTER will use the Echo Tag value"),
                ("\r", "Message Access"),
                ("\r", "Keys to require"),
                ("\r", "Description of Area"),
                ("Test \u00e9cho", "Test \u00e9cho"),
                ("\r", "Public Only"),
                ("\r", "Messages to Keep"),
                ("\r", "Squish"),
                ("\r", "MsgBarricade"),
                ("\r", "Path"),
                ("\r", "Are the above values correct?"),
                ("y", "Select Choice:")]


class WindowsConsole(terminal.SampleCase):
    def type_steps(self, pane, steps):
        """Types each step's keys, then waits until the screen shows the
        step's text: the form has taken the keys and drawn its answer
        before the next ones come, so wine's console draws the same screens
        on every run."""
        for keys, shown in steps:
            if isinstance(keys, list):
                pane.key(*keys)
            else:
                pane.keys(keys)
            pane.wait_for(shown)

    def test_the_keys_typed_write_the_files_byte_for_byte(self):
        pane = self.start(["AREAS.CTL", "SQUISH.CFG"])
        pane.wait_for("Press Any Key to Proceed")
        self.type_steps(pane, [("x", "Type of Base")] + BEGIN_ECHO)
        # The moving keys show nothing; only ECHO follows TEST in the answer.
        pane.key(*MOVING)
        self.type_steps(pane, [("ECHO", "TESTECHO")] + REST_OF_ECHO)
        pane.keys("3")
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
        pane.wait_for("Press Any Key to Proceed")
        # Down three rows and up one: ECHO3; a page down: the last, ECHO5;
        # a page up moves without choosing. The current echo is marked '>'.
        self.type_steps(pane, [
            ("x", "LIST.NA: 5 echoes"),
            (["Down", "Down"], ">  ECHO3"),
            (["Down"], ">  ECHO4"),
            (["Up"], ">  ECHO3"),
            (["Space"], "* ECHO3"),
            (["NPage", "Space", "PPage", "Enter"], "Message Access"),
            ("\r", "Keys to require"),
            ("\r", "Public Only"),
            ("\r", "Messages to Keep"),
            ("\r", "Squish"),
            ("\r", "MsgBarricade"),
            ("\r", "Path"),
            ("\r", "Are the above values correct?"),
            ("y", "Select Choice:")])
        pane.keys("1")
        self.assertEqual(pane.status(), 1)
        areas = self.read("AREAS.CTL")
        self.assertEqual(areas.count(b"\nArea "), 2, areas)
        self.assertIn(b"\nArea ECHO3\r\n", areas)
        self.assertIn(b"\nArea ECHO5\r\n", areas)
        self.assertModesRestored(pane)

    def test_ctrl_c_ends_with_130_and_writes_nothing(self):
        pane = self.start(["AREAS.CTL"])
        pane.wait_for("Press Any Key to Proceed")
        self.type_steps(pane, [("x", "Type of Base")] + BEGIN_ECHO +
                        [("ECHO", "TESTECHO")])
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
