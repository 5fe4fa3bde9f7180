// The checks of a met hour: calm and missing hours, the range warnings
// and fixes, the precipitation total.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "met_fixture.hpp"
#include "plumex/met/metchk.hpp"

namespace {

using plumex_test::MetHourTest;
using V = std::vector<std::string>;

// Runs metchk, and in places chkclm or metqa directly, on a stable hour that draws no message by
// itself, then changes a few values to see their effect. Results are read back from the state: the
// flags CLMHR and MSGHR, the values after the check, the messages and RUNERR. Values and messages
// stay in the state from one call to the next, so each table loop restores the hour before a case.
// stable_hour() is enough where only the hour's scalars change; again() is needed where the
// messages of one case are compared.
class MetchkTest : public MetHourTest {
protected:
    void SetUp() override
    {
        // The base must run first: it presets KURDAT to 90010101, which hour_start() then replaces
        // with this suite's date.
        MetHourTest::SetUp();
        hour_start();
    }
    // A fresh state with the stable hour of 1 January 2010, hour 5.
    void again()
    {
        fresh();
        // Same order as in MetHourTest::SetUp: the starting values first, then the profile preset
        // and the hour on top of them.
        plumex::varini(*s);
        clear_profile();
        stable_hour();
        hour_start();
    }
    // Dates under which the date checks stay silent: the profile date equals the surface date, and
    // the previous date 0 lies before it. KURDAT has a two-digit year and FULLDATE a four-digit
    // one. Both are set because messages show one or the other: the calm message ends in
    // 2010010105, those of METQA in 10010105.
    void hour_start()
    {
        plumex::Met& m = s->met;
        m.KURDAT = 10010105;
        m.FULLDATE = 2010010105;
        m.KURPFL = m.KURDAT;
        m.IPDATE = 0;
        m.PRATE = 0.0;
    }
    // Every value that can be missing, missing.
    void all_missing()
    {
        plumex::Met& m = s->met;
        m.UREF = -9.0;
        m.WDREF = 999.0;
        m.TA = 999.0;
        m.OBULEN = -99999.0;
        m.ZICONV = -999.0;
        m.ZIMECH = -999.0;
        m.USTAR = -9.0;
        m.WSTAR = -9.0;
    }
};

TEST_F(MetchkTest, CalmHour)
{
    plumex::Met& m = s->met;
    all_missing();
    // With every other value still missing, a speed of exactly 0 makes the hour calm and not
    // missing, so calm takes precedence.
    m.UREF = 0.0;
    plumex::metchk(*s);
    EXPECT_TRUE(m.CLMHR);
    EXPECT_FALSE(m.MSGHR);
    EXPECT_EQ(message_keys(), V{"I440|CHKCLM|2010010105"});

    // Only exactly 0 is calm.
    all_missing();
    m.UREF = 0.0001;
    plumex::metchk(*s);
    EXPECT_FALSE(m.CLMHR);
    EXPECT_TRUE(m.MSGHR);

    // No message while the MAXDCONT pass replays its hours.
    s->out.L_SKIPMESSAGES = true;
    m.UREF = 0.0;
    // CLMHR was false after the call before, so chkclm itself must set it here. The single message
    // counted below is the one from the first call.
    plumex::chkclm(*s);
    EXPECT_TRUE(m.CLMHR);
    EXPECT_EQ(message_keys().size(), 1u);
}

// Each value that makes an hour missing, alone on a stable hour that is
// otherwise complete.
TEST_F(MetchkTest, MissingHour)
{
    plumex::Met& m = s->met;
    struct Case {
        const char* name;
        std::function<void(plumex::Met&)> set;
        bool missing;
    };
    // Limits are tested from both sides where they are easily mistaken: direction -9.0 is missing
    // but -8.9 is not, length -99991 is missing but -99990 is not. Convective height and w* count
    // only on a convective hour, and the sign of OBULEN decides that: the rows set no STABLE or
    // UNSTAB. Rows with a negative length therefore also give ZICONV and WSTAR usable values,
    // except for the one under test.
    const Case cases[] = {
        {"complete", [](plumex::Met&) {}, false},
        {"speed 90", [](plumex::Met& x) { x.UREF = 90.0; }, true},
        {"speed below 0", [](plumex::Met& x) { x.UREF = -0.5; }, true},
        {"direction above 900", [](plumex::Met& x) { x.WDREF = 900.5; }, true},
        {"direction -9", [](plumex::Met& x) { x.WDREF = -9.0; }, true},
        {"direction -8.9", [](plumex::Met& x) { x.WDREF = -8.9; }, false},
        {"temperature 0", [](plumex::Met& x) { x.TA = 0.0; }, true},
        {"temperature above 900", [](plumex::Met& x) { x.TA = 901.0; }, true},
        {"length below -99990", [](plumex::Met& x) { x.OBULEN = -99991.0; }, true},
        {"length -99990", [](plumex::Met& x) { x.OBULEN = -99990.0; x.ZICONV = 500.0; x.WSTAR = 1.0; }, false},
        {"stable hour, convective height -999", [](plumex::Met& x) { x.ZICONV = -999.0; }, false},
        {"convective hour, convective height -999",
         [](plumex::Met& x) { x.OBULEN = -20.0; x.WSTAR = 1.0; x.ZICONV = -999.0; }, true},
        {"convective hour, convective height above 90000",
         [](plumex::Met& x) { x.OBULEN = -20.0; x.WSTAR = 1.0; x.ZICONV = 90001.0; }, true},
        {"mechanical height below 0", [](plumex::Met& x) { x.ZIMECH = -1.0; }, true},
        {"mechanical height above 90000", [](plumex::Met& x) { x.ZIMECH = 90001.0; }, true},
        {"u* below 0", [](plumex::Met& x) { x.USTAR = -0.1; }, true},
        {"u* 9", [](plumex::Met& x) { x.USTAR = 9.0; }, true},
        {"w* below 0, stable", [](plumex::Met& x) { x.WSTAR = -9.0; }, false},
        {"w* below 0, convective",
         [](plumex::Met& x) { x.OBULEN = -20.0; x.ZICONV = 500.0; x.WSTAR = -9.0; }, true},
    };
    for (const Case& c : cases) {
        // Writes back every scalar that a case may have changed. MSGHR is not reset here, so a
        // complete case after a missing one also shows that metchk clears the flag.
        stable_hour();
        c.set(m);
        plumex::metchk(*s);
        EXPECT_EQ(m.MSGHR, c.missing) << c.name;
        EXPECT_FALSE(m.CLMHR) << c.name;
    }
}

// The fixes and warnings of the range checks: the value after the check
// and the message (detail KURDAT).
TEST_F(MetchkTest, RangeChecksAndFixes)
{
    struct Case {
        const char* name;
        std::function<void(plumex::Met&)> set;
        std::function<double(const plumex::Met&)> value;
        double expect;
        std::string key;  // "" for no message
    };
    // The tail of a METQA message key, so W410 becomes "W410|METQA|10010105".
    const std::string at = "|METQA|10010105";
    // Some values are corrected, others only reported: a convective gradient of 0.001 is raised to
    // 0.005, while 0.2 stays and draws W442. A length within 1 of zero is moved to 1 or -1 with
    // its sign kept, so -0.5 gives -1. A length of exactly 0 has no sign to keep and takes the
    // opposite of the heat flux's: 25 gives -1 and -5 gives 1. The sign bit counts even for zero,
    // so +0 gives -1 and -0 gives 1.
    const Case cases[] = {
        {"direction 0", [](plumex::Met& x) { x.WDREF = 0.0; }, [](const plumex::Met& x) { return x.WDREF; }, 360.0, ""},
        {"direction 450", [](plumex::Met& x) { x.WDREF = 450.0; }, [](const plumex::Met& x) { return x.WDREF; }, 450.0, "W410"},
        {"direction -5", [](plumex::Met& x) { x.WDREF = -5.0; }, [](const plumex::Met& x) { return x.WDREF; }, -5.0, "W410"},
        {"direction 999", [](plumex::Met& x) { x.WDREF = 999.0; }, [](const plumex::Met& x) { return x.WDREF; }, 999.0, ""},
        {"speed -5", [](plumex::Met& x) { x.UREF = -5.0; }, [](const plumex::Met& x) { return x.UREF; }, -5.0, "W420"},
        {"speed 35", [](plumex::Met& x) { x.UREF = 35.0; }, [](const plumex::Met& x) { return x.UREF; }, 35.0, "W420"},
        {"wind height 150", [](plumex::Met& x) { x.UREFHT = 150.0; }, [](const plumex::Met& x) { return x.UREFHT; }, 150.0, "W475"},
        {"wind height 0", [](plumex::Met& x) { x.UREFHT = 0.0; }, [](const plumex::Met& x) { return x.UREFHT; }, 0.0, "E474"},
        {"wind height 0, calm", [](plumex::Met& x) { x.UREFHT = 0.0; x.UREF = 0.0; }, [](const plumex::Met& x) { return x.UREFHT; }, 0.0, "I440"},
        {"temperature 210", [](plumex::Met& x) { x.TA = 210.0; }, [](const plumex::Met& x) { return x.TA; }, 210.0, "W430"},
        {"temperature 340", [](plumex::Met& x) { x.TA = 340.0; }, [](const plumex::Met& x) { return x.TA; }, 340.0, "W430"},
        {"temperature 999", [](plumex::Met& x) { x.TA = 999.0; }, [](const plumex::Met& x) { return x.TA; }, 999.0, ""},
        {"u* 5", [](plumex::Met& x) { x.USTAR = 5.0; }, [](const plumex::Met& x) { return x.USTAR; }, 5.0, "W432"},
        {"w* 5", [](plumex::Met& x) { x.WSTAR = 5.0; }, [](const plumex::Met& x) { return x.WSTAR; }, 5.0, "W438"},
        {"w* 0 on a stable hour", [](plumex::Met& x) { x.WSTAR = 0.0; }, [](const plumex::Met& x) { return x.WSTAR; }, 0.001, "W438"},
        {"length 0.5", [](plumex::Met& x) { x.OBULEN = 0.5; }, [](const plumex::Met& x) { return x.OBULEN; }, 1.0, "W439"},
        {"length -0.5", [](plumex::Met& x) { x.OBULEN = -0.5; x.WSTAR = 1.0; x.ZICONV = 300.0; x.VPTGZI = 0.01; },
         [](const plumex::Met& x) { return x.OBULEN; }, -1.0, "W439"},
        {"length 0, heat flux 25", [](plumex::Met& x) { x.OBULEN = 0.0; x.SFCHF = 25.0; }, [](const plumex::Met& x) { return x.OBULEN; }, -1.0, "W439"},
        {"length 0, heat flux +0", [](plumex::Met& x) { x.OBULEN = 0.0; x.SFCHF = 0.0; }, [](const plumex::Met& x) { return x.OBULEN; }, -1.0, "W439"},
        {"length 0, heat flux -0", [](plumex::Met& x) { x.OBULEN = 0.0; x.SFCHF = -0.0; }, [](const plumex::Met& x) { return x.OBULEN; }, 1.0, "W439"},
        {"length 0, heat flux -5", [](plumex::Met& x) { x.OBULEN = 0.0; x.SFCHF = -5.0; }, [](const plumex::Met& x) { return x.OBULEN; }, 1.0, "W439"},
        {"convective gradient 0.001",
         [](plumex::Met& x) { x.OBULEN = -20.0; x.WSTAR = 1.0; x.ZICONV = 300.0; x.VPTGZI = 0.001; },
         [](const plumex::Met& x) { return x.VPTGZI; }, 0.005, "W441"},
        {"convective gradient 0.2",
         [](plumex::Met& x) { x.OBULEN = -20.0; x.WSTAR = 1.0; x.ZICONV = 300.0; x.VPTGZI = 0.2; },
         [](const plumex::Met& x) { return x.VPTGZI; }, 0.2, "W442"},
        {"stable gradient 0.001", [](plumex::Met& x) { x.VPTGZI = 0.001; }, [](const plumex::Met& x) { return x.VPTGZI; }, 0.001, ""},
        {"gradient at length -99990",
         [](plumex::Met& x) { x.OBULEN = -99990.0; x.WSTAR = 1.0; x.ZICONV = 300.0; x.VPTGZI = 0.001; },
         [](const plumex::Met& x) { return x.VPTGZI; }, 0.001, ""},
        {"roughness 0", [](plumex::Met& x) { x.SFCZ0 = 0.0; }, [](const plumex::Met& x) { return x.SFCZ0; }, 0.0001, "W435"},
        {"roughness 0, missing hour", [](plumex::Met& x) { x.SFCZ0 = 0.0; x.TA = 999.0; },
         [](const plumex::Met& x) { return x.SFCZ0; }, 0.0001, ""},
    };
    for (const Case& c : cases) {
        // A whole new state, because the keys must match exactly and a message or RUNERR from an
        // earlier case would spoil the comparison. SFCHF, which some cases set, is also not
        // restored by stable_hour().
        again();
        c.set(s->met);
        plumex::metchk(*s);
        EXPECT_EQ(c.value(s->met), c.expect) << c.name;
        const V keys = message_keys();
        if (c.key.empty()) {
            EXPECT_EQ(keys, V{}) << c.name;
        } else if (c.key == "I440") {
            // The calm message comes from CHKCLM with FULLDATE as its detail, so the METQA tail
            // does not fit it.
            EXPECT_EQ(keys, V{"I440|CHKCLM|2010010105"}) << c.name;
        } else {
            EXPECT_EQ(keys, V{c.key + at}) << c.name;
        }
        // Only the zero wind height of an hour that is not calm stops the run; warnings leave
        // RUNERR false.
        EXPECT_EQ(s->msg.RUNERR, c.key == "E474") << c.name;
    }
}

// A direction of 0 becomes 360 at each observed level, as for the reference wind, but only up to
// NPLVLS.
TEST_F(MetchkTest, ProfileDirectionsOfZero)
{
    plumex::Met& m = s->met;
    m.NPLVLS = 3;
    m.PFLWD[0] = 0.0;
    m.PFLWD[1] = 90.0;
    m.PFLWD[2] = 0.0;
    m.PFLWD[3] = 0.0;  // beyond the hour's levels
    plumex::metqa(*s);
    EXPECT_EQ(m.PFLWD[0], 360.0);
    EXPECT_EQ(m.PFLWD[1], 90.0);
    EXPECT_EQ(m.PFLWD[2], 360.0);
    EXPECT_EQ(m.PFLWD[3], 0.0);
}

// The cases build on each other, since TOTAL_PRECIP is never reset between them: 0, then 2.5,
// still 2.5 after the rejected 950, then 2.5 + 900 = 902.5. Reordering the rows changes the
// expected totals. The rate 900 still counts as valid, and a missing rate is itself set to 0.
TEST_F(MetchkTest, PrecipitationTotal)
{
    plumex::Met& m = s->met;
    struct Case {
        double prate, after, total;
        bool missing;
    };
    // A missing rate adds nothing; a valid one adds, on a missing hour too.
    const Case cases[] = {
        {-9.0, 0.0, 0.0, false}, {2.5, 2.5, 2.5, true}, {950.0, 0.0, 2.5, false}, {900.0, 900.0, 902.5, false},
    };
    for (const Case& c : cases) {
        // Restores the temperature that a missing case set to 999; it leaves PRATE and the running
        // total alone.
        stable_hour();
        if (c.missing) m.TA = 999.0;
        m.PRATE = c.prate;
        plumex::metchk(*s);
        EXPECT_EQ(m.MSGHR, c.missing);
        EXPECT_EQ(m.PRATE, c.after) << c.prate;
        EXPECT_EQ(m.TOTAL_PRECIP, c.total) << c.prate;
    }
}

// While the MAXDCONT pass replays its hours the values are fixed without a
// message.
TEST_F(MetchkTest, FixesWithoutMessagesInTheReplay)
{
    plumex::Met& m = s->met;
    s->out.L_SKIPMESSAGES = true;
    m.OBULEN = 0.5;
    m.WSTAR = 0.0;
    m.SFCZ0 = 0.0;
    // This height and the temperature below would only draw warnings, W475 and W430, so they test
    // the silence and not a correction.
    m.UREFHT = 150.0;
    m.TA = 340.0;
    plumex::metqa(*s);
    EXPECT_EQ(m.OBULEN, 1.0);
    EXPECT_EQ(m.WSTAR, 0.001);
    EXPECT_EQ(m.SFCZ0, 0.0001);
    EXPECT_EQ(message_keys(), V{});
}

// The sequence check is skipped with NOCHKD and in an event-only run; the
// profile date is compared always.
TEST_F(MetchkTest, WhichDateChecksRun)
{
    struct Case {
        bool nochkd, evonly;
        V codes;
    };
    // Both faults are present in every case, so the codes that appear show which checks ran. With
    // both checks active, E450 is expected before E456.
    for (const Case& c : {Case{false, false, {"E450", "E456"}}, Case{true, false, {"E456"}},
                          Case{false, true, {"E456"}}}) {
        again();
        s->met.IPDATE = 10010105;  // the same hour again
        // One hour later than KURDAT, which is what the comparison of profile and surface dates
        // reports as E456.
        s->met.KURPFL = 10010106;
        s->opt.NOCHKD = c.nochkd;
        s->sz.EVONLY = c.evonly;
        plumex::metchk(*s);
        V codes;
        // Keeps type and code in the order written, so the comparison covers the order of the
        // checks too.
        for (const auto& r : message_records()) codes.push_back(r.type + r.code);
        EXPECT_EQ(codes, c.codes);
    }
}

}  // namespace
