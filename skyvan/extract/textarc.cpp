/*
 * Splits header lines into blank-delimited fields, reads numbers from record fields and writes the
 * readers' messages. def256 records column positions, which getfld then uses to cut the text, so
 * both must be given the same line.
 */
#include "skyvan/extract/textarc.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

int def256(State& s, int n, std::string_view line, HeaderFields& f)
{
    // Limits the scan to the text present; a negative n scans nothing.
    const std::size_t len = std::min(line.size(), static_cast<std::size_t>(std::max(n, 0)));
    f.count = 0;
    std::size_t i = 0;
    while (i < len && f.count < HeaderFields::MAX) {
        while (i < len && line[i] == ' ') ++i;
        if (i >= len) break;
        const std::size_t b = i;
        while (i < len && line[i] != ' ') ++i;
        // Columns are stored 1-based and inclusive: in "AB 123" the second field gets first 4 and
        // last 6.
        f.first[static_cast<std::size_t>(f.count)] = static_cast<int>(b) + 1;
        f.last[static_cast<std::size_t>(f.count)] = static_cast<int>(i);
        ++f.count;
    }
    // The fields found are still stored and counted, so the caller has to look at the count or the
    // path status.
    if (f.count < 5) {
        errhdl(s, 0, "SF", "E45", "DEF256", " NO DATA FIELDS DEFINED FOR SAMSON FILE");
        s.run.PATHSTAT[SURFACE - 1] = -1;
    }
    return f.count;
}

void getfld(std::string_view line, HeaderFields& f)
{
    for (int i = 0; i < f.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Entries of FIELD beyond f.count keep their earlier text.
        const auto b = static_cast<std::size_t>(f.first[k] - 1), e = static_cast<std::size_t>(f.last[k]);
        f.FIELD[k] = common::fit(line.substr(b, e - b), HeaderFields::WIDTH);
    }
}

void textarc_say(State& s, std::string_view modnam, long long key, std::string_view code, std::string_view fmt,
                 std::initializer_list<platform::Value> items)
{
    errhdl(s, key, "SURFACE", code, modnam, common::write_text<120>(s.io.formats, fmt, items).view());
}

Field read_number(State& s, std::string_view field, float& v)
{
    if (common::is_blank(field)) return Field::blank;
    // With no decimals in the format, "125" reads as 125, while a written decimal point is kept.
    const std::string fmt = "(F" + std::to_string(field.size()) + ".0)";
    return platform::ok(platform::read_internal(s.io.formats, field, fmt, {v})) ? Field::value : Field::bad;
}

bool warn_date_range(State& s, std::string_view modnam, long long key, int yyyymmdd, int from, int to)
{
    TextArchive& t = s.textarc;
    // False also comes back for a date outside the range once the warning has been given, so it
    // does not prove the date valid.
    if (t.RANGE_WARNED || (yyyymmdd >= from && yyyymmdd <= to)) return false;
    t.RANGE_WARNED = true;
    textarc_say(s, modnam, key, "W40", "(' SURFACE observations are outside range of valid dates for ',A,' format: ',I8,'-',I8)",
                {common::trimr(s.archives.SF_FORMAT), from, to});
    textarc_say(s, modnam, key, "W40", "('  Cloud cover will be set to missing for ASOS records!')");
    return true;
}

}  // namespace skyvan
