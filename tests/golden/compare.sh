#!/bin/sh
# compare.sh RECORD[.xz] COMMAND...: runs COMMAND and compares its output with the record
# (decompressed when it ends in .xz) byte for byte; on a difference shows the first differing
# lines.
# A new record (only after a deliberate change of the core's results, made on x86-64):
#   build/tests/golden/kurvolant_golden | xz -9 > tests/golden/runs.txt.xz
set -eu
record=$1
shift
out=$(mktemp)
expected=$(mktemp)
trap 'rm -f "$out" "$expected"' EXIT
"$@" >"$out"
case $record in
*.xz) xz -dc "$record" >"$expected" ;;
*) cat "$record" >"$expected" ;;
esac
if cmp -s "$expected" "$out"; then
    echo "identical to $(basename "$record"): $(wc -l <"$out") lines, $(wc -c <"$out") bytes"
    exit 0
fi
echo "differs from $(basename "$record"):"
diff "$expected" "$out" | head -n 20
exit 1
