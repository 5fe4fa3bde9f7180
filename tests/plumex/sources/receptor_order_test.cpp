// The receptor loop reads the run and the source's set-up only: a point
// source beside a building and a volume source, with every receptor
// evaluated in reverse order on a fresh copy of its source's set-up and the
// receptors then taken in order, give the same results, message file and
// debug files as the plain loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../fixture.hpp"
#include "../met/metfile_fixture.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/hourloop/hrloop.hpp"
#include "plumex/output/output.hpp"
#include "plumex/sources/calc.hpp"
#include "plumex/sources/driver.hpp"
#include "plumex/sources/pcalc.hpp"
#include "plumex/sources/vcalc.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::write_file;
using V = std::vector<std::string>;

// The study's met files: a stable hour with the wind from wd1, a
// convective hour, and a light stable wind from wd3.
void write_met(const std::filesystem::path& dir, double wd1, double wd3)
{
    std::string sfc = plumex_test::met_header() + "\n", pfl;
    plumex_test::SurfaceHour h1 = plumex_test::hour_of(10, 1, 1, 1, 1);
    plumex_test::SurfaceHour h2 = plumex_test::convective_hour();
    plumex_test::SurfaceHour h3 = plumex_test::hour_of(10, 1, 1, 1, 3);
    h1.wdref = wd1;
    h3.uref = 1.2;
    h3.wdref = wd3;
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
}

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
    bool olm = false;  // the study under OLM

    // The study: a 30 m stack beside a 25 m building and a volume source
    // over a 5 x 5 grid and two evaluation arcs (the stack's evaluation
    // file), a stable, a convective and a stable hour, every debug file of
    // the plume calculations; every file named relative to the test's
    // folder.
    V lines()
    {
        write_met(dir, 250.0, 200.0);
        V ls = {"CO STARTING",
                "CO TITLEONE Receptor order",
                olm ? "CO MODELOPT CONC FLAT OLM" : "CO MODELOPT CONC FLAT",
                "CO AVERTIME 1 PERIOD",
                olm ? "CO POLLUTID NO2" : "CO POLLUTID OTHER",
                "CO RUNORNOT RUN",
                "CO DEBUGOPT MODEL model.dbg METEOR meteor.dbg PRIME prime.dbg",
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
                "ME SURFFILE met.sfc",
                "ME PROFFILE met.pfl",
                "ME SURFDATA 14735 2010",
                "ME UAIRDATA 54321 2010",
                "ME PROFBASE 0.0 METERS",
                "ME FINISHED",
                "OU STARTING",
                "OU EVALFILE S1 eval.txt",
                "OU FINISHED"};
        if (olm) ls.insert(ls.begin() + 7, {"CO OZONEVAL 40 UG/M3", "CO NO2STACK 0.1"});
        return ls;
    }

    // The study set up and its hour loop run with the source drivers d.
    Outputs run(const plumex::SourceDrivers& d)
    {
        fresh();
        {
            size_and_feed(lines());
            EXPECT_FALSE(s->msg.FATAL) << ::testing::PrintToString(message_ids());
            finish_setup();
            plumex::HourRoutines r = plumex::hour_routines({plumex::perave, plumex::pstann});
            r.calc = [&d](plumex::State& st, plumex::Work& w) { plumex::calc(st, w, d); };
            ::testing::internal::CaptureStdout();
            plumex::hrloop(*s, r);
            ::testing::internal::GetCapturedStdout();
        }

        Outputs o;
        const plumex::Files& f = s->fil;
        for (int u : {f.DBGUNT, f.DBMUNT, f.PRMDBUNT, s->out.IELUNT(1)})
            EXPECT_TRUE(platform::ok(s->io.units.flush(u)));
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

namespace {

// A receptor's values do not depend on the others, whatever the source
// type and NO2 method: a small study run with its receptors listed in
// order and reversed gives every receptor the same values and, receptor
// by receptor, the same debug records, the model trace of every study
// among them.
enum class No2 { none, olm, arm2, pvmrm };

struct StudyCase {
    const char* name;
    V sources;  // the SO records of the type under test (id X1), beside stack S1
    bool area_debug;
};

const StudyCase STUDIES[] = {
    {"point", {"SO LOCATION X1 POINT 300 300 0", "SO SRCPARAM X1 50 20 380 8 1.5"}, false},
    {"volume", {"SO LOCATION X1 VOLUME 150 -100 0", "SO SRCPARAM X1 10 12 5 4"}, false},
    {"area", {"SO LOCATION X1 AREA 100 50 0", "SO SRCPARAM X1 0.002 5 60 30 10"}, true},
    {"polygon",
     {"SO LOCATION X1 AREAPOLY 100 50 0", "SO SRCPARAM X1 0.002 5 4", "SO AREAVERT X1 100 50 160 50 170 90 100 80"},
     true},
    {"circle", {"SO LOCATION X1 AREACIRC 120 60 0", "SO SRCPARAM X1 0.002 5 30 12"}, true},
    {"line", {"SO LOCATION X1 LINE 100 -50 200 50 0", "SO SRCPARAM X1 0.05 3 10"}, true},
    {"open pit", {"SO LOCATION X1 OPENPIT 100 50 0", "SO SRCPARAM X1 0.002 5 60 40 12000 10"}, true},
    {"buoyant line",
     {"SO LOCATION X1 BUOYLINE 100 50 200 50 0", "SO SRCPARAM X1 2.5 4.5", "SO BLPINPUT 100 10 20 5 15 900"},
     false},
};

// The study's receptors, (x, y) in metres.
// The first three downwind in the first two hours, the last two in the
// third.
using Point = std::array<double, 2>;
const Point RECEPTORS[] = {{600, 0}, {1500, 100}, {3000, 300}, {900, -150}, {400, 350}, {2000, 1500}};
constexpr int NREC = 6;

const char* const DEBUG_FILES[] = {"model.dbg", "meteor.dbg", "area.dbg", "olm.dbg", "arm2.dbg", "pvmrm.dbg", "RelDisp.dbg"};

// Where two runs' records first differ, file by file ("" when alike).
std::string first_difference(const std::map<std::string, V>& a, const std::map<std::string, V>& b)
{
    std::string d;
    for (const auto* m : {&a, &b}) {
        for (const auto& [file, ls] : *m) {
            const V& x = a.contains(file) ? a.at(file) : V{};
            const V& y = b.contains(file) ? b.at(file) : V{};
            if (x == y || d.find(file + ":") != std::string::npos) continue;
            std::size_t l = 0;
            while (l < x.size() && l < y.size() && x[l] == y[l]) ++l;
            d += file + ": record " + std::to_string(l + 1) + " of " + std::to_string(x.size()) + " and " +
                 std::to_string(y.size()) + ": \"" + (l < x.size() ? x[l] : "") + "\" / \"" +
                 (l < y.size() ? y[l] : "") + "\"\n";
        }
    }
    return d;
}

class ReceptorOrderTableTest : public plumex_test::StateTest {
protected:
    bool memo = true;         // the receptor loops' memo tables in use
    bool model_debug = true;  // the MODEL and METEOR traces
    // The met hours, or none for the table's three.
    std::vector<plumex_test::SurfaceHour> hours;

    struct Run {
        // Per receptor of the points the run's receptors are taken from:
        // its values (every type and group of AVEVAL, HIVALU, ANNVAL) and
        // its debug records, the receptor's number in them replaced by
        // " #" (both empty for a point the run lacks). The records that name
        // no receptor are those of the first point, under the file's name
        // with " (whole file)".
        std::vector<std::vector<double>> values;
        std::vector<std::map<std::string, V>> records;
        V messages;
    };

    void write_hours() const
    {
        if (hours.empty()) {
            write_met(dir, 265.0, 225.0);
            return;
        }
        plumex_test::MetText met;
        for (const plumex_test::SurfaceHour& h : hours) met.add(h);
        met.write(dir / "met.sfc", dir / "met.pfl");
    }

    // The runstream, every file named relative to the test's folder.
    V lines(const StudyCase& c, No2 no2, const std::vector<Point>& receptors) const
    {
        write_hours();
        const char* method = no2 == No2::olm ? " OLM" : no2 == No2::arm2 ? " ARM2" : no2 == No2::pvmrm ? " PVMRM" : "";
        std::string debug = model_debug ? " MODEL model.dbg METEOR meteor.dbg" : "";
        if (c.area_debug) debug += " AREA area.dbg";
        if (no2 == No2::olm) debug += " OLM olm.dbg";
        if (no2 == No2::arm2) debug += " ARM2 arm2.dbg";
        if (no2 == No2::pvmrm) debug += " PVMRM pvmrm.dbg";
        const std::string year = hours.empty() ? "2010" : std::to_string(2000 + hours[0].year);
        V ls = {"CO STARTING", "CO TITLEONE Receptor order", std::string("CO MODELOPT CONC FLAT") + method,
                "CO AVERTIME 1 PERIOD", no2 == No2::none ? "CO POLLUTID OTHER" : "CO POLLUTID NO2 H1H",
                "CO RUNORNOT RUN"};
        if (!debug.empty()) ls.push_back("CO DEBUGOPT" + debug);
        if (no2 == No2::olm || no2 == No2::pvmrm) ls.insert(ls.end(), {"CO OZONEVAL 40 PPB", "CO NO2STACK 0.1"});
        if (no2 == No2::arm2) ls.emplace_back("CO ARMRATIO 0.5 0.9");
        ls.insert(ls.end(), {"CO FINISHED", "SO STARTING", "SO LOCATION S1 POINT 0 0 0", "SO SRCPARAM S1 100 30 400 10 2"});
        ls.insert(ls.end(), c.sources.begin(), c.sources.end());
        ls.insert(ls.end(), {"SO SRCGROUP ALL", "SO SRCGROUP G1 S1", "SO FINISHED", "RE STARTING"});
        for (const Point& r : receptors) {
            ls.push_back("RE DISCCART " + plumex_test::field(r[0]) + " " + plumex_test::field(r[1]));
        }
        ls.insert(ls.end(), {"RE FINISHED", "ME STARTING", "ME SURFFILE met.sfc", "ME PROFFILE met.pfl",
                             "ME SURFDATA 14735 " + year, "ME UAIRDATA 54321 " + year, "ME PROFBASE 0.0 METERS",
                             "ME FINISHED", "OU STARTING", "OU FINISHED"});
        return ls;
    }

    // The study run with its receptors points[order[0]], points[order[1]]
    // and so on.
    Run run(const StudyCase& c, No2 no2, const std::vector<Point>& points, const std::vector<int>& order)
    {
        fresh();
        for (const char* f : DEBUG_FILES) std::filesystem::remove(dir / f);
        std::vector<Point> receptors;
        for (int k : order) receptors.push_back(points[static_cast<std::size_t>(k)]);
        {
            // In the test's folder (StateTest): the runstream's files and the
            // fixed-name traces.
            size_and_feed(lines(c, no2, receptors));
            EXPECT_FALSE(s->msg.FATAL) << ::testing::PrintToString(message_ids());
            finish_setup();
            s->calc.MEMO = memo;
            plumex::HourRoutines r = plumex::hour_routines({plumex::perave, plumex::pstann});
            r.calc = [](plumex::State& st, plumex::Work& w) { plumex::calc(st, w, plumex::source_drivers()); };
            ::testing::internal::CaptureStdout();
            plumex::hrloop(*s, r);
            ::testing::internal::GetCapturedStdout();
            s->io.units.close_all();
        }

        Run o;
        o.messages = messages();
        // Receptor irec of the run is point place(irec) (from 1).
        const int nrec = static_cast<int>(order.size());
        const auto place = [&order, nrec](int irec) {
            return irec >= 1 && irec <= nrec ? order[static_cast<std::size_t>(irec - 1)] + 1 : 0;
        };
        o.values.resize(points.size());
        const plumex::Results& res = s->res;
        for (const plumex::Array<double>* a : {&res.AVEVAL, &res.HIVALU, &res.ANNVAL}) {
            EXPECT_EQ(a->extent(1), nrec);
            for (long long e = 0; e < static_cast<long long>(a->size()); ++e) {
                o.values[static_cast<std::size_t>(place(static_cast<int>(e % nrec) + 1) - 1)].push_back(a->data()[e]);
            }
        }
        o.records.resize(points.size());
        for (const char* f : DEBUG_FILES) split_by_receptor(f, read_lines(dir / f), place, o);
        // Under PVMRM an open pit's effective pit is traced again for each
        // receptor ahead of the record that names it: its records, not
        // their order, are compared.
        if (no2 == No2::pvmrm && std::string_view(c.name) == "open pit") {
            for (auto& r : o.records) std::sort(r["area.dbg"].begin(), r["area.dbg"].end());
        }
        return o;
    }

    // The table's receptors listed in order or reversed.
    Run run(const StudyCase& c, No2 no2, bool reversed)
    {
        std::vector<int> order;
        for (int k = 0; k < NREC; ++k) order.push_back(reversed ? NREC - 1 - k : k);
        return run(c, no2, std::vector<Point>(std::begin(RECEPTORS), std::end(RECEPTORS)), order);
    }

    // The records of a debug file into the receptors' own (the receptor's
    // number in them replaced by its place in the list) and those of the
    // file as a whole. A receptor's records begin at a record that names
    // it and end before the next that names a receptor or begins a
    // section of the file; blank records are left out.
    template <class Place>
    static void split_by_receptor(const std::string& file, const V& lines, Place place, Run& o)
    {
        // The records that name a receptor (its number the second group),
        // in the files they are found in; a table row stands alone. A
        // record is tried against a pattern only when it holds the
        // pattern's fixed text (or, without one, begins with a number
        // after its blanks), so the long files are split in time.
        struct Naming {
            const char* file;  // "" for every file
            const char* needle;  // nullptr: a number first
            std::regex re;
            bool row;
        };
        static const Naming names[] = {
            {"olm.dbg", nullptr, std::regex(R"(^(\s*\d{8}\s+)(\d+)(\s))"), true},
            {"arm2.dbg", nullptr, std::regex(R"(^(\s*\d{8}\s+)(\d+)(\s))"), true},
            {"pvmrm.dbg", "M:", std::regex(R"(^(\s*(?:DOM|SUM):\s+\S+\s+\d{8}\s+)(\d+)(\s))"), true},
            {"meteor.dbg", nullptr, std::regex(R"(^(\s*)(\d+)(\s+\d+\s+\d+\.\d\d\s))"), true},
            {"model.dbg", nullptr, std::regex(R"(^(\s*)(\d+)(\s+-?\d+\.\d\s+-?\d+\.\d\s+-?\d+\.\d\s))"), false},
            {"", "IREC", std::regex(R"((IREC\s*[:=]\s*)(\d+)())"), false},
            {"", "receptor #", std::regex(R"((receptor #\s*)(\d+)())"), false},
            {"", "and REC:", std::regex(R"((and REC:\s*)(\d+)())"), false},
        };
        const auto holds = [](const std::string& l, std::initializer_list<std::string_view> texts) {
            return std::any_of(texts.begin(), texts.end(),
                               [&l](std::string_view x) { return l.find(x) != std::string::npos; });
        };
        const auto begins = [](const std::string& l, std::initializer_list<std::string_view> texts) {
            return std::any_of(texts.begin(), texts.end(), [&l](std::string_view x) { return l.starts_with(x); });
        };
        // Records that begin a part of the file (a rule of ten or more
        // dashes, stars or equals signs among them), and those that begin
        // a receptor's records before the one that names it.
        const auto section = [&holds](const std::string& l) {
            const std::size_t b = l.find_first_not_of(" \t");
            const std::size_t e = l.find_first_not_of("-*=", b);
            return (b != std::string::npos && (e == std::string::npos ? l.size() : e) - b >= 10) ||
                   holds(l, {"JDAY, IHOUR", "YR/MN/DY/HR", "ACTUAL PIT COORDINATES", "Sub_ACALC",
                             "INITIAL PLUME RISE", "SOURCE INFORMATION"});
        };
        const auto opening = [&holds, &begins](const std::string& l) {
            return begins(l, {"SRCID: ", " PLUMEX AREA SOURCE COMPONENT", " PLUMEX OPENPIT SOURCE COMPONENT"}) ||
                   holds(l, {"RELDISP Calcs", "OPTH2 ITER. #1:", "Initial effective parameters for ",
                             "AREA Debug Sub_ARDIST", "DETAIL INFORMATION ON THE"});
        };
        const auto number_first = [](const std::string& l) {
            const std::size_t b = l.find_first_not_of(" \t");
            return b != std::string::npos && l[b] >= '0' && l[b] <= '9';
        };
        V* current = nullptr;
        V pending;  // opened, not yet named
        bool opened = false;
        V& whole = o.records[0][file + " (whole file)"];
        for (const std::string& l : lines) {
            if (l.find_first_not_of(' ') == std::string::npos) continue;
            std::smatch m;
            bool named = false;
            for (const Naming& n : names) {
                if (*n.file && file != n.file) continue;
                if (n.needle ? l.find(n.needle) == std::string::npos : !number_first(l)) continue;
                if (!std::regex_search(l, m, n.re)) continue;
                const int k = place(std::stoi(m[2].str()));
                const int npoints = static_cast<int>(o.records.size());
                EXPECT_TRUE(k >= 1 && k <= npoints) << file << ": " << l;
                if (k < 1 || k > npoints) break;
                current = &o.records[static_cast<std::size_t>(k - 1)][file];
                current->insert(current->end(), pending.begin(), pending.end());
                pending.clear();
                opened = false;
                // The number and the blanks that right-justify it as one
                // "#", whatever its width.
                std::string before = m.prefix().str() + m[1].str();
                before.erase(before.find_last_not_of(' ') + 1);
                current->push_back(before + " #" + m[3].str() + m.suffix().str());
                if (n.row) current = nullptr;
                named = true;
                break;
            }
            if (named) continue;
            const bool starts = section(l);
            if (starts || (!opened && opening(l))) {
                whole.insert(whole.end(), pending.begin(), pending.end());
                pending.clear();
                current = nullptr;
                opened = !starts;
            }
            (current ? *current : opened ? pending : whole).push_back(l);
        }
        whole.insert(whole.end(), pending.begin(), pending.end());
        // Records that name no receptor come in the order of the receptors
        // they were written for (the conversion's plume rebuilt for each).
        std::sort(whole.begin(), whole.end());
    }
};

TEST_F(ReceptorOrderTableTest, EverySourceTypeAndNo2MethodInOrderAndReversed)
{
    const char* const methods[] = {"none", "OLM", "ARM2", "PVMRM"};
    for (const StudyCase& c : STUDIES) {
        for (No2 m : {No2::none, No2::olm, No2::arm2, No2::pvmrm}) {
            SCOPED_TRACE(std::string(c.name) + ", " + methods[static_cast<int>(m)]);
            const Run plain = run(c, m, false);
            const Run reversed = run(c, m, true);
            // The study reaches what it is about: values at every receptor
            // from the type under test and records of every receptor.
            for (int k = 0; k < NREC; ++k) {
                const auto& v = plain.values[static_cast<std::size_t>(k)];
                EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](double x) { return x > 0.0; })) << k + 1;
                EXPECT_FALSE(plain.records[static_cast<std::size_t>(k)].empty()) << k + 1;
            }
            EXPECT_EQ(reversed.messages, plain.messages);
            for (int k = 0; k < NREC; ++k) {
                const auto i = static_cast<std::size_t>(k);
                EXPECT_EQ(reversed.values[i], plain.values[i]) << "receptor " << k + 1;
                EXPECT_EQ(first_difference(reversed.records[i], plain.records[i]), "") << "receptor " << k + 1;
            }
        }
    }
}

// The conversion rebuilds the dominant source's own plume, whatever the
// source loop computed last: each study under PVMRM gives the same values
// and records with the memo tables off (the loop's tables hold the rise of
// the last source computed, not the dominant one).
TEST_F(ReceptorOrderTableTest, PvmrmGivesTheSameWithTheMemoTablesOff)
{
    for (const StudyCase& c : STUDIES) {
        SCOPED_TRACE(c.name);
        memo = true;
        const Run on = run(c, No2::pvmrm, false);
        memo = false;
        const Run off = run(c, No2::pvmrm, false);
        EXPECT_EQ(on.messages, off.messages);
        for (int k = 0; k < NREC; ++k) {
            const auto i = static_cast<std::size_t>(k);
            EXPECT_EQ(on.values[i], off.values[i]) << "receptor " << k + 1;
            EXPECT_EQ(first_difference(on.records[i], off.records[i]), "") << "receptor " << k + 1;
        }
    }
}

}  // namespace

namespace {

// An area-type source as the dominant one beside the stack: its width in
// the conversion is its own plume's lateral spread at the receptor, so a
// receptor where it dominates gives the same values and records alone,
// after a receptor the stack dominates, and in a grid in order and
// reversed. The hours: a stable one and a convective one, the wind from
// 218 degrees, the area-type source about 120 m upwind of (500, 0).
const StudyCase DOMINANT_AREAS[] = {
    {"area", {"SO LOCATION X1 AREA 400 -100 0", "SO SRCPARAM X1 0.001 2 50 30 10"}, false},
    {"polygon",
     {"SO LOCATION X1 AREAPOLY 400 -100 0", "SO SRCPARAM X1 0.001 2 4",
      "SO AREAVERT X1 400 -100 450 -90 445 -60 395 -70"},
     false},
    {"circle", {"SO LOCATION X1 AREACIRC 420 -80 0", "SO SRCPARAM X1 0.001 2 25 16"}, false},
    {"line", {"SO LOCATION X1 LINE 390 -50 460 -105 0", "SO SRCPARAM X1 0.001 2 12"}, false},
    // Shallow (3 m deep): its effective pit is most of the pit.
    {"shallow open pit", {"SO LOCATION X1 OPENPIT 350 -150 0", "SO SRCPARAM X1 0.001 2 80 50 12000 10"}, false},
};

// The stable hour: wind 3 m/s from 218 degrees, L = 40 m, mechanical
// mixing height 200 m.
plumex_test::SurfaceHour dominant_stable_hour()
{
    plumex_test::SurfaceHour h = plumex_test::hour_of(21, 3, 2, 61, 5);
    h.sfchf = -20.0;
    h.ustar = 0.2;
    h.vptgzi = 0.02;
    h.zimech = 200.0;
    h.obulen = 40.0;
    h.z0 = 0.1;
    h.bowen = 1.0;
    h.albedo = 0.2;
    h.ta = 290.0;
    h.rh = 50.0;
    h.sfcp = 1013.0;
    h.ncloud = 5;
    h.wind(218.0, 3.0);
    h.levels[0].t = 16.9;
    return h;
}

plumex_test::SurfaceHour dominant_convective_hour()
{
    plumex_test::SurfaceHour h = plumex_test::convective_hour();
    h.year = 21, h.month = 3, h.day = 2, h.jday = 61, h.hour = 6;
    h.wind(218.0, 4.2);
    return h;
}

const Point DOMINATED = {500, 0};     // the area-type source dominates here
const Point UPWIND = {-2000, -2000};  // the stack (alone) reaches here

// A 5 x 5 grid by 500 m from (-500, -500), (500, 0) among its points, then
// the two receptors on their own.
std::vector<Point> dominant_points()
{
    std::vector<Point> p;
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 5; ++i) p.push_back({-500.0 + 500.0 * i, -500.0 + 500.0 * j});
    }
    p.push_back(DOMINATED);
    p.push_back(UPWIND);
    return p;
}
constexpr int GRID = 25, ALONE = 25, BEFORE = 26;

// The records of the receptors alone: without those of the whole file.
std::map<std::string, V> own_records(std::map<std::string, V> r)
{
    std::erase_if(r, [](const auto& e) { return e.first.ends_with(" (whole file)"); });
    return r;
}

// The source that dominates in a receptor's PVMRM records, one per hour.
V dominant_sources(const std::map<std::string, V>& r)
{
    V out;
    if (!r.contains("pvmrm.dbg")) return out;
    for (const std::string& l : r.at("pvmrm.dbg")) {
        std::istringstream in(l);
        std::string tag, dom, date;
        in >> tag >> dom >> date;
        if (out.empty() || out.back() != date + " " + dom) out.push_back(date + " " + dom);
    }
    return out;
}

TEST_F(ReceptorOrderTableTest, PvmrmAreaTypeDominantSourceAloneAfterAnotherAndInAGrid)
{
    hours = {dominant_stable_hour(), dominant_convective_hour()};
    const std::vector<Point> points = dominant_points();
    std::vector<int> forward, reversed;
    for (int k = 0; k < GRID; ++k) forward.push_back(k);
    reversed.assign(forward.rbegin(), forward.rend());
    const int dominated = 1 * 5 + 2;  // (500, 0) in the grid
    ASSERT_EQ(points[dominated], DOMINATED);
    for (const bool debug : {false, true}) {
        model_debug = debug;  // the conversion's plume from the hour's shared steps, or rebuilt for each receptor
        for (const StudyCase& c : DOMINANT_AREAS) {
            SCOPED_TRACE(std::string(c.name) + (debug ? ", MODEL debug" : ""));
            const Run alone = run(c, No2::pvmrm, points, {ALONE});
            const Run after = run(c, No2::pvmrm, points, {BEFORE, ALONE});
            // The study reaches what it is about: the area-type source
            // dominates at the receptor in both hours, the stack at the
            // receptor before it.
            EXPECT_EQ(dominant_sources(alone.records[ALONE]), (V{"21030205 X1", "21030206 X1"}));
            EXPECT_EQ(dominant_sources(after.records[BEFORE]).at(0), "21030205 S1");
            EXPECT_EQ(after.values[ALONE], alone.values[ALONE]);
            EXPECT_EQ(first_difference(own_records(after.records[ALONE]), own_records(alone.records[ALONE])), "");
            if (debug) continue;  // the grid once
            const Run grid = run(c, No2::pvmrm, points, forward);
            const Run back = run(c, No2::pvmrm, points, reversed);
            EXPECT_EQ(grid.values[dominated], alone.values[ALONE]);
            EXPECT_EQ(first_difference(own_records(grid.records[dominated]), own_records(alone.records[ALONE])), "");
            EXPECT_EQ(back.messages, grid.messages);
            for (int k = 0; k < GRID; ++k) {
                const auto i = static_cast<std::size_t>(k);
                EXPECT_EQ(back.values[i], grid.values[i]) << "grid point " << k;
                EXPECT_EQ(first_difference(back.records[i], grid.records[i]), "") << "grid point " << k;
            }
        }
    }
}

// The stable hour alone, the area as the dominant source at (500, 0): the
// value there, alone and after (-2000, -2000), is the one its own plume's
// spread at the receptor gives (17.30 m, so an initial width of 74.4 m
// beside the area's 58.2 m seen from the receptor, which holds).
TEST_F(ReceptorOrderTableTest, PvmrmAreaDominantValueIsItsOwnPlumes)
{
    hours = {dominant_stable_hour()};
    model_debug = false;
    const std::vector<Point> points = dominant_points();
    for (const std::vector<int>& order : {std::vector<int>{ALONE}, std::vector<int>{BEFORE, ALONE}}) {
        run(DOMINANT_AREAS[0], No2::pvmrm, points, order);
        const int irec = static_cast<int>(order.size());  // the last receptor of the run
        EXPECT_NEAR(s->res.ANNVAL(irec, 1, 1), 683.51955, 5e-6) << order.size();  // the period of one hour
    }
}

}  // namespace
