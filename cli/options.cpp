// Option parsing and the help text for tarnik-cli, both from the option table.
#include "options.h"

#include "text/quoting.h"

#include <string_view>

namespace tarnik::cli {

namespace {

// A short option counts only when the whole word equals it, so "-1000" passes through as a value.
// The comparison with shortName is needed because OptionNamed finds rows by their long names too.
bool IsOptionWord(std::string_view arg)
{
    // Whatever starts with "--" goes to TakeOption, in no table or not, so a mistyped "--unti" is
    // reported as an unknown option instead of being converted as text.
    if (arg.substr(0, 2) == "--") return true;
    const OptionSpec* o = OptionNamed(arg);
    return o && o->shortName == arg;
}

// Turns a row's bit mask back into words for an error message: the bits of millis and time give
// the two words joined by " 和 ", in the order of the command table, not of the bits.
std::string CommandsOf(unsigned mask)
{
    std::string s;
    for (const CommandSpec& c : CommandTable()) {
        if (!(mask & CommandBit(c.command))) continue;
        if (!s.empty()) s += " 和 ";
        s += c.word;
    }
    return s;
}

} // namespace

namespace {

// The words of a command line as they are read: the options given, each once, in
// the order of their first use (the checks look at pairs of them, so a line of many
// repeated options stays linear).
struct Reading {
    Options options;
    bool haveCommand = false;
    // Pointers to rows of OptionTable(), so the table must stay in place while a line is parsed.
    std::vector<const OptionSpec*> given;
    // One flag a table row, at the row's index; it keeps a repeated option from entering `given`
    // twice.
    std::vector<bool> seen = std::vector<bool>(OptionTable().size());
};

// A word that is no option: the command, or a word of the value after it.
bool TakeWord(Reading& r, std::string_view arg, std::string& error)
{
    // Only the first word that is no option is matched against the commands. After it even a
    // command's own word is a value: "millis time" hands millis the text "time".
    if (r.haveCommand) {
        r.options.values.emplace_back(arg);
        return true;
    }
    for (const CommandSpec& c : CommandTable())
        if (arg == c.word) {
            r.options.command = c.command;
            r.haveCommand = true;
            return true;
        }
    error = "未知命令" + QuoteText(arg) + "：应为 " + CommandChoices();
    return false;
}

// --name VALUE or --name=VALUE, at argv[i]; i moves past a value that follows.
bool TakeOption(Reading& r, int argc, char** argv, int& i, std::string& error)
{
    const std::string_view arg = argv[i];
    std::string_view name = arg, value;
    bool inlineValue = false;
    // Split at the first '=' only, so a value may hold more of them: "--format=%H=%M" gives the
    // name "--format" and the value "%H=%M".
    if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
        inlineValue = true;
    }
    const OptionSpec* spec = OptionNamed(name);
    if (!spec) {
        error = "未知选项" + QuoteText(arg);
        return false;
    }
    // The test is on the '=' and not on the value's text, so a switch written with an empty value,
    // as "--help=", is refused too.
    if (spec->value.empty() && inlineValue) {
        error = "选项 " + std::string(name) + " 不带取值";
        return false;
    }
    if (!spec->value.empty() && !inlineValue) {
        if (i + 1 >= argc) {
            error = "选项 " + std::string(name) + " 缺少取值";
            return false;
        }
        // The next word is taken whatever it looks like, even one that starts with "--". As i is
        // the caller's own index, its loop then goes on after the value and does not read it
        // again.
        value = argv[++i];
    }
    // Runs at each occurrence, before the check for repeats, so an option given twice is applied
    // twice, in the order of the line.
    if (!spec->apply(r.options, value, error)) return false;
    // The row's index by pointer difference, which holds only while OptionNamed returns pointers
    // into the very array OptionTable() spans.
    const size_t index = size_t(spec - OptionTable().data());
    if (!r.seen[index]) {
        r.seen[index] = true;
        r.given.push_back(spec);
    }
    return true;
}

// A linear search, but `given` never outgrows the option table, so its cost does not depend on the
// length of the command line.
bool Given(const Reading& r, std::string_view name)
{
    for (const OptionSpec* spec : r.given)
        if (spec->name == name) return true;
    return false;
}

// The options together: none with one it excludes, each with a command it is for.
bool CheckCombination(const Reading& r, std::string& error)
{
    const Options& o = r.options;
    for (const OptionSpec* spec : r.given) {
        // The whole line has been read by now, so it is enough for one row of a pair to name the
        // other: the order in which the two were typed does not matter.
        if (!spec->excludes.empty() && Given(r, spec->excludes)) {
            error = std::string(spec->excludes) + " 与 " + std::string(spec->name) + " 只能选一个";
            return false;
        }
        // Needs the command to be known already; ParseOptions makes sure of that before it calls
        // this.
        if (spec->commands && !(spec->commands & CommandBit(o.command))) {
            error = std::string(spec->name) + " 只用于 " + CommandsOf(spec->commands) + " 命令";
            return false;
        }
    }
    if (o.command == Command::Scan && o.unit && o.unit->form != CountForm::Integer) {
        error = "scan 只找整数计数，不支持 --unit " + std::string(o.unit->name) + "（可用 time --unit " +
                std::string(o.unit->name) + " 逐行转换）";
        return false;
    }
    if (o.command == Command::Millis && o.zones.size() > 1) {
        error = "millis 只按一个时区读没写时区的文本：--zone 只能给一次（time 和 scan 才能并列显示几个时区）";
        return false;
    }
    if (!o.files.empty() && !o.values.empty()) {
        error = "--file 与命令后面的值只能选一个：要转换文件里的各行，就不要再写值";
        return false;
    }
    return true;
}

} // namespace

// Reads the words in one pass, which settles each word by itself, and then checks them together,
// since an option may come before the command it depends on.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error)
{
    Reading r;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only the first "--" is dropped; a later one is an ordinary word. The command may still
        // follow it, as in "-- millis".
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (optionsEnded || !IsOptionWord(arg)) {
            if (!TakeWord(r, arg, error)) return std::nullopt;
        } else if (!TakeOption(r, argc, argv, i, error)) {
            return std::nullopt;
        }
    }
    // --help or --version answers whatever else the line asks; --help first.
    for (const auto& [name, command] : {std::pair{"--help", Command::Help}, std::pair{"--version", Command::Version}})
        if (Given(r, name)) {
            // Returns before the checks below, so neither a missing command nor a clash of options
            // hides the help. A word the loop refused has already ended the parse with its error,
            // even beside --help.
            r.options.command = command;
            return r.options;
        }
    if (!r.haveCommand) {
        error = "缺少命令：" + CommandChoices();
        return std::nullopt;
    }
    // Comes before the combination check, which looks at both lists: "scan a.log b.log" enters it
    // with two files and no values.
    if (r.options.command == Command::Scan) r.options.files.swap(r.options.values); // scan's words are files
    if (!CheckCombination(r, error)) return std::nullopt;
    return r.options;
}

// --help's paragraphs after the commands and at its end.
constexpr const char* kFormsHelp =
    "millis 读的形式，例如：2013-05-20 13:14:15、2013/5/20 13:14、20130520T131415Z、\n"
    "  Mon, 20 May 2013 13:14:15 +0800、May 20th, 2013 1:14 PM、1:14 pm on May 20, 2013、\n"
    "  20MAY2013、2013 May 20、@1369026855（GNU date 的秒数）、2013年5月20日 下午1点14分、\n"
    "  二〇一三年五月二十日、10点05、三点半、13點14分、20 五月 2013、\n"
    "  2013-05-20 13:14:15 America/New_York（按时区数据库读）、Mon 20 May 13:14:15 2013 CST、\n"
    "  2013年5月20日（星期一）、晚上9:30（AM、PM、上午、下午、凌晨、早上、中午、傍晚、晚上：\n"
    "  12 小时制的钟点归入这一时段，与时段不符的拒绝，如 15:00 AM、0:45 PM、凌晨15点）；\n"
    "  05/06/2013 这样两可的日期、05:14:15 P 这样的单个时区字母，和“昨天”“3天前”这样\n"
    "  相对于今天的说法不读。\n"
    "不给值时逐行转换标准输入，每行输入一行输出；失败的行输出空行，并在标准\n"
    "错误上说明原因。空的值（\"\"）表示现在。\n"
    "\n"
    "选项（可写在命令前后）：\n";
// Fixed text, not built from the tables, so a renamed option must be changed here by hand. The
// results assume UTC+8 where no zone is written: 13:14:15 gives 1369026855 seconds, and the same
// time with Z gives 1369055655, 28800 seconds or eight hours more.
constexpr const char* kExamplesHelp =
    "\n"
    "例子：\n"
    "  tarnik-cli millis 2013-05-20 13:14:15          # 1369026855000\n"
    "  tarnik-cli millis \"Mon May 20 13:14:15 CST 2013\"  # 1369026855000\n"
    "  tarnik-cli millis 二〇一三年五月二十日 下午一点十四分十五秒  # 1369026855000\n"
    "  tarnik-cli millis @1369026855                  # 1369026855000\n"
    "  tarnik-cli millis --unit s 2013-05-20T13:14:15Z  # 1369055655\n"
    "  tarnik-cli millis --zone America/New_York 2013-05-20 01:14:15\n"
    "  tarnik-cli time 1369026855000                  # 2013-05-20 13:14:15（UTC+8 的机器上）\n"
    "  tarnik-cli time --unit auto 1369026855         # 按秒读\n"
    "  tarnik-cli time --zone UTC --iso 1369026855123 # 2013-05-20T05:14:15.123+00:00\n"
    "  tarnik-cli time --format '%Y年%m月%d日 %H:%M:%S.%3N' 1369026855123\n"
    "  tarnik-cli time 5199b1270000000000000000       # ObjectId 的生成时间\n"
    "  tarnik-cli time --unit filetime 130135004550000000\n"
    "  tarnik-cli millis --as objectid 2013-05-20 13:14:15  # 5199b1270000000000000000\n"
    "  tarnik-cli time -1000                          # 负数是计数，不是选项\n"
    "  tarnik-cli time < counts.txt > times.txt       # 逐行转换\n"
    "  tail -f app.log | tarnik-cli scan              # 日志里的时间戳旁边加上时间\n"
    "\n"
    "退出状态：0 全部成功；1 有失败（转换、写入或时区）；2 用法错误。\n";

const std::string& HelpText()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string text = [] {
        std::string s;
        for (const CommandSpec& c : CommandTable())
            s += std::string(&c == &CommandTable()[0] ? "用法：" : "      ") + "tarnik-cli [选项] " +
                 std::string(c.word) + " " + std::string(c.operands) + "\n";
        s += "\n在日期时间文本与 1970-01-01 00:00:00 UTC 起的毫秒数之间转换。\n";
        // Two columns: the word, then its text, whose further lines are indented.
        auto row = [&s](std::string word, std::string_view text, size_t width) {
            // At least two blanks follow the word: with width 16, a word of 9 bytes is padded to
            // 16, and one of 16 grows to 18 and pushes its text right. The size is in bytes, so
            // the columns line up only for ASCII words.
            word.resize(std::max(word.size() + 2, width), ' ');
            s += "  " + word;
            for (char ch : text) {
                s += ch;
                // The extra 2 is the margin written before the word, which puts further lines
                // under the start of the text.
                if (ch == '\n') s += std::string(width + 2, ' ');
            }
            s += '\n';
        };
        // A command's help is written as it stands; placeholders such as {units} are filled in
        // only for the options below.
        for (const CommandSpec& c : CommandTable()) row(std::string(c.word), c.help, 8);
        s += kFormsHelp;
        for (const OptionSpec& o : OptionTable()) {
            std::string word = o.shortName.empty() ? "" : std::string(o.shortName) + ", ";
            word += o.name;
            if (!o.value.empty()) word += " " + std::string(o.value);
            row(word, Expand(o.help, Language::Chinese), 16);
        }
        s += kExamplesHelp;
        return s;
    }();
    return text;
}

} // namespace tarnik::cli
