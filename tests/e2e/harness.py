"""Drives the real tollivan binary with piped keys, in a scratch folder.

CTest runs each test class of a script on its own, as
`python3 script.py PATH/TO/tollivan CLASS`, or for a Windows build as
`python3 script.py --runner wine PATH/TO/tollivan.exe CLASS` (the same tests;
the binary is started through the runner); without CLASS every class runs:

    import harness

    class Usage(harness.Case):
        def test_no_arguments(self):
            status, out = self.tollivan([], b"x")
            self.assertEqual(status, 1)

    if __name__ == "__main__":
        harness.main()
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

NOBODY = 65534


def _command_line():
    """The runner and the binary the command line names, read when the
    harness is imported, so that tests can be marked for a platform."""
    args = sys.argv[1:]
    runner = []
    if len(args) >= 2 and args[0] == "--runner":
        runner = args[1].split()
        args = args[2:]
    binary = os.path.abspath(args[0]) if args else None
    return runner, binary, args[1:]


# What follows the binary on the command line goes to unittest.
RUNNER, BINARY, _UNITTEST_ARGS = _command_line()
# The binary under test is a Windows program.
WINDOWS = bool(BINARY) and BINARY.lower().endswith(".exe")


# The binary finds its configuration and setup a Husky configuration through
# these: the tests name their own, never the caller's.
for _name in ("TOLLIVAN_CONFIG", "FIDOCONFIG"):
    os.environ.pop(_name, None)


# The line end of a new file: CR LF from the Windows build, LF elsewhere.
NL = b"\r\n" if WINDOWS else b"\n"


def native(data):
    """The bytes of a new file written with bare line feeds (text is taken
    as Latin-1), in the line end a new file gets."""
    if isinstance(data, str):
        data = data.encode("latin-1")
    return data.replace(b"\n", NL)


def shown(name):
    """A file name as the binary's texts show it: in upper case from the
    Windows build, as given elsewhere (bytes or text)."""
    return name.upper() if WINDOWS else name


def command(*args):
    """The command line that starts the binary with these arguments."""
    return RUNNER + [BINARY] + list(args)


def sanitized():
    """Whether the binary under test is built with AddressSanitizer, which
    takes far more address space than the program itself."""
    with open(BINARY, "rb") as f:
        return b"__asan_init" in f.read()


def _put_back(name, value):
    if value is None:
        os.environ.pop(name, None)
    else:
        os.environ[name] = value


def posix_only(reason):
    """Marks a test of behaviour that only a POSIX system has."""
    return unittest.skipIf(WINDOWS, "POSIX only: " + reason)


class Case(unittest.TestCase):
    """A test with its own empty current directory, removed afterwards, and
    a state folder of its own (where the program keeps its journal), apart
    from the directory and from every other test's."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tollivan-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.state = tempfile.mkdtemp(prefix="state-")
        self.addCleanup(shutil.rmtree, self.state, ignore_errors=True)
        os.chmod(self.state, 0o755)
        self.addCleanup(_put_back, "XDG_STATE_HOME",
                        os.environ.get("XDG_STATE_HOME"))
        os.environ["XDG_STATE_HOME"] = self.state

    def clear_journal(self):
        """Empties the state folder, as before the first run."""
        shutil.rmtree(os.path.join(self.state, "tollivan"),
                      ignore_errors=True)

    def journal(self):
        """The names of the journal's records, sorted (not the records of
        the requests stored, which stay)."""
        return [n for n in self.state_files() if not n.startswith("request-")]

    def state_files(self):
        """The names of every file of the state folder, sorted."""
        folder = os.path.join(self.state, "tollivan")
        if not os.path.isdir(folder):
            return []
        return sorted(os.listdir(folder))

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        """Writes bytes (or text, taken as Latin-1) to a file of the folder."""
        if isinstance(data, str):
            data = data.encode("latin-1")
        full = self.path(name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def files(self):
        """Every file below the folder, as relative paths, sorted."""
        found = []
        for root, _, names in os.walk(self.dir):
            for n in names:
                found.append(os.path.relpath(os.path.join(root, n), self.dir))
        return sorted(found)

    def tollivan(self, args, keys=b"", timeout=60, env=None):
        """Runs the binary with keys on stdin and the environment variables
        `env` set; gives (status, stdout bytes)."""
        if isinstance(keys, str):
            keys = keys.encode("latin-1")
        p = subprocess.run(command(*args), input=keys, cwd=self.dir,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=timeout, env=dict(os.environ, **(env or {})))
        return p.returncode, p.stdout


@posix_only("file permissions as mode bits, for another user")
class AsOtherUser(Case):
    """Runs the binary so that file permissions hold: as root, it runs as
    nobody, from a copy that nobody can reach wherever the build folder
    is."""

    @classmethod
    def setUpClass(cls):
        cls.binary = BINARY
        if os.geteuid() == 0:
            bindir = tempfile.mkdtemp(prefix="tollivan-bin-")
            os.chmod(bindir, 0o755)
            cls.binary = os.path.join(bindir, "tollivan")
            shutil.copy(BINARY, cls.binary)
            cls.addClassCleanup(shutil.rmtree, bindir, ignore_errors=True)

    def give_state_to_other_user(self):
        """Makes the state folder, and what is in it, the other user's."""
        if os.geteuid() != 0:
            return
        for root, dirs, names in os.walk(self.state):
            for n in [root] + [os.path.join(root, d) for d in dirs + names]:
                os.lchown(n, NOBODY, NOBODY)

    def run_as_other_user(self, args, keys, timeout=60):
        """Runs the binary as another user; gives (status, stdout bytes)."""
        if isinstance(keys, str):
            keys = keys.encode("latin-1")
        extra = {}
        if os.geteuid() == 0:
            extra = {"user": NOBODY, "group": NOBODY}
            os.chmod(self.dir, 0o755)
            self.give_state_to_other_user()
        p = subprocess.run([self.binary] + list(args), input=keys,
                           cwd=self.dir, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=timeout, **extra)
        return p.returncode, p.stdout


# The status of a run whose every test was skipped, which CTest reports as
# skipped (SKIP_RETURN_CODE).
SKIPPED = 77


def main():
    sys.argv[1:] = _UNITTEST_ARGS
    result = unittest.main(verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun and len(result.skipped) == result.testsRun:
        print("skipped: " + "; ".join(sorted({r for _, r in result.skipped})))
        sys.exit(SKIPPED)
