// CO URBANOPT: one urban area or several.
#include <string>

#include "handler_fixture.hpp"

namespace {

using plumex_test::HandlerTest;
using plumex_test::V;

class UrboptTest : public HandlerTest {
protected:
    // A run whose pre-scan counts areas URBANOPT records (an id each when
    // there are several), with MODELOPT read.
    void areas(int areas, bool dfault = false)
    {
        // A single area is written without an id, so its population is in field 3; with several
        // areas the id takes that field and the rest move up by one.
        V co;
        for (int i = 1; i <= areas; ++i)
            co.push_back(areas == 1 ? "CO URBANOPT 50000" : "CO URBANOPT C" + std::to_string(i) + " 50000");
        // The ids C1, C2 and so on differ from those the tests run later: the pre-scan records
        // matter for their number, which sets how many areas fit.
        sized("CONC", co);
        feed("CO MODELOPT CONC");
        // Set directly, after the MODELOPT record has been handled, so each test picks the default
        // mode itself.
        s->opt.DFAULT = dfault;
    }
    plumex::Urban& u() { return s->urb; }
};

TEST_F(UrboptTest, OneAreaPopulationAndName)
{
    areas(1);
    EXPECT_EQ(run({"CO URBANOPT 50000"}), V{});
    EXPECT_EQ(u().URBPOP(1), 50000.0);
    EXPECT_EQ(u().URBZ0(1), 1.0);
    EXPECT_EQ(u().NUMURB, 1);
    EXPECT_TRUE(u().URBAN);
    EXPECT_FALSE(s->opt.L_NONDFAULT);

    // Populations from 100 up to just below 21206 draw a warning, and 99 is an error. A bad
    // population still defines the area, whereas a missing or surplus field stops the record
    // before URBAN is set.
    struct Case { const char* rest; V messages; bool defined; } cases[] = {
        {"100", {"W320 URB-POP"}, true},
        {"21205.9", {"W320 URB-POP"}, true},
        {"21206", {}, true},
        {"99", {"E203 URB-POP"}, true},
        {"X", {"E208 URB-POP"}, true},
        {"2*500000", {"E208 URB-POP"}, true},
        {"", {"E200 URBANOPT"}, false},
        {"50000 Town 1.0 X", {"E202 URBANOPT"}, false},
    };
    for (const Case& c : cases) {
        areas(1);
        EXPECT_EQ(run({std::string("CO URBANOPT ") + c.rest}), c.messages) << c.rest;
        // Builds one URBOPT entry per expected message, hence an empty list when none is expected.
        EXPECT_EQ(modules(), V(c.messages.size(), "URBOPT")) << c.rest;
        EXPECT_EQ(u().URBAN, c.defined) << c.rest;
    }

    areas(1);
    feed("CO URBANOPT 50000 Springfield");
    // The name is stored in upper case, and leaving out the roughness after it keeps the default
    // of 1.0.
    EXPECT_EQ(std::string(u().URBNAM(1).trimmed()), "SPRINGFIELD");
    EXPECT_EQ(u().URBZ0(1), 1.0);
}

TEST_F(UrboptTest, RoughnessLength)
{
    // Values of 0.8 and 1.5 pass silently, 0.5, 1.6 and 4.99 warn, and 5.0 is an error, yet all
    // are stored. A roughness other than 1.0 raises L_NONDFAULT, except under DFAULT, where 1.2 is
    // replaced by 1.0 with a warning. Text that is no number stores 0.0 and leaves the flag alone.
    struct Case { const char* z0; bool dfault; V messages; double stored; bool nondfault; } cases[] = {
        {"1.0", false, {}, 1.0, false},
        {"1.5", false, {}, 1.5, true},
        {"0.8", false, {}, 0.8, true},
        {"1.6", false, {"W353 1.60"}, 1.6, true},
        {"0.5", false, {"W353 0.50"}, 0.5, true},
        {"4.99", false, {"W353 4.99"}, 4.99, true},
        {"5.0", false, {"E380 URBAN Z0"}, 5.0, true},
        {"1.2", true, {"W206 URBAN_Z0"}, 1.0, false},
        {"1.0", true, {}, 1.0, false},
        {"X", false, {"E208 URBAN_Z0"}, 0.0, false},
    };
    for (const Case& c : cases) {
        areas(1, c.dfault);
        EXPECT_EQ(run({std::string("CO URBANOPT 50000 Town ") + c.z0}), c.messages) << c.z0;
        EXPECT_DOUBLE_EQ(u().URBZ0(1), c.stored) << c.z0;
        EXPECT_EQ(s->opt.L_NONDFAULT, c.nondfault) << c.z0;
        // A roughness that is no number still defines the area.
        EXPECT_TRUE(u().URBAN && u().NUMURB == 1) << c.z0;
    }
}

TEST_F(UrboptTest, SeveralAreasById)
{
    areas(3);
    // The returned messages build up until the run is sized again, which is why E303 CITY1 heads
    // the next expected list too.
    EXPECT_EQ(run({"CO URBANOPT CITY1 50000", "CO URBANOPT CITY2 60000 Metro 1.5",
                   "CO URBANOPT CITY1 70000"}),
              V{"E303 CITY1"});
    EXPECT_EQ(u().NUMURB, 2);
    EXPECT_EQ(u().URBID(1), "CITY1");
    EXPECT_EQ(u().URBID(2), "CITY2");
    // The repeated CITY1 record is refused as a whole, so its 70000 does not replace the first
    // population.
    EXPECT_EQ(u().URBPOP(1), 50000.0);
    EXPECT_EQ(u().URBPOP(2), 60000.0);
    EXPECT_EQ(std::string(u().URBNAM(2).trimmed()), "METRO");
    EXPECT_DOUBLE_EQ(u().URBZ0(2), 1.5);

    // Records rejected before the count take no slot.
    EXPECT_EQ(run({"CO URBANOPT CITY3", "CO URBANOPT ABCDEFGHIJKLMN 50000",
                   "CO URBANOPT CITY3 50000 Town 1.0 X", "CO URBANOPT CITY3 100"}),
              (V{"E303 CITY1", "E200 URBANOPT", "E219 ABCDEFGHIJKL", "E202 URBANOPT",
                 "W320 URB-POP"}));
    // Of the four records just run, the last one alone takes a slot, since a population of 100 is
    // no more than a warning. The 14-character id is refused and shows in its message cut to 12.
    EXPECT_EQ(u().NUMURB, 3);
    EXPECT_EQ(u().URBID(3), "CITY3");
    EXPECT_EQ(u().URBZ0(3), 1.0);

    // More areas than the pre-scan counted.
    areas(2);
    EXPECT_EQ(run({"CO URBANOPT A 50000", "CO URBANOPT B 50000", "CO URBANOPT C 50000"}),
              V{"E290 NURB=      2"});
    EXPECT_EQ(u().NUMURB, 2);

    // Without MODELOPT before it the dispatcher reports the order, and the
    // area is defined all the same.
    sized("CONC", {"CO URBANOPT 50000"});
    EXPECT_EQ(run({"CO URBANOPT 50000"}), V{"E140 URBANOPT"});
    EXPECT_TRUE(u().URBAN);
}

}  // namespace
