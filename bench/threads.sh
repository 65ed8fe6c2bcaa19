#!/usr/bin/env bash
# A file on disk on every core: tarnik-cli scan on a JSON-lines log, time on a file of
# counts and millis on a file of date-times, each about SIZE_MB (1024 unless given),
# on one thread and on the default (every processor the process may use), beside cat
# and ripgrep finding the same counts (rg -o, one thread on one file). Wall-clock
# seconds (best of 5, the file in the page cache, output to /dev/null), MB/s, peak
# resident memory, and the speed-up against the target: at least the smaller of 4x
# and 0.6x the processors.
#   usage: bench/threads.sh [BUILD_DIR]   (needs python3, GNU time; ripgrep if installed)
set -euo pipefail
build=${1:-build-bench}
cli=$build/cli/tarnik-cli
[ -x "$cli" ] || { echo "build $build first (bench/README.md)" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }
export TZ=Asia/Shanghai LC_ALL=C
size_mb=${SIZE_MB:-1024}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Random lines, 64 MB of each kind repeated up to the size: what a line costs does not
# depend on whether it came before.
python3 - "$work" "$size_mb" <<'PY'
import datetime, random, sys
work, size = sys.argv[1], int(sys.argv[2]) << 20
random.seed(7)
tz = datetime.timezone(datetime.timedelta(hours=8))
levels = ["info", "warn", "debug", "error"]
def ms(): return 1369026855000 + random.randrange(10**9)
kinds = {
    "log.jsonl": lambda k: f'{{"ts":{ms()},"level":"{random.choice(levels)}","user":{random.randrange(10**6)},'
                           f'"msg":"request {k} done","dur_ms":{random.randrange(5000)}}}\n',
    "counts.txt": lambda k: f"{ms()}\n",
    "texts.txt": lambda k: datetime.datetime.fromtimestamp(ms() / 1000, tz).strftime("%Y-%m-%d %H:%M:%S\n"),
}
for name, line in kinds.items():
    chunk, n, k = [], 0, 0
    while n < min(size, 64 << 20):
        chunk.append(line(k)); n += len(chunk[-1]); k += 1
    data = "".join(chunk).encode()
    with open(f"{work}/{name}", "wb") as f:
        written = 0
        while written < size:
            f.write(data); written += len(data)
PY

# Best of 5 wall-clock seconds and the peak resident memory in KiB of a command line.
measure() {
    python3 - "$1" <<'PY'
import subprocess, sys, tempfile, time
best, peak = None, 0
with tempfile.NamedTemporaryFile("r") as mem:
    for _ in range(5):
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", mem.name, "sh", "-c", sys.argv[1]],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
        mem.seek(0)
        peak = max(peak, int(mem.read().split()[-1]))
print(f"{best:.4f} {peak}")
PY
}

cores=$(python3 -c "import os; print(len(os.sched_getaffinity(0)))")
echo "processors this process may use: $cores; files of $size_mb MB, output to /dev/null"
printf '%-34s %9s %9s %10s\n' "work" "seconds" "MB/s" "peak KiB"
row() { # NAME FILE SECONDS PEAK
    awk -v n="$1" -v b="$(stat -c %s "$2")" -v s="$3" -v m="$4" \
        'BEGIN{printf "%-34s %9.3f %9.0f %10d\n", n, s, b/s/1e6, m}'
}
for run in "scan log.jsonl [0-9]{13}" "time counts.txt [0-9]{13}" \
           "millis texts.txt [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}"; do
    read -r command file pattern <<< "$run"
    cat "$work/$file" > /dev/null # in the page cache
    read -r one onePeak < <(measure "$cli $command --threads 1 < $work/$file > /dev/null")
    read -r all allPeak < <(measure "$cli $command < $work/$file > /dev/null")
    read -r cats catPeak < <(measure "cat $work/$file > /dev/null")
    row "tarnik-cli $command, one thread" "$work/$file" "$one" "$onePeak"
    row "tarnik-cli $command, every core" "$work/$file" "$all" "$allPeak"
    row "cat" "$work/$file" "$cats" "$catPeak"
    if command -v rg >/dev/null; then
        read -r rgs rgPeak < <(measure "rg -o '$pattern' < $work/$file > /dev/null")
        row "rg -o (finds only)" "$work/$file" "$rgs" "$rgPeak"
    else
        echo "rg -o (finds only)                 not installed (apt-get install ripgrep)"
    fi
    awk -v o="$one" -v a="$all" -v c="$cores" 'BEGIN{t = (0.6 * c < 4) ? 0.6 * c : 4
        printf "speed-up %.1fx on %d processors; target at least %.1fx: %s\n", o / a, c, t, (o / a >= t) ? "met" : "NOT MET"}'
done
