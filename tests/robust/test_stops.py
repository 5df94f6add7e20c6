"""Faults after which nothing may hang and nothing may go on as if it had
worked, made to happen for real through the real binary: a FIFO or a device
put in place while the form is open, system calls that fail (injected with
strace), message numbers that run out, links that may not be followed and
the file mode mask. Afterwards the files are checked byte for byte."""
import os
import re
import select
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
from sample import CONFIG  # noqa: E402
from test_faults import (AREA, BLOCK, SETUP, Traced, dos,  # noqa: E402
                         needs_strace, posix_faults)

CONFIRM = b"Are the above values correct?"


def read_until(p, text, timeout=20):
    """Reads the program's output until `text` has come; gives it all."""
    out = b""
    end = time.monotonic() + timeout
    while text not in out:
        left = end - time.monotonic()
        if left <= 0 or not select.select([p.stdout], [], [], left)[0]:
            raise AssertionError("no %r in %r" % (text, out[-300:]))
        chunk = os.read(p.stdout.fileno(), 65536)
        if not chunk:
            raise AssertionError("output ended before %r: %r" %
                                 (text, out[-300:]))
        out += chunk
    return out


def wait_for(run, pattern, timeout=30):
    """Waits for a line of the traced run matching `pattern`; gives the
    pid."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for line in run.lines():
            if re.search(pattern, line):
                return int(line.split()[0])
        if run.p.poll() is not None:
            break
        time.sleep(0.02)
    raise AssertionError("no %r in the trace:\n%s" %
                         (pattern, "".join(run.lines())))


def calls(run, name):
    """The trace lines of the system call `name`, in order."""
    return [line for line in run.lines() if (" " + name + "(") in line]


@posix_faults
class SwappedWhileTheFormIsOpen(harness.Case):
    """A file checked before the form and swapped for something else while
    the sysop answers is refused by the append itself, which never waits."""

    def test_a_fifo_or_a_device_in_place_of_the_file_is_not_written(self):
        def fifo():
            os.mkfifo(self.path("A.CTL"))

        def fifo_with_a_reader():
            fifo()
            reader = os.open(self.path("A.CTL"), os.O_RDONLY | os.O_NONBLOCK)
            self.addCleanup(os.close, reader)
            return reader

        def device():
            os.symlink("/dev/zero", self.path("A.CTL"))

        for make in (fifo, fifo_with_a_reader, device):
            with self.subTest(make.__name__):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                self.write("A.CTL", b"")
                p = subprocess.Popen([harness.BINARY, "A.CTL"], cwd=self.dir,
                                     stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE)
                self.addCleanup(p.stdout.close)
                self.addCleanup(p.kill)
                p.stdin.write(AREA[:-1].encode())
                p.stdin.flush()
                out = read_until(p, CONFIRM)
                os.remove(self.path("A.CTL"))
                reader = make()
                p.stdin.write(b"Y1")
                p.stdin.close()
                out += p.stdout.read()
                self.assertEqual(p.wait(timeout=10), 5)
                self.assertIn(b"Writing input to A.CTL... Failed: not a "
                              b"regular file\n", out)
                self.assertNotIn(b"Done!", out)
                self.assertNotIn(b"(3)", out)
                if reader is not None:
                    self.assertEqual(os.read(reader, 100), b"")


@posix_faults
@needs_strace
class ReadErrors(harness.Case):
    """A file to extend that is there but cannot be read is never taken for
    a new one: the run stops before the form."""

    def test_an_error_at_open_or_read_stops_the_run_before_the_form(self):
        old = b"MsgArea OLD\nEnd MsgArea\n"
        for syscall in ("openat", "read"):
            for name, args in (("A.CTL", ["A.CTL"]),
                               ("SQUISH.CFG", ["A.CTL", "SQUISH.CFG"])):
                with self.subTest(syscall=syscall, file=name):
                    self.setUp()
                    self.write("tollivan.cfg", CONFIG)
                    self.write(name, old)
                    run = Traced(self, args, AREA + "1",
                                 ["-P", name, "-e", "trace=" + syscall,
                                  "-e", "inject=%s:error=EIO" % syscall])
                    status, out = run.finish()
                    self.assertEqual(status, 5)
                    self.assertTrue(out.endswith(
                        b"Press Any Key to Proceed\n\nCan't read " +
                        name.encode() + b"\nInput/output error\n"),
                        out[-200:])
                    self.assertEqual(self.read(name), old)
                    self.assertEqual(sorted(self.files()),
                                     sorted([name, "tollivan.cfg"]))


@posix_faults
@needs_strace
class FailedFlushAndClose(harness.Case):
    """A block is flushed under the lock; a flush that fails is a failed
    write, and a close that fails takes the block back out."""

    OLD = b"\r\nArea OLD\r\nEnd Area\r\n"

    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)
        self.write("A.CTL", self.OLD)

    def the_close_of_the_area_file(self):
        """Which close, counting from 1, is the one of the appended file."""
        run = Traced(self, ["A.CTL"], AREA + "1", ["-e", "trace=openat,close"])
        self.assertEqual(run.finish()[0], 1)
        self.write("A.CTL", self.OLD)
        trace = [line.split(None, 1)[1] for line in run.lines() if "(" in line]
        opened = next(i for i, line in enumerate(trace)
                      if "A.CTL" in line and "O_APPEND" in line)
        fd = trace[opened].rsplit("=", 1)[1].strip()
        closed = next(i for i in range(opened, len(trace))
                      if trace[i].startswith("close(%s)" % fd))
        nth_close = sum(1 for line in trace[:closed + 1]
                        if line.startswith("close("))
        return nth_close

    def test_a_failed_flush_leaves_the_file_as_it_was(self):
        run = Traced(self, ["A.CTL"], AREA + "1",
                     ["-P", "A.CTL", "-e", "trace=fsync",
                      "-e", "inject=fsync:error=EIO"])
        status, out = run.finish()
        self.assertEqual(status, 5)
        self.assertIn(b"Writing input to A.CTL... Failed: Input/output error\n",
                      out)
        self.assertEqual(self.read("A.CTL"), self.OLD)

    def test_a_failed_close_takes_the_block_back_or_says_where_it_is(self):
        # An injected failure leaves the descriptor open, as some systems
        # do; the block is cut off through it.
        nth_close = self.the_close_of_the_area_file()
        fail_close = ["-e", "trace=openat,close,ftruncate",
                      "-e", "inject=close:error=EIO:when=%d" % nth_close]
        run = Traced(self, ["A.CTL"], AREA + "1", fail_close)
        status, out = run.finish()
        self.assertEqual(status, 5)
        self.assertIn(b"Writing input to A.CTL... Failed: Input/output "
                      b"error\n\n\nWould you like", out)
        self.assertNotIn(b"(3)", out)
        self.assertEqual(self.read("A.CTL"), self.OLD)

        # The block cannot be cut off again: the sysop is told where it is.
        run = Traced(self, ["A.CTL"], AREA + "1", fail_close + [
            "-e", "inject=ftruncate:error=EIO"])
        status, out = run.finish()
        self.assertEqual(status, 5)
        self.assertIn(b"Writing input to A.CTL... Failed: Input/output "
                      b"error\n The block is in A.CTL; look at it before you "
                      b"run again\n", out)
        self.assertEqual(self.read("A.CTL"), self.OLD + dos(BLOCK))


@posix_faults
class Requests(harness.Case):
    """A request that cannot be numbered ends at once with its reason; a
    stored one is readable by its owner and group only."""

    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)

    def test_the_highest_number_taken_leaves_no_number(self):
        self.write("netmail/4294967295.msg", b"last")
        self.write("netmail/99999999999.msg", b"not a number of ours")
        status, out = self.tollivan(["A.CTL"], AREA + "3")
        self.assertEqual(status, 5)
        self.assertTrue(out.endswith(
            b"\n\nCan't Write NetMail Message, message not written\n"
            b"No message number left in netmail/\n"), out[-200:])
        self.assertEqual(sorted(os.listdir(self.path("netmail"))),
                         ["4294967295.msg", "99999999999.msg"])

    @needs_strace
    def test_a_link_that_fails_otherwise_than_on_a_message_ends_at_once(self):
        self.write("netmail/.keep", b"")
        run = Traced(self, ["A.CTL"], AREA + "3",
                     ["-e", "trace=linkat,link",
                      "-e", "inject=linkat,link:error=EEXIST"])
        status, out = run.finish()
        self.assertEqual(status, 5)
        self.assertTrue(out.endswith(
            b"\n\nCan't Write NetMail Message, message not written\n"
            b"netmail/: File exists\n"), out[-200:])
        self.assertEqual(len(calls(run, "linkat") + calls(run, "link")), 1)
        self.assertEqual(os.listdir(self.path("netmail")), [".keep"])

    @needs_strace
    def test_at_most_1000_taken_numbers_are_tried(self):
        # The listing is made to come back empty, so that every number from
        # 1 on is taken by a message that was not seen.
        for present, stored in ((999, "1000.msg"), (1000, None)):
            with self.subTest(present=present):
                self.setUp()
                for n in range(1, present + 1):
                    self.write("netmail/%d.msg" % n, b"old")
                run = Traced(self, ["A.CTL"], AREA + "3",
                             ["-P", "netmail/", "-e", "trace=getdents64",
                              "-e", "inject=getdents64:retval=0"])
                status, out = run.finish()
                names = os.listdir(self.path("netmail"))
                if stored:
                    self.assertEqual(status, 1)
                    self.assertEqual(len(names), present + 1)
                    self.assertNotEqual(self.read("netmail/" + stored), b"old")
                else:
                    self.assertEqual(status, 5)
                    self.assertTrue(out.endswith(
                        b"\n\nCan't Write NetMail Message, message not "
                        b"written\nnetmail/: File exists\n"), out[-200:])
                    self.assertEqual(len(names), present)

    @needs_strace
    def test_a_request_of_many_messages_is_reported_once_their_names_are_on_disk(self):
        # 201 echoes ask for two messages; the folder is flushed after each
        # is named (the journal then lets go of its echoes), and they are
        # reported once the request is stored. When the second cannot be
        # named, the first is still flushed and reported.
        self.write("LIST.NA", "".join("ECHO%03d An echo\n" % i
                                      for i in range(201)))
        keys = " \r" + "\r" * 7 + "Y3"
        for failing, stored in ((None, [1, 2]), (2, [1])):
            with self.subTest(failing=failing):
                shutil.rmtree(self.path("netmail"), ignore_errors=True)
                os.mkdir(self.path("netmail"))
                if os.path.exists(self.path("A.CTL")):
                    os.remove(self.path("A.CTL"))
                inject = [] if failing is None else [
                    "-e", "inject=linkat:error=EIO:when=%d" % failing]
                run = Traced(self, ["-l", "LIST.NA", "A.CTL"], keys,
                             ["-e", "trace=openat,linkat,fsync"] + inject)
                status, out = run.finish()
                names = [line for line in run.lines()
                         if " linkat(" in line or
                         ("netmail" in line and "O_DIRECTORY" in line)]
                first_link = next(i for i, line in enumerate(names)
                                  if " linkat(" in line)
                after = names[first_link:]
                named = [True, False] * ((failing or 3) - 1)
                self.assertEqual([" linkat(" in line for line in after][
                    :len(named)], named, after)
                if failing:
                    self.assertIn(" EIO ", after[len(named)])
                reports = b"".join(b"\n Stored as netmail/%d.msg\n" % n
                                   for n in stored)
                self.assertEqual(sorted(os.listdir(self.path("netmail"))),
                                 ["%d.msg" % n for n in stored])
                if failing is None:
                    self.assertEqual(status, 1)
                    self.assertIn(reports + b"\n\nThanks for using", out)
                else:
                    self.assertEqual(status, 5)
                    self.assertIn(
                        reports + b"\n\nCan't Write NetMail Message, message "
                        b"not written\nnetmail/: Input/output error\n", out)

    def test_the_message_is_never_readable_by_others(self):
        for mask, mode in ((0o022, 0o640), (0o000, 0o640), (0o077, 0o600),
                           (0o027, 0o640)):
            with self.subTest(umask=oct(mask)):
                self.setUp()
                self.write("netmail/.keep", b"")
                p = subprocess.run([harness.BINARY, "A.CTL"],
                                   input=(AREA + "3").encode(), cwd=self.dir,
                                   stdout=subprocess.DEVNULL,
                                   preexec_fn=lambda: os.umask(mask))
                self.assertEqual(p.returncode, 1)
                self.assertEqual(stat.S_IMODE(os.stat(self.path(
                    "netmail/1.msg")).st_mode), mode)


@posix_faults
@needs_strace
class TemporaryNames(harness.Case):
    """Without unnamed files a message is made under a temporary name that
    no catchable signal can leave behind."""

    # The system seems to have no unnamed files: /proc cannot be searched.
    NO_PROC = ["-e", "inject=access:error=ENOENT"]

    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", CONFIG)
        self.write("netmail/.keep", b"")

    def the_temporary_open(self):
        """Which openat, counting from 1, makes the temporary file."""
        run = Traced(self, ["A.CTL"], AREA + "3",
                     ["-e", "trace=openat,access"] + self.NO_PROC)
        self.assertEqual(run.finish()[0], 1)
        opens = calls(run, "openat")
        nth = next(n for n, line in enumerate(opens, 1) if "tollivan-" in line)
        for name in os.listdir(self.path("netmail")):
            if name != ".keep":
                os.remove(self.path("netmail/" + name))
        os.remove(self.path("A.CTL"))
        return nth

    def test_a_signal_as_the_temporary_file_is_made_leaves_none(self):
        nth = self.the_temporary_open()
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                # The request the run before was stopped in is not asked
                # for here.
                self.clear_journal()
                # The signal comes while the file is being created; it is
                # taken once the name is registered, and removes it.
                run = Traced(self, ["A.CTL"], AREA + "3",
                             ["-e", "trace=openat,access"] + self.NO_PROC +
                             ["-e", "inject=openat:delay_exit=2000000:when=%d"
                              % nth])
                pid = wait_for(run, r"tollivan-")
                time.sleep(0.2)
                os.kill(pid, sig)
                status, _ = run.finish()
                self.assertEqual(status, 130)
                self.assertEqual(os.listdir(self.path("netmail")), [".keep"])
                os.remove(self.path("A.CTL"))

    def test_a_temporary_name_that_cannot_be_removed_is_reported(self):
        # The temporary name's removal comes after the journal's own.
        run = Traced(self, ["A.CTL"], AREA + "3",
                     ["-e", "trace=unlink,unlinkat,access"] + self.NO_PROC)
        self.assertEqual(run.finish()[0], 1)
        line = next(line for line in run.lines() if "netmail/tollivan-" in line)
        syscall = line.split()[1].split("(")[0]
        nth = calls(run, syscall).index(line) + 1
        os.remove(self.path("A.CTL"))
        for name in os.listdir(self.path("netmail")):
            if name != ".keep":
                os.remove(self.path("netmail/" + name))
        run = Traced(self, ["A.CTL"], AREA + "3",
                     ["-e", "trace=unlink,unlinkat,access"] + self.NO_PROC +
                     ["-e", "inject=%s:error=EPERM:when=%d" % (syscall, nth)])
        status, out = run.finish()
        self.assertEqual(status, 1)
        left = sorted(os.listdir(self.path("netmail")))
        self.assertEqual(left[:2], [".keep", "1.msg"])
        self.assertEqual(len(left), 3)
        self.assertTrue(left[2].startswith("tollivan-"))
        self.assertIn(b"\n Stored as netmail/1.msg\n Its temporary file "
                      b"could not be removed: netmail/" + left[2].encode() +
                      b": Operation not permitted\n", out)


@posix_faults
class SetupTargets(harness.Case):
    """Setup finds out before its first question whether it could write the
    configuration, and keeps the old file's owner."""

    @needs_strace
    def test_a_link_that_cannot_be_read_is_left_as_it_is(self):
        self.write("real.cfg", CONFIG)
        os.symlink("real.cfg", self.path("tollivan.cfg"))
        run = Traced(self, ["SETUP"], SETUP,
                     ["-e", "trace=readlink", "-e", "inject=readlink:error=EIO"])
        status, out = run.finish()
        self.assertEqual(status, 2)
        self.assertTrue(out.endswith(
            b"Can't create TOLLIVAN.CFG file\nInput/output error\n"), out)
        self.assertNotIn(b"Enter the values", out)  # nothing was asked
        self.assertEqual(os.readlink(self.path("tollivan.cfg")), "real.cfg")
        self.assertEqual(self.read("real.cfg"), CONFIG)

    @needs_strace
    def test_an_old_file_that_cannot_be_looked_at_is_left_as_it_is(self):
        self.write("tollivan.cfg", CONFIG)
        run = Traced(self, ["SETUP"], SETUP,
                     ["-P", "tollivan.cfg", "-e", "trace=newfstatat,stat",
                      "-e", "inject=newfstatat,stat:error=EIO:when=3+"])
        status, out = run.finish()
        self.assertEqual(status, 2)
        self.assertTrue(out.endswith(
            b"Can't create TOLLIVAN.CFG file\nInput/output error\n"), out)
        self.assertEqual(self.files(), ["tollivan.cfg"])
        self.assertEqual(self.read("tollivan.cfg"), CONFIG)

    @unittest.skipUnless(os.geteuid() == 0, "needs root to own files")
    def test_setup_as_root_keeps_the_owner_and_group(self):
        self.write("tollivan.cfg", CONFIG)
        os.chown(self.path("tollivan.cfg"), harness.NOBODY, harness.NOBODY)
        os.chmod(self.path("tollivan.cfg"), 0o640)
        status, _ = self.tollivan(["SETUP"], SETUP)
        self.assertEqual(status, 1)
        st = os.stat(self.path("tollivan.cfg"))
        self.assertEqual((st.st_uid, st.st_gid),
                         (harness.NOBODY, harness.NOBODY))
        self.assertEqual(stat.S_IMODE(st.st_mode), 0o640)
        self.assertIn(b"AreaFix NEW H", self.read("tollivan.cfg"))

    @unittest.skipUnless(os.geteuid() == 0, "needs root to own links")
    def test_in_a_sticky_shared_folder_only_safe_links_are_followed(self):
        shared = self.path("tmp")
        os.mkdir(shared)
        target = self.path("real.cfg")
        # Only a folder both sticky and written by anyone is shared: a link
        # there may be anyone's.
        for mode, owner, followed in ((0o1777, harness.NOBODY, False),
                                      (0o1777, 0, True),
                                      (0o0777, harness.NOBODY, True),
                                      (0o1775, harness.NOBODY, True)):
            with self.subTest(mode=oct(mode), owner=owner):
                os.chmod(shared, mode)
                with open(target, "wb") as f:
                    f.write(CONFIG)
                link = os.path.join(shared, "tollivan.cfg")
                if os.path.lexists(link):
                    os.remove(link)
                os.symlink(target, link)
                os.lchown(link, owner, owner)
                p = subprocess.run([harness.BINARY, "SETUP"],
                                   input=SETUP.encode(), cwd=shared,
                                   stdout=subprocess.PIPE, timeout=60)
                self.assertTrue(os.path.islink(link))
                self.assertEqual(os.listdir(shared), ["tollivan.cfg"])
                if followed:
                    self.assertEqual(p.returncode, 1)
                    self.assertIn(b"AreaFix NEW H", self.read("real.cfg"))
                else:
                    self.assertEqual(p.returncode, 2)
                    self.assertTrue(p.stdout.endswith(
                        b"Can't create TOLLIVAN.CFG file\nTOLLIVAN.CFG is a "
                        b"link Tollivan will not follow here\n"), p.stdout)
                    self.assertNotIn(b"Enter the values", p.stdout)
                    self.assertEqual(self.read("real.cfg"), CONFIG)


# A Husky configuration whose area lines go to its include areas.inc.
HUSKY = (b"Address 1:234/56\n"
         b"Link Uplink\n"
         b"Aka 1:234/1\n"
         b"include areas.inc\n")
HUSKY_AREAS = b"EchoArea OLD /var/msgb/OLD -b Squish 1:234/1\n"
# The intro key and TESTECHO with a path that fidoconfig reads.
HUSKY_AREA = AREA.replace("\r" * 9, "\r" * 8 + "/var/msgb\r")


@posix_faults
@unittest.skipUnless(os.geteuid() == 0,
                     "needs root to own links as another user")
class PlantedLinks(harness.Case):
    """In a folder that others may write to and that is sticky, as /tmp is,
    another user may put anything under the names of the files a run
    extends. The program, run as root, follows only a link of its own user
    or of the folder's owner there, and takes only such a file for another
    letter case of a name; before the form, and again at the open itself.
    The link's targets lie in a folder of root's own."""

    def setUp(self):
        super().setUp()
        os.chmod(self.dir, 0o1777)
        self.write("tollivan.cfg", CONFIG)
        self.outside = tempfile.mkdtemp(prefix="tollivan-target-")
        self.addCleanup(shutil.rmtree, self.outside, ignore_errors=True)

    def target(self, name, data=None):
        path = os.path.join(self.outside, name)
        if data is not None:
            with open(path, "wb") as f:
                f.write(data)
        return path

    def read_target(self, name):
        with open(self.target(name), "rb") as f:
            return f.read()

    def plant(self, name, to, owner=harness.NOBODY):
        os.symlink(to, self.path(name))
        os.lchown(self.path(name), owner, owner)

    def test_what_another_user_put_there_is_refused_before_the_form(self):
        refused = b" is a link Tollivan will not follow here\n"

        def area_link():
            self.plant("A.CTL", self.target("A.CTL", b"theirs\n"))

        def tosser_link():
            self.plant("SQUISH.CFG", self.target("SQUISH.CFG", b"theirs\n"))

        def dangling_link():
            self.plant("A.CTL", self.target("NEW.CTL"))

        def case_twin():
            self.write("a.ctl", b"theirs\n")
            os.chown(self.path("a.ctl"), harness.NOBODY, harness.NOBODY)

        def case_twin_link():
            self.plant("a.ctl", self.target("A.CTL", b"theirs\n"))

        def husky_include():
            self.write("config", HUSKY)
            self.plant("areas.inc", self.target("areas.inc", HUSKY_AREAS))

        cases = [
            # (what is planted, the command line, the name refused)
            (area_link, ["A.CTL"], b"A.CTL"),
            (tosser_link, ["A.CTL", "SQUISH.CFG"], b"SQUISH.CFG"),
            (dangling_link, ["A.CTL"], b"A.CTL"),
            (case_twin, ["A.CTL"], b"A.CTL"),
            (case_twin_link, ["A.CTL"], b"A.CTL"),
            (husky_include, ["A.CTL", "config"], harness.shown(b"areas.inc")),
        ]
        for plant, args, name in cases:
            with self.subTest(plant.__name__):
                self.setUp()
                os.chmod(self.dir, 0o1777)
                plant()
                before = self.files()
                targets = sorted(os.listdir(self.outside))
                kept = {n: self.read_target(n) for n in targets}
                status, out = self.tollivan(args, AREA + "1")
                self.assertEqual(status, 5)
                self.assertTrue(out.endswith(b"Can't write " + name + b"\n" +
                                             name + refused), out[-200:])
                self.assertNotIn(b"Enter the values", out)
                self.assertEqual(self.files(), before)
                self.assertEqual(sorted(os.listdir(self.outside)), targets)
                for n, data in kept.items():
                    self.assertEqual(self.read_target(n), data)

    def test_a_link_or_twin_of_the_user_or_of_the_folders_owner_is_taken(self):
        old = b"; old\n"
        for owner, folder in ((0, 0), (harness.NOBODY, harness.NOBODY)):
            for twin in (False, True):
                with self.subTest(owner=owner, folder=folder, twin=twin):
                    self.setUp()
                    os.chown(self.dir, folder, folder)
                    os.chmod(self.dir, 0o1777)
                    self.plant("a.ctl" if twin else "A.CTL",
                               self.target("A.CTL", old), owner)
                    status, out = self.tollivan(["A.CTL"], AREA + "1")
                    self.assertEqual(status, 1, out[-300:])
                    self.assertIn(b"Writing input to A.CTL... Done!\n", out)
                    self.assertEqual(self.read_target("A.CTL"), old + BLOCK)

    def test_a_link_put_there_while_the_form_is_open_is_not_followed(self):
        p = subprocess.Popen([harness.BINARY, "A.CTL"], cwd=self.dir,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(p.stdout.close)
        self.addCleanup(p.kill)
        p.stdin.write(AREA[:-1].encode())
        p.stdin.flush()
        out = read_until(p, CONFIRM)
        self.plant("A.CTL", self.target("A.CTL", b"theirs\n"))
        p.stdin.write(b"Y1")
        p.stdin.close()
        out += p.stdout.read()
        self.assertEqual(p.wait(timeout=30), 5)
        self.assertIn(b"Writing input to A.CTL... Failed: a link Tollivan "
                      b"will not follow here\n", out)
        self.assertNotIn(b"Done!", out)
        self.assertEqual(self.read_target("A.CTL"), b"theirs\n")

    @needs_strace
    def test_a_link_put_there_between_the_look_and_the_open_is_not_followed(
            self):
        # The open of a new file looks at its name last of all: the run is
        # stopped right after that look, the link is put there, and then
        # it goes on.
        trace = ["-P", "A.CTL", "-e", "trace=newfstatat,openat"]
        run = Traced(self, ["A.CTL"], AREA + "1", trace)
        self.assertEqual(run.finish()[0], 1)
        names = [line.split()[1].split("(")[0] for line in run.lines()
                 if "(" in line]
        opened = next(i for i, line in enumerate(run.lines())
                      if "openat(" in line and "O_APPEND" in line)
        looks = names[:opened].count("newfstatat")
        os.remove(self.path("A.CTL"))
        run = Traced(self, ["A.CTL"], AREA + "1", trace + [
            "-e", "inject=newfstatat:signal=SIGSTOP:when=%d" % looks])
        pid = wait_for(run, r"stopped by SIGSTOP")
        self.plant("A.CTL", self.target("A.CTL", b"theirs\n"))
        os.kill(pid, signal.SIGCONT)
        status, out = run.finish()
        self.assertEqual(status, 5)
        self.assertIn(b"Writing input to A.CTL... Failed: a link Tollivan "
                      b"will not follow here\n", out)
        self.assertEqual(self.read_target("A.CTL"), b"theirs\n")
        self.assertTrue(os.path.islink(self.path("A.CTL")))


@posix_faults
class DanglingLinks(harness.Case):
    """A link to a file not yet there is checked where it points: into a
    folder that is missing, the run stops before the form."""

    def test_a_link_into_a_missing_folder_stops_the_run_before_the_form(self):
        self.write("tollivan.cfg", CONFIG)
        for name, args in (("A.CTL", ["A.CTL"]),
                           ("SQUISH.CFG", ["A.CTL", "SQUISH.CFG"])):
            with self.subTest(name):
                for n in os.listdir(self.dir):
                    if n != "tollivan.cfg":
                        os.remove(self.path(n))
                os.symlink("missing/" + name, self.path(name))
                status, out = self.tollivan(args, AREA + "1")
                self.assertEqual(status, 5)
                self.assertTrue(out.endswith(
                    b"Can't write " + name.encode() +
                    b"\nNo such file or directory\n"), out[-200:])
                self.assertNotIn(b"Enter the values", out)
                # Only the link itself: nothing made where it points.
                self.assertEqual(self.files(), sorted([name, "tollivan.cfg"]))
                self.assertEqual(os.readlink(self.path(name)),
                                 "missing/" + name)


@posix_faults
class InheritedIgnore(harness.Case):
    """A signal the run was started with ignored (`nohup`, a job of a shell
    without job control) stays ignored: the run goes on and writes what
    the sysop confirms."""

    def finish_after(self, sig, argv, preexec_fn=None):
        p = subprocess.Popen(argv, cwd=self.dir, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             preexec_fn=preexec_fn)
        self.addCleanup(p.stdout.close)
        self.addCleanup(p.stderr.close)
        self.addCleanup(p.kill)
        p.stdin.write(AREA[:-1].encode())
        p.stdin.flush()
        read_until(p, CONFIRM)
        # A signal sent is pending at once: it is taken before the next key.
        os.kill(p.pid, sig)
        p.stdin.write(b"Y1")
        p.stdin.close()
        out = p.stdout.read()
        return p.wait(timeout=30), out

    def test_a_signal_inherited_as_ignored_does_not_end_the_run(self):
        for sig in (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT,
                    signal.SIGTERM):
            with self.subTest(sig.name):
                self.setUp()
                self.write("tollivan.cfg", CONFIG)
                status, out = self.finish_after(
                    sig, [harness.BINARY, "A.CTL"],
                    lambda: signal.signal(sig, signal.SIG_IGN))
                self.assertEqual(status, 1)
                self.assertIn(b"Writing input to A.CTL... Done!\n", out)
                self.assertEqual(self.read("A.CTL"), BLOCK)

    @unittest.skipUnless(shutil.which("nohup"), "needs nohup")
    def test_nohup_keeps_the_run_alive_through_a_hangup(self):
        self.write("tollivan.cfg", CONFIG)
        status, out = self.finish_after(
            signal.SIGHUP, [shutil.which("nohup"), harness.BINARY, "A.CTL"])
        self.assertEqual(status, 1)
        self.assertEqual(self.read("A.CTL"), BLOCK)
        self.assertFalse(os.path.exists(self.path("nohup.out")))


if __name__ == "__main__":
    harness.main()
