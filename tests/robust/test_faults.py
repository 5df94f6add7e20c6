"""Faults made to happen for real through the real binary: a file-size
limit, a full file system, signals at the moment that matters, failing
system calls (injected with strace), a FIFO, symbolic links, folders that
cannot be listed and a configuration of half a gigabyte. Afterwards the
files are checked byte for byte."""
import fcntl
import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "e2e"))
import harness  # noqa: E402
import sample  # noqa: E402
from sample import CONFIG, ECHOAREA  # noqa: E402

# The intro key and one EchoMail area, every field but the tag by default.
AREA = " 1\rTESTECHO\r" + "\r" * 9 + "Y"
BLOCK = sample.block()


def dos(data):
    """The bytes in CR LF line ends, as a file in them is extended."""
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


# The setup dialogue's answers, ending with the confirmation.
SETUP = (" Normal\r4\rAB\r500\r1\r1\rmsgs/\rnetmail/\r1:234/56\r1:234/1\r"
         "AreaFix\rNEW\rH\r0\rY")

STRACE = shutil.which("strace")
needs_strace = unittest.skipUnless(STRACE, "needs strace to inject faults")
# Every fault here comes from a POSIX mechanism: strace on POSIX system calls,
# file-size limits, flock, signals, mode bits, FIFOs and symbolic links.
posix_faults = harness.posix_only("the faults are made with POSIX means")


def limited(size):
    """preexec_fn: a file-size limit of `size` bytes for the program."""
    def apply():
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return apply


def wait_until(check, what, timeout=30):
    """Polls check() until it holds; fails after `timeout` seconds."""
    end = time.monotonic() + timeout
    while not check():
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.01)


def waits_for_a_lock(pid):
    """Whether process `pid` is blocked on a file lock: /proc/locks lists
    each blocked request as "N: -> FLOCK ADVISORY WRITE PID ..."."""
    with open("/proc/locks") as f:
        for line in f:
            words = line.split()
            if len(words) > 5 and words[1] == "->" and words[5] == str(pid):
                return True
    return False


class Traced:
    """The program under strace, which injects faults into its system
    calls, signals included, at the call that matters; its trace tells
    which call that is."""

    def __init__(self, case, args, keys, strace_args):
        self.trace = os.path.join(tempfile.mkdtemp(prefix="tollivan-trace-"),
                                  "trace")
        case.addCleanup(shutil.rmtree, os.path.dirname(self.trace))
        self.p = subprocess.Popen(
            [STRACE, "-f", "-qq", "-o", self.trace] + strace_args +
            ["--", harness.BINARY] + args, cwd=case.dir, env=self.env(),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        case.addCleanup(self.p.kill)
        self.p.stdin.write(keys.encode("latin-1"))
        self.p.stdin.close()

    @staticmethod
    def env():
        """LeakSanitizer cannot work under ptrace: a sanitized build runs
        without it here."""
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = ":".join(
            filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        return env

    def lines(self):
        try:
            with open(self.trace, errors="replace") as f:
                return f.readlines()
        except FileNotFoundError:
            return []

    def finish(self):
        """Waits for the end; gives (status, stdout bytes)."""
        out = self.p.stdout.read()
        self.p.stdout.close()
        return self.p.wait(timeout=60), out

    @staticmethod
    def nth(case, args, keys, syscall, pattern):
        """Runs the program once to learn which call of `syscall` is the
        first one matching `pattern`, counting from 1, so that a second run
        in the same state can make exactly that call fail."""
        run = Traced(case, args, keys, ["-e", "trace=" + syscall])
        run.finish()
        calls = [line for line in run.lines() if syscall + "(" in line]
        for n, line in enumerate(calls, 1):
            if re.search(pattern, line):
                return n
        raise AssertionError("no %r in the trace" % pattern)

    @staticmethod
    def nth_after(case, args, keys, strace_args, mark, syscall):
        """Runs the program once, with `strace_args`, to learn which call
        of `syscall`, counting from 1, is the first one after the call that
        matches `mark`."""
        run = Traced(case, args, keys,
                     ["-e", "trace=openat,unlink,unlinkat," + syscall] +
                     strace_args)
        run.finish()
        n, seen = 0, False
        for line in run.lines():
            if " %s(" % syscall in line:
                n += 1
                if seen:
                    return n
            seen = seen or re.search(mark, line) is not None
        raise AssertionError("no %s after %r in the trace" % (syscall, mark))


@posix_faults
class Appends(harness.Case):
    """An append that does not go out whole leaves the file as it was."""

    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)

    def test_a_file_size_limit_cuts_the_write_and_the_file_is_put_back(self):
        # The limit holds for the journal's record too, which takes a few
        # hundred bytes: the old file is longer.
        old_ctl = b"% " + b"x" * 600 + b"\r\n\r\nArea OLD\r\nEnd Area\r\n"
        old_squish = b"EchoArea OLD msgs/OLD -$\r\n" * 5
        self.write("A.CTL", old_ctl)
        self.write("SQUISH.CFG", old_squish)
        # 96 bytes of room in the area file: two areas, so the second would
        # follow a stump if one were left. The tosser is told of neither.
        limit = len(old_ctl) + 96
        self.write("SQUISH.CFG", old_squish)
        p = subprocess.run([harness.BINARY, "A.CTL", "SQUISH.CFG"],
                           input=(AREA + "2" + AREA[1:] + "1").encode(),
                           cwd=self.dir, stdout=subprocess.PIPE,
                           preexec_fn=limited(limit))
        self.assertEqual(p.returncode, 5)
        self.assertEqual(self.read("A.CTL"), old_ctl)
        self.assertEqual(self.read("SQUISH.CFG"), old_squish)
        self.assertEqual(p.stdout.count(
            b"Writing input to A.CTL... Failed: wrote 96 of %d bytes\n"
            b" Not announced to SQUISH.CFG: the area block was not written\n"
            % len(dos(BLOCK))), 2)
        self.assertNotIn(b"Done!", p.stdout)
        self.assertNotIn(b"(3)", p.stdout)

        # 20 bytes of room in the tosser file: its line is cut back.
        self.write("A.CTL", b"")
        limit = len(BLOCK) + 20
        self.write("SQUISH.CFG", old_squish[:limit - 20 - len(BLOCK)] +
                   b"x" * (len(BLOCK)))
        squish = self.read("SQUISH.CFG")
        p = subprocess.run([harness.BINARY, "A.CTL", "SQUISH.CFG"],
                           input=(AREA + "1").encode(), cwd=self.dir,
                           stdout=subprocess.PIPE, preexec_fn=limited(limit))
        self.assertEqual(p.returncode, 5)
        self.assertEqual(self.read("A.CTL"), BLOCK)
        self.assertEqual(self.read("SQUISH.CFG"), squish)
        self.assertIn(
            b"Writing input to A.CTL... Done!\n"
            b"Writing input to SQUISH.CFG... Failed: wrote 20 of %d bytes\n"
            % len(ECHOAREA), p.stdout)

        # A limit reached before the first byte: EFBIG, nothing written.
        self.write("A.CTL", old_ctl)
        p = subprocess.run([harness.BINARY, "A.CTL"],
                           input=(AREA + "1").encode(), cwd=self.dir,
                           stdout=subprocess.PIPE,
                           preexec_fn=limited(len(old_ctl)))
        self.assertEqual(p.returncode, 5)
        self.assertIn(b"Writing input to A.CTL... Failed: File too large\n",
                      p.stdout)
        self.assertEqual(self.read("A.CTL"), old_ctl)

    @needs_strace
    def test_what_another_writer_appended_meanwhile_is_never_cut(self):
        """An append that failed is cut back only while the file holds the
        old bytes and its own: a program that appended without the lock in
        the meantime keeps its line, and the run's bytes stay before it."""
        # The limit holds for the journal's record too, which takes a few
        # hundred bytes: the old file is longer.
        old = b"% " + b"x" * 600 + b"\r\n\r\nArea OLD\r\nEnd Area\r\n"
        other = b"; written by another program\r\n"
        cases = [
            # (what fails, the fault at the append's call, the file's end)
            ("a short write", "write:signal=SIGSTOP:when=1",
             dos(BLOCK)[:20] + other,
             b"Writing input to A.CTL... Failed: wrote 20 of %d bytes\n"
             % len(dos(BLOCK))),
            # A.CTL is read twice before the append (to tell what file it
            # is, then for its areas): the append's close is the third.
            ("a failed close", "close:error=EIO:signal=SIGSTOP:when=3",
             dos(BLOCK) + other,
             b"Writing input to A.CTL... Failed: Input/output error\n"
             b" The block is in A.CTL; look at it before you run again\n"),
        ]
        # The file-size limit is the program's alone, not strace's.
        limit = ("import os, resource, sys; "
                 "resource.setrlimit(resource.RLIMIT_FSIZE, (%d, %d)); "
                 "os.execv(sys.argv[1], sys.argv[1:])")
        for what, fault, end, shown in cases:
            with self.subTest(what):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                self.write("A.CTL", old)
                room = 20 if what == "a short write" else 1 << 20
                trace = self.path("trace")
                p = subprocess.Popen(
                    [STRACE, "-f", "-qq", "-o", trace, "-P", "A.CTL",
                     "-e", "trace=write,close", "-e", "inject=" + fault, "--",
                     sys.executable, "-c",
                     limit % (len(old) + room, len(old) + room),
                     harness.BINARY, "A.CTL"],
                    cwd=self.dir, env=Traced.env(), stdin=subprocess.PIPE,
                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
                self.addCleanup(p.kill)
                p.stdin.write((AREA + "1").encode())
                p.stdin.close()

                def stopped():
                    with open(trace, errors="replace") as f:
                        return [line.split()[0] for line in f
                                if "stopped by SIGSTOP" in line]
                wait_until(lambda: os.path.exists(trace) and stopped(),
                           "the program to stop at its append")
                with open(self.path("A.CTL"), "ab") as f:
                    f.write(other)
                os.kill(int(stopped()[0]), signal.SIGCONT)
                out = p.stdout.read()
                self.assertEqual(p.wait(timeout=60), 5)
                self.assertIn(shown, out)
                self.assertEqual(self.read("A.CTL"), old + end)

    @unittest.skipUnless(os.geteuid() == 0,
                         "needs root to mount a small file system")
    def test_a_full_file_system_leaves_the_file_as_it_was(self):
        mnt = self.path("small")
        os.mkdir(mnt)
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs",
                            mnt], stderr=subprocess.PIPE)
        if r.returncode != 0:
            self.skipTest("cannot mount a tmpfs here: %s" % r.stderr.decode())
        self.addCleanup(subprocess.run, ["umount", mnt])
        # One page of the area file holds 4090 bytes and has room for 6
        # more; the other three pages of the file system are full.
        old = b";" + b"x" * 4087 + b"\r\n"
        with open(os.path.join(mnt, "A.CTL"), "wb") as f:
            f.write(old)
        with open(os.path.join(mnt, "filler"), "wb") as f:
            try:
                f.write(b"f" * 65536)
            except OSError:
                pass
        status, out = self.tollivan(["small/A.CTL"], AREA + "1")
        self.assertEqual(status, 5)
        self.assertRegex(out, rb"Writing input to small/A\.CTL\.\.\. Failed: "
                              rb"(wrote 6 of \d+ bytes|No space left on "
                              rb"device)\n")
        with open(os.path.join(mnt, "A.CTL"), "rb") as f:
            self.assertEqual(f.read(), old)

    def test_a_copy_waits_for_another_copys_lock(self):
        self.write("A.CTL", b"")
        with open(self.path("A.CTL"), "rb") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            p = subprocess.Popen([harness.BINARY, "A.CTL"], cwd=self.dir,
                                 stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL)
            self.addCleanup(p.kill)
            p.stdin.write((AREA + "1").encode())
            p.stdin.close()
            wait_until(lambda: waits_for_a_lock(p.pid) or
                       p.poll() is not None, "the program to ask for the lock")
            self.assertIsNone(p.poll(), "the program waits for the lock")
            self.assertEqual(self.read("A.CTL"), b"")
            fcntl.flock(held, fcntl.LOCK_UN)
            self.assertEqual(p.wait(timeout=60), 1)
        self.assertEqual(self.read("A.CTL"), BLOCK)


@posix_faults
@needs_strace
class Signals(harness.Case):
    """A signal while a file is being made leaves no half file and no
    temporary file that can be caught."""

    def netmail_left(self):
        return sorted(os.listdir(self.path("netmail")))

    def test_a_request_killed_before_it_is_named_leaves_no_message(self):
        self.write("tollivan.cfg", CONFIG)
        for way in ("unnamed file", "temporary name"):
            for sig in (signal.SIGKILL, signal.SIGTERM, signal.SIGHUP,
                        signal.SIGINT):
                with self.subTest(way=way, signal=sig.name):
                    self.start_with_one_message()
                    # Without unnamed files the message is written under a
                    # temporary name: the O_TMPFILE open is made to fail.
                    refuse = [] if way == "unnamed file" else [
                        "-e", "inject=openat:error=EOPNOTSUPP:when=%d" %
                        Traced.nth(self, ["A.CTL"], AREA + "3", "openat",
                                   "O_TMPFILE")]
                    self.start_with_one_message()
                    # The signal comes as the message is flushed, before it
                    # is given its name.
                    nth = Traced.nth_after(
                        self, ["A.CTL"], AREA + "3", refuse,
                        r"openat\(.*netmail/.*(O_TMPFILE|tollivan-)", "fsync")
                    self.start_with_one_message()
                    run = Traced(self, ["A.CTL"], AREA + "3",
                                 ["-e", "trace=fsync,openat,link,linkat",
                                  "-e", "inject=fsync:signal=%s:when=%d" %
                                  (sig.name, nth)] + refuse)
                    status, _ = run.finish()
                    left = self.netmail_left()
                    self.assertEqual([n for n in left if n.lower().endswith(
                        ".msg")], ["4.msg"])
                    self.assertEqual(self.read("netmail/4.msg"), b"older")
                    if sig == signal.SIGKILL:
                        # strace ends by the tracee's own signal.
                        self.assertIn(status, (-signal.SIGKILL, 128 + 9))
                        # Only a name no mailer takes can be left by a kill.
                        for n in left:
                            self.assertTrue(n == "4.msg" or
                                            n.startswith("tollivan-"), n)
                        self.assertEqual(way == "unnamed file",
                                         left == ["4.msg"])
                    else:
                        self.assertEqual(status, 130)
                        self.assertEqual(left, ["4.msg"])

    def start_with_one_message(self):
        self.clear_journal()
        self.write("netmail/4.msg", b"older")
        for name in self.netmail_left():
            if name != "4.msg":
                os.remove(self.path("netmail/" + name))
        if os.path.exists(self.path("A.CTL")):
            os.remove(self.path("A.CTL"))

    def test_a_signal_during_setup_leaves_the_old_file_and_no_temporary(self):
        for way in ("unnamed file", "temporary name"):
            for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
                with self.subTest(way=way, signal=sig.name):
                    # The unnamed file gets its temporary name just before
                    # the rename; the signal comes right then. Under a
                    # temporary name from the start, it comes while the
                    # file is flushed.
                    if way == "unnamed file":
                        moment = ["-e", "inject=linkat:signal=%s:when=1" %
                                  sig.name]
                    else:
                        self.write("tollivan.cfg", CONFIG)
                        nth = Traced.nth(self, ["SETUP"], SETUP, "openat",
                                         "O_TMPFILE")
                        moment = ["-e", "inject=openat:error=EOPNOTSUPP:"
                                  "when=%d" % nth,
                                  "-e", "inject=fsync:signal=%s:when=1" %
                                  sig.name]
                    self.write("tollivan.cfg", CONFIG)
                    run = Traced(self, ["SETUP"], SETUP,
                                 ["-e", "trace=fsync,openat,linkat,rename"] +
                                 moment)
                    status, _ = run.finish()
                    self.assertEqual(status, 130)
                    self.assertEqual(self.files(), ["tollivan.cfg"])
                    self.assertEqual(self.read("tollivan.cfg"), CONFIG)


@posix_faults
class OddConfigurations(harness.AsOtherUser):
    """A configuration that exists but cannot be used is reported and left
    alone; setup replaces a file through its link."""

    def setUp(self):
        super().setUp()
        if os.geteuid() == 0:
            os.chown(self.dir, harness.NOBODY, harness.NOBODY)

    def own(self, name):
        if os.geteuid() == 0:
            os.lchown(self.path(name), harness.NOBODY, harness.NOBODY)

    def test_an_unreadable_configuration_is_not_taken_for_a_missing_one(self):
        self.write("tollivan.cfg", CONFIG)
        self.own("tollivan.cfg")
        os.chmod(self.path("tollivan.cfg"), 0)
        status, out = self.run_as_other_user(["A.CTL"], AREA + "1")
        self.assertEqual(status, 2)
        self.assertTrue(out.endswith(
            b"\n\n\n\n\n\nCan't read TOLLIVAN.CFG: Permission denied\n"))
        self.assertNotIn(b"Would you like to create one?", out)
        self.assertEqual(self.files(), ["tollivan.cfg"])
        os.chmod(self.path("tollivan.cfg"), 0o600)
        self.assertEqual(self.read("tollivan.cfg"), CONFIG)

    def test_setup_over_an_unreadable_configuration_asks_nothing(self):
        self.write("tollivan.cfg", CONFIG)
        self.own("tollivan.cfg")
        os.chmod(self.path("tollivan.cfg"), 0o200)
        status, out = self.run_as_other_user(["SETUP"], SETUP)
        self.assertEqual(status, 2)
        self.assertTrue(out.endswith(
            b"\n\n\n\n\n\nCan't read TOLLIVAN.CFG: Permission denied\n"))
        self.assertNotIn(b"Message Access", out)
        os.chmod(self.path("tollivan.cfg"), 0o600)
        self.assertEqual(self.read("tollivan.cfg"), CONFIG)

    def test_setup_gives_a_file_without_permissions_its_owners_back(self):
        # Setup reads the file it replaces: a read-only one is replaced with
        # its owner's write permission back.
        self.write("tollivan.cfg", CONFIG)
        self.own("tollivan.cfg")
        os.chmod(self.path("tollivan.cfg"), 0o400)
        status, _ = self.run_as_other_user(["SETUP"], SETUP)
        self.assertEqual(status, 1)
        self.assertEqual(stat.S_IMODE(os.stat(self.path("tollivan.cfg"))
                                      .st_mode), 0o600)
        self.assertIn(b"AreaFix NEW H", self.read("tollivan.cfg"))

    def test_what_is_not_a_regular_file_is_refused(self):
        def fifo():
            os.mkfifo(self.path("tollivan.cfg"))

        def device():
            os.symlink("/dev/null", self.path("tollivan.cfg"))

        def folder():
            os.mkdir(self.path("tollivan.cfg"))

        for what, make, kind in (("a FIFO", fifo, stat.S_IFIFO),
                                 ("a device", device, stat.S_IFLNK),
                                 ("a folder", folder, stat.S_IFDIR)):
            with self.subTest(what):
                self.setUp()
                make()
                status, out = self.run_as_other_user(["A.CTL"], AREA + "1",
                                                     timeout=10)
                self.assertEqual(status, 2)
                self.assertTrue(out.endswith(
                    b"\n\n\n\n\n\nTOLLIVAN.CFG is not a regular file\n"))
                # Setup reads what is there before its first question.
                status, out = self.run_as_other_user(["SETUP"], SETUP,
                                                     timeout=10)
                self.assertEqual(status, 2)
                self.assertTrue(out.endswith(
                    b"\n\n\n\n\n\nTOLLIVAN.CFG is not a regular file\n"))
                self.assertNotIn(b"Message Access", out)
                self.assertEqual(os.listdir(self.dir), ["tollivan.cfg"])
                self.assertEqual(stat.S_IFMT(os.lstat(self.path(
                    "tollivan.cfg")).st_mode), kind)

    def test_setup_replaces_a_linked_configuration_through_its_link(self):
        os.mkdir(self.path("real"))
        self.write("real/fido.cfg", CONFIG)
        os.chmod(self.path("real/fido.cfg"), 0o640)
        os.symlink("real/fido.cfg", self.path("tollivan.cfg"))
        for name in ("real", "real/fido.cfg", "tollivan.cfg"):
            self.own(name)
        status, _ = self.run_as_other_user(["SETUP"], SETUP)
        self.assertEqual(status, 1)
        self.assertEqual(os.readlink(self.path("tollivan.cfg")),
                         "real/fido.cfg")
        self.assertIn(b"AreaFix NEW H", self.read("real/fido.cfg"))
        self.assertEqual(stat.S_IMODE(os.stat(self.path("real/fido.cfg"))
                                      .st_mode), 0o640)
        self.assertEqual(self.files(), ["real/fido.cfg", "tollivan.cfg"])

        # A link to a file not yet there: the file is made where it points.
        os.remove(self.path("real/fido.cfg"))
        status, _ = self.run_as_other_user(["SETUP"], SETUP)
        self.assertEqual(status, 1)
        self.assertTrue(os.path.islink(self.path("tollivan.cfg")))
        self.assertEqual(stat.S_IMODE(os.stat(self.path("real/fido.cfg"))
                                      .st_mode), 0o600)

    def test_a_netmail_folder_that_cannot_be_listed_stores_nothing(self):
        if os.geteuid() != 0 and os.access("/", os.W_OK):
            self.skipTest("permissions do not hold for this user")
        self.write("tollivan.cfg", CONFIG)
        self.write("netmail/5.msg", b"older")
        self.own("netmail")
        os.chmod(self.path("netmail"), 0o311)  # entered, written, not read
        status, out = self.run_as_other_user(["A.CTL"], AREA + "3")
        os.chmod(self.path("netmail"), 0o755)
        self.assertEqual(status, 5)
        self.assertTrue(out.endswith(
            b"\n\nCan't Open NetMail Area, message not written\n"
            b"netmail/: Permission denied\n"))
        self.assertEqual(os.listdir(self.path("netmail")), ["5.msg"])

    def test_half_a_gigabyte_of_configuration_costs_little_memory(self):
        """A line of half a gigabyte is read to its end in little memory;
        it is all NUL bytes, so it is refused by its number."""
        with open(self.path("tollivan.cfg"), "wb") as f:
            f.write(b"Keys       first\r\n" + b"Keys " + b"k" * 10000 +
                    b";\r\n")
            f.truncate(512 << 20)  # a hole: NUL bytes, one long line
            f.seek(0, os.SEEK_END)
            f.write(b"\r\nAddress 1:2/3 1:2/4\r\nAccess last\r\n")
        keys = self.path("keys")
        with open(keys, "wb") as f:
            f.write((AREA + "1").encode())
        with open(keys, "rb") as stdin:
            p = subprocess.Popen([harness.BINARY, "A.CTL"], cwd=self.dir,
                                 stdin=stdin, stdout=subprocess.PIPE)
            out = p.stdout.read()
            _, status, usage = os.wait4(p.pid, 0)
            p.returncode = os.waitstatus_to_exitcode(status)
        self.assertEqual(p.returncode, 2)
        self.assertLess(usage.ru_maxrss, 100 * 1024, "peak memory in KiB")
        self.assertTrue(out.endswith(b"TOLLIVAN.CFG line 3 holds a NUL byte\n"))
        self.assertFalse(os.path.exists(self.path("A.CTL")))


@posix_faults
class OddEchoLists(harness.Case):
    """An echo list that is no regular file is not read at all: a FIFO
    would hold the run, a folder gives no lines."""

    def test_a_list_that_is_no_regular_file_ends_the_run_at_once(self):
        for what, make in (("a FIFO", os.mkfifo), ("a folder", os.mkdir)):
            with self.subTest(what):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                make(self.path("LIST.NA"))
                status, out = self.tollivan(["-l", "LIST.NA", "A.CTL"], "x\r",
                                            timeout=10)
                self.assertEqual(status, 5)
                self.assertEqual(
                    out, b"\nCan't read LIST.NA: not a regular file\n")
                self.assertEqual(sorted(os.listdir(self.dir)),
                                 ["LIST.NA", "tollivan.cfg"])


@posix_faults
@needs_strace
@unittest.skipUnless(os.geteuid() == 0, "needs root to run as another user")
class FolderChecks(harness.AsOtherUser):
    """A new file's folder must take new files: be written and searched."""

    def test_a_folder_that_can_be_written_but_not_searched_is_refused(self):
        self.write("tollivan.cfg", CONFIG)
        os.chmod(self.dir, 0o755)
        os.mkdir(self.path("sub"))
        os.chown(self.path("sub"), harness.NOBODY, harness.NOBODY)
        os.chmod(self.path("sub"), 0o600)
        # Here a name in it cannot even be looked at. A file system that
        # tells a name is not there without the folder being searched (a
        # network one, that checks at its server) is played by strace: the
        # folder itself must then say no.
        self.give_state_to_other_user()
        for what, faults, shown in (
                ("looked at", [], b"Can't read sub/A.CTL\n"),
                ("said to be missing",
                 ["-e", "inject=newfstatat,statx:error=ENOENT"],
                 b"Can't write sub/A.CTL\n")):
            with self.subTest(what):
                p = subprocess.run(
                    [STRACE, "-u", "nobody", "-f", "-qq", "-o", "/dev/null",
                     "-P", "sub/A.CTL", "-e", "trace=newfstatat,statx"] +
                    faults + ["--", self.binary, "sub/A.CTL"],
                    cwd=self.dir, env=Traced.env(), input=AREA.encode(),
                    stdout=subprocess.PIPE, timeout=60)
                self.assertEqual(p.returncode, 5)
                self.assertTrue(p.stdout.endswith(
                    b"Press Any Key to Proceed\n\n" + shown +
                    b"Permission denied\n"), p.stdout[-200:])
                os.chmod(self.path("sub"), 0o700)
                self.assertEqual(os.listdir(self.path("sub")), [])
                os.chmod(self.path("sub"), 0o600)


@posix_faults
@needs_strace
class FailingSystemCalls(harness.Case):
    """An error from the system is reported with its reason, never taken
    for "nothing there"."""

    def test_a_read_error_in_the_configuration_is_reported(self):
        self.write("tollivan.cfg", CONFIG)
        run = Traced(self, ["A.CTL"], AREA + "1",
                     ["-P", "tollivan.cfg", "-e", "trace=read",
                      "-e", "inject=read:error=EIO"])
        status, out = run.finish()
        self.assertEqual(status, 2)
        self.assertTrue(out.endswith(
            b"Can't read TOLLIVAN.CFG: Input/output error\n"))
        self.assertEqual(self.files(), ["tollivan.cfg"])

    def test_a_read_error_in_the_middle_of_an_echo_list_ends_the_run(self):
        self.write("tollivan.cfg", CONFIG)
        # Far more than the first read takes.
        self.write("LIST.NA", "".join("ECHO%05d an echo\n" % i
                                      for i in range(20000)))
        run = Traced(self, ["-l", "LIST.NA", "A.CTL"], "x\r" + AREA[3:] + "1",
                     ["-P", "LIST.NA", "-e", "trace=read",
                      "-e", "inject=read:error=EIO:when=2"])
        status, out = run.finish()
        self.assertEqual(status, 5)
        self.assertEqual(out, b"\nCan't read LIST.NA: Input/output error\n")
        self.assertEqual(self.files(), ["LIST.NA", "tollivan.cfg"])

    def test_reads_and_writes_interrupted_by_a_signal_go_on(self):
        # Every other write fails with EINTR, as when a signal comes in, and
        # so does the first read of the input: each is made again, and the
        # run is the run without.
        keys = AREA + "3"

        def start():
            self.write("tollivan.cfg", CONFIG)
            self.write("netmail/.keep", b"")
            self.write("SQUISH.CFG", b"EchoArea OLD msgs/OLD -$\r\n")
        start()
        status, clean = self.tollivan(["A.CTL", "SQUISH.CFG"], keys)
        self.assertEqual(status, 1)
        files = {name: self.read(name) for name in ("A.CTL", "SQUISH.CFG")}
        self.setUp()
        start()
        first = Traced.nth(self, ["A.CTL", "SQUISH.CFG"], keys, "read",
                           r"read\(0,")
        self.setUp()
        start()
        run = Traced(self, ["A.CTL", "SQUISH.CFG"], keys,
                     ["-e", "trace=read,write",
                      "-e", "inject=read:error=EINTR:when=%d" % first,
                      "-e", "inject=write:error=EINTR:when=1+2"])
        status, out = run.finish()
        self.assertEqual(status, 1)
        self.assertEqual(out, clean)
        for name, data in files.items():
            self.assertEqual(self.read(name), data, name)
        self.assertEqual(sorted(os.listdir(self.path("netmail"))),
                         [".keep", "1.msg"])
        writes = [line for line in run.lines() if "write(" in line]
        self.assertGreaterEqual(len(writes), 8)
        self.assertEqual(sum("EINTR" in line for line in writes) * 2,
                         len(writes))
        self.assertEqual(sum("EINTR" in line for line in run.lines()
                             if "read(0," in line), 1)

    def test_a_folder_that_cannot_be_listed_is_a_failure(self):
        listing_fails = ["-e", "trace=getdents64",
                         "-e", "inject=getdents64:error=EIO"]
        with self.subTest("the netmail folder"):
            self.write("tollivan.cfg", CONFIG)
            self.write("netmail/5.msg", b"older")
            run = Traced(self, ["A.CTL"], AREA + "3",
                         ["-P", "netmail/"] + listing_fails)
            status, out = run.finish()
            self.assertEqual(status, 5)
            self.assertTrue(out.endswith(
                b"\n\nCan't Open NetMail Area, message not written\n"
                b"netmail/: Input/output error\n"))
            self.assertEqual(os.listdir(self.path("netmail")), ["5.msg"])

        with self.subTest("the area file of another letter case"):
            self.setUp()
            self.write("tollivan.cfg", CONFIG)
            self.write("areas.ctl", b"old\r\n")
            run = Traced(self, ["AREAS.CTL"], AREA + "1",
                         ["-P", "."] + listing_fails)
            status, out = run.finish()
            self.assertEqual(status, 5)
            self.assertTrue(out.endswith(b"Press Any Key to Proceed\n\n"
                                         b"Can't read AREAS.CTL\n"
                                         b"Input/output error\n"))
            self.assertEqual(self.files(), ["areas.ctl", "tollivan.cfg"])
            self.assertEqual(self.read("areas.ctl"), b"old\r\n")

        with self.subTest("the configuration of another letter case"):
            self.setUp()
            self.write("TOLLIVAN.CFG", CONFIG)
            run = Traced(self, ["SETUP"], SETUP, ["-P", "."] + listing_fails)
            status, out = run.finish()
            self.assertEqual(status, 2)
            self.assertTrue(out.endswith(
                b"Can't read TOLLIVAN.CFG: Input/output error\n"))
            self.assertEqual(self.files(), ["TOLLIVAN.CFG"])
            self.assertEqual(self.read("TOLLIVAN.CFG"), CONFIG)

    def test_a_read_error_on_setups_second_look_keeps_the_old_file(self):
        # Setup reads the old file twice: for the values it offers, then
        # for its line end. The second look is the last open of the file.
        old = dos(CONFIG)
        self.write("tollivan.cfg", old)
        trace = ["-P", "tollivan.cfg", "-e", "trace=openat,read"]
        run = Traced(self, ["SETUP"], SETUP, trace)
        self.assertEqual(run.finish()[0], 1)
        names = [line.split()[1].split("(")[0] for line in run.lines()
                 if "(" in line]
        last_open = len(names) - 1 - names[::-1].index("openat")
        nth = names[:last_open].count("read") + 1
        self.write("tollivan.cfg", old)
        run = Traced(self, ["SETUP"], SETUP,
                     trace + ["-e", "inject=read:error=EIO:when=%d" % nth])
        status, out = run.finish()
        self.assertEqual(status, 2)
        self.assertTrue(out.endswith(b"Can't create TOLLIVAN.CFG file\n"
                                     b"Input/output error\n"), out[-200:])
        self.assertEqual(self.files(), ["tollivan.cfg"])
        self.assertEqual(self.read("tollivan.cfg"), old)

    def test_a_message_whose_close_fails_is_not_stored(self):
        self.write("tollivan.cfg", CONFIG)
        self.write("netmail/.keep", b"")
        # A first run finds which close is the message's: the first after
        # the link that gives it its number; the second run makes it fail.
        calls = ["-e", "trace=linkat,close"]
        run = Traced(self, ["A.CTL"], AREA + "3", calls)
        self.assertEqual(run.finish()[0], 1)
        trace = [line.split()[1].split("(")[0] for line in run.lines()
                 if "(" in line]
        linked = trace.index("linkat")
        nth = trace[:linked].count("close") + 1
        os.remove(self.path("netmail/1.msg"))
        os.remove(self.path("A.CTL"))
        run = Traced(self, ["A.CTL"], AREA + "3",
                     calls + ["-e", "inject=close:error=EIO:when=%d" % nth])
        status, out = run.finish()
        self.assertEqual(status, 5)
        self.assertTrue(out.endswith(
            b"\n\nCan't Write NetMail Message, message not written\n"
            b"netmail/: Input/output error\n"), out[-200:])
        self.assertEqual(os.listdir(self.path("netmail")), [".keep"])


def address_space(size):
    """preexec_fn: an address-space limit of `size` bytes (ulimit -v)."""
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (size, size))
    return apply


@posix_faults
class MemoryLimits(harness.Case):
    """Under an address-space limit (ulimit -v) the echo list costs what its
    echoes keep, and memory that runs out is said in words, never an
    abort."""

    LIMIT = 32 << 20

    def setUp(self):
        super().setUp()
        if harness.sanitized():
            self.skipTest("AddressSanitizer needs far more address space")
        self.write("tollivan.cfg", CONFIG)

    def run_limited(self, keys):
        p = subprocess.run([harness.BINARY, "-l", "LIST.NA", "A.CTL"],
                           input=keys.encode(), cwd=self.dir,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           preexec_fn=address_space(self.LIMIT), timeout=120)
        return p.returncode, p.stdout

    def test_lines_of_64_mb_are_read_under_a_limit_of_32_mb(self):
        huge = 64 << 20
        with open(self.path("LIST.NA"), "wb") as f:
            f.write(b"FIRST the first echo\r\n")
            f.write(b";" + b"c" * huge + b"\r\n")
            f.write(b"LONG " + b"d" * huge + b"\r\n")
            f.write(b" " * huge + b"LAST after the blanks\r\n")
        status, out = self.run_limited(" \r" + "\r" * 7 + "Y1")
        self.assertEqual(status, 1, out[-300:])
        self.assertIn(b"Writing 3 areas to A.CTL... Done!\n", out)
        ctl = self.read("A.CTL")
        self.assertEqual(ctl.count(b"\nArea "), 3)
        self.assertIn(b"MsgInfo         the first echo\n", ctl)
        self.assertIn(b"MsgInfo         " + b"d" * 70 + b"\n", ctl)
        self.assertIn(b"MsgInfo         after the blanks\n", ctl)

    def test_memory_that_runs_out_is_said_in_words(self):
        # Half a million echoes keep more than the limit allows.
        with open(self.path("LIST.NA"), "wb") as f:
            f.write(b"".join(b"ECHO%06d an echo of many\n" % i
                             for i in range(500000)))
        status, out = self.run_limited(" \r" + "\r" * 7 + "Y1")
        self.assertEqual(status, 5)
        self.assertTrue(out.endswith(
            b"\nOut of memory; nothing more is written\n"), out[-200:])
        self.assertFalse(os.path.exists(self.path("A.CTL")))


if __name__ == "__main__":
    harness.main()
