"""The sample configuration, sample/tollivan.cfg, and what the program writes
for the test echo TESTECHO defined with it: one fixture for the end-to-end,
fault and terminal tests.

    import sample

    sample.lay_out(self.dir)
    ...
    self.assertEqual(self.read("A.CTL"), sample.block(b"A test echo"))
"""
import os
import shutil

import harness

PATH = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "sample", "tollivan.cfg")

with open(PATH, "rb") as _f:
    CONFIG = _f.read()

# The tosser line of TESTECHO, as a new SQUISH.CFG receives it (in the
# system's line end).
ECHOAREA = harness.native(
    b"\nEchoArea TESTECHO msgs/TESTECHO  -$M500 -p1:234/56 1:234/1\n")


def block(info=b"", extra=b""):
    """The Area block of TESTECHO with the description `info`, every other
    field at the configuration's default, and `extra` lines (the extra
    options' own, each ended by a line feed) before its end, as a new file
    receives it (in the system's line end)."""
    return harness.native(b"\nArea TESTECHO\n"
                          b"        MsgAccess       NORMAL/AB\n"
                          b"        MsgInfo         " + info + b"\n"
                          b"        MsgName         TESTECHO\n"
                          b"        Renum Max       500\n"
                          b"        Public and Private \n"
                          b"        Type            SQUISH\n"
                          b"        EchoMail        msgs/TESTECHO\n"
                          b"        Alias           \n" + extra +
                          b"End Area\n")


def lay_out(folder):
    """Puts the sample configuration into `folder`, with the empty msgs/ and
    netmail/ folders it names."""
    shutil.copy(PATH, folder)
    os.mkdir(os.path.join(folder, "msgs"))
    os.mkdir(os.path.join(folder, "netmail"))
