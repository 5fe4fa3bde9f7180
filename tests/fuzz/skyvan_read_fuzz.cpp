// The skyvan readers of text that a user supplies, on hostile input. The
// first byte of the input picks the reader (its value modulo the number of
// readers), the rest is the text:
//   0  the ASOS station list that the build turns into the built-in table;
//   1  the upper-air extract file, assessed by the upper-air QA (its QAOUT
//      file, messages and screen lines go to the scratch folder) with
//      every variable audited;
//   2, 3, 4  a raw sounding archive extracted as TD-6201 fixed-blocked,
//      TD-6201 variable-blocked (the blocked record reader rdlrec with
//      both blockings) and FSL, with MODIFY, for station 72201 over
//      1950-2049;
//   5  an ISHD surface archive, read by the ISHD reader for the year 2021
//      in the scratch folder as the current folder (the discard file goes
//      there);
//   6  the surface extract file, shifted to local time by 5 hours, then
//      assessed by the surface QA with every variable audited;
//   7  an onsite DATA file read by osfill: its first two lines are the
//      FORMAT texts of READ records 1 (OSYR OSMO OSDY OSHR WS01 TT01) and
//      2 (WD01 HT01), "FREE" for the free form, the rest the data;
//   8  a HUSWO surface archive (header line and records) of station 94849
//      over 1990-1995;
//   9, 10, 11, 12  a surface archive extracted by getsfc as CD-144 (a
//      record a line), VOKSA, TD-3280 fixed-blocked (two records a block)
//      and TD-3280 variable-blocked, for station 14735 over 1950-2048 with
//      a commissioning date, so that the ASOS paths run too;
//   13  a SAMSON surface archive of station 94846: its two header lines
//      read by setsam, then its records extracted by getsfc over
//      1950-2048.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.hpp"
#include "scratch.hpp"
#include "skyvan/extract/sfqasm.hpp"
#include "skyvan/extract/sfreaders.hpp"
#include "skyvan/extract/uapath.hpp"
#include "skyvan/extract/uaqasm.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/stations.hpp"
#include "skyvan/onsite/stage.hpp"

namespace {

// A fresh run state with its two stage-1 units in the scratch folder
// holding the texts given, and the messages, the screen and the runstream
// copy there too; null when a file cannot be opened.
std::unique_ptr<skyvan::State> stage1_state(int in_unit, std::string_view in_text, int out_unit, std::string_view out_text)
{
    fuzz::clean();
    auto s = std::make_unique<skyvan::State>();
    auto open = [&](int unit, const char* name, std::string_view contents) {
        const auto path = fuzz::scratch() / name;
        std::ofstream(path, std::ios::binary) << contents;
        platform::OpenSpec o;
        o.file = path.string();
        return platform::ok(s->io.units.open(unit, o));
    };
    s->units.IPRT = 99;
    if (!open(in_unit, "input", in_text) || !open(out_unit, "output", out_text) || !open(s->units.IMSG, "messages", "") ||
        !open(s->units.IPRT, "screen", "") || !open(s->units.DEV70, "dev70", "")) {
        return nullptr;
    }
    s->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
    return s;
}

void upperair_extract(std::string_view text)
{
    const skyvan::Units u;
    auto s = stage1_state(u.UA_EXTRACT, text, u.UA_QAOUT, "*  UPPERAIR\n");
    if (!s) return;
    for (int v = 1; v <= 10; ++v) s->qaaudit.ua_flag(v) = 1;  // every check and gradient runs
    int istat = 0;
    skyvan::uaqasm(*s, istat);
}

void sounding_archive(std::string_view text, const char* format)
{
    auto s = stage1_state(skyvan::Archives{}.UA_UNIT, text, skyvan::Units{}.UA_EXTRACT, "");
    if (!s) return;
    s->run.STATUS(skyvan::UPPERAIR, skyvan::DATA) = 2;
    s->run.STATUS(skyvan::UPPERAIR, skyvan::MODIFY) = 2;
    s->archives.UA_FORMAT = format;
    s->archives.UA_BLKF = 1;
    s->upperair.UASTATION = "00072201";
    auto& p = s->path(skyvan::UPPERAIR);
    p.YR1 = 1950, p.MO1 = 1, p.DY1 = 1, p.YR2 = 2048, p.MO2 = 12, p.DY2 = 31;
    p.TADJ = 5;
    int istat = 0;
    skyvan::uaext(*s, istat);
}

void ishd_archive(std::string_view text)
{
    const fuzz::Home home;
    std::filesystem::current_path(fuzz::scratch());
    auto s = stage1_state(skyvan::Archives{}.SF_UNIT, text, skyvan::Units{}.SF_EXTRACT, "");
    if (!s) return;
    s->path(skyvan::SURFACE).SITEID = "00164   ";
    skyvan::chrond(*s, "SURFACE", 2021, 1, s->surface.WINDOW_START);
    skyvan::chrond(*s, "SURFACE", 2021, 365, s->surface.WINDOW_END);
    int nrec = 0, istat = 0;
    skyvan::rdishd(*s, nrec, istat);
}

void huswo_archive(std::string_view text)
{
    auto s = stage1_state(skyvan::Archives{}.SF_UNIT, text, skyvan::Units{}.SF_EXTRACT, "");
    if (!s) return;
    s->path(skyvan::SURFACE).SITEID = "94849   ";
    s->archives.SF_FORMAT = "HUSWO";
    skyvan::chrond(*s, "SURFACE", 1990, 1, s->surface.WINDOW_START);
    skyvan::chrond(*s, "SURFACE", 1995, 365, s->surface.WINDOW_END);
    int nrec = 0, istat = 0;
    skyvan::sethus(*s, istat);
    if (istat == 0) skyvan::rdhusw(*s, nrec, istat);
}

void samson_archive(std::string_view text)
{
    auto s = stage1_state(skyvan::Archives{}.SF_UNIT, text, skyvan::Units{}.SF_EXTRACT, "");
    if (!s) return;
    s->path(skyvan::SURFACE).SITEID = "94846   ";
    s->archives.SF_FORMAT = "SAMSON";
    skyvan::chrond(*s, "SURFACE", 1950, 1, s->surface.WINDOW_START);
    skyvan::chrond(*s, "SURFACE", 2048, 366, s->surface.WINDOW_END);
    int nrec = 0, istat = 0;
    skyvan::setsam(*s, istat);
    if (istat == 0) skyvan::getsfc(*s, istat, 140, nrec, 140, 140, 140, 1);
}

void surface_extract(std::string_view text)
{
    const skyvan::Units u;
    auto s = stage1_state(u.SF_EXTRACT, text, u.SF_QAOUT, "*  SURFACE\n");
    if (!s) return;
    s->run.PATHSTAT[skyvan::SURFACE - 1] = 3;
    skyvan::sfqatm(*s, 5);
    s->qaaudit.SFAUD.fill(1);  // every check runs
    int istat = 0;
    skyvan::sfqasm(*s, istat);
}

void onsite_data(std::string_view text)
{
    std::array<std::string, 2> formats;
    for (std::string& f : formats) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        f = std::string(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    const skyvan::Units u;
    auto s = stage1_state(u.OS_DATA, text, u.OS_QAOUT, "");
    if (!s) return;
    skyvan::Onsite& o = s->onsite;
    o.NREAD = 2;
    o.NDATE = 4;
    o.NLEV = 1;
    o.OSDNUM[0] = 6;
    o.OSDNUM[1] = 2;
    const std::array<int, 6> first = {54, 53, 52, 55, 23, 21};
    for (int j = 1; j <= 6; ++j) {
        o.OSDVAR(1, j) = first[static_cast<std::size_t>(j - 1)];
        o.OSDLEV(1, j) = j > 4 ? 1 : 0;
    }
    o.OSDVAR(2, 1) = 22;
    o.OSDVAR(2, 2) = 15;
    o.OSDLEV(2, 1) = o.OSDLEV(2, 2) = 1;
    for (std::size_t i = 0; i < 2; ++i) {
        o.OSFRMT[i] = common::fit(common::same(formats[i], "FREE") ? std::string_view("*") : std::string_view(formats[i]), 132);
    }
    int kount = 0, istat = 0;
    for (int n = 0; n < 100000 && istat == 0; ++n) skyvan::osfill(*s, skyvan::ONSITE, kount, u.OS_DATA, istat);
}

void card_archive(std::string_view text, const char* format, int lrec, int lrecl, int lblk, int lbuf, int nhrs)
{
    auto s = stage1_state(skyvan::Archives{}.SF_UNIT, text, skyvan::Units{}.SF_EXTRACT, "");
    if (!s) return;
    s->archives.SF_FORMAT = format;
    s->path(skyvan::SURFACE).SITEID = "00014735";
    s->path(skyvan::SURFACE).TADJ = 5;
    skyvan::chrond(*s, "SURFACE", 1950, 1, s->surface.WINDOW_START);
    skyvan::chrond(*s, "SURFACE", 2048, 366, s->surface.WINDOW_END);
    s->asos.SEARCHED = s->asos.FOUND = true;
    s->asos.COMMISSIONED = 19900101;
    int nrec = 0, istat = 0;
    skyvan::getsfc(*s, istat, lrec, nrec, lrecl, lblk, lbuf, nhrs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 14) {
    case 1:
        upperair_extract(text);
        break;
    case 2:
        sounding_archive(text, "6201FB");
        break;
    case 3:
        sounding_archive(text, "6201VB");
        break;
    case 4:
        sounding_archive(text, "FSL");
        break;
    case 5:
        ishd_archive(text);
        break;
    case 6:
        surface_extract(text);
        break;
    case 7:
        onsite_data(text);
        break;
    case 8:
        huswo_archive(text);
        break;
    case 9:
        card_archive(text, "CD144", 80, 80, 80, 80, 1);
        break;
    case 10:
        card_archive(text, "VOKSA", 28, 28, 28, 28, 1);
        break;
    case 11:
        card_archive(text, "3280FB", 318, 318, 636, 636, 24);
        break;
    case 12:
        card_archive(text, "3280VB", 1230, 0, 0, 12000, 24);
        break;
    case 13:
        samson_archive(text);
        break;
    default: {
        std::vector<skyvan::StationLine> lines;
        std::string error;
        skyvan::read_station_file(text, lines, error);
        break;
    }
    }
    return 0;
}
