#!/usr/bin/python3
"""Orca itself over the program, by keys alone, with every utterance written down.

On the X server named by DISPLAY, in a desktop session of its own (a private session bus, the
AT-SPI bus launcher, speech-dispatcher whose generic module writes what it is asked to say to a
file, and Orca with its settings in a fresh HOME), it starts the program and takes a whole
attempt by keys: Return on the start link, Return on "Начать !", then for each question Down
(an option), Tab ("ОК") and Return; then F10 (the menu) and Return ("Выход"). After each step
it waits until Orca has said something and then has been quiet for a moment.

What Orca said (the file that speech-dispatcher's generic module writes, a line each, written
at once; Orca's own debug log, kept in WORKDIR, is written late) is printed step by step:
    == STEP
    utterance
    ...
and the program's exit status last, as "exit N". Everything started here is ended on the way
out, also what the daemons among it left behind (this process is their subreaper).

Usage: orca_session.py PROGRAM WORKDIR
"""

import ctypes
import os
import signal
import subprocess
import sys
import time

PATIENCE = 15.0  # for what ends a step
QUIET = 0.6      # of silence that ends a step

# Orca's own launcher, but for one session among others on the machine: /usr/bin/orca names
# itself "orca" and will not start while any other process of that name runs for the user
# (with --replace it kills them all). Here its main() runs with its own process name left as
# it is and without that look at the user's other processes.
ORCA_OF_ITS_OWN = """\
import sys, runpy
sys.argv[0] = "/usr/bin/orca"
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
launcher["main"].__globals__.update(otherOrcas=lambda: [], setProcessName=lambda name: None)
sys.exit(launcher["main"]())
"""

SPEECHD_CONF = """\
AddModule "generic" "sd_generic" "generic.conf"
DefaultModule generic
AudioOutputMethod "libao"
DefaultLanguage "ru"
LanguageDefaultModule "ru" "generic"
"""

GENERIC_CONF = """\
GenericExecuteSynth "printf '%%s\\\\n' \\"$DATA\\" >> %s"
GenericCmdDependency "printf"
AddVoice "ru" "MALE1" "ru"
AddVoice "en" "MALE1" "en"
DefaultVoice "ru"
GenericLanguage "ru" "ru" "utf-8"
GenericLanguage "en" "en" "utf-8"
"""


class Session:
    def __init__(self, workdir):
        self.workdir = workdir
        self.children = []
        self.env = dict(os.environ)
        for name in ("home", "config", "data", "cache", "runtime", "speechd"):
            os.makedirs(os.path.join(workdir, name), exist_ok=True)
        os.chmod(os.path.join(workdir, "runtime"), 0o700)
        self.env.update({
            "HOME": os.path.join(workdir, "home"),
            "XDG_CONFIG_HOME": os.path.join(workdir, "config"),
            "XDG_DATA_HOME": os.path.join(workdir, "data"),
            "XDG_CACHE_HOME": os.path.join(workdir, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(workdir, "runtime"),
            "GSETTINGS_BACKEND": "memory",
            "LANG": "ru_RU.UTF-8" if locale_exists("ru_RU.utf8") else "C.UTF-8",
        })
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.debug_log = os.path.join(workdir, "orca-debug.txt")
        self.speech_file = os.path.join(workdir, "speech.txt")

    def start(self, argv, **kwargs):
        child = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, **kwargs)
        self.children.append(child)
        return child

    def bring_up(self):
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the bus launcher", lambda: subprocess.run(
            ["gdbus", "introspect", "--session", "--dest", "org.a11y.Bus", "--object-path",
             "/org/a11y/bus"], env=self.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL).returncode == 0)
        conf = os.path.join(self.workdir, "speechd")
        with open(os.path.join(conf, "speechd.conf"), "w", encoding="utf-8") as out:
            out.write(SPEECHD_CONF)
        os.makedirs(os.path.join(conf, "modules"), exist_ok=True)
        with open(os.path.join(conf, "modules", "generic.conf"), "w", encoding="utf-8") as out:
            out.write(GENERIC_CONF % self.speech_file)
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speechd.sock")
        self.start(["speech-dispatcher", "--run-single", "--communication-method",
                    "unix_socket", "--socket-path", socket, "--config-dir", conf,
                    "--timeout", "0", "--log-dir", self.workdir],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("speech-dispatcher", lambda: os.path.exists(socket))
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        self.start([sys.executable, "-c", ORCA_OF_ITS_OWN, "--debug-file", self.debug_log],
                   stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.workdir,
                                                                        "orca-stderr.txt"), "w"))
        # Orca is ready once it has said that it is on.
        wait_for("Orca to start", lambda: len(self.utterances()) > 0, 30)

    def utterances(self):
        """What speech-dispatcher was asked to say so far, an utterance a line."""
        try:
            with open(self.speech_file, encoding="utf-8", errors="replace") as speech:
                return speech.read().splitlines()
        except FileNotFoundError:
            return []

    def end(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
        deadline = time.time() + 3
        for child in reversed(self.children):
            try:
                child.wait(timeout=max(0.1, deadline - time.time()))
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        # What the daemons started and left (the accessibility bus, its registry): ours now.
        while True:
            orphans = children_of(os.getpid())
            if not orphans:
                break
            for pid in orphans:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            for _ in orphans:
                try:
                    os.waitpid(-1, 0)
                except ChildProcessError:
                    break


def locale_exists(name):
    out = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, text=True).stdout
    return name in out.split()


def children_of(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry, encoding="utf-8") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                if int(fields[1]) == pid:
                    found.append(int(entry))
            except (OSError, IndexError):
                pass
    return found


def wait_for(what, check, patience=10.0):
    end = time.time() + patience
    while time.time() < end:
        if check():
            return True
        time.sleep(0.05)
    raise RuntimeError("waited in vain for " + what)


class Keyboard:
    """Key presses through XTest, as a user's."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                            ctypes.POINTER(ctypes.c_int)]
        self.x11.XInternAtom.restype = ctypes.c_ulong
        self.x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x11.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)
        self.pid_atom = self.x11.XInternAtom(self.display, b"_NET_WM_PID", 0)

    def focus_pid(self):
        """The _NET_WM_PID of the window with the keyboard focus, or None."""
        window = ctypes.c_ulong()
        revert = ctypes.c_int()
        self.x11.XGetInputFocus(self.display, ctypes.byref(window), ctypes.byref(revert))
        if window.value <= 1:  # None or PointerRoot
            return None
        kind, size = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        self.x11.XGetWindowProperty(self.display, window.value, self.pid_atom, 0, 1, 0, 0,
                                    ctypes.byref(kind), ctypes.byref(size), ctypes.byref(count),
                                    ctypes.byref(after), ctypes.byref(data))
        if not data.value:
            return None
        pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if count.value else None
        self.x11.XFree(data)
        return pid

    def press(self, name):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)


def steps():
    """Each step: its name, its keys, and what ends its speech (the focus Orca lands on), so
    that a slow machine's late speech is not taken for the next step's."""
    yield "title", [], "Начать!"
    yield "instructions", ["Return"], "push button"
    yield "question 1", ["Return"], "radio button"
    for number in range(1, 11):
        yield "option %d" % number, ["Down"], "radio button"
        yield "ok %d" % number, ["Tab"], "push button"
        if number < 10:
            yield "question %d" % (number + 1), ["Return"], "radio button"
        else:
            yield "result", ["Return"], "Вы набрали"
    yield "menu", ["F10"], "Выход"
    yield "exit", ["Return"], None


def main():
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    session = Session(sys.argv[2])
    try:
        session.bring_up()
        keyboard = Keyboard()
        program = session.start([sys.argv[1]])
        for name, keys, until in steps():
            heard = len(session.utterances())
            if keys:  # keys go where the focus is: on the program's window, once it has it
                try:
                    wait_for("the focus on the program", lambda: keyboard.focus_pid() ==
                             program.pid, PATIENCE)
                except RuntimeError:
                    print("(the keyboard focus is not on the program)", flush=True)
            for key in keys:
                keyboard.press(key)
            print("== " + name, flush=True)
            try:
                if until:
                    wait_for(until, lambda: any(until in u for u in
                                                session.utterances()[heard:]), PATIENCE)
                # Then until Orca has been quiet for a moment.
                count = -1
                while len(session.utterances()) != count:
                    count = len(session.utterances())
                    time.sleep(QUIET)
            except RuntimeError:
                pass  # said nothing of the kind: the table shows what is missing
            for utterance in session.utterances()[heard:]:
                print(utterance.replace("\n", " "), flush=True)
        try:
            print("exit %d" % program.wait(timeout=10))
        except subprocess.TimeoutExpired:
            print("exit none")
        return 0
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(main())
