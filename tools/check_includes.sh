#!/usr/bin/env bash
# Fails when a source file includes a header from a folder that is neither its own nor one
# of the layers below it. Checks the tree at the given directory, by default this one.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# The folders whose headers a folder's files may include. A file belongs to the longest
# folder of the table that holds it, so a sub-folder gets a row of its own once it has
# rules of its own; until then it follows its parent's row. An include is allowed when it
# lies in one of the allowed folders, at any depth.
declare -A may_include=(
  [platform]="platform"
  [platform/host]="platform/host"
  [platform/names]="platform/names"
  [platform/keys]="platform/keys platform/names"
  [platform/console]="platform/console platform/keys platform/names"
  [platform/machine]="platform/machine platform/console platform/keys platform/names"
  [platform/dos]="platform/dos platform/machine platform/console platform/keys platform/names platform/host"
  [platform/pc]="platform"
  [runtime]="runtime platform"
  [longname]="longname runtime platform"
  [inspector]="inspector runtime platform"
  [app]="app inspector longname runtime platform"
)
# The folders around the program may include all of it; the test helpers of tools/ serve
# the manual page's and the package's tests too.
program=${may_include[app]}
may_include+=(
  [tools]="tools $program"
  [doc]="doc tools $program"
  [packaging]="packaging tools $program"
  [fuzz]="fuzz $program"
  [bench]="bench $program"
  [samples]="samples $program"
)

# The table's row for a file, or nothing when no folder of the table holds it.
row_of() {
  local folder=${1%/*}
  while [[ $folder == */* && -z ${may_include[$folder]+set} ]]; do folder=${folder%/*}; done
  [[ $folder != "$1" && -n ${may_include[$folder]+set} ]] && echo "$folder"
}

allowed() {
  local included=$1 folder
  for folder in $2; do
    [[ $included == "$folder"/* ]] && return 0
  done
  return 1
}

status=0
while IFS= read -r file; do
  file=${file#./}
  if ! row=$(row_of "$file"); then
    echo "$file: its folder has no row in the table of tools/check_includes.sh"
    status=1
    continue
  fi
  # A room's tests may run what they test on the assembled PC, so they see the whole platform.
  folders=${may_include[$row]}
  [[ $row == platform/* && $file == *_test.cpp ]] && folders="platform"
  while IFS= read -r included; do
    if ! allowed "$included" "$folders"; then
      echo "$file: #include \"$included\": $row/ may include only from $folders"
      status=1
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/p' "$file")
done < <(find . -path './.*' -prune -o -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
exit $status
