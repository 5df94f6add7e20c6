"""The replies of the uplinks' robots as the runs read them: --replies lists
them, --status reads each dialect into its echoes and their states, and
--echolist takes a list reply as its echo list."""
import os
import re
import subprocess

import harness
import netmail

R = netmail.reply


def run(case, *args):
    """Runs tollivan with `args`, nothing on stdin; gives (status, stdout,
    stderr)."""
    p = subprocess.run(harness.command(*args), cwd=case.dir,
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=60)
    return p.returncode, p.stdout, netmail.own_words(p.stderr)


class Listing(harness.Case):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", netmail.CONFIG)

    def test_each_reply_a_line_newest_first_and_a_refusal_first_of_all(self):
        htick = (b"\x01INTL 2:5020/9999 2:5020/1\r\x01PID: htick/lnx 1.9\r"
                 b"Available areas for 2:5020/9999\r\r")
        ours = netmail.message(b"\x01INTL 2:5020/1 2:5020/9999\r+FIDO.SYSOP\r"
                               b"\r--- Tollivan .010\r", "SECRET",
                               sender="Tollivan", to="AreaFix",
                               orig=netmail.US, dest=netmail.HUB)
        netmail.write_all(self, [
            (1, R("hpt-list.txt", "Areafix reply: list request",
                  date="01 Jan 27  10:00:00")),
            (2, R("hpt-query.txt", "Areafix reply: linked request",
                  date="01 Jan 27  10:00:01")),
            (3, R("hpt-unlinked.txt", "Areafix reply: unlinked request",
                  date="01 Jan 27  10:00:02")),
            (4, R("hpt-remove.txt", "Areafix reply: node change request",
                  date="02 Jan 27  09:00:00")),
            (5, R("hpt-help.txt", "Areafix reply: help request",
                  date="02 Jan 27  09:00:00")),
            (6, R("hpt-security.txt", "Areafix reply: security violation",
                  date="01 Jan 27  08:00:00")),
            (7, R("hpt-list-split-1.txt", "Areafix reply: list request (1)",
                  date="03 Jan 27  12:00:00")),
            (8, R("hpt-list-split-2.txt", "Areafix reply: list request (2)",
                  date="03 Jan 27  12:00:00")),
            (9, R("hpt-list-split-3.txt", "Areafix reply: list request (3)",
                  date="03 Jan 27  12:00:00")),
            (10, netmail.sbbsecho(["FIDO.SYSOP already connected.",
                                   "SU.GENERAL added."],
                                  "Area Management Request",
                                  date="03 Jan 27  13:00:00")),
            (11, R("cm-response.txt", "AreaFix response", sender="Joe Hub",
                   date="03 Jan 27  14:00:00")),
            (12, R("cm-list-split-1.txt", "AreaFix list of areas",
                   sender="Joe Hub", date="03 Jan 27  14:00:01")),
            (14, R("cm-list-split-3.txt", "AreaFix list of areas (part 3)",
                   sender="Joe Hub", date="03 Jan 27  14:00:02")),
            (15, netmail.message(htick, "Areafix reply: list request",
                                 sender="FileFix", date="03 Jan 27  15:00:00")),
            # From another node, and our own request: no replies.
            (16, netmail.message(b"\x01INTL 2:5020/9999 2:5020/2\rHello\r",
                                 "Areafix reply: list request",
                                 orig=(5020, 2))),
            (17, ours),
            (18, b"short"),
        ])
        status, out, err = run(self, "--replies")
        self.assertEqual((status, err), (0, b""))
        listed = re.sub(r"netmail/\d+\.msg",
                        lambda m: netmail.shown(m.group()),
                        "\n".join([
            "netmail/6.msg   2027-01-01 08:00  2:5020/1  hpt        security "
            "violation: password error        0 echoes   not understood: 0",
            "netmail/15.msg  2027-01-03 15:00  2:5020/1  htick      file "
            "areas, not read                      0 echoes   not understood: 0",
            "netmail/14.msg  2027-01-03 14:00  2:5020/1  CrashMail  list of "
            "available echoes, a part missing  1 echo     not understood: 0",
            "netmail/12.msg  2027-01-03 14:00  2:5020/1  CrashMail  list of "
            "available echoes, a part missing  0 echoes   not understood: 1 "
            "(line 7)",
            "netmail/11.msg  2027-01-03 14:00  2:5020/1  CrashMail  results "
            "of + and - lines                  7 echoes   not understood: 1 "
            "(line 17)",
            "netmail/10.msg  2027-01-03 13:00  2:5020/1  SBBSecho   results "
            "of + and - lines                  2 echoes   not understood: 0",
            "netmail/7.msg   2027-01-03 12:00  2:5020/1  hpt        list of "
            "available echoes, 3 parts         30 echoes  not understood: 0",
            "netmail/5.msg   2027-01-02 09:00  2:5020/1  hpt        help or "
            "notice                            0 echoes   not understood: 0",
            "netmail/4.msg   2027-01-02 09:00  2:5020/1  hpt        results "
            "of + and - lines                  4 echoes   not understood: 0",
            "netmail/3.msg   2027-01-01 10:00  2:5020/1  hpt        list of "
            "unlinked echoes                   3 echoes   not understood: 1 "
            "(line 6)",
            "netmail/2.msg   2027-01-01 10:00  2:5020/1  hpt        list of "
            "linked echoes                     4 echoes   not understood: 0",
            "netmail/1.msg   2027-01-01 10:00  2:5020/1  hpt        list of "
            "available echoes                  7 echoes   not understood: 1 "
            "(line 8)",
            "Note: Can't read netmail/18.msg: not a stored message",
            ""]))
        self.assertEqual(out.decode("latin-1"), listed)

    def test_places_of_lines_not_understood_across_parts(self):
        netmail.write_all(self, [
            (n, R("cm-list-split-%d.txt" % n, "AreaFix list of areas" +
                  ("" if n == 1 else " (part %d)" % n), sender="Joe Hub"))
            for n in (1, 2, 3)])
        status, out, _ = run(self, "--replies")
        self.assertEqual((status, out.decode()), (0, (
            netmail.shown("netmail/1.msg") + "  2027-01-04 15:48  2:5020/1  "
            "CrashMail  list of available echoes, 3 parts  4 echoes  not "
            "understood: 1 (" + netmail.shown("1.msg") + " line 7)\n")))

    def test_no_reply_no_folder_no_configuration(self):
        self.write("netmail/.keep", b"")
        self.assertEqual(run(self, "--replies"),
                         (0, ("No reply of an uplink's robot in " +
                              netmail.shown("netmail/") + "\n").encode(), b""))
        os.remove(self.path("netmail/.keep"))
        os.rmdir(self.path("netmail"))
        status, out, err = run(self, "--replies")
        self.assertEqual((status, out), (5, b""))
        self.assertIn(("tollivan: Can't read " + netmail.shown("netmail/") +
                       ": ").encode(), err)
        self.write("tollivan.cfg", "Address 2:5020/9999 2:5020/1\r\n")
        self.assertEqual(run(self, "--replies"), (
            5, b"", b"tollivan: TOLLIVAN.CFG names no netmail folder "
                    b"(NetPath) to read the replies from\n"))
        self.assertEqual(run(self, "--replies", "A.CTL"), (
            64, b"", b"tollivan: --replies takes no file: A.CTL\n"
                     b"Try 'tollivan --help'.\n"))
        os.remove(self.path("tollivan.cfg"))
        status, out, err = run(self, "--replies")
        self.assertEqual((status, out), (2, b""))
        self.assertTrue(err.startswith(b"tollivan: there is no TOLLIVAN.CFG"))


# What --status makes of one reply alone, over an empty area control file:
# its echoes and their states, one a row.
DIALECTS = [
    ("hpt list, quoting the original request", [
        (1, R("hpt-list.txt", "Areafix reply: list request"))], [
        "FIDO.SYSOP    -    linked 2027-01-04",
        "LOCAL.RESCAN  -    available 2027-01-04",
        "LONG.DESC     -    available 2027-01-04",
        "MAND.AREA     -    linked 2027-01-04",
        "RU.LINUX      -    linked 2027-01-04",
        "SU.GENERAL    -    available 2027-01-04",
        "WO.AREA       -    linked 2027-01-04"]),
    ("hpt linked", [
        (1, R("hpt-query.txt", "Areafix reply: linked request"))], [
        "FIDO.SYSOP  -    linked 2027-01-04",
        "MAND.AREA   -    linked 2027-01-04",
        "RU.LINUX    -    linked 2027-01-04",
        "WO.AREA     -    linked 2027-01-04"]),
    ("hpt unlinked", [
        (1, R("hpt-unlinked.txt", "Areafix reply: unlinked request"))], [
        "LOCAL.RESCAN  -    unlinked 2027-01-04",
        "LONG.DESC     -    unlinked 2027-01-04",
        "SU.GENERAL    -    unlinked 2027-01-04"]),
    ("hpt node change, every status word", [
        (1, netmail.hpt_changes([
            ("A.ADDED", "added"), ("B.ALREADY", "already linked"),
            ("C.FORWARDED", "request forwarded"),
            ("D.NO.UPLINKS", "no uplinks to forward"),
            ("E.REFUSED", "forwarding refused"), ("F.NOT.FOUND", "not found"),
            ("G.NO.ACCESS", "no access"),
            ("H.FULL", "no access (full limit)"),
            ("I.ERROR", "error. report to sysop!"),
            ("J.HUBS.OWN", "not subscribed"), ("K.UNLINKED", "unlinked"),
            ("L.NOT.LINKED", "not linked"),
            ("M.MANDATORY", "unlink is not possible"),
            ("N.CANCELED", "request canceled"), ("O.DELETED", "deleted"),
            ("P.NO.DELETE", "delete not allowed"),
            ("Q.NO.RESCAN", "no rescan possible"),
            ("R.*", "no areas to unlink")]))], [
        "A.ADDED       -    added 2027-01-04",
        "B.ALREADY     -    linked 2027-01-04",
        "C.FORWARDED   -    forwarded 2027-01-04",
        "D.NO.UPLINKS  -    not found 2027-01-04",
        "E.REFUSED     -    refused 2027-01-04",
        "F.NOT.FOUND   -    not found 2027-01-04",
        "G.NO.ACCESS   -    refused 2027-01-04",
        "H.FULL        -    refused 2027-01-04",
        "I.ERROR       -    failed 2027-01-04",
        "K.UNLINKED    -    unlinked 2027-01-04",
        "L.NOT.LINKED  -    unlinked 2027-01-04",
        "M.MANDATORY   -    linked 2027-01-04",
        "N.CANCELED    -    unlinked 2027-01-04",
        "O.DELETED     -    unlinked 2027-01-04",
        "P.NO.DELETE   -    refused 2027-01-04"]),
    ("hpt split list", [
        (n, R("hpt-list-split-%d.txt" % n,
              "Areafix reply: list request (%d)" % n)) for n in (1, 2, 3)],
     ["TEST.AREA%02d  -    available 2027-01-04" % n
      for n in range(1, 31)]),
    ("hpt results, then the linked list", [
        (n, R("hpt-change-queryreports-%d.txt" % n,
              "Areafix reply: node change request (%d)" % n))
        for n in (1, 2)],
     sorted(["TEST.AREA03  -    unlinked 2027-01-04"] +
            ["TEST.AREA%02d  -    linked 2027-01-04" % n
             for n in (2, 6, 9, 12, 15, 18, 21, 24, 27, 30)])),
    ("SBBSecho results", [
        (1, netmail.sbbsecho(["FIDO.SYSOP already connected.",
                              "SU.GENERAL added.", "RU.LINUX removed.",
                              "OLD.ECHO not connected.", "NO.SUCH not found.",
                              "SU.GENERAL rescanned and 12 messages "
                              "exported."], "Area Management Request"))], [
        "FIDO.SYSOP  -    linked 2027-01-04",
        "NO.SUCH     -    not found 2027-01-04",
        "OLD.ECHO    -    unlinked 2027-01-04",
        "RU.LINUX    -    unlinked 2027-01-04",
        "SU.GENERAL  -    added 2027-01-04"]),
    ("SBBSecho list", [
        (1, netmail.sbbsecho(["FIDO.SYSOP Fido sysops",
                              "RU.LINUX   Linux discussions", "SU.GENERAL "],
                             "List of Connected Areas"))], [
        "FIDO.SYSOP  -    linked 2027-01-04",
        "RU.LINUX    -    linked 2027-01-04",
        "SU.GENERAL  -    linked 2027-01-04"]),
    ("CrashMail response, its tear line answered passed over", [
        (1, R("cm-response.txt", "AreaFix response", sender="Joe Hub"))], [
        "FIDO.SYSOP  -    unlinked 2027-01-04",
        "MAND.AREA   -    linked 2027-01-04",
        "NO.SUCH     -    not found 2027-01-04",
        "NO.SUCH2    -    not found 2027-01-04",
        "PRIV.AREA   -    refused 2027-01-04",
        "RU.LINUX    -    linked 2027-01-04",
        "SU.GENERAL  -    added 2027-01-04"]),
    ("CrashMail list in three parts", [
        (n, R("cm-list-split-%d.txt" % n, "AreaFix list of areas" +
              ("" if n == 1 else " (part %d)" % n), sender="Joe Hub"))
        for n in (1, 2, 3)], [
        "FIDO.SYSOP  -    linked 2027-01-04",
        "MAND.AREA   -    linked 2027-01-04",
        "RU.LINUX    -    available 2027-01-04",
        "SU.GENERAL  -    linked 2027-01-04"]),
    ("CrashMail linked", [
        (1, R("cm-query.txt", "AreaFix list of areas", sender="Joe Hub"))], [
        "FIDO.SYSOP  -    linked 2027-01-04",
        "MAND.AREA   -    linked 2027-01-04"]),
]


class Dialects(harness.Case):
    def test_each_dialect_read_into_its_echoes_and_their_states(self):
        for what, messages, rows in DIALECTS:
            with self.subTest(what):
                self.setUp()
                self.write("tollivan.cfg", netmail.CONFIG)
                self.write("AREAS.CTL", b"")
                netmail.write_all(self, messages)
                status, out, err = run(self, "--status", "AREAS.CTL")
                self.assertEqual(err, b"")
                self.assertIn(status, (0, 1))
                table = out.decode("latin-1").split("\n\n")[0].split("\n")
                # The heads stand above their columns.
                self.assertEqual(table[0].split(), ["Tag", "BBS", "Uplink"])
                self.assertEqual(table[0].index("BBS"), rows[0].index("  -") + 2)
                self.assertEqual(table[1:], rows)


# The form's answers after the choice: access, keys, attribute, messages to
# keep, format, no extra option, path.
ANSWERS = "NORMAL\r" "AB\r" "1\r" "500\r" "1\r" "\r" "msgs\r"


class EchoListFromReply(harness.Case):
    def setUp(self):
        super().setUp()
        self.write("tollivan.cfg", netmail.CONFIG)
        netmail.write_all(self, [
            (3, R("hpt-list.txt", "Areafix reply: list request")),
            (4, R("hpt-remove.txt", "Areafix reply: node change request"))])

    def test_a_list_reply_is_the_echo_list_and_its_links_are_not_asked(self):
        status, out = self.tollivan(
            ["-l", "netmail/3.msg", "AREAS.CTL", "squish.cfg"],
            "x" "\r" + ANSWERS + "y" "3")
        self.assertEqual(status, 1, out)
        self.assertIn(b"\n Note: 4 echoes are linked at the uplink already: "
                      b"not asked for again", out)
        ctl = self.read("AREAS.CTL").decode()
        self.assertEqual(ctl.count("\nArea "), 7)
        self.assertIn("MsgName         FIDO.SYSOP" + harness.NL.decode() +
                      "", ctl)
        self.assertIn("MsgInfo         Fido sysops", ctl)
        self.assertIn("MsgInfo         A very long description that will not "
                      "fit on one line together", ctl)
        self.assertEqual(self.read("squish.cfg").count(b"\nEchoArea "), 7)
        request = self.read("netmail/5.msg")
        self.assertTrue(request.endswith(b"\x01PID: Tollivan\rLOCAL.RESCAN\r"
                                         b"LONG.DESC\rSU.GENERAL\r\r"
                                         b"--- Tollivan .010\r"), request)

    def test_echoes_all_linked_get_no_request(self):
        status, out = self.tollivan(["-l", "netmail/3.msg", "AREAS.CTL"],
                                    "x" "FIDO.SYSOP RU.LINUX\r" + ANSWERS +
                                    "y" "31")
        self.assertEqual(status, 1, out)
        self.assertIn(b"\n Note: 2 echoes are linked at the uplink already",
                      out)
        self.assertNotIn(b"(3) No, Quit Now, but create request", out)
        self.assertIn(b"\nSelect Choice: 3\n Invalid Selection", out)
        self.assertEqual(sorted(os.listdir(self.path("netmail"))),
                         ["3.msg", "4.msg"])

    def test_a_split_reply_is_read_whole_from_any_of_its_parts(self):
        netmail.write_all(self, [
            (10 + n, R("hpt-list-split-%d.txt" % n,
                       "Areafix reply: list request (%d)" % n))
            for n in (1, 2, 3)])
        status, out = self.tollivan(["-l", "netmail/12.msg", "AREAS.CTL"],
                                    "x" "\r" + ANSWERS + "y" "1")
        self.assertEqual(status, 1, out)
        self.assertEqual(self.read("AREAS.CTL").count(b"\nArea TEST.AREA"),
                         30)

    def test_what_is_no_list_of_echoes_ends_before_the_form(self):
        # The same list from another node, which is no hub of ours.
        not_ours = netmail.message(
            netmail.fixture("hpt-list.txt").replace(b"2:5020/9999 2:5020/1",
                                                    b"2:5020/9999 2:5020/2"),
            "Areafix reply: list request", orig=(5020, 2))
        self.write("netmail/6.msg", not_ours)
        cases = [
            ("netmail/4.msg", " is a reply to a change, not a list of echoes"),
            ("netmail/6.msg", " is a stored message, but no reply of an "
                              "uplink's robot to this node"),
        ]
        cases = [(name, (netmail.shown(name) + said).encode())
                 for name, said in cases]
        for name, said in cases:
            with self.subTest(name):
                status, out = self.tollivan(["-l", name, "AREAS.CTL"],
                                            "x" "\r" + ANSWERS + "y" "1")
                self.assertEqual(status, 5)
                self.assertTrue(out.endswith(b"\n" + said + b"\n"), out)
                self.assertFalse(os.path.exists(self.path("AREAS.CTL")))


if __name__ == "__main__":
    harness.main()
