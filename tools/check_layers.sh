#!/usr/bin/env bash
# The layers hold: no #include runs from a lower folder to a higher one, a detail/
# header is included only from its own folder, and cli/ names no detail:: of core/.
# The order, lowest first (each folder's README says what it may include):
#   core/text/        the encodings
#   core/ (base)      civil.h, digits.h, conversion_error.h, thread_cache.h: the
#                     calendar's facts, the words of digits, the one error, the
#                     caches of threads
#   core/zone/        the zone engine, its data and CLDR's zone names
#   core/timetext/    the date-time reader and its layouts
#   core/ (the rest)  the conversions, the count reader, IDs, OLE dates
#   platform/, cli/   over core/ (no detail/ header of it); platform/ below app/
#   app/              over platform/ and core/
# cli/ and app/ never include each other. Tests, fuzz targets, benchmarks and tools may
# include what they test.
#   usage: tools/check_layers.sh   (from anywhere in the tree; CI runs it)
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - $(git ls-files 'core/*' 'cli/*' 'app/*' 'platform/*' | grep -E '\.(h|cpp|in)$') <<'PY'
import os, re, sys

BASE = {"core/civil.h", "core/civil.cpp", "core/digits.h", "core/conversion_error.h", "core/conversion_error.cpp",
        "core/thread_cache.h", "core/thread_cache.cpp"}

def layer(path):
    if path.startswith("core/text/"): return 0
    if path in BASE: return 1
    if path.startswith("core/zone/"): return 2
    if path.startswith("core/timetext/"): return 3
    if path.startswith("core/"): return 4
    if path.startswith("platform/"): return 5
    if path.startswith("cli/"): return 5
    if path.startswith("app/"): return 6
    return None

def resolve(including, name):
    """The tree's file an include names: beside the including file, else under core/,
    platform/ or the including folder's parent; None for a generated or system header."""
    for root in (os.path.dirname(including), "core", "platform", os.path.dirname(os.path.dirname(including))):
        candidate = os.path.normpath(os.path.join(root, name))
        if os.path.isfile(candidate):
            return candidate
    return None

failed = []
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8").read()
    for name in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M):
        target = resolve(path, name)
        if target is None:
            continue
        here, there = layer(path), layer(target)
        if there is None:
            continue
        if there > here:
            failed.append(f"{path} includes {target}, a layer above it")
        if {path.split("/")[0], target.split("/")[0]} == {"cli", "app"}:
            failed.append(f"{path} includes {target}: cli/ and app/ never include each other")
        if "/detail/" in target:
            owner = target.split("/detail/")[0] + "/"
            if not path.startswith(owner):
                failed.append(f"{path} includes {target}, private to {owner}")
    if path.startswith("cli/"):
        if re.search(r"\btarnik::detail::", text):
            failed.append(f"{path} names tarnik::detail::")

# A detail:: name that cli/ uses is one of cli's own.
cli_files = [p for p in sys.argv[1:] if p.startswith("cli/")]
cli_text = "\n".join(open(p, encoding="utf-8").read() for p in cli_files)
for name in sorted(set(re.findall(r"(?<![\w:])detail::(\w+)", cli_text))):
    declared = re.search(r"^\s*(?:template\s*<[^>]*>\s*)?(?:inline|constexpr|static|struct|class|enum|using|"
                         r"unsigned|int|bool|void|auto|size_t|std::\w+)\b[^;{]*\b" + name + r"\b", cli_text, re.M)
    if not declared:
        failed.append(f"cli/ names detail::{name}, which cli/ does not declare")

for line in failed:
    print(line)
if failed:
    sys.exit(1)
print(f"{len(sys.argv) - 1} files, every include within its layers")
PY
