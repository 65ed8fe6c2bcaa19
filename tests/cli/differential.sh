#!/usr/bin/env bash
# The Linux and the Windows command lines print the same: a generated corpus (every
# accepted form of date-time text over years 1 to 9999, refusals, GB18030 and CR LF
# lines, counts in every unit and out of range, a log for scan) goes through both
# builds under each set of options, and standard output and standard error are
# compared byte for byte. Prints each build's time on the largest run.
#   usage: differential.sh LINUX_TARNIK_CLI WINDOWS_TARNIK_CLI [LINES]
set -euo pipefail
linux=$1 windows=$2 lines=${3:-100000}
[ -x "$linux" ] || { echo "$linux is missing: build the native tree first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$lines" <<'PY'
import datetime, random, sys
work, n = sys.argv[1], int(sys.argv[2])
random.seed(20130520)
utc8 = datetime.timezone(datetime.timedelta(hours=8))
wd = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
zh = "一二三四五六日"
forms = [
    lambda d: d.strftime("%Y-%m-%d %H:%M:%S"),
    lambda d: d.strftime("%Y-%m-%dT%H:%M:%S.") + f"{d.microsecond // 1000:03d}+08:00",
    lambda d: d.strftime("%Y-%m-%dT%H:%M:%SZ"),
    lambda d: d.strftime("%Y/%m/%d %H:%M:%S"),
    lambda d: d.strftime("%Y/%m/%d"),
    lambda d: d.strftime("%Y年%m月%d日 %H:%M:%S"),
    lambda d: f"{d.year}年{d.month}月{d.day}日 {d.hour}时{d.minute}分{d.second}秒",
    lambda d: d.strftime("%m/%d/%Y %I:%M:%S %p"),
    lambda d: d.strftime("%d/%m/%Y %H:%M"),
    lambda d: wd[d.weekday()] + d.strftime(", %d %b %Y %H:%M:%S +0800"),
    lambda d: wd[d.weekday()] + d.strftime(" %b %d %Y %H:%M:%S GMT+0800 (中国标准时间)"),
    lambda d: wd[d.weekday()] + d.strftime(" %b %d %H:%M:%S CST %Y"),
    lambda d: d.strftime("[%d/%b/%Y:%H:%M:%S +0800]"),
    lambda d: d.strftime("%Y-%m-%d %H:%M:%S.") + f"{d.microsecond:06d}000 +0800 CST",
    lambda d: d.strftime("%Y年 %m月 %d日 星期") + zh[d.weekday()] + d.strftime(" %H:%M:%S CST"),
    lambda d: d.strftime("%Y-%m-%d %H:%M:%S") + "+05:30",
    lambda d: d.strftime("%y-%m-%d"),
    lambda d: d.strftime("%H:%M:%S %Y-%m-%d"),
    # zone names in words, resolved through each build's zone data at every instant
    lambda d: f"{d.year}年{d.month}月{d.day}日星期" + zh[d.weekday()] + " 中国标准时间 " + d.strftime("%H:%M:%S"),
    lambda d: d.strftime("%Y-%m-%d %H:%M:%S ") + random.choice(["北美东部时间", "北美中部夏令时间", "Pacific Standard Time",
                                                              "[中國標準時間]", "日本时间", "British Summer Time"]),
    lambda d: d.strftime("%Y-%m-%d %H:%M:%S ") + random.choice(["-0600 (CST)", "+0900 (UTC)", "-0500 CDT"]),
    lambda d: zh[d.weekday()] + f" {d.month}月 {d.day} " + d.strftime("%H:%M:%S CST %Y"),
    lambda d: f"民國{d.year - 1911}年{d.month}月{d.day}日" if d.year > 1911 else d.strftime("西元%Y年%m月%d日"),
]
refusals = ["not a date", "2013-02-30", "2013-13-01", "24:00:61", "05/06/99", "2013-05-20 25:00:00",
            "0000-01-01", "10000-01-01", "", "   ", "\u3000", "2013-05-20 13:14:15 XYZ", "2013--05-20",
            "1369026855000", "2013年13月1日", "Mon May 32 13:14:15 CST 2013", "\x7f", "2013-05-20\t13:14:15"]
with open(f"{work}/texts.txt", "w", encoding="utf-8", newline="") as f:
    for k in range(n):
        if k % 10 == 9:
            f.write(random.choice(refusals) + ("\r\n" if k % 7 == 0 else "\n"))
            continue
        year = random.choice([random.randrange(1, 10000), random.randrange(1900, 2100)])
        d = datetime.datetime(year, 1, 1, tzinfo=utc8) + datetime.timedelta(
            seconds=random.randrange(365 * 86400), microseconds=random.randrange(1000000))
        if d.year > 9999:
            d = d.replace(year=9999)
        end = "\r\n" if k % 13 == 0 else "\n"
        f.write(random.choice(forms)(d) + end)
with open(f"{work}/texts.txt", "ab") as f: # programs on Windows in China write GB18030
    for text in ["2013年05月20日 13:14:15", "2013年5月20日", "星期一 2013-05-20"]:
        f.write(text.encode("gb18030") + b"\n")
with open(f"{work}/counts.txt", "w", newline="") as f:
    for k in range(n):
        r = k % 20
        if r == 0:
            f.write(random.choice(["x", "1e3", "--1", "9223372036854775807", "-9223372036854775808", "", "12 34",
                                   "253402300800000", "-62135596801000", "+1000", "0x10", "1,000"]) + "\n")
        else:
            digits = random.choice([10, 13, 13, 13, 16, 19])
            lo, hi = {10: (-62135596800, 253402300799), 13: (-62135596800000, 253402300799999),
                      16: (1, 253402300799999999), 19: (1, 9223372036854775807)}[digits]
            f.write(f"{random.randrange(lo, hi)}\n")
with open(f"{work}/modern.txt", "w", newline="") as f:
    for k in range(n):
        f.write(f"{random.randrange(0, 4102444800000)}\n")
with open(f"{work}/app.log", "w", newline="") as f:
    for k in range(n):
        ms = random.randrange(0, 4102444800000)
        f.write(f"{k} INFO ts={ms} took {ms % 997} ms at {ms // 1000} id=u{ms}x v1.{ms % 10} 中文\r\n"[:None if k % 2 else -2] + ("\n" if k % 2 == 0 else ""))
PY

status=0
zone=(env TZ=Asia/Shanghai) # how each run sets TZ
run() { # INPUT ARGS...: both builds, outputs compared
    local input=$1 l w
    shift
    "${zone[@]}" "$linux" "$@" < "$input" > "$work/linux.out" 2> "$work/linux.err" && l=0 || l=$?
    "${zone[@]}" "$windows" "$@" < "$input" > "$work/windows.out" 2> "$work/windows.err" && w=0 || w=$?
    local what="${zone[*]:1} $* < $(basename "$input")"
    if ! cmp -s "$work/linux.out" "$work/windows.out"; then
        echo "DIFFERENT OUTPUT: $what"
        diff "$work/linux.out" "$work/windows.out" | head -10 || true
        status=1
    elif ! cmp -s "$work/linux.err" "$work/windows.err"; then
        echo "DIFFERENT MESSAGES: $what"
        diff "$work/linux.err" "$work/windows.err" | head -10 || true
        status=1
    elif [ "$l" != "$w" ]; then
        echo "DIFFERENT STATUS: $what: $l and $w"
        status=1
    else
        echo "same: $what ($(wc -l < "$work/linux.out") lines, status $l)"
    fi
}

for options in "" "--unit s" "--unit us" "--unit ns" "--unit auto" "--zone UTC" "--zone +08:00" \
               "--zone America/New_York" "--day-first" "--month-first --zone Asia/Kolkata"; do
    # shellcheck disable=SC2086
    run "$work/texts.txt" millis $options
done
for options in "" "--unit s" "--unit us" "--unit ns" "--unit auto" "--iso" "--zone UTC" "--zone +08:00" \
               "--zone America/New_York --iso" "--zone Europe/London" "--zone Australia/Lord_Howe"; do
    # shellcheck disable=SC2086
    run "$work/counts.txt" time $options
done
for format in "%Y年%m月%d日 %H:%M:%S.%3N %z %:z %Z" "%a %A %b %B %c %D %e %F %g %G %j %k %l %p %r %R %T %u %U %V %w %W %x %X %y %C %s %%" \
              "%-d/%-m/%Y %_H|%^a|%#Z|%10B|%05Y"; do
    run "$work/counts.txt" time --zone America/New_York --format "$format"
done
for options in "" "--unit auto" "--replace" "--iso --zone UTC" "--unit s --replace --zone +08:00"; do
    # shellcheck disable=SC2086
    run "$work/app.log" scan $options
done
# TZ as people set it, right and wrong: tz names, ":" names, POSIX strings with and
# without rules, angle-bracket names, malformed values, paths, ".." (the same
# answer, the same message, the same status).
for tz in UTC PRC CST-8 "EST5EDT,M3.2.0,M11.1.0" :Asia/Tokyo Asia/Beijing "" ":" EST5EDT posixrules Etc/GMT-14 \
          "<+0545>-5:45" "<-03>3" "<A B>-8" "<AB>-8" CST-8CDT "CST-8CDT,M3" "EST5EDT,M3.2.0" \
          "WART4WARST,J1/0,J365/25" "AEST-10AEDT,M10.1.0,M4.1.0/3" "XYZ" "-8" "UTC+25" asia/shanghai \
          "Asia/Shanghai " "America/../Asia/Shanghai" "../zoneinfo/UTC" Asia/ right/UTC posix/Asia/Shanghai \
          /nonexistent/zone /dev/null; do
    zone=(env "TZ=$tz")
    run "$work/counts.txt" time --format "%F %T %z %Z"
done
# --zone's names and offsets, under a TZ that names no zone.
zone=(env TZ=Asia/Beijing)
for name in Asia/Shanghai UTC Z GMT +8 +08:00 -0530 UTC+8 GMT-5 +14:30 posixrules EST5EDT posix/Europe/Paris Asia/../Asia/Tokyo \
            ../zoneinfo/UTC /usr/share/zoneinfo/UTC asia/shanghai CST-8 ""; do
    run "$work/counts.txt" time --zone "$name"
done
zone=(env TZ=localtime)
run "$work/modern.txt" time
# Not set, the counts from 1970 on: Wine names a UTC machine's zone "Greenwich
# Standard Time", which CLDR maps to Atlantic/Reykjavik, UTC since 1968 only.
zone=(env -u TZ)
run "$work/modern.txt" time
zone=(env TZ=Asia/Shanghai)

# Batch speed, for the record (not a test): the same 100,000-line-per-copy file.
for i in 1 2 3 4 5 6 7 8 9 10; do cat "$work/texts.txt"; done > "$work/big.txt"
for build in "$linux" "$windows"; do
    start=$(date +%s%N)
    TZ=Asia/Shanghai "$build" millis < "$work/big.txt" > /dev/null 2>&1 || true
    end=$(date +%s%N)
    echo "speed: $(basename "$build") millis, $(wc -l < "$work/big.txt") lines: $(( (end - start) / 1000000 )) ms"
done
[ $status -eq 0 ] && echo "the two builds agree"
exit $status
