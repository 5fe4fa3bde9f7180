// SO PARTDIAM, MASSFRAX, PARTDENS, METHOD_2 and GASDEPOS, and the
// deposition set-up.
#include "plumex/input/soset.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using V = std::vector<std::string>;

class DepositionInputTest : public plumex_test::StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        sized(3);
    }
    // Three sources S1 to S3 and a fourth, T1, with room for the given
    // number of particle categories each.
    void sized(int categories)
    {
        fresh();
        std::string text = "SO STARTING\n";
        for (const char* id : {"S1", "S2", "S3", "T1"}) text += std::string("SO LOCATION ") + id + " POINT 0 0\n";
        text += "SO PARTDIAM X";
        for (int i = 0; i < categories; ++i) text += " 1";
        size(text + "\n");
        feed("SO STARTING");
        for (const char* id : {"S1", "S2", "S3", "T1"}) feed(std::string("SO LOCATION ") + id + " POINT 0 0 0");
    }
    // The messages of one record.
    V rec(const std::string& line)
    {
        const std::size_t before = messages().size();
        feed(line);
        return message_ids(before);
    }
    int count(int isrc, int column) const { return s->src.IWRK2(isrc, column); }
    plumex::Deposition& dep() { return s->dep; }
};

TEST_F(DepositionInputTest, ParticleListsAppendAcrossRecords)
{
    EXPECT_EQ(rec("SO PARTDIAM S1 1.0 2.5"), V{});
    EXPECT_EQ(rec("SO PARTDIAM S1 10.0"), V{});
    EXPECT_EQ(dep().APDIAM(1, 1), 1.0);
    EXPECT_EQ(dep().APDIAM(2, 1), 2.5);
    EXPECT_EQ(dep().APDIAM(3, 1), 10.0);
    EXPECT_EQ(count(1, 5), 3);

    // A repeat prefix stores a fraction or a density n times, but is
    // refused for a diameter.
    EXPECT_EQ(rec("SO MASSFRAX S1 3*0.3333"), V{});
    EXPECT_DOUBLE_EQ(dep().APHI(3, 1), 0.3333);
    EXPECT_EQ(count(1, 6), 3);
    EXPECT_EQ(rec("SO PARTDIAM S2 2*1.0"), V{"E288 PARTDIAM"});
    EXPECT_EQ(count(2, 5), 0);
    EXPECT_EQ(rec("SO PARTDENS S2 2*1.5 1.2"), V{});
    EXPECT_EQ(dep().APDENS(3, 2), 1.2);

    // Beyond the categories the arrays hold: one E290 per value.
    EXPECT_EQ(rec("SO MASSFRAX S3 0.1 0.2 0.3 0.4 0.5"), (V{"E290 NPD=       3", "E290 NPD=       3"}));
    EXPECT_EQ(count(3, 6), 5);
    EXPECT_DOUBLE_EQ(dep().APHI(3, 3), 0.3);
    EXPECT_EQ(message_records().back().module, "INPPHI");
}

TEST_F(DepositionInputTest, RangeChecksReportAndStoreTheValue)
{
    struct Case {
        std::string record;
        V expected;
    };
    for (const Case& c : std::vector<Case>{
             {"SO PARTDIAM S1 0.001", {"E335 S1"}},
             {"SO PARTDIAM S2 1000", {}},
             {"SO PARTDIAM S3 1000.1", {"E335 S3"}},
             {"SO MASSFRAX S1 -0.1", {"E332 S1"}},
             {"SO MASSFRAX S2 1.0", {}},
             {"SO PARTDENS S1 0.1", {"W334 S1"}},
             {"SO PARTDENS S2 0.0", {"E334 S2"}},
             {"SO PARTDENS S3 0.11", {}},
         }) {
        EXPECT_EQ(rec(c.record), c.expected) << c.record;
    }
    EXPECT_EQ(dep().APDIAM(1, 1), 0.001);
    EXPECT_EQ(dep().APDENS(1, 2), 0.0);
}

TEST_F(DepositionInputTest, ABadFieldOfASingleSourceAndOfARange)
{
    // One source: the first and third values are stored.
    EXPECT_EQ(rec("SO PARTDIAM T1 1.0 X 3.0"), V{"E208 PARTDIAM"});
    EXPECT_EQ(count(4, 5), 2);
    EXPECT_EQ(dep().APDIAM(2, 4), 3.0);

    // A range: each source has its first value written after those it
    // holds, keeps its count, and the rest is not read for it.
    rec("SO PARTDIAM S1 7.0");
    EXPECT_EQ(rec("SO PARTDIAM S1-S3 1.0 X 3.0"), (V{"E208 PARTDIAM", "E208 PARTDIAM", "E208 PARTDIAM"}));
    EXPECT_EQ(count(1, 5), 1);
    EXPECT_EQ(dep().APDIAM(1, 1), 7.0);
    EXPECT_EQ(dep().APDIAM(2, 1), 1.0);
    EXPECT_EQ(dep().APDIAM(3, 1), 0.0);
    EXPECT_EQ(count(2, 5), 0);
    EXPECT_EQ(dep().APDIAM(1, 2), 1.0);
    EXPECT_EQ(count(4, 5), 2);  // T1 is not in the range

    // A range without trouble stores in each of its sources.
    EXPECT_EQ(rec("SO PARTDENS S2-S3 1.5"), V{});
    EXPECT_EQ(dep().APDENS(1, 3), 1.5);
    EXPECT_EQ(count(1, 7), 0);
}

TEST_F(DepositionInputTest, SourcesAndFieldCounts)
{
    struct Case {
        std::string record;
        V expected;
    };
    for (const Case& c : std::vector<Case>{
             {"SO PARTDIAM", {"E200 PARTDIAM"}},
             {"SO PARTDIAM S1", {"E201 PARTDIAM"}},
             {"SO PARTDIAM Q9 1.0", {"E300 PARTDIAM"}},
             {"SO MASSFRAX S3-S1 1.0", {"E203 SRCRANGE"}},
             {"SO METHOD_2", {"E200 METHOD_2"}},
             {"SO METHOD_2 S1 0.5", {"E201 METHOD_2"}},
             {"SO METHOD_2 S1 0.5 1 1", {"E202 METHOD_2"}},
             {"SO METHOD_2 Q9 0.5 1", {"E300 METHOD_2"}},
             {"SO GASDEPOS", {"E200 GASDEPOS"}},
             {"SO GASDEPOS S1 1 1 1", {"E201 GASDEPOS"}},
             {"SO GASDEPOS S1 1 1 1 1 1", {"E202 GASDEPOS"}},
             {"SO GASDEPOS Q9 1 1 1 1", {"E300 GASDEPOS"}},
         }) {
        EXPECT_EQ(rec(c.record), c.expected) << c.record;
    }
    EXPECT_EQ(s->src.SOGAS(1), "N");
    EXPECT_FALSE(dep().L_METHOD2(1));
}

TEST_F(DepositionInputTest, Method2AndDiametersExcludeEachOther)
{
    EXPECT_EQ(rec("SO PARTDIAM S1 1.0"), V{});
    EXPECT_EQ(rec("SO METHOD_2 S1 0.5 1.0"), V{"E386 S1"});
    EXPECT_FALSE(dep().L_METHOD2(1));

    EXPECT_EQ(rec("SO METHOD_2 S2 0.5 0.9"), V{});
    EXPECT_EQ(rec("SO PARTDIAM S2 1.0"), V{"E386 S2"});
    EXPECT_EQ(count(2, 5), 0);
    EXPECT_EQ(rec("SO METHOD_2 S2 0.5 0.9"), V{"E387 S2"});
    EXPECT_EQ(message_records().back().module, "METH_2");

    // A fraction out of range is reported and not kept; the diameter is.
    EXPECT_EQ(rec("SO METHOD_2 S3 1.2 0.8"), V{"E332 S3"});
    EXPECT_TRUE(dep().L_METHOD2(3));
    EXPECT_EQ(dep().FINEMASS(3), 0.0);
    EXPECT_EQ(dep().APDIAM(1, 3), 0.8);
    EXPECT_EQ(dep().APHI(1, 3), 1.0);
    EXPECT_EQ(dep().APDENS(1, 3), 1.0);
    EXPECT_EQ(dep().INPD(3), 1);
    EXPECT_EQ(count(3, 5), 0);
    EXPECT_EQ(dep().FINEMASS(2), 0.5);

    // A bad number ends the whole record, for every source of a range.
    sized(3);
    EXPECT_EQ(rec("SO METHOD_2 S1-S3 X 1.0"), V{"E208 METHOD_2"});
    EXPECT_TRUE(dep().L_METHOD2(1));
    EXPECT_FALSE(dep().L_METHOD2(2));
    EXPECT_EQ(dep().INPD(1), 0);
}

TEST_F(DepositionInputTest, Method2WithoutParticleArraysStoresNothing)
{
    // A STARTING after the records resets the pre-scan's counts, so the
    // particle arrays are never sized; the record is refused, not stored.
    fresh();
    size("SO STARTING\nSO LOCATION S1 POINT 0 0\nSO METHOD_2 S1 0.5 1\nSO STARTING\n");
    feed("SO STARTING");
    feed("SO LOCATION S1 POINT 0 0 0");
    ASSERT_FALSE(dep().FINEMASS.allocated());
    EXPECT_EQ(rec("SO METHOD_2 S1 0.5 1"), V{"E290 NPD=       0"});
}

TEST_F(DepositionInputTest, GasParameters)
{
    EXPECT_EQ(rec("SO GASDEPOS S1 0.1 0.0 5.0 1.0"), V{"E380 PDIFFW"});
    EXPECT_EQ(s->src.SOGAS(1), "Y");
    EXPECT_EQ(dep().PDIFF(1), 0.1);
    EXPECT_EQ(dep().PDIFFW(1), 0.0);
    EXPECT_EQ(dep().RCLI(1), 5.0);
    EXPECT_EQ(dep().HENRY(1), 1.0);
    EXPECT_EQ(message_records().back().module, "GASDEP");
    // A later record replaces the values; each bad field is reported.
    EXPECT_EQ(rec("SO GASDEPOS S1 0.2 X -1 2*3"), (V{"E208 GASDEPOS", "E380 RCLI", "E208 GASDEPOS"}));
    EXPECT_EQ(dep().PDIFF(1), 0.2);
    EXPECT_EQ(dep().RCLI(1), -1.0);
    // A range.
    EXPECT_EQ(rec("SO GASDEPOS S2-S3 0.1 0.05 30 1"), V{});
    EXPECT_EQ(s->src.SOGAS(3), "Y");
    EXPECT_EQ(s->src.SOGAS(4), "N");
}

// ---------------------------------------------------------------- set-up

TEST_F(DepositionInputTest, SettlingOfAOneMicrometreParticle)
{
    sized(1);
    rec("SO PARTDIAM S1 1.0");
    rec("SO PARTDENS S1 1.0");
    rec("SO PARTDIAM S2 1.0");
    rec("SO PARTDIAM S3 10.0");
    for (int i = 1; i <= 3; ++i) dep().INPD(i) = 1;
    dep().APDENS(1, 2) = 0.0012;  // the density of air
    dep().APDENS(1, 3) = 0.001;
    plumex::vdp1(*s);
    // d = 1e-4 cm: the Cunningham factor with a mean free path of 6.5e-6
    // cm, then the Stokes velocity with the densities of particle and air.
    const double d = 1e-4;
    const double scf = 1.0 + 1.3e-5 * (1.257 + 0.4 * std::exp(-8.461538461538462)) / d;
    EXPECT_NEAR(scf, 1.16342, 5e-6);
    const double vg = scf * d * d * 9.80616 * 0.9988 / 0.003258;
    EXPECT_NEAR(vg, 3.4975e-5, 5e-10);
    EXPECT_NEAR(dep().AVGRAV(1, 1), vg, 1e-15);
    EXPECT_NEAR(dep().ATSTOP(1, 1), 3.5667e-6, 5e-11);
    EXPECT_NEAR(dep().ATSTOP(1, 1), vg / 9.80616, 1e-16);
    // A particle no denser than air does not settle.
    for (int i = 2; i <= 3; ++i) {
        EXPECT_EQ(dep().AVGRAV(1, i), 0.0);
        EXPECT_EQ(dep().ATSTOP(1, i), 0.0);
    }
    // The factors left are those of the last particle source (10
    // micrometres, d = 1e-3 cm), computed whatever its density.
    const double scf10 = 1.0 + 1.3e-5 * (1.257 + 0.4 * std::exp(-84.61538461538461)) / 1e-3;
    EXPECT_NEAR(dep().SCF(1), scf10, 1e-12);
    EXPECT_EQ(dep().VAIRMS, 1.5e-5);
    EXPECT_EQ(dep().VDPHOR, 1e-4);
}

TEST_F(DepositionInputTest, GasParametersToSIUnits)
{
    rec("SO GASDEPOS S1 0.1 0.05 30 1");
    rec("SO GASDEPOS S2 0.1 0.0 30 1");  // not converted: a zero parameter
    plumex::vdp1(*s);
    EXPECT_NEAR(dep().PDIFF(1), 1e-5, 1e-20);
    EXPECT_NEAR(dep().PDIFFW(1), 5e-6, 1e-20);
    EXPECT_NEAR(dep().RCLI(1), 3000.0, 1e-9);
    EXPECT_EQ(dep().HENRY(1), 1.0);
    EXPECT_EQ(dep().PDIFF(2), 0.1);
    EXPECT_EQ(dep().RCLI(2), 30.0);

    // With a user deposition velocity nothing is converted.
    sized(1);
    rec("SO GASDEPOS S1 0.1 0.05 30 1");
    dep().LUSERVD = true;
    plumex::vdp1(*s);
    EXPECT_EQ(dep().PDIFF(1), 0.1);
    EXPECT_EQ(dep().VAIRMS, 1.5e-5);
}

TEST_F(DepositionInputTest, ModelTraceOfTheSetUpIsKeptForTheTraceFile)
{
    sized(1);
    rec("SO PARTDIAM S1 1.0");
    rec("SO GASDEPOS S2 0.1 0.05 30 1");
    dep().INPD(1) = 1;
    s->ctl.DEBUG = true;
    plumex::vdp1(*s);
    std::vector<std::string> lines;
    for (std::size_t b = 0, e; b < s->ctl.DBGSETUP.size(); b = e + 1) {
        e = s->ctl.DBGSETUP.find('\n', b);
        lines.push_back(s->ctl.DBGSETUP.substr(b, e - b));
    }
    // Inputs of the four sources (a blank after each), then the outputs of
    // the particle source and of the gas source.
    ASSERT_GE(lines.size(), 30u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " SUBR. VDP1 -- INPUTS");
    EXPECT_EQ(lines[3].substr(0, 19), " SOURCE          = ");
    EXPECT_EQ(lines[5].substr(0, 19), " APDIAM (um)     = ");
    EXPECT_EQ(lines[8], "");
    std::size_t particles = 0, gases = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == " SUBR. VDP1 -- OUTPUT for PARTICLES") particles = i;
        if (lines[i] == " SUBR. VDP1 -- OUTPUT for GASES") gases = i;
    }
    ASSERT_GT(particles, 0u);
    EXPECT_EQ(lines[particles + 3].substr(0, 19), " AVGRAV (m/s)    = ");
    EXPECT_EQ(lines[particles + 6].substr(0, 19), " ZRDEP (m)       = ");
    ASSERT_GT(gases, particles);
    EXPECT_EQ(lines[gases + 1].substr(0, 19), " PDIFF (m**2/s)  = ");
    EXPECT_EQ(lines[gases + 4].substr(0, 19), " ZRDEP (m)       = ");
    // Nothing is written to the trace file during setup.
    EXPECT_FALSE(s->io.units.is_open(s->fil.DBGUNT));
}

}  // namespace
