"""The intro and usage screens on a real terminal, and the terminal's modes
after every way the program can end."""
import os
import signal

import terminal


class Screens(terminal.Case):
    def test_intro_then_usage_then_normal_end(self):
        pane = self.start([])
        pane.wait_for("Press Any Key to Proceed", row=21)
        self.assertEqual(pane.at(31, 9, 14), "TOLLIVAN v.010")
        self.assertEqual(pane.at(17, 12, 20), "Compiled on 10/25/93")
        self.assertFalse(pane.cursor()[2], "the intro hides the cursor")
        pane.keys("x")
        pane.wait_for("Press and key to continue...")
        rows = pane.rows()
        self.assertEqual(rows[2], " Syntax for using TOLLIVAN.EXE is as follows:")
        self.assertEqual(
            rows[5], "              TOLLIVAN FILENAME.CTL <SQUISH.CFG> <AREAS.BBS> <config>")
        self.assertEqual(rows[11], "                      TOLLIVAN FILENAME.CTL SQUISH.CFG")
        pane.keys("x")
        self.assertEqual(pane.status(), 1)
        self.assertModesRestored(pane)
        # No alternate screen: the usage text stays once the program is gone.
        self.assertEqual(pane.row(3), " Syntax for using TOLLIVAN.EXE is as follows:")
        self.assertTrue(pane.cursor()[2], "the cursor is shown again")

    def test_a_resize_draws_the_screen_again(self):
        pane = self.start([])
        pane.wait_for("Press Any Key to Proceed", row=21)
        # Blank the terminal behind the program's back: only a redraw of the
        # whole screen brings the intro back.
        tty = pane.tmux("display-message", "-p", "-t", "run",
                        "#{pane_tty}").strip()
        with open(tty, "w") as t:
            t.write("\x1b[H\x1b[2J")
        pane.wait(lambda: not any(pane.rows()), "the pane to go blank")
        pane.tmux("resize-window", "-t", "run", "-x", "100", "-y", "30")
        pane.wait_for("Press Any Key to Proceed", row=21)
        self.assertEqual(pane.at(31, 9, 14), "TOLLIVAN v.010")
        pane.keys("x")
        pane.wait_for("Press and key to continue...", row=24)

    def test_the_modes_while_the_program_runs(self):
        pane = self.start([])
        pane.wait_for("Press Any Key to Proceed", row=21)
        before = pane.modes("before").split()
        for mode in ("icanon", "echo", "icrnl", "ixon", "onlcr"):
            self.assertIn(mode, before)
        # Keys one by one, unechoed, Enter as CR and Ctrl-S as a key; line
        # feeds go out bare, so the screen's model knows where they lead.
        running = pane.modes_now().split()
        for mode in ("-icanon", "-echo", "-icrnl", "-ixon", "-onlcr"):
            self.assertIn(mode, running)
        pane.keys("x")
        pane.wait_for("Press and key to continue...")
        pane.keys("x")
        self.assertEqual(pane.status(), 1)
        self.assertModesRestored(pane)

    def test_terminal_too_small(self):
        pane = self.start(["A.CTL"], rows=20)
        self.assertEqual(pane.status(), 4)
        pane.wait_for("Tollivan needs a terminal of at least 80 columns and 24 rows")
        self.assertModesRestored(pane)
        self.assertEqual(self.files(), [])


class Endings(terminal.Case):
    """Every way out leaves the terminal as it was and writes no file."""

    def at_intro(self, **kw):
        pane = self.start(["A.CTL", "SQUISH.CFG"], **kw)
        pane.wait_for("Press Any Key to Proceed")
        return pane

    def assertCleanEnd(self, pane, status):
        self.assertEqual(pane.status(), status)
        self.assertModesRestored(pane)
        self.assertTrue(pane.cursor()[2], "the cursor is shown again")
        self.assertEqual(self.files(), [])

    def test_ctrl_c(self):
        pane = self.at_intro()
        pane.key("C-c")
        self.assertCleanEnd(pane, 130)

    def test_terminating_signals(self):
        for sig in (signal.SIGHUP, signal.SIGTERM):
            with self.subTest(signal=sig.name):
                pane = self.at_intro()
                os.kill(pane.pid(), sig)
                self.assertCleanEnd(pane, 130)
                pane.kill()

    def test_input_terminal_taken_away(self):
        # The program reads a second terminal; closing it ends the input
        # while the terminal it draws on stays to be inspected.
        pane = self.at_intro(input="in")
        keys = pane.modes_now("in").split()
        self.assertIn("-icanon", keys, "keys are read one by one")
        self.assertIn("-echo", keys)
        self.assertIn("-icrnl", keys, "Enter comes as it is typed")
        # Each terminal gets the modes of its own use only.
        self.assertIn("onlcr", keys)
        self.assertIn("-onlcr", pane.modes_now("run").split())
        self.assertIn("icrnl", pane.modes_now("run").split())
        pane.close_input()
        pane.wait_for("Input ended")
        self.assertCleanEnd(pane, 3)

    def test_piped_input_ends_on_a_terminal(self):
        keys = os.path.join(self.control, "keys")
        with open(keys, "wb") as f:
            f.write(b"x")
        pane = self.start([], input=keys)
        pane.wait_for("Input ended")
        self.assertCleanEnd(pane, 3)


if __name__ == "__main__":
    terminal.main()
