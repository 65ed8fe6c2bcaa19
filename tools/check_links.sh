#!/usr/bin/env bash
# Every link between the project's documents resolves: each relative link in a Markdown
# file names a file or folder of the tree, and a link's #anchor a heading of the file it
# names, as GitHub makes anchors of headings. Links to other sites are left alone.
#   usage: tools/check_links.sh   (from anywhere in the tree; CI runs it)
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - $(git ls-files '*.md') <<'PY'
import os, re, sys

def anchors(path):
    """The anchors GitHub gives the headings of a Markdown file."""
    found, seen = set(), {}
    fence = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            fence = not fence
        if fence or not line.startswith("#"):
            continue
        text = line.lstrip("#").strip()
        slug = re.sub(r"[^\w\- ]", "", text.lower()).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        found.add(slug if n == 0 else f"{slug}-{n}")
    return found

failed = 0
for doc in sys.argv[1:]:
    text = open(doc, encoding="utf-8").read()
    text = re.sub(r"```.*?```", "", text, flags=re.S)  # code is not linked
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue  # another site, mail
        path, _, anchor = target.partition("#")
        resolved = os.path.normpath(os.path.join(os.path.dirname(doc), path)) if path else doc
        if not os.path.exists(resolved):
            print(f"{doc}: the link to {target} names no file")
            failed += 1
        elif anchor and resolved.endswith(".md") and anchor not in anchors(resolved):
            print(f"{doc}: the link to {target} names no heading of {resolved}")
            failed += 1
if failed:
    sys.exit(1)
print(f"{len(sys.argv) - 1} documents, every link between them resolves")
PY
