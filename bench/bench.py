"""What Tollivan costs: bytes sent to a terminal, CPU and time of runs,
reading the files a run extends, memory.

    python3 bench/bench.py build/tollivan [terminal | runs | reading ...]
    (or: make bench, which builds bench_trivial beside the program first)

Runs the real binary over a pseudo-terminal of 80 x 25 (the pick list on
132 x 43 too) and through pipes, and prints tables (of the parts named, all
of them by default):

- bytes sent per printable character typed into an answer (the limit is 1,
  the character itself);
- bytes sent over one whole area form, from its first screen to the
  confirmation question, as a ratio to the number of times a cell of the
  screen changed to a non-blank character (each such change needs its
  character sent once: the limit is 1); the same for one whole area, from
  the intro to the closing menu;
- the CPU time of a whole piped run of one area, as a ratio to that of a
  trivial C++ program built with the program's own flags (bench_trivial);
- the time a run takes to read an area control file of 100 MB once, before
  its first area (a run of one area into that file, less one into a new
  file);
- the time per area of the appends that follow, when one piped run defines
  10,000 areas into that file, as a ratio to the same run into a new file
  (each less the run of one area, so the reading is not counted);
- the time a run takes to read a Husky configuration whose includes define
  100,000 areas, once, before its first area (a run of one area into it,
  less one into a configuration of no areas);
- the time per area of the Husky lines that follow, when one piped run
  defines 10,000 areas into that configuration, as a ratio to the same run
  into the small one (each less the run of one area);
- the time of one piped echo-list run that chooses 1,000 echoes of a list
  of 10,000 lines and writes them into an area control file, SQUISH.CFG
  and a request, as a ratio to one piped run that defines one area into
  the same files with its request;
- the time of `tollivan --status` over an area control file and a Husky
  configuration of 10,000 areas each, a %LIST reply of 10,000 echoes, 100
  requests of ours and 100 replies, as a ratio to one piped run of one area
  into the same two files;
- the peak resident memory of one piped area with a sparse tollivan.cfg of
  2 GB, as a ratio to the same run with one of 1 KB;
- the peak resident memory per echo of one piped echo-list run that defines
  100,000 echoes into a new area control file and SQUISH.CFG, less that of
  a run of one area into the same files;
- for each kind of file a run extends (READ_KINDS) at 10,000 and 100,000
  areas, the CPU time a piped one-area run spends on them (less the same
  run over such files with no areas) as a ratio to cat of the same files
  into a pipe (less cat of the empty ones);
- then, per session recorded (a Comparison) and per terminal description
  of NCURSES_TERMS, the bytes Tollivan sent against what ncurses sends to
  draw the same screens, ncurses too on a pseudo-terminal of 80 x 25;
- the time of one piped remove run that takes 1,000 echoes out of an area
  control file and a Husky configuration of 10,000 areas each (the bench
  part "removal"), as a ratio to one piped run that defines one area into
  the same files;
- and whether the page cache was warm: the blocks the timed runs read from
  storage.

A small VT100 model counts the cell changes from what the program sent, so
the figures measure the renderer against what actually appeared. Scratch
files go to bench/out/. A figure that misses its target is marked MISSED.
"""
import collections
import fcntl
import os
import resource
import select
import shutil
import statistics
import struct
import subprocess
import sys
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUT = os.path.join(HERE, "out")
SAMPLE = os.path.join(ROOT, "sample", "tollivan.cfg")
COLS, ROWS = 80, 25

# One EchoMail area with the sample configuration's defaults, as typed:
# type, tag, base name, access, keys, description, attribute, messages,
# format, extra options, path, then the confirmation.
AREA_ANSWERS = ["1", "BENCH.ECHO", "", "", "", "A benchmark echo", "", "",
                "", "", ""]
DESCRIPTION = 5


class Vt100:
    """The screen as a VT100 terminal would show what the program sent.
    Counts every change of a cell to a non-blank character."""

    def __init__(self, cols=COLS, rows=ROWS):
        self.cols, self.rows = cols, rows
        self.grid = [[" "] * cols for _ in range(rows)]
        self.col = self.row = 0
        self.top, self.bottom = 0, rows - 1  # scrolling margins
        self.pending_wrap = False
        self.visible = True
        self.appeared = 0
        self._esc = b""
        self._utf8 = b""

    def frame(self):
        """The screen as the bench's ncurses player reads it: the cursor
        (column, row, shown) and the rows."""
        return "%d %d %d\n%s\n" % (self.col + 1, self.row + 1,
                                    1 if self.visible else 0, self.text())

    def feed(self, data):
        for b in data:
            self._byte(b)

    def text(self):
        return "\n".join("".join(r).rstrip() for r in self.grid)

    def _put(self, ch):
        if self.pending_wrap:
            self.col, self.pending_wrap = 0, False
            self._line_feed()
        if ch != " " and self.grid[self.row][self.col] != ch:
            self.appeared += 1
        self.grid[self.row][self.col] = ch
        if self.col == self.cols - 1:
            self.pending_wrap = True
        else:
            self.col += 1

    def _line_feed(self):
        if self.row == self.bottom:
            self.grid.pop(self.top)
            self.grid.insert(self.bottom, [" "] * self.cols)
        elif self.row < self.rows - 1:
            self.row += 1

    def _byte(self, b):
        if self._esc:
            self._esc += bytes([b])
            if self._esc == b"\x1b[" or (self._esc.startswith(b"\x1b[")
                                         and not 0x40 <= b <= 0x7E):
                return
            seq, self._esc = self._esc, b""
            if seq.startswith(b"\x1b["):
                self._csi(seq[2:-1].decode(), chr(seq[-1]))
            elif seq == b"\x1bM":
                self._reverse_line_feed()
            return
        if self._utf8:
            self._utf8 += bytes([b])
            if len(self._utf8) == _utf8_len(self._utf8[0]):
                self._put(self._utf8.decode("utf-8", "replace"))
                self._utf8 = b""
            return
        if b == 0x1B:
            self._esc = b"\x1b"
        elif b == 0x0D:
            self.col, self.pending_wrap = 0, False
        elif b == 0x0A:
            self.pending_wrap = False
            self._line_feed()
        elif b == 0x08:
            self.col, self.pending_wrap = max(0, self.col - 1), False
        elif b >= 0xC0:
            self._utf8 = bytes([b])
        elif b >= 0x20:
            self._put(chr(b))

    def _reverse_line_feed(self):
        if self.row == self.top:
            self.grid.pop(self.bottom)
            self.grid.insert(self.top, [" "] * self.cols)
        elif self.row > 0:
            self.row -= 1

    def _csi(self, params, final):
        private = params.startswith("?")
        nums = [int(p) if p.isdigit() else 0
                for p in params.lstrip("?").split(";")]
        if private:
            if params == "?25":
                self.visible = final == "h"
            return
        self.pending_wrap = False
        n = nums[0] or 1
        if final == "H":
            r = nums[0] if nums and nums[0] else 1
            c = nums[1] if len(nums) > 1 and nums[1] else 1
            self.row, self.col = min(r, self.rows) - 1, min(c, self.cols) - 1
        elif final == "A":
            self.row = max(self.top if self.row >= self.top else 0,
                           self.row - n)
        elif final == "B":
            self.row = min(self.bottom if self.row <= self.bottom
                           else self.rows - 1, self.row + n)
        elif final == "r":
            self.top = (nums[0] or 1) - 1
            self.bottom = (nums[1] if len(nums) > 1 and nums[1]
                           else self.rows) - 1
            self.row = self.col = 0
        elif final == "C":
            self.col = min(self.cols - 1, self.col + n)
        elif final == "D":
            self.col = max(0, self.col - n)
        elif final == "K":
            for c in range(self.col, self.cols):
                self.grid[self.row][c] = " "
        elif final == "J" and nums[0] == 2:
            self.grid = [[" "] * self.cols for _ in range(self.rows)]
        elif final == "J":
            for c in range(self.col, self.cols):
                self.grid[self.row][c] = " "
            for r in range(self.row + 1, self.rows):
                self.grid[r] = [" "] * self.cols


def _utf8_len(lead):
    return 2 if lead < 0xE0 else 3 if lead < 0xF0 else 4


class Session:
    """The program on a pseudo-terminal of 80 x 25, or of another size."""

    def __init__(self, argv, cwd, cols=COLS, rows=ROWS):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ,
                    struct.pack("HHHH", rows, cols, 0, 0))
        self.proc = subprocess.Popen(argv, cwd=cwd, stdin=slave,
                                     stdout=slave, stderr=slave,
                                     start_new_session=True)
        os.close(slave)
        self.master = master
        self.term = Vt100(cols, rows)
        self.sent = 0  # bytes the program sent so far
        self.frames = []  # the screen after each key

    def read_until(self, check, timeout=10.0):
        """Reads output until check() holds and the output is quiet."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if ready:
                try:
                    data = os.read(self.master, 65536)
                except OSError:
                    data = b""
                if not data:
                    return
                self.sent += len(data)
                self.term.feed(data)
            elif check():
                return
        raise RuntimeError("timed out; screen:\n" + self.term.text())

    def wait_for(self, text):
        self.read_until(lambda: text in self.term.text())

    def type(self, keys):
        """Types keys and reads what they cause; gives the bytes sent. The
        screen they leave is recorded as a frame."""
        before = self.sent
        os.write(self.master, keys.encode())
        self.read_until(lambda: self.sent > before)
        self.frames.append(self.term.frame())
        return self.sent - before

    def finish(self):
        """Reads to the end of the output; gives the program's status."""
        self.read_until(lambda: False)
        return self.proc.wait()

    def close(self):
        self.proc.kill()
        self.proc.wait()
        os.close(self.master)


def scratch(name):
    path = os.path.join(OUT, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(os.path.join(path, "msgs"))
    os.makedirs(os.path.join(path, "netmail"))
    shutil.copy(SAMPLE, path)
    return path


# Blocks the timed runs read from storage rather than from the page cache;
# none means that every figure was measured with a warm cache.
cold_blocks = 0


def timed(argv, cwd, keys=b"", drained=False):
    """One run of `argv` with `keys` on its standard input: its seconds of
    wall-clock time, its CPU time (user and system) and its status. Its
    output goes to /dev/null, or when `drained` into a pipe that is read
    and thrown away, as a program that takes the bytes would. The blocks it
    read from storage count in cold_blocks."""
    global cold_blocks
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    with subprocess.Popen(argv, cwd=cwd, stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE if drained
                          else subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL) as p:
        p.stdin.write(keys)
        p.stdin.close()
        if drained:
            while p.stdout.read1(1 << 16):
                pass
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cold_blocks += after.ru_inblock - before.ru_inblock
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime -
                                                before.ru_stime)
    return wall, cpu, p.returncode


def terminal_figures(binary):
    """(a) per character, (b) per form, (c) per whole area, and the
    session's frames: those of the whole area (intro to closing menu), then
    all of them (intro to farewell); with the bytes we sent for each."""
    s = Session([binary, "BENCH.CTL", "SQUISH.CFG"], scratch("terminal"))
    try:
        s.wait_for("Press Any Key to Proceed")
        s.frames.append(s.term.frame())
        start_sent, start_appeared = 0, 0
        form_sent, form_appeared = s.sent, s.term.appeared
        s.type(" ")
        s.wait_for("Type of Base")
        per_char = []
        for i, answer in enumerate(AREA_ANSWERS):
            if i == DESCRIPTION:  # typed key by key
                per_char = [s.type(ch) for ch in answer]
            elif answer:
                s.type(answer)
            s.type("\r")
        s.wait_for("Are the above values correct?")
        form = (s.sent - form_sent, s.term.appeared - form_appeared)
        s.type("Y")
        s.wait_for("Select Choice:")
        whole = (s.sent - start_sent, s.term.appeared - start_appeared)
        area_frames = list(s.frames)
        s.type("1")
        if s.finish() != 1:
            raise RuntimeError("the session did not end with 1")
        session = (s.frames, s.sent)
    finally:
        s.close()
    return per_char, form, whole, (area_frames, whole[0]), session


NCURSES_TERMS = ["xterm-256color", "vt100", "tmux-256color", "screen",
                 "linux"]

# Screens a session showed, one frame per key, and the bytes Tollivan sent
# for them, to be drawn again by ncurses on each terminal of NCURSES_TERMS.
# `whole`: the session from start to exit, against ncurses' setup, every
# refresh() and endwin(); otherwise against its refresh() calls alone.
# `goal`: the most ours may be as a ratio to ncurses', or None; `size` the
# terminal's columns and rows. A session of another screen is one more
# Comparison: drive the binary with Session, type its keys with Session.type
# (each records a frame) and give s.frames and s.sent.
Comparison = collections.namedtuple("Comparison",
                                    "name frames sent whole goal size",
                                    defaults=((COLS, ROWS),))


def ncurses_player():
    """The bench's ncurses program, built afresh."""
    player = os.path.join(OUT, "ncurses_player")
    subprocess.run([os.environ.get("CXX", "c++"), "-O2", "-std=c++20", "-o",
                    player, os.path.join(HERE, "ncurses_player.cpp"),
                    "-lncursesw"], check=True)
    return player


# What the player sends after its setup and after its last frame.
PLAYER_MARK = b"\x1b_tollivan-bench\x1b\\"


def ncurses_bytes(player, term, frames, size=(COLS, ROWS)):
    """(setup, frames, teardown) bytes ncurses sends for the frames on a
    terminal of type `term` and of `size` (80 x 25): the player draws on a
    pseudo-terminal of that size as Tollivan does, and what reaches the
    other side is counted."""
    path = os.path.join(OUT, "frames")
    with open(path, "w") as f:
        f.write("".join(frames))
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ,
                struct.pack("HHHH", size[1], size[0], 0, 0))
    env = dict(os.environ, TERM=term, LINES=str(size[1]),
               COLUMNS=str(size[0]))
    p = subprocess.Popen([player, term, path], env=env, stdin=slave,
                         stdout=slave, stderr=subprocess.PIPE,
                         start_new_session=True)
    os.close(slave)
    sent = b""
    while True:
        try:
            data = os.read(master, 65536)
        except OSError:  # the player has ended and closed its side
            data = b""
        if not data:
            break
        sent += data
    os.close(master)
    count = int(p.stderr.read())
    if p.wait() != 0 or count != len(frames):
        raise RuntimeError("the player played %d of %d frames"
                           % (count, len(frames)))
    setup, drawn, teardown = sent.split(PLAYER_MARK)
    return len(setup), len(drawn), len(teardown)


def comparison_rows(comparisons):
    """Rows of the ncurses table, (comparison, terminal, ncurses' bytes),
    for every comparison on every terminal description."""
    player = ncurses_player()
    rows = []
    for c in comparisons:
        for term in NCURSES_TERMS:
            setup, drawn, teardown = ncurses_bytes(player, term, c.frames,
                                                   c.size)
            rows.append((c, term,
                         setup + drawn + teardown if c.whole else drawn))
    return rows


def print_table(head, rows):
    """A Markdown table; `rows` holds tuples of texts."""
    widths = [max(len(h), *(len(r[i]) for r in rows))
              for i, h in enumerate(head)]
    print("| " + " | ".join(h.ljust(w) for h, w in zip(head, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(t.ljust(w) for t, w in zip(r, widths))
              + " |")


def start_figures(binary, runs=41):
    """Medians of the CPU time of alternating piped runs: one area into a
    new area control file, from the intro to the closing menu, and a
    trivial program built with the project's own flags (bench_trivial,
    beside the binary)."""
    trivial = os.path.join(os.path.dirname(binary), "bench_trivial")
    if not os.access(trivial, os.X_OK):
        raise RuntimeError("no %s: build it with `cmake --build %s --target "
                           "bench_trivial`" % (trivial,
                                               os.path.dirname(binary)))
    cwd = scratch("start")
    keys = (" " + "\r".join(AREA_ANSWERS) + "\rY1").encode()
    ours, theirs = [], []
    for _ in range(runs):
        ctl = os.path.join(cwd, "BENCH.CTL")
        if os.path.exists(ctl):
            os.remove(ctl)
        _, cpu, status = timed([binary, "BENCH.CTL"], cwd, keys, True)
        if status != 1:
            raise RuntimeError("the one-area run ended with %d" % status)
        ours.append(cpu)
        theirs.append(timed([trivial], cwd, drained=True)[1])
    return statistics.median(ours), statistics.median(theirs)


# One Area block of an area control file, for an area of its own.
AREA_BLOCK = ("\r\nArea OLD%07d\r\n"
              "        MsgAccess       NORMAL/AB\r\n"
              "        MsgInfo         An old area\r\n"
              "        MsgName         OLD.ECHO.%07d\r\n"
              "        Renum Max       500\r\n"
              "        Public and Private \r\n"
              "        Type            SQUISH\r\n"
              "        EchoMail        /var/msgs/OLD.ECHO.%07d\r\n"
              "End Area\r\n")


def area_file(path, size):
    """An area control file of about `size` bytes of Area blocks, each for
    an area of its own, as a large BBS keeps them."""
    count = 0
    with open(path, "wb") as f:
        # Written a thousand blocks at a time: the bench itself stays small,
        # as the memory figure counts what a started program inherits.
        while f.tell() < size:
            f.write(b"".join((AREA_BLOCK % ((count + i,) * 3)).encode()
                             for i in range(1000)))
            count += 1000
    return count


def run_time(binary, template, areas):
    """Seconds of one piped run that defines `areas` areas into a copy of
    the area file `template` (None: a new file)."""
    cwd = scratch("append")
    ctl = os.path.join(cwd, "BENCH.CTL")
    size = 0
    if template:
        shutil.copyfile(template, ctl)
        size = os.path.getsize(ctl)
        with open(ctl, "rb+") as f:
            os.fsync(f.fileno())  # no write-back of the fixture during the run
    area = "\r".join(AREA_ANSWERS) + "\rY"
    keys = " " + "2".join([area] * areas) + "1"
    elapsed, _, status = timed([binary, "BENCH.CTL", "SQUISH.CFG"], cwd,
                               keys.encode())
    if status != 1:
        raise RuntimeError("the append run ended with %d" % status)
    if os.path.getsize(ctl) <= size:
        raise RuntimeError("the area file did not grow")
    shutil.rmtree(cwd)
    return elapsed


def append_figures(binary, areas=10000, rounds=5):
    """The one-time scan of a 100 MB area file (seconds, and its areas),
    and the seconds per area of the appends that follow, for that file and
    for a new one: the best of alternating runs of 1 and of `areas` areas."""
    template = os.path.join(OUT, "area-100mb.ctl")
    defined = area_file(template, 100 << 20)
    best = {}
    for _ in range(rounds):
        for source in (None, template):
            for n in (1, areas):
                t = run_time(binary, source, n)
                best[source, n] = min(t, best.get((source, n), t))
    os.remove(template)
    scan = best[template, 1] - best[None, 1]
    per_area = {source: (best[source, areas] - best[source, 1]) / (areas - 1)
                for source in (None, template)}
    return scan, defined, per_area[template], per_area[None]


# The head of every Husky configuration of the bench: the sample
# configuration's main address and its hub as a link, so that each line
# gets both.
HUSKY_HEAD = (b"# Husky configuration\n"
              b"Address 1:234/56\n"
              b"Link Uplink\n"
              b"Aka 1:234/1\n")


def husky_config(folder, areas, files=10):
    """A Husky configuration in `folder`: the head, then `files` includes
    from an areas/ folder that define `areas` echoes between them."""
    os.makedirs(os.path.join(folder, "areas"), exist_ok=True)
    head = HUSKY_HEAD
    line = ("EchoArea OLD.ECHO.%07d /var/spool/ftn/msgb/OLD.ECHO.%07d "
            "-b Squish -a 1:234/56 -$m 500 -d \"An old echo\" 1:234/1\n")
    per_file = areas // files
    for i in range(files if areas else 0):
        name = "areas/%02d.inc" % i
        head += b"include [configdir]" + name.encode() + b"\n"
        with open(os.path.join(folder, name), "wb") as f:
            for n in range(i * per_file, (i + 1) * per_file, 1000):
                f.write("".join(line % (k, k) for k in range(n, n + 1000))
                        .encode())
    with open(os.path.join(folder, "config"), "wb") as f:
        f.write(head)


def husky_run_time(binary, template, areas):
    """Seconds of one piped run that defines `areas` areas, each of its own
    tag, into a copy of the Husky configuration in the folder `template`."""
    cwd = scratch("husky")
    shutil.copytree(template, os.path.join(cwd, "fido"))
    config = os.path.join(cwd, "fido", "config")
    last = sorted(os.listdir(os.path.join(cwd, "fido", "areas")))
    target = os.path.join(cwd, "fido", "areas", last[-1]) if last else config
    size = os.path.getsize(target)
    answers = list(AREA_ANSWERS)
    keys = []
    for n in range(areas):
        answers[1] = "BENCH.%05d" % n
        keys.append("\r".join(answers) + "\rY")
    keys = " " + "2".join(keys) + "1"
    elapsed, _, status = timed([binary, "BENCH.CTL", "fido/config"], cwd,
                               keys.encode())
    if status != 1:
        raise RuntimeError("the Husky run ended with %d" % status)
    with open(target, "rb") as f:
        f.seek(size)
        added = f.read().count(b"EchoArea BENCH.")
    if added != areas:
        raise RuntimeError("the Husky run added %d lines of %d"
                           % (added, areas))
    shutil.rmtree(cwd)
    return elapsed


def husky_figures(binary, defined=100000, areas=10000, rounds=5):
    """The one-time read of a Husky configuration whose includes define
    `defined` areas, and the seconds per area of the lines that follow, for
    it and for a configuration of no areas: the best of alternating runs of
    1 and of `areas` areas."""
    big, small = os.path.join(OUT, "husky-big"), os.path.join(OUT, "husky-small")
    for folder in (big, small):
        shutil.rmtree(folder, ignore_errors=True)
    husky_config(big, defined)
    husky_config(small, 0)
    best = {}
    for _ in range(rounds):
        for source in (small, big):
            for n in (1, areas):
                t = husky_run_time(binary, source, n)
                best[source, n] = min(t, best.get((source, n), t))
    shutil.rmtree(big)
    shutil.rmtree(small)
    read = best[big, 1] - best[small, 1]
    per_area = {source: (best[source, areas] - best[source, 1]) / (areas - 1)
                for source in (small, big)}
    return read, defined, per_area[big], per_area[small]


# The files a run extends, one generator per kind: (the kind, the command
# line after the program, a function writing the files of `n` areas into a
# folder and giving their names). Each area of its own tag and name, in the
# layout a large system keeps.
def area_blocks(folder, n):
    return [_repeated(os.path.join(folder, "BENCH.CTL"), AREA_BLOCK, n, 3)]


def msgarea_blocks(folder, n):
    block = ("\nMsgArea OLD%07d\n"
             "        ACS             Normal/AB\n"
             "        Desc            An old area\n"
             "        Tag             OLD.ECHO.%07d\n"
             "        Path            /var/msgs/OLD.ECHO.%07d\n"
             "        Style           Squish Echo Pub Pvt\n"
             "        Renum Max       500\n"
             "End MsgArea\n")
    return [_repeated(os.path.join(folder, "BENCH.CTL"), block, n, 3)]


def squish_lines(folder, n):
    line = "EchoArea OLD.ECHO.%07d /var/msgs/OLD.ECHO.%07d -$m500 1:234/1\n"
    return [_repeated(os.path.join(folder, "SQUISH.CFG"), line, n, 2)]


def areas_lines(folder, n):
    return [_repeated(os.path.join(folder, "AREAS.BBS"),
                      "$/var/msgs/OLD.ECHO.%07d OLD.ECHO.%07d 1:234/1\n", n,
                      2, head="1:234/56 ! The Bench BBS\n")]


def husky_files(folder, n):
    husky_config(os.path.join(folder, "fido"), n)
    names = [os.path.join(folder, "fido", "config")]
    areas = os.path.join(folder, "fido", "areas")
    if os.path.isdir(areas):
        names += [os.path.join(areas, f) for f in sorted(os.listdir(areas))]
    return names


def _repeated(path, text, n, args, head=""):
    """Writes `head` and then `text` for each of `n` areas, a thousand at
    a time; gives the path."""
    with open(path, "wb") as f:
        f.write(head.encode())
        for start in range(0, n, 1000):
            f.write("".join(text % ((k,) * args) for k in
                            range(start, min(n, start + 1000))).encode())
    return path


READ_KINDS = [
    ("2.x area file", ["BENCH.CTL"], area_blocks),
    ("3.x area file", ["BENCH.CTL"], msgarea_blocks),
    ("SQUISH.CFG", ["BENCH.CTL", "SQUISH.CFG"], squish_lines),
    ("AREAS.BBS", ["BENCH.CTL", "AREAS.BBS"], areas_lines),
    ("Husky", ["BENCH.CTL", "fido/config"], husky_files),
]


def read_figures(binary, sizes=(10000, 100000), runs=31):
    """For each kind of file a run extends and each size: the CPU time of a
    piped one-area run over files of that many areas, less the same run over
    the same kind of files with no areas, against `cat` of those files into
    a pipe less `cat` of the empty ones; medians of alternating runs, after
    one of each that fills the page cache. Gives rows of (kind, areas,
    megabytes, ours, cat's)."""
    keys = (" " + "\r".join(AREA_ANSWERS) + "\rY1").encode()
    rows = []
    for kind, args, make in READ_KINDS:
        for n in sizes:
            folders, files = {}, {}
            for areas in (0, n):
                cwd = scratch("read-%d" % areas)
                folders[areas], files[areas] = cwd, make(cwd, areas)
                open(os.path.join(cwd, "BENCH.CTL"), "ab").close()
            size = sum(os.path.getsize(f) for f in files[n])
            times = collections.defaultdict(list)
            for i in range(runs + 1):
                for areas in (0, n):
                    cwd = folders[areas]
                    # The run appends its area: each file is cut back after.
                    ctl = os.path.join(cwd, "BENCH.CTL")
                    lengths = {f: os.path.getsize(f)
                               for f in set(files[areas] + [ctl])}
                    runs_of = [(["cat"] + files[areas], b"", True, "cat"),
                               ([binary] + args, keys, False, "ours")]
                    for argv, typed, drained, who in runs_of:
                        if i == 0:
                            subprocess.run(argv, cwd=cwd, input=typed,
                                           stdout=subprocess.DEVNULL)
                            continue
                        _, cpu, status = timed(argv, cwd, typed, drained)
                        if status != (1 if who == "ours" else 0):
                            raise RuntimeError("%s over %s ended with %d"
                                               % (who, kind, status))
                        times[who, areas].append(cpu)
                    for f, length in lengths.items():
                        os.truncate(f, length)
            med = {k: statistics.median(v) for k, v in times.items()}
            rows.append((kind, n, size / 1e6,
                         med["ours", n] - med["ours", 0],
                         med["cat", n] - med["cat", 0]))
            for cwd in folders.values():
                shutil.rmtree(cwd)
    return rows


def echo_list_file(path, lines=10000, every=10):
    """An uplink's echo list of `lines` echoes, one in `every` of them
    tagged NEW.*, the rest OLD.*, in the aligned layout lists use."""
    with open(path, "w") as f:
        for i in range(lines):
            tag = ("NEW.%05d" if i % every == 0 else "OLD.%05d") % i
            f.write("%-26s An echo of the bench list, number %d\n" % (tag, i))
    return lines // every


def echo_list_figures(binary, rounds=15):
    """Seconds of one piped echo-list run that chooses the NEW.* echoes of
    a list of 10,000 and writes them into a new area control file,
    SQUISH.CFG and a request, and of one piped run that defines one area
    into the same files with its request: the best of alternating runs."""
    listing = os.path.join(OUT, "bench.na")
    chosen = echo_list_file(listing)
    one = " " + "\r".join(AREA_ANSWERS) + "\rY3"
    # The choice, then the form's questions by default: access, keys,
    # attribute, messages, format, extra options, path.
    many = " NEW.*\r" + "\r" * 7 + "Y3"
    runs = [([binary, "BENCH.CTL", "SQUISH.CFG"], one, 1),
            ([binary, "-l", listing, "BENCH.CTL", "SQUISH.CFG"], many, chosen)]
    best = {}
    for _ in range(rounds):
        for argv, keys, areas in runs:
            cwd = scratch("echolist")
            elapsed, _, status = timed(argv, cwd, keys.encode())
            with open(os.path.join(cwd, "BENCH.CTL"), "rb") as f:
                defined = f.read().count(b"\nArea ")
            if status != 1 or defined != areas:
                raise RuntimeError("the echo-list run ended with %d, %d areas"
                                   % (status, defined))
            shutil.rmtree(cwd)
            best[areas] = min(elapsed, best.get(areas, elapsed))
    os.remove(listing)
    return chosen, best[chosen], best[1]


def removal_figures(binary, areas=10000, rounds=9):
    """Seconds of one piped remove run that takes the 1,000 echoes
    OLD.ECHO.0000* out of an area control file and a Husky configuration of
    `areas` areas each, and of one piped run that defines one area into the
    same files: the best of alternating runs, each on fresh copies."""
    template = scratch("removal-files")
    area_blocks(template, areas)
    husky_files(template, areas)
    one = " " + "\r".join(AREA_ANSWERS) + "\rY1"
    # The choice, yes, and the closing menu without a request.
    many = " OLD.ECHO.0000*\rY1"
    runs = [("one", [binary, "BENCH.CTL", "fido/config"], one),
            ("removal", [binary, "-r", "BENCH.CTL", "fido/config"], many)]
    best = {}
    for _ in range(rounds):
        for name, argv, keys in runs:
            cwd = os.path.join(OUT, "removal")
            shutil.rmtree(cwd, ignore_errors=True)
            shutil.copytree(template, cwd)
            elapsed, _, status = timed(argv, cwd, keys.encode())
            with open(os.path.join(cwd, "BENCH.CTL"), "rb") as f:
                taken = f.read().count(b"\r\n% Area ")
            if status != 1 or taken != (1000 if name == "removal" else 0):
                raise RuntimeError("the %s run ended with %d, %d taken out"
                                   % (name, status, taken))
            best[name] = min(elapsed, best.get(name, elapsed))
    shutil.rmtree(template)
    shutil.rmtree(os.path.join(OUT, "removal"))
    return best["removal"], best["one"]


def removal_rows(binary):
    """The rows of the table about the remove run."""
    removal, one = removal_figures(binary)
    return [("1,000 of 10,000 echoes out of an area file and a Husky config "
             "/ one area", "%.2f ms / %.2f ms = %.2f" % (
                 removal * 1e3, one * 1e3, removal / one), "<= 3",
             removal / one <= 3)]


def stored_message(sender, to, subject, orig, dest, body):
    """The bytes of a stored *.MSG message: its 190-byte header, written on
    4 Jan 2027 at noon, then `body`. `orig` and `dest` are (net, node)."""
    def field(text, width):
        return text.encode()[:width - 1].ljust(width, b"\0")

    def words(*w):
        return b"".join(bytes([n & 0xff, n >> 8]) for n in w)
    return (field(sender, 36) + field(to, 36) + field(subject, 72) +
            field("04 Jan 27  12:00:00", 20) +
            words(0, dest[1], orig[1], 0, orig[0], dest[0], 0, 0, 0, 0, 0,
                  0x0181, 0) + body.encode())


def hpt_reply(report, subject, msgid):
    """A reply of hpt's robot from the sample configuration's hub, 1:234/1,
    to us at 1:234/56: its kludges, the report and its tail."""
    text = (report + "\nFollowing is the original message text\n" +
            "-" * 38 + "\n%LIST\n\n" + "-" * 38 +
            "\n\n--- hpt/lnx 1.9 2024-03-02 areafix\n")
    body = ("\x01INTL 1:234/56 1:234/1\r\x01MSGID: 1:234/1 %08x\r"
            "\x01PID: hpt/lnx 1.9 2024-03-02\r" % msgid +
            text.replace("\n", "\r"))
    return stored_message("AreaFix", "Tollivan", subject, (234, 1), (234, 56),
                          body)


def status_files(cwd, areas=10000, messages=100):
    """The files of the status bench in `cwd`: the area control file and a
    Husky configuration of `areas` areas each, in the netmail folder a %LIST
    reply of `areas` lines (one echo in two linked), `messages` requests of
    ours of five tags each, and `messages` replies to them."""
    _repeated(os.path.join(cwd, "BENCH.CTL"), AREA_BLOCK, areas, 3)
    husky_config(os.path.join(cwd, "fido"), areas)
    netmail = os.path.join(cwd, "netmail")
    listed = "".join("%s    OLD.ECHO.%07d\n" % ("*" if i % 2 else " ", i)
                     for i in range(areas))
    report = ("Available areas for 1:234/56\n\n" + listed +
              "\n'*' = area is active\n\n %d area(s) available, %d area(s) "
              "linked\n" % (areas, areas // 2))
    with open(os.path.join(netmail, "1.msg"), "wb") as f:
        f.write(hpt_reply(report, "Areafix reply: list request", 1))
    for n in range(messages):
        tags = ["NEW.ECHO.%05d" % (n * 5 + k) for k in range(5)]
        request = ("\x01MSGID: 1:234/56 %08x\r\x01PID: Tollivan\r" % n +
                   "".join("+" + t + "\r" for t in tags) +
                   "\r--- Tollivan .010\r")
        with open(os.path.join(netmail, "%d.msg" % (2 + 2 * n)), "wb") as f:
            f.write(stored_message("Tollivan", "AreaFix", "DEMOPASS",
                                   (234, 56), (234, 1), request))
        results = "".join(" %s %s  added\n" % (t, "." * (49 - len(t)))
                          for t in tags)
        report = (" Area" + " " * 48 + "Status\n " + "-" * 50 + "  " +
                  "-" * 25 + "\n" + results)
        with open(os.path.join(netmail, "%d.msg" % (3 + 2 * n)), "wb") as f:
            f.write(hpt_reply(report, "Areafix reply: node change request",
                              100 + n))


def status_figures(binary, rounds=15):
    """Seconds of `tollivan --status` over the status bench's files, its
    table read from a pipe, and of one piped run of one area into the same
    area control file and Husky configuration (cut back after each run):
    the best of alternating runs."""
    cwd = scratch("status")
    status_files(cwd)
    files = [os.path.join(cwd, "BENCH.CTL")] + [
        os.path.join(r, f) for r, _, names in os.walk(os.path.join(cwd, "fido"))
        for f in names]
    lengths = {f: os.path.getsize(f) for f in files}
    one = (" " + "\r".join(AREA_ANSWERS) + "\rY1").encode()
    runs = [("status", [binary, "--status", "BENCH.CTL", "fido/config"], b"",
             True, 1),
            ("one area", [binary, "BENCH.CTL", "fido/config"], one, False, 1)]
    best = {}
    for _ in range(rounds):
        for name, argv, keys, drained, expected in runs:
            elapsed, _, status = timed(argv, cwd, keys, drained)
            if status != expected:
                raise RuntimeError("the %s run ended with %d" % (name, status))
            for f, length in lengths.items():
                os.truncate(f, length)
            best[name] = min(elapsed, best.get(name, elapsed))
    shutil.rmtree(cwd)
    return best["status"], best["one area"]


def picklist_session(binary, cols=COLS, rows=ROWS):
    """The frames and the bytes we sent for a pick-list session on a
    terminal of cols x rows, from start to exit: the intro, the list, 20
    scrolls of one row, 5 pages down, a tag mask, and Esc."""
    cwd = scratch("picklist")
    echo_list_file(os.path.join(cwd, "BENCH.NA"), lines=500)
    s = Session([binary, "-l", "BENCH.NA", "BENCH.CTL"], cwd, cols, rows)
    shown = rows - 4 if rows > 25 else 20  # the echoes the list shows
    try:
        s.wait_for("Press Any Key to Proceed")
        s.frames.append(s.term.frame())
        s.type(" ")
        s.wait_for("Chosen: 0 of 500")
        for _ in range(shown - 1):  # down to the last row shown
            s.type("j")
        for _ in range(20):  # each a scroll of one row
            s.type("j")
        for _ in range(5):
            s.type("\x1b[6~")  # PgDn
        s.type("/")
        s.type("NEW.001*")
        s.type("\r")
        s.type("\x1b")
        if s.finish() != 1:
            raise RuntimeError("the pick-list session did not end with 1")
        return s.frames, s.sent
    finally:
        s.close()


def peak_memory(binary, size):
    """Peak resident KiB of one piped area whose tollivan.cfg is `size`
    bytes: the sample configuration, then one comment line as long as the
    rest (a NUL byte would be refused, so the file is written whole). Read
    from the program's own high-water mark at the closing menu, since the
    rusage of a child also counts the memory of the process that forked
    it."""
    cwd = scratch("memory-%d" % size)
    config = os.path.join(cwd, "tollivan.cfg")
    with open(config, "ab") as f:
        rest = size - f.tell() - 2
        chunk = b"x" * (1 << 20)
        f.write(b";")
        for _ in range(rest // len(chunk)):
            f.write(chunk)
        f.write(b"x" * (rest % len(chunk)) + b"\n")
    keys = " " + "\r".join(AREA_ANSWERS) + "\rY"
    peak = peak_at_menu([binary, "BENCH.CTL"], cwd, keys)
    shutil.rmtree(cwd)
    return peak


def peak_at_menu(argv, cwd, keys):
    """Peak resident KiB of a piped run once it shows the closing menu (its
    own high-water mark: the rusage of a child also counts the process that
    forked it); the run then ends with menu 1."""
    with subprocess.Popen(argv, cwd=cwd, stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE) as p:
        p.stdin.write(keys.encode())
        p.stdin.flush()
        shown = b""
        while b"Select Choice" not in shown:
            chunk = p.stdout.read1(65536)
            if not chunk:
                raise RuntimeError("the run ended before the closing menu")
            shown = shown[-64:] + chunk
        with open("/proc/%d/status" % p.pid) as status:
            peak = next(int(line.split()[1]) for line in status
                        if line.startswith("VmHWM:"))
        p.stdin.write(b"1")
        p.stdin.close()
        p.stdout.read()
    if p.returncode != 1:
        raise RuntimeError("the run ended with %d" % p.returncode)
    return peak


def echo_memory(binary, echoes=100000):
    """Peak resident bytes per echo of one piped echo-list run that defines
    every echo of a list of `echoes` into a new area control file and
    SQUISH.CFG, less the peak of one area into the same files."""
    listing = os.path.join(OUT, "memory.na")
    echo_list_file(listing, lines=echoes, every=1)
    peaks = []
    for argv, keys in (([binary, "BENCH.CTL", "SQUISH.CFG"],
                        " " + "\r".join(AREA_ANSWERS) + "\rY"),
                       ([binary, "-l", listing, "BENCH.CTL", "SQUISH.CFG"],
                        " \r" + "\r" * 7 + "Y")):
        cwd = scratch("echo-memory")
        peaks.append(peak_at_menu(argv, cwd, keys))
        shutil.rmtree(cwd)
    os.remove(listing)
    return (peaks[1] - peaks[0]) * 1024 / echoes, echoes


def print_read_table(rows):
    print_table(("reading the files of one run", "areas", "MB",
                 "ours / cat", "target"),
                [(kind, "{:,}".format(n), "%.1f" % mb,
                  "%.2f ms / %.2f ms = %.2f" % (ours * 1e3, cat * 1e3,
                                                ours / cat),
                  "<= 3" + ("" if ours / cat <= 3 else " MISSED"))
                 for kind, n, mb, ours, cat in rows])


def print_cache():
    print("\nPage cache: %s (%d blocks read from storage during the timed "
          "runs)" % ("warm" if cold_blocks == 0 else "NOT warm",
                     cold_blocks))


def terminal_rows(binary):
    """The rows of the first table about the screen, and the comparisons
    with ncurses."""
    per_char, form, whole, area, session = terminal_figures(binary)
    compared = comparison_rows([
        Comparison("one area: intro to closing menu, refresh() alone",
                   area[0], area[1], False, None),
        Comparison("the form's whole session", session[0], session[1],
                   True, 0.80),
        Comparison("a pick-list session: 20 scrolls, 5 pages, a mask",
                   *picklist_session(binary), True, 0.85),
        Comparison("the same pick-list session on 132 x 43",
                   *picklist_session(binary, 132, 43), True, 0.85, (132, 43)),
    ])
    avg = sum(per_char) / len(per_char)
    rows = [
        ("bytes per printable character typed (average, most)",
         "%.2f, %d" % (avg, max(per_char)), "<= 1.2", avg <= 1.2),
        ("one area form: bytes / cells that appeared",
         "%d / %d = %.2f" % (form[0], form[1], form[0] / form[1]), "<= 1.3",
         form[0] / form[1] <= 1.3),
        ("one whole area, intro to closing menu: bytes / cells",
         "%d / %d = %.2f" % (whole[0], whole[1], whole[0] / whole[1]), "",
         True),
    ]
    return rows, compared


def run_rows(binary):
    """The rows of the first table about whole runs."""
    ours, trivial = start_figures(binary)
    scan, defined, big, empty = append_figures(binary)
    husky_read, husky_defined, husky_big, husky_small = husky_figures(binary)
    chosen, many_echoes, one_echo = echo_list_figures(binary)
    status_view, status_one = status_figures(binary)
    small_config, huge_config = peak_memory(binary, 1 << 10), peak_memory(
        binary, 2 << 30)
    per_echo, echoes = echo_memory(binary)
    return [
        ("one piped area, the whole run / a trivial program, CPU time",
         "%.2f ms / %.2f ms = %.2f" % (ours * 1e3, trivial * 1e3,
                                       ours / trivial), "", True),
        ("reading a 100 MB area file of %d areas, once a run" % defined,
         "%.0f ms" % (scan * 1e3), "<= 500 ms", scan <= 0.5),
        ("time per area after it, 100 MB area file / new file",
         "%.3f ms / %.3f ms = %.2f" % (big * 1e3, empty * 1e3, big / empty),
         "<= 1.1", big / empty <= 1.1),
        ("reading a Husky config of %d areas in includes, once a run"
         % husky_defined, "%.0f ms" % (husky_read * 1e3), "<= 500 ms",
         husky_read <= 0.5),
        ("time per area after it, that Husky config / one of no areas",
         "%.3f ms / %.3f ms = %.2f" % (husky_big * 1e3, husky_small * 1e3,
                                       husky_big / husky_small),
         "<= 1.1", husky_big / husky_small <= 1.1),
        ("%d echoes of a 10,000-line list / one area, each with files and "
         "request" % chosen,
         "%.2f ms / %.2f ms = %.2f" % (many_echoes * 1e3, one_echo * 1e3,
                                       many_echoes / one_echo),
         "<= 3", many_echoes / one_echo <= 3),
        ("the status view of 10,000 echoes, 100 requests and replies / one "
         "area over the same files",
         "%.2f ms / %.2f ms = %.2f" % (status_view * 1e3, status_one * 1e3,
                                       status_view / status_one),
         "<= 3", status_view / status_one <= 3),
        ("peak memory, 2 GB tollivan.cfg / 1 KB",
         "%d KiB / %d KiB = %.2f" % (huge_config, small_config,
                                     huge_config / small_config),
         "<= 1.1", huge_config / small_config <= 1.1),
        ("peak memory per echo, %s echoes of a list / one area" %
         "{:,}".format(echoes), "%.0f bytes" % per_echo, "<= 600 bytes",
         per_echo <= 600),
    ]


def print_comparisons(compared):
    table = []
    for c, term, theirs in compared:
        ratio = c.sent / theirs
        target = ""
        if c.goal is not None:
            target = "<= %.2f" % c.goal + ("" if ratio <= c.goal
                                           else " MISSED")
        table.append((c.name, term, "%d" % len(c.frames),
                      "%d / %d = %.2f" % (c.sent, theirs, ratio), target))
    print_table(("session", "terminal", "frames", "ours / ncurses",
                 "target"), table)


# What `bench.py BINARY [PART ...]` measures, all of it by default.
PARTS = ("terminal", "runs", "reading", "removal")


def main():
    binary = os.path.abspath(sys.argv[1])
    parts = sys.argv[2:] or list(PARTS)
    if any(p not in PARTS for p in parts):
        print("usage: bench.py BINARY [%s ...]" % " | ".join(PARTS),
              file=sys.stderr)
        return 2
    os.makedirs(OUT, exist_ok=True)
    # The runs keep their journal apart from the user's own.
    os.environ["XDG_STATE_HOME"] = os.path.join(OUT, "state")
    rows, compared = [], []
    if "terminal" in parts:
        rows, compared = terminal_rows(binary)
    if "runs" in parts:
        rows += run_rows(binary)
    if "removal" in parts:
        rows += removal_rows(binary)
    read = read_figures(binary) if "reading" in parts else []
    if rows:
        print_table(("measure", "measured", "target"),
                    [(name, value, target + ("" if met else " MISSED"))
                     for name, value, target, met in rows])
        print()
    if read:
        print_read_table(read)
        print()
    if compared:
        print_comparisons(compared)
    if "runs" in parts or "removal" in parts or read:
        print_cache()
    return 0


if __name__ == "__main__":
    sys.exit(main())
