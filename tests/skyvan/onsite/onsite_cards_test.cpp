// The ONSITE pathway's keywords through its card routine (READ, FORMAT,
// OBS/HOUR, THRESHOLD, DELTA_TEMP, OSHEIGHTS, RANGE, AUDIT, NO_MISSING and
// the dispatcher's refusals), the end-of-setup checks of the pathway and
// what the boundary-layer stage takes from them.
#include <string>
#include <vector>

#include "skyvan/framework/flos.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/onsite/cards.hpp"
#include "skyvan/onsite/ostest.hpp"
#include "skyvan/program/checks.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::ONSITE;
using Lines = std::vector<std::string>;

// A message line of the ONSITE pathway (or of path) with the record key.
std::string os(int key, const std::string& code, const std::string& modnam, const std::string& text,
               const std::string& path = "ONSITE")
{
    // Key 0 stands for the end-of-setup checks, which belong to no record and leave the eight
    // columns blank. The text must bring its own leading blank, as nothing is put after the colon.
    const std::string k = key == 0 ? std::string(8, ' ') : common::right(std::to_string(key), 8);
    return k + " " + common::fit(path, 10) + " " + code + " " + common::fit(modnam, 8) + ":" + text;
}

// Feeds ONSITE records through the normal card path. SetUp sends the pathway record as number 1,
// so the first keyword of a test is record 2, and that number turns up in the expected messages.
class OnsiteCardTest : public InFolderTest {
protected:
    void SetUp() override
    {
        InFolderTest::SetUp();
        take("ONSITE", 1, 1);
    }
    // The records, numbered from 2 on (after the pathway record), in a run
    // of stage istage.
    void records(const Lines& recs, int istage = 1)
    {
        // The counter goes up before use and runs on over several calls in one test, so message
        // keys follow the order of all records fed so far.
        for (const std::string& r : recs) take(r, ++kount, istage);
    }
    // The values met in these tests are 0 for a keyword not processed, 1 for one with an error and
    // 2 for one accepted.
    int status(int ikey) const { return s->run.STATUS(ONSITE, ikey); }
    // The end-of-setup checks of ONSITE: the ostest result and its messages.
    int checks(int istage = 1)
    {
        // Starting from -1 makes sure that the result comes from ostest and is not a leftover.
        int ierr = -1;
        skyvan::ostest(*s, istage, ierr);
        return ierr;
    }
    int kount = 1;
};

TEST_F(OnsiteCardTest, ReadDeclaresTheItemsOfEachLine)
{
    const skyvan::Onsite& o = s->onsite;
    records({"READ 1 OSDY OSMO OSYR OSHR", "READ 1 ws10 WD10 MHGT", "READ 2 SE05 HFLX TT02", "READ 1 TT00", "READ 1 XX05",
             "READ 1 WDIR", "READ 1 WS1 WS02", "READ 3 TT51"});
    // Names of all READ 1 records go into one list: 4 + 3 + 1 + 1 + 1 + 2 = 12. A failed name
    // still takes its place, so the items after it keep the position they have in the data record.
    EXPECT_EQ(o.OSDNUM[0], 12);  // raised by every record, the failed ones too
    EXPECT_EQ(o.OSDVAR(1, 3), 54);
    EXPECT_EQ(o.OSDLEV(1, 3), 0);
    // Item 5 is ws10, the first name of the second READ 1 record. Lower case is accepted, and the
    // last two characters are split off as level 10; date items such as OSYR have level 0.
    EXPECT_EQ(o.OSDVAR(1, 5), 23);
    EXPECT_EQ(o.OSDLEV(1, 5), 10);
    EXPECT_EQ(o.OSDVAR(1, 7), 3);
    EXPECT_EQ(o.OSDVAR(2, 1), 17);
    // SE05 draws a warning that it is not used, yet it is stored like any other item, because the
    // data still has to be read past it.
    EXPECT_EQ(o.OSDLEV(2, 1), 5);
    EXPECT_EQ(o.OSDVAR(2, 3), 21);
    EXPECT_EQ(o.OSDVAR(1, 8), 0);  // TT00: no variable stored
    EXPECT_TRUE(s->stations.OSMIX);
    EXPECT_TRUE(s->stations.OSTT);
    // No TSKC is declared here; QaSetupPasses declares one and finds this flag set.
    EXPECT_FALSE(s->stations.OSSKY);
    EXPECT_EQ(status(skyvan::READ), 1);
    // The order of the tests on a name shows here. WS1 fails on its length of three, WDIR on its
    // last two characters, which are no level number, XX05 on the name, and TT00 and TT51 on the
    // level range of 1 to 50.
    EXPECT_EQ(messages(),
              (Lines{os(4, "W19", "OSDTCD", " Specified ONSITE variable is currently not used by SKYVAN: SE05"),
                     os(4, "W19", "OSDTCD", " Specified ONSITE variable is currently not used by SKYVAN: HFLX"),
                     os(5, "E06", "OSDTCD", " Level index (       0) for variable TT00 is invalid."),
                     os(6, "E06", "OSDTCD", " No match found on variable name (XX05) for READ keyword # 01"),
                     os(7, "E06", "OSDTCD", " Error decoding READ variable: WDIR for READ # 01"),
                     os(8, "E07", "GETWRD", " Field length incorrect on input image: (         WS1); Field No. =  3"),
                     os(8, "E07", "OSDTCD", " Error from S.GETWRD: ONSITE variable name = WS1"),
                     os(9, "E06", "OSDTCD", " Level index (      51) for variable TT51 is invalid.")}));
}

TEST_F(OnsiteCardTest, ReadIndexLimits)
{
    // A full list is set up directly, so the next name is the 51st. The counter still goes up to
    // 51, but the name is refused.
    s->onsite.OSDNUM[2] = 50;
    records({"READ 3 WS01", "READ 51 WS01", "READ -5 WS01", "READ 0 WS01", "READ A WS01", "READ 1"});
    EXPECT_EQ(s->onsite.OSDNUM[2], 51);
    // A bad index is refused before any list is touched, and so is a READ without names, which
    // leaves the count of list 1 at zero.
    for (int i : {0, 1}) EXPECT_EQ(s->onsite.OSDNUM[static_cast<std::size_t>(i)], 0);
    EXPECT_EQ(s->run.PATHSTAT[ONSITE - 1], -1);
    EXPECT_EQ(s->run.SETERR, 1);
    EXPECT_EQ(messages(), (Lines{os(2, "E04", "OSDTCD", " Too many variable names for READ # 03; MAX = 50"),
                                 os(3, "E06", "VARCRD", " Too many 'READ' keywords: 51; MAX = 50"),
                                 os(4, "E06", "VARCRD", " READ index must be 1 to 50: -5"),
                                 os(5, "E06", "VARCRD", " READ index must be 1 to 50:  0"),
                                 os(6, "E06", "VARCRD", " Error reading index on 'READ' keyword:  A"),
                                 os(7, "E04", "VARCRD", " Too few fields on 'READ' keyword.")}));
}

TEST_F(OnsiteCardTest, FormatKeepsTheTextOfItsIndex)
{
    const skyvan::Onsite& o = s->onsite;
    records({"FORMAT 1 (F6.1, f6.1,1X,F8.2)", "FORMAT 2 free", "FORMAT 1 (4I2)", "FORMAT 51 (F6.1)", "FORMAT 0 (F5.1)",
             "FORMAT 3"});
    // The text is stored in upper case with its inner blank kept and is padded to 132 characters.
    // The second FORMAT 1 is refused, so the first text stays.
    EXPECT_EQ(o.OSFRMT[0], common::fit("(F6.1, F6.1,1X,F8.2)", 132));
    // The word free, in either case, becomes the list-directed format "*".
    EXPECT_EQ(o.OSFRMT[1], common::fit("*", 132));
    EXPECT_EQ(status(skyvan::KEY_FORMAT), 1);
    for (std::size_t i = 2; i < 50; ++i) EXPECT_TRUE(common::is_blank(o.OSFRMT[i]));
    EXPECT_EQ(messages(),
              (Lines{os(4, "E06", "FMTCRD", " FORMAT keyword has already been specified for ONSITE record index:   1"),
                     os(5, "E06", "FMTCRD", " Too many 'FORMAT' keywords specified:  51; MAX =  50"),
                     os(6, "E06", "FMTCRD", " FORMAT index must be 1 to 50:   0"),
                     os(7, "E04", "FMTCRD", " Too few fields on 'FORMAT' keyword.")}));
}

TEST_F(OnsiteCardTest, ObsPerHour)
{
    struct Case {
        std::string value;
        // The keyword status, observations per hour and least number of observations expected
        // after the card.
        int status, osavg, osmin;
        std::string message;
    };
    // The least number is half the observations, rounded up: 5 gives 3 and 1 gives 1. A refused
    // number such as 7 is still stored in OSAVG while OSMIN keeps its 1. For 13 the range error
    // comes first, though it does not divide 60 either.
    const std::vector<Case> cases = {
        {"4", 2, 4, 2, ""},
        {"12", 2, 12, 6, ""},
        {"5", 2, 5, 3, ""},
        {"1", 2, 1, 1, ""},
        {"7", 1, 7, 1, " Invalid number of OBS/HOUR:   7; must be evenly divisible into 60."},
        {"13", 1, 13, 1, " Invalid number of OBS/HOUR:  13; must be between 1 & 12, inclusive"},
        {"X", 1, 1, 1, " Error dedcoding OBS/HOUR field: X"},
    };
    for (const Case& c : cases) {
        // Both are reset for each case, so that a value left by the case before cannot pass for a
        // result of this one.
        s->onsite.OSAVG = s->onsite.OSMIN = 1;
        const std::size_t before = messages().size();
        feed("OBS/HOUR " + c.value);
        // The routine is called directly, since the dispatcher refuses a repeated keyword. The 3
        // is the record number seen in the messages.
        EXPECT_EQ(skyvan::avgcrd(*s, 3, s->card.RUNST, ONSITE, 0), c.status) << c.value;
        EXPECT_EQ(s->onsite.OSAVG, c.osavg) << c.value;
        EXPECT_EQ(s->onsite.OSMIN, c.osmin) << c.value;
        const Lines m = messages();
        if (c.message.empty()) EXPECT_EQ(m.size(), before) << c.value;
        else EXPECT_EQ(m.back(), os(3, "E06", "AVGCRD", c.message)) << c.value;
    }
}

TEST_F(OnsiteCardTest, ThresholdAndDeltaTemp)
{
    const skyvan::Onsite& o = s->onsite;
    struct Case {
        std::string value;
        int status;
        std::string code, message;
    };
    // Limits belong to the milder side: 0.5 passes without a word and 1.0 still gets a warning,
    // while 1.01 is an error.
    for (const Case& c : std::vector<Case>{
             {"0.5", 2, "", ""},
             {"0.6", 2, "W06", " WARNING: ONSITE THRESHOLD WIND EXCEEDS 0.5 m/s:  0.60"},
             {"1.0", 2, "W06", " WARNING: ONSITE THRESHOLD WIND EXCEEDS 0.5 m/s:  1.00"},
             {"1.01", 1, "E06", " ERROR:ONSITE THRESHOLD WIND EXCEEDS 1.0 m/s:  1.01"},
             {"-0.1", 1, "E06", " ERROR: NEGATIVE ONSITE THRESHOLD WIND SPEED  -0.10"},
         }) {
        const std::size_t before = messages().size();
        feed("THRESHOLD " + c.value);
        EXPECT_EQ(skyvan::clmcrd(*s, 3, s->card.RUNST, ONSITE, 0), c.status) << c.value;
        const Lines m = messages();
        if (c.code.empty()) EXPECT_EQ(m.size(), before) << c.value;
        else EXPECT_EQ(m.back(), os(3, c.code, "CLMCRD", c.message)) << c.value;
    }
    EXPECT_FLOAT_EQ(o.OSCALM, -0.1F);  // a refused speed stays stored

    // In float, 10.1 less 10.0 comes out just above 0.1 and 2.1 less 2.0 just below, though both
    // pairs look equally far apart. The second pair is refused.
    records({"DELTA_TEMP 1 2.0 10.0", "DELTA_TEMP 2 10.0 10.1", "DELTA_TEMP 3 2.0 2.1", "DELTA_TEMP 4 2.0 10.0",
             "DELTA_TEMP A 2.0 10.0", "DELTA_TEMP 2 1.0 X", "DELTA_TEMP 1 0 10"});
    // The last record replaced 2.0 by 0. It was refused because of that zero height, but its
    // values were stored before the check.
    EXPECT_EQ(o.OSLL[0], 0.0F);
    EXPECT_EQ(o.OSUL[0], 10.0F);
    EXPECT_EQ(o.OSLL[1], 1.0F);  // the lower height read before the upper failed
    EXPECT_EQ(o.OSUL[1], 10.1F);
    EXPECT_EQ(o.OSLL[2], 2.0F);  // an invalid pair stays stored
    EXPECT_EQ(o.OSUL[2], 2.1F);
    EXPECT_EQ(status(skyvan::KEY_DELTA_TEMP), 1);
    const Lines m = messages();
    ASSERT_GE(m.size(), 5U);
    // The THRESHOLD cases above left messages as well, so the last five are compared.
    EXPECT_EQ(Lines(m.end() - 5, m.end()),
              (Lines{os(4, "E06", " DTCRD", " DELTA_TEMP 3 height errors:    2.000   2.100"),
                     os(5, "E06", " DTCRD", " DELTA_TEMP level index must be 1 to 3: 4"),
                     os(6, "E06", " DTCRD", " Error decoding level index on DELTA_TEMP keyword: A"),
                     os(7, "E06", " DTCRD", " Error decodeing DELTA_TEMP height #2 (       X) for level index:  2"),
                     os(8, "E06", " DTCRD", " DELTA_TEMP 1 height errors:    0.000  10.000")}));
}

TEST_F(OnsiteCardTest, OsheightsAccumulateUpToFiftyLevels)
{
    const skyvan::Onsite& o = s->onsite;
    records({"OSHEIGHTS 10 20 30", "OSHEIGHTS 60 100"});
    // A second record adds its heights after those of the first, 3 + 2 = 5, and does not start
    // again at level 1.
    EXPECT_EQ(o.NLEV, 5);
    EXPECT_EQ(o.OSHT[3], 60.0F);
    EXPECT_EQ(o.OSHT[4], 100.0F);
    records({"OSHEIGHTS 110 ABC 130"});
    // The unreadable height still takes level 7 and leaves it at zero, so 130 m stays at level 8
    // where the record put it.
    EXPECT_EQ(o.NLEV, 8);
    EXPECT_EQ(o.OSHT[5], 110.0F);
    EXPECT_EQ(o.OSHT[6], 0.0F);
    EXPECT_EQ(o.OSHT[7], 130.0F);
    s->onsite.NLEV = 49;
    records({"OSHEIGHTS 60 70"});
    // 49 + 2 = 51 is over the limit, and the record is refused as a whole: level 50 would have had
    // room for the first height but stays empty.
    EXPECT_EQ(o.NLEV, 49);
    EXPECT_EQ(o.OSHT[49], 0.0F);
    EXPECT_EQ(messages(), (Lines{os(4, "E06", "HGTCRD", " ERROR DECODING HEIGHT #  2: ABC"),
                                 os(5, "E06", "HGTCRD", " Number of OSHEIGHTS (51) exceeds MAX allowed: 50")}));
}

TEST_F(OnsiteCardTest, RangeAuditAndNoMissing)
{
    const skyvan::Onsite& o = s->onsite;
    const skyvan::QaAudit& q = s->qaaudit;
    records({"RANGE TT -30 <= 40 99", "RANGE TSKC 0 < 10 98", "RANGE HFLXAB -100 < 800 -999.5"});
    // The columns are 1 for the kind of bound (1 for <, 2 for <=), 2 for the missing code, and 3
    // and 4 for the lower and upper bound. Variable 21 is TT.
    EXPECT_EQ(o.OSQA(21, 1), 2.0F);
    EXPECT_EQ(o.OSQA(21, 3), -30.0F);
    // TSKC keeps its entry in an array of its own, in the same order of kind, missing code and
    // bounds.
    EXPECT_EQ(o.OSQATS, (std::array<float, 4>{1.0F, 98.0F, 0.0F, 10.0F}));
    EXPECT_EQ(o.OSQA(34, 2), 99.0F);
    // Four characters of the name are compared, so HFLXAB is taken as HFLX. For the same reason
    // TT01 fails below: RANGE wants the name without a level.
    EXPECT_EQ(o.OSQA(1, 2), -999.5F);
    EXPECT_EQ(status(skyvan::RANGE), 2);
    records({"RANGE TT01 -30 <= 40 99", "RANGE WSPD 0 <= 50 999", "RANGE XXXX 0 =< 5 9", "RANGE HFLX A < 800 -999",
             "RANGE HFLX 0 < 5"});
    // The lower bound that could not be read leaves the earlier -100 in place.
    EXPECT_EQ(o.OSQA(1, 3), -100.0F);

    records({"AUDIT XXXX TT01 HFLX", "AUDIT OSDY TT01"});
    // An unknown name does not stop the record; the names after it are still marked. Unlike RANGE,
    // AUDIT takes a name with its level, and the arrays count from 0, so TT, variable 21, is entry
    // 20.
    EXPECT_EQ(q.OSAUD[20], 1);
    EXPECT_EQ(q.OSAUD[0], 1);
    EXPECT_EQ(status(skyvan::AUDIT), 2);  // the last field was good
    records({"NO_MISSING XXXX SA01", "NO_MISSING PAMT"});
    // NO_MISSING also puts the variable in the audit, as its missing values are reported from
    // there.
    EXPECT_EQ(q.OSAUD[15], 1);
    EXPECT_EQ(q.OSNOMS[15], 1);
    EXPECT_EQ(q.OSNOMS[5], 1);
    // This differs from AUDIT above, where a good last field hides an earlier failure.
    EXPECT_EQ(status(skyvan::NO_MISSING), 1);  // an earlier failure stands
    EXPECT_EQ(messages(), (Lines{
                              os(5, "E06", " OSCHK", " TT01 NO MATCH WITH ONSITE VAR NAMES"),
                              os(6, "E06", " OSCHK", " WSPD NO MATCH WITH ONSITE VAR NAMES"),
                              os(7, "E06", "OSRANGE", " =<       NOT RECOGNIZED FOR:     XXXX"),
                              os(7, "E06", " OSCHK", " XXXX NO MATCH WITH ONSITE VAR NAMES"),
                              os(8, "E06", "OSRANGE", " Error decoding the OS LOWER BOUND:        A"),
                              os(9, "E04", " OSCHK", " Too few fields on 'RANGE' keyword."),
                              os(10, "E06", "OAUDIT", " XXXX: NO MATCH WITH ONSITE VARIABLE NAMES"),
                              os(11, "E06", "OAUDIT", " OSDY: NO MATCH WITH ONSITE VARIABLE NAMES"),
                              os(12, "E06", " OSTRA", " XXXX DOES NOT MATCH ONSITE VARIABLE NAMES"),
                          }));
}

TEST_F(OnsiteCardTest, DispatcherRefusals)
{
    // DATA opens its file at once, so the file has to exist even though nothing is read from it.
    write_file(dir / "os.dat", "");
    records({"THRESHOLD 0.5", "THRESHOLD 0.4", "EXTRACT os.ext", "DATA os.dat", "DATA os.dat", "OBS/HOUR 2"});
    // The repeat marks the keyword as failed, but the value of the first record stays in force.
    EXPECT_EQ(status(skyvan::KEY_THRESHOLD), 1);
    EXPECT_EQ(s->onsite.OSCALM, 0.5F);
    EXPECT_EQ(status(skyvan::EXTRACT), 0);
    EXPECT_EQ(status(skyvan::DATA), 1);
    // The refused second DATA does not close the unit that the first one opened.
    EXPECT_TRUE(s->io.units.is_open(31));
    EXPECT_EQ(status(skyvan::KEY_OBS_HOUR), 2);
    EXPECT_EQ(messages(), (Lines{os(3, "E03", "OSCARD", " KEYWORD THRESHOLD  DUPLICATED ON ONSITE PATH"),
                                 os(4, "E03", "OSCARD", " EXTRACT    keyword invalid for ONSITE pathway"),
                                 os(6, "E03", "OSCARD", " KEYWORD DATA       DUPLICATED ON ONSITE PATH")}));
    // A header record applied again: no duplicate check.
    feed("THRESHOLD 0.3");
    // feed only loads the card, so the keyword has to be set by hand before the dispatcher is
    // called.
    s->pos.IKEY = skyvan::KEY_THRESHOLD;
    skyvan::oscard(*s, kount, s->card.RUNST, 2, 1);
    EXPECT_EQ(s->onsite.OSCALM, 0.3F);
    EXPECT_EQ(messages().size(), 3U);
}

// XDATES gives the window's days of the year; QAOUT of a boundary-layer
// run keeps its name and opens nothing.
TEST_F(OnsiteCardTest, XdatesAndQaoutOfStageThree)
{
    records({"XDATES 95/07/14 TO 95/07/15", "QAOUT os.qa"}, 3);
    // 14 July 1995 is day 181 + 14 = 195, as the first half of a common year has 181 days.
    EXPECT_EQ(s->onsite.OSXJD1, 195);
    EXPECT_EQ(s->onsite.OSXJD2, 196);
    EXPECT_EQ(s->path(ONSITE).QAOUT_FILE, "os.qa");
    EXPECT_FALSE(s->io.units.is_open(32));
    EXPECT_FALSE(fs::exists(dir / "os.qa"));
    EXPECT_EQ(status(skyvan::QAOUT), 2);
}

TEST_F(OnsiteCardTest, FlosUsesTheSkyCoverEntry)
{
    records({"RANGE TSKC 0 < 10 98", "RANGE OSYR 0 <= 99 -9.5"});
    s->onsite.OSVOBS(1, 1, 1) = 5.0F;
    skyvan::flos(*s, 24);
    // Sky cover must take its missing code of 98 from its own RANGE entry and not from the general
    // table.
    EXPECT_EQ(s->onsite.OSSFOBS(24, 5), 98.0F);
    // The year is a whole number, so the missing code of -9.5 is rounded away from zero to -10.
    EXPECT_EQ(s->onsite.OSYR(1), -10);
    EXPECT_EQ(s->onsite.OSVOBS(1, 1, 1), 5.0F);  // NLEV 0: no tower value touched
}

// The end-of-setup checks of the layout.
TEST_F(OnsiteCardTest, ChecksOfTheLayout)
{
    records({"READ 1 OSYR OSMO OSDY OSHR WS01", "READ 3 TT01", "FORMAT 1 (4I2,F5.1)", "FORMAT 3 (F5.1)"});
    EXPECT_EQ(checks(), 1);
    // NREAD is the highest index used, not the number of indexes, and each index up to it needs
    // both READ and FORMAT. Index 2 has neither. The checks end there, so the missing THRESHOLD
    // for WS01 is not reported.
    EXPECT_EQ(s->onsite.NREAD, 3);
    EXPECT_EQ(messages(), (Lines{os(0, "E27", "OSTEST",
                                    " No READ variables or FORMAT keyword specified for record index:   2", "JOB")}));
}

TEST_F(OnsiteCardTest, ChecksOfTheParentheses)
{
    records({"READ 1 OSYR OSMO OSDY OSHR", "FORMAT 1 I3,I3"});
    EXPECT_EQ(checks(), 1);
    const Lines m = messages();
    ASSERT_EQ(m.size(), 2U);
    EXPECT_EQ(m[0], os(0, "E27", "OSTEST", " ONSITE data FORMAT error: Check parentheses for READ #:  1", "JOB"));
    // The echo gives the READ index, its number of items and the format text. The stored format is
    // padded to 132 characters, hence the trim.
    EXPECT_EQ(common::trimr(m[1]), "  1  4 I3,I3");  // the layout's echo, and no later check
}

TEST_F(OnsiteCardTest, ChecksOfTheTowerAndSampling)
{
    write_file(dir / "os.dat", "");
    records({"READ 1 OSYR OSMO OSDY OSHR HT01 WS01", "READ 2 HT02 WS02 HT03 WS03 HT04 WS04 HT05 WS05",
             "FORMAT 1 (4I2,2F5.1)", "FORMAT 2 FREE", "THRESHOLD 0.5", "OBS/HOUR 4", "NO_MISSING TT01", "DATA os.dat"});
    int istage = 1;
    skyvan::test(*s, istage);
    EXPECT_EQ(s->run.PATHSTAT[ONSITE - 1], -1);
    EXPECT_EQ(s->run.SETERR, 1);
    // No OSHEIGHTS is given, so the number of levels comes from the highest level index on the
    // READ records.
    EXPECT_EQ(s->onsite.NLEV, 5);
    // Four date items without OSMN. This count is what makes OBS/HOUR 4 fail in stage 1, since
    // observations within an hour cannot be told apart.
    EXPECT_EQ(s->onsite.NDATE, 4);
    const skyvan::QaAudit& q = s->qaaudit;
    // NO_MISSING TT01 asked for TT, but no READ brings it in. Its missing-data report is switched
    // off and no level is audited, while its OSAUD mark stays.
    EXPECT_EQ(q.OSAUD[20], 1);
    EXPECT_EQ(q.OSNOMS[20], 0);
    for (int l = 1; l <= 50; ++l) {
        EXPECT_EQ(q.OSVAUD(l, 7), 0);  // TT
        // WS is audited without an AUDIT record, at the five levels that were declared and no
        // others.
        EXPECT_EQ(q.OSVAUD(l, 9), l <= 5 ? 1 : 0);  // WS
    }
    Lines m = messages();
    ASSERT_GE(m.size(), 4U);
    EXPECT_EQ(Lines(m.end() - 4, m.end()),
              (Lines{os(0, "I27", "OSTEST",
                        " Minimum and maximum ONSITE height level indices derived from data file are:    1   5", "JOB"),
                     os(0, "W20", "AUTCHK", " TT   variable is not defined on READ keywords; therefore NOT included in QA audit."),
                     os(0, "W20", "AUTCHK", " WD   variable is not defined on READ keywords; therefore NOT included in QA audit."),
                     os(0, "E27", "OSTEST",
                        " OSMN is NOT included on READ, but OBS/HOUR =  4; OSMN required for sub-hourly ONSITE data.",
                        "JOB")}));

    // Stage 2 needs no OSMN; DATA without QAOUT: no QA. (The levels as
    // OSHEIGHTS left them: none.)
    s->onsite.NLEV = 0;
    istage = 2;
    skyvan::test(*s, istage);
    EXPECT_EQ(messages().back(), os(0, "I27", "  TEST", " SUMMARY: NO DATA QA FOR ONSITE", "JOB"));
    // The path status is worked out anew by each call, so the failure of stage 1 does not carry
    // over.
    EXPECT_EQ(s->run.PATHSTAT[ONSITE - 1], 0);
}

TEST_F(OnsiteCardTest, ChecksOfOsheights)
{
    records({"READ 1 OSYR OSMO OSDY OSHR WS01 WS02", "FORMAT 1 (4I2,2F5.1)", "OSHEIGHTS 10 9.97"});
    // Heights need not be equal to count as duplicates: 10 and 9.97 are 0.03 m apart. The checks
    // go on after this error, so the missing threshold is reported in the same pass.
    EXPECT_EQ(checks(), 1);
    const Lines m = messages();
    EXPECT_EQ(m[0], os(0, "E27", "OSTEST", " Duplicate ONSITE heights specified at   10.00 meters!", "JOB"));
    EXPECT_EQ(m[1], os(0, "E27", "OSTEST", " 'THRESHOLD' for ONSITE wind speed has not been defined.", "JOB"));
}

// A whole QA setup: the path status of an onsite QA run, and the
// settings the boundary-layer stage reads.
TEST_F(OnsiteCardTest, QaSetupPasses)
{
    write_file(dir / "os.dat", "");
    // With two observations an hour OSMN is needed, which raises the date items to five. The wind
    // speed makes THRESHOLD necessary, and QAOUT beside DATA is what asks for the QA.
    records({"DATA os.dat", "QAOUT os.qa", "LOCATION 12345 38.37N 82.55W 5", "READ 1 OSYR OSMO OSDY OSHR OSMN TSKC",
             "READ 2 TT01 WD01 WS01", "FORMAT 1 (5I2,F4.0)", "FORMAT 2 (3F6.1)", "OSHEIGHTS 10", "THRESHOLD 0.3",
             "DELTA_TEMP 1 2.0 10.0", "OBS/HOUR 2"});
    int istage = 1;
    skyvan::test(*s, istage);
    // Status 2 means that the pathway has QA to do; without QAOUT the tower test above ended at 0.
    EXPECT_EQ(s->run.PATHSTAT[ONSITE - 1], 2);
    EXPECT_EQ(s->run.SETERR, 0);
    EXPECT_TRUE(s->stations.OSSKY);
    EXPECT_EQ(s->onsite.NDATE, 5);
    // Half of two observations, so one good value is enough to form an hourly mean.
    EXPECT_EQ(s->onsite.OSMIN, 1);
}

}  // namespace
}  // namespace skyvan_test
