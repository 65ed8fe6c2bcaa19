#!/usr/bin/env bash
# Start-up: time from process start to the dialog's first paint, and peak memory,
# of tarnik against a bare Qt dialog with the same twelve controls, in one run under
# Xvfb. Both are built with bench/first_paint_probe.cpp, which reports the paint. Median of RUNS (default 21) alternating runs of each.
#   usage: bench/startup.sh [BUILD_DIR]   (configured with -DTARNIK_BUILD_BENCH=ON)
set -euo pipefail
build=${1:-build-bench}
[ -x "$build/bench/tarnik_startup" ] && [ -x "$build/bench/bare_dialog" ] || { echo "build $build with -DTARNIK_BUILD_BENCH=ON first" >&2; exit 2; }
display=:$(( (RANDOM % 400) + 500 ))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display TZ=Asia/Shanghai
for _ in $(seq 100); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

python3 - "$build/bench/tarnik_startup" "$build/bench/bare_dialog" "${RUNS:-21}" <<'PY'
import os, statistics, subprocess, sys, time
tarnik, bare, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
env = dict(os.environ)

def once(exe):
    start = time.monotonic_ns()
    p = subprocess.Popen([exe], stderr=subprocess.PIPE, env=env)
    err = p.stderr.read().decode()
    _, status, usage = os.wait4(p.pid, 0)
    paint = [int(l.split()[1]) for l in err.splitlines() if l.startswith("first-paint-ns")]
    if not paint or status != 0:
        sys.exit(f"{exe}: no first paint reported (status {status}): {err}")
    return (paint[0] - start) / 1e6, usage.ru_maxrss

once(tarnik); once(bare)  # warm the caches of both alike
t, b = [], []
for _ in range(runs):
    t.append(once(tarnik))
    b.append(once(bare))
def report(name, xs):
    ms = statistics.median(x[0] for x in xs); kib = statistics.median(x[1] for x in xs)
    print(f"{name:12s} first paint {ms:7.1f} ms   peak memory {kib:8.0f} KiB")
    return ms, kib
tm, tk = report("tarnik", t)
bm, bk = report("bare Qt", b)
print(f"tarnik / bare: {tm / bm:.2f}x time to first paint, {tk / bk:.2f}x peak memory")
PY
