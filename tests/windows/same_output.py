"""The Windows build against the Linux build: the README's scripted example,
run in a folder holding sample/tollivan.cfg by both, writes the same files
and the same standard output, byte for byte, and ends with the same status;
a stored request differs at most in its time stamp, and a file the run
creates only in its line end: LF on Linux, CR LF on Windows. A file that
was there before keeps its own line end on both. Windows shows a file's
name in upper case, as DOS did, where Linux shows it as typed or created;
the configuration is the owner's alone, so setup has no mode to tell of.

    python3 tests/windows/same_output.py build-test/tollivan build-windows/tollivan.exe

The Windows program is started as `setarch -R wine tollivan.exe` (WINE
overrides), as the tests start it (cmake/mingw-w64-x86_64.cmake says why).
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "..", "sample", "tollivan.cfg")

# The README's example, then the same with menu choice 3 (store the request),
# then one that ends in the middle of a question (status 3). A run may add
# lines to the configuration.
EXAMPLE = b"x1\rTESTECHO\r\r\r\rTest area\r\r\r\r\r\ry1"
RUNS = [
    ("the README's example", ["AREAS.CTL", "SQUISH.CFG"], EXAMPLE),
    ("with the uplink request", ["AREAS.CTL", "SQUISH.CFG"],
     EXAMPLE[:-1] + b"3"),
    ("into AREAS.BBS, then two areas", ["MAX.CTL", "AREAS.BBS"],
     EXAMPLE[:-1] + b"2" + EXAMPLE[1:]),
    ("input that ends", ["AREAS.CTL"], EXAMPLE[:12]),
    ("the usage screen", [], b"xx"),
    ("setup, replacing the configuration", ["setup"],
     b" Normal\r4\rAB\r500\r1\r1\rmsgs/\rnetmail/\r1:234/56\r1:234/1\r"
     b"AreaFix\rNEW\rH\r0\rY"),
    ("a description in the code page CP866", ["AREAS.CTL"],
     EXAMPLE.replace(b"Test area", b"\x8f\xe0\xa8\xa2\xa5\xe2 \x98"),
     b"Charset    CP866\n"),
]

# The files each run starts with.
BEFORE = {"tollivan.cfg"}

# Names a run shows that it did not get typed: Windows shows them in upper
# case.
CREATED = [b"./tollivan.cfg"]

# Where an FTS-0001 message holds its time: the date text, and the date and
# time words of its writing and its arrival.
STAMP = set(range(144, 164)) | set(range(176, 184))


def run(command, args, keys, config=b""):
    folder = tempfile.mkdtemp(prefix="tollivan-same-")
    shutil.copy(SAMPLE, os.path.join(folder, "tollivan.cfg"))
    with open(os.path.join(folder, "tollivan.cfg"), "ab") as f:
        f.write(config)
    os.chmod(os.path.join(folder, "tollivan.cfg"), 0o600)
    os.mkdir(os.path.join(folder, "netmail"))
    os.mkdir(os.path.join(folder, "msgs"))
    p = subprocess.run(command + args, input=keys, cwd=folder,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=120)
    files = {}
    for root, _, names in os.walk(folder):
        for n in names:
            full = os.path.join(root, n)
            with open(full, "rb") as f:
                files[os.path.relpath(full, folder)] = f.read()
    shutil.rmtree(folder)
    return p.returncode, p.stdout, files


def same_message(a, b):
    return len(a) == len(b) and all(
        x == y or i in STAMP for i, (x, y) in enumerate(zip(a, b)))


def differences(linux_run, windows_run):
    l_status, l_out, l_files = linux_run
    w_status, w_out, w_files = windows_run
    problems = []
    if l_status != w_status:
        problems.append("status %d on Linux, %d under wine"
                        % (l_status, w_status))
    for name in CREATED:
        l_out = l_out.replace(name, name.upper())
    if l_out != w_out:
        problems.append("standard output differs")
    if sorted(l_files) != sorted(w_files):
        problems.append("files %s on Linux, %s under wine"
                        % (sorted(l_files), sorted(w_files)))
    for name in sorted(set(l_files) & set(w_files)):
        a, b = l_files[name], w_files[name]
        if name.lower().endswith(".msg"):
            if not same_message(a, b):
                problems.append(name + " differs beyond its time stamp")
        elif name in BEFORE:
            if a != b:
                problems.append(name + " differs")
        elif b"\r" in a or a.replace(b"\n", b"\r\n") != b:
            problems.append(name + " differs beyond its line end")
    return problems


def main():
    linux = [os.path.abspath(sys.argv[1])]
    windows = os.environ.get("WINE", "setarch -R wine").split() + [
        os.path.abspath(sys.argv[2])]
    failures = 0
    for what, args, keys, *config in RUNS:
        l_run = run(linux, args, keys, *config)
        problems = differences(l_run, run(windows, args, keys, *config))
        print("%s: %s (status %d; %s)" % (
            what, "; ".join(problems) or "the same",
            l_run[0], ", ".join(sorted(l_run[2]))))
        failures += bool(problems)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
