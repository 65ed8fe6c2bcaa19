// Build tool: writes the zone names a date-time text may carry, from CLDR, as a C++
// source for core/ (zone/names.h):
//   tarnik_zone_names OUT.cpp CLDR_COMMON_DIR ZONEINFO_DIR
// From main/{zh,zh_Hant,zh_Hant_HK,en}.xml: each metazone's long (and, where CLDR
// gives them, short) standard, daylight and generic names, the long names of single
// zones (协调世界时, British Summer Time), and the generic location format ("{0}时间"
// with the region's name when the zone is its region's only or primary zone, else the
// city's). From supplemental/metaZones.xml: which zones used each metazone when, and
// the zone whose times a metazone's generic name gives (its "001" mapZone).
// Zones the tz database under ZONEINFO_DIR lacks are left out, so that every zone
// the table names is one the zone engine has. The tool reads CLDR's files line by
// line, as CLDR writes one element a line, and needs nothing of core/.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

enum Kind { Standard, Daylight, Generic, Location };
const char* const kKindNames[] = {"Standard", "Daylight", "Generic", "Location"};

// The value of attribute `name` in the line, or "".
std::string Attribute(const std::string& line, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const size_t at = line.find(key);
    if (at == std::string::npos) return {};
    const size_t start = at + key.size();
    return line.substr(start, line.find('"', start) - start);
}

// The text of <tag ...>text</tag> on the line, or "" when the line holds no such
// element, or one of a draft status that ICU leaves out.
std::string Element(const std::string& line, const std::string& tag)
{
    const std::string close = "</" + tag + ">";
    size_t at = line.find("<" + tag + ">");
    if (at == std::string::npos) at = line.find("<" + tag + " ");
    const size_t end = line.find(close);
    if (at == std::string::npos || end == std::string::npos) return {};
    const std::string draft = Attribute(line, "draft");
    if (draft == "unconfirmed" || draft == "provisional") return {};
    const size_t start = line.find('>', at) + 1;
    return line.substr(start, end - start);
}

std::string Unescape(std::string s)
{
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"&amp;", "&"}, {"&apos;", "'"}, {"&quot;", "\""}}) {
        for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
    }
    return s;
}

// What one locale's file says of zones.
struct LocaleNames {
    std::string regionFormat;
    std::map<std::string, std::string> territories, cities; // region code or zone -> name
    struct Name {
        std::string text;
        Kind kind;
        bool ofZone; // the name of one zone, not of a metazone
        std::string target;
    };
    std::vector<Name> names;
};

bool ReadLocale(const std::filesystem::path& file, LocaleNames& out)
{
    std::ifstream in(file);
    if (!in) return false;
    std::string line, owner, length; // the <zone> or <metazone> open, and <long> or <short>
    bool ofZone = false, inTerritories = false;
    while (std::getline(in, line)) {
        if (line.find("<territories>") != std::string::npos) inTerritories = true;
        if (line.find("</territories>") != std::string::npos) inTerritories = false;
        if (inTerritories && line.find("<territory ") != std::string::npos && Attribute(line, "alt").empty()) {
            const size_t gt = line.find('>'), end = line.find("</territory>");
            if (end != std::string::npos) out.territories[Attribute(line, "type")] = line.substr(gt + 1, end - gt - 1);
        }
        if (line.find("<regionFormat>") != std::string::npos) out.regionFormat = Element(line, "regionFormat");
        if (line.find("<zone type=") != std::string::npos || line.find("<metazone type=") != std::string::npos) {
            owner = Attribute(line, "type");
            ofZone = line.find("<zone ") != std::string::npos;
        }
        if (line.find("</zone>") != std::string::npos || line.find("</metazone>") != std::string::npos) owner.clear();
        if (line.find("<long>") != std::string::npos) length = "long";
        if (line.find("<short>") != std::string::npos) length = "short";
        if (owner.empty() || !Attribute(line, "alt").empty()) continue;
        if (const std::string city = Element(line, "exemplarCity"); !city.empty() && ofZone)
            out.cities[owner] = Unescape(city);
        const Kind kinds[] = {Standard, Daylight, Generic};
        const char* const tags[] = {"standard", "daylight", "generic"};
        for (int k = 0; k < 3; ++k) {
            const std::string text = Element(line, tags[k]);
            if (!text.empty() && text != "∅∅∅") out.names.push_back({Unescape(text), kinds[k], ofZone, owner});
        }
    }
    return true;
}

// Seconds since 1970 of CLDR's "yyyy-MM-dd HH:mm" (UTC).
std::int64_t SecondsOf(const std::string& t)
{
    int y = 0, m = 0, d = 0, hh = 0, mm = 0;
    std::sscanf(t.c_str(), "%d-%d-%d %d:%d", &y, &m, &d, &hh, &mm);
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;                                  // [0, 399]
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1; // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;          // [0, 146096]
    return ((era * 146097 + doe - 719468) * 24 + hh) * 3600 + mm * 60;       // Hinnant's days_from_civil
}

std::string Quoted(const std::string& s)
{
    std::string q = "\"";
    for (const char c : s) q += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return q + "\"";
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c | 0x20);
    return s;
}

using ZoneKnown = std::function<bool(const std::string&)>; // whether the tz database has the zone

int Fail(const std::string& why)
{
    std::fprintf(stderr, "tarnik_zone_names: %s\n", why.c_str());
    return 1;
}

// The metazones' uses (<timezone type="Z"> <usesMetazone from=".." to=".." mzone="M"/>)
// of the zones the tz database has, each region's primary zone, and each metazone's
// zone of its generic name.
struct Use {
    std::string zone;
    std::int64_t from, until;
};
struct Metazones {
    std::map<std::string, std::vector<Use>> uses;
    std::map<std::string, std::string> primary; // region -> its primary zone
    std::map<std::string, std::string> golden;  // metazone -> the zone whose times its generic name gives
};

bool ReadMetazones(const std::filesystem::path& file, const ZoneKnown& known, Metazones& out)
{
    std::ifstream in(file);
    if (!in) return false;
    std::string line, zone;
    while (std::getline(in, line)) {
        if (line.find("<timezone type=") != std::string::npos) zone = Attribute(line, "type");
        if (line.find("<usesMetazone") != std::string::npos && known(zone)) {
            const std::string from = Attribute(line, "from"), to = Attribute(line, "to");
            out.uses[Attribute(line, "mzone")].push_back(
                {zone, from.empty() ? INT64_MIN : SecondsOf(from), to.empty() ? INT64_MAX : SecondsOf(to)});
        }
        if (line.find("<mapZone ") != std::string::npos && Attribute(line, "territory") == "001")
            out.golden[Attribute(line, "other")] = Attribute(line, "type");
        if (line.find("<primaryZone ") != std::string::npos) {
            const size_t gt = line.find('>');
            out.primary[Attribute(line, "iso3166")] = line.substr(gt + 1, line.find('<', gt) - gt - 1);
        }
    }
    return true;
}

// Each zone's region, and how many zones each region has (the tz database's zone.tab).
struct Regions {
    std::map<std::string, std::string> of;
    std::map<std::string, int> zonesIn;
};

bool ReadRegions(const std::filesystem::path& file, Regions& out)
{
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string region, coordinates, zone;
        fields >> region >> coordinates >> zone;
        out.of[zone] = region;
        ++out.zonesIn[region];
    }
    return true;
}

struct Entry {
    std::string key; // as the reader compares it: ASCII letters lower-cased
    Kind kind;
    bool ofZone;
    std::string target;
    bool operator<(const Entry& o) const
    {
        return std::tie(key, kind, ofZone, target) < std::tie(o.key, o.kind, o.ofZone, o.target);
    }
};

// The generic location format of one locale: the region's name for a zone that is its
// region's only or primary one, else the city's.
void AddLocationNames(const LocaleNames& names, bool english, const Metazones& metazones, const Regions& regions,
                      const ZoneKnown& known, std::set<Entry>& entries)
{
    const size_t slot = names.regionFormat.find("{0}");
    for (const auto& [zone, region] : regions.of) {
        if (!known(zone)) continue;
        std::string place;
        const auto primary = metazones.primary.find(region);
        if (regions.zonesIn.at(region) == 1 || (primary != metazones.primary.end() && primary->second == zone)) {
            if (names.territories.count(region)) place = names.territories.at(region);
        } else if (names.cities.count(zone)) {
            place = names.cities.at(zone);
        } else if (english) { // English falls back on the zone's own city
            place = zone.substr(zone.rfind('/') + 1);
            std::replace(place.begin(), place.end(), '_', ' ');
        }
        if (place.empty()) continue;
        std::string text = names.regionFormat;
        text.replace(slot, 3, place);
        entries.insert({Lower(text), Location, true, zone});
    }
}

// The table as C++, zones and metazones by index.
std::string TableSource(const Metazones& metazones, const std::set<Entry>& entries)
{
    std::map<std::string, int> zoneIndex, metazoneIndex;
    for (const auto& [mz, list] : metazones.uses)
        for (const Use& u : list) zoneIndex.emplace(u.zone, 0);
    for (const Entry& e : entries)
        if (e.ofZone) zoneIndex.emplace(e.target, 0);
    int k = 0;
    for (auto& [zone, index] : zoneIndex) index = k++;
    std::ostringstream s;
    s << "// Generated by tools/zone_names.cpp from CLDR (Debian's unicode-cldr-core) and the\n"
         "// tz database's zone.tab; do not edit.\n#include \"zone/names.h\"\n\nnamespace tarnik::detail {\n\n"
         "const char* const kNamedZones[] = {\n";
    for (const auto& [zone, index] : zoneIndex) s << "    " << Quoted(zone) << ",\n";
    s << "};\nconst std::size_t kNamedZoneCount = " << zoneIndex.size()
      << ";\n\nconst MetazoneUse kMetazoneUses[] = {\n";
    std::ostringstream list;
    size_t first = 0;
    for (const auto& [mz, uses] : metazones.uses) {
        metazoneIndex[mz] = int(metazoneIndex.size());
        for (const Use& u : uses)
            s << "    {" << zoneIndex[u.zone] << ", " << (u.from == INT64_MIN ? "kAlways" : std::to_string(u.from))
              << ", " << (u.until == INT64_MAX ? "-kAlways" : std::to_string(u.until)) << "},\n";
        const auto golden = metazones.golden.find(mz);
        const int goldenZone =
            golden != metazones.golden.end() && zoneIndex.count(golden->second) ? zoneIndex[golden->second] : -1;
        list << "    {" << Quoted(mz) << ", " << first << ", " << uses.size() << ", " << goldenZone << "},\n";
        first += uses.size();
    }
    s << "};\n\nconst Metazone kMetazones[] = {\n"
      << list.str() << "};\nconst std::size_t kMetazoneCount = " << metazones.uses.size()
      << ";\n\n// Sorted by name, as bytes.\nconst ZoneNameEntry kZoneNameEntries[] = {\n";
    for (const Entry& e : entries)
        s << "    {" << Quoted(e.key) << ", ZoneNameKind::" << kKindNames[e.kind] << ", "
          << (e.ofZone ? "true" : "false") << ", " << (e.ofZone ? zoneIndex[e.target] : metazoneIndex[e.target])
          << "},\n";
    s << "};\nconst std::size_t kZoneNameEntryCount = " << entries.size() << ";\n\n} // namespace tarnik::detail\n";
    return s.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: tarnik_zone_names OUT.cpp CLDR_COMMON_DIR ZONEINFO_DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path cldr = argv[2], zoneinfo = argv[3];
    const ZoneKnown known = [&](const std::string& zone) { return std::filesystem::is_regular_file(zoneinfo / zone); };
    Metazones metazones;
    if (!ReadMetazones(cldr / "supplemental/metaZones.xml", known, metazones))
        return Fail("cannot read " + (cldr / "supplemental/metaZones.xml").string());
    Regions regions;
    if (!ReadRegions(zoneinfo / "zone.tab", regions)) return Fail("cannot read " + (zoneinfo / "zone.tab").string());

    std::set<Entry> entries;
    // zh_Hant_HK inherits what it does not say from zh_Hant.
    const std::vector<std::vector<const char*>> locales = {{"zh"}, {"zh_Hant"}, {"zh_Hant", "zh_Hant_HK"}, {"en"}};
    for (const auto& chain : locales) {
        LocaleNames names;
        for (const char* locale : chain)
            if (!ReadLocale(cldr / "main" / (std::string(locale) + ".xml"), names))
                return Fail("cannot read " + (cldr / "main" / (std::string(locale) + ".xml")).string());
        for (const LocaleNames::Name& n : names.names)
            if (n.ofZone ? known(n.target) : metazones.uses.count(n.target) != 0)
                entries.insert({Lower(n.text), n.kind, n.ofZone, n.target});
        if (names.regionFormat.find("{0}") == std::string::npos)
            return Fail("no regionFormat for " + std::string(chain.back()));
        AddLocationNames(names, std::string(chain.back()) == "en", metazones, regions, known, entries);
    }
    if (entries.size() < 1000 || metazones.uses.size() < 100) return Fail("too few zone names in " + cldr.string());

    std::ofstream out(argv[1], std::ios::binary);
    out << TableSource(metazones, entries);
    out.close();
    if (!out) return Fail(std::string("cannot write ") + argv[1]);
    return 0;
}
