// Onsite hours in their declared layout: read from the QAOUT file
// (osfill2), written into the merged file (osdump) and read back (osread);
// the resets of the day arrays.
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/flos.hpp"
#include "skyvan/onsite/merged.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {


class OnsiteHourTest : public SkyvanTest {
protected:
    // READ record 1: OSYR, OSMO, OSDY, OSHR, OSMN, HFLX; READ record 2:
    // TT at level 2 and WS at level 1.
    void layout(const std::string& fmt1, const std::string& fmt2 = "*")
    {
        skyvan::Onsite& o = s->onsite;
        o.NREAD = 2;
        o.NLEV = 2;
        o.NDATE = 5;
        const std::vector<int> r1 = {54, 53, 52, 55, 56, 1};
        o.OSDNUM[0] = 6;
        for (int i = 1; i <= 6; ++i) o.OSDVAR(1, i) = r1[static_cast<std::size_t>(i - 1)];
        o.OSDNUM[1] = 2;
        o.OSDVAR(2, 1) = 21;
        o.OSDLEV(2, 1) = 2;
        o.OSDVAR(2, 2) = 23;
        o.OSDLEV(2, 2) = 1;
        o.OSFRMT[0] = common::fit(fmt1, 132);
        o.OSFRMT[1] = common::fit(fmt2, 132);
    }
    // Unit on file name: written with text first, or as it stands (a
    // file the test wrote before), or emptied for writing.
    enum class Mode { write_text, as_is, replace };
    void open(int unit, const std::string& name, const std::string& text, Mode mode = Mode::write_text)
    {
        const bool replace = mode == Mode::replace;
        if (mode == Mode::write_text) write_file(dir / name, text);
        platform::OpenSpec o;
        o.file = (dir / name).string();
        o.status = replace ? platform::FileStatus::replace : platform::FileStatus::old_file;
        ASSERT_TRUE(platform::ok(s->io.units.open(unit, o)));
    }
};

TEST_F(OnsiteHourTest, HoursThroughTheDaySlotsIntoTheMergedFileAndBack)
{
    layout("(5I3,F6.1)");
    open(32, "os.qa", "  0  2 29  5 30  12.5\n21.5 3.0\n  0  2 29  6  0 -99.0\n22.0 4.5\n");
    int kount = 0, istat = -1;
    skyvan::osfill2(*s, skyvan::ONSITE, kount, 32, istat);
    ASSERT_EQ(istat, 0);
    EXPECT_EQ(kount, 1);
    EXPECT_EQ(skyvan::hour_date(s->onsite.buffer, 55), 5);
    EXPECT_EQ(skyvan::hour_value(s->onsite.buffer, 21, 2), 21.5F);
    EXPECT_EQ(skyvan::hour_value(s->onsite.buffer, 21, 1), 99.0F);  // not read: TT's missing code
    EXPECT_EQ(skyvan::hour_value(s->onsite.buffer, 34, 0), 99.0F);
    skyvan::flos(*s, 24);
    skyvan::osswap(*s, 1);
    skyvan::osfill2(*s, skyvan::ONSITE, kount, 32, istat);
    ASSERT_EQ(istat, 0);
    // The next hour read ahead stays in the buffer while slot 1 is written.
    open(40, "m.out", "", Mode::replace);
    int flag = 0;
    skyvan::osdump(*s, 0, 1, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(skyvan::hour_date(s->onsite.buffer, 55), 6);
    skyvan::osfill2(*s, skyvan::ONSITE, kount, 32, istat);
    EXPECT_EQ(istat, 4);
    EXPECT_EQ(messages().back(), "       2 ONSITE     I59 OSFILL2 : EOF for ONSITE data after observation #:       2");
    EXPECT_TRUE(platform::ok(s->io.units.close(40)));
    const std::vector<std::string> want = {"       0        2       29        5       30",
                                           "     12.500000", "     21.500000       3.000000"};
    EXPECT_EQ(read_lines(dir / "m.out"), want);

    // Read back with one observation an hour: the minute becomes missing.
    open(40, "m.out", "", Mode::as_is);
    int hour = 0;
    skyvan::osread(*s, skyvan::ONSITE, 7, hour, istat);
    EXPECT_EQ(istat, 2);
    EXPECT_EQ(hour, 5);
    EXPECT_EQ(skyvan::hour_date(s->onsite.buffer, 56), -9);
    EXPECT_EQ(skyvan::hour_value(s->onsite.buffer, 23, 1), 3.0F);
    skyvan::osread(*s, skyvan::ONSITE, 7, hour, istat);
    EXPECT_EQ(istat, 3);
    EXPECT_TRUE(platform::ok(s->io.units.close(40)));
    // More observations an hour keep it.
    s->onsite.OSAVG = 4;
    open(40, "m.out", "", Mode::as_is);
    skyvan::osread(*s, skyvan::ONSITE, 7, hour, istat);
    EXPECT_EQ(skyvan::hour_date(s->onsite.buffer, 56), 30);
}

TEST_F(OnsiteHourTest, ReadBackHoursOffTheClock)
{
    layout("*");
    const std::string line2 = "     21.500000      3.000000\n";
    open(40, "m.out",
         "       0        2       29       25       30\n     12.500000\n" + line2 +
             "       0        2       29       -9       30\n     12.500000\n" + line2 +
             "       0        2       29        x       30\n");
    int hour = 0, istat = 0;
    skyvan::osread(*s, skyvan::ONSITE, 3, hour, istat);
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(hour, 25);
    EXPECT_EQ(messages().back(), "       3 ONSITE     E74 OSREAD  : OS DATA NOT ON 1 - 24 HOUR CLOCK");
    // No further record of the hour is read: the next read meets READ
    // record 2 of the hour off the clock.
    skyvan::osread(*s, skyvan::ONSITE, 4, hour, istat);
    EXPECT_EQ(istat, 1);
    skyvan::osread(*s, skyvan::ONSITE, 5, hour, istat);
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(messages().back(), "       5 ONSITE     E76 OSREAD  : HOUR IS DEFINED AS MISSING");
}

TEST_F(OnsiteHourTest, UnreadableAndBlankRecords)
{
    // A malformed declared format is a read error, as is a bad field.
    layout("(5I3,F6.1", "(2F6.1)");
    open(32, "os.qa", "  0  2 29  5 30  12.5\n21.5 3.0\n");
    int kount = 0, istat = -1;
    skyvan::osfill2(*s, skyvan::ONSITE, kount, 32, istat);
    EXPECT_EQ(istat, 1);
    auto m = messages();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0], "       1 ONSITE     E52 OSFILL2 : Error reading ONSITE record #     1; Dates are read as INT, "
                    "data variables read as REAL.");
    EXPECT_EQ(m[1], "       1 ONSITE     E52 OSFILL2 :  Read#  1; #Flds= 6; Format: (5I3,F6.1");
    EXPECT_TRUE(platform::ok(s->io.units.close(32)));

    // All date items 0: a blank record, taken as the end of the data.
    layout("*");
    open(32, "os2.qa", "0 0 0 0 0 1.0\n1 1\n");
    kount = 0;
    skyvan::osfill2(*s, skyvan::ONSITE, kount, 32, istat);
    EXPECT_EQ(istat, 4);
    m = messages();
    EXPECT_EQ(m[m.size() - 2], "       1 ONSITE     W52 OSFILL2 : All date variables = 0 for record #      1; possible "
                               "blank record. Treated as end-of-file.");
    EXPECT_EQ(m.back(), "       1 ONSITE     I59 OSFILL2 : EOF for ONSITE data after observation #:       1");

    // An empty file.
    open(33, "os3.qa", "");
    kount = 0;
    skyvan::osfill2(*s, skyvan::ONSITE, kount, 33, istat);
    EXPECT_EQ(istat, 3);
    EXPECT_EQ(messages().back(), "         ONSITE     E56 OSFILL2 : EOF encountered too soon with ONSITE data.");
}

TEST_F(OnsiteHourTest, ResetsOfTheDayArrays)
{
    s->onsite.NLEV = 2;
    skyvan::flos(*s, 24);
    const skyvan::Onsite& o = s->onsite;
    EXPECT_EQ(o.OSYR(24), -9);
    EXPECT_EQ(o.OSMINUTE(1), -9);
    EXPECT_EQ(o.OSSFOBS(3, 5), 99.0F);  // TSKC
    EXPECT_EQ(o.OSSFOBS(3, 1), -9.0F);  // PRCP
    EXPECT_EQ(o.OSSOBS(3, 1), -999.0F);  // HFLX
    EXPECT_EQ(o.OSSOBS(3, 3), 9999.0F);  // MHGT
    EXPECT_EQ(o.OSVOBS(5, 2, 1), 9999.0F);  // HT
    EXPECT_EQ(o.OSVOBS(5, 2, 8), 999.0F);  // WD
    EXPECT_EQ(o.OSVOBS(5, 3, 8), 0.0F);  // above NLEV: untouched
    EXPECT_EQ(o.OSSFOBS(3, 10), 0.0F);

    skyvan::flsfc(*s, 24);
    const skyvan::Day& d = s->mrday;
    EXPECT_EQ(d.SFOBS(24, skyvan::PRCP), -9);
    EXPECT_EQ(d.SFOBS(24, skyvan::ALC1), 9999);
    EXPECT_EQ(d.SFOBS(24, skyvan::ALC2), 300);
    EXPECT_EQ(d.SFOBS(24, skyvan::WSPD), 999);
    EXPECT_EQ(d.MNSPD(1), -999.0F);
    EXPECT_EQ(d.MNHR(1), -9);
    skyvan::flsdg(*s, 48);
    EXPECT_EQ(d.UAOBS(48, 300, 1), 99999);
    EXPECT_EQ(d.UAOBS(1, 1, 2), -99999);
    EXPECT_EQ(d.UAHR(48), -9);
}

}  // namespace
}  // namespace skyvan_test
