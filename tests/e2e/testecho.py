"""The test echo TESTECHO of the end-to-end tests: a configuration of two
address entries, the keys that define the echo with it and the Area block
that a new area control file receives (line feeds for line ends)."""

CONFIG = ("Address 1:2/3 1:2/4 AreaFix PW\r\n"
          "Aka01 1:2/5 1:2/4 AreaFix PW\r\n")

# The TESTECHO example: intro key, the form's answers, confirmation.
TESTECHO_KEYS = ("x" "1\r" "testecho\r" "\r" "NORMAL\r" "AB\r" "Test area\r"
                 "4\r" "500\r" "1\r" "17\r" "1\r" "The Example BBS\r"
                 "C:\\MSGS\r" "y")

TESTECHO_BLOCK = (b"\n"
                  b"Area TESTECHO\n"
                  b"        MsgAccess       NORMAL/AB\n"
                  b"        MsgInfo         Test area\n"
                  b"        MsgName         TESTECHO\n"
                  b"        Renum Max       500\n"
                  b"        Public and Private \n"
                  b"        Type            SQUISH\n"
                  b"        EchoMail        C:\\MSGS\\TESTECHO\n"
                  b"        Alias           \n"
                  b"        Origin          1 The Example BBS\n"
                  b"End Area\n")
