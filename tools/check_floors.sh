#!/usr/bin/env bash
# Lists the includes between the source folders and fails on any that runs
# up: a folder includes only its own folder and the floors below it. Inside
# controllers/, the wing folders are checked the same way (see below).
# Usage: tools/check_floors.sh [SOURCE_ROOT]   (default: the repository root)
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

# Lowest first. tests/, bench/ and tools/ may include anything.
declare -A floor=([core]=0 [store]=1 [platform]=2 [preferences]=3 [models]=3
                  [exchange]=4 [sync]=4 [ui]=5 [controllers]=6 [app]=7)

# The folder (or wing) an include line names, read without a process per line.
floor_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([A-Za-z_]+)/'
wing_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"controllers/([A-Za-z_]+)/'

up=0
for dir in $(printf '%s\n' "${!floor[@]}" | sort); do
  [ -d "$dir" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    [[ ${rest#*:} =~ $floor_include ]] || continue
    target=${BASH_REMATCH[1]}
    [ -n "${floor[$target]+x}" ] || continue
    [ "$target" = "$dir" ] && continue
    if [ "${floor[$target]}" -ge "${floor[$dir]}" ]; then
      echo "$file:$line: $dir/ (floor ${floor[$dir]}) includes $target/ (floor ${floor[$target]})"
      up=$((up + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z_]+/[^"]+"' \
             --include='*.cpp' --include='*.h' "$dir")
done

# Inside controllers/ the wing folders include one way, left to right:
# mainwindow -> tasklist -> {taskpanel, library, boards, bars} -> workarea.
# A wing includes itself and the wings to its right only (two wings of the
# same rank do not include each other). Files directly in controllers/ are
# not checked, neither as includers nor as included.
declare -A wing=([mainwindow]=0 [tasklist]=1 [taskpanel]=2 [library]=2 [boards]=2 [bars]=2
                 [workarea]=3)
wrong=0
for w in $(printf '%s\n' "${!wing[@]}" | sort); do
  [ -d "controllers/$w" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    [[ ${rest#*:} =~ $wing_include ]] || continue
    target=${BASH_REMATCH[1]}
    [ -n "${wing[$target]+x}" ] || continue
    [ "$target" = "$w" ] && continue
    if [ "${wing[$target]}" -le "${wing[$w]}" ]; then
      echo "$file:$line: wing $w/ includes wing $target/ (runs against mainwindow -> tasklist -> {taskpanel, library, boards, bars} -> workarea)"
      wrong=$((wrong + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"controllers/[A-Za-z_]+/[^"]+"' \
             --include='*.cpp' --include='*.h' "controllers/$w")
done

if [ "$up" -gt 0 ]; then
  echo "$up include(s) run up a floor (core < store < platform < preferences, models"
  echo "< exchange, sync < ui < controllers < app). A lower floor reaches a higher one"
  echo "through a hook it declares (see docs/architecture.md)."
fi
if [ "$wrong" -gt 0 ]; then
  echo "$wrong include(s) between controllers' wings run the wrong way. A wing reaches"
  echo "one to its left by a signal or a hook that wing installs (see docs/architecture.md)."
fi
[ "$up" -eq 0 ] && [ "$wrong" -eq 0 ] || exit 1
echo "floors: no include runs up; wings: every include runs left to right"
