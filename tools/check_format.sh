#!/usr/bin/env bash
# Checks that every C++ file of the tree is as clang-format (.clang-format) writes it;
# names the files that are not, and shows how to mend them. Run from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2> "$log"; then
    grep -o '^[^:]*\.\(cpp\|h\):' "$log" | sort -u | sed 's/:$//;s/^/not formatted: /' >&2
    echo "check_format: run  clang-format -i \$(git ls-files '*.cpp' '*.h')" >&2
    exit 1
fi
echo "check_format: ${#files[@]} files formatted"
