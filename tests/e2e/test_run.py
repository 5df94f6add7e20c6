"""The real binary's start, usage screen, options and end of input."""
import shutil
import subprocess
import unittest

import harness


class Start(harness.Case):
    def test_no_arguments_shows_the_intro_then_the_usage_and_ends_with_1(self):
        status, out = self.tollivan([], b"xx")
        self.assertEqual(status, 1)
        intro = out.index(b"\t\t\t      TOLLIVAN v.010")
        usage = out.index(b" Syntax for using TOLLIVAN.EXE is as follows:")
        self.assertLess(out.index(b"Press Any Key to Proceed"), usage)
        self.assertLess(intro, usage)
        self.assertTrue(out.endswith(b"\n\n Press and key to continue..."))
        self.assertNotIn(b"\x1b", out)  # a pipe gets plain text only
        self.assertEqual(self.files(), [])

    def test_version_and_help_print_to_stdout_and_end_with_0(self):
        status, out = self.tollivan(["--version"])
        self.assertEqual((status, out), (0, b"tollivan .010\n"))
        status, out = self.tollivan(["--help"])
        self.assertEqual(status, 0)
        self.assertIn(b"TOLLIVAN FILENAME.CTL <SQUISH.CFG> <AREAS.BBS> <config>", out)
        self.assertNotIn(b"Press Any Key", out)
        # After the usage: the options and every exit status, one a line.
        tail = out[out.index(b" Options:\n"):]
        for line in (b"   --echolist FILE, -l FILE\n",
                     b"   --help, -h      this text\n",
                     b"   --version, -V   the version\n",
                     b"   --              what follows is a file name",
                     b" Exit status:\n",
                     b"   0  --help, --version, --ask, --replies, or --status "
                     b"when every\n      side agrees\n",
                     b"   1  the normal end: everything confirmed was written; "
                     b"--status\n      when something disagrees\n",
                     b"   2  the configuration is missing",
                     b"   3  input ended", b"   4  the terminal is smaller",
                     b"   5  a file cannot be read or written, something "
                     b"confirmed was not\n      written whole, a request was "
                     b"not stored, or the echo list\n      lists no echo\n",
                     b"  64  an unknown option, or a command --ask does not "
                     b"take\n",
                     b" 130  ended by a signal (Ctrl-C)\n"):
            self.assertIn(line, tail)
        self.assertTrue(out.endswith(b" 130  ended by a signal (Ctrl-C)\n"))

    def test_short_options_and_options_after_a_file_name(self):
        for args in (["-V"], ["A.CTL", "--version"]):
            self.assertEqual(self.tollivan(args), (0, b"tollivan .010\n"))
        status, out = self.tollivan(["-h"])
        self.assertEqual(status, 0)
        self.assertIn(b"TOLLIVAN FILENAME.CTL <SQUISH.CFG> <AREAS.BBS> <config>", out)
        self.assertEqual(self.files(), [])

    def test_an_unknown_option_ends_with_64_before_anything_else(self):
        for args in (["--foo"], ["-x", "A.CTL"], ["A.CTL", "--foo"]):
            with self.subTest(args=args):
                p = subprocess.run(harness.command(*args), cwd=self.dir,
                                   input=b"x", stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
                bad = [a for a in args if a.startswith("-")][0]
                self.assertEqual((p.returncode, p.stdout, p.stderr),
                                 (64, b"",
                                  b"tollivan: unknown option '%s'\n"
                                  b"Try 'tollivan --help'.\n" % bad.encode()))
                self.assertEqual(self.files(), [])

    def test_double_dash_ends_the_options_and_a_lone_dash_is_a_file(self):
        self.write("tollivan.cfg", "Address 1:2/3 1:2/4\r\n")
        area = "x2\rLOCAL\r" + "\r" * 9 + "y1"
        for args, name in ((["--", "-odd.ctl"], "-odd.ctl"), (["-"], "-")):
            with self.subTest(args=args):
                status, out = self.tollivan(args, area)
                self.assertEqual(status, 1)
                self.assertTrue(self.read(name).startswith(
                    harness.native(b"\nArea LOCAL\n")))
                self.assertIn(b"Writing input to %s... Done!" %
                              name.upper().encode(), out)

    def test_end_of_input_ends_with_3(self):
        for args in ([], ["A.CTL"]):
            status, out = self.tollivan(args, b"")
            self.assertEqual(status, 3, args)
            self.assertTrue(out.endswith(b"\nInput ended\n"), args)
            self.assertEqual(self.files(), [])

    @unittest.skipUnless(harness.WINDOWS, "Windows only: the NUL device")
    def test_nul_is_no_console(self):
        """NUL, which the C runtime takes for a terminal, reads as an empty
        stream: the input ends at once, as from /dev/null."""
        shutil.copy(harness.BINARY, self.path("tollivan.exe"))
        for out in ("out.txt", "NUL"):
            with self.subTest(out=out):
                p = subprocess.run(
                    harness.RUNNER + ["cmd", "/c",
                                      "tollivan.exe A.CTL < NUL > " + out],
                    cwd=self.dir, stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(p.returncode, 3)
        self.assertTrue(self.read("out.txt").endswith(b"\nInput ended\n"))
        self.assertEqual(self.files(), ["out.txt", "tollivan.exe"])


if __name__ == "__main__":
    harness.main()
