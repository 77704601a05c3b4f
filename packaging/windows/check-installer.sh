#!/usr/bin/env bash
# Installs the Windows installer silently under wine, in a wine prefix of its own, checks what
# it put there (the program, the Start-menu entry, the uninstaller and its entry among the
# installed programs), uninstalls it and checks that nothing of it is left.
#   check-installer.sh verb-quiz-setup.exe
set -euo pipefail
setup=$(realpath "$1")
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/verb-quiz-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# wine writes a file's name in the locale's character set: in the plain C locale of a fresh
# machine the Start-menu entry's Cyrillic name cannot be written at all. C.UTF-8 is always there.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
end_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap end_wine EXIT

drive=$WINEPREFIX/drive_c
folder=$drive/Program\ Files/verb-quiz
entry="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Тест по глаголам русского языка.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\verb-quiz'
failed=0
expect() {
  if ! eval "$2"; then
    echo "FAILED: $1" >&2
    failed=1
  fi
}

wine "$setup" /S
wineserver -w
expect "the program is installed" '[ -f "$folder/verb-quiz.exe" ]'
expect "the uninstaller is installed" '[ -f "$folder/uninstall.exe" ]'
expect "the Start-menu entry is there" '[ -f "$entry" ]'
# (Its name's letters would come back through the locale's code page: its presence is checked.)
expect "the programs list has the quiz" 'wine reg query "$key" /v DisplayName >/dev/null 2>&1'

wine "$folder/uninstall.exe" /S
wineserver -w  # the uninstaller runs on from a copy of itself, and ends after it
expect "the program folder is gone" '[ ! -e "$folder" ]'
expect "the Start-menu entry is gone" '[ ! -e "$entry" ]'
expect "the programs list no longer names it" '! wine reg query "$key" >/dev/null 2>&1'
[ "$failed" -eq 0 ] && echo "installed, checked and uninstalled"
exit "$failed"
