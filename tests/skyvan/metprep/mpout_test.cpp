#include <string>
#include <vector>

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
        d.MPJDY = 60;
        skyvan::reset_day(*s);
        for (int h = 1; h <= 24; ++h) {
            s->mrday.SFOBS(h, skyvan::TMPD) = 999;
            s->mrday.asos(h) = 'N';
        }
    }
    std::vector<std::string> file(const char* name, int unit)
    {
        s->io.units.flush(unit);
        return read_lines(dir / name);
    }
    std::vector<std::string> surface() { return file("surface.out", skyvan::SURFACE_FILE_UNIT); }
    std::vector<std::string> profile() { return file("profile.out", skyvan::PROFILE_FILE_UNIT); }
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
        const int vars[] = {HT, WD, WS, TT, SA, SW};
        for (int h = 1; h <= 24; ++h) {
            for (int k = 0; k < 6; ++k) s->onsite.OSVOBS(h, lev, vars[k]) = v[static_cast<std::size_t>(k)];
        }
    }
};

// Columns 1-98 of the header line.
std::string header_start()
{
    return std::string("  ") + "  38.37N" + "  " + "  82.55W" + std::string(8, ' ') + "  UA_ID: UA000001" +
           "  SF_ID: 03860   " + "  OS_ID:         " + std::string(5, ' ') + "VERSION: 18081";
}

TEST_F(MpoutTest, HeaderLine)
{
    const std::string kova_version = "PROGNOSTIC MET TOOL VERSION 2.1         ";
    struct Case {
        int adj, bulkrn, kova, thresh, ccsub, ccnopers, ttsub, ttnopers;
        std::string tail;
    };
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
    ASSERT_EQ(lines.size(), cases.size());
    EXPECT_EQ(lines[3].size(), 212u);
    EXPECT_EQ(lines[0].substr(2, 8), "  38.37N");
    EXPECT_EQ(lines[0].substr(37, 8), "UA000001");
    EXPECT_EQ(lines[0].substr(54, 8), "03860   ");
    EXPECT_EQ(lines[0].substr(84, 14), "VERSION: 18081");
}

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
    skyvan::reset_day(*s);
    EXPECT_EQ(d.DEWPT(24), 999.0F);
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

TEST_F(MpoutTest, YearIsWrittenWithTwoDigits)
{
    s->day.MPYR = 5;
    s->metprep.REFSUBNWS = 1;
    out();
    EXPECT_EQ(surface()[0].substr(0, 3), " 5 ");
    EXPECT_EQ(profile()[0].substr(0, 3), " 5 ");
}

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
        for (int v : {WD, WS, TT, SA, SW}) s->onsite.OSVOBS(7, lev, v) = s->onsite.tower_missing(v);
    }
    s->day.WDIR(7) = 220.0F;
    s->day.WSPD(7) = 3.6F;
    s->mrday.SFOBS(7, skyvan::TMPD) = -52;
    out();
    const auto prof = profile();
    ASSERT_EQ(prof.size(), 23u * 3u + 1u);
    EXPECT_EQ(prof[0], " 8  2 29  1    10.0 0   180.0     2.50    15.25    12.00     0.35");
    EXPECT_EQ(prof[1], " 8  2 29  1    50.0 0   185.0     4.00    14.50    99.00    99.00");
    EXPECT_EQ(prof[2], " 8  2 29  1   100.0 1   190.0     5.75    13.00     8.50     0.50");
    EXPECT_EQ(prof[18], " 8  2 29  7     6.1 1   220.0     3.60    -5.20    99.00    99.00");
    EXPECT_EQ(prof[19].substr(0, 22), " 8  2 29  8    10.0 0 ");
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "   80229 METPREP    I71  MPOUT  : NWS data subst'd for ONSITE profile at HR:  07"});
}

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
    for (const Wind& w : std::vector<Wind>{{'A', 1, 0, 0, 1, 0, "ADJ-SFC"}, {'a', 1, 0, 1, 0, 0, "ADJ-A1 "},
                                           {'A', 0, 0, 0, 1, 0, "NAD-SFC"}, {'N', 1, 0, 0, 1, 0, "NAD-SFC"},
                                           {'A', 1, 1, 0, 1, 0, "NAD-OS "}, {'A', 1, 0, 0, 0, 0, "NAD    "},
                                           {'N', 1, 0, 1, 0, 0, "NAD-A1 "}, {'A', 1, 0, 0, 1, 1, "KOVA-OS"}}) {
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

TEST_F(MpoutTest, DebugTables)
{
    s->metprep.REFSUBNWS = 1;
    s->metprep.IMODEL = 5;  // DEBUG4: the header line only, full profiles
    skyvan::sfc_header(*s, "  38.37N", "  82.55W");
    out();
    EXPECT_EQ(surface().size(), 1u);
    EXPECT_EQ(profile().size(), 24u);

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
    for (int imodel : {2, 3, 4}) {
        s->metprep.IMODEL = imodel;
        out();
    }
    const auto lines = surface();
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
    EXPECT_EQ(profile().size(), 24u * 4u);
}

}  // namespace
}  // namespace skyvan_test

namespace skyvan_test {
namespace {

TEST(MpoutRun, ADayWithoutObservationsIsWrittenMissing)
{
    const fs::path dir = test_files::scratch_dir("skyvan");
    write_file(dir / "m.out",
               "*% UPPERAIR\n*@ LOCATION 00013897 36.12N 86.68W 6\n*% SURFACE\n*@ LOCATION 13897 36.12N 86.68W 6\n"
               "***\n"
               "       8        2       29       60        0        0        0        0        0        0 \n");
    const SkyvanRun run = run_skyvan(
        dir, "JOB\n   REPORT report.out\n   MESSAGES messages.out\nMETPREP\n   DATA m.out\n   OUTPUT sfc.out\n"
             "   PROFILE prf.out\n   METHOD REFLEVEL SUBNWS\n   NWS_HGT WIND 10\n   FREQ_SECT ANNUAL 1\n"
             "   SECTOR 1 0 360\n   SITE_CHAR 1 1 0.2 1.0 0.1\n");
    EXPECT_EQ(run.status, 0);
    const auto sfc = read_lines(dir / "sfc.out");
    ASSERT_EQ(sfc.size(), 25u);
    EXPECT_EQ(sfc[0], "    36.12N    86.68W          UA_ID: 00013897  SF_ID: 13897     OS_ID:              VERSION: 18081"
                      "    CCVR_Sub TEMP_Sub");
    EXPECT_EQ(sfc[24], RESET_HOUR_24);
    const auto prf = read_lines(dir / "prf.out");
    ASSERT_EQ(prf.size(), 24u);
    EXPECT_EQ(prf[23], " 8  2 29 24    10.0 1   999.0   999.00    99.90    99.00    99.00");
    fs::remove_all(dir);
}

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
        merged += std::string("     10.000000     180.000000       5.000000      20.000000 ") +
                  (h == 12 ? "  123456.000000" : "      15.000000") + " \n";
    }
    write_file(dir / "m.out", merged);
    const SkyvanRun run = run_skyvan(dir, METPREP_RUN);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(has_line(run.messages, "   80229 METPREP    W84  MPOUT  : SA = 123456. does not fit F8.2 in the "
                                       "profile file at hour:  12, level 1; written missing"));
    const auto prf = read_lines(dir / "prf.out");
    ASSERT_EQ(prf.size(), 24u);
    // SA and SW (not read) at their missing code 99.
    EXPECT_EQ(prf[11], " 8  2 29 12    10.0 1   180.0     5.00    20.00    99.00    99.00");
    EXPECT_EQ(prf[10], " 8  2 29 11    10.0 1   180.0     5.00    20.00    15.00    99.00");
    fs::remove_all(dir);
}

// A value in a field without a missing code (the two-digit year) that
// does not fit fails the stage with E84; nothing of the day is written.
TEST(MpoutRun, ADateThatDoesNotFitItsFieldFailsTheStage)
{
    const fs::path dir = test_files::scratch_dir("skyvan");
    write_file(dir / "m.out",
               "*% UPPERAIR\n*@ LOCATION 00013897 36.12N 86.68W 6\n*% SURFACE\n*@ LOCATION 13897 36.12N 86.68W 6\n"
               "***\n"
               "    2008        2       29       60        0        0        0        0        0        0 \n");
    const SkyvanRun run = run_skyvan(dir, METPREP_RUN + "   METHOD REFLEVEL SUBNWS\n   NWS_HGT WIND 10\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has_line(run.messages, "20080229 METPREP    E84  MPOUT  : MPYR = 2008 does not fit I2 in the surface "
                                       "file at hour:  01; the field has no missing code"));
    EXPECT_EQ(read_lines(dir / "sfc.out").size(), 1u);  // the header line
    EXPECT_TRUE(read_lines(dir / "prf.out").empty());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace skyvan_test
