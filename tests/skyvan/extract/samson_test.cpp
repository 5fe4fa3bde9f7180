// The SAMSON reader: the two header lines (station, elevation, the
// variable list), the values of an hour, precipitation periods, sky cover
// of automated hours, station pressure from the elevation, and malformed
// lines.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "skyvan/extract/sfreaders.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/sfcfile.hpp"
#include "tests/skyvan/data/text_archives.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using namespace skyvan;

// The variables of a full SAMSON file.
std::vector<int> all_vars()
{
    std::vector<int> v;
    // The numbers run from 1 to 21, the range that HeaderVariableNumbers tests at both ends.
    for (int i = 1; i <= 21; ++i) v.push_back(i);
    return v;
}

// The values of one hour as rdsams left them.
struct Decoded {
    // The status starts at -1, so a call that leaves it alone cannot be taken for success, which
    // is 0.
    int istat = -1, yr = 0, mo = 0, dy = 0, hr = 0;
    std::map<int, int> v;
    char flag = ' ';
};

// Feeds lines straight to setsam and rdsams, and keeps a copy of the values after each line. Only
// the last test goes through the extraction loop and the extract file.
class SamsonTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        prepare();
    }
    void prepare()
    {
        // The station matches the WBAN number that read writes into the header by default; setsam
        // refuses a file whose number differs.
        surface_station("94846", "SAMSON");
        surface_elevation(190.0F);
    }
    void fresh()
    {
        fresh_state();
        prepare();
        // read appends to got, so the hours of an earlier file would otherwise stay in front. The
        // status and the messages are overwritten by the next read.
        got.clear();
    }
    // setsam on the two header lines, then rdsams on each line (cut or
    // padded to 140 columns, as the extraction loop hands it over) while
    // the lines decode.
    void read(const std::string& head1, const std::string& head2, const std::vector<std::string>& lines)
    {
        write_file(dir / "archive.txt", head1 + "\n" + head2 + "\n");
        open_file(s->archives.SF_UNIT, "archive.txt", platform::FileStatus::old_file);
        setsam(*s, set_status);
        EXPECT_TRUE(platform::ok(s->io.units.close(s->archives.SF_UNIT)));
        // When the headers are refused no line is decoded and got stays empty, which some tests
        // check.
        if (set_status == 0) {
            int irec = 0;
            for (const auto& l : lines) {
                Decoded d;
                rdsams(*s, common::fit(l, 140), ++irec, d.yr, d.mo, d.dy, d.hr, d.istat);
                // The values are copied now because rdsams puts each hour in the same place.
                for (int v = SF_FIRST; v <= SF_LAST; ++v) d.v[v] = s->mrday.SFOBS(1, v);
                d.flag = s->asos.ASOSFLG;
                got.push_back(d);
                // The line that fails is stored before the loop ends, so the last element of got
                // carries the error status.
                if (d.istat != 0) break;
            }
        }
        msgs = messages();
    }
    void read(const std::vector<SamsonHour>& hs, const std::vector<int>& vars = all_vars(), const std::string& elev = " 190",
              const std::string& wban = "94846")
    {
        std::vector<std::string> lines;
        // The lines are built with the same variable list as the second header, as the columns of
        // a record depend on that list.
        for (const auto& h : hs) lines.push_back(samson_line(h, vars));
        read(samson_header1(wban, elev), samson_header2(vars), lines);
    }
    std::vector<std::string> coded(const std::string& code, const std::string& modnam = "RDSAMS  ") const
    {
        // Module names are padded to eight characters in the messages, so the argument needs its
        // trailing blanks.
        return holding(msgs, " " + code + " " + modnam + ":");
    }

    int set_status = -1;
    std::vector<Decoded> got;
    std::vector<std::string> msgs;
};

SamsonHour at(int dy, int hr, std::map<int, std::string> values = {}, int yr = 61)
{
    SamsonHour h;
    h.yr = yr;
    h.dy = dy;
    h.hr = hr;
    // Variables that are not in the map are left to samson_line to fill.
    h.values = std::move(values);
    return h;
}

TEST_F(SamsonTest, ValuesOfAnHour)
{
    read({at(1, 1, {{6, "10"}, {7, "4"}, {8, "-8.3"}, {9, "-10.6"}, {10, "84"}, {11, "990"}, {12, "355"},
                    {13, "5.0"}, {14, "11.3"}, {15, "3658"}, {16, "919999999"}, {21, "    12 "}}),
          at(1, 2, {{15, "77777"}, {16, "999919999"}, {12, "360"}, {13, "0.0"}}),
          at(1, 3, {{15, "99999"}, {16, "919919999"}, {12, "999"}}),
          at(1, 4, {{16, "999999999"}, {8, "  0.0"}})});
    EXPECT_EQ(set_status, 0);
    ASSERT_EQ(got.size(), 4u);
    const Decoded& h = got[0];
    EXPECT_EQ(h.istat, 0);
    EXPECT_EQ(h.yr, 61);
    EXPECT_EQ(h.mo, 1);
    EXPECT_EQ(h.dy, 1);
    EXPECT_EQ(h.hr, 1);
    // Total cover 10 and opaque cover 4 make 10 x 100 + 4.
    EXPECT_EQ(h.v.at(TSKC), 1004);
    EXPECT_EQ(h.v.at(TMPD), -83);
    EXPECT_EQ(h.v.at(DPTP), -106);
    EXPECT_EQ(h.v.at(RHUM), 84);
    EXPECT_EQ(h.v.at(PRES), 9900);
    // Tens of degrees, rounded: 355 becomes 36, and so does 360 in the next hour.
    EXPECT_EQ(h.v.at(WDIR), 36);
    EXPECT_EQ(h.v.at(WSPD), 51);  // 9.72 knots observed as 10, 5.1444 m/s
    EXPECT_EQ(h.v.at(HZVS), 113);
    // The ceiling of 3658 m is rounded to 37 hundreds of metres. In the second hour 77777 stands
    // for unlimited and gives 300.
    EXPECT_EQ(h.v.at(CLHT), 37);
    EXPECT_EQ(h.v.at(PWTH), 1);
    // The field is in hundredths of an inch: 12 x 25.4 = 304.8, stored as 305 hundredths of a
    // millimetre.
    EXPECT_EQ(h.v.at(PRCP), 305);
    EXPECT_EQ(h.v.at(SLVP), 99999);
    EXPECT_EQ(h.flag, 'N');
    EXPECT_EQ(got[1].v.at(CLHT), 300);
    EXPECT_EQ(got[1].v.at(PWTH), 2);
    EXPECT_EQ(got[1].v.at(WDIR), 36);
    EXPECT_EQ(got[1].v.at(WSPD), 0);
    EXPECT_EQ(got[1].v.at(PRCP), 0);
    // The 9s of a field not reported are the variables' missing codes.
    const Decoded& m = got[2];
    EXPECT_EQ(m.v.at(CLHT), 999);
    EXPECT_EQ(m.v.at(PWTH), 3);
    EXPECT_EQ(m.v.at(WDIR), 999);
    EXPECT_EQ(m.v.at(TSKC), 9999);
    EXPECT_EQ(m.v.at(TMPD), 999);
    EXPECT_EQ(m.v.at(DPTP), 999);
    EXPECT_EQ(m.v.at(RHUM), 999);
    EXPECT_EQ(m.v.at(WSPD), 999);
    EXPECT_EQ(m.v.at(HZVS), 99999);
    EXPECT_EQ(m.v.at(PRES), 99999);  // LOCATION gives the elevation
    EXPECT_EQ(got[3].v.at(PWTH), 0);
    EXPECT_EQ(got[3].v.at(TMPD), 0);
    EXPECT_TRUE(coded("W40").empty());
    EXPECT_TRUE(holding(msgs, " E4").empty());
}

TEST_F(SamsonTest, PresentWeather)
{
    // A digit other than 9 counts by its position. Positions 2 and 3 give 1, positions 4 to 6 give
    // 2, and both together give 3. Position 1 and positions 7 to 9 do not affect the type.
    struct Case {
        std::string field;
        int type;
    } cases[] = {{"999999999", 0}, {"919999999", 1}, {"991999999", 1}, {"999919999", 2}, {"999991999", 2},
                 {"999199999", 2}, {"919919999", 3}, {"199999999", 0}, {"999999111", 0}};
    for (const auto& c : cases) EXPECT_EQ(samwx(c.field), c.type) << c.field;
}

TEST_F(SamsonTest, PrecipitationFlags)
{
    // Flag M opens a missing period at hour 1 and closes it at hour 4. Flag A does the same for an
    // accumulation at hours 6 and 8. Flag D marks a deleted value.
    read({at(1, 1, {{21, "     0M"}}), at(1, 2, {{21, "     5 "}}), at(1, 3, {{21, "     7 "}}),
          at(1, 4, {{21, "     0M"}}), at(1, 5, {{21, "     3 "}}), at(1, 6, {{21, "    20A"}}),
          at(1, 7, {{21, "     0 "}}), at(1, 8, {{21, " 99999A"}}), at(1, 9, {{21, "     4D"}}),
          at(1, 10, {{21, "999999 "}})});
    ASSERT_EQ(got.size(), 10u);
    // The values 5 and 7 inside the missing period are lost, while those inside the accumulation
    // pass: 20 x 25.4 = 508, then 0. Hour 5 gives 3 x 25.4 = 76.2, stored as 76.
    const std::vector<int> prcp = {-9, -9, -9, -9, 76, 508, 0, -9, -9, -9};
    for (std::size_t i = 0; i < prcp.size(); ++i) EXPECT_EQ(got[i].v.at(PRCP), prcp[i]) << "hour " << i + 1;
    const auto notes = coded("I45");
    // Only accumulation and deletion are reported under I45; the missing period leaves no such
    // note.
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], "  610101 SURFACE    I45 RDSAMS  : PRECIP accumulation started: 61  1  1  6");
    EXPECT_EQ(notes[1], "  610101 SURFACE    I45 RDSAMS  : PRECIP accumulation ended  : 61  1  1  8");
    EXPECT_EQ(notes[2], "  610101 SURFACE    I45 RDSAMS  : PRECIP deleted flag not processed: 61  1  1  9");
}

TEST_F(SamsonTest, AutomatedHoursAndModeledHours)
{
    // 94849 was commissioned on 1995-06-14.
    s->path(SURFACE).SITEID = common::fit("94849", 8);
    std::vector<SamsonHour> hs;
    // Index 0 to 23 gives hours 1 to 24 of day 1, and 24 and 25 give hours 1 and 2 of day 2. The
    // second day is needed to see the message code change.
    for (int i = 0; i < 26; ++i) hs.push_back(at(1 + i / 24, i % 24 + 1, {{6, "8"}, {7, "3"}}, 96));
    hs[0].indicator = '9';
    read(hs, all_vars(), " 190", "94849");
    ASSERT_EQ(got.size(), 26u);
    for (const auto& d : got) {
        EXPECT_EQ(d.flag, 'A');
        EXPECT_EQ(d.v.at(TSKC), 9999);
    }
    const auto w40 = coded("W40");
    ASSERT_EQ(w40.size(), 2u);
    EXPECT_EQ(w40[0], "  960101 SURFACE    W40 RDSAMS  : SURFACE observations are outside range of valid dates for "
                      "SAMSON format: 19610101-19901231");
    EXPECT_EQ(w40[1], "  960101 SURFACE    W40 RDSAMS  :  Cloud cover will be set to missing for ASOS records!");
    const auto w41 = coded("W41");
    // Two messages for each of the 24 hours of the first day, and one closing note. The two hours
    // of the second day give the four I41 messages.
    ASSERT_EQ(w41.size(), 49u);
    EXPECT_EQ(w41[0], "  960101 SURFACE    W41 RDSAMS  : Total  sky cover set to missing for reformatted ASOS HR  1");
    EXPECT_EQ(w41[1], "  960101 SURFACE    W41 RDSAMS  : Opaque sky cover set to missing for reformatted ASOS HR  1");
    EXPECT_EQ(w41[48], "  960101 SURFACE    W41 RDSAMS  :  NOTE: Additional messages regarding ASOS clouds for "
                       "reformatted data included in message file.");
    const auto i41 = coded("I41");
    ASSERT_EQ(i41.size(), 4u);
    EXPECT_EQ(i41[0], "  960102 SURFACE    I41 RDSAMS  : Total  sky cover set to missing for reformatted ASOS HR  1");
    const auto i47 = coded("I47");
    ASSERT_EQ(i47.size(), 1u);
    EXPECT_EQ(i47[0], "  960101 SURFACE    I47 RDSAMS  : SAMSON data are 'MODELED' on  96  1  1  1");
}

TEST_F(SamsonTest, SecondHeaderSet)
{
    const std::vector<int> vars = all_vars();
    read(samson_header1("94846", " 190"), samson_header2(vars),
         {samson_line(at(1, 1), vars), samson_header1("94846", " 190"), samson_line(at(1, 2), vars)});
    // The header line fails with status 1 and ends the loop in read, so the hour behind it is not
    // decoded.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].istat, 0);
    EXPECT_EQ(got[1].istat, 1);
    EXPECT_EQ(coded("W45").at(0), "         SURFACE    W45 RDSAMS  : Second set of SAMSON headers in file");
}

TEST_F(SamsonTest, StationPressureFromTheHeaderElevation)
{
    // 1013.25 (1 - 2.2557697e-5 x 100)^5.255 = 1001.30 mb.
    s->stations.elevation_given[SURFACE - 1] = false;
    read({at(1, 1, {{11, "9999"}}), at(1, 2, {{11, "1002"}})}, all_vars(), " 100");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].v.at(PRES), 10013);
    // A pressure that is present is kept; the elevation fills in only for the missing one.
    EXPECT_EQ(got[1].v.at(PRES), 10020);
    const auto w = coded("W46", "SETSAM  ");
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], "         SURFACE    W46 SETSAM  : NO SURFACE elev on LOCATION keyword, but elev from SAMSON file "
                    "header =    100.0 m;");

    // LOCATION's elevation: a missing pressure stays missing.
    fresh();
    surface_elevation(100.0F);
    read({at(1, 1, {{11, "9999"}})}, all_vars(), " 100");
    EXPECT_EQ(got.at(0).v.at(PRES), 99999);
    EXPECT_TRUE(coded("W46", "SETSAM  ").empty());

    // No station pressure in the file: every hour from the elevation.
    fresh();
    // Variable 11, the station pressure, is left out.
    const std::vector<int> no_pres = {6, 7, 8, 12, 13};
    read({at(1, 1), at(1, 2)}, no_pres, " 100");
    ASSERT_EQ(got.size(), 2u);
    // prepare has set 190 m on LOCATION, yet the header's 100 m is used. The 190 m would give
    // about 990.6 mb.
    EXPECT_EQ(got[0].v.at(PRES), 10013);
    EXPECT_EQ(got[1].v.at(PRES), 10013);
    // ... but not without an elevation in the header.
    fresh();
    read({at(1, 1)}, no_pres, "    ");
    EXPECT_EQ(got.at(0).v.at(PRES), 99999);
    const auto w2 = coded("W46", "SETSAM  ");
    ASSERT_EQ(w2.size(), 2u);
    EXPECT_EQ(w2[0], "         SURFACE    W46 SETSAM  : SURFACE station elev in SAMSON file is missing for WBAN #  94846");
    EXPECT_EQ(w2[1], "         SURFACE    W46 SETSAM  :  However, user-specified elev on LOCATION keyword =   190.00m");
}

TEST_F(SamsonTest, StationAndElevationChecks)
{
    s->path(SURFACE).SITEID = common::fit("14732", 8);
    read({at(1, 1)});
    EXPECT_EQ(set_status, 1);
    // A refused station stops the work before the hours, so none may be decoded.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(coded("E47", "SETSAM  ").at(0),
              "         SURFACE    E47 SETSAM  : SAMSON: Station ID (94846) from data file does NOT match station ID "
              "on LOCATION keyword (   14732).");
    fresh();
    s->path(SURFACE).SITEID = common::fit("KORD", 8);
    read({at(1, 1)});
    EXPECT_EQ(set_status, 1);
    EXPECT_EQ(coded("E47", "SETSAM  ").at(0),
              "         SURFACE    E47 SETSAM  : ERROR converting SURFACE station ID (KORD) onLOCATION keyword to integer.");
    // Elevations 3 % and 1 % apart.
    fresh();
    // A difference of 3 m in 100 is reported, while 1 m in 100 further down is let through.
    surface_elevation(103.0F);
    read({at(1, 1)}, all_vars(), " 100");
    EXPECT_EQ(set_status, 0);
    EXPECT_EQ(coded("W46", "SETSAM  ").at(0), "         SURFACE    W46 SETSAM  : SURFACE elev on LOCATION keyword (  "
                                              "103.00) differs from elev in SAMSON file (  100.00).");
    fresh();
    surface_elevation(101.0F);
    read({at(1, 1)}, all_vars(), " 100");
    EXPECT_TRUE(coded("W46", "SETSAM  ").empty());
    // No elevation anywhere.
    fresh();
    s->stations.elevation_given[SURFACE - 1] = false;
    read({at(1, 1)}, all_vars(), "    ");
    EXPECT_EQ(coded("W46", "SETSAM  ").at(1),
              "         SURFACE    W46 SETSAM  :  SURFACE elev also missing from LOCATION keyword; recommend specifying elev");
}

TEST_F(SamsonTest, HeaderVariableNumbers)
{
    struct Case {
        std::string line2, field;  // the field as the message shows it
    } cases[] = {
        {"~YR MO DA HR I 1 2 22", "22"},
        {"~YR MO DA HR I 0 2 3", "0"},
        {"~YR MO DA HR I 1 X 3", "X"},
        {"~YR MO DA HR I 1 2.5 3", "2.5"},
    };
    // Each line has one bad number among valid ones. The numbers must be whole and from 1 to 21,
    // and the first bad one ends setsam with status 1.
    for (const auto& c : cases) {
        fresh();
        read(samson_header1("94846", " 190"), c.line2, {});
        EXPECT_EQ(set_status, 1) << c.line2;
        EXPECT_EQ(coded("E46", "SETSAM  ").at(0), "         SURFACE    E46 SETSAM  : Error converting SAMSON variable ID: " + c.field)
            << c.line2;
    }
    fresh();
    std::string many = "~YR MO DA HR I";
    // All 40 numbers are within 1 to 21, so it is their count that is refused.
    for (int i = 0; i < 40; ++i) {
        many += ' ';
        many += std::to_string(1 + i % 21);
    }
    read(samson_header1("94846", " 190"), many, {});
    EXPECT_EQ(set_status, 1);
    EXPECT_EQ(coded("E46", "SETSAM  ").size(), 1u);
    // Four fields.
    fresh();
    read(samson_header1("94846", " 190"), "~YR MO DA HR", {});
    EXPECT_EQ(set_status, 1);
    // This message comes from another module and under the path name SF, so it is searched for in
    // full and not through coded.
    EXPECT_EQ(holding(msgs, "         SF         E45 DEF256  : NO DATA FIELDS DEFINED FOR SAMSON FILE").size(), 1u);
    EXPECT_EQ(s->run.PATHSTAT[SURFACE - 1], -1);
}

TEST_F(SamsonTest, MalformedLines)
{
    const std::vector<int> vars = all_vars();
    struct Case {
        std::string what, line, message;
    } cases[] = {
        {"letters in a value", samson_line(at(1, 1, {{8, "-8.x"}}), vars),
         "  610101 SURFACE    E43 RDSAMS  : Error decoding  variable #   8  REC #    1"},
        {"letters in the precipitation", samson_line(at(1, 1, {{21, "    1x "}}), vars),
         "  610101 SURFACE    E43 RDSAMS  : Error decoding precipitation , REC #    1     1x  (F6.0,A1)"},
        {"a short record", samson_line(at(1, 1), vars).substr(0, 60),
         "         SURFACE    E43 RDSAMS  : Error decoding variables from record buffer #    1"},
        {"letters in the date", " 6x" + samson_line(at(1, 1), vars).substr(3),
         "         SURFACE    E43 RDSAMS  : Error decoding variables from record buffer #    1"},
    };
    for (const auto& c : cases) {
        fresh();
        read(samson_header1("94846", " 190"), samson_header2(vars), {c.line});
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].istat, 1) << c.what;
        EXPECT_EQ(holding(msgs, " E43 ").at(0), c.message) << c.what;
    }
    // A header without variables makes a layout the format layer refuses.
    fresh();
    read(samson_header1("94846", " 190"), "~YR MO DA HR I", {samson_line(at(1, 1), {})});
    EXPECT_EQ(set_status, 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].istat, 1);
    EXPECT_EQ(holding(msgs, " E43 ").size(), 1u);
    // A header line missing or unreadable.
    fresh();
    read(samson_header1("9x846", " 190"), samson_header2(vars), {});
    EXPECT_EQ(set_status, 1);
    EXPECT_EQ(coded("E43", "SETSAM  ").at(0), "         SURFACE    E43 SETSAM  : Error decoding SAMSON file header, line 1");
    fresh();
    // Here the elevation field is unreadable instead of the station number.
    read(samson_header1("94846", " 1x0"), samson_header2(vars), {});
    EXPECT_EQ(set_status, 1);
}

// The whole archive through setsam and the extraction loop, into the
// extract file.
TEST_F(SamsonTest, ExtractedByTheSurfaceLoop)
{
    s->path(SURFACE).SITEID = common::fit("94849", 8);  // commissioned on 1995-06-14
    const std::vector<int> vars = {6, 7, 8, 21};
    std::vector<SamsonHour> hs = {at(13, 23, {{21, "     2 "}}, 95), at(13, 24, {{21, "     0M"}}, 95),
                                  at(14, 1, {{21, "     5 "}}, 95),  at(14, 2, {{21, "     0M"}}, 95),
                                  at(14, 3, {{21, "     3 "}, {6, "8"}, {7, "3"}}, 95)};
    // The hours are made for January by default; June 13 and 14 put them on both sides of the
    // commissioning date.
    for (auto& h : hs) h.mo = 6;
    std::string text = samson_header1("94849", " 190") + "\n" + samson_header2(vars) + "\n";
    for (const auto& h : hs) text += samson_line(h, vars) + "\n";
    write_file(dir / "archive.txt", text);
    ASSERT_NO_FATAL_FAILURE(open_extraction("archive.txt"));
    surface_window(1995, julian(1995, 6, 13), 1995, julian(1995, 6, 14));
    // setsam has to run first: it reads the two header lines and the variable list, and getsfc
    // continues on the same open unit with the hours.
    setsam(*s, set_status);
    ASSERT_EQ(set_status, 0);
    int istat = -1, nrec = 0;
    getsfc(*s, istat, 140, nrec, 140, 140, 140, 1);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(nrec, 5);
    const std::vector<SurfaceRecord> hours = extracted_hours();
    ASSERT_EQ(hours.size(), 5u);
    // 2 x 25.4 = 50.8; the hours from the first "M" to the second are missing.
    const std::vector<int> prcp = {51, -9, -9, -9, 76};
    for (std::size_t i = 0; i < prcp.size(); ++i) EXPECT_EQ(hours[i].value(PRCP), prcp[i]) << "record " << i + 1;
    // After the commissioning date the hours are automated, their sky cover
    // missing.
    EXPECT_EQ(hours[1].flag, 'N');
    // This is hour 1 of June 14, so the commissioning day itself already counts as automated.
    EXPECT_EQ(hours[2].flag, 'A');
    EXPECT_EQ(hours[4].flag, 'A');
    EXPECT_EQ(hours[4].value(TSKC), 9999);
    EXPECT_EQ(hours[4].mo, 6);
    EXPECT_EQ(hours[4].dy, 14);
    EXPECT_EQ(hours[4].hr, 3);
}

}  // namespace
}  // namespace skyvan_test
