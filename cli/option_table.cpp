// The tables of the command line's words, and the texts made from them.
#include "option_table.h"

#include "civil.h"
#include "digits.h"
#include "command_line.h"
#include "text/quoting.h"

#include <array>

namespace tarnik::cli {

namespace {

// Holds the command line's vocabulary as constant tables (commands, units of counts, ID forms,
// options) and makes the lists in the help, the manual and the error messages from them. An
// option's row carries its texts and an apply function, which writes the value into Options or
// sets error and returns false. The lookups and table accessors hand out pointers and references
// into these arrays, which live as long as the program, so Options can keep them and callers can
// compare them by address. Expand fills the {...} placeholders of the rows' texts from the same
// tables, so a unit added to kUnits appears in those lists by itself.
constexpr CommandSpec kCommands[] = {
    {.word = "millis",
     .command = Command::Millis,
     .operands = "[时间文本]",
     .help = "时间文本 → 毫秒数；没写时区的文本按 UTC+8 读（CST 即 UTC+8）"},
    {.word = "time",
     .command = Command::Time,
     .operands = "[毫秒数或 ID]",
     .help =
         "毫秒数或 ID → 本机时区的时间文本（YYYY-MM-DD HH:MM:SS）；\nUUID（版本 1、6、7）、ULID、MongoDB ObjectId 和 KSUID 按形状识别"},
    {.word = "scan",
     .command = Command::Scan,
     .operands = "[文件…]",
     .help =
         "原样复制文件（没有文件或 - 时是标准输入），在每个像时间戳的整数\n（默认 13 位毫秒数）后面加上方括号里的本地时间"},
};

// The unixSized rows must stay in order of growing digits, because UnitOfSize returns the first
// whose digits + 1 covers the count: 11 digits give s, 12 give ms, 15 give us. For a whole-number
// unit perSecond must divide 1000 or be a multiple of it, as WriteCount converts by the integer
// 1000 / perSecond or perSecond / 1000: FILETIME's 10'000'000 makes 10'000 counts a millisecond.
constexpr UnitSpec kUnits[] = {
    {.name = "s",
     .chinese = "秒",
     .english = "seconds",
     .perSecond = 1,
     .digits = 10,
     .unixSized = true,
     .scanAuto = true},
    {.name = "ms",
     .chinese = "毫秒",
     .english = "milliseconds",
     .perSecond = 1000,
     .digits = 13,
     .unixSized = true,
     .scanAuto = true},
    {.name = "us",
     .alias = "µs",
     .chinese = "微秒",
     .english = "microseconds",
     .perSecond = 1'000'000,
     .digits = 16,
     .unixSized = true},
    {.name = "ns",
     .chinese = "纳秒",
     .english = "nanoseconds",
     .perSecond = 1'000'000'000,
     .digits = 19,
     .unixSized = true},
    {.name = "filetime",
     .chinese = "FILETIME",
     .english = "FILETIME",
     .perSecond = 10'000'000,
     .epochSeconds = kEpoch1601,
     .digits = 18,
     .clockHelp = "Windows FILETIME：1601-01-01 UTC 起的 100 纳秒数",
     .clockMan = "Windows FILETIME: 100-ns intervals since 1601-01-01 UTC."},
    {.name = "ticks",
     .chinese = ".NET Ticks",
     .english = ".NET ticks",
     .perSecond = 10'000'000,
     .epochSeconds = kEpoch0001,
     .digits = 18,
     .clockHelp = ".NET DateTime.Ticks：0001-01-01 起的 100 纳秒数（按 UTC）",
     .clockMan = "\\&.NET DateTime.Ticks: 100-ns intervals since 0001-01-01, taken as UTC."},
    {.name = "webkit",
     .alias = "chrome",
     .chinese = "WebKit 时间",
     .english = "WebKit time",
     .perSecond = 1'000'000,
     .epochSeconds = kEpoch1601,
     .digits = 17,
     .clockHelp = "WebKit / Chrome：1601-01-01 UTC 起的微秒数",
     .clockMan = "WebKit and Chrome: microseconds since 1601-01-01 UTC."},
    {.name = "cocoa",
     .chinese = "Cocoa 秒数",
     .english = "Cocoa seconds",
     .perSecond = 1,
     .epochSeconds = kEpoch2001,
     .digits = 9,
     .form = CountForm::Decimal,
     .clockHelp = "Apple Cocoa（NSDate）：2001-01-01 UTC 起的秒数，可带小数",
     .clockMan = "Apple Cocoa (NSDate): seconds since 2001-01-01 UTC, perhaps with a fraction."},
    {.name = "oadate",
     .alias = "excel",
     .chinese = "OLE 日期",
     .english = "OLE date",
     .digits = 5,
     .form = CountForm::OleDays,
     .clockHelp =
         "OLE 自动化 / Excel 日期：1899-12-30 起的天数，小数部分是一天中的\n时刻，按 UTC+8（或 --zone）的钟点读写；Excel 把 1900 年当作\n闰年，所以 1900-03-01 以前的 Excel 序号比这里的大 1",
     .clockMan = "OLE Automation and Excel serial dates: days since 1899-12-30, the fraction the\n"
                 "time of day, as wall-clock time in UTC+8 (or the zone of \\fB\\-\\-zone\\fR). Excel counts\n"
                 "a 29 February 1900 that never was, so its serials before 1900-03-01 are one more\n"
                 "than these."},
};
// Picked by position, so a row put in before ms would silently change the default. It is a
// reference to the table's own row, not a copy, because callers compare its address with rows met
// while walking the table.
constexpr const UnitSpec& kDefaultUnit = kUnits[1];

// For options that millis has no use for; one bit a command, joined.
constexpr unsigned kTimeAndScan = CommandBit(Command::Time) | CommandBit(Command::Scan);

// SetAs leaves a pointer to one of these rows in Options, and WriteCount passes its kind and
// layout on to SmallestTimeId. The two Snowflake rows share a kind and differ only in their
// layout.
constexpr IdFormSpec kIdForms[] = {
    {.name = "uuidv7", .kind = TimeIdKind::UuidV7},
    {.name = "ulid", .kind = TimeIdKind::Ulid},
    {.name = "objectid", .kind = TimeIdKind::ObjectId},
    {.name = "ksuid", .kind = TimeIdKind::Ksuid},
    {.name = "twitter", .kind = TimeIdKind::Snowflake, .layout = &kTwitterSnowflake},
    {.name = "discord", .kind = TimeIdKind::Snowflake, .layout = &kDiscordSnowflake},
};

// The layouts --id names.
struct SnowflakeSpec {
    // Matched whole and with its case.
    std::string_view name;
    const SnowflakeLayout* layout;
};
// The same layouts as the Snowflake rows of kIdForms, used the other way round: here --id reads a
// time out of an ID, there --as writes an ID for a time.
constexpr SnowflakeSpec kSnowflakes[] = {
    {"twitter", &kTwitterSnowflake},
    {"discord", &kDiscordSnowflake},
};
// The colon belongs to the prefix, so a bare "snowflake" does not match and is refused with the
// usage message.
constexpr std::string_view kCustomSnowflake = "snowflake:";

// Applies --unit. On an unknown name only error is written, and the options stay as they were.
bool SetUnit(Options& o, std::string_view value, std::string& error)
{
    if (value == kAutoUnit) {
        // Null stands for auto: ConvertCount then asks UnitOfSize for each count, while
        // WriteCount, which has no count to measure, falls back to the default unit.
        o.unit = nullptr;
    } else if (const UnitSpec* u = UnitNamed(value)) {
        o.unit = u;
    } else {
        error = "单位" + QuoteText(value) + "无效：应为 " + UnitChoices();
        return false;
    }
    // Set for auto too, since a null unit alone does not say that the user chose it. LineConverter
    // gives no hint about a count's length once a unit was given, even when that unit is the
    // default one.
    o.unitGiven = true;
    return true;
}

// Lists what --as takes: the ID forms, then the clocks that are not Unix counts. The separator is
// the caller's, so one list serves the error message, the help and the manual.
std::string AsChoices(std::string_view between)
{
    std::string s;
    for (const IdFormSpec& f : kIdForms) s += std::string(s.empty() ? "" : between) + std::string(f.name);
    // The separator needs no test here, as kIdForms is not empty and s already holds its names.
    for (const UnitSpec& u : kUnits)
        if (!u.unixSized) s += std::string(between) + std::string(u.name);
    return s;
}

// Applies --as, which has two kinds of value kept in different fields: an ID form goes to as,
// another platform's clock goes to unit. WriteCount looks at as first and returns, so the unit
// counts only when no ID form is set.
bool SetAs(Options& o, std::string_view value, std::string& error)
{
    for (const IdFormSpec& f : kIdForms)
        if (value == f.name) {
            o.as = &f;
            return true;
        }
    // The Unix units are refused here, so "--as ms" is an error although "--unit ms" is not.
    // Aliases are taken, so "--as excel" means oadate, though AsChoices lists only the main names.
    if (const UnitSpec* u = UnitNamed(value); u && !u->unixSized) {
        // From here on the same as --unit with this clock, since both write these two fields.
        o.unit = u;
        o.unitGiven = true;
        return true;
    }
    error = "--as 的取值" + QuoteText(value) + "无效：应为 " + AsChoices("、");
    return false;
}

// A decimal number of up to 18 digits at the start of s, taken off it.
bool TakeNumber(std::string_view& s, std::int64_t& v)
{
    // The limit of 18 digits keeps v below 10^18, so it cannot overflow 64 bits. A 19th digit is
    // left in s, where the caller finds it and refuses the value. No sign is taken, and without a
    // digit v is 0 and the result false.
    size_t n = 0;
    v = 0;
    while (n < s.size() && n < 18 && s[n] >= '0' && s[n] <= '9') v = v * 10 + (s[n++] - '0');
    s.remove_prefix(n);
    return n > 0;
}

// Applies --id: a layout by name, or one spelled out as snowflake:EPOCH[:SHIFT]. The custom layout
// is built in a local and stored only when the whole value has been read, so a refused value
// leaves the options untouched.
bool SetId(Options& o, std::string_view value, std::string& error)
{
    for (const SnowflakeSpec& f : kSnowflakes)
        if (value == f.name) {
            o.snowflake = *f.layout;
            return true;
        }
    // A value shorter than the prefix is no trouble: substr then gives what there is, and the
    // comparison fails.
    if (value.substr(0, kCustomSnowflake.size()) == kCustomSnowflake) {
        std::string_view rest = value.substr(kCustomSnowflake.size());
        SnowflakeLayout layout{0, 22};
        std::int64_t shift = 22;
        // For "snowflake:1288834974657:22" this takes the epoch and leaves ":22"; the block below
        // drops the colon and reads 22 as the shift. With no ":22" rest is empty and the shift
        // stays 22.
        bool ok = TakeNumber(rest, layout.epochMillis);
        if (ok && !rest.empty()) {
            ok = rest[0] == ':';
            // The character is dropped even when it is not a colon; ok is already false then, and
            // the number after it is not read. rest is not empty here, as remove_prefix requires.
            rest.remove_prefix(1);
            // A colon with no number after it is refused. At 62 one value bit of a non-negative
            // 64-bit ID is still left above the shift; at 63 there would be none.
            ok = ok && TakeNumber(rest, shift) && shift <= 62;
        }
        // Anything left over, such as a second colon or a digit past the 18th, makes the value
        // invalid.
        if (ok && rest.empty()) {
            layout.shift = int(shift);
            o.snowflake = layout;
            return true;
        }
    }
    error = "--id 的取值" + QuoteText(value) +
            "无效：应为 twitter、discord，或 snowflake:纪元毫秒数[:位移]（如 snowflake:1288834974657:22）";
    return false;
}

// One row an option. A row without a value has an apply that ignores its second argument, and one
// that cannot fail leaves error alone. The words in braces in help, man and manValue are
// placeholders, which must be spelled exactly as Expand has them or they stay in the text as they
// are.
constexpr OptionSpec kOptions[] = {
    {.name = "--unit",
     .value = "U",
     .help = "计数的单位：{units}；auto 按位数判断\n（{digits}）；\n其他平台的时钟：\n{clocks}",
     .manValue = " {unit-values}",
     .man = "The unit of counts: printed by \\fBmillis\\fR, read by \\fBtime\\fR and \\fBscan\\fR.\n"
            "\\fBauto\\fR reads a count in the unit its size says ({digits}).\n"
            "In milliseconds, a count whose size says another unit gets a hint on standard\n"
            "error; its result is unchanged. Other platforms' clocks (\\fBscan\\fR takes those\n"
            "counted in whole units):\n{clocks}",
     .excludes = "--id",
     .apply = SetUnit,
     .choices = [] { return std::string(UnitValues(" ")); }},
    {.name = "--zone",
     .value = "Z",
     .help =
         "时区：Asia/Shanghai 这样的时区名、UTC 或 +08:00 这样的偏移；\ntime 按它显示，millis 按它读没写时区的文本；\n"
         "time 和 scan 可给多次，依次显示各个时区（time 用制表符分列，\nscan 写作 [2013-05-20 13:14:15 CST | 05:14:15 UTC]）",
     .manValue = " name",
     .man = "The zone: a name of the tz database (America/New_York), UTC, or a fixed offset\n"
            "(+08:00). \\fBtime\\fR and \\fBscan\\fR show counts in it; \\fBmillis\\fR reads a text\n"
            "without a zone in it. An unknown zone is a usage error. Given more than once,\n"
            "\\fBtime\\fR and \\fBscan\\fR show each zone in turn: \\fBtime\\fR in columns separated by a\n"
            "tab, \\fBscan\\fR in one annotation, [2013-05-20 13:14:15 CST | 05:14:15 UTC], each zone\n"
            "named and the date written once where it is the same; \\fB\\-\\-iso\\fR, \\fB\\-\\-format\\fR and\n"
            "\\fB\\-\\-relative\\fR apply to each. \\fBmillis\\fR reads in one zone only.",
     .apply =
         [](Options& o, std::string_view v, std::string&) {
             // Added, not replaced, because the order matters: Run reads texts in the first zone
             // and shows counts in it, then in the others in turn. The name is not checked here;
             // Run does that and ends with status 2 for an unknown one.
             o.zones.emplace_back(v);
             return true;
         }},
    {.name = "--format",
     .value = "F",
     .help =
         "time 的输出格式：strftime 的写法（%A、%B 等名称随 LC_TIME），\n另有 %3N（毫秒）和 %:z（+08:00 这样的偏移）",
     .manValue = " fmt",
     .man = "The output of \\fBtime\\fR and \\fBscan\\fR, in strftime(3) conversions, with %3N for\n"
            "the milliseconds, %z and %:z for the offset; %A, %a, %B and %b name the weekday and\n"
            "month as LC_TIME has them (星期一 and 五月 under zh_CN.UTF-8), as date(1) does.",
     .commands = kTimeAndScan,
     .apply =
         [](Options& o, std::string_view v, std::string&) {
             // Kept as a string of its own and unchecked; a second --format replaces the first.
             o.format = std::string(v);
             return true;
         }},
    {.name = "--iso",
     .help = "time 输出 RFC 3339：2013-05-20T13:14:15.000+08:00",
     .man = "RFC 3339 output: 2013-05-20T13:14:15.000+08:00.",
     .commands = kTimeAndScan,
     .excludes = "--format",
     .apply =
         [](Options& o, std::string_view, std::string&) {
             o.iso = true;
             return true;
         }},
    {.name = "--relative",
     .help =
         "time 和 scan 在时间后面加上离现在多久，如（3 小时前）、（2 天后）：\n取够得着的最大单位（年 365 天、个月 30 天、天、小时、分钟、秒）\n的整数，零头舍去；不到 1 秒为（现在）",
     .man = "For \\fBtime\\fR and \\fBscan\\fR: add how far the moment is from now, in Chinese, as\n"
            "（3 小时前） (3 hours ago) or （2 天后） (in 2 days): the whole number of the largest unit\n"
            "the distance holds one of (years of 365 days, months of 30 days, days, hours,\n"
            "minutes, seconds), the rest dropped; under a second it is （现在）.",
     .commands = kTimeAndScan,
     .apply =
         [](Options& o, std::string_view, std::string&) {
             o.relative = true;
             return true;
         }},
    {.name = "--as",
     .value = "A",
     .help = "millis 写出这一时刻最小的 ID（便于按创建时间查询）：\n{as-ids}；\n或其他时钟的计数：{clock-names}",
     .manValue = " {as-values}",
     .man = "For \\fBmillis\\fR: write the smallest ID made at the moment (every bit but the\n"
            "time's zero), for a range query by creation time, or the count of another clock:\n"
            "{as-values}. \\fBtarnik\\-cli millis \\-\\-as objectid 2013\\-05\\-20 13:14:15\\fR writes\n"
            "5199b1270000000000000000.",
     .commands = CommandBit(Command::Millis),
     .excludes = "--unit",
     .apply = SetAs,
     .choices = [] { return AsChoices(" "); }},
    {.name = "--id",
     .value = "I",
     .help = "time 和 scan 把计数当作 Snowflake ID 读出其中的时间：\n{id-values}",
     .manValue = " twitter|discord|snowflake:EPOCH_MS[:SHIFT]",
     .man = "For \\fBtime\\fR and \\fBscan\\fR: read counts as Snowflake IDs, whose time stands\n"
            "above their low bits: {id-values} (EPOCH_MS in Unix milliseconds, SHIFT 22 unless\n"
            "given). UUIDs, ULIDs, ObjectIds and KSUIDs need no option: their shape says what\n"
            "they are.",
     .commands = kTimeAndScan,
     .apply = SetId,
     .choices =
         [] {
             std::string s;
             // Gives "twitter discord snowflake:". Each name brings its own space, as the custom
             // prefix follows the last one.
             for (const SnowflakeSpec& f : kSnowflakes) s += std::string(f.name) + " ";
             return s + std::string(kCustomSnowflake);
         }},
    {.name = "--day-first",
     .help = "05/06/2013 读作 6 月 5 日",
     .man = "Read 05/06/2013 as 5 June.",
     .apply =
         [](Options& o, std::string_view, std::string&) {
             // Both this option and --month-first write read.order, so whichever is applied last
             // stands.
             o.read.order = DateOrder::DayFirst;
             return true;
         }},
    {.name = "--month-first",
     .help = "05/06/2013 读作 5 月 6 日",
     .man = "Read 05/06/2013 as 6 May.",
     .apply =
         [](Options& o, std::string_view, std::string&) {
             o.read.order = DateOrder::MonthFirst;
             return true;
         }},
    {.name = "--replace",
     .help = "scan 用时间替换时间戳，而不是写在它后面；JSON 里的数值换成字符串",
     .man =
         "For \\fBscan\\fR: put the time in place of the count. A count that stands where a\n"
         "JSON value does (after \\(lq:\\(rq, \\(lq[\\(rq or \\(lq,\\(rq, before \\(lq,\\(rq, \\(lq]\\(rq or \\(lq}\\(rq) becomes a quoted string, so that\n"
         "a JSON line stays JSON.",
     .commands = CommandBit(Command::Scan),
     .apply =
         [](Options& o, std::string_view, std::string&) {
             o.replace = true;
             return true;
         }},
    {.name = "--ids",
     .help =
         "scan 也给 UUID（版本 1、6、7）、ULID 和 ObjectId 加上生成时间；\n只认各自的格式出现以来、一年以内生成的，免得误认随机的十六进制",
     .man = "For \\fBscan\\fR: annotate UUIDs of version 1, 6 or 7 (written with hyphens), ULIDs\n"
            "and ObjectIds too, those made between their format's first years (1990, 2020,\n"
            "2016 and 2009) and a year from now, so that random hex is left alone. IDs are\n"
            "annotated also with \\fB\\-\\-replace\\fR, never replaced.",
     .commands = CommandBit(Command::Scan),
     .apply =
         [](Options& o, std::string_view, std::string&) {
             o.ids = true;
             return true;
         }},
    {.name = "--file",
     .shortName = "-f",
     .value = "FILE",
     .help = "millis 和 time 逐行转换这个文件（可给多次，依次读；- 是标准输入），\n"
             "而不是标准输入；scan 直接把文件名写在后面",
     .manValue = " file",
     .man = "For \\fBmillis\\fR and \\fBtime\\fR: convert the lines of this file in place of\n"
            "standard input; given more than once, the files are read in turn, and \\fB\\-\\fR is\n"
            "standard input. A file that cannot be read is named on standard error, and the\n"
            "run goes on with the next (exit status 1). \\fBscan\\fR takes its files as words.",
     .commands = CommandBit(Command::Millis) | CommandBit(Command::Time),
     .apply =
         [](Options& o, std::string_view v, std::string&) {
             // Kept in the order given, the order in which the files are to be read; "-" is stored
             // like any other name.
             o.files.emplace_back(v);
             return true;
         }},
    {.name = "--color",
     .value = "WHEN",
     .help = "何时着色：auto（默认：输出到终端时，设置了 NO_COLOR 则不）、always、never；\n"
             "scan 给加上的时间着色，出错的行给文件名和行号着色",
     .manValue = " auto|always|never",
     .man = "Colour \\fBscan\\fR's annotations and, in messages about a line, its file and line\n"
            "number, as grep does: \\fBauto\\fR (the default) on a terminal only, and not when\n"
            "\\fBNO_COLOR\\fR is set and not empty; \\fBalways\\fR also into files and pipes;\n"
            "\\fBnever\\fR. On Windows, a console that takes no escape sequences gets none.",
     .apply =
         [](Options& o, std::string_view v, std::string& error) {
             static constexpr std::pair<std::string_view, ColorWhen> kWhen[] = {
                 {"auto", ColorWhen::Auto}, {"always", ColorWhen::Always}, {"never", ColorWhen::Never}};
             for (const auto& [name, when] : kWhen)
                 if (v == name) {
                     o.color = when;
                     return true;
                 }
             error = "--color 的取值" + QuoteText(v) + "无效：应为 auto、always 或 never";
             return false;
         },
     .choices = [] { return std::string("auto always never"); }},
    {.name = "--threads",
     .value = "N",
     .help = "读磁盘上的文件时用几个线程转换（默认：本进程能用的处理器数，\n"
             "多于四个时留一个给写输出的线程）；结果与一个线程的逐字节相同；\n"
             "管道、终端和 tail -f 总是一行一行地即时转换",
     .manValue = " n",
     .man = "How many threads convert a file on disk (named, or standard input redirected\n"
            "from one): it is cut into blocks at line ends, and the blocks' results are\n"
            "written in order by one more thread, byte for byte what one thread writes.\n"
            "The default is the processors the process may run on, less one for the writing\n"
            "thread when there are more than four. Pipes, terminals and \\fBtail \\-f\\fR are\n"
            "always converted line by line as they come.",
     .apply =
         [](Options& o, std::string_view v, std::string& error) {
             // The length is tested before the digits are read: an empty value never reaches
             // ReadDigits, and four digits give 9999 at most, so the cast to unsigned below loses
             // nothing. It also refuses "00008", though its value would be 8.
             std::uint64_t n = 0;
             if (v.empty() || v.size() > 4 || !ReadDigits(v.data(), v.size(), n) || n < 1 || n > kMaxThreads) {
                 error =
                     "--threads 的取值" + QuoteText(v) + "无效：应为 1 到 " + std::to_string(kMaxThreads) + " 的整数";
                 return false;
             }
             o.threads = unsigned(n);
             return true;
         }},
    {.name = "--help",
     .shortName = "-h",
     .help = "显示本帮助",
     .man = "Show the help, in Chinese.",
     .apply = [](Options&, std::string_view, std::string&) { return true; }}, // answered by ParseOptions
    {.name = "--version",
     .shortName = "-V",
     .help = "显示版本",
     .man = "Show the version.",
     .apply = [](Options&, std::string_view, std::string&) { return true; }}, // answered by ParseOptions
};

// "a、b、c 或 d"
template <typename Range, typename Name> std::string Choices(const Range& items, Name name, std::string_view last)
{
    // Joins the names with "、" and puts " 或 " before the final one. A non-empty last is one more
    // item after the range, which is why it counts in n.
    std::string s;
    const size_t n = std::size(items) + (last.empty() ? 0 : 1);
    size_t k = 0;
    auto add = [&](std::string_view word) {
        // k is the number of words already written, so k + 1 == n holds just for the final word.
        // With the three commands n is 3, and the result is "millis、time 或 scan". A single word
        // gets no separator.
        if (k > 0) s += k + 1 == n ? " 或 " : "、";
        s += word;
        ++k;
    };
    for (const auto& item : items) add(name(item));
    if (!last.empty()) add(last);
    return s;
}

// what must not be empty, since an empty string is found at every position.
void ReplaceAll(std::string& s, std::string_view what, std::string_view with)
{
    // The search goes on behind the inserted text, not at its start. Expand replaces "\n" by a
    // newline and ten spaces, which contains "\n" again, and a search from the same place would
    // never end.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

} // namespace

// The spans in this and the next accessors view static arrays, so pointers to their rows may be
// kept for the whole run.
std::span<const CommandSpec> CommandTable()
{
    return kCommands;
}
// Callers rely on the order of the rows as well as on their contents: UnitOfSize takes the first
// Unix unit that fits.
std::span<const UnitSpec> UnitTable()
{
    return kUnits;
}
// Returns the row inside UnitTable(), so "&u == &DefaultUnit()" is a valid test while looping over
// the table, as LineConverter does for its hints.
const UnitSpec& DefaultUnit()
{
    return kDefaultUnit;
}
std::span<const OptionSpec> OptionTable()
{
    return kOptions;
}
// Finds a unit by its exact name or alias, or gives null; "chrome" and "webkit" lead to the same
// row, "MS" to none.
const UnitSpec* UnitNamed(std::string_view name)
{
    // Most rows have no alias. Without the test for an empty one, an empty name would match the
    // first such row and be taken for seconds.
    for (const UnitSpec& u : kUnits)
        if (name == u.name || (!u.alias.empty() && name == u.alias)) return &u;
    return nullptr;
}

// Finds an option by its long or short name, dashes included: "--file" and "-f" give the same row.
// An unknown word gives null.
const OptionSpec* OptionNamed(std::string_view name)
{
    // The empty short name is skipped for the same reason as the empty alias in UnitNamed.
    for (const OptionSpec& o : kOptions)
        if (name == o.name || (!o.shortName.empty() && name == o.shortName)) return &o;
    return nullptr;
}

std::string CommandChoices()
{
    return Choices(
        kCommands, [](const CommandSpec& c) { return c.word; }, "");
}

// The name for auto is no row of kUnits, so it is handed over as the last word and comes after " 或
// ".
std::string UnitChoices()
{
    return Choices(
        kUnits, [](const UnitSpec& u) { return u.name; }, kAutoUnit);
}

// With "|" this gives "s|ms|us" and so on. Every name can be followed by the separator, because
// kAutoUnit always ends the list.
std::string UnitValues(std::string_view between)
{
    std::string s;
    for (const UnitSpec& u : kUnits) s += std::string(u.name) + std::string(between);
    return s + std::string(kAutoUnit);
}

// Fills the placeholders of a help or manual text in one language. All the lists are built first,
// whether or not the text uses them, and a text without placeholders comes back unchanged. Any
// language but Chinese gets English words and roff markup, so that output suits only the manual.
std::string Expand(std::string_view text, Language language)
{
    const bool zh = language == Language::Chinese;
    std::string units, digits, clocks;
    // One pass sorts the table into two groups: the clocks of other platforms go to clocks with
    // their descriptions, and the Unix units go to units and digits as short lists.
    for (const UnitSpec& u : kUnits) {
        if (!u.unixSized) {
            // Chinese: a row of its own, "name  what"; English: a roff tagged paragraph.
            if (zh) {
                std::string about(u.clockHelp);
                // Further lines of a description are indented by ten spaces, to stand under its
                // first line, which starts after the ten-column name.
                ReplaceAll(about, "\n", "\n          ");
                // Nine spaces pad even a one-letter name to ten columns, and substr cuts the
                // surplus: "ticks" becomes itself and five spaces. A name of ten letters would
                // touch its description, and a longer one would be cut.
                clocks += (clocks.empty() ? "" : "\n") + (std::string(u.name) + "         ").substr(0, 10) + about;
            } else
                clocks += ".TP 10\n.B " + std::string(u.name) + "\n" + std::string(u.clockMan) + "\n";
            continue;
        }
        // Relies on the table starting with a Unix unit. If a clock stood there, first would never
        // be true and both lists would begin with a separator.
        const bool first = &u == &kUnits[0];
        if (!first) {
            units += zh ? "、" : ", ";
            digits += zh ? "、" : ", ";
        }
        units += u.name;
        if (&u == &kDefaultUnit) units += zh ? "（默认）" : " (the default)";
        // Chinese repeats the measure word, "10 位秒、13 位毫秒"; English says it once, "10 digits
        // seconds, 13 milliseconds", which is why only the first unit gets " digits ".
        digits += std::to_string(u.digits) +
                  (zh      ? " 位"
                   : first ? " digits "
                           : " ") +
                  std::string(zh ? u.chinese : u.english);
    }
    // Indents the tagged paragraphs below the option's own text and then returns to its margin.
    // Roff requests must start a line: each English entry ends with a newline, so .RE does.
    if (!zh) clocks = ".RS\n" + clocks + ".RE";
    std::string scanAuto;
    for (const UnitSpec& u : kUnits) {
        // Gives "秒或毫秒", or "seconds or milliseconds", from the two rows marked scanAuto.
        if (!u.scanAuto) continue;
        if (!scanAuto.empty()) scanAuto += zh ? "或" : " or ";
        scanAuto += zh ? u.chinese : u.english;
    }
    std::string ids;
    // Every name is followed by a separator, because the custom form comes after the last.
    for (const SnowflakeSpec& f : kSnowflakes) ids += std::string(f.name) + (zh ? "、" : ", ");
    ids += zh ? "snowflake:纪元毫秒数[:位移]" : "snowflake:EPOCH_MS[:SHIFT]";
    std::string s(text);
    // The order of the replacements is free as long as no inserted text holds a placeholder
    // itself. One written into a clockHelp, say, would be filled only if its own replacement came
    // after {clocks}.
    ReplaceAll(s, "{scan-auto}", scanAuto);
    ReplaceAll(s, "{units}", units);
    ReplaceAll(s, "{clocks}", clocks);
    ReplaceAll(s, "{unit-values}", UnitValues("|"));
    const std::string_view comma = zh ? "、" : ", ";
    std::string asIds, clockNames;
    for (const IdFormSpec& f : kIdForms) {
        if (!asIds.empty()) asIds += comma;
        asIds += f.name;
    }
    for (const UnitSpec& u : kUnits) {
        if (u.unixSized) continue;
        if (!clockNames.empty()) clockNames += comma;
        clockNames += u.name;
    }
    // The full list of --as, ID forms and clocks together; {as-ids} and {clock-names} give the two
    // halves apart, for the help that introduces each in words of its own.
    ReplaceAll(s, "{as-values}", AsChoices(zh ? "、" : "|"));
    ReplaceAll(s, "{as-ids}", asIds);
    ReplaceAll(s, "{clock-names}", clockNames);
    ReplaceAll(s, "{id-values}", ids);
    ReplaceAll(s, "{digits}", digits);
    return s;
}

} // namespace tarnik::cli
