"""--help and --version (-h, -V) when standard output cannot take their text:
status 1 and the reason on standard error, instead of 0."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "e2e"))
import harness  # noqa: E402


def full_device():
    """Standard output on a device that is always full."""
    os.dup2(os.open("/dev/full", os.O_WRONLY), 1)


def closed():
    os.close(1)


class UnwritableOutput(harness.Case):
    def test_help_and_version_end_with_1_and_say_why(self):
        for option in ("--help", "--version", "-h", "-V"):
            for output, reason in ((full_device, b"No space left on device"),
                                   (closed, b"Bad file descriptor")):
                with self.subTest(option=option, output=output.__name__):
                    p = subprocess.run([harness.BINARY, option], cwd=self.dir,
                                       stdin=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE,
                                       preexec_fn=output, timeout=60,
                                       env=dict(os.environ, LC_ALL="C"))
                    self.assertEqual(p.returncode, 1)
                    self.assertEqual(
                        p.stderr, b"tollivan: cannot write to standard "
                        b"output: " + reason + b"\n")


if __name__ == "__main__":
    harness.main()
