"""The real binary creating TOLLIVAN.CFG: `tollivan SETUP`, the question
asked when the file is missing, and a file that cannot be written."""
import os

import harness

# Answers to the setup form, each ended with Enter: access, attribute, keys,
# messages, format, options, area path, netmail path, the primary address
# (address, hub, To: name, password, flags), the AKA count, then one AKA.
ANSWERS = (b"Normal\r13\rAB\r500\r1\r159\r/var/ftn/msgs\r/var/ftn/net/\r"
           b"1:234/56\r1:234/1\r\rsecret\rH\r"
           b"1\r2:250/10.5\r2:250/1\rRaid\r\rC\r")

LINES = (b"AreaPath   /var/ftn/msgs/\n"
         b"NetPath    /var/ftn/net/\n"
         b"Address 1:234/56 1:234/1 AreaFix secret H\n"
         b"Aka01 2:250/10.5 2:250/1 Raid - C\n"
         b"Type       SQUISH\n"
         b"Access     Normal\n"
         b"Keys       AB\n"
         b"Messages   500\n"
         b"Attribute  13\n"
         b"Other      159\n")
# As a new file gets them.
EXPECTED = harness.native(LINES)


class Setup(harness.Case):
    def test_setup_with_piped_answers_writes_the_file_and_ends_with_1(self):
        for arg in ("SETUP", "setup"):
            status, out = self.tollivan([arg, "extra"], b"x" + ANSWERS + b"Y")
            self.assertEqual(status, 1, arg)
            self.assertEqual(self.read("tollivan.cfg"), EXPECTED)
            self.assertEqual(self.files(), ["tollivan.cfg"])
            self.assertIn(b"\nAre the above values correct? Y\n", out)
            os.remove(self.path("tollivan.cfg"))

    def test_an_address_answer_with_a_blank_is_refused_and_asked_again(self):
        answers = ANSWERS.replace(b"\rRaid\r", b"\rArea Fix\rRaid\r")
        answers = answers.replace(b"\rH\r", b"\rH, C\rH\r")
        status, out = self.tollivan(["SETUP"], b"x" + answers + b"Y")
        self.assertEqual(status, 1)
        self.assertEqual(self.read("tollivan.cfg"), EXPECTED)
        refusal = b" No blanks, please: each field of an address is one word"
        # The question is asked again whole, on a line of its own.
        self.assertIn(b": H, C\n" + refusal + b"\n Flags for message (H,C,K)"
                      b"                     : H\n", out)
        self.assertIn(b": Area Fix\n" + refusal + b"\n To: field in uplink "
                      b"message (default AreaFix) : Raid\n", out)

    def test_setup_replaces_a_file_of_another_letter_case_in_its_line_end(
            self):
        for eol in (b"\r\n", b"\n"):
            with self.subTest(eol=eol):
                self.write("TOLLIVAN.CFG", b"Keys       OLD" + eol)
                status, _ = self.tollivan(["SETUP"], b"x" + ANSWERS + b"Y")
                self.assertEqual(status, 1)
                self.assertEqual(self.files(), ["TOLLIVAN.CFG"])
                self.assertEqual(self.read("TOLLIVAN.CFG"),
                                 LINES.replace(b"\n", eol))

    @harness.posix_only("mode bits")
    def test_a_file_holding_passwords_is_left_unreadable_by_others(self):
        # (mode before, password typed, mode after, the note)
        note = (b"\n Note: TOLLIVAN.CFG holds uplink passwords, so others "
                b"may no longer read it (mode %s, was %s)\n")
        cases = [(0o644, b"secret", 0o640, note % (b"0640", b"0644")),
                 (0o666, b"secret", 0o660, note % (b"0660", b"0666")),
                 (0o640, b"secret", 0o640, b""),
                 (0o644, b"", 0o644, b"")]
        for before, password, after, said in cases:
            with self.subTest(before=oct(before), password=password):
                self.write("tollivan.cfg", LINES)
                os.chmod(self.path("tollivan.cfg"), before)
                answers = ANSWERS.replace(b"\rsecret\r", b"\r-\r" if not
                                          password else b"\rsecret\r")
                status, out = self.tollivan(["SETUP"], b"x" + answers + b"Y")
                self.assertEqual(status, 1)
                mode = os.stat(self.path("tollivan.cfg")).st_mode & 0o7777
                self.assertEqual(oct(mode), oct(after))
                self.assertTrue(out.endswith(
                    b"\nAre the above values correct? Y\n"
                    b" Written to ./tollivan.cfg\n" + said), out[-200:])

    def test_a_folder_in_the_way_ends_with_2_and_leaves_nothing(self):
        # Setup reads what is there first: a folder ends it before its
        # first question, as it ends an area run.
        os.mkdir(self.path("tollivan.cfg"))
        status, out = self.tollivan(["SETUP"], b"x" + ANSWERS + b"Y")
        self.assertEqual(status, 2)
        self.assertTrue(out.endswith(b"\nTOLLIVAN.CFG is not a regular file\n"))
        self.assertNotIn(b"Message Access", out)
        self.assertEqual(os.listdir(self.dir), ["tollivan.cfg"])
        self.assertEqual(self.files(), [])


class MissingFile(harness.Case):
    def test_another_key_then_n_ends_with_2_and_the_retry_text(self):
        status, out = self.tollivan(["A.CTL"], b"x" + b"qn")
        self.assertEqual(status, 2)
        # Where it looked: the current folder, by its name.
        looked = (b"\n\nError Opening TOLLIVAN.CFG file!!!\n\n"
                  b" Looked for TOLLIVAN.CFG, in any letter case, in ")
        self.assertIn(looked, out)
        if not harness.WINDOWS:
            self.assertIn(looked + self.dir.encode() + b"\n", out)
        self.assertIn(b"\n\nWould you like to create one?  [Y/n]  q"
                      b"\nInvalid Selection"
                      b"\n\nWould you like to create one?  [Y/n]  n"
                      b"\n\nMake sure it's in the current directory and retry",
                      out)
        self.assertTrue(out.endswith(b"and retry"))
        self.assertEqual(self.files(), [])

    def test_enter_runs_the_setup_dialogue(self):
        status, out = self.tollivan(["A.CTL"], b"x" + b"\r" + ANSWERS + b"Y")
        self.assertEqual(status, 1)
        self.assertIn(b"\nEnter the values for the following fields:\n\n", out)
        self.assertEqual(self.files(), ["tollivan.cfg"])
        self.assertEqual(self.read("tollivan.cfg"), EXPECTED)


if __name__ == "__main__":
    harness.main()
