/*
 * Weighs the plume's random kinetic energy against its total: the ratio, capped at FRANMAX, is the
 * meander weight, and it grows with travel time as more of the mean motion is counted as random.
 */
#include "plumex/plume/meandr.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace plumex {

namespace {

constexpr double TRAN = 86400.0;  // time scale of the random part (s)

}  // namespace

void meandr(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double ueff, double sveff, double& fran)
{
    const double totkin = ueff * ueff;
    const double random = 2.0 * sveff * sveff;
    // The floor keeps the root real when random exceeds totkin, and it joins without a step, since
    // 0.1 squared is 0.01.
    const double umean = totkin - random >= 0.01 ? std::sqrt(totkin - random) : 0.1;
    const double ttrav = w.DISTR / ueff;
    // With ueff 2 and sveff 0.5, fran is 0.5 / 4 = 0.125 at the source and (0.5 + 0.632 * 3.5) / 4
    // = 0.68 after 86400 s.
    const double sigran = random + (1.0 - std::exp(-ttrav / TRAN)) * umean * umean;
    fran = sigran / totkin;

    const double franmax = s.opt.FRANMAX;
    // Must precede the cap below, after which fran could no longer exceed franmax.
    if (s.sz.L_USERFRANMAX && fran > franmax) {
        char detail[32];
        std::snprintf(detail, sizeof detail, "%02d %02d %02d %3d", s.met.IMONTH, s.met.IDAY, s.met.IHOUR,
                      std::min(src.ISRC, 999));
        sink.message(s.rs.PATH.view(), "MEANDR", 'I', "494", detail);
    }
    fran = std::min(fran, franmax);

    if (s.ctl.DEBUG) {
        using platform::Value;
        std::string t;
        const auto line = [&t](std::initializer_list<Value> items) {
            platform::write_list(std::span<const Value>(items.begin(), items.size()), t);
        };
        line({});
        line({"SVEF, UEF, UMEAN:"});
        line({sveff, ueff, umean});
        line({});
        line({"DISTR, TTRAV, TRAN:"});
        line({w.DISTR, ttrav, TRAN});
        line({});
        line({"TOTKIN, SIGRAN, FRAN:"});
        line({totkin, sigran, fran});
        line({" "});
        sink.record_text(s.fil.DBGUNT, std::move(t));
    }
}

}  // namespace plumex
