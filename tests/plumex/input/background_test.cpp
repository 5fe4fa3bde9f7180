// SO BGSECTOR, BACKUNIT and BACKGRND.
#include <string>

#include "handler_fixture.hpp"

namespace {

using plumex_test::HandlerTest;
using plumex_test::V;

class BackgroundTest : public HandlerTest {
protected:
    // A run with background tables sized for the qualifier sizing; with
    // two background sectors (0 and 180) when sectors.
    void background(bool sectors = false, const std::string& sizing = "MONTH")
    {
        // This line serves to size the tables and its value is not stored: after two ANNUAL values
        // the count in ValueTables is 2, not 3.
        V so = {"SO BACKGRND " + std::string(sectors ? "SECT1 " : "") + sizing + " 1"};
        if (sectors) so.push_back("SO BGSECTOR 0 180");
        sized("CONC", {}, so);
    }
    // k counts sectors from 1 as the input does, while the per-sector arrays count from 0. The
    // table BACKGRND(i, k) counts from 1 in both.
    std::string form(int k) const { return std::string(s->bg.BGFORM[k - 1].trimmed()); }
};

TEST_F(BackgroundTest, SectorsNameTheirStartsInTheDetails)
{
    // The last sector is measured across north. In the first case sector 2 is 300 degrees wide, so
    // the BGSECT3 warning comes from 330 to 360, and with starts 0 and 400 the width is 360 - 400
    // = -40, below 30.
    struct Case { const char* starts; V messages; int sectors; } cases[] = {
        {"0 30 330", {"W227 BGSECT2 < 60", "W227 BGSECT3 < 60"}, 3},
        {"90 45", {"E222 BGSECT2 < #1"}, 2},
        {"0 400", {"E380 BGSECT= 400.", "E227 BGSECT2 < 30"}, 2},
        {"0 X", {"E208 BGSECT2"}, 1},
        {"0 60 120 180 240 300 330", {"E202 BGSECTOR"}, 1},
    };
    for (const Case& c : cases) {
        background();
        EXPECT_EQ(run({std::string("SO BGSECTOR ") + c.starts}), c.messages) << c.starts;
        EXPECT_EQ(s->bg.NUMBGSECTS, c.sectors) << c.starts;
    }
    EXPECT_EQ(modules(), V{"BGSECTOR"});
}

TEST_F(BackgroundTest, UnitsOfValuesAndFiles)
{
    background();
    EXPECT_EQ(run({"SO BACKUNIT PPT"}), V{"E203 BackUnits"});
    EXPECT_EQ(modules(), V{"BACK_UNIT"});
    // A refused unit leaves the field blank.
    EXPECT_TRUE(s->bg.BACKUNITS.blank());
    background();
    EXPECT_EQ(run({"SO BACKUNIT PPB PPM"}), V{"E202 BACKUNIT"});

    background();
    EXPECT_EQ(run({"SO BACKUNIT ug/m3"}), V{});
    // The unit name is stored in upper case.
    EXPECT_EQ(std::string(s->bg.BACKUNITS.trimmed()), "UG/M3");
}

TEST_F(BackgroundTest, ValueTables)
{
    background(false, "ANNUAL");
    EXPECT_EQ(run({"SO BACKGRND ANNUAL 30", "SO BACKGRND ANNUAL 30"}), V{"E231 BACKGRND"});
    EXPECT_EQ(modules(), V{"BGFILL"});
    EXPECT_TRUE(s->bg.L_BACKGRND && s->bg.L_BGVALUES[0]);
    EXPECT_EQ(std::string(s->bg.BFLAG[0].trimmed()), "ANNUAL");
    EXPECT_EQ(s->bg.IBGMAX[0], 1);
    // The count goes on past the single slot of ANNUAL, so it may exceed IBGMAX and must not be
    // used as an index unchecked.
    EXPECT_EQ(s->bg.IBKGRD[0], 2);
    EXPECT_EQ(s->bg.BACKGRND(1, 1), 30.0);

    background(false, "SEASON");
    EXPECT_EQ(run({"SO BACKGRND SEASON 2*1.5 X -2 3"}),
              (V{"E208 BACKGRND", "E209 BACKGRND"}));
    // The repeat 2*1.5 takes two slots, X takes none, and -2 is reported but stored in slot 3. The
    // final 3 lands in slot 4.
    EXPECT_EQ(s->bg.IBKGRD[0], 4);
    EXPECT_EQ(s->bg.BACKGRND(2, 1), 1.5);
    EXPECT_EQ(s->bg.BACKGRND(3, 1), -2.0);

    background(false, "HRDOW");
    // HRDOW has 72 slots, 24 hours for 3 kinds of day, and the repeat fills them exactly, so there
    // is no E231.
    EXPECT_EQ(run({"SO BACKGRND HRDOW 72*5"}), V{});
    EXPECT_EQ(s->bg.IBGMAX[0], 72);
    EXPECT_TRUE(s->out.L_DAYOFWEEKOPTS);

    background();
    EXPECT_EQ(run({"SO BACKGRND WEEKLY 1"}), V{"E203 BFLAG"});
    // run returns the messages gathered since background, so the list opens with the E203 of the
    // WEEKLY line. The three lines here add one message each.
    EXPECT_EQ(run({"SO BACKGRND SECT1 ANNUAL 1", "SO BACKGRND", "SO BACKGRND ANNUAL"}),
              (V{"E203 BFLAG", "E171 BACKGRND", "E200 BACKGRND", "E201 BACKGRND"}));
    EXPECT_TRUE(s->bg.L_BACKGRND);

    // A second qualifier continues the first list; its fifth value is one
    // too many.
    background(true, "SEASON");
    EXPECT_EQ(run({"SO BACKGRND SECT1 SEASON 1 2 3 4", "SO BACKGRND SECT1 MONTH 5"}),
              (V{"E165 SECT1 MONTH", "E231 BCKGRD SECT1"}));
    EXPECT_EQ(modules(), (V{"BACK_GRND", "BGFILL"}));
    EXPECT_EQ(std::string(s->bg.BFLAG[0].trimmed()), "SEASON");
    EXPECT_EQ(s->bg.IBKGRD[0], 5);
    EXPECT_EQ(s->bg.IBGSECT, 1);

    background(true);
    // Once sectors are defined, a line that names no sector is refused with the same message as
    // one that names an undefined sector.
    EXPECT_EQ(run({"SO BACKGRND SECT3 MONTH 1", "SO BACKGRND MONTH 1", "SO BACKGRND SECT2 MONTH"}),
              (V{"E203 BGSECTOR ID", "E203 BGSECTOR ID", "E201 BACKGRND"}));
    EXPECT_FALSE(s->bg.L_BGVALUES[1]);
}

TEST_F(BackgroundTest, HourlyFiles)
{
    background();
    const std::string name = file("Bg.Dat");
    EXPECT_EQ(run({"SO BACKGRND HOURLY " + name}), V{});
    // The file name keeps its mixed case, unlike the unit name above.
    EXPECT_EQ(std::string(s->bg.BKGRND_FILE[0].trimmed()), name);
    // The unit is 2000 plus the sector number, and a run without sectors uses sector 1.
    EXPECT_EQ(s->bg.IBGUNT[0], 2001);
    EXPECT_TRUE(s->io.units.is_open(2001));
    EXPECT_EQ(form(1), "FREE");
    EXPECT_TRUE(s->bg.L_BGFILE[0] && s->bg.L_BGHOURLY);
    EXPECT_FALSE(s->bg.L_BGVALUES[0]);
    EXPECT_TRUE(s->bg.BFLAG[0].blank());

    // A character warning is given for each occurrence and does not by itself stop the format from
    // being parsed: quoted text is warned about yet accepted. E292 marks the formats that fail to
    // parse, such as 8.3 without an edit letter.
    struct Case { const char* format; V messages; bool parsed; } cases[] = {
        {"(4I2,F8.3)", {}, true},
        {"FREE", {}, false},
        {"(4I2,F8.3,'-')", {"W292 InvalidChr '", "W292 InvalidChr -", "W292 InvalidChr '"}, true},
        {"(4I2,F8.3,\"x\")", {"W292 InvalidChr \"", "W292 InvalidChr \""}, true},
        {"(4I2;F8.3)", {"W292 InvalidChr ;", "E292 BGFORM SECT1"}, false},
        {"(4X,F8.3)", {"W292 NumInts=   0"}, true},
        {"(4I2,8.3)", {"W292 NumReal=   0", "E292 BGFORM SECT1"}, false},
    };
    for (const Case& c : cases) {
        background();
        EXPECT_EQ(run({"SO BACKGRND HOURLY " + file("bg.dat") + " " + c.format}), c.messages)
            << c.format;
        // The text of a format is kept even when it cannot be parsed, so BGFMT tells whether it is
        // usable. FREE has no parsed format either.
        EXPECT_EQ(form(1), c.format[0] == 'F' ? "FREE" : c.format) << c.format;
        EXPECT_EQ(s->bg.BGFMT[0] != nullptr, c.parsed) << c.format;
    }

    // A field after the format: the file is open, its format unset.
    background();
    EXPECT_EQ(run({"SO BACKGRND HOURLY " + file("bg.dat") + " (4I2,F8.3) X"}), V{"E202 BACKGRND"});
    EXPECT_TRUE(s->io.units.is_open(2001));
    EXPECT_EQ(form(1), "");

    background();
    EXPECT_EQ(run({"SO BACKGRND HOURLY none.dat"}), V{"E500 BG File"});
    EXPECT_EQ(modules(), V{"BACK_GRND"});
}

TEST_F(BackgroundTest, SectorWithValuesAndAFile)
{
    background(true);
    EXPECT_EQ(run({"SO BACKGRND SECT2 MONTH 1 2 3 4 5 6 7 8 9 10 11 12",
                   "SO BACKGRND SECT2 HOURLY " + file("bg2.dat")}),
              V{});
    // Values and an hourly file may serve the same sector, and neither entry cancels the other.
    EXPECT_TRUE(s->bg.L_BGVALUES[1] && s->bg.L_BGFILE[1]);
    EXPECT_EQ(s->bg.IBKGRD[1], 12);
    EXPECT_EQ(s->bg.BACKGRND(12, 2), 12.0);
    EXPECT_EQ(s->bg.IBGUNT[1], 2002);
    EXPECT_TRUE(s->io.units.is_open(2002));

    // A second file for a sector: E168, and the open finds the unit taken.
    background(true);
    EXPECT_EQ(run({"SO BACKGRND SECT1 HOURLY " + file("a.dat"), "SO BACKGRND SECT1 HOURLY " + file("b.dat"),
                   "SO BACKGRND SECT2 HOURLY none.dat"}),
              (V{"E168 BGSECT1", "E501 BACKGRND", "E500 BGFILE SECT2"}));
    // The unit stays connected to the first file, while the stored name is already that of the
    // second.
    EXPECT_EQ(s->io.units.inquire_unit(2001).name, (dir / "a.dat").string());
    EXPECT_EQ(std::string(s->bg.BKGRND_FILE[0].trimmed()), (dir / "b.dat").string());
}

TEST_F(BackgroundTest, AfterTheGroupKeywordStillStored)
{
    background();
    feed(V{"SO STARTING", "SO SRCGROUP ALL"});
    // feed may already have drawn messages, and run returns those as well, so they are counted
    // here and cut off below.
    const std::size_t before = drawn().size();
    const V got = run({"SO BACKGRND MONTH 12*4"});
    EXPECT_EQ(V(got.begin() + static_cast<long>(before), got.end()), V{"E140 SRCGROUP"});
    // E140 reports the misplaced keyword but does not stop its values from being stored.
    EXPECT_EQ(s->bg.IBKGRD[0], 12);
    EXPECT_EQ(s->bg.BACKGRND(12, 1), 4.0);
}

}  // namespace
