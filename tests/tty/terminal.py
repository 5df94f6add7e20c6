"""Runs the real tollivan binary in a tmux pane of 80 x 25, types into it and
reads the screen back, as a sysop's terminal would show it.

CTest runs each test class of a script on its own, as
`python3 script.py PATH/TO/tollivan CLASS` (for a Windows build
`python3 script.py --runner wine PATH/TO/tollivan.exe CLASS`):

    import terminal

    class Intro(terminal.Case):
        def test_intro(self):
            pane = self.start(["A.CTL"])
            pane.wait_for("Press Any Key to Proceed")
            pane.keys("x")

    if __name__ == "__main__":
        terminal.main()

Every pane lives on its own tmux server (a private socket), which is killed
when the test ends. The program runs inside a small shell wrapper that
records `stty -a` before and after it, and its exit status, in a control
folder apart from the program's own scratch folder.
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "e2e"))
import harness  # noqa: E402
import sample  # noqa: E402

TIMEOUT = 20  # seconds to wait for a screen; ample under the sanitizers

WRAPPER = r"""
trap 'true' INT QUIT
H=$1; IN=$2; shift 2
stty -a > "$H/before"
sh -c 'echo $$ > "$0/pid"; exec "$@"' "$H" "$@" < "$IN"
echo $? > "$H/status.part"
stty -a > "$H/after"
mv "$H/status.part" "$H/status"
exec sleep 3600
"""


class Pane:
    """One tmux server with two windows: "run", 80 x 25 (or another size),
    where the program runs, and "in", a second terminal that only sleeps. Keys go to "run";
    with input="in" the program reads the other terminal instead, so that
    terminal can be taken away (its input ends) while "run" stays."""

    def __init__(self, control, cwd, argv, rows=25, input=None, cols=80):
        self.control = control
        self.cols, self.height = cols, rows
        # The scratch folder's unique name keeps every server apart.
        self.socket = "%s-%s" % (os.path.basename(os.path.dirname(control)),
                                 os.path.basename(control))
        conf = os.path.join(control, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g status off\n")
        wrapper = os.path.join(control, "wrapper.sh")
        with open(wrapper, "w") as f:
            f.write(WRAPPER)
        self.tmux("-f", conf, "new-session", "-d", "-x", str(cols), "-y",
                  str(rows), "-n", "in", "sleep", "3600")
        self.target = "run"
        if input == "in":
            source = self.tmux("display-message", "-p", "-t", "in",
                               "#{pane_tty}").strip()
        else:
            source = input or "/dev/stdin"
        self.tmux("new-window", "-d", "-n", "run", "-c", cwd, "sh", wrapper,
                  control, source, *argv)

    def tmux(self, *args):
        p = subprocess.run(["tmux", "-u", "-L", self.socket] + list(args),
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if p.returncode != 0:
            raise AssertionError("tmux %s: %s" % (" ".join(args),
                                                  p.stderr.decode()))
        return p.stdout.decode()

    def kill(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def keys(self, *keys, window=None):
        """Types literal text, one send-keys call per argument."""
        for k in keys:
            self.tmux("send-keys", "-t", window or self.target, "-l", k)

    def key(self, *names, window=None):
        """Presses named keys: Enter, BSpace, Left, C-c ..."""
        self.tmux("send-keys", "-t", window or self.target, *names)

    def close_input(self):
        """Takes the "in" terminal away, as when its window is closed."""
        self.tmux("kill-window", "-t", "in")

    def rows(self):
        """The rows of the pane, at least 25, trailing blanks removed (a
        pane of fewer rows gives blank ones for the rest)."""
        out = self.tmux("capture-pane", "-p", "-t", self.target)
        rows = [r.rstrip() for r in out.split("\n")]
        n = max(25, self.height)
        return (rows + [""] * n)[:n]

    def row(self, r):
        """Row r, counted from 1 as the forms count it."""
        return self.rows()[r - 1]

    def at(self, col, r, n):
        """n cells from (col, r), padded with blanks."""
        return self.row(r).ljust(max(80, self.cols))[col - 1:col - 1 + n]

    def cursor(self):
        """(column, row) of the cursor, from 1, and whether it is shown."""
        out = self.tmux("display-message", "-p", "-t", self.target,
                        "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(out[0]) + 1, int(out[1]) + 1, out[2] == "1"

    def wait(self, check, what):
        """Waits until check() holds; fails with the screen otherwise."""
        end = time.monotonic() + TIMEOUT
        while True:
            if check():
                return
            if time.monotonic() > end:
                raise AssertionError("timed out waiting for %s; screen:\n%s"
                                     % (what, "\n".join(self.rows())))
            time.sleep(0.05)

    def wait_for(self, text, row=None):
        """Waits until text is on the screen (on row `row` if given)."""
        def seen():
            rows = self.rows()
            return text in (rows[row - 1] if row else "\n".join(rows))
        self.wait(seen, repr(text))

    def wait_cursor(self, col, row):
        self.wait(lambda: self.cursor()[:2] == (col, row),
                  "the cursor at (%d, %d)" % (col, row))

    def status(self):
        """Waits for the program to end; gives its exit status."""
        path = os.path.join(self.control, "status")
        self.wait(lambda: os.path.exists(path), "the program to end")
        with open(path) as f:
            return int(f.read())

    def pid(self):
        path = os.path.join(self.control, "pid")
        self.wait(lambda: os.path.exists(path), "the program to start")
        with open(path) as f:
            return int(f.read())

    def tty(self, window="run"):
        return self.tmux("display-message", "-p", "-t", window,
                         "#{pane_tty}").strip()

    def modes_now(self, window="run"):
        """The terminal's modes as `stty -a` gives them now."""
        with open(self.tty(window)) as t:
            return subprocess.run(["stty", "-a"], stdin=t, check=True,
                                  stdout=subprocess.PIPE).stdout.decode()

    def blank(self):
        """Blanks the terminal behind the program's back: only a redraw of
        the whole screen brings its text back."""
        with open(self.tty(), "w") as t:
            t.write("\x1b[H\x1b[2J")
        self.wait(lambda: not any(self.rows()), "the pane to go blank")

    def resize(self, cols, rows):
        self.cols, self.height = cols, rows
        self.tmux("resize-window", "-t", self.target, "-x", str(cols),
                  "-y", str(rows))

    def modes(self, when):
        """The terminal's modes, as `stty -a` put them, before or after."""
        with open(os.path.join(self.control, when)) as f:
            return f.read()


class Case(harness.Case):
    """A test with its own empty current directory (self.dir), removed
    afterwards; each pane keeps its records in a control folder apart."""

    def setUp(self):
        super().setUp()
        self.control = tempfile.mkdtemp(prefix="tollivan-tty-")
        self.addCleanup(shutil.rmtree, self.control, ignore_errors=True)
        self._panes = 0

    def start(self, args, rows=25, input=None, env=None, record=None,
              cols=80):
        """Starts the program in a new pane; the pane dies with the test.
        input: None (the pane itself), "in" (the second terminal) or the
        path of a file of keys. env: variables to set for the program.
        record: a file that gets every byte the program writes to its
        terminal (it then runs under script(1), on a terminal of its own)."""
        self._panes += 1
        control = os.path.join(self.control, "pane%d" % self._panes)
        os.mkdir(control)
        argv = harness.command(*args)
        if env:
            argv = ["env"] + ["%s=%s" % kv for kv in env.items()] + argv
        if record:
            argv = ["script", "-qefc", " ".join(shlex.quote(a) for a in argv),
                    record]
        pane = Pane(control, self.dir, argv, rows, input, cols)
        self.addCleanup(pane.kill)
        return pane

    def assertModesRestored(self, pane):
        """stty -a after the run equals stty -a before it, echo and icanon
        included."""
        after = pane.modes("after")
        self.assertEqual(pane.modes("before"), after)
        words = after.split()
        self.assertIn("echo", words)
        self.assertIn("icanon", words)


class SampleCase(Case):
    """A Case whose directory holds the sample configuration and the empty
    msgs/ and netmail/ folders it names."""

    def setUp(self):
        super().setUp()
        sample.lay_out(self.dir)


def main():
    harness.main()
