// The hour, building and debug records of the building-downwash tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/plume/prime.hpp"
#include "plumex/plume/prime_wake.hpp"
#include "plumex/plume/work.hpp"

namespace plumex_test {

// A stable hour: potential temperature 290 K + 0.01 K/m, wind 4 m/s,
// density 1.2 kg/m3, ZI 500 m, ZIMECH 400 m, u* 0.3 m/s, L 100 m; wake-layer
// values UEFF 4, SVEFF 0.3, SWEFF 0.2 m/s (intensities 0.075 and 0.05),
// TGEFF 0.02 K/m; the PRIME constants set.
class PrimeTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        plumex::varini(*s);
        plumex::numpr1(*s);
        plumex::prime1(*s);
        plumex::Met& m = s->met;
        m.STABLE = true;
        m.UNSTAB = false;
        m.ZI = 500.0;
        m.ZIMECH = 400.0;
        m.USTAR = 0.3;
        m.OBULEN = 100.0;
        for (int k = 0; k < plumex::MXGLVL; ++k) {
            m.GRIDPT[k] = 290.0 + 0.01 * m.GRIDHT[k];
            m.GRIDTG[k] = 0.01;
            m.GRIDWS[k] = 4.0;
            m.GRIDRHO[k] = 1.2;
        }
        w.UEFF = 4.0;
        w.SVEFF = 0.3;
        w.SWEFF = 0.2;
        w.TGEFF = 0.02;
    }

    // The building of the examples: 25 m high, 15 m wide, 60 m long, its
    // upwind face xbadj downwind of the source, wind 3 m/s at its top and
    // 4 m/s at the stack.
    void building(double hb = 25.0, double wb = 15.0, double xlb = 60.0, double xbadj = 0.0,
                  double ybadj = 0.0)
    {
        plumex::wake_ini(*s, w, 0, false, s->fil.PRMDBUNT, false, hb, wb, xlb, xbadj, ybadj, 3.0, 4.0);
    }

    // The lines of the debug records raised for unit, in order (in w.sink,
    // or in sink).
    std::vector<std::string> lines(int unit) const { return lines(unit, w.sink); }
    static std::vector<std::string> lines(int unit, const plumex::Sink& sink)
    {
        std::vector<std::string> out;
        for (const auto& e : sink.entries()) {
            if (e.kind != plumex::Sink::Entry::Kind::record || e.unit != unit) continue;
            std::istringstream in(e.text);
            for (std::string l; std::getline(in, l);) out.push_back(l);
        }
        return out;
    }
    // The first line that begins with text (after the leading blank of a
    // free-format line), or "".
    static std::string find(const std::vector<std::string>& ls, const std::string& text)
    {
        for (const auto& l : ls) {
            if (l.rfind(text, 0) == 0 || l.rfind(" " + text, 0) == 0) return l;
        }
        return "";
    }

    // The numbers of the first line that begins with label, read after it.
    static std::vector<double> values(const std::vector<std::string>& ls, const std::string& label)
    {
        const std::string l = find(ls, label);
        std::vector<double> v;
        if (l.empty()) return v;
        std::istringstream in(l.substr(l.find(label) + label.size()));
        for (double x; in >> x;) v.push_back(x);
        return v;
    }

    plumex::Work w;
};

}  // namespace plumex_test
