#!/usr/bin/env bash
# Batch throughput: tarnik-cli against GNU date -f, Python's datetime and the
# fixed-layout limit (limit_convert), on the same generated files, in one run.
# Prints CPU seconds and nanoseconds per line (best of 5; of 9 for tarnik-cli and the limit,
# and for the forms) and peak memory, then peak
# memory of tarnik-cli on a file four times as long (it must stay flat), and last a
# summary table of the speed targets measured together.
#   usage: bench/run-batch.sh [BUILD_DIR]   (BUILD_DIR configured with -DTARNIK_BUILD_BENCH=ON)
# With BEFORE_CLI naming the tarnik-cli of an earlier build, time on counts is also
# measured against it, in three zones, and the two outputs compared; the summary
# table gets a column for it.
set -euo pipefail
build=${1:-build-bench}
cli=$build/cli/tarnik-cli
limit=$build/bench/limit_convert
[ -x "$cli" ] && [ -x "$limit" ] || { echo "build $build with -DTARNIK_BUILD_BENCH=ON first" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }
export TZ=Asia/Shanghai LC_ALL=C
lines=${LINES_COUNT:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$lines" <<'PY'
import random, sys, datetime
work, n = sys.argv[1], int(sys.argv[2])
random.seed(20130520)
tz = datetime.timezone(datetime.timedelta(hours=8))
with open(f"{work}/times.txt", "w") as t, open(f"{work}/counts.txt", "w") as c, open(f"{work}/at.txt", "w") as a:
    for _ in range(n):
        s = random.randrange(0, 4102444800)            # 1970 .. 2100
        t.write(datetime.datetime.fromtimestamp(s, tz).strftime("%Y-%m-%d %H:%M:%S") + "\n")
        c.write(f"{s * 1000 + random.randrange(1000)}\n")
        a.write(f"@{s}\n")
PY
cat > "$work/py_millis.py" <<'PY'
import sys, datetime
tz = datetime.timezone(datetime.timedelta(hours=8))
out = sys.stdout.write
for line in sys.stdin:
    d = datetime.datetime.strptime(line.rstrip("\n"), "%Y-%m-%d %H:%M:%S").replace(tzinfo=tz)
    out(f"{int(d.timestamp()) * 1000}\n")
PY
cat > "$work/py_time.py" <<'PY'
import sys, datetime
out = sys.stdout.write
for line in sys.stdin:
    out(datetime.datetime.fromtimestamp(int(line) // 1000).strftime("%Y-%m-%d %H:%M:%S") + "\n")
PY

# Best of RUNS (5 unless given) CPU seconds (user + system, from the kernel's accounting
# in microseconds, steadier on a shared machine than the wall clock), and the peak
# resident memory in KiB, of one shell command line and what it runs.
measure() {
    python3 - "$1" "${2:-5}" <<'PY'
import os, subprocess, sys, tempfile
best, peak = None, 0
with tempfile.NamedTemporaryFile("r") as mem:
    for _ in range(int(sys.argv[2])):
        # GNU time reports the peak: a child forked from Python would start out with
        # Python's pages counted in its own peak.
        p = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", mem.name, "sh", "-c", sys.argv[1]],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, use = os.wait4(p.pid, 0)
        cpu = use.ru_utime + use.ru_stime
        best = cpu if best is None else min(best, cpu)
        mem.seek(0)
        peak = max(peak, int(mem.read().split()[-1]))
print(f"{best:.4f} {peak}")
PY
}
# Interleaved rounds, 9 for each file: a burst of load on this shared machine then
# slows one round of every file rather than every round of one. Each file
# PREFIX-NAME.txt is run through tarnik-cli ARGS... (and the options NAME has in
# OPTIONS, a Python dict), right after a run of the file of BASELINE. Printed: the best
# time, its ratio to the baseline's best, and the median of the ratios of each run to
# the baseline run beside it, which holds when the machine's speed drifts between
# rounds (the best times may come from rounds far apart).
#   interleaved PREFIX BASELINE "WHAT IT IS" OPTIONS ARGS...
interleaved() {
    python3 - "$cli" "$work" "$lines" "$@" <<'PY'
import ast, glob, os, statistics, subprocess, sys
cli, work, lines, prefix, baseline, what, options = sys.argv[1], sys.argv[2], int(sys.argv[3]), *sys.argv[4:8]
args, options = sys.argv[8:], ast.literal_eval(options)
names = sorted(os.path.basename(f)[len(prefix) + 1:-4] for f in glob.glob(f"{work}/{prefix}-*.txt"))
def run(f):
    with open(f"{work}/{prefix}-{f}.txt") as inp:
        p = subprocess.Popen([cli, *args, *options.get(f, [])], stdin=inp, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, use = os.wait4(p.pid, 0)
    if status != 0: sys.exit(f"tarnik-cli {' '.join(args)} failed on {f}")
    return use.ru_utime + use.ru_stime
best = {f: None for f in names}
ratios = {f: [] for f in names}
for _ in range(9):
    for f in names:
        b = run(baseline) if f != baseline else None
        cpu = run(f)
        if b is not None:
            best[baseline] = b if best[baseline] is None else min(best[baseline], b)
            ratios[f].append(cpu / b)
        best[f] = cpu if best[f] is None else min(best[f], cpu)
median = lambda f: statistics.median(ratios[f]) if ratios[f] else 1.0
print(f"{'':28} {'best':>8}   {'ns/line':>8}         {'best/best':>9}  {'median of runs beside it':>24}")
for f in names:
    print(f"{f:28} {best[f]:8.3f} s {best[f] * 1e9 / lines:8.0f} ns/line {best[f] / best[baseline]:9.2f}x {median(f):9.2f}x {what}")
worst = max(names, key=median)
print(f"slowest: {worst}, {median(worst):.2f}x {what} (median of runs beside it; {best[worst] / best[baseline]:.2f}x best/best)")
PY
}

# The bytes per second of tarnik-cli scan OPTIONS... on FILE (of cat when NAME is cat),
# best of 9; the seconds are left in last_seconds: scan_rate NAME FILE OPTIONS...
scan_rate() {
    local name=$1 file=$2 bytes ss sm
    shift 2
    bytes=$(stat -c %s "$file")
    if [ "$name" = cat ]; then read -r ss sm < <(measure "cat < $file" 9)
    else read -r ss sm < <(measure "$cli scan $* < $file" 9); fi
    awk -v n="$name" -v s="$ss" -v b="$bytes" -v k="$sm" \
        'BEGIN{printf "%-28s %8.3f s %8.0f MB/s   %8d KiB (%d MB in)\n", n, s, b/s/1e6, k, b/1e6}'
    last_seconds=$ss
}

row() { # name seconds kib
    awk -v n="$1" -v s="$2" -v k="$3" -v l="$lines" 'BEGIN{printf "%-28s %8.3f s %8.0f ns/line %8d KiB\n", n, s, s*1e9/l, k}'
}

# One direction: MODE INPUT LIMIT-NAME "DATE-COMMAND" PYTHON-SCRIPT
direction() {
    local mode=$1 input=$2 limitName=$3 dateCmd=$4 py=$5 ls lm ts tm ds dm ps pm
    # The two compared with each other, best of 9 each.
    read -r ls lm < <(measure "$limit $mode < $input" 9); row "$limitName" "$ls" "$lm"
    read -r ts tm < <(measure "$cli $mode < $input" 9); row "tarnik-cli $mode" "$ts" "$tm"
    read -r ds dm < <(measure "$dateCmd"); row "date -f" "$ds" "$dm"
    read -r ps pm < <(measure "python3 $py < $input"); row "python datetime" "$ps" "$pm"
    awk -v m="$mode" -v t="$ts" -v l="$ls" -v d="$ds" \
        'BEGIN{printf "tarnik-cli %s: %.2fx the limit, %.1fx faster than date -f\n", m, t/l, d/t}'
    if cmp -s <($cli "$mode" < "$input" 2>/dev/null) <(sh -c "$dateCmd"); then echo "results agree with date -f"
    else echo "RESULTS DIFFER from date -f"; fi
}

echo "$lines lines, TZ=$TZ, $(nproc) cores"
echo "-- date-time text -> milliseconds"
# The texts are UTC+8 wall-clock times: date reads them in the fixed zone UTC-8 (POSIX
# sign). date prints whole seconds with "000" after them, as the counts are.
direction millis "$work/times.txt" "limit (fixed layout)" "TZ=UTC-8 date -f $work/times.txt +%s000" "$work/py_millis.py"
echo "-- milliseconds -> date-time text"
direction time "$work/counts.txt" "limit (fixed offset)" "date -f $work/at.txt '+%F %T'" "$work/py_time.py"

echo "-- time's layouts on counts: --iso and --format against the default (9 rounds, interleaved, each run beside one of the default)"
for f in default iso format; do ln -s "$work/counts.txt" "$work/layout-$f.txt"; done
interleaved layout default "the default layout" "{'iso': ['--iso'], 'format': ['--format', '%F %T %z %Z']}" time

if [ -n "${BEFORE_CLI:-}" ]; then
    echo "-- time on counts: this build against BEFORE_CLI=$BEFORE_CLI, per zone (best of 9, interleaved)"
    for zone in Asia/Shanghai America/New_York Europe/Berlin; do
        TZ=$zone python3 - "$BEFORE_CLI" "$cli" "$work/counts.txt" "$lines" "$zone" <<'PY'
import os, subprocess, sys
before, after, counts, lines, zone = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
best = {before: None, after: None}
for _ in range(9):
    for cli in best:
        with open(counts) as inp:
            p = subprocess.Popen([cli, "time"], stdin=inp, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _, status, use = os.wait4(p.pid, 0)
        if status != 0: sys.exit(f"{cli} time failed")
        cpu = use.ru_utime + use.ru_stime
        best[cli] = cpu if best[cli] is None else min(best[cli], cpu)
b, a = best[before], best[after]
print(f"{zone:20} before {b:6.3f} s ({b * 1e9 / lines:4.0f} ns/line), now {a:6.3f} s ({a * 1e9 / lines:4.0f} ns/line): {a / b:.2f}x")
PY
        cmp -s <(TZ=$zone "$BEFORE_CLI" time < "$work/counts.txt" 2>/dev/null) <(TZ=$zone "$cli" time < "$work/counts.txt" 2>/dev/null) &&
            echo "$zone: both builds print the same" || echo "$zone: THE BUILDS DIFFER"
    done
fi

echo "-- every accepted form, tarnik-cli millis against the fixed layout (9 rounds, interleaved, each run beside one of the fixed layout)"
python3 - "$work" "$lines" <<'PY'
import random, sys, datetime
work, n = sys.argv[1], int(sys.argv[2])
random.seed(20130520)
tz = datetime.timezone(datetime.timedelta(hours=8))
wd = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
zh = "一二三四五六日"
num = "〇一二三四五六七八九"
def zhn(n, zero=""): # 5, 十四, 二十; zero="零" for the minutes and seconds below ten (零五)
    if n < 10: return zero + num[n] if n else "零"
    return ("" if n // 10 == 1 else num[n // 10]) + "十" + (num[n % 10] if n % 10 else "")
def part(h): # the part of the day an hour is said in
    return "凌晨" if h < 6 else "早上" if h < 11 else "中午" if h < 14 else "下午" if h < 16 else "傍晚" if h < 19 else "晚上"
def ordinal(n):
    return f"{n}" + ("th" if n // 10 == 1 else {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th"))
from zoneinfo import ZoneInfo
new_york, tokyo, shanghai = ZoneInfo("America/New_York"), ZoneInfo("Asia/Tokyo"), ZoneInfo("Asia/Shanghai")
def shanghai_summer(d): # 1986-1991: China's standard time did not hold then
    return 1986 <= d.year <= 1991 and 4 <= d.month <= 9
def ny_named(d): # New York's wall time and CLDR's name for it then, from 2016 on: CLDR puts
    # Cancun in North America's Eastern metazone from 1981 to 1998, at −06:00 in tzdata
    if d.year < 2016: d += datetime.timedelta(days=46 * 365)
    w = d.astimezone(new_york)
    return w, "北美东部夏令时间" if w.dst() else "北美东部标准时间"
forms = {
    "fixed": lambda d: d.strftime("%Y-%m-%d %H:%M:%S"),
    "iso": lambda d: d.strftime("%Y-%m-%dT%H:%M:%S.") + f"{d.microsecond // 1000:03d}+08:00",
    "iso-utc": lambda d: d.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.%fZ"),
    "slashes": lambda d: d.strftime("%Y/%m/%d %H:%M:%S"),
    "chinese": lambda d: d.strftime("%Y年%m月%d日 %H:%M:%S"),
    "chinese-marks": lambda d: f"{d.year}年{d.month}月{d.day}日 {d.hour}时{d.minute}分{d.second}秒",
    "month-first": lambda d: d.replace(day=13 + d.day % 16).strftime("%m/%d/%Y %I:%M:%S %p"),
    "rfc2822": lambda d: wd[d.weekday()] + d.strftime(", %d %b %Y %H:%M:%S +0800"),
    "javascript": lambda d: (lambda w: wd[w.weekday()] + w.strftime(" %b %d %Y %H:%M:%S GMT%z (")
                            + ("中国夏令时间" if w.dst() else "中国标准时间") + ")")(d.astimezone(shanghai)),
    "java": lambda d: wd[d.weekday()] + d.strftime(" %b %d %H:%M:%S CST %Y"),
    "git": lambda d: wd[d.weekday()] + d.strftime(" %b %d %H:%M:%S %Y +0800"),
    "nginx": lambda d: d.strftime("[%d/%b/%Y:%H:%M:%S +0800]"),
    "go": lambda d: d.strftime("%Y-%m-%d %H:%M:%S.") + f"{d.microsecond:06d}000 +0800 CST",
    "gnu-zh": lambda d: d.strftime("%Y年 %m月 %d日 星期") + zh[d.weekday()] + d.strftime(" %H:%M:%S CST"),
    "full-width": lambda d: "".join(chr(ord(c) + 0xFEE0) if "!" <= c <= "~" else "\u3000" for c in d.strftime("%Y-%m-%d %H:%M:%S")),
    "zh-numerals": lambda d: "".join(num[int(c)] for c in f"{d.year:04d}") + f"年{zhn(d.month)}月{zhn(d.day)}日 "
                             + ("上午" if d.hour < 12 else "下午") + f"{zhn(d.hour % 12 or 12)}点{zhn(d.minute, '零')}分{zhn(d.second, '零')}秒",
    "zh-day-part": lambda d: f"{d.year}年{d.month}月{d.day}日 " + part(d.hour) + f"{d.hour % 12 or 12}:{d.minute:02d}:{d.second:02d}",
    "zh-dian": lambda d: f"{d.year}年{d.month}月{d.day}日 {d.hour}点{d.minute:02d}",
    "ordinal": lambda d: d.strftime("%B ") + ordinal(d.day) + d.strftime(", %Y %I:%M:%S %p"),
    "time-first": lambda d: d.strftime("%I:%M:%S %p on %b ") + str(d.day) + d.strftime(", %Y"),
    "military": lambda d: d.strftime("%d%b%Y %H:%M:%S").upper(),
    "year-month-name": lambda d: d.astimezone(datetime.timezone.utc).strftime("%Y %b %d %H:%M:%S UTC"),
    "one-digit-zone": lambda d: d.strftime("%Y-%m-%d %H:%M:%S +8"),
    "epoch": lambda d: f"@{int(d.timestamp())}.{d.microsecond // 1000:03d}",
    "designator-24h": lambda d: d.strftime("%Y-%m-%d %H:%M:%S ") + ("PM" if d.hour >= 12 else "AM"),
    "zh-month-name": lambda d: "周" + zh[d.weekday()] + f", {d.day} {zhn(d.month)}月 " + d.strftime("%Y %H:%M:%S +0800"),
    "tz-name": lambda d: d.strftime("%Y-%m-%d %H:%M:%S Asia/Tokyo"),
    "java-zoned": lambda d: d.strftime("%Y-%m-%dT%H:%M:%S+08:00[Asia/Shanghai]") if d.year > 1991 else d.strftime("%Y-%m-%dT%H:%M:%S+08:00"),
    "postgres-dmy": lambda d: wd[d.weekday()] + d.strftime(" %d %b %H:%M:%S %Y CST"),
    "bracketed-weekday": lambda d: d.strftime("%Y年%m月%d日（星期") + zh[d.weekday()] + d.strftime("） %H:%M:%S"),
    "compact-extended": lambda d: d.strftime("%Y%m%dT%H:%M:%S.") + f"{d.microsecond:06d}",
    # Zone names in words, as ICU, Java and glibc print them in Chinese
    "icu-zh-full": lambda d: f"{d.year}年{d.month}月{d.day}日星期" + zh[d.weekday()]
                             + (" GMT+9 " if shanghai_summer(d) else " 中国标准时间 ") + d.strftime("%H:%M:%S"),
    "icu-zh-hant": lambda d: f"{d.year}年{d.month}月{d.day}日 " + ("上午" if d.hour < 12 else "下午")
                             + f"{d.hour % 12 or 12}:{d.minute:02d}:{d.second:02d}"
                             + (" [GMT+9]" if shanghai_summer(d) else " [中國標準時間]"),
    "icu-zh-location": lambda d: (lambda w: f"{w.year}/{w.month}/{w.day} 日本时间" + w.strftime("%H:%M:%S"))(d.astimezone(tokyo)),
    "icu-zh-gmt": lambda d: f"{d.year}/{d.month}/{d.day} GMT+8 " + d.strftime("%H:%M:%S"),
    "zone-name-daylight": lambda d: (lambda w, n: w.strftime("%Y年%m月%d日 %H時%M分%S秒 ") + n)(*ny_named(d)),
    "zh-tw-date": lambda d: d.strftime("西元%Y年%m月%d日 (週") + zh[d.weekday()] + d.strftime(") %H時%M分%S秒 CST"),
    "roc-year": lambda d: f"民國{d.year - 1911}年{d.month}月{d.day}日 " + d.strftime("%H:%M:%S") if d.year > 1911 else d.strftime("%Y-%m-%d %H:%M:%S"),
    "glibc-zh-c": lambda d: zh[d.weekday()] + f" {d.month}月 {d.day} " + d.strftime("%H:%M:%S CST %Y"),
    "zh-month-digits": lambda d: f"{d.day}-{d.month}月-{d.year} " + d.strftime("%H:%M:%S"),
    "zh-time-first": lambda d: ("上午" if d.hour < 12 else "下午") + f"{d.hour % 12 or 12}:{d.minute:02d} {d.year}年{d.month}月{d.day}日",
}
files = {name: open(f"{work}/form-{name}.txt", "w") for name in forms}
for _ in range(n):
    d = datetime.datetime.fromtimestamp(random.randrange(0, 4102444800) + random.randrange(1000) / 1000, tz)
    for name, f in forms.items():
        files[name].write(f(d) + "\n")
for f in files.values():
    f.close()
print(" ".join(forms))
PY
interleaved form fixed "the fixed layout" "{}" millis
for f in "$work"/form-*.txt; do # every line must read
    if "$cli" millis < "$f" 2>&1 >/dev/null | grep -q .; then echo "NOT EVERY LINE OF $(basename "$f") READ"; fi
done
if [ -n "${BEFORE_CLI:-}" ]; then
    echo "-- millis on the forms both builds read: this build against BEFORE_CLI (best of 9, interleaved)"
    python3 - "$BEFORE_CLI" "$cli" "$work" "$lines" <<'PY'
import glob, os, subprocess, sys
before, after, work, lines = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
def run(cli, f):
    with open(f) as inp:
        p = subprocess.run([cli, "millis"], stdin=inp, capture_output=True)
    return p.returncode, p.stdout
files = [f for f in sorted(glob.glob(f"{work}/form-*.txt")) if run(before, f)[0] == 0]
best = {(c, f): None for c in (before, after) for f in files}
for _ in range(9):
    for f in files:
        for cli in (before, after):
            with open(f) as inp:
                p = subprocess.Popen([cli, "millis"], stdin=inp, stdout=subprocess.DEVNULL)
                _, status, use = os.wait4(p.pid, 0)
            cpu = use.ru_utime + use.ru_stime
            best[cli, f] = cpu if best[cli, f] is None else min(best[cli, f], cpu)
for f in files:
    b, a = best[before, f], best[after, f]
    same = "same output" if run(before, f) == run(after, f) else "OUTPUTS DIFFER"
    name = os.path.basename(f)[5:-4]
    print(f"{name:20} before {b * 1e9 / lines:5.0f} ns/line, now {a * 1e9 / lines:5.0f} ns/line: {a / b:.2f}x, {same}")
PY
fi

echo "-- blank lines cost what empty lines do"
python3 -c "import sys; sys.stdout.write('\n' * $lines)" > "$work/empty.txt"
python3 -c "import sys; sys.stdout.write(' \n' * $lines)" > "$work/blank.txt"
read -r es _ < <(measure "$cli time < $work/empty.txt"); row "tarnik-cli time, empty lines" "$es" 0
read -r bs _ < <(measure "$cli time < $work/blank.txt"); row "tarnik-cli time, lines of one blank" "$bs" 0

echo "-- a long command line: 120 000 options, tarnik-cli against ls (each option's cost stays the same)"
python3 -c "print(' '.join(['--iso'] * 120000))" > "$work/isos.txt"
python3 -c "print(' '.join(['-a'] * 120000))" > "$work/as.txt"
read -r os_ _ < <(measure "$cli time \$(cat $work/isos.txt) 0")
read -r ls_ _ < <(measure "ls \$(cat $work/as.txt) /")
awk -v t="$os_" -v l="$ls_" 'BEGIN{printf "tarnik-cli time --iso x120000 %8.3f s, ls -a x120000 %8.3f s\n", t, l}'

echo "-- scan: a JSON-lines log, a count about every 100 bytes"
python3 - "$work" "$lines" <<'PY'
import random, sys
work, n = sys.argv[1], int(sys.argv[2])
random.seed(7)
levels = ["info", "warn", "debug", "error"]
with open(f"{work}/log.jsonl", "w") as f:
    for k in range(n // 2):
        ts = 1369026855000 + random.randrange(10**9)
        f.write(f'{{"ts":{ts},"level":"{random.choice(levels)}","user":{random.randrange(10**6)},'
                f'"msg":"request {k} done","dur_ms":{random.randrange(5000)}}}\n')
PY
python3 - "$work" "$lines" <<'PY'
import random, sys, datetime
work, n = sys.argv[1], int(sys.argv[2])
random.seed(9)
tz = datetime.timezone(datetime.timedelta(hours=8))
with open(f"{work}/log.txt", "w") as f:
    for k in range(n // 2):
        ms = 1369026855000 + k * 37 + random.randrange(37)
        d = datetime.datetime.fromtimestamp(ms / 1000, tz)
        f.write(d.strftime("%Y-%m-%d %H:%M:%S.") + f"{ms % 1000:03d} INFO [worker-{random.randrange(16)}] order "
                f"{1369026855000 + random.randrange(10**9)} paid in {random.randrange(5000)} ms, user {random.randrange(10**6)}\n")
PY
# scan against what only copies its input (cat), what only finds the counts (ripgrep,
# when installed) and a perl one-liner that annotates them as scan does: MB/s, best of
# 9, and tarnik's throughput as a share of cat's.
scan_peers() {
    local file=$1 ts cs rs ps
    scan_rate "tarnik-cli scan" "$file"
    ts=$last_seconds
    scan_rate cat "$file"
    cs=$last_seconds
    if command -v rg >/dev/null; then
        read -r rs _ < <(measure "rg -o '[0-9]{13}' < $file")
        awk -v s="$rs" -v b="$(stat -c %s "$file")" 'BEGIN{printf "%-28s %8.3f s %8.0f MB/s\n", "rg -o (finds only)", s, b/s/1e6}'
    else
        echo "rg -o (finds only)           not installed (apt-get install ripgrep)"
    fi
    read -r ps _ < <(measure "perl -pe 's/(?<![0-9])([0-9]{13})(?![0-9])/\$1 . \"(\" . localtime(\$1 \/ 1000) . \")\"/ge' < $file")
    awk -v s="$ps" -v b="$(stat -c %s "$file")" 'BEGIN{printf "%-28s %8.3f s %8.0f MB/s\n", "perl one-liner", s, b/s/1e6}'
    awk -v t="$ts" -v c="$cs" 'BEGIN{printf "tarnik-cli scan: %.2fx the throughput of cat\n", c/t}'
}
scan_peers "$work/log.jsonl"
echo "-- scan: a plain-text log, a date-time and three counts on every line"
scan_peers "$work/log.txt"

echo "-- IDs and other clocks, tarnik-cli time against millisecond counts of the same moments (9 rounds, interleaved, each run beside one of the counts)"
python3 - "$work" "$lines" <<'PY'
import random, sys
work, n = sys.argv[1], int(sys.argv[2])
random.seed(15)
B32 = "0123456789ABCDEFGHJKMNPQRSTVWXYZ"
B62 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
def b62(v, k):
    s = ""
    for _ in range(k): v, r = divmod(v, 62); s = B62[r] + s
    return s
def uuid7(ms):
    h = f"{ms:012x}7{random.getrandbits(12):03x}{8 | random.getrandbits(2):x}{random.getrandbits(60):015x}"
    return f"{h[:8]}-{h[8:12]}-{h[12:16]}-{h[16:20]}-{h[20:]}"
def ulid(ms):
    v = ms << 80 | random.getrandbits(80)
    return "".join(B32[(v >> (5 * (25 - i))) & 31] for i in range(26))
def oadate(ms): # days since 1899-12-30 in UTC+8, as Excel would write them
    return repr((ms + 8 * 3600000) / 86400000 + 25569)
forms = {
    "counts": lambda ms: str(ms),
    "objectid": lambda ms: f"{ms // 1000:08x}{random.getrandbits(64):016x}",
    "uuidv7": uuid7,
    "ulid": ulid,
    "ksuid": lambda ms: b62((ms // 1000 - 1400000000) << 128 | random.getrandbits(128), 27),
    "filetime": lambda ms: str((ms + 11644473600000) * 10000 + random.randrange(10000)),
    "ticks": lambda ms: str((ms + 62135596800000) * 10000 + random.randrange(10000)),
    "oadate": oadate,
    "cocoa": lambda ms: f"{(ms - 978307200000) / 1000:.3f}",
}
files = {name: open(f"{work}/clock-{name}.txt", "w") for name in forms}
for _ in range(n):
    ms = random.randrange(1420070400000, 4102444800000)  # 2015 .. 2100, which every form holds
    for name, f in forms.items():
        files[name].write(f(ms) + "\n")
for f in files.values():
    f.close()
PY
interleaved clock counts "the counts" \
    "{'filetime': ['--unit', 'filetime'], 'ticks': ['--unit', 'ticks'], 'oadate': ['--unit', 'oadate'], 'cocoa': ['--unit', 'cocoa']}" \
    time

echo "-- scan --ids: a JSON-lines log, an ID (ObjectId, UUIDv7, ULID or UUIDv4) about every 100 bytes"
python3 - "$work" "$lines" <<'PY'
import random, sys, uuid
work, n = sys.argv[1], int(sys.argv[2])
random.seed(8)
B32 = "0123456789ABCDEFGHJKMNPQRSTVWXYZ"
def uuid7(ms):
    h = f"{ms:012x}7{random.getrandbits(12):03x}{8 | random.getrandbits(2):x}{random.getrandbits(60):015x}"
    return f"{h[:8]}-{h[8:12]}-{h[12:16]}-{h[16:20]}-{h[20:]}"
ids = [lambda ms: f"{ms // 1000:08x}{random.getrandbits(64):016x}", uuid7,
       lambda ms: "".join(B32[((ms << 80 | random.getrandbits(80)) >> (5 * (25 - i))) & 31] for i in range(26)),
       lambda ms: str(uuid.UUID(int=random.getrandbits(128), version=4))]
with open(f"{work}/ids.jsonl", "w") as f:
    for k in range(n // 2):
        ms = 1500000000000 + random.randrange(10**11)
        f.write(f'{{"id":"{ids[k % 4](ms)}","level":"info","user":{random.randrange(10**6)},"msg":"saved {k}"}}\n')
PY
scan_rate "tarnik-cli scan --ids" "$work/ids.jsonl" --ids

echo "-- peak memory as the input grows"
for f in times counts; do
    cat "$work/$f.txt" "$work/$f.txt" "$work/$f.txt" "$work/$f.txt" > "$work/big.txt"
    mode=$([ $f = times ] && echo millis || echo time)
    read -r _ m1 < <(measure "$cli $mode < $work/$f.txt")
    read -r _ m4 < <(measure "$cli $mode < $work/big.txt")
    echo "tarnik-cli $mode: $m1 KiB for $lines lines, $m4 KiB for $((lines * 4)) lines"
done

# The speed targets in one table: each command of this build (and of BEFORE_CLI) and
# what it is held against (the limit, cat, the default layout, the UTF-8 log),
# interleaved, best of 15.
echo "-- summary: the speed targets, measured together (best of 15, interleaved; in brackets the median of the rounds' ratios)"
python3 - "$cli" "$limit" "$work" "$lines" "${BEFORE_CLI:-}" <<'PY'
import os, subprocess, sys
cli, limit, work, lines, before = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
builds = {"now": cli, **({"before": before} if before else {})}
# The JSON log as Windows' Notepad saves "Unicode": UTF-16LE with its mark.
with open(f"{work}/log.jsonl", encoding="utf-8") as f, open(f"{work}/log.utf16", "wb") as g:
    g.write(b"\xff\xfe" + f.read().encode("utf-16-le"))
# The JSON log's counts alone, a line each: what scan converts, without the rest.
with open(f"{work}/log.jsonl") as f, open(f"{work}/log-counts.txt", "w") as g:
    g.writelines(line[6:19] + "\n" for line in f)
jobs = {("limit", "millis"): ([limit, "millis"], "times.txt"), ("limit", "time"): ([limit, "time"], "counts.txt"),
        ("cat", "json"): (["cat"], "log.jsonl"), ("cat", "text"): (["cat"], "log.txt"),
        ("limit", "log counts"): ([limit, "time"], "log-counts.txt"), ("now", "log counts"): ([cli, "time"], "log-counts.txt")}
for b, path in builds.items():
    jobs[(b, "millis")] = ([path, "millis"], "times.txt")
    jobs[(b, "time")] = ([path, "time"], "counts.txt")
    jobs[(b, "format")] = ([path, "time", "--format", "%F %T %z %Z"], "counts.txt")
    jobs[(b, "json")] = ([path, "scan"], "log.jsonl")
    jobs[(b, "text")] = ([path, "scan"], "log.txt")
    jobs[(b, "utf16")] = ([path, "scan"], "log.utf16")
    jobs[(b, "ids")] = ([path, "scan", "--ids"], "ids.jsonl")
best, runs = {}, {key: [] for key in jobs}
for _ in range(15):
    for key, (cmd, name) in jobs.items():
        with open(f"{work}/{name}") as inp:
            p = subprocess.Popen(cmd, stdin=inp, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _, _, use = os.wait4(p.pid, 0)
        runs[key].append(use.ru_utime + use.ru_stime)
        best[key] = min(best.get(key, 1e9), use.ru_utime + use.ru_stime)
ns = lambda k: best[k] * 1e9 / lines
mbs = lambda k: os.path.getsize(f"{work}/{jobs[k][1]}") / best[k] / 1e6
ms = lambda k: best[k] * 1e3
# The median of each round's ratio, which holds when the machine's speed drifts
# between rounds; of throughputs, the yardstick's time over the job's.
def median_ratio(job, yard, value):
    r = sorted(a / b for a, b in zip(runs[job], runs[yard]))
    m = r[len(r) // 2]
    return 1 / m if value is mbs else m
# Each row: what is measured, in which unit, the job, its yardstick's job, and the target.
rows = [("millis, ns/line", ns, "millis", ("limit", "millis"), "x the limit", "within 1.3x the limit"),
        ("time, ns/line", ns, "time", ("limit", "time"), "x the limit", "within 1.3x the limit"),
        ("time --format, ns/line", ns, "format", ("now", "time"), "x the default", "at most 1.5x the default"),
        ("scan, JSON log, MB/s", mbs, "json", ("cat", "json"), "x cat", "at least 0.5x cat"),
        ("scan, text log, MB/s", mbs, "text", ("cat", "text"), "x cat", "at least 0.5x cat"),
        ("scan, JSON log UTF-16, ms", ms, "utf16", ("now", "json"), "x UTF-8's", "at most 2x the UTF-8 log's"),
        ("scan --ids, IDs log, ms", ms, "ids", ("now", "json"), "x JSON's", "at most 2x the JSON log's")]
cols = list(builds)
print(f"{'':27}" + "".join(f"{c:>10}" for c in cols) + f"{'yardstick':>11}   now against it (median of rounds)   target")
for label, value, key, yardKey, unit, target in rows:
    yard = value(yardKey)
    now = value(("now", key))
    cells = "".join(f"{value((c, key)):10.0f}" for c in cols)
    print(f"{label:27}{cells}{yard:11.0f}   {now / yard:5.2f} {unit:13} ({median_ratio(('now', key), yardKey, value):5.2f})   {target}")
# scan reads what cat reads, and converts each line's count as time does.
print(f"scan's floor: the JSON log's counts alone take the limit {ms(('limit', 'log counts')):.0f} ms and tarnik-cli time "
      f"{ms(('now', 'log counts')):.0f} ms, cat the log {ms(('cat', 'json')):.0f} ms; at 0.5x cat scan would take at most "
      f"{2 * ms(('cat', 'json')):.0f} ms, reading, finding, converting and copying")
if before:
    for label, value, key, *_ in rows:
        b, n = value(("before", key)), value(("now", key))
        print(f"{label}: now {n / b:.2f}x before" + (" (higher is faster)" if value is mbs else " (lower is faster)"))
PY
