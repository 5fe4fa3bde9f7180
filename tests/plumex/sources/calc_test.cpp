// The hourly source loop: dispatch by source type, the stop on RUNERR and
// the background step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../plume/source_fixture.hpp"
#include "plumex/sources/calc.hpp"

namespace {

using plumex::SourceKind;
using plumex_test::RunSize;
using plumex_test::SourceTest;

// What the recording drivers were handed, in order.
std::vector<std::string> calls;
int stop_at = 0;  // the source whose driver sets RUNERR

std::string tag(const char* what, int i)
{
    std::string t(what);
    t += std::to_string(i);
    return t;
}

void record(plumex::State& s, const plumex::Work& w, const char* what)
{
    calls.push_back(tag(what, w.ISRC));
    if (w.ISRC == stop_at) s.msg.RUNERR = true;
}

void point(plumex::State& s, plumex::Work& w) { record(s, w, "P"); }
void volume(plumex::State& s, plumex::Work& w) { record(s, w, "V"); }
void area(plumex::State& s, plumex::Work& w) { record(s, w, "A"); }
void openpit(plumex::State& s, plumex::Work& w) { record(s, w, "O"); }
void buoyline(plumex::State& s, plumex::Work& w) { record(s, w, "B"); }

const plumex::SourceDrivers recording{
    plumex::by_kind<plumex::SourceDriver>({
        {SourceKind::point, point},
        {SourceKind::pointcap, point},
        {SourceKind::pointhor, point},
        {SourceKind::volume, volume},
        {SourceKind::area, area},
        {SourceKind::areapoly, area},
        {SourceKind::areacirc, area},
        {SourceKind::line, area},
        {SourceKind::openpit, openpit},
        {SourceKind::buoyline, buoyline},
    }),
    [](plumex::State&, int igrp) { calls.push_back(tag("G", igrp)); },
};

class SourceLoopTest : public SourceTest {
protected:
    void SetUp() override
    {
        SourceTest::SetUp();
        calls.clear();
        stop_at = 0;
    }

    void kinds(std::initializer_list<SourceKind> k)
    {
        int i = 0;
        for (SourceKind x : k) s->src.SRCKIND(++i) = x;
    }
};

TEST_F(SourceLoopTest, EachSourceToTheDriverOfItsType)
{
    size_run({.grp = 2, .src = 13});
    kinds({SourceKind::point, SourceKind::buoyline, SourceKind::pointcap, SourceKind::pointhor,
           SourceKind::volume, SourceKind::buoyline, SourceKind::area, SourceKind::areapoly,
           SourceKind::areacirc, SourceKind::line, SourceKind::openpit, SourceKind::other,
           SourceKind::buoyline});
    s->met.TA = 281.5;
    plumex::calc(*s, w, recording);
    // The buoyant lines together at the first of them; a type that matches
    // none, nothing; no background without its option.
    EXPECT_EQ(calls, (std::vector<std::string>{"P1", "B2", "P3", "P4", "V5", "A7", "A8", "A9", "A10",
                                               "O11"}));
    EXPECT_EQ(w.ISRC, 14);
    EXPECT_EQ(s->rs.PATH, "CN");
    EXPECT_TRUE(s->ctl.METHDR);
    EXPECT_EQ(w.TA, 281.5);
    EXPECT_TRUE(messages().empty());

    // The next hour computes the buoyant lines again.
    calls.clear();
    plumex::calc(*s, w, recording);
    EXPECT_EQ(calls[1], "B2");
}

TEST_F(SourceLoopTest, FatalErrorStopsTheSourcesButNotTheBackground)
{
    struct Case {
        int nsrc, stop;
        bool olm, arm2, pvmrm;
        std::vector<std::string> calls;
    } cases[] = {
        {4, 2, false, false, false, {"P1", "P2", "G1", "G2", "G3"}},
        {4, 0, false, false, false, {"P1", "P2", "P3", "P4", "G1", "G2", "G3"}},
        {0, 0, false, false, false, {"G1", "G2", "G3"}},
        // Under an NO2 method the background comes after the conversion.
        {2, 0, true, false, false, {"P1", "P2"}},
        {2, 0, false, true, false, {"P1", "P2"}},
        {2, 0, false, false, true, {"P1", "P2"}},
    };
    for (const Case& c : cases) {
        fresh();
        size_run({.grp = 3, .src = 4, .background = true});
        s->src.NUMSRC = c.nsrc;
        kinds({SourceKind::point, SourceKind::point, SourceKind::point, SourceKind::point});
        s->bg.L_BACKGRND = true;
        s->opt.OLM = c.olm;
        s->opt.ARM2 = c.arm2;
        s->opt.PVMRM = c.pvmrm;
        calls.clear();
        stop_at = c.stop;
        plumex::calc(*s, w, recording);
        EXPECT_EQ(calls, c.calls) << c.nsrc << " " << c.stop;
        if (c.stop) {
            EXPECT_EQ(w.ISRC, c.stop);
        }
    }
}

TEST_F(SourceLoopTest, OneHourWithAnUnusableSource)
{
    // Three stacks, the second urban outside every urban area: the first
    // is summed, the third not computed, the background added to both
    // groups; the run stops with the message of the second.
    size_run({.rec = 1, .grp = 2, .src = 3, .nurb = 1, .background = true});
    hour(true);
    for (int i = 1; i <= 3; ++i) {
        point(i, SourceKind::point, 0.0, 0.0, 50.0);
        s->grp.IGROUP(i, 2) = 1;
    }
    s->grp.GRP_BACK(1) = s->grp.GRP_BACK(2) = true;
    s->urb.URBAN = true;
    s->urb.NUMURB = 1;
    s->src.URBSRC(2) = "Y";
    s->src.URBSRC(1) = s->src.URBSRC(3) = "N";
    receptor(1, 1000.0, 0.0);
    s->bg.L_BACKGRND = true;
    s->hr.BGCONC = 7.0;
    plumex::calc(*s, w);
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(w.ISRC, 2);
    EXPECT_EQ(message_ids(), (std::vector<std::string>{"E407 S2"}));

    // The first source alone: the same hour without the others.
    const double both = sum(1, 1, 1);
    EXPECT_EQ(sum(1, 1, 2), both);
    fresh();
    size_run({.rec = 1, .src = 1});
    hour(true);
    point(1, SourceKind::point, 0.0, 0.0, 50.0);
    receptor(1, 1000.0, 0.0);
    w = plumex::Work{};
    plumex::size_work(*s, w);
    plumex::calc(*s, w);
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_GT(sum(1), 0.0);
    EXPECT_DOUBLE_EQ(both, sum(1) + 7.0);
}

}  // namespace
