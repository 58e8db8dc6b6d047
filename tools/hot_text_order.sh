#!/bin/bash
# Writes the order of the release binary's text: the functions a run executes first, so that
# the pages the kernel maps around each fault of a run hold the code it runs and little else.
# Valgrind's CPU has no AVX-512, so the run's string functions are listed with the variants
# that such a CPU selects; the start, the resolvers of those variants, which every start runs,
# and the locks of the C library's streams come first.
# Run: tools/hot_text_order.sh build/release/velko samples/demo.sid > tools/hot_text.order
set -euo pipefail
binary=$(realpath "$1")
sample=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/d/d/d"
cp "$sample" "$work/bench.sid"
cp "$sample" "$work/d/d/d/bench.sid"
runs=("bench.sid" "bench.sid 1" "bench.sid 99" "BENCH.SID" "d/d/d/bench.sid" "missing.sid")
for i in "${!runs[@]}"; do
  # shellcheck disable=SC2086
  (cd "$work" && valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/run$i.out" \
    "$binary" ${runs[$i]} </dev/null >/dev/null 2>&1)
done
symbols=$(nm "$binary" | awk 'NF == 3 { print $2, $3 }')
executed=$(cat "$work"/run*.out | sed -nE 's/^c?fn=\([0-9]+\) //p' | grep -v -e '^0x' -e '^(' -e "'" | LC_ALL=C sort -u)
{
  printf '%s\n' _start __libc_start_main_impl __libc_start_call_main
  awk '$1 == "i" || $2 ~ /_ifunc$/ { print $2 }' <<<"$symbols" | LC_ALL=C sort -u
  echo "$executed"
  printf '%s\n' pthread_mutex_lock pthread_mutex_unlock __pthread_mutex_unlock_usercnt
  for family in $(grep -oE '^__(mem|str|stp|rawmem)[a-z]*' <<<"$executed" | LC_ALL=C sort -u) __memmove __strcmp __strcpy __stpcpy __strchrnul __rawmemchr; do
    awk -v family="$family" 'index($2, family "_evex") == 1 || index($2, family "_avx512") == 1 { print $2 }' <<<"$symbols" | LC_ALL=C sort -u
  done
} | awk '!seen[$0]++'
