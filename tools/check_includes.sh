#!/usr/bin/env bash
# Fails when a source file includes a header that its folder may not use by layers.txt, the
# table that the build takes its include roots from. It checks what the build cannot see:
# the files no target compiles (the fuzz targets without clang, a header nothing includes
# yet), a project header in angle brackets, a way through "." or "..", and an include named
# by a macro. Checks the tree at the given directory, by default this one.
set -euo pipefail
table="$(dirname "$0")/../layers.txt"
root=${1:-"$(dirname "$0")/.."}

declare -A uses=()
while read -r folder used; do
  [[ -z $folder || $folder == \#* ]] && continue
  uses[$folder]=$used
done <"$table"
# The top folders of the table: an include in angle brackets that begins with one of them
# names a project header.
project_folders=" $(for folder in "${!uses[@]}"; do [[ $folder == *'*_test' ]] || echo "${folder%%/*}"; done | sort -u | tr '\n' ' ')"

# The folders that the files of a folder may include: its own, those of its row, and theirs.
may_include() {
  local found=" $1 " pending=("$1") current used
  while ((${#pending[@]})); do
    current=${pending[0]}
    pending=("${pending[@]:1}")
    for used in ${uses[$current]-}; do
      [[ $found == *" $used "* ]] && continue
      found+="$used "
      pending+=("$used")
    done
  done
  echo "$found"
}

# A test may include, besides, the folders of the test rows (prefix*_test) that match its
# folder, without what those may use.
tests_may_include() {
  local found row
  found=$(may_include "$1")
  for row in "${!uses[@]}"; do
    if [[ $row == *'*_test' && $1/ == "${row%'*_test'}"* ]]; then found+=" ${uses[$row]}"; fi
  done
  echo "$found"
}

allowed() {
  local included=$1 folder
  for folder in $2; do
    [[ $included == "$folder"/* ]] && return 0
  done
  return 1
}

# The include lines, in angle brackets (with the first folder of the path) and in quotes.
directive='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
in_angles="$directive<([^/>]*)(/?)"
in_quotes="$directive\"([^\"]*)\""

# Sets `reason` to why the include line is refused, or to nothing.
judge() {
  local line=$1 folders=$2 included
  reason=
  if [[ $line =~ $in_angles ]]; then
    if [[ -n ${BASH_REMATCH[2]} && $project_folders == *" ${BASH_REMATCH[1]} "* ]]; then
      reason="a project header in angle brackets"
    fi
  elif ! [[ $line =~ $in_quotes ]]; then
    reason="an include named by a macro"
  else
    included=${BASH_REMATCH[1]}
    if [[ /$included/ == */./* || /$included/ == */../* ]]; then
      reason="a way through . or .."
    elif ! allowed "$included" "$folders"; then
      reason="may include only from $(echo $folders)"
    fi
  fi
}

# What the files of the file's folder may include, or what its tests may, worked out once
# for each folder and kind.
declare -A folders_of=()
folders_for() {
  local folder=${1%/*} kind
  kind=$folder
  [[ $1 == *_test.cpp ]] && kind+=" tests"
  if [[ -z ${folders_of[$kind]+set} ]]; then
    if [[ $1 == *_test.cpp ]]; then
      folders_of[$kind]=$(tests_may_include "$folder")
    else
      folders_of[$kind]=$(may_include "$folder")
    fi
  fi
  folders=${folders_of[$kind]}
}

cd "$root"
mapfile -t files < <(find . -path './.*' -prune -o -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
status=0
for file in "${files[@]}"; do
  if [[ $file != */* || -z ${uses[${file%/*}]+set} ]]; then
    echo "$file: its folder has no row in layers.txt"
    status=1
  fi
done
while IFS= read -r found; do
  file=${found%%:*}
  line=${found#*:}
  [[ $file != */* || -z ${uses[${file%/*}]+set} ]] && continue
  folders_for "$file"
  judge "$line" "$folders"
  if [[ -n $reason ]]; then
    echo "$file: $line: $reason"
    status=1
  fi
done < <(((${#files[@]})) && grep -HE "$directive" "${files[@]}")
exit $status
