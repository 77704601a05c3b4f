#!/usr/bin/env bash
# Checks that includes point down the layers, on the files the compiler resolves, not on how
# an include is spelt: every source and header of engine/, forms/, screens/ and app/ is
# preprocessed with the flags of the build (compile_commands.json) and what it pulls in,
# directly or through others, must lie in a layer below it:
#   engine/           engine/ only
#   forms/gfx/        geometry, colours, canvas, fonts, text, the look, pictures: gfx only
#   forms/*.h|cpp     the core: the core and gfx
#   forms/controls/   the kinds: controls, the core and gfx
#   forms/layout/     layout tables: layout, controls, the core and gfx
#   forms/a11y/       the accessible tree: a11y, layout, controls, the core and gfx
#   forms/x11/, forms/headless/, forms/win32/
#                     a backend: its own folder, the core and gfx (forms/win32's screen-reader
#                     bridge says forms/a11y's shared model too; the Windows sources are not
#                     checked here, see below)
#   forms/linux/      the core's platform part (forms/win32 holds Windows'): the same
#   screens/          screens, engine, layout, controls, the core and gfx
#   app/              anything but tests/, tools/ and bench/
# No X11 header reaches anything but a backend and app/; screens spell no cairo or pango
# include of their own (they draw through the canvas); and no file of the core (engine/,
# screens/, forms/ but its platform folders x11, win32 and linux) includes a header of an
# operating system or asks which one it is compiled for.
# Prints every include that points the wrong way, as FILE: RULE: INCLUDED FILE; exits 1 if any.
#   check-includes.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$(realpath "$1") build=$(realpath "$2")
db=$build/compile_commands.json
if [ ! -f "$db" ]; then
  echo "no $db: configure with CMAKE_EXPORT_COMPILE_COMMANDS"
  exit 2
fi

# The layer of a file of ours, by its resolved path relative to the source tree.
layer() {
  case $1 in
    engine/*) echo engine ;;
    forms/gfx/*) echo gfx ;;
    forms/controls/*) echo controls ;;
    forms/layout/*) echo layout ;;
    forms/a11y/*) echo a11y ;;
    forms/x11/* | forms/headless/* | forms/win32/* | forms/linux/*)
      local rest=${1#forms/}
      echo "backend:${rest%%/*}"
      ;;
    forms/*/*) echo other ;;
    forms/*) echo core ;;
    screens/*) echo screens ;;
    app/*) echo app ;;
    assets/*) echo assets ;;
    *) echo other ;;
  esac
}

# What a layer may pull in, as a space-separated list ("own" is the includer's own backend).
allowed() {
  case $1 in
    engine) echo engine ;;
    gfx) echo gfx ;;
    core) echo core gfx ;;
    controls) echo controls core gfx ;;
    layout) echo layout controls core gfx ;;
    a11y) echo a11y layout controls core gfx ;;
    backend:*) echo own core gfx ;;
    screens) echo screens engine layout controls core gfx ;;
    app) echo app screens engine layout controls core gfx a11y backend assets ;;
  esac
}

# The compile command of each source, and for a header the command of a source beside it
# (else of one further up), minus its output and input.
declare -A command_of command_in
while IFS=$'\t' read -r file command; do
  command_of[$file]=$command
  command_in[${file%/*}]=$command
done < <(sed -n -e 's/^ *"command": "\(.*\)",$/\1/p' -e 's/^ *"file": "\(.*\)"$/\1/p' "$db" |
  paste - - | sed 's/ -o [^ ]* -c [^ ]*\t/\t/' | awk -F'\t' '{print $2 "\t" $1}')

command_for() {
  local file=$1 dir
  if [ -n "${command_of[$file]:-}" ]; then
    echo "${command_of[$file]}"
    return
  fi
  dir=${file%/*}
  while [ "$dir" != "$src" ] && [ -n "$dir" ]; do
    if [ -n "${command_in[$dir]:-}" ]; then
      echo "${command_in[$dir]}"
      return
    fi
    dir=${dir%/*}
  done
}

# The files `file` pulls in, one a line, each as the compiler resolved it.
dependencies() {
  local file=$1 command
  command=$(command_for "$file")
  if [ -z "$command" ]; then
    echo "$file: no compile command to resolve its includes with" >&2
    return 1
  fi
  case $file in
    *.h) command="$command -x c++" ;;
  esac
  local out
  if ! out=$(eval "$command -M -MT target $(printf '%q' "$file")"); then
    echo "$file: the compiler could not resolve its includes" >&2
    return 1
  fi
  sed -e 's/^target://' -e 's/\\$//' <<<"$out" | tr ' ' '\n' | sed '/^$/d' | tail -n +2 |
    xargs -r realpath -m
}

found=0
report() {
  echo "$1: $2: $3"
  found=1
}

# The Windows sources (forms/win32, app/WindowsMain.cpp) compile only in the Windows tree
# (cmake/mingw-w64.cmake), with a compiler this tree's commands are not for: left out here.
mapfile -t files < <(cd "$src" && find engine forms screens app -type f \( -name '*.h' -o -name '*.cpp' \) \
  -not -path 'forms/win32/*' -not -path 'app/WindowsMain.cpp' | sort)
# Each file's dependencies, four files at a time.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for i in "${!files[@]}"; do
  if (($(jobs -rp | wc -l) >= 4)); then
    wait -n
  fi
  dependencies "$src/${files[$i]}" >"$tmp/$i" || touch "$tmp/failed" &
done
wait
if [ -e "$tmp/failed" ]; then
  exit 2
fi

for i in "${!files[@]}"; do
  rel=${files[$i]}
  from=$(layer "$rel")
  case $from in other | assets) continue ;; esac
  may=$(allowed "$from")
  declare -A seen=()
  while read -r dep; do
    case $dep in
      "$build"/*) continue ;;  # generated (the embedded assets)
      "$src"/*) ;;
      */X11/*)
        case $from in
          backend:* | app) ;;
          *)
            if [ -z "${seen[X11]:-}" ]; then
              seen[X11]=1
              report "$rel" "no X11 header outside a backend" "$dep"
            fi
            ;;
        esac
        continue
        ;;
      *) continue ;;
    esac
    to_rel=${dep#"$src"/}
    to=$(layer "$to_rel")
    case $to in
      backend:*)
        if [ "$from" = "$to" ] && [[ " $may " == *" own "* ]]; then continue; fi
        [[ " $may " == *" backend "* ]] && continue
        ;;
      *) [[ " $may " == *" $to "* ]] && continue ;;
    esac
    # The first file of a layer it must not see is the one it includes (or the one that
    # brings in the rest); what that pulls in would only repeat it.
    if [ -z "${seen[$to]:-}" ]; then
      seen[$to]=1
      report "$rel" "$from includes no ${to%%:*}" "$to_rel"
    fi
  done <"$tmp/$i"
  unset seen
done

# Screens draw through the canvas, never with cairo or pango themselves.
if hits=$(cd "$src" && grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*(cairo|pango)' screens); then
  sed 's|^\([^:]*:[0-9]*\):.*#[[:space:]]*include[[:space:]]*|\1: screens include no cairo or pango: |' <<<"$hits"
  found=1
fi

# The platform is named in forms/x11, forms/win32 and forms/linux only: the rest compiles as it
# is on every platform. Read as spelt, not as resolved: the standard library's own headers pull
# in the system's everywhere, and a header kept for another platform never resolves here.
platform_headers='(dlfcn|poll|unistd|fcntl|pthread|spawn|dirent|termios|pwd|grp|netdb|semaphore|sys/.*|arpa/.*|netinet/.*|X11/.*|xcb/.*|windows|windowsx|winuser|winbase|wingdi|winnt|winsock2|ws2tcpip|shellapi|shlobj|shellscalingapi|objbase|ole2|oleacc|uiautomation|commctrl|dwmapi|mmsystem|io|direct|process|tchar)\.h'
platform_macros='_WIN32|_WIN64|WIN32|_WINDOWS|__MINGW32__|__MINGW64__|_MSC_VER|__CYGWIN__|__linux__|__linux|__gnu_linux__|linux|__unix__|__unix|unix|__APPLE__|__MACH__|__FreeBSD__|_POSIX_VERSION'
core_files() {
  find engine screens forms -type f \( -name '*.h' -o -name '*.cpp' \) -not -path 'forms/x11/*' \
    -not -path 'forms/win32/*' -not -path 'forms/linux/*' -print0
}
if hits=$(cd "$src" && core_files | xargs -0 grep -HniE \
  "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]$platform_headers[>\"]"); then
  sed 's|^\([^:]*:[0-9]*\):.*#[[:space:]]*include[[:space:]]*|\1: the core includes no header of an operating system: |' <<<"$hits"
  found=1
fi
if hits=$(cd "$src" && core_files | xargs -0 grep -HnE \
  "^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif|elifdef|elifndef)\b.*\b($platform_macros)\b"); then
  sed 's|^\([^:]*:[0-9]*\):[[:space:]]*|\1: the core asks no operating system: |' <<<"$hits"
  found=1
fi

if [ "$found" -ne 0 ]; then
  echo "includes must point down: app -> screens -> forms/layout -> forms/controls -> forms (the core) -> forms/gfx; engine alone; only app sees a backend or forms/a11y; only forms/x11, forms/win32 and forms/linux name a platform"
  exit 1
fi
echo "every include points down the layers (${#files[@]} files, as the compiler resolves them)"
