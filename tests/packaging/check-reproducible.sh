#!/usr/bin/env bash
# Two packages of the same commit, built from two clones at two times, are byte for byte the
# same; and `scripts/dev.sh package` builds only what the package holds, no test.
#   check-reproducible.sh SOURCE_DIR
# Each clone is the source tree as it is now, committed once at the same time (two clones of
# one commit); each is packaged by the README's command under its own clock (faketime), a
# year and two years ahead, with SOURCE_DATE_EPOCH unset as on a teacher's machine, and each
# compiles for real: no compiler cache hands one build the other's objects.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree's files, without build folders: those git knows of, or all but build*/ and .git.
tree_files() {
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
      (cd "$source_dir" && tar --null --ignore-failed-read -T - -cf -)
  else
    tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - .
  fi
}

commit_time=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 1766000000)
for clone in one two; do
  mkdir "$work/$clone"
  tree_files | tar -C "$work/$clone" -xf -
  (cd "$work/$clone" && git init -q && git add -A &&
    GIT_AUTHOR_DATE="@$commit_time" GIT_COMMITTER_DATE="@$commit_time" \
      git -c user.name=verb-quiz -c user.email=maintainers@verb-quiz.invalid \
      commit -q -m "the commit under test")
done

package() {  # clone clock
  local clone=$1 clock=$2
  (cd "$work/$clone" && env -u SOURCE_DATE_EPOCH CCACHE_DISABLE=1 faketime -f "$clock" scripts/dev.sh package) \
    >"$work/$clone.log" 2>&1 || { cat "$work/$clone.log" >&2; echo "FAIL: packaging $clone" >&2; exit 1; }
}
package one +365d
package two +730d

# What each build built, cpack's own build step included: the program and the libraries it
# links; no object under tests/, bench/, fuzz/ or tools/, and no program but verb-quiz (the
# package's folder holds cpack's copy of it).
for clone in one two; do
  build=$work/$clone/build
  objects=$(find "$build"/{tests,bench,fuzz,tools} -name '*.o' 2>/dev/null | head -5)
  programs=$(find "$build" \( -path '*/CMakeFiles' -o -path "$build/package" \) -prune -o \
                 -type f -perm -u+x -print |
               while read -r file; do
                 [ "$(head -c 4 "$file")" != $'\x7fELF' ] || echo "${file#"$build"/}"
               done)
  if [ -n "$objects" ] || [ "$programs" != app/verb-quiz ]; then
    echo "FAIL: scripts/dev.sh package built more than the package holds:" $programs $objects >&2
    exit 1
  fi
done

debs=("$work"/one/build/package/*.deb "$work"/two/build/package/*.deb)
if ! cmp -s "${debs[0]}" "${debs[1]}"; then
  echo "FAIL: two packages of one commit differ: ${debs[0]##*/}" >&2
  for clone in one two; do
    mkdir "$work/$clone-files"
    dpkg-deb -x "$work/$clone"/build/package/*.deb "$work/$clone-files"
  done
  (cd "$work" && diff -r one-files two-files >&2) || true
  cmp -l "$work/one-files/usr/bin/verb-quiz" "$work/two-files/usr/bin/verb-quiz" | head -5 >&2 || true
  exit 1
fi
echo "two packages built a year apart are the same: $(sha256sum <"${debs[0]}" | cut -c1-16)"
