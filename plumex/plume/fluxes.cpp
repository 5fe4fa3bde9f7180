/*
 * Prepares a source's plume-rise inputs and building geometry. The flux step first settles the
 * exit temperature, then derives both fluxes from it, while stack-tip downwash depends on its
 * arguments alone. The building step fills the Work for the current flow sector, so w.IFVSEC must
 * be set before it runs.
 */
#include "plumex/plume/fluxes.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/input/srckind.hpp"

namespace plumex {

void fluxes(const State& s, Work& w, double& vsrise)
{
    // A TS of -20 with TA 290 becomes 310.
    if (w.TS < 0.0) w.TS = std::fabs(w.TS) + w.TA;
    if (w.TA > w.TS) w.TS = w.TA;

    const double e = w.VS * w.DS * w.DS * (0.25 / w.TS);
    w.FB = GRAV * e * (w.TS - w.TA);
    w.FM = e * w.VS * w.TA;

    const SourceKind kind = s.src.SRCKIND(w.ISRC);
    if (kind == SourceKind::pointcap || kind == SourceKind::pointhor) {
        // The equivalent diameter DS sqrt(VS / 0.001) at 0.001 m/s keeps the
        // volume flow: FM = 0.001^2 DE^2 TA / (4 TS).
        vsrise = 0.001;
        w.FM = 0.001 * w.VS * w.DS * w.DS * w.TA / (4.0 * w.TS);
    } else {
        vsrise = w.VS;
    }

    if (w.FB < 1.0e-10) w.FB = 1.0e-10;
    if (w.FM < 1.0e-10) w.FM = 1.0e-10;
}

double hsprim(double u, double v, double h, double d)
{
    // With u 10, v 5, h 30 and d 2 the height drops by 2 * 2 * (1.5 - 0.5) = 4 to 26.
    const double hp = v < 1.5 * u ? h - 2.0 * d * (1.5 - v / u) : h;
    return std::max(hp, 0.0);
}

void wakflg(State& s, Work& w)
{
    Sources& src = s.src;
    const int i = w.ISRC;
    const int sec = w.IFVSEC;
    if (sec >= 1 && sec <= s.sz.NSEC) {
        w.DSBH = src.ADSBH(sec, i);
        w.DSBW = src.ADSBW(sec, i);
        w.DSBL = src.ADSBL(sec, i);
        w.XADJ = src.ADSXADJ(sec, i);
        w.YADJ = src.ADSYADJ(sec, i);
        // With THIRD as 1/3, DSBH 10 and DSBW 100 give 10, min(100, 80) = 80 and a scale of 20.
        w.B_SUBS = std::min(w.DSBH, w.DSBW);
        w.B_SUBL = std::min(std::max(w.DSBH, w.DSBW), 8.0 * w.B_SUBS);
        w.RSCALE = std::pow(w.B_SUBS, 2.0 * s.cst.THIRD) * std::pow(w.B_SUBL, s.cst.THIRD);
    }

    if (w.DSBH <= 1.0e-5 || w.DSBW <= 1.0e-5) {
        w.WAKE = false;
        return;
    }
    w.WAKE = true;

    if (w.HS >= w.DSBH + 1.5 * std::min(w.DSBH, w.DSBW) && !src.L_WAKEMESSAGE(i)) {
        w.sink.message(s.rs.PATH.view(), "WAKFLG", 'W', "305", src.SRCID(i).view());
        src.L_WAKEMESSAGE(i) = true;
    }
}

}  // namespace plumex
