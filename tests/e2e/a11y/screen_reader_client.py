#!/usr/bin/python3
"""A screen reader's view of the program, on a private session bus (run under dbus-run-session).

Starts the AT-SPI bus launcher, says that assistive technology is enabled, starts the program,
then takes a whole attempt through the accessible tree alone: the start link and the start
button by their "click" actions, each question and its three options read from the tree, the
right option checked and "ОК" pressed by their actions, ten times; then it reads the result,
and leaves by the menu item "Выход". On the first question it presses Tab through XTest and
sees the focus move to "ОК". It prints the tree of each screen as it finds it.

With --late, assistive technology is enabled only 3 s after the program started, as when a
teacher turns a screen reader on for a pupil; the program must then come onto the bus, leave
it when assistive technology is disabled again, and come back when it is enabled once more,
before the attempt.

Usage: screen_reader_client.py [--late] PROGRAM ANSWERS
ANSWERS: a file with one line per question of the bank, "question<TAB>correct option".
Exit status 0 when everything held; the failing check is printed otherwise.
"""

import ctypes
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Тест по глаголам русского языка"
PATIENCE = 10.0


class Failure(Exception):
    pass


def wait_for(what, check, patience=PATIENCE):
    end = time.time() + patience
    while time.time() < end:
        found = check()
        if found:
            return found
        time.sleep(0.05)
    raise Failure("waited in vain for " + what)


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def children(acc):
    """The children as they are now; one that goes meanwhile (a notice replaced by the next, a
    form released) is left out, as a screen reader leaves out a defunct object."""
    found = []
    try:
        for index in range(acc.childCount):
            child = acc.getChildAtIndex(index)
            if child is not None:
                child.getRoleName()
                found.append(child)
    except GLib.GError:
        pass
    return found


def walk(acc):
    yield acc
    for child in children(acc):
        yield from walk(child)


def dump(acc, depth=0):
    """Prints the tree for the log; an object gone meanwhile is left out, as in children()."""
    try:
        names = " ".join(sorted(states(acc)))
        line = "  " * depth + acc.getRoleName() + " " + repr(acc.name)
        if acc.description:
            line += " (" + acc.description + ")"
    except GLib.GError:
        return
    print(line + " [" + names + "]")
    for child in children(acc):
        dump(child, depth + 1)


def find(acc, role, name=None, showing=True):
    for node in walk(acc):
        try:
            if node.getRoleName() == role and (name is None or node.name == name):
                if not showing or "showing" in states(node):
                    return node
        except GLib.GError:
            pass  # gone meanwhile
    return None


def click(acc):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "click" not in names:
        raise Failure(acc.name + " has no click action: " + str(names))
    action.doAction(names.index("click"))


def frames(app):
    return [f for f in app if f is not None and f.getRoleName() in ("frame", "dialog")]


def press_key(keysym_name):
    """A key press and release through XTest, as a user's."""
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(keysym_name.encode()))
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def set_enabled(enabled):
    subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                    "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Set",
                    "org.a11y.Status", "IsEnabled", "<true>" if enabled else "<false>"],
                   check=True, stdout=subprocess.DEVNULL)


def application():
    """The program on the bus, if it is there; an application that leaves while it is asked
    (the program's own bridge going when assistive technology is turned off) is not it."""
    for app in children(pyatspi.Registry.getDesktop(0)):
        try:
            if app.name == TITLE:
                return app
        except GLib.GError:
            continue
    return None


def comes_and_goes():
    """Assistive technology turned on 3 s after the start, off, and on again."""
    time.sleep(3)
    set_enabled(True)
    wait_for("the application on the bus once enabled", application)
    print("on the bus once enabled after the start")
    set_enabled(False)
    wait_for("the application gone from the bus once disabled", lambda: application() is None)
    print("gone once disabled")
    set_enabled(True)


def end_all(launcher):
    """Ends the launcher, then what it started and left (the accessibility bus, its registry),
    which this process, their subreaper, has inherited."""
    launcher.terminate()
    try:
        launcher.wait(timeout=5)
    except subprocess.TimeoutExpired:
        launcher.kill()
        launcher.wait()
    while True:
        orphans = [int(entry) for entry in os.listdir("/proc")
                   if entry.isdigit() and parent_of(entry) == os.getpid()]
        if not orphans:
            return
        for pid in orphans:
            try:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass


def parent_of(pid):
    try:
        with open("/proc/%s/stat" % pid, encoding="utf-8") as stat:
            return int(stat.read().rsplit(")", 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return None


def main():
    ctypes.CDLL(None).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    late = sys.argv[1] == "--late"
    if late:
        del sys.argv[1]
    answers = {}
    with open(sys.argv[2], encoding="utf-8") as lines:
        text = lines.read()
    for line in text.splitlines():
        question, option = line.split("\t")
        answers[question] = option

    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("the bus launcher", lambda: subprocess.run(
        ["gdbus", "introspect", "--session", "--dest", "org.a11y.Bus", "--object-path",
         "/org/a11y/bus"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0)
    if not late:
        set_enabled(True)
    program = subprocess.Popen([sys.argv[1]])
    try:
        if late:
            comes_and_goes()
        run(program, answers)
        status = program.wait(timeout=PATIENCE)
        if status != 0:
            raise Failure("the program ended with status %d" % status)
        print("ok")
        return 0
    except Failure as failure:
        print("FAILED: " + str(failure))
        return 1
    finally:
        if program.poll() is None:
            program.kill()
        end_all(launcher)


def extents(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def inside(inner, outer):
    return (inner[2] > 0 and inner[3] > 0 and inner[0] >= outer[0] and inner[1] >= outer[1]
            and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def check_question_screen(frame, options):
    """What a reader, a magnifier and flat review need of the question screen."""
    if frame.getRoleName() != "dialog":
        raise Failure("the question screen is a " + frame.getRoleName())
    images = [n.name for n in walk(frame) if n.getRoleName() == "image"]
    if "Клетчатый узор" in images:
        raise Failure("the plaid pattern is exposed: " + str(images))
    owl = find(frame, "image", "Золотая сова на ветке")
    if owl.queryImage().imageDescription != owl.name or \
            owl.queryImage().getImageSize() != extents(owl)[2:]:
        raise Failure("the owl's image reads " + repr(owl.queryImage().imageDescription))
    bar = find(frame, "progress bar")
    if bar is None or bar.name != "Количество верных ответов":
        raise Failure("the progress bar is not named by its hint")
    group = options[0].parent
    if group.getRoleName() != "panel" or group.name != "Варианты ответов:":
        raise Failure("the options are not in their group: " + repr(group.name))
    for option in options:
        members = [r for r in option.getRelationSet()
                   if r.getRelationType() == pyatspi.RELATION_MEMBER_OF]
        if len(members) != 1 or members[0].getNTargets() != 3:
            raise Failure(option.name + ": not a member of a group of three")
    window = extents(frame)
    for node in walk(frame):
        if node is not frame and "showing" in states(node) and not inside(extents(node), window):
            raise Failure(node.getRoleName() + " " + repr(node.name) + " lies at " +
                          str(extents(node)) + ", outside the window " + str(window))
    for label in (n for n in walk(frame) if n.getRoleName() == "label"):
        text = label.queryText()
        if text.getText(0, -1) != label.name or text.characterCount != len(label.name):
            raise Failure("the text of " + repr(label.name) + " reads " +
                          repr(text.getText(0, -1)))
    heading = find(frame, "label", 'Выберите правильный ответ и нажмите кнопку "ОК"')
    word = heading.queryText().getTextAtOffset(10, pyatspi.TEXT_BOUNDARY_WORD_START)
    if word[0] != "правильный":
        raise Failure("the word at offset 10 reads " + repr(word))


def run(program, answers):
    app = wait_for("the application on the bus", application)
    link = wait_for("the start link", lambda: find(app, "link", "Начать!"))
    wait_for("the focus on the start link", lambda: "focused" in states(link))
    print("== title screen")
    dump(app)
    click(link)

    start = wait_for("the start button", lambda: find(app, "push button", "Начать !"))
    wait_for("the title screen gone",
             lambda: len(frames(app)) == 1 and find(app, "link", "Начать!") is None)
    print("== instructions screen")
    dump(app)
    click(start)

    def question_frame():
        for frame in frames(app):
            if "modal" in states(frame):
                return frame
        return None

    frame = wait_for("the question screen", question_frame)
    instructions = [f for f in frames(app) if f is not frame][0]
    if "sensitive" in states(instructions):
        raise Failure("the instructions screen takes input under the question screen")
    for number in range(1, 11):
        wanted = "Вопрос №  %d" % number
        wait_for(wanted, lambda: find(frame, "label", wanted))
        labels = [n.name for n in walk(frame) if n.getRoleName() == "label"]
        question = wait_for("a question of the bank",
                            lambda: next((q for q in labels if q in answers), None))
        options = [n for n in walk(frame) if n.getRoleName() == "radio button"]
        if len(options) != 3 or any("checked" in states(o) for o in options):
            raise Failure("question %d: not three unchecked options" % number)
        right = [o for o in options if o.name == answers[question]]
        if len(right) != 1:
            raise Failure("question %d: the right option is not among %s" %
                          (number, [o.name for o in options]))
        ok = find(frame, "push button", "ОК")
        if number == 1:
            print("== question screen")
            dump(frame)
            check_question_screen(frame, options)
            wait_for("the focus on the option group", lambda: "focused" in states(options[0]))
            press_key("Tab")
            wait_for("the focus moving to ОК on Tab", lambda: "focused" in states(ok))
            if "focused" in states(options[0]):
                raise Failure("two controls focused")
        click(right[0])
        wait_for("the option checked", lambda: "checked" in states(right[0]))
        click(ok)
    wait_for("the question screen gone", lambda: question_frame() is None)
    result = wait_for("the result", lambda: next(
        (n for n in walk(instructions)
         if n.getRoleName() == "label" and "Вы набрали" in n.name), None))
    if "Вы набрали 10 баллов" not in result.name or "Отлично!" not in result.name:
        raise Failure("the result reads " + repr(result.name))
    print("== instructions screen after the attempt")
    dump(app)
    click(find(instructions, "menu item", "Выход"))


if __name__ == "__main__":
    sys.exit(main())
