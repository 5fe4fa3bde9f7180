/*
 * Checks the text that skyvan::mpout and its helpers write for one day: the header line, the
 * hourly surface records, the profile records, the debug tables and the messages. Most tests share
 * a fixture that opens both output units and resets the day; a test then overrides some values,
 * calls out() and reads the files back. Records are compared as whole strings, so blanks and
 * column positions count as much as the numbers. The MpoutRun tests instead write a small merged
 * file and a job, run the program through run_skyvan and look at the same two outputs.
 */
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/format.hpp"

#include "skyvan/metprep/mpout.hpp"
#include "skyvan/metprep/mppbl.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::ONSITE;
using skyvan::SURFACE;
using skyvan::UPPERAIR;

class MpoutTest : public SkyvanTest {
protected:
    // The date is set before reset_day and survives it: the records still begin " 8  2 29  60".
    // The station ids are padded to eight characters because the header shows them in fixed
    // eight-column fields.
    void SetUp() override
    {
        SkyvanTest::SetUp();
        open_new(skyvan::SURFACE_FILE_UNIT, "surface.out");
        open_new(skyvan::PROFILE_FILE_UNIT, "profile.out");
        s->path(UPPERAIR).SITEID = "UA000001";
        s->path(SURFACE).SITEID = "03860   ";
        s->path(ONSITE).SITEID = "        ";
        auto& d = s->day;
        d.MPYR = 8;
        d.MPMO = 2;
        d.MPDY = 29;
        // February 29 is day 31 + 29 = 60. The message prefix "   80229" comes from this same
        // date, so changing it breaks the expected messages as well as the records.
        d.MPJDY = 60;
        skyvan::reset_day(*s);
        for (int h = 1; h <= 24; ++h) {
            // SFOBS holds temperature in tenths, so 999 appears as 99.90 in a profile record that
            // uses NWS data. The 'N' keeps wind_flag from answering ADJ unless a test sets another
            // letter.
            s->mrday.SFOBS(h, skyvan::TMPD) = 999;
            s->mrday.asos(h) = 'N';
        }
    }
    // The unit stays open while its file is read, so it is flushed first; otherwise buffered
    // records could be absent from what read_lines sees. More output can follow, as DebugTables
    // does.
    std::vector<std::string> file(const char* name, int unit)
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(unit)));
        return read_lines(dir / name);
    }
    std::vector<std::string> surface() { return file("surface.out", skyvan::SURFACE_FILE_UNIT); }
    std::vector<std::string> profile() { return file("profile.out", skyvan::PROFILE_FILE_UNIT); }
    // For days expected to succeed: the status goes in as 2 and must come back unchanged. A test
    // that expects STAGE_ERROR calls mpout itself.
    void out()
    {
        int st = 2;
        skyvan::mpout(*s, st);
        EXPECT_EQ(st, 2);
    }
    // Tower level lev of every hour: height, direction, speed, temperature, SA, SW.
    void level(int lev, std::vector<float> v)
    {
        using namespace skyvan;
        // The order here must match the order of v, and v needs at least six values, since v[k] is
        // read without a bounds check.
        const int vars[] = {HT, WD, WS, TT, SA, SW};
        for (int h = 1; h <= 24; ++h) {
            for (int k = 0; k < 6; ++k) s->onsite.OSVOBS(h, lev, vars[k]) = v[static_cast<std::size_t>(k)];
        }
    }
};

// Columns 1-98 of the header line.
std::string header_start()
{
    // The widths add up as 2+8+2+8+8 = 28 for the position, three id groups of 17 each up to 79,
    // then 5 blanks and 14 characters of version, which makes 98.
    return std::string("  ") + "  38.37N" + "  " + "  82.55W" + std::string(8, ' ') + "  UA_ID: UA000001" +
           "  SF_ID: 03860   " + "  OS_ID:         " + std::string(5, ' ') + "VERSION: 18081";
}

// Each case appends one more header to the same file, so the file ends up with one line per case
// in the order of the list.
TEST_F(MpoutTest, HeaderLine)
{
    const std::string kova_version = "PROGNOSTIC MET TOOL VERSION 2.1         ";
    struct Case {
        int adj, bulkrn, kova, thresh, ccsub, ccnopers, ttsub, ttnopers;
        std::string tail;
    };
    // The two substitution words share 19 columns, blank where nothing applies. A NOPERS switch
    // counts only together with its SUB switch: the last case sets both NOPERS switches alone and
    // gets 19 blanks. In the fifth case TTNoPers stands alone and moves into the first position.
    // With no option before them, the words are preceded by two extra blanks.
    const std::vector<Case> cases = {
        {0, 1, 0, 0, 1, 0, 1, 0, "  BULKRN  CCVR_Sub TEMP_Sub"},
        {0, 0, 0, 0, 1, 1, 0, 0, "    CCNoPers" + std::string(9, ' ')},
        {0, 0, 0, 0, 1, 0, 1, 0, "    CCVR_Sub TEMP_Sub"},
        {1, 1, 1, 1, 1, 0, 1, 0, "   THRESH_1MIN =  0.40 m/s;  ADJ_U*  BULKRN/KOVA  CCVR_Sub TEMP_Sub  KOVA " + kova_version},
        {0, 1, 1, 0, 0, 0, 1, 1, "  BULKRN/KOVA  TTNoPers           KOVA " + kova_version},
        {1, 0, 1, 0, 1, 0, 1, 1, "  ADJ_U*  CCVR_Sub TTNoPers"},  // KOVA without BULKRN changes nothing
        {0, 0, 0, 1, 0, 0, 0, 0, "   THRESH_1MIN =  0.40 m/s;" + std::string(19, ' ')},
        {1, 1, 0, 0, 0, 1, 0, 1, "  ADJ_U*  BULKRN" + std::string(19, ' ')},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        auto& m = s->metprep;
        m.STBADJUST = c.adj;
        m.STBBULKRN = c.bulkrn;
        m.THR1MGIVEN = c.thresh;
        m.THRSPD1M = 0.4F;
        m.CCVRSUB = c.ccsub;
        m.CCVRNOPERS = c.ccnopers;
        m.TEMPSUB = c.ttsub;
        m.TEMPNOPERS = c.ttnopers;
        s->sfchar.KOVADATA = c.kova;
        s->sfchar.KOVAVERS = kova_version;
        skyvan::sfc_header(*s, "  38.37N", "  82.55W");
        expected.push_back(header_start() + c.tail);
    }
    const auto lines = surface();
    EXPECT_EQ(lines, expected);
    // Stops the test here if a header is absent, because the checks below index into lines.
    ASSERT_EQ(lines.size(), cases.size());
    // The fourth case has each optional part: 98 columns of start, 27 for the threshold, 8 for
    // ADJ_U*, 13 for BULKRN/KOVA, 19 for the substitution words, 7 for the KOVA label and 40 for
    // the padded version text, 212 together.
    EXPECT_EQ(lines[3].size(), 212u);
    EXPECT_EQ(lines[0].substr(2, 8), "  38.37N");
    // substr counts from zero, so offset 37 is column 38: 28 columns of position and the 9
    // characters of "  UA_ID: " come before it.
    EXPECT_EQ(lines[0].substr(37, 8), "UA000001");
    EXPECT_EQ(lines[0].substr(54, 8), "03860   ");
    EXPECT_EQ(lines[0].substr(84, 14), "VERSION: 18081");
}

// Shared by the fixture test and the first whole-program run, so a day reset in memory and a day
// read without observations must give the same 176 columns. NoSubs, rather than blanks, appears
// because at least one of CCVRSUB and TEMPSUB is on in both.
const std::string RESET_HOUR_24 =
    " 8  2 29  60 24 -999.0 -9.000 -9.000 -9.000 -999. -999. -99999.0 -9.0000  -9.00  -9.00  999.00  999.0   -9.0"
    "  999.0   -9.0  9999  -9.00   999. 99999.    99 NAD     NoSubs      ";

TEST_F(MpoutTest, ResetDayWritesMissingHoursAndNwsProfiles)
{
    // The day before left values everywhere, precipitation among them.
    auto& d = s->day;
    for (int h = 1; h <= 24; ++h) {
        d.HFLUX(h) = 50.0F;
        d.T(h) = 280.0F;
        d.IPCODE(h) = 11;
        d.PAMT(h) = 2.5F;
        d.DEWPT(h) = 270.0F;
        d.SFWNDFLG(h) = 1;
        d.ICCVSUB(h) = 1;
    }
    // This second reset has to wipe the values just stored; a 50.0 or 280.0 left behind would show
    // up in the hour 24 record below.
    skyvan::reset_day(*s);
    // The dew point has no field in the surface record, so it is checked in the day itself.
    EXPECT_EQ(d.DEWPT(24), 999.0F);
    // With no tower data, this switch yields one profile level per hour at NWSWINDHT, hence 24
    // profile lines. That single level is also the top one, which is why its flag is 1.
    s->metprep.REFSUBNWS = 1;
    s->metprep.NWSWINDHT = 10.0F;
    out();
    const auto lines = surface();
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[23], RESET_HOUR_24);
    EXPECT_EQ(lines[23].size(), 176u);
    EXPECT_EQ(lines[0].substr(0, 16), " 8  2 29  60  1 ");
    const auto prof = profile();
    ASSERT_EQ(prof.size(), 24u);
    EXPECT_EQ(prof[23], " 8  2 29 24    10.0 1   999.0   999.00    99.90    99.00    99.00");
    EXPECT_TRUE(messages().empty());  // no onsite data: no note
}

// A one-digit year is padded with a blank, not a zero, in both files. Years of more than two
// digits are the subject of the last test.
TEST_F(MpoutTest, YearIsWrittenWithTwoDigits)
{
    s->day.MPYR = 5;
    s->metprep.REFSUBNWS = 1;
    out();
    EXPECT_EQ(surface()[0].substr(0, 3), " 5 ");
    EXPECT_EQ(profile()[0].substr(0, 3), " 5 ");
}

// NWS data replaces a tower profile hour by hour, and in this test only hour 7 qualifies. The flag
// after the height is 1 on the top level of an hour and 0 below it.
TEST_F(MpoutTest, OnsiteTowerProfiles)
{
    s->stations.OSDATA = true;
    s->metprep.REFSUBNWS = 1;
    s->metprep.NWSWINDHT = 6.1F;
    s->onsite.NLEV = 3;
    level(1, {10.0F, 180.0F, 2.5F, 15.25F, 12.0F, 0.35F});
    level(2, {50.0F, 185.0F, 4.0F, 14.5F, 99.0F, 99.0F});
    level(3, {100.0F, 190.0F, 5.75F, 13.0F, 8.5F, 0.5F});
    // Hour 7: every tower value missing.
    for (int lev = 1; lev <= 3; ++lev) {
        using namespace skyvan;
        // The heights keep their values, so an hour counts as missing by its observations and not
        // by its heights.
        for (int v : {WD, WS, TT, SA, SW}) s->onsite.OSVOBS(7, lev, v) = s->onsite.tower_missing(v);
    }
    s->day.WDIR(7) = 220.0F;
    s->day.WSPD(7) = 3.6F;
    // Tenths of a degree: -52 becomes -5.20 in the substituted record.
    s->mrday.SFOBS(7, skyvan::TMPD) = -52;
    out();
    const auto prof = profile();
    // The 23 hours with tower data give three lines each and hour 7 gives one, 70 in total. Hours
    // 1 to 6 fill indexes 0 to 17, so hour 7 is at 18 and hour 8 starts at 19.
    ASSERT_EQ(prof.size(), 23u * 3u + 1u);
    EXPECT_EQ(prof[0], " 8  2 29  1    10.0 0   180.0     2.50    15.25    12.00     0.35");
    EXPECT_EQ(prof[1], " 8  2 29  1    50.0 0   185.0     4.00    14.50    99.00    99.00");
    EXPECT_EQ(prof[2], " 8  2 29  1   100.0 1   190.0     5.75    13.00     8.50     0.50");
    EXPECT_EQ(prof[18], " 8  2 29  7     6.1 1   220.0     3.60    -5.20    99.00    99.00");
    EXPECT_EQ(prof[19].substr(0, 22), " 8  2 29  8    10.0 0 ");
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "   80229 METPREP    I71  MPOUT  : NWS data subst'd for ONSITE profile at HR:  07"});
}

// REFSUBNWS is not set here, so an hour whose tower values are all missing still gets its two
// levels, 24 * 2 = 48 lines, and no I71 note is issued.
TEST_F(MpoutTest, TowerWithoutSubstitutionKeepsMissingCodes)
{
    s->stations.OSDATA = true;
    s->onsite.NLEV = 2;
    level(1, {10.0F, 999.0F, 99.0F, 99.0F, 99.0F, 99.0F});
    level(2, {60.0F, 999.0F, 99.0F, 99.0F, 99.0F, 99.0F});
    out();
    const auto prof = profile();
    ASSERT_EQ(prof.size(), 48u);
    EXPECT_EQ(prof[1], " 8  2 29  1    60.0 1   999.0    99.00    99.00    99.00    99.00");
    EXPECT_TRUE(messages().empty());
}

TEST_F(MpoutTest, WindAndSubstitutionFlags)
{
    auto& d = s->day;
    struct Wind {
        char asos;
        int adj, os, a1, sfc, kova;
        const char* flag;
    };
    // ADJ needs ASOSADJ on and a station letter other than 'N'; both 'A' and 'a' qualify. The
    // source follows the dash: onsite wins when the surface flag is set too, and no flag at all
    // leaves NAD with blanks. KOVADATA turns the surface case into KOVA-OS. Each text is seven
    // characters, the width of its A7 field.
    for (const Wind& w : std::vector<Wind>{{'A', 1, 0, 0, 1, 0, "ADJ-SFC"}, {'a', 1, 0, 1, 0, 0, "ADJ-A1 "},
                                           {'A', 0, 0, 0, 1, 0, "NAD-SFC"}, {'N', 1, 0, 0, 1, 0, "NAD-SFC"},
                                           {'A', 1, 1, 0, 1, 0, "NAD-OS "}, {'A', 1, 0, 0, 0, 0, "NAD    "},
                                           {'N', 1, 0, 1, 0, 0, "NAD-A1 "}, {'A', 1, 0, 0, 1, 1, "KOVA-OS"}}) {
        // Each setting is written again for each case, so nothing carries over from the case
        // before.
        s->mrday.asos(3) = w.asos;
        s->metprep.ASOSADJ = w.adj;
        d.OSWNDFLG(3) = w.os;
        d.A1WNDFLG(3) = w.a1;
        d.SFWNDFLG(3) = w.sfc;
        s->sfchar.KOVADATA = w.kova;
        EXPECT_EQ(skyvan::wind_flag(*s, 3), w.flag) << w.flag;
    }
    struct Subs {
        int tsub, tnoper, csub, cnoper, ccvrsub, tempsub;
        const char* flags;
    };
    // A substitution outranks a failed persistence for the same variable: temperature with both
    // flags gives Sub_TT. When no hourly flag is set, NoSubs appears if either switch is on and
    // twelve blanks if both are off.
    for (const Subs& c : std::vector<Subs>{{1, 0, 1, 0, 1, 1, "Sub_CC-TT   "}, {1, 0, 0, 1, 1, 1, "NoPersC_SubT"},
                                           {1, 1, 0, 0, 1, 1, "Sub_TT      "}, {0, 1, 1, 0, 1, 1, "SubC-NoPersT"},
                                           {0, 1, 0, 1, 1, 1, "NoPers_CC-TT"}, {0, 1, 0, 0, 1, 1, "NoPers_TT   "},
                                           {0, 0, 1, 1, 1, 1, "Sub_CC      "}, {0, 0, 0, 1, 1, 1, "NoPers_CC   "},
                                           {0, 0, 0, 0, 0, 1, "NoSubs      "}, {0, 0, 0, 0, 1, 0, "NoSubs      "},
                                           {0, 0, 0, 0, 0, 0, "            "}}) {
        d.ITMPSUB(3) = c.tsub;
        d.ITMPNOPER(3) = c.tnoper;
        d.ICCVSUB(3) = c.csub;
        d.ICCVNOPER(3) = c.cnoper;
        s->metprep.CCVRSUB = c.ccvrsub;
        s->metprep.TEMPSUB = c.tempsub;
        EXPECT_EQ(skyvan::substitution_flags(*s, 3), c.flags) << c.flags;
    }
}

// A field of a record: its first column and edit descriptor, as the
// record layouts give them.
struct Column {
    // Counted from 1, as in the record layouts; laid_out subtracts 1 to get a string offset.
    std::size_t first;
    std::string_view edit;
};
// The order must match hourly_values, and the failure cases further down refer to fields by their
// index here, for example 5 for HFLUX and 23 for P. The last field starts at 165 and is 12 wide,
// which ends the record at 176.
const std::vector<Column> HOURLY_COLUMNS = {
    {1, "(I2)"},     {4, "(I2)"},     {7, "(I2)"},     {10, "(I3)"},    {14, "(I2)"},    {17, "(F6.1)"},
    {24, "(F6.3)"},  {31, "(F6.3)"},  {38, "(F6.3)"},  {45, "(F5.0)"},  {51, "(F5.0)"},  {57, "(F8.1)"},
    {66, "(F7.4)"},  {74, "(F6.2)"},  {81, "(F6.2)"},  {88, "(F7.2)"},  {96, "(F6.1)"},  {103, "(F6.1)"},
    {110, "(F6.1)"}, {117, "(F6.1)"}, {124, "(I5)"},   {130, "(F6.2)"}, {137, "(F6.0)"}, {144, "(F6.0)"},
    {151, "(I5)"},   {157, "(A7)"},   {165, "(A12)"}};
// The I1 field at column 21 is the top-level flag. The last field starts at 58 and is 8 wide, so
// the record ends at 65.
const std::vector<Column> PROFILE_COLUMNS = {{1, "(I2)"},    {4, "(I2)"},    {7, "(I2)"},    {10, "(I2)"},
                                             {13, "(F7.1)"}, {21, "(I1)"},   {23, "(F7.1)"}, {31, "(F8.2)"},
                                             {40, "(F8.2)"}, {49, "(F8.2)"}, {58, "(F8.2)"}};

// The record of width columns that holds each value formatted on its own
// under its field's edit descriptor, at the field's columns.
std::string laid_out(platform::FormatCache& formats, std::size_t width, const std::vector<Column>& columns,
                     const std::vector<platform::Value>& values)
{
    std::string rec(width, ' ');
    // A list of the wrong length is reported here, and the loop stops at the shorter of the two
    // instead of reading past an end.
    EXPECT_EQ(values.size(), columns.size());
    for (std::size_t k = 0; k < columns.size() && k < values.size(); ++k) {
        std::string field = platform::format_records(formats, columns[k].edit, {values[k]});
        field.pop_back();  // the record's end
        // As many characters are replaced as are inserted, so the record keeps its width and the
        // gaps between fields stay blank.
        rec.replace(columns[k].first - 1, field.size(), field);
    }
    return rec;
}

// The values of the hourly record of hour h, in the order of its fields.
std::vector<platform::Value> hourly_values(const skyvan::MetDay& d, int h, const std::string& wind,
                                           const std::string& subs)
{
    return {d.MPYR,      d.MPMO,    d.MPDY,     d.MPJDY,     h,         d.HFLUX(h), d.USTAR(h),
            d.WSTAR(h),  d.VPTG(h), d.ZICONV(h), d.ZIMECH(h), d.MOL(h),  d.Z0(h),    d.BOWEN(h),
            d.ALBEDO(h), d.WSPD(h), d.WDIR(h),  d.ZREF(h),   d.T(h),    d.ZTREF(h), d.IPCODE(h),
            d.PAMT(h),   d.RH(h),   d.P(h),     d.CCVR(h),   wind,      subs};
}

// Every field, at its widest values that still fit (some only after
// rounding to the field's decimals), is written at its columns as its
// edit descriptor writes the value on its own, with no message.
TEST_F(MpoutTest, EachFieldIsWrittenAtItsColumnsAsItsOwnEditWritesIt)
{
    auto& d = s->day;
    d.MPJDY = 366;
    // Hour 1 the widest positive values, hour 2 the widest negative ones,
    // hour 3 everyday values; the others as the day's reset left them.
    const std::vector<std::vector<float>> reals = {
        {9999.94F, 99.9994F, 99.999F, 99.9994F, 9999.4F, 9999.4F, 999999.94F, 99.99994F, 999.994F, 999.994F,
         9999.994F, 9999.94F, 9999.94F, 9999.94F, 9999.94F, 999.994F, 99999.4F, 99999.4F},
        {-999.04F, -9.9994F, -9.999F, -9.9994F, -999.4F, -999.4F, -99999.94F, -9.99994F, -99.994F, -99.994F,
         -999.994F, -999.94F, -999.94F, -999.94F, -999.94F, -99.994F, -9999.4F, -9999.4F},
        {-41.6F, 0.398F, 1.25F, 0.005F, 1040.0F, 603.0F, 134.8F, 0.1F, 1.0F, 0.18F, 4.96F, 268.0F, 10.0F,
         286.2F, 2.0F, 0.25F, 60.0F, 995.0F}};
    // IPCODE and CCVR are integers and cannot go through the float pointers below, so their values
    // are kept apart. 99999 and -9999 each fill the five columns of I5.
    const std::vector<std::pair<int, int>> codes = {{99999, 99999}, {-9999, -9999}, {11, 4}};
    for (int h = 1; h <= 3; ++h) {
        const std::vector<float>& v = reals[static_cast<std::size_t>(h - 1)];
        // The order of these 18 pointers must match the columns of reals; a swap would put a value
        // into a field of another width.
        float* fields[] = {&d.HFLUX(h), &d.USTAR(h), &d.WSTAR(h),  &d.VPTG(h),  &d.ZICONV(h), &d.ZIMECH(h),
                           &d.MOL(h),   &d.Z0(h),    &d.BOWEN(h),  &d.ALBEDO(h), &d.WSPD(h),   &d.WDIR(h),
                           &d.ZREF(h),  &d.T(h),     &d.ZTREF(h),  &d.PAMT(h),   &d.RH(h),     &d.P(h)};
        for (std::size_t k = 0; k < v.size(); ++k) *fields[k] = v[k];
        d.IPCODE(h) = codes[static_cast<std::size_t>(h - 1)].first;
        d.CCVR(h) = codes[static_cast<std::size_t>(h - 1)].second;
    }
    s->stations.OSDATA = true;
    s->onsite.NLEV = 2;
    // These values stay within their fields after rounding: 99999.94 becomes 99999.9 in F7.1,
    // seven characters, and 99999.99 fills the eight of F8.2.
    level(1, {99999.94F, 9999.94F, 99999.994F, 99999.99F, 99999.99F, 99999.99F});
    level(2, {-9999.94F, -9999.94F, -9999.994F, -9999.99F, -9999.99F, -9999.99F});
    out();
    EXPECT_TRUE(messages().empty());
    const auto sfc = surface();
    ASSERT_EQ(sfc.size(), 24u);
    for (int h = 1; h <= 24; ++h) {
        SCOPED_TRACE(h);
        const std::string wind = skyvan::wind_flag(*s, h), subs = skyvan::substitution_flags(*s, h);
        EXPECT_EQ(sfc[static_cast<std::size_t>(h - 1)],
                  laid_out(s->io.formats, 176, HOURLY_COLUMNS, hourly_values(d, h, wind, subs)));
    }
    // The records above are compared with text that comes from platform::format_records itself.
    // These literal checks tie the result to plain characters: 9999.94 must read 9999.9 in columns
    // 17 to 22.
    EXPECT_EQ(sfc[0].substr(16, 6), "9999.9");
    EXPECT_EQ(sfc[1].substr(56, 8), "-99999.9");
    const auto prof = profile();
    ASSERT_EQ(prof.size(), 48u);
    const auto& o = s->onsite;
    using namespace skyvan;
    for (int h = 1; h <= 24; ++h) {
        for (int lev = 1; lev <= 2; ++lev) {
            SCOPED_TRACE(h * 10 + lev);
            // The sixth value is the top-level flag: with two levels, it is 1 for level 2.
            const std::vector<platform::Value> values = {
                d.MPYR, d.MPMO, d.MPDY, h, o.OSVOBS(h, lev, HT), lev == 2 ? 1 : 0, o.OSVOBS(h, lev, WD),
                o.OSVOBS(h, lev, WS), o.OSVOBS(h, lev, TT), o.OSVOBS(h, lev, SA), o.OSVOBS(h, lev, SW)};
            // Two lines per hour: hour 24, level 2 is at (24 - 1) * 2 + 2 - 1 = 47, the last of
            // the 48.
            EXPECT_EQ(prof[static_cast<std::size_t>((h - 1) * 2 + lev - 1)],
                      laid_out(s->io.formats, 65, PROFILE_COLUMNS, values));
        }
    }
    EXPECT_EQ(prof[0], " 8  2 29  1 99999.9 0  9999.9 99999.99 99999.99 99999.99 99999.99");
}

// A value that no field can hold (too wide, also after rounding, or no
// finite number) is written as its field's missing value, with W84 naming
// the value as G14.6 writes it, the field, the file, the hour and the
// level; several in one record are named in the record's order.
TEST_F(MpoutTest, AValueThatDoesNotFitIsWrittenMissingAndNamed)
{
    using namespace skyvan;
    auto& d = s->day;
    struct Case {
        int hour;
        std::size_t field;  // index in the record
        // Run in the loop below, not when the list is built. It captures by reference, so d, inf
        // and nan must outlive the list.
        std::function<void()> set;
        std::string message;  // name = value, edit, file, hour
        platform::Value missing;
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // The list must stay in hour order and, within an hour, in field order, because the expected
    // messages are built from it and compared as a sequence. Rounding decides two of hour 5's
    // cases: -9.9996 becomes -10.000, seven characters for F6.3, and 9999.6 becomes 10000., six
    // for F5.0.
    const std::vector<Case> cases = {
        // 9999.96 rounds to 10000.0, one column too wide for F6.1.
        {4, 5, [&] { d.HFLUX(4) = 9999.96F; }, "HFLUX = 9999.96 does not fit F6.1 in the surface file at hour:  04",
         -999.0F},
        // Three in one record: named in field order.
        {5, 6, [&] { d.USTAR(5) = -9.9996F; }, "USTAR = -9.99960 does not fit F6.3 in the surface file at hour:  05",
         -9.0F},
        {5, 9, [&] { d.ZICONV(5) = 9999.6F; }, "ZICONV = 9999.60 does not fit F5.0 in the surface file at hour:  05",
         -999.0F},
        {5, 23, [&] { d.P(5) = 1.0e6F; }, "P = 0.100000E+07 does not fit F6.0 in the surface file at hour:  05",
         99999.0F},
        // No number, alone in its record: "NaN" and "Infinity" would fit.
        {6, 7, [&] { d.WSTAR(6) = nan; }, "WSTAR = NaN does not fit F6.3 in the surface file at hour:  06", -9.0F},
        {7, 11, [&] { d.MOL(7) = inf; }, "MOL = Infinity does not fit F8.1 in the surface file at hour:  07",
         -99999.0F},
        {8, 20, [&] { d.IPCODE(8) = 123456; }, "IPCODE = 123456 does not fit I5 in the surface file at hour:  08",
         9999},
        {8, 24, [&] { d.CCVR(8) = -10000; }, "CCVR = -10000 does not fit I5 in the surface file at hour:  08", 99},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        c.set();
        expected.push_back("   80229 METPREP    W84  MPOUT  : " + c.message + "; written missing");
    }
    // A tower speed too wide at level 2 of hour 9, an infinite one at
    // level 1 of hour 10; the speed's missing code is the ONSITE one.
    s->stations.OSDATA = true;
    s->onsite.NLEV = 2;
    level(1, {10.0F, 180.0F, 2.5F, 15.25F, 12.0F, 0.35F});
    level(2, {50.0F, 185.0F, 4.0F, 14.5F, 99.0F, 99.0F});
    // 123456.00 takes nine characters and F8.2 has eight. The infinite value below is refused for
    // not being a finite number.
    s->onsite.OSVOBS(9, 2, WS) = 123456.0F;
    s->onsite.OSVOBS(10, 1, WS) = inf;
    expected.push_back("   80229 METPREP    W84  MPOUT  : WS = 123456. does not fit F8.2 in the profile file at hour:  "
                       "09, level 2; written missing");
    expected.push_back("   80229 METPREP    W84  MPOUT  : WS = Infinity does not fit F8.2 in the profile file at hour:  "
                       "10, level 1; written missing");
    out();
    EXPECT_EQ(messages(), expected);
    const auto sfc = surface();
    ASSERT_EQ(sfc.size(), 24u);
    for (int h = 4; h <= 8; ++h) {
        SCOPED_TRACE(h);
        const std::string wind = skyvan::wind_flag(*s, h), subs = skyvan::substitution_flags(*s, h);
        // Starts from the day's own values and then puts the missing code in place of each refused
        // field, so the neighbours in the same record must come out untouched. Hour 5 has three
        // replacements.
        std::vector<platform::Value> values = hourly_values(d, h, wind, subs);
        for (const Case& c : cases) {
            if (c.hour == h) values[c.field] = c.missing;
        }
        EXPECT_EQ(sfc[static_cast<std::size_t>(h - 1)], laid_out(s->io.formats, 176, HOURLY_COLUMNS, values));
    }
    // Index 4 is hour 5, and offset 23 is column 24, where USTAR begins.
    EXPECT_EQ(sfc[4].substr(23, 6), "-9.000");
    EXPECT_EQ(sfc[5].substr(30, 6), "-9.000");
    EXPECT_EQ(sfc[6].substr(56, 8), "-99999.0");
    const auto prof = profile();
    ASSERT_EQ(prof.size(), 48u);
    // The missing speed is asked from tower_missing and not spelled out, because the code can be
    // changed through OSQA, as the next test does.
    std::string ws_missing = platform::format_records(s->io.formats, "(F8.2)", {s->onsite.tower_missing(WS)});
    ws_missing.pop_back();
    // Index 17 is hour 9, level 2, from 8 * 2 + 1, and index 18 is hour 10, level 1. The other
    // values of each level stay as they were set.
    EXPECT_EQ(prof[17], " 8  2 29  9    50.0 1   185.0 " + ws_missing + "    14.50    99.00    99.00");
    EXPECT_EQ(prof[18], " 8  2 29 10    10.0 0   180.0 " + ws_missing + "    15.25    12.00     0.35");
}

// A value whose field's missing code cannot be written either is E84
// (after the W84 of an earlier record): neither file gets any record of
// the day, and the stage fails.
TEST_F(MpoutTest, AMissingCodeThatDoesNotFitFailsTheDay)
{
    using namespace skyvan;
    // 10000.0 needs seven characters and F6.1 has six, but the missing code of T fits, so this one
    // ends as a warning.
    s->day.T(3) = 10000.0F;
    s->stations.OSDATA = true;
    s->onsite.NLEV = 1;
    level(1, {10.0F, 180.0F, 2.5F, 15.25F, 12.0F, 0.35F});
    s->onsite.OSQA(qa_number(WS), 2) = 1.0e6F;  // "1000000.00": too wide for F8.2
    s->onsite.OSVOBS(6, 1, WS) = 1.0e7F;
    int st = 2;
    // Called directly because out() expects the status to stay at 2.
    skyvan::mpout(*s, st);
    EXPECT_EQ(st, skyvan::STAGE_ERROR);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "   80229 METPREP    W84  MPOUT  : T = 10000.0 does not fit F6.1 in the surface file at hour:  03; "
                  "written missing",
                  "   80229 METPREP    E84  MPOUT  : WS = 0.100000E+08 does not fit F8.2 in the profile file at hour: "
                  " 06, level 1; the field has no missing code"}));
    // Hours 1 and 2 had nothing wrong, yet they are absent too: no record may reach either file
    // until the whole day has been formatted. Writing hour by hour would break this.
    EXPECT_TRUE(surface().empty());
    EXPECT_TRUE(profile().empty());
}

TEST_F(MpoutTest, DebugTables)
{
    s->metprep.REFSUBNWS = 1;
    s->metprep.IMODEL = 5;  // DEBUG4: the header line only, full profiles
    skyvan::sfc_header(*s, "  38.37N", "  82.55W");
    out();
    EXPECT_EQ(surface().size(), 1u);
    EXPECT_EQ(profile().size(), 24u);

    // Only hour 1 is filled, so its line shows real values beside fields still at their reset
    // codes, such as -999. for CBL in the second table.
    auto& d = s->day;
    d.MFLAG(1) = "SBL";
    d.T(1) = 271.4F;
    d.ALBEDO(1) = 1.0F;
    d.ACRT(1) = 12.3F;
    d.ANGD(1) = -40.5F;
    d.QR(1) = 0.0F;
    d.RN(1) = -35.0F;
    d.HFLUX(1) = -12.3F;
    d.CCVR(1) = 4;
    d.TSR = 7.1F;
    d.TSS = 17.9F;
    // Models 2, 3 and 4 select debug tables 1, 2 and 3, each appended after the header line
    // written above.
    for (int imodel : {2, 3, 4}) {
        s->metprep.IMODEL = imodel;
        out();
    }
    const auto lines = surface();
    // Tables 1 and 3 have 5 heading lines and 24 hours, 29 each; table 2 adds sunrise, sunset and
    // another blank line, 32. The tables therefore start at indexes 1, 30 and 62.
    ASSERT_EQ(lines.size(), 1u + 29u + 32u + 29u);
    const std::vector<std::string> debug1 = {
        "", " The following is debug(1) output for 02/29/08", "",
        " JDY  HR    PBL  FLAG CCVR  TMPD    ALBEDO  ACRIT   ANGLE       GRAD    NRAD    HFLUX ", "",
        "  60   1    SBL    0    4    271.    1.00    12.3   -40.5      0.    -35.   -12.3"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 7), debug1);
    EXPECT_EQ(lines[30], "");
    EXPECT_EQ(lines[31], " The following is debug(2) output for 02/29/08");
    EXPECT_EQ(lines[32], " Time of sunrise (TSR) =  7.1");
    EXPECT_EQ(lines[33], " Time of sunset  (TSS) = 17.9");
    EXPECT_EQ(lines[34], "");
    EXPECT_EQ(lines[35], "");
    EXPECT_EQ(lines[36], " JDY  HR   PBL CCVR GRAD   NRAD FLAG  HFLUX   CBL    WSPD    SBL   THSTAR   USTAR    MOL ");
    EXPECT_EQ(lines[37], "");
    EXPECT_EQ(lines[38], "  60   1   SBL   4     0.   -35.   0  -12.3  -999.  999.0  -999. -9.0000 -9.0000-99999.0");
    EXPECT_EQ(lines[62], "");
    EXPECT_EQ(lines[63], " The following is debug(3) output for 02/29/08");
    EXPECT_EQ(lines[65], " JDY  HR    PBL     Z0   ALBEDO BOWEN   WDIR   WSPD  USTAR       MOL   WSTAR ");
    EXPECT_EQ(lines[67], "  60   1    SBL  -9.000   1.00  -9.00   999. 999.00 -9.0000  -99999.0 -9.0000");
    // out() ran four times, with models 5, 2, 3 and 4, and each run appended 24 profile lines: the
    // profile file is written in full whichever table is chosen.
    EXPECT_EQ(profile().size(), 24u * 4u);
}

}  // namespace
}  // namespace skyvan_test

namespace skyvan_test {
namespace {

TEST(MpoutRun, ADayWithoutObservationsIsWrittenMissing)
{
    const fs::path dir = test_files::scratch_dir("skyvan");
    // The line after "***" holds the date in its first four numbers. The zeros after it mean that
    // no observations follow; the tower test below has 24 in the ninth place and 24 onsite hours
    // after it.
    write_file(dir / "m.out",
               "*% UPPERAIR\n*@ LOCATION 00013897 36.12N 86.68W 6\n*% SURFACE\n*@ LOCATION 13897 36.12N 86.68W 6\n"
               "***\n"
               "       8        2       29       60        0        0        0        0        0        0 \n");
    // REFLEVEL SUBNWS and the wind height of 10 do here what REFSUBNWS and NWSWINDHT do in the
    // fixture tests; the profile line expected below is the same as there.
    const SkyvanRun run = run_skyvan(
        dir, "JOB\n   REPORT report.out\n   MESSAGES messages.out\nMETPREP\n   DATA m.out\n   OUTPUT sfc.out\n"
             "   PROFILE prf.out\n   METHOD REFLEVEL SUBNWS\n   NWS_HGT WIND 10\n   FREQ_SECT ANNUAL 1\n"
             "   SECTOR 1 0 360\n   SITE_CHAR 1 1 0.2 1.0 0.1\n");
    EXPECT_EQ(run.status, 0);
    const auto sfc = read_lines(dir / "sfc.out");
    ASSERT_EQ(sfc.size(), 25u);
    // The job names no substitution option, yet both CCVR_Sub and TEMP_Sub appear, so both are on
    // by default.
    EXPECT_EQ(sfc[0], "    36.12N    86.68W          UA_ID: 00013897  SF_ID: 13897     OS_ID:              VERSION: 18081"
                      "    CCVR_Sub TEMP_Sub");
    EXPECT_EQ(sfc[24], RESET_HOUR_24);
    const auto prf = read_lines(dir / "prf.out");
    ASSERT_EQ(prf.size(), 24u);
    EXPECT_EQ(prf[23], " 8  2 29 24    10.0 1   999.0   999.00    99.90    99.00    99.00");
    // A failed ASSERT returns before this line and leaves the directory on disk.
    fs::remove_all(dir);
}

// Ends inside the METPREP section, so a test can append further keywords to it, as the last test
// does. It has no SUBNWS, so profiles come from the tower alone.
const std::string METPREP_RUN = "JOB\n   REPORT report.out\n   MESSAGES messages.out\nMETPREP\n   DATA m.out\n"
                                "   OUTPUT sfc.out\n   PROFILE prf.out\n   FREQ_SECT ANNUAL 1\n   SECTOR 1 0 360\n"
                                "   SITE_CHAR 1 1 0.2 1.0 0.1\n";

// A tower value that the merged file holds but the profile record's field
// cannot (asterisks, which plumex cannot read) is written as the
// variable's ONSITE missing code, with W84 naming it, the hour and the
// level.
TEST(MpoutRun, ATowerValueTooWideForItsFieldIsWrittenMissing)
{
    const fs::path dir = test_files::scratch_dir("skyvan");
    // One level at 10 m: direction, speed, temperature and sigma-A; the
    // merged file's onsite hour is its dates (I8) and values (F14.6).
    std::string merged = "*% UPPERAIR\n*@ LOCATION 00013897 36.12N 86.68W 6\n*% SURFACE\n"
                         "*@ LOCATION 13897 36.12N 86.68W 6\n*% ONSITE\n"
                         "*$    READ 1 OSYR OSMO OSDY OSHR HT01 WD01 WS01 TT01 SA01\n"
                         "*$    FORMAT 1 (4I2,5F8.1)\n*$    THRESHOLD 0.5\n***\n"
                         "       8        2       29       60        0        0        0        0       24        0 \n";
    for (int h = 1; h <= 24; ++h) {
        merged += "       8        2       29 " + common::right(std::to_string(h), 8) + " \n";
        // A blank separates the 14-column values. 123456.000000 has 13 characters and fits in the
        // merged file, whereas the profile field would need nine for 123456.00 and has eight.
        merged += std::string("     10.000000     180.000000       5.000000      20.000000 ") +
                  (h == 12 ? "  123456.000000" : "      15.000000") + " \n";
    }
    write_file(dir / "m.out", merged);
    const SkyvanRun run = run_skyvan(dir, METPREP_RUN);
    EXPECT_EQ(run.status, 0);
    // The warning leaves the run's exit status at 0.
    EXPECT_TRUE(has_line(run.messages, "   80229 METPREP    W84  MPOUT  : SA = 123456. does not fit F8.2 in the "
                                       "profile file at hour:  12, level 1; written missing"));
    const auto prf = read_lines(dir / "prf.out");
    ASSERT_EQ(prf.size(), 24u);
    // SA and SW (not read) at their missing code 99.
    EXPECT_EQ(prf[11], " 8  2 29 12    10.0 1   180.0     5.00    20.00    99.00    99.00");
    // The hour before keeps its 15.00, so the replacement touches hour 12 alone.
    EXPECT_EQ(prf[10], " 8  2 29 11    10.0 1   180.0     5.00    20.00    15.00    99.00");
    fs::remove_all(dir);
}

// A value in a field without a missing code (the two-digit year) that
// does not fit fails the stage with E84; nothing of the day is written.
TEST(MpoutRun, ADateThatDoesNotFitItsFieldFailsTheStage)
{
    const fs::path dir = test_files::scratch_dir("skyvan");
    // The year is given as 2008 where the other merged files have 8. It is read without complaint
    // and is refused only when the surface record is formatted.
    write_file(dir / "m.out",
               "*% UPPERAIR\n*@ LOCATION 00013897 36.12N 86.68W 6\n*% SURFACE\n*@ LOCATION 13897 36.12N 86.68W 6\n"
               "***\n"
               "    2008        2       29       60        0        0        0        0        0        0 \n");
    const SkyvanRun run = run_skyvan(dir, METPREP_RUN + "   METHOD REFLEVEL SUBNWS\n   NWS_HGT WIND 10\n");
    EXPECT_EQ(run.status, 1);
    // The prefix shows the full year, 20080229, where the other tests have "   80229". Hour 1 is
    // named because the date already fails in the first record.
    EXPECT_TRUE(has_line(run.messages, "20080229 METPREP    E84  MPOUT  : MPYR = 2008 does not fit I2 in the surface "
                                       "file at hour:  01; the field has no missing code"));
    // The header went out before the day was processed, so it remains although the stage fails.
    EXPECT_EQ(read_lines(dir / "sfc.out").size(), 1u);  // the header line
    EXPECT_TRUE(read_lines(dir / "prf.out").empty());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace skyvan_test
