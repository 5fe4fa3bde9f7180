// CO O3SECTOR, OZONUNIT, OZONEFIL, O3VALUES and OZONEVAL.
#include <string>

#include "handler_fixture.hpp"

namespace {

using plumex_test::HandlerTest;
using plumex_test::V;

// Tests call olm() to get a new, sized state before feeding records. units() and form() take the
// sector number from 1, while the arrays behind them start at 0.
class OzoneTest : public HandlerTest {
protected:
    // An OLM run; with two ozone sectors (0 and 180) when sectors, and
    // O3VALUES tables sized for the qualifier sizing.
    void olm(bool sectors = false, const std::string& sizing = "MHRDOW7")
    {
        // This record is seen by the pre-scan only and never fed, so it sizes the tables but puts
        // no value in them. MHRDOW7 needs the most room, 2016 values, so the default leaves space
        // for every other qualifier.
        V co = {"CO O3VALUES " + std::string(sectors ? "SECT1 " : "") + sizing + " 1"};
        // Being pre-scanned is enough for records with SECT1 and SECT2 to be accepted afterwards.
        if (sectors) co.push_back("CO O3SECTOR 0 180");
        sized("CONC OLM", co);
    }
    std::string units(int k) const { return std::string(s->o3.O3FILUNITS[k - 1].trimmed()); }
    std::string form(int k) const { return std::string(s->o3.O3FORM[k - 1].trimmed()); }
};

TEST_F(OzoneTest, SectorStartsAndWidths)
{
    // A sector's width runs to the next start, and the last one wraps through 360 to the first.
    // Below 30 is an error, below 60 a warning. For 0 30 330 the widths are 30, 300 and 30, hence
    // two warnings. A narrow last sector is reported under its own number: 0 360 leaves it a width
    // of 0 and draws E227 for O3SECT2.
    struct Case { const char* starts; V messages; } cases[] = {
        {"0 90 180 270", {}},
        {"10 30", {"E227 O3SECT2 < 30"}},
        {"90 45", {"E222 O3SECT2 < #1"}},
        {"0 30 330", {"W227 O3SECT2 < 60", "W227 O3SECT3 < 60"}},
        {"0 60 120", {}},
        {"0 360", {"E227 O3SECT2 < 30"}},
        {"0 400", {"E380 O3SECT= 400.", "E227 O3SECT2 < 30"}},
        {"0 10000", {"E380 O3SECT>9999.", "E227 O3SECT2 < 30"}},
        {"-1000 0", {"E380 O3SECT<-999.", "E227 O3SECT2 < 30"}},
        {"0 X 180", {"E208 O3SECT2"}},
        {"2*90 270", {}},
        {"0", {"E201 O3SECTOR"}},
        {"", {"E200 O3SECTOR"}},
        {"0 60 120 180 240 300 330", {"E202 O3SECTOR"}},
    };
    for (const Case& c : cases) {
        // The pre-scan sees no O3SECTOR here, so the sectors come from the fed record alone.
        sized("CONC OLM", {"CO OZONEVAL 40"});
        EXPECT_EQ(run({std::string("CO O3SECTOR ") + c.starts}), c.messages) << c.starts;
    }

    sized("CONC OLM", {"CO OZONEVAL 40"});
    feed("CO O3SECTOR 0 90 180 270");
    EXPECT_EQ(s->o3.NUMO3SECTS, 4);
    EXPECT_TRUE(s->o3.L_O3SECTOR);
    EXPECT_EQ(s->o3.O3SECT[3], 270.0);

    // A value that is no number leaves the pre-scan's count.
    sized("CONC OLM", {"CO OZONEVAL 40", "CO O3SECTOR 0 X 180"});
    feed("CO O3SECTOR 0 X 180");
    // The pre-scan counts fields without reading them, so X is one of the three.
    EXPECT_EQ(s->o3.NUMO3SECTS, 3);
    EXPECT_EQ(modules(), V{"O3SECTOR"});

    sized("CONC OLM", {"CO OZONEVAL 40"});
    feed("CO O3SECTOR 2*90 270");
    // The repeat count is not expanded: 2*90 gives one start at 90, and with 270 that makes two
    // sectors. Two starts at 90 would leave a width of 0 and draw E227.
    EXPECT_EQ(s->o3.NUMO3SECTS, 2);
    EXPECT_EQ(s->o3.O3SECT[0], 90.0);
}

TEST_F(OzoneTest, UnitsOfTheValues)
{
    // Units are stored in upper case, and a refused record leaves them blank, even when its first
    // word is valid as in PPB PPM.
    struct Case { const char* words; V messages; const char* stored; } cases[] = {
        {"PPM", {}, "PPM"},
        {"UG/M3", {}, "UG/M3"},
        {"ppb", {}, "PPB"},
        {"PPT", {"E203 OzoneUnits"}, ""},
        {"", {"E200 OZONUNIT"}, ""},
        {"PPB PPM", {"E202 OZONUNIT"}, ""},
    };
    for (const Case& c : cases) {
        olm();
        EXPECT_EQ(run({std::string("CO OZONUNIT ") + c.words}), c.messages) << c.words;
        EXPECT_EQ(std::string(s->o3.OZONEUNITS.trimmed()), c.stored) << c.words;
    }
}

TEST_F(OzoneTest, HourlyFileUnitsAndFormat)
{
    // Missing units become UG/M3 and a missing format FREE. The field parsed tells whether O3FMT
    // is set: it is for a format that can be used, even one that draws W292, but not for FREE or a
    // refused text. Four integers are expected, so (i4,3i2,2f8.3) passes with 1 + 3, while five I2
    // fields warn with NumInts=5. The case of a format is kept.
    struct Case { const char* rest; V messages; const char* units; const char* form; bool parsed; } cases[] = {
        {"", {}, "UG/M3", "FREE", false},
        {" PPB", {}, "PPB", "FREE", false},
        {" PPM free", {}, "PPM", "FREE", false},
        {" UG/M3 (4I2,F8.3)", {}, "UG/M3", "(4I2,F8.3)", true},
        {" PPB (i4,3i2,2f8.3)", {}, "PPB", "(i4,3i2,2f8.3)", true},
        {" PPX", {"E203 O3UNITS"}, "", "FREE", false},
        {" PPB (4A2,F8.3)", {"W292 NumInts=   0"}, "PPB", "(4A2,F8.3)", true},
        {" PPB (I2,I2,I2,I2,I2,F8.3)", {"W292 NumInts=   5"}, "PPB", "(I2,I2,I2,I2,I2,F8.3)", true},
        {" PPB (4I2,2X,A8)", {"W292 NumReal=   0"}, "PPB", "(4I2,2X,A8)", true},
        {" PPB (4I2,F8.3,E8.2)", {"W292 NumReal=   2"}, "PPB", "(4I2,F8.3,E8.2)", true},
        // Texts that read no record: refused here, not at the first hour.
        {" PPB (4I2,F8.3", {"E292 O3FORM SECT1"}, "PPB", "(4I2,F8.3", false},
        {" PPB 4I2,F8.3", {"E292 O3FORM SECT1"}, "PPB", "4I2,F8.3", false},
        {" PPB (4I2,F8.Q)", {"E292 O3FORM SECT1"}, "PPB", "(4I2,F8.Q)", false},
    };
    for (const Case& c : cases) {
        olm();
        // The file has to exist, so that only the units and the format can draw a message.
        const std::string name = file("Ozone.Dat");
        EXPECT_EQ(run({"CO OZONEFIL " + name + c.rest}), c.messages) << c.rest;
        EXPECT_EQ(units(1), c.units) << c.rest;
        EXPECT_EQ(form(1), c.form) << c.rest;
        EXPECT_EQ(s->o3.O3FMT[0] != nullptr, c.parsed) << c.rest;
        EXPECT_EQ(std::string(s->o3.OZONFL[0].trimmed()), name);
        // Sector 1 reads from unit 1001 and sector 2 from 1002. The file is opened and the flags
        // are set even when the units or the format are refused.
        EXPECT_EQ(s->o3.IO3UNT[0], 1001);
        EXPECT_TRUE(s->io.units.is_open(1001));
        EXPECT_TRUE(s->o3.L_O3HOURLY && s->o3.L_O3FILE[0]);
    }

    // A format longer than 200 characters.
    olm();
    // Starts at 4 characters and grows by 3 each time: 65 additions reach 199, and the closing 6
    // characters make 205.
    std::string longer = "(4I2";
    while (longer.size() < 199) longer += ",1X";
    longer += ",F8.3)";
    ASSERT_EQ(longer.size(), 205u);
    EXPECT_EQ(run({"CO OZONEFIL " + file("o3.dat") + " PPB " + longer}), V{"E292 LEN=   205"});
    // A format that is too long is not stored at all, not even cut to 200 characters.
    EXPECT_EQ(form(1), "");
}

TEST_F(OzoneTest, HourlyFileRecordsAndOpenFailures)
{
    olm();
    EXPECT_EQ(run({"CO OZONEFIL none.dat"}), V{"E500 O3FILE SECT1"});
    // The sector still counts as having an hourly file although the open failed.
    EXPECT_TRUE(s->o3.L_O3HOURLY && s->o3.L_O3FILE[0]);
    EXPECT_EQ(modules(), V{"O3FILE"});

    olm();
    // These four records share one state, and run() returns everything drawn since sizing, so each
    // list repeats the earlier messages. Without sectors a SECT1 field is refused with E171.
    EXPECT_EQ(run({"CO OZONEFIL " + std::string(201, 'a')}), V{"E291 200"});
    EXPECT_EQ(run({"CO OZONEFIL SECT1 " + file("o3.dat")}), (V{"E291 200", "E171 OZONEFIL"}));
    EXPECT_EQ(run({"CO OZONEFIL a PPB FREE b"}), (V{"E291 200", "E171 OZONEFIL", "E202 OZONEFIL"}));
    EXPECT_EQ(run({"CO OZONEFIL"}),
              (V{"E291 200", "E171 OZONEFIL", "E202 OZONEFIL", "E200 OZONEFIL"}));

    // A second record for the sector: its unit is taken, and the file of
    // the first record is not read through the second.
    olm();
    feed("CO OZONEFIL " + file("a.dat"));
    EXPECT_EQ(run({"CO OZONEFIL " + file("b.dat")}), V{"E501 OZONEFIL"});
    // The unit is still connected to the first file; the second record did not replace it.
    EXPECT_EQ(s->io.units.inquire_unit(1001).name, (dir / "a.dat").string());

    olm(true);
    // In each row the first two strings are the records and the rest are the expected messages. In
    // the first row a.dat is given once by its full path and once by its bare name, and both are
    // recognised as the same file.
    const V cases[] = {
        // The file of another sector: the second message names it.
        {"CO OZONEFIL SECT1 " + file("a.dat") + " PPB", "CO OZONEFIL SECT2 a.dat",
         "E501 OZONEFIL", "E501 OZONEFIL"},
        {"CO OZONEFIL SECT1", "CO OZONEFIL SECT3 " + file("c.dat"), "E201 OZONEFIL",
         "E203 O3SECTOR ID"},
        {"CO OZONEFIL SECT2 x PPB FREE y", "CO OZONEFIL X1 " + file("c.dat"), "E202 OZONEFIL",
         "E203 O3SECTOR ID"},
    };
    for (const V& c : cases) {
        olm(true);
        EXPECT_EQ(run({c[0], c[1]}), V(c.begin() + 2, c.end())) << c[1];
    }
}

TEST_F(OzoneTest, EachSectorFileKeepsItsOwnUnits)
{
    olm(true);
    EXPECT_EQ(run({"CO OZONEFIL SECT1 " + file("a.dat") + " PPB",
                   "CO OZONEFIL SECT2 " + file("b.dat") + " PPM"}),
              V{});
    EXPECT_EQ(units(1), "PPB");
    EXPECT_EQ(units(2), "PPM");
    // Each sector has a unit of its own, so both files can be open together.
    EXPECT_EQ(s->o3.IO3UNT[1], 1002);
    EXPECT_TRUE(s->io.units.is_open(1002));

    // A file without units is in micrograms; the other keeps its own.
    olm(true);
    feed({"CO OZONEFIL SECT1 " + file("a.dat") + " PPM", "CO OZONEFIL SECT2 " + file("b.dat")});
    EXPECT_EQ(units(1), "PPM");
    EXPECT_EQ(units(2), "UG/M3");
}

TEST_F(OzoneTest, ValueTablesFilledAcrossRecords)
{
    olm(false, "SEASON");
    EXPECT_EQ(run({"CO O3VALUES SEASON 30 35 40 45", "CO O3VALUES SEASON 50"}),
              V{"E231 O3VALUES"});
    EXPECT_EQ(modules(), V{"O3FILL"});
    EXPECT_EQ(s->o3.IO3MAX[0], 4);
    // The second record goes on where the first stopped, so its 50 is the fifth value for four
    // places. IO3SET counts it as well, which is why it can exceed IO3MAX, but the table keeps 45
    // as its last value.
    EXPECT_EQ(s->o3.IO3SET[0], 5);
    EXPECT_EQ(s->o3.O3VARY(1, 1), 30.0);
    EXPECT_EQ(s->o3.O3VARY(4, 1), 45.0);

    olm(false, "HROFDY");
    EXPECT_EQ(run({"CO O3VALUES HROFDY 24*40"}), V{});
    EXPECT_EQ(s->o3.IO3SET[0], 24);
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(s->o3.O3VARY(i, 1), 40.0) << i;

    olm(false, "ANNUAL");
    // ANNUAL has a single place: the first copy is stored and the second draws E231.
    EXPECT_EQ(run({"CO O3VALUES ANNUAL 2*40"}), V{"E231 O3VALUES"});
    EXPECT_EQ(s->o3.O3VARY(1, 1), 40.0);

    // Numbers that are none are skipped, negative ones stored and
    // reported, a zero count stores nothing.
    olm(false, "SEASON");
    EXPECT_EQ(run({"CO O3VALUES SEASON 1 X 0*7 -2 3 4"}), (V{"E208 O3VALUES", "E209 O3VALUES"}));
    // 1, -2, 3 and 4 take places 1 to 4. Neither X nor 0*7 uses one, so the table is exactly full
    // and no E231 follows.
    EXPECT_EQ(s->o3.IO3SET[0], 4);
    EXPECT_EQ(s->o3.O3VARY(2, 1), -2.0);
    EXPECT_EQ(s->o3.O3VARY(4, 1), 4.0);
    EXPECT_FALSE(s->out.L_DAYOFWEEKOPTS);

    // A second qualifier continues the first one's list.
    olm(false, "MONTH");
    EXPECT_EQ(run({"CO O3VALUES MONTH 1 2 3", "CO O3VALUES SEASON 4 5"}), V{"E167 SEASON"});
    EXPECT_EQ(std::string(s->o3.O3FLAG[0].trimmed()), "MONTH");
    EXPECT_EQ(s->o3.IO3MAX[0], 12);
    // Despite the E167 the values of the second record are taken: 4 and 5 follow 1 2 3 into places
    // 4 and 5, under the size and the name of MONTH.
    EXPECT_EQ(s->o3.IO3SET[0], 5);
    EXPECT_EQ(s->o3.O3VARY(5, 1), 5.0);
    EXPECT_EQ(modules()[0], "O3VALS");

    olm(true);
    // The three SECT2 records add up to one list although two of them are refused, so 3 lands in
    // place 3. WEEKLY is no qualifier at all, yet here it draws E167 and not E203, because the
    // sector already has one.
    EXPECT_EQ(run({"CO O3VALUES SECT2 MONTH 1", "CO O3VALUES SECT2 SEASON 2",
                   "CO O3VALUES SECT1 MHRDOW 1", "CO O3VALUES SECT1 MHRDOW7 2",
                   "CO O3VALUES SECT2 WEEKLY 3"}),
              (V{"E167 SECT2 SEASON", "E167 SEC1 MHRDOW7", "E167 SECT2 WEEKLY"}));
    EXPECT_EQ(s->o3.IO3SET[1], 3);
    EXPECT_EQ(s->o3.O3VARY(3, 2), 3.0);
    EXPECT_EQ(s->o3.IO3SECT, 2);
    // One flag serves all sectors; here the MHRDOW of sector 1 sets it.
    EXPECT_TRUE(s->out.L_DAYOFWEEKOPTS);

    olm(true);
    feed("CO O3VALUES SECT2 SEASON 1 2 3 4");
    // With sectors the message names the one whose table ran over.
    EXPECT_EQ(run({"CO O3VALUES SECT2 SEASON 5"}), V{"E231 O3VALs SECT2"});
}

TEST_F(OzoneTest, QualifiersAndTheirCounts)
{
    // The sizes are products: SEASHR is 4 x 24 = 96, HRDOW 24 hours by 3 kinds of day = 72, HRDOW7
    // 24 x 7 = 168, and MHRDOW7 12 x 168 = 2016. Only the qualifiers that vary by day set
    // L_DAYOFWEEKOPTS.
    struct Case { const char* qualifier; int values; bool by_day; } cases[] = {
        {"ANNUAL", 1, false},  {"SEASON", 4, false},   {"MONTH", 12, false},
        {"HROFDY", 24, false}, {"WSPEED", 6, false},   {"SEASHR", 96, false},
        {"HRDOW", 72, true},   {"HRDOW7", 168, true},  {"SHRDOW", 288, true},
        {"SHRDOW7", 672, true}, {"MHRDOW", 864, true}, {"MHRDOW7", 2016, true},
    };
    for (const Case& c : cases) {
        olm(false, c.qualifier);
        // A single value draws no message, so a table that is not yet full is not reported while
        // its records are read.
        EXPECT_EQ(run({std::string("CO O3VALUES ") + c.qualifier + " 7"}), V{}) << c.qualifier;
        EXPECT_EQ(s->o3.IO3MAX[0], c.values) << c.qualifier;
        EXPECT_EQ(s->o3.O3VARY(1, 1), 7.0) << c.qualifier;
        EXPECT_EQ(s->out.L_DAYOFWEEKOPTS, c.by_day) << c.qualifier;
    }
    for (const char* q : {"WEEKLY", "HOURLY", "SEASONAL"}) {
        olm();
        EXPECT_EQ(run({std::string("CO O3VALUES ") + q + " 7"}), V{"E203 O3FLAG"}) << q;
        EXPECT_EQ(s->o3.IO3MAX[0], 0) << q;
        // The sector is marked as having values even though its qualifier was refused and its
        // table has no size.
        EXPECT_TRUE(s->o3.L_O3VALUES[0]);
    }
}

TEST_F(OzoneTest, ValueRecordShapes)
{
    olm();
    EXPECT_EQ(run({"CO O3VALUES", "CO O3VALUES SEASON", "CO O3VALUES SECT1 SEASON 1"}),
              (V{"E200 O3VALUES", "E201 O3VALUES", "E171 O3VALUES"}));
    // All three records fail before a qualifier is looked at, so the sector is not marked.
    EXPECT_FALSE(s->o3.L_O3VALUES[0]);

    olm(true);
    // With sectors the first of two or more fields is taken as the sector. "SEASON 5" therefore
    // fails on its sector and not on its values, as do SECT3, beyond the two defined, and SECT,
    // which has no number.
    EXPECT_EQ(run({"CO O3VALUES", "CO O3VALUES SEASON", "CO O3VALUES SEASON 5",
                   "CO O3VALUES SECT1 SEASON", "CO O3VALUES SECT3 SEASON 1",
                   "CO O3VALUES SECT SEASON 1"}),
              (V{"E200 O3VALUES", "E201 O3VALUES", "E203 O3SECTOR ID", "E201 O3VALUES",
                 "E203 O3SECTOR ID", "E203 O3SECTOR ID"}));
    EXPECT_FALSE(s->o3.L_O3VALUES[0] || s->o3.L_O3VALUES[1]);
}

TEST_F(OzoneTest, BackgroundValueAndItsUnits)
{
    olm();
    EXPECT_EQ(run({"CO OZONEVAL 40"}), V{});
    EXPECT_DOUBLE_EQ(s->o3.O3BACK[0], 40.0);  // micrograms before any units
    EXPECT_EQ(run({"CO OZONEVAL 40 PPB"}), V{});
    // PPB is converted to micrograms by 1.96, so 40 becomes 78.4; PPM uses 1960, so 0.3 becomes
    // 588. A later record for the same sector replaces the value.
    EXPECT_DOUBLE_EQ(s->o3.O3BACK[0], 78.4);
    EXPECT_EQ(run({"CO OZONEVAL 0.3 PPM"}), V{"W320 O3BACK"});
    EXPECT_DOUBLE_EQ(s->o3.O3BACK[0], 588.0);
    EXPECT_EQ(modules(), V{"O3VAL"});

    olm(true);
    EXPECT_EQ(run({"CO OZONEVAL SECT1 40 PPB", "CO OZONEVAL SECT2 50"}), V{});
    EXPECT_DOUBLE_EQ(s->o3.O3BACK[0], 78.4);
    EXPECT_DOUBLE_EQ(s->o3.O3BACK[1], 98.0);  // the PPB of the record before
    EXPECT_TRUE(s->o3.L_O3VAL[0] && s->o3.L_O3VAL[1]);

    // The check is made after conversion: 500 passes, 501 warns, and 256 PPB warns because it
    // becomes 501.76. With unknown units the number is kept unconverted, as 40 is. The value
    // -999.0 means that nothing was stored.
    struct Case { const char* rest; V messages; double stored; } cases[] = {
        {"0", {"W320 O3BACK"}, 0.0},
        {"500", {}, 500.0},
        {"501", {"W320 O3BACK"}, 501.0},
        {"256 PPB", {"W320 O3BACK"}, 256 * 1.96},
        {"40 PPT", {"E203 O3UNITS"}, 40.0},
        {"X", {"E208 OZONEVAL"}, -999.0},
        {"2*40", {"E208 OZONEVAL"}, -999.0},
        {"", {"E200 OZONEVAL"}, -999.0},
        {"40 PPB X", {"E202 OZONEVAL"}, -999.0},
        {"SECT1 40", {"E171 OZONEVAL"}, -999.0},
    };
    for (const Case& c : cases) {
        olm();
        EXPECT_EQ(run({std::string("CO OZONEVAL ") + c.rest}), c.messages) << c.rest;
        EXPECT_DOUBLE_EQ(s->o3.O3BACK[0], c.stored) << c.rest;
    }

    olm(true);
    // With sectors a lone 40 is read as the sector, hence E203 and not a background value for all
    // of them.
    EXPECT_EQ(run({"CO OZONEVAL SECT1", "CO OZONEVAL 40", "CO OZONEVAL SECT1 40 PPB X",
                   "CO OZONEVAL SECT3 40"}),
              (V{"E201 OZONEVAL", "E203 O3SECTOR ID", "E202 OZONEVAL", "E203 O3SECTOR ID"}));
    // Neither SECT1 record was accepted, one having no value and the other a field too many, so
    // the sector stays without a background value.
    EXPECT_FALSE(s->o3.L_O3VAL[0]);
}

}  // namespace
