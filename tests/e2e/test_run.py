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
        # A Unix usage, not the DOS usage screen.
        self.assertTrue(out.startswith(
            b"Usage: tollivan [OPTIONS] AREAFILE [TOSSERFILE]\n"))
        self.assertNotIn(b"Syntax for using", out)
        self.assertNotIn(b"Press Any Key", out)
        # Then the options and every exit status, one a line.
        tail = out[out.index(b"Options:\n"):]
        for line in (b"  -c, --config FILE       read FILE as TOLLIVAN.CFG",
                     b"      --husky FILE        FILE is the tosser file",
                     b"  -n, --dry-run           ask everything, write nothing",
                     b"  -l, --echolist FILE     define the echoes chosen",
                     b"      --show FILE         print the stored message",
                     b"  -h, --help              this text\n",
                     b"  -V, --version           the version\n",
                     b"      --                  the rest are file names",
                     b"Exit status:\n",
                     b"      --ask COMMAND...    store a request",
                     b"      --aka N             before --ask",
                     b"      --replies           list the uplinks' replies",
                     b"      --status            show where the BBS",
                     b" AreaFix commands for --ask, each a line of the "
                     b"request:\n",
                     b"   %LINKED    as %QUERY                         hpt "
                     b"only\n",
                     b"   0  --help, --version, --show, --ask, --replies, or "
                     b"--status when\n      every side agrees\n",
                     b"   1  the normal end: everything confirmed was written; "
                     b"--status when\n      something disagrees\n",
                     b"   2  the configuration is missing",
                     b"   3  input ended", b"   4  the terminal is smaller",
                     b"   5  a file cannot be read or written",
                     b"  64  an unknown option or a wrong command line",
                     b" 130  ended by a signal (Ctrl-C)\n"):
            self.assertIn(line, tail)
        self.assertTrue(all(len(l) <= 80 for l in out.split(b"\n")))
        self.assertTrue(out.endswith(b" 130  ended by a signal (Ctrl-C)\n"))

    def test_short_options_and_options_after_a_file_name(self):
        for args in (["-V"], ["A.CTL", "--version"]):
            self.assertEqual(self.tollivan(args), (0, b"tollivan .010\n"))
        status, out = self.tollivan(["-h"])
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith(b"Usage: tollivan [OPTIONS]"))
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
                              harness.shown(name.encode()), out)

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
