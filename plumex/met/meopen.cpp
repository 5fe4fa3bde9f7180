#include "plumex/met/meopen.hpp"

#include <array>
#include <string>
#include <string_view>

#include "common/nint.hpp"
#include "common/parse.hpp"
#include "plumex/framework/calendar.hpp"
#include "plumex/framework/filelist.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/slots.hpp"
#include "plumex/met/metrec.hpp"
#include "plumex/met/pflcnv.hpp"

namespace plumex {

namespace {

constexpr std::size_t HEADER_LENGTH = 256;  // the part of the header that is read

bool contains(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

// count characters of text from position at, as far as the text goes.
std::string_view part(std::string_view text, std::size_t at, std::size_t count)
{
    return at < text.size() ? text.substr(at, count) : std::string_view{};
}

// Connects a met file for reading (named at its record, and again here);
// false after E500 or E501 with detail.
bool open_met_file(const Record& r, const Text<200>& name, int unit, std::string_view detail)
{
    return open_input(r, unit, name, detail, detail);
}

// The speed threshold of the THRESH_1MIN word: the first word between the
// first "=" and the first "m/s", at most 6 characters (blank without them).
std::string_view threshold_word(std::string_view header)
{
    const std::size_t eq = header.find('='), ms = header.find("m/s");
    if (eq == std::string_view::npos || ms == std::string_view::npos || ms <= eq) return {};
    std::string_view text = header.substr(eq + 1, ms - eq - 1);
    const std::size_t b = text.find_first_not_of(" ,");
    if (b == std::string_view::npos) return {};
    text = text.substr(b);
    return text.substr(0, std::min<std::size_t>(text.find_first_of(" ,/"), 6));
}

// The option words of the header, in the order they are looked for.
void option_words(const Record& r, std::string_view header)
{
    State& s = r.s;
    Met& m = s.met;
    if (contains(header, "THRESH_1MIN")) r.warning("186", threshold_word(header));
    if (contains(header, "ADJ_U*")) {
        m.L_ADJUSTAR = true;
        r.warning("187", " ");
        modops(s, 23) = "ADJ_U*";
    }
    if (contains(header, "KOVA")) {
        m.L_KOVA_DATA = true;
        r.warning("182", "  ");
        modops(s, 24) = "KOVA_Data";
        const std::size_t j = header.find("KOVA VERSION");
        m.KOVA_VERSION = j == std::string_view::npos ? std::string_view{} : part(header, j, 27);
    }
    if (contains(header, "BULKRN")) {
        m.L_BULKRN = true;
        if (!m.L_KOVA_DATA) {
            modops(s, 24) = "BULKRN";
            r.warning("181", "in SKYVAN");
        } else {
            r.warning("181", "with KOVA");
        }
    }
    m.L_CCVR_SUB = contains(header, "CCVR_Sub");
    m.L_TEMP_SUB = contains(header, "TEMP_Sub");
}

// The version rules: the screening data and option go together, and a
// numeric version must be 14134 to 90000 (12345 to 14133 is out of date).
void version_rules(const Record& r)
{
    State& s = r.s;
    const Text<6>& ver = s.hdr.C_METVER;
    const bool screen_data = ver == "SCREEN";
    if (s.opt.SCREEN) {
        if (!screen_data) r.warning("397", ver);
        return;
    }
    if (screen_data) {
        r.warning("398", "        ");
        return;
    }
    int number = 0;
    if (!platform::ok(platform::read_internal(s.io.formats, ver.view(), "(1X,I5)", {number}))) {
        r.warning("396", ver);
        s.met.L_OLDMETVER = true;
    } else if (number < 12345 || number > 90000) {
        r.error("395", r.detail("(2X,I5.5)", {number}));
    } else if (number <= 14133) {
        r.warning("396", r.detail("(2X,I5.5)", {number}));
        s.met.L_OLDMETVER = true;
    }
}

// The header's station ids against those of the runstream.
void station_ids(const Record& r, std::string_view header)
{
    State& s = r.s;
    const Met& m = s.met;
    struct Station {
        std::string_view label;
        int id;
        std::string_view keyword;
    };
    const std::array<Station, 3> stations = {{
        {"SF_ID:", m.IDSURF, "SURFDATA"},
        {"UA_ID:", m.IDUAIR, "UAIRDATA"},
        {"OS_ID:", m.IDSITE, "SITEDATA"},
    }};
    for (const Station& st : stations) {
        if (st.keyword == "SITEDATA" && !given(s, MeSlot::SITEDATA)) continue;
        const HeaderId h = header_station(header, st.label);
        if (common::is_blank(h.text) && st.id != 0) r.warning("531", st.keyword);
        else if (h.id != st.id) r.warning("530", st.keyword);
    }
}

// The header record of the surface file; false when it cannot be read.
bool surface_header(const Record& r)
{
    State& s = r.s;
    Met& m = s.met;
    Header& hdr = s.hdr;
    s.rs.DUMMY = "SURFFILE";
    // The header's first 256 characters, blank-padded; a longer line is
    // not held beyond the length of a met record.
    if (!platform::ok(read_met_record(s, s.fil.MFUNIT))) {
        r.error("510", "SURFFILE");
        return false;
    }
    const std::string header = common::fit(m.METREC, HEADER_LENGTH);

    const std::size_t at = header.find("VERSION:");
    if (at != std::string::npos) {
        hdr.C_METVER = part(header, at + 8, 6);
    } else {
        hdr.C_METVER = part(header, 92, 6);  // where the writer puts it
        if (hdr.C_METVER.blank()) r.error("395", "No Version");
    }
    option_words(r, header);

    std::string alat(10, ' '), alon(10, ' ');
    if (!platform::ok(platform::read_internal(s.io.formats, header, "(2A10)", {alat, alon}))) {
        r.error("510", "SURFFILE");
        return false;
    }
    m.ALAT = alat;
    m.ALON = alon;

    version_rules(r);
    station_ids(r, header);
    dcdlat(s);
    return true;
}

// The first hour of the profile file, read and converted, then the file
// rewound.
void first_profile_hour(const Record& r)
{
    State& s = r.s;
    Met& m = s.met;
    const int unit = s.fil.MPUNIT;
    pflini(s);
    s.rs.DUMMY = "PROFFILE";
    int n = 1;
    while (true) {
        int top = 0;
        const platform::Status st = read_profile_level(s, unit, n, top);
        if (!platform::ok(st)) {
            r.error("510", "PROFFILE");
            // A file that ends inside the hour is read again from its start
            // when the hours are read.
            if (st == platform::Status::end_of_file)
                platform::ignore(s.io.units.rewind(unit),
                                 "fails only on a refused write (recorded) or a closed unit");
            return;
        }
        const auto i = static_cast<std::size_t>(n - 1);
        pflcnv(s, n);
        m.NPLVLS = n;
        m.IFLAG[i] = top;
        const double height = m.PFLHT[i];
        if ((height > 999.0 || height <= 0.0) && !m.L_KOVA_DATA && !m.L_KOVA_PROFILE) {
            r.warning("184", r.detail("('LVL',I2.2,1X,I5,'m')", {n, common::nint(height)}));
            if (top == 1) m.L_KOVA_PROFILE = true;
        }
        if (top != 0) break;
        if (++n > MXPLVL) {
            if (!m.PFLERR) r.error("465", r.detail("(I8)", {MXPLVL}));
            m.PFLERR = true;
            s.msg.RUNERR = true;
            n = MXPLVL;
        }
    }
    platform::ignore(s.io.units.rewind(unit), "fails only on a refused write (recorded) or a closed unit");
}

}  // namespace

HeaderId header_station(std::string_view header, std::string_view label)
{
    HeaderId h;
    const std::size_t k = header.find(label);
    if (k == std::string_view::npos) return h;
    h.text = std::string(part(header, k + 7, 8));
    float value = 0.0f;
    int status = 0;
    common::stonum(h.text, static_cast<int>(h.text.size()), value, status);
    if (status == 1) h.id = common::nint(value);
    return h;
}

void meopen(State& s)
{
    const Record r(s, "MEOPEN");
    const Met& m = s.met;
    const bool surface = open_met_file(r, m.METINP, s.fil.MFUNIT, "SURFFILE");
    const bool profile = open_met_file(r, m.PROINP, s.fil.MPUNIT, "PROFFILE");
    if (surface && !surface_header(r)) return;
    if (profile) first_profile_hour(r);
}

}  // namespace plumex
