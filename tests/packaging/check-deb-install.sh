#!/usr/bin/env bash
# Installs the package on this machine, starts the program the way a desktop menu does (from the
# Exec line of the installed entry), waits for its window, closes it, and removes the package.
#   check-deb-install.sh DEB_DIR CLOSE_WINDOW_HELPER
# Needs root; exits 77 (skipped) without it.
set -euo pipefail
deb_dir=$1 close_window=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
# dpkg gives up at once when apt or dpkg runs elsewhere on the machine: wait for it a while.
run_dpkg() {
  local attempt
  for attempt in $(seq 30); do
    if dpkg "$@" >"$work/dpkg.log" 2>&1; then return 0; fi
    grep -q 'lock' "$work/dpkg.log" || break
    sleep 1
  done
  cat "$work/dpkg.log" >&2
  return 1
}

[ "$(id -u)" = 0 ] || skip "installing a package needs root (CI runs as root on a throw-away machine)"

# Several build trees on one machine may run this test at once: one at a time installs.
exec 9>/run/lock/verb-quiz-package-test.lock
flock -w 50 9 || fail "another run of this test holds the machine for more than 50 s"
if dpkg-query -W -f='${Status}' verb-quiz 2>/dev/null | grep -q 'install ok installed'; then
  skip "verb-quiz is already installed here; remove it (dpkg -r verb-quiz) to run this test"
fi
debs=("$deb_dir"/*.deb)
[ -f "${debs[0]}" ] || fail "no package in $deb_dir"

work=$(mktemp -d)
installed=0 xvfb_pid='' app_pid=''
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ "$installed" = 0 ] || run_dpkg -r verb-quiz || true
  rm -rf "$work"
}
trap cleanup EXIT

installed=1  # from here on, even a half-done install is removed at exit
DEBIAN_FRONTEND=noninteractive run_dpkg -i "${debs[0]}" || fail "dpkg -i failed"

# Read the entry the way a menu does: keys of the [Desktop Entry] group.
entry=/usr/share/applications/verb-quiz.desktop
[ -f "$entry" ] || fail "$entry is not installed"
key() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$entry"; }
name=$(key Name) icon=$(key Icon) wm_class=$(key StartupWMClass) exec_line=$(key Exec)
[ -f "/usr/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "Icon=$icon is not in the hicolor theme"
[ -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon has no scalable icon"

# Field codes (%f, %U, ...) stand for files a launcher passes; we pass none.
read -r -a command <<<"${exec_line//%[fFuUdDnNickvm]/}"
launch_path=/usr/bin:/bin
program=$(PATH=$launch_path command -v "${command[0]}") || fail "Exec=$exec_line is not on $launch_path"
dpkg -S "$program" | grep -q '^verb-quiz:' || fail "$program does not come from the package"

# A private X server; -displayfd picks a free display, so parallel tests do not collide.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=:$(head -n1 "$work/display")
[ "$display" != : ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }

env -i PATH=$launch_path HOME="$work" DISPLAY="$display" "${command[@]}" >"$work/app.log" 2>&1 &
app_pid=$!
if ! DISPLAY=$display "$close_window" "$wm_class" 20000 >"$work/window"; then
  cat "$work/app.log" >&2
  fail "no window with WM_CLASS $wm_class appeared"
fi
cat "$work/window"
grep -qx 'res_name=verb-quiz' "$work/window" || fail "WM_CLASS res_name is not verb-quiz"
grep -qxF "icon_name=$name" "$work/window" || fail "the task bar label is not the menu name '$name'"

# Closing the title screen ends the program with status 0 (bash reaps it and keeps the status).
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
! kill -0 "$app_pid" 2>/dev/null || fail "the program did not end within 10 s of its window being closed"
status=0
wait "$app_pid" || status=$?
app_pid=''
[ "$status" = 0 ] || { cat "$work/app.log" >&2; fail "the program exited with status $status"; }

run_dpkg -r verb-quiz || fail "dpkg -r failed"
installed=0
[ ! -e "$program" ] && [ ! -e "$entry" ] || fail "files remain after dpkg -r"
echo "installed, started from the menu entry, closed and removed"
