"""What Tollivan costs: bytes sent to a terminal, start time, append time.

    python3 bench/bench.py build/tollivan      (or: make bench)

Runs the real binary over a pseudo-terminal of 80 x 25 (the pick list on
132 x 43 too) and prints a table:

- bytes sent per printable character typed into an answer (the limit is 1,
  the character itself);
- bytes sent over one whole area form, from its first screen to the
  confirmation question, as a ratio to the number of times a cell of the
  screen changed to a non-blank character (each such change needs its
  character sent once: the limit is 1); the same for one whole area, from
  the intro to the closing menu;
- the time from start to the first screen, as a ratio to a trivial C++
  program started the same way;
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
- the peak resident memory of one piped area with a sparse tollivan.cfg of
  2 GB, as a ratio to the same run with one of 1 KB;
- the peak resident memory per echo of one piped echo-list run that defines
  100,000 echoes into a new area control file and SQUISH.CFG, less that of
  a run of one area into the same files;
- then, per session recorded (a Comparison) and per terminal description
  of NCURSES_TERMS, the bytes Tollivan sent against what ncurses sends to
  draw the same screens.

A small VT100 model counts the cell changes from what the program sent, so
the figures measure the renderer against what actually appeared. Scratch
files go to bench/out/. A figure that misses its target is marked MISSED.
"""
import collections
import fcntl
import os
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
        self.started = time.perf_counter()
        self.proc = subprocess.Popen(argv, cwd=cwd, stdin=slave,
                                     stdout=slave, stderr=slave,
                                     start_new_session=True)
        os.close(slave)
        self.master = master
        self.term = Vt100(cols, rows)
        self.sent = 0  # bytes the program sent so far
        self.first_byte = None  # seconds from start to the first output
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
                if self.first_byte is None:
                    self.first_byte = time.perf_counter() - self.started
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


def ncurses_bytes(player, term, frames, size=(COLS, ROWS)):
    """(setup, frames, teardown) bytes ncurses sends for the frames on a
    terminal of type `term` and of `size` (80 x 25)."""
    path = os.path.join(OUT, "frames")
    with open(path, "w") as f:
        f.write("".join(frames))
    env = dict(os.environ, TERM=term, LINES=str(size[1]),
               COLUMNS=str(size[0]))
    out = subprocess.run([player, term, path, os.path.join(OUT, "sent")],
                         env=env, check=True, stdout=subprocess.PIPE)
    count, setup, drawn, teardown = map(int, out.stdout.split())
    if count != len(frames):
        raise RuntimeError("the player read %d of %d frames"
                           % (count, len(frames)))
    return setup, drawn, teardown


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


def first_screen_time(argv, cwd):
    """Seconds from start to the first byte on the terminal."""
    s = Session(argv, cwd)
    try:
        s.read_until(lambda: s.first_byte is not None)
        return s.first_byte
    finally:
        s.close()


def start_figures(binary, runs=41):
    """Medians of alternating starts of ours and of a trivial program."""
    trivial = os.path.join(OUT, "trivial")
    source = trivial + ".cpp"
    with open(source, "w") as f:
        f.write("#include <iostream>\n"
                "int main() { std::cout << \"x\" << std::endl; }\n")
    subprocess.run([os.environ.get("CXX", "c++"), "-O2", "-o", trivial,
                    source], check=True)
    cwd = scratch("start")
    ours, theirs = [], []
    for _ in range(runs):
        ours.append(first_screen_time([binary, "BENCH.CTL"], cwd))
        theirs.append(first_screen_time([trivial], cwd))
    return statistics.median(ours), statistics.median(theirs)


def area_file(path, size):
    """An area control file of about `size` bytes of Area blocks, each for
    an area of its own, as a large BBS keeps them."""
    block = ("\r\nArea OLD%07d\r\n"
             "        MsgAccess       NORMAL/AB\r\n"
             "        MsgInfo         An old area\r\n"
             "        MsgName         OLD.ECHO.%07d\r\n"
             "        Renum Max       500\r\n"
             "        Public and Private \r\n"
             "        Type            SQUISH\r\n"
             "        EchoMail        /var/msgs/OLD.ECHO.%07d\r\n"
             "End Area\r\n")
    count = 0
    with open(path, "wb") as f:
        # Written a thousand blocks at a time: the bench itself stays small,
        # as the memory figure counts what a started program inherits.
        while f.tell() < size:
            f.write(b"".join((block % ((count + i,) * 3)).encode()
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
    start = time.perf_counter()
    p = subprocess.run([binary, "BENCH.CTL", "SQUISH.CFG"], cwd=cwd,
                       input=keys.encode(), stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if p.returncode != 1:
        raise RuntimeError("the append run ended with %d" % p.returncode)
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
    start = time.perf_counter()
    p = subprocess.run([binary, "BENCH.CTL", "fido/config"], cwd=cwd,
                       input=keys.encode(), stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if p.returncode != 1:
        raise RuntimeError("the Husky run ended with %d" % p.returncode)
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
            start = time.perf_counter()
            p = subprocess.run(argv, cwd=cwd, input=keys.encode(),
                               stdout=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
            with open(os.path.join(cwd, "BENCH.CTL"), "rb") as f:
                defined = f.read().count(b"\nArea ")
            if p.returncode != 1 or defined != areas:
                raise RuntimeError("the echo-list run ended with %d, %d areas"
                                   % (p.returncode, defined))
            shutil.rmtree(cwd)
            best[areas] = min(elapsed, best.get(areas, elapsed))
    os.remove(listing)
    return chosen, best[chosen], best[1]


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


def main():
    binary = os.path.abspath(sys.argv[1])
    os.makedirs(OUT, exist_ok=True)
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
    ours, trivial = start_figures(binary)
    scan, defined, big, empty = append_figures(binary)
    husky_read, husky_defined, husky_big, husky_small = husky_figures(binary)
    chosen, many_echoes, one_echo = echo_list_figures(binary)
    small_config, huge_config = peak_memory(binary, 1 << 10), peak_memory(
        binary, 2 << 30)
    per_echo, echoes = echo_memory(binary)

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
        ("start to first screen / trivial C++ program",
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
        ("peak memory, 2 GB tollivan.cfg / 1 KB",
         "%d KiB / %d KiB = %.2f" % (huge_config, small_config,
                                     huge_config / small_config),
         "<= 1.1", huge_config / small_config <= 1.1),
        ("peak memory per echo, %s echoes of a list / one area" %
         "{:,}".format(echoes), "%.0f bytes" % per_echo, "<= 600 bytes",
         per_echo <= 600),
    ]
    print_table(("measure", "measured", "target"),
                [(name, value, target + ("" if met else " MISSED"))
                 for name, value, target, met in rows])
    print()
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
