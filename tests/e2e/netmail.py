"""Stored netmail messages for the tests of the runs that read the uplink's
replies: a robot's reply built from a fixture of tests/areafix/replies (its
text, in which each line end is a CR and "^A" is 0x01) or from text given
here, under a header of our own.

    import netmail

    self.write("netmail/3.msg", netmail.reply("hpt-list.txt",
               "Areafix reply: list request"))
"""
import os

import harness

FIXTURES = os.path.join(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))), "areafix", "replies")

# The addresses of the fixtures: the hub 2:5020/1 answers us at 2:5020/9999.
HUB = (5020, 1)
US = (5020, 9999)

# What TOLLIVAN.CFG needs for them: the netmail folder and the entry.
CONFIG = ("NetPath netmail/\r\n"
          "AreaPath msgs/\r\n"
          "Address 2:5020/9999 2:5020/1 AreaFix SECRET\r\n")


def shown(name):
    """A file name as the program's texts show it: in upper case on
    Windows, as DOS showed every name, else as given."""
    return name.upper() if harness.WINDOWS else name


def own_words(err):
    """Standard error without what wine may say of its own before ours."""
    at = err.find(b"tollivan: ")
    return err[at:] if harness.WINDOWS and at > 0 else err


def fixture(name):
    """The robot's text of a fixture, as the robot stored it."""
    with open(os.path.join(FIXTURES, name), "rb") as f:
        data = f.read()
    return data.replace(b"\n", b"\r").replace(b"^A", b"\x01")


def _field(text, width):
    if isinstance(text, str):
        text = text.encode("latin-1")
    return text[:width - 1] + b"\0" * (width - min(len(text), width - 1))


def _word(n):
    return bytes([n & 0xff, n >> 8 & 0xff])


def message(body, subject, sender="AreaFix", to="Tollivan",
            date="04 Jan 27  15:48:02", orig=HUB, dest=US, attr=0x0181):
    """The bytes of a stored message: the 190-byte header, then `body`."""
    if isinstance(body, str):
        body = body.encode("latin-1")
    header = (_field(sender, 36) + _field(to, 36) + _field(subject, 72) +
              _field(date, 20) + _word(0) + _word(dest[1]) + _word(orig[1]) +
              _word(0) + _word(orig[0]) + _word(dest[0]) + _word(0) * 4 +
              _word(0) + _word(attr) + _word(0))
    assert len(header) == 190
    return header + body


def reply(name, subject, **header):
    """A robot's reply of the fixture `name` under `subject`."""
    return message(fixture(name), subject, **header)


def hpt(report, subject, date="04 Jan 27  15:48:02", msgid="6b3bbde0",
        replied=None):
    """An hpt reply holding `report` (lines ended by "\\n"), the quote of a
    request and the tail, from 2:5020/1 to 2:5020/9999."""
    kludges = ("\x01INTL 2:5020/9999 2:5020/1\r\x01MSGID: 2:5020/1 " + msgid +
               "\r\x01PID: hpt/lnx 1.9 2024-03-02\r")
    if replied:
        kludges += "\x01REPLY: " + replied + "\r"
    text = (report + "\nFollowing is the original message text\n" +
            "-" * 38 + "\n%QUERY\n\n" + "-" * 38 +
            "\n\n--- hpt/lnx 1.9 2024-03-02 areafix\n")
    return message((kludges + "\x01FLAGS NPD\r" + text.replace("\n", "\r")),
                   subject, date=date)


def hpt_list(tags, date="04 Jan 27  15:48:02", linked=(), replied=None):
    """hpt's %LIST reply of `tags`, those of `linked` marked linked."""
    lines = "".join(("*" if t in linked else " ") + "    " + t + "\n"
                    for t in tags)
    report = ("Available areas for 2:5020/9999\n\n" + lines +
              "\n'*' = area is active\n'R' = area is readonly for you\n"
              "'W' = area is writeonly for you\n"
              "'M' = area is mandatory for you\n'S' = area is rescanable\n\n"
              " %d area(s) available, %d area(s) linked\n" %
              (len(tags), len(linked)))
    return hpt(report, "Areafix reply: list request", date, replied=replied)


def hpt_query(tags, date="04 Jan 27  15:48:02", replied=None):
    """hpt's %QUERY reply of `tags`, all linked."""
    lines = "".join("*    " + t + "\n" for t in tags)
    report = ("Active areas for 2:5020/9999\n\n" + lines +
              "\n'*' = area is active\n'R' = area is readonly for you\n"
              "'W' = area is writeonly for you\n"
              "'M' = area is mandatory for you\n'S' = area is rescanable\n\n"
              " %d area(s) linked\n" % len(tags))
    return hpt(report, "Areafix reply: linked request", date, replied=replied)


def hpt_changes(results, date="04 Jan 27  15:48:02", replied=None):
    """hpt's node change reply: each (tag, status) a line."""
    lines = "".join(" " + t + " " + "." * (49 - len(t)) + "  " + s + "\n"
                    for t, s in results)
    report = (" Area" + " " * 48 + "Status\n " + "-" * 50 + "  " + "-" * 25 +
              "\n" + lines)
    return hpt(report, "Areafix reply: node change request", date,
               replied=replied)


SBBSECHO_KLUDGES = ("\x01INTL 2:5020/9999 2:5020/1\r\x01TZUTC: 0100\r"
                    "\x01MSGID: 2:5020/1 66323a10\r"
                    "\x01PID: SBBSecho 3.37-Linux master/1 Jan 01 2024 GCC 12\r")


def sbbsecho(lines, subject, date="04 Jan 27  15:48:02"):
    """SBBSecho's reply of `lines`, each ended by CR LF, then its tear line
    and a NUL, as its format strings write it."""
    text = "".join(line + "\r\n" for line in lines)
    return message(SBBSECHO_KLUDGES + text + "--- SBBSecho 3.37-Linux\r\0",
                   subject, sender="SBBSecho", date=date)


def write_all(case, messages):
    """Writes each (number, bytes) as netmail/N.msg."""
    for number, data in messages:
        case.write("netmail/%d.msg" % number, data)


