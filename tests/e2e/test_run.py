"""The real binary's start, usage screen, options and end of input."""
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
        self.assertIn(b"TOLLIVAN FILENAME.CTL <SQUISH.CFG> <AREAS.BBS>", out)
        self.assertNotIn(b"Press Any Key", out)

    def test_end_of_input_ends_with_3(self):
        for args in ([], ["A.CTL"]):
            status, out = self.tollivan(args, b"")
            self.assertEqual(status, 3, args)
            self.assertTrue(out.endswith(b"\nInput ended\n"), args)
            self.assertEqual(self.files(), [])


if __name__ == "__main__":
    harness.main()
