// The profile levels of an hour: presetting, the conversion of a level as
// read, and the run-wide turbulence-data messages.
#include "plumex/met/pflcnv.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/slots.hpp"

namespace {

using plumex_test::StateTest;
using V = std::vector<std::string>;

class PflcnvTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        // The sigma-v formula needs sigma-theta in radians: 10 degrees becomes 0.17453, and with a
        // speed of 5 that gives 0.87266 times the root 0.98520, the 0.85975 expected below.
        s->cst.DTORAD = 3.141592653589793 / 180.0;
        // The floor of sigma-v; it is the 0.2 expected wherever sigma-theta is 0 or the speed is
        // not valid.
        s->opt.SVMIN = 0.2;
        s->rs.PATH = "MX";
    }
    // Level n as read, then converted.
    void level(int n, double ws, double wd, double t, double sa, double sw)
    {
        plumex::Met& m = s->met;
        const auto i = static_cast<std::size_t>(n - 1);
        m.PFLWS[i] = ws;
        m.PFLWD[i] = wd;
        m.PFLTA[i] = t;
        m.PFLSA[i] = sa;
        m.PFLSW[i] = sw;
        // The conversion overwrites speed, direction, temperature and sigma-w in place, so the raw
        // values must be set again before each call. The counts of sigma-theta and sigma-w levels
        // build up on s over the calls of a test, which is why the order of the levels decides the
        // messages.
        plumex::pflcnv(*s, n);
    }
    std::string label(int e) const { return std::string(plumex::modops(*s, e).trimmed()); }
};

TEST_F(PflcnvTest, PresetsEveryLevelAndTheMessagePathway)
{
    // Stale values in the pathway, a temperature, a gradient height and a flag show that the
    // presetting replaces what an earlier hour left behind.
    s->rs.PATH = "ME";
    s->met.PFLTA[49] = 300.0;
    s->met.PFLTGZ[0] = 10.0;
    s->met.IFLAG[3] = 1;
    plumex::pflini(*s);
    EXPECT_EQ(s->rs.PATH.str(), "MX");
    const plumex::Met& m = s->met;
    for (const auto* a : {&m.PFLHT, &m.PFLWS, &m.PFLWD, &m.PFLTA, &m.PFLSA, &m.PFLSW, &m.PFLSV,
                          &m.PFLTG, &m.PFLTGZ}) {
        for (double v : *a) EXPECT_EQ(v, -99.0);
    }
    for (int f : m.IFLAG) EXPECT_EQ(f, 0);
}

TEST_F(PflcnvTest, ConvertsALevelAsRead)
{
    // Sigma-v = max(SVMIN, ws a sqrt(1 - (sin a (1 - 0.073864 a))^2)), a
    // the sigma-theta in radians; without ADJ_U* also for a level without
    // a valid speed (then SVMIN).
    struct Case {
        const char* what;
        double ws, wd, t, sa, sw;    // as read
        double WS, WD, T, SV, SW;    // converted
    };
    // Temperatures gain 273.16 and are missing (-999) from 90 degrees up or -90 down. A direction
    // of 0 becomes 360 only with a valid speed, and together with speed 0 it means calm. A
    // sigma-theta of 99 means no data, so sigma-v stays -99. A sigma-w of 0 is raised to 0.02, 90
    // is kept and 91 is missing.
    const Case cases[] = {
        {"direction 0 with a speed", 2, 0, 20, 99, 99, 2, 360, 293.16, -99, -99},
        {"speed above 90", 95, 0, 20, 99, 0.5, -99, 0, 293.16, -99, 0.5},
        {"direction above 900", 3.5, 950, -10, 99, 0, 3.5, -999, 263.16, -99, 0.02},
        {"direction 900 kept", 3.5, 900, 90, 99, 90, 3.5, 900, -999, -99, 90},
        {"calm", 0, 0, -90, 99, 91, -99, -999, -999, -99, -99},
        {"calm with sigma-theta", 0, 0, 25, 10, 1, -99, -999, 298.16, 0.2, 1},
        {"sigma-v", 5, 270, 25, 10, 99, 5, 270, 298.16, 0.8597490671238837, -99},
        {"sigma-theta 0", 5, 270, 25, 0, 99, 5, 270, 298.16, 0.2, -99},
        {"negative speed", -1, 90, 25, 25, 99, -99, 90, 298.16, 0.2, -99},
        {"negative direction", 2, -5, 25, 25, 99, 2, -999, 298.16, 0.7963374177578227, -99},
    };
    for (const Case& c : cases) {
        level(7, c.ws, c.wd, c.t, c.sa, c.sw);
        const plumex::Met& m = s->met;
        EXPECT_EQ(m.PFLWS[6], c.WS) << c.what;
        EXPECT_EQ(m.PFLWD[6], c.WD) << c.what;
        EXPECT_DOUBLE_EQ(m.PFLTA[6], c.T) << c.what;
        EXPECT_DOUBLE_EQ(m.PFLSV[6], c.SV) << c.what;
        EXPECT_DOUBLE_EQ(m.PFLSW[6], c.SW) << c.what;
        // Sigma-theta stays as read, in degrees and with its 99 for missing, while sigma-v holds
        // the converted result.
        EXPECT_EQ(m.PFLSA[6], c.sa) << c.what;
    }
    // Counted: sigma-theta with a valid speed (sigma-v, sigma-theta 0,
    // negative direction), sigma-w strictly between 0 and 90 (0.5 and 1).
    EXPECT_EQ(s->met.N_GOT_SIGA, 3);
    EXPECT_EQ(s->met.N_GOT_SIGW, 2);
    // The calm and negative-speed levels with sigma-theta received the floor as sigma-v but were
    // not counted, so the count follows the valid speed and not the presence of a sigma-v.
    EXPECT_TRUE(s->met.L_GOT_SIGA);
    EXPECT_TRUE(s->met.L_GOT_SIGW);
}

TEST_F(PflcnvTest, SigmaVWithAdjustedFrictionVelocityNeedsAValidSpeed)
{
    s->met.L_ADJUSTAR = true;
    // The same calm level would give 0.2 without ADJ_U*; here sigma-v stays missing, the level is
    // not counted and no message follows.
    level(1, 0, 0, 25, 10, 99);   // calm
    EXPECT_EQ(s->met.PFLSV[0], -99.0);
    level(2, -1, 90, 25, 10, 99);  // no valid speed
    EXPECT_EQ(s->met.PFLSV[1], -99.0);
    EXPECT_EQ(s->met.N_GOT_SIGA, 0);
    EXPECT_EQ(message_ids(), V{});
}

TEST_F(PflcnvTest, TurbulenceDataWithAdjustedFrictionVelocityWithoutDefault)
{
    s->met.L_ADJUSTAR = true;
    level(1, 5, 270, 25, 10, 99);  // sigma-theta
    EXPECT_EQ(message_ids(), (V{"W401 SigA Data", "W402 Option"}));
    EXPECT_EQ(label(1), "NonDFAULT");
    EXPECT_EQ(label(26), "SigA Data");
    // The messages are issued while a count stands at 1, not only when it gets there, so a level
    // without data repeats W401. W402 and the NonDFAULT label come only with the first.
    level(2, 5, 270, 25, 99, 99);  // no data: the count is still 1
    level(3, 5, 270, 25, 99, 0.5);  // sigma-w
    EXPECT_EQ(message_ids(2), (V{"W401 SigA Data", "W401 SigA & SigW"}));
    EXPECT_EQ(label(26), "SigA&SigW");
    level(4, 5, 270, 25, 10, 99);  // a second level with sigma-theta
    level(5, 5, 270, 25, 99, 99);
    // The second sigma-theta level takes that count to 2 and ends the messages: two from level 1,
    // one each from levels 2 and 3, none after.
    EXPECT_EQ(message_ids().size(), 4u);
    const auto m = message_records();
    EXPECT_EQ(m[0].fields(), "MX|W401|0|PFLCNV|SigA Data");
}

TEST_F(PflcnvTest, TurbulenceDataWithAdjustedFrictionVelocityUnderDefault)
{
    s->met.L_ADJUSTAR = true;
    s->opt.DFAULT = true;
    level(1, 5, 270, 25, 10, 99);
    level(2, 5, 270, 25, 99, 99);
    // Under DFAULT the message is an error that sets FATAL, and neither W402 nor the NonDFAULT
    // label appears.
    EXPECT_EQ(message_ids(), (V{"E401 SigA Data", "E401 SigA Data"}));
    EXPECT_TRUE(s->msg.FATAL);
    EXPECT_EQ(label(1), "");
}

TEST_F(PflcnvTest, TurbulenceDataWithoutAdjustedFrictionVelocity)
{
    level(1, 5, 270, 25, 99, 0.3);  // sigma-w only
    level(2, 5, 270, 25, 99, 99);
    level(3, 5, 270, 25, 99, 0.4);
    // Level 2 repeats the message because the count is still 1; level 3 makes it 2 and adds none.
    EXPECT_EQ(message_ids(), (V{"W403 SigW Data", "W403 SigW Data"}));
    EXPECT_EQ(label(26), "SigW Data");
    EXPECT_EQ(label(1), "");
}

}  // namespace
