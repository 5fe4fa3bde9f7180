// CO GASDEPVD, GDLANUSE, GDSEASON, GASDEPDF and ERRORFIL.
#include "plumex/input/coset.hpp"

#include <array>
#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using V = std::vector<std::string>;

// Tests run on a state sized from four lines with one point source. Each call of after() puts a
// new state in place, so the records of one test do not add up and every expected message list
// stands on its own.
class GasDefsTest : public plumex_test::StateTest {
protected:
    // Sizes a state before the test body runs, so a test can read the defaults before it feeds a
    // record, as DepositionFactors does with FSEAS2 and FSEAS5.
    void SetUp() override
    {
        StateTest::SetUp();
        size("CO STARTING\nCO MODELOPT CONC\nSO STARTING\nSO LOCATION S1 POINT 0 0\n");
    }
    // A fresh state given the one record.
    V after(const std::string& record)
    {
        // The old state has to go first, or the tables and messages of the previous record would
        // show in the next result. The list returned covers everything drawn since then, sizing
        // included, so an expected empty list also means that sizing drew nothing.
        fresh();
        size("CO STARTING\nCO MODELOPT CONC\nSO STARTING\nSO LOCATION S1 POINT 0 0\n");
        feed(record);
        return message_ids();
    }
    // Goes through s at each call, so it reads the state that the latest after() left.
    const plumex::Deposition& dep() const { return s->dep; }
};

TEST_F(GasDefsTest, UserDepositionVelocity)
{
    // The fields stored and value are compared with LUSERVD and USERVD. A number that is out of
    // range is reported but still kept with the flag set, as -0.01 is; a field that cannot be
    // read, or a wrong field count, leaves the flag false and the value 0.
    struct Case {
        std::string record;
        V expected;
        bool stored;
        double value;
    };
    for (const Case& c : std::vector<Case>{
             {"CO GASDEPVD 0.05", {}, true, 0.05},
             {"CO GASDEPVD 0.051", {"W320 USERVD"}, true, 0.051},
             {"CO GASDEPVD 0", {"E380 USERVD=0"}, true, 0.0},
             {"CO GASDEPVD -0.01", {"E209 USERVD"}, true, -0.01},
             {"CO GASDEPVD 2*0.01", {"E208 GASDEPVD"}, false, 0.0},
             {"CO GASDEPVD X", {"E208 GASDEPVD"}, false, 0.0},
             {"CO GASDEPVD", {"E200 GASDEPVD"}, false, 0.0},
             {"CO GASDEPVD 0.01 0.02", {"E202 GASDEPVD"}, false, 0.0},
         }) {
        EXPECT_EQ(after(c.record), c.expected) << c.record;
        EXPECT_EQ(dep().LUSERVD, c.stored) << c.record;
        EXPECT_DOUBLE_EQ(dep().USERVD, c.value) << c.record;
    }
    // The value has to draw a message, or there would be no first record to index: 0.06 lies above
    // 0.05, the largest value in the table that passes silently.
    after("CO GASDEPVD 0.06");
    EXPECT_EQ(message_records()[0].module, "GVSUBD");
}

TEST_F(GasDefsTest, LandUseSectorsAndSeasonalMonths)
{
    // Repeat prefixes fill consecutive entries; the copies beyond the table
    // draw one E234 each.
    EXPECT_EQ(after("CO GDLANUSE 36*4"), V{});
    EXPECT_EQ(dep().ILAND_GD, (std::array<int, 36>{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                                   4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                                   4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
    // 30 fours and 7 fives make 37 values for 36 entries: entries 0 to 29 take 4, entries 30 to 35
    // take 5, and the one copy left over draws the single E234.
    EXPECT_EQ(after("CO GDLANUSE 30*4 7*5"), V{"E234 GDLANUSE"});
    EXPECT_EQ(dep().ILAND_GD[29], 4);
    for (int k = 30; k < 36; ++k) EXPECT_EQ(dep().ILAND_GD[static_cast<std::size_t>(k)], 5) << k;
    EXPECT_EQ(message_records()[0].module, "GDLAND");

    // Nearest category, halves away from zero; one out of range stays 0
    // but is consumed.
    EXPECT_EQ(after("CO GDLANUSE 4.5 9.5 34*1"), V{"E380 GDLANUSE"});
    // 4.5 rounds to 5, while 9.5 rounds to 10 and is refused. The refused value still uses up
    // entry 1, so the 34 ones start at entry 2 and end exactly at entry 35, and no E201 follows.
    EXPECT_EQ(dep().ILAND_GD[0], 5);
    EXPECT_EQ(dep().ILAND_GD[1], 0);
    EXPECT_EQ(dep().ILAND_GD[2], 1);
    // 5.5 rounds to 6, which is no season here; the other eleven values keep their months because
    // the first entry counts as used.
    EXPECT_EQ(after("CO GDSEASON 5.5 1 2 3 4 5 1 2 3 4 5 1"), V{"E380 GDSEASON"});
    EXPECT_EQ(dep().ISEAS_GD, (std::array<int, 12>{0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(message_records()[0].module, "GDSEAS");

    // A field that is no number is reported and consumes no entry.
    EXPECT_EQ(after("CO GDSEASON 1 X 11*2"), V{"E208 GDSEASON"});
    // The 1 takes entry 0 and X takes none, so the eleven twos fill entries 1 to 11. Had X used an
    // entry, the last copy would have run over the table and drawn E234.
    EXPECT_EQ(dep().ISEAS_GD[1], 2);
    EXPECT_EQ(dep().ISEAS_GD[11], 2);

    // A table left short has entries without a category, which the hourly
    // gas calculation cannot use: refused.
    EXPECT_EQ(after("CO GDSEASON 1 1 2 2 3 3 4 4 5 5"), V{"E201 GDSEASON"});
    // Ten values reach entries 0 to 9 and stay there although the record is refused; entries 10
    // and 11 keep 0.
    EXPECT_EQ(dep().ISEAS_GD[9], 5);
    EXPECT_EQ(dep().ISEAS_GD[10], 0);
    EXPECT_EQ(after("CO GDLANUSE 35*1"), V{"E201 GDLANUSE"});

    // Field counts: nothing stored.
    EXPECT_EQ(after("CO GDSEASON"), V{"E200 GDSEASON"});
    EXPECT_EQ(after("CO GDSEASON 1 1 1 1 1 1 1 1 1 1 1 1 1"), V{"E202 GDSEASON"});
    EXPECT_EQ(dep().ISEAS_GD[0], 0);
    // 37 separate fields fail the field count before anything is stored. The earlier 30*4 7*5 also
    // gives 37 values but is only two fields, so it passes that count and runs over while filling.
    std::string many = "CO GDLANUSE";
    for (int k = 0; k < 37; ++k) many += " 1";
    EXPECT_EQ(after(many), V{"E202 GDLANUSE"});
    EXPECT_EQ(dep().ILAND_GD[0], 0);
}

TEST_F(GasDefsTest, DepositionFactors)
{
    // These are the defaults of the state from SetUp; the refused records below must leave them as
    // they are.
    EXPECT_EQ(dep().FSEAS2, 0.5);
    EXPECT_EQ(dep().FSEAS5, 0.25);
    EXPECT_EQ(after("CO GASDEPDF 0.1 0.6 0.3"), V{});
    EXPECT_DOUBLE_EQ(dep().FO, 0.1);
    EXPECT_DOUBLE_EQ(dep().FSEAS2, 0.6);
    EXPECT_DOUBLE_EQ(dep().FSEAS5, 0.3);
    EXPECT_TRUE(dep().REFSPE.blank());

    // The species name is an optional fourth field. It is stored in upper case and cut to 40
    // characters without a message.
    const std::string species(45, 'n');
    EXPECT_EQ(after("CO GASDEPDF 0.1 0.6 0.3 " + species), V{});
    EXPECT_EQ(dep().REFSPE, std::string(40, 'N'));

    // Values are kept as they are read.
    EXPECT_EQ(after("CO GASDEPDF 0.2 X 0.3"), V{"E208 GASDEPDF"});
    // FO was read before the bad field and stays; reading stops at X, so the valid 0.3 after it is
    // not taken either.
    EXPECT_DOUBLE_EQ(dep().FO, 0.2);
    EXPECT_EQ(dep().FSEAS2, 0.5);
    EXPECT_EQ(dep().FSEAS5, 0.25);

    EXPECT_EQ(after("CO GASDEPDF 0.1 0.6"), V{"E201 GASDEPDF"});
    // Two factors fail the field count, which comes before any value is read, so even the valid
    // 0.1 is not stored.
    EXPECT_EQ(dep().FO, 0.0);
    EXPECT_EQ(dep().FSEAS2, 0.5);
    EXPECT_EQ(after("CO GASDEPDF"), V{"E200 GASDEPDF"});
    EXPECT_EQ(after("CO GASDEPDF 1 2 3 4 5"), V{"E202 GASDEPDF"});
    // A repeat count is refused in this record, unlike in the GDLANUSE and GDSEASON tables.
    EXPECT_EQ(after("CO GASDEPDF 0.1 0.6 2*0.3"), V{"E208 GASDEPDF"});
    EXPECT_EQ(dep().FSEAS5, 0.25);
}

TEST_F(GasDefsTest, DetailedMessageFile)
{
    // Without a name the list is still switched on, under a default name and with a warning only.
    EXPECT_EQ(after("CO ERRORFIL"), V{"W207 ERRORFIL"});
    EXPECT_TRUE(s->ctl.ERRLST);
    EXPECT_EQ(s->ctl.MSGFIL, "ERRORS.LST");

    EXPECT_EQ(after("CO ERRORFIL Run1.Err"), V{});
    EXPECT_TRUE(s->ctl.ERRLST);
    EXPECT_EQ(s->ctl.MSGFIL, "Run1.Err");

    EXPECT_EQ(after("CO ERRORFIL a.lst b.lst"), V{"E202 ERRORFIL"});
    EXPECT_FALSE(s->ctl.ERRLST);

    // A name too long for a file name: no list.
    EXPECT_EQ(after("CO ERRORFIL " + std::string(201, 'x')), V{"E291 200"});
    // 200 characters is the longest name taken; at 201 both the switch and the name stay unset.
    EXPECT_FALSE(s->ctl.ERRLST);
    EXPECT_TRUE(s->ctl.MSGFIL.blank());
    EXPECT_EQ(after("CO ERRORFIL " + std::string(200, 'x')), V{});
    EXPECT_EQ(s->ctl.MSGFIL, std::string(200, 'x'));
}

TEST_F(GasDefsTest, ListGoesToTheNamedFileWithItsCase)
{
    // A whole run instead of a single record, since the list file appears only when the program
    // runs. The files x.sfc and x.pfl are not created here, and the test looks only at whether the
    // list exists.
    const std::string runstream =
        "CO STARTING\nCO TITLEONE t\nCO MODELOPT CONC FLAT\nCO AVERTIME 1\nCO POLLUTID OTHER\n"
        "CO RUNORNOT NOT\nCO ERRORFIL Msgs.Lst\nCO FINISHED\n"
        "SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO SRCPARAM S1 1 10 400 10 1\n"
        "SO SRCGROUP ALL\nSO FINISHED\n"
        "RE STARTING\nRE DISCCART 10 10\nRE FINISHED\n"
        "ME STARTING\nME SURFFILE x.sfc\nME PROFFILE x.pfl\nME SURFDATA 1 2016\n"
        "ME UAIRDATA 1 2016\nME FINISHED\nOU STARTING\nOU RECTABLE ALLAVE FIRST\nOU FINISHED\n";
    plumex_test::run_plumex(dir, runstream);
    // The case of the name is really tested only on a file system that tells upper from lower
    // case.
    EXPECT_TRUE(plumex_test::fs::exists(dir / "Msgs.Lst"));
}

}  // namespace
