#!/usr/bin/env bash
# Lists the includes between the source folders and fails on any that runs
# up: a folder includes only its own folder and the floors below it.
# Usage: tools/check_floors.sh [SOURCE_ROOT]   (default: the repository root)
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

# Lowest first. tests/, bench/ and tools/ may include anything.
declare -A floor=([core]=0 [store]=1 [platform]=2 [preferences]=3 [models]=3
                  [exchange]=4 [sync]=4 [ui]=5 [controllers]=6 [app]=7)

up=0
for dir in $(printf '%s\n' "${!floor[@]}" | sort); do
  [ -d "$dir" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([A-Za-z_]+)\/.*/\1/' <<<"${rest#*:}")
    [ -n "${floor[$target]+x}" ] || continue
    [ "$target" = "$dir" ] && continue
    if [ "${floor[$target]}" -ge "${floor[$dir]}" ]; then
      echo "$file:$line: $dir/ (floor ${floor[$dir]}) includes $target/ (floor ${floor[$target]})"
      up=$((up + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z_]+/[^"]+"' \
             --include='*.cpp' --include='*.h' "$dir")
done

if [ "$up" -gt 0 ]; then
  echo "$up include(s) run up a floor (core < store < platform < preferences, models"
  echo "< exchange, sync < ui < controllers < app). A lower floor reaches a higher one"
  echo "through a hook it declares (see docs/architecture.md)."
  exit 1
fi
echo "floors: no include runs up"
