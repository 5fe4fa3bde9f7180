// The receptor loop reads the run and the source's set-up only: a point
// source beside a building and a volume source, with every receptor
// evaluated in reverse order on a fresh copy of its source's set-up and the
// receptors then taken in order, give the same results, message file and
// debug files as the plain loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixture.hpp"
#include "../met/metfile_fixture.hpp"
#include "plumex/framework/allocate.hpp"
#include "plumex/framework/debug.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/hourloop/hrloop.hpp"
#include "plumex/output/output.hpp"
#include "plumex/plume/prime.hpp"
#include "plumex/results/sums.hpp"
#include "plumex/sources/calc.hpp"
#include "plumex/sources/driver.hpp"
#include "plumex/sources/pcalc.hpp"
#include "plumex/sources/vcalc.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::write_file;
using V = std::vector<std::string>;

// The receptors of the source evaluated last to first, each on a copy of
// the Work as the set-up left it, then committed first to last.
template <class Value>
void reversed_loop(plumex::State& s, plumex::Work& w, double rmin, bool keep, Value value)
{
    struct Evaluated {
        plumex::ReceptorWork rec;
        plumex::Sink sink;
        plumex::Outcome outcome = plumex::Outcome::excluded;
    };
    const plumex::Work set_up = w;
    std::vector<Evaluated> done(static_cast<std::size_t>(s.rec.NUMREC));
    for (int irec = s.rec.NUMREC; irec >= 1; --irec) {
        plumex::Work copy = set_up;
        Evaluated& e = done[static_cast<std::size_t>(irec - 1)];
        e.outcome = plumex::evaluate_receptor(s, copy, copy, e.sink, irec, rmin, value);
        e.rec = copy;
    }
    std::vector<plumex::ArcValues> arcs;
    for (Evaluated& e : done) {
        static_cast<plumex::ReceptorWork&>(w) = e.rec;
        if (!plumex::commit_receptor(s, w, e.sink, e.outcome, keep, arcs)) {
            plumex::finish_source(s, w, arcs, true);
            return;
        }
    }
    plumex::finish_source(s, w, arcs, false);
}

void reversed_point(plumex::State& s, plumex::Work& w)
{
    if (!plumex::point_setup(s, w)) {
        plumex::flush_source(s, w);
        return;
    }
    reversed_loop(s, w, 0.99, false, plumex::point_value);
}

void reversed_volume(plumex::State& s, plumex::Work& w)
{
    if (!plumex::volume_setup(s, w)) {
        plumex::flush_source(s, w);
        return;
    }
    reversed_loop(s, w, w.XRAD + 0.99, true, plumex::volume_receptor);
}

// What a run leaves: the message file, the debug files and the results.
struct Outputs {
    V messages, model, meteor, prime, eval;
    std::vector<double> aveval, hivalu, annval;
};

class ReceptorOrderTest : public plumex_test::StateTest {
protected:
    static constexpr int EVAL_UNIT = 77;
    bool olm = false;  // the study under OLM

    // The study: a 30 m stack beside a 25 m building and a volume source
    // over a 5 x 5 grid and two evaluation arcs, a stable, a convective and
    // a stable hour, every debug file of the plume calculations.
    V lines()
    {
        std::string sfc = plumex_test::met_header() + "\n", pfl;
        plumex_test::SurfaceHour h1 = plumex_test::hour_of(10, 1, 1, 1, 1);
        plumex_test::SurfaceHour h2 = plumex_test::convective_hour();
        plumex_test::SurfaceHour h3 = plumex_test::hour_of(10, 1, 1, 1, 3);
        h3.uref = 1.2;
        h3.wdref = 200.0;
        for (plumex_test::SurfaceHour* h : {&h1, &h2, &h3}) {
            for (plumex_test::Level& l : h->levels) {
                l.wd = h->wdref;
                l.ws = h->uref;
            }
            sfc += h->text() + "\n";
            pfl += h->profile();
        }
        write_file(dir / "met.sfc", sfc);
        write_file(dir / "met.pfl", pfl);
        const std::string d = dir.string() + "/";
        V ls = {"CO STARTING",
                "CO TITLEONE Receptor order",
                olm ? "CO MODELOPT CONC FLAT OLM" : "CO MODELOPT CONC FLAT",
                "CO AVERTIME 1 PERIOD",
                olm ? "CO POLLUTID NO2" : "CO POLLUTID OTHER",
                "CO RUNORNOT RUN",
                "CO DEBUGOPT MODEL " + d + "model.dbg METEOR " + d + "meteor.dbg PRIME " + d + "prime.dbg",
                "CO FINISHED",
                "SO STARTING",
                "SO LOCATION S1 POINT 0 0 0",
                "SO LOCATION V1 VOLUME 150 -100 0",
                "SO SRCPARAM S1 100 30 420 12 2.5",
                "SO SRCPARAM V1 10 12 5 4",
                "SO BUILDHGT S1 36*25",
                "SO BUILDWID S1 36*30",
                "SO BUILDLEN S1 36*40",
                "SO XBADJ    S1 36*-20",
                "SO YBADJ    S1 36*5",
                "SO SRCGROUP ALL",
                "SO FINISHED",
                "RE STARTING",
                "RE GRIDCART G1 STA",
                "RE GRIDCART G1 XYINC -400 5 200 -400 5 200",
                "RE GRIDCART G1 END",
                "RE EVALCART 100 0 0 0 0 A1",
                "RE EVALCART 0 150 0 0 0 A1",
                "RE EVALCART -120 -80 0 0 0 A2",
                "RE FINISHED",
                "ME STARTING",
                "ME SURFFILE " + d + "met.sfc",
                "ME PROFFILE " + d + "met.pfl",
                "ME SURFDATA 14735 2010",
                "ME UAIRDATA 54321 2010",
                "ME PROFBASE 0.0 METERS",
                "ME FINISHED",
                "OU STARTING",
                "OU FINISHED"};
        if (olm) ls.insert(ls.begin() + 7, {"CO OZONEVAL 40 UG/M3", "CO NO2STACK 0.1"});
        return ls;
    }

    // The study set up and its hour loop run with the source drivers d.
    Outputs run(const plumex::SourceDrivers& d)
    {
        fresh();
        size_and_feed(lines());
        EXPECT_FALSE(s->msg.FATAL) << ::testing::PrintToString(message_ids());
        s->rs.ILINE = 0;
        s->calc.MAXDIST = 1.0e20;
        plumex::allresult(*s);
        EXPECT_FALSE(s->sz.ALLOC_ERR);
        plumex::resini(*s);
        plumex::numpr1(*s);
        plumex::prime1(*s);
        plumex::dbgfil(*s);
        // The evaluation file of the stack, connected as OU EVALFILE connects it.
        s->src.EVAL(1) = true;
        s->out.IELUNT(1) = EVAL_UNIT;
        open(EVAL_UNIT, dir / "eval.txt", platform::FileStatus::replace);
        plumex::HourRoutines r = plumex::hour_routines({plumex::perave, plumex::pstann});
        r.calc = [&d](plumex::State& st, plumex::Work& w) { plumex::calc(st, w, d); };
        ::testing::internal::CaptureStdout();
        plumex::hrloop(*s, r);
        ::testing::internal::GetCapturedStdout();

        Outputs o;
        const plumex::Files& f = s->fil;
        for (int u : {f.DBGUNT, f.DBMUNT, f.PRMDBUNT, s->out.IELUNT(1)}) s->io.units.flush(u);
        o.messages = messages();
        o.model = read_lines(dir / "model.dbg");
        o.meteor = read_lines(dir / "meteor.dbg");
        o.prime = read_lines(dir / "prime.dbg");
        o.eval = read_lines(dir / "eval.txt");
        const plumex::Results& res = s->res;
        o.aveval.assign(res.AVEVAL.data(), res.AVEVAL.data() + res.AVEVAL.size());
        o.hivalu.assign(res.HIVALU.data(), res.HIVALU.data() + res.HIVALU.size());
        o.annval.assign(res.ANNVAL.data(), res.ANNVAL.data() + res.ANNVAL.size());
        return o;
    }
};

TEST_F(ReceptorOrderTest, ReverseOrderOnCopiesOfTheSetUpGivesThePlainRun)
{
    const Outputs plain = run(plumex::source_drivers());
    plumex::SourceDrivers d = plumex::source_drivers();
    d.by_kind[plumex::type_index(plumex::SourceKind::point)] = reversed_point;
    d.by_kind[plumex::type_index(plumex::SourceKind::volume)] = reversed_volume;
    const Outputs reversed = run(d);

    // The study reaches what it is about: downwash values, the rise's
    // records, the hour blocks, arc maxima.
    ASSERT_FALSE(plain.prime.empty());
    const auto has = [](const V& ls, const std::string& t) {
        for (const std::string& l : ls) {
            if (l.find(t) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(plain.prime, "PRIME Module Results for Current Source and Hour"));
    EXPECT_TRUE(has(plain.meteor, "SURFACE AND PROFILE MET DATA:"));
    EXPECT_FALSE(plain.model.empty());
    EXPECT_FALSE(plain.eval.empty());
    double total = 0.0;
    for (double v : plain.annval) total += v;
    EXPECT_GT(total, 0.0);

    EXPECT_EQ(reversed.messages, plain.messages);
    EXPECT_EQ(reversed.model, plain.model);
    EXPECT_EQ(reversed.meteor, plain.meteor);
    EXPECT_EQ(reversed.prime, plain.prime);
    EXPECT_EQ(reversed.eval, plain.eval);
    EXPECT_EQ(reversed.aveval, plain.aveval);
    EXPECT_EQ(reversed.hivalu, plain.hivalu);
    EXPECT_EQ(reversed.annval, plain.annval);
}

TEST_F(ReceptorOrderTest, UnderOlmTheEvaluationFileHasTheConvertedValuesOfEachHour)
{
    const Outputs plain = run(plumex::source_drivers());
    olm = true;
    const Outputs converted = run(plumex::source_drivers());
    // Two arcs, five lines each, every hour; the arcs' maxima are the
    // converted values, below the plain run's.
    ASSERT_EQ(plain.eval.size(), 30U);
    ASSERT_EQ(converted.eval.size(), plain.eval.size());
    int lower = 0;
    for (std::size_t l = 0; l < plain.eval.size(); l += 5) {
        const double v = std::stod(plain.eval[l].substr(31, 13));
        const double c = std::stod(converted.eval[l].substr(31, 13));
        EXPECT_LE(c, v) << l;
        EXPECT_EQ(c > 0.0, v > 0.0) << l;
        if (c < v) ++lower;
    }
    EXPECT_GT(lower, 0);
}

}  // namespace
