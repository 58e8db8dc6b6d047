#!/bin/bash
# Writes the order of the release binary's text: the functions a run executes first, so that
# the pages the kernel maps around each fault of a run hold the code it runs and little else.
# Each run is watched twice: under gdb on this machine's CPU, which lists every function
# entered in the order of its first entry, and under valgrind, whose CPU selects other
# variants of the string functions and of the cache probes and has no vDSO to set up.
# The start and every function resolver, which each start runs, come first.
# Run: tools/hot_text_order.sh build/release/velko samples/demo.sid > tools/hot_text.order
set -euo pipefail
binary=$(realpath "$1")
sample=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/d/d/d"
nm "$binary" | awk 'NF == 3 && $2 ~ /^[tTwWi]$/' > "$work/symbols"
# A breakpoint at each function's entry that notes the function and takes itself away.
cat > "$work/entries.py" <<'EOF'
import gdb, os
names = {}
for line in open(os.environ["SYMBOLS"]):
    address, _, name = line.split()
    names.setdefault(int(address, 16), name)
gdb.execute("starti", to_string=True)
binary = os.path.realpath(gdb.current_progspace().filename)
base = next(int(line.split("-")[0], 16) for line in open("/proc/%d/maps" % gdb.selected_inferior().pid)
            if line.rstrip().endswith(binary))
entered = []
class Entry(gdb.Breakpoint):
    def stop(self):
        entered.append(self.name)
        self.enabled = False
        return False
for address, name in names.items():
    Entry("*%d" % (base + address), internal=True).name = name
gdb.execute("continue", to_string=True)
with open(os.environ["ENTERED"], "w") as out:
    out.write("".join(name + "\n" for name in entered))
EOF
runs=("bench.sid" "bench.sid 1" "bench.sid 99" "BENCH.SID" "d/d/d/bench.sid" "missing.sid")
for i in "${!runs[@]}"; do
  cp "$sample" "$work/bench.sid"
  cp "$sample" "$work/d/d/d/bench.sid"
  # shellcheck disable=SC2086
  (cd "$work" && SYMBOLS="$work/symbols" ENTERED="$work/entered$i" \
    gdb -q -batch -x "$work/entries.py" --args "$binary" ${runs[$i]} </dev/null >/dev/null 2>&1)
  # shellcheck disable=SC2086
  (cd "$work" && valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/run$i.out" \
    "$binary" ${runs[$i]} </dev/null >/dev/null 2>&1)
done
{
  printf '%s\n' _start __libc_start_main_impl __libc_start_call_main
  awk '$3 ~ /_ifunc$/ { print $3 }' "$work/symbols" | LC_ALL=C sort -u
  awk '$2 == "i" { print $3 }' "$work/symbols" | LC_ALL=C sort -u
  cat "$work"/entered*
  cat "$work"/run*.out | sed -nE 's/^c?fn=\([0-9]+\) //p' | grep -v -e '^0x' -e '^(' -e "'" | LC_ALL=C sort -u
} | awk '!seen[$0]++'
