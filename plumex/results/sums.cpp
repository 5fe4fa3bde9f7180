// Group sums, background sums, period averages and the clearing of the
// result arrays.
#include "plumex/results/sums.hpp"

#include <algorithm>
#include <cmath>

namespace plumex {

namespace {

// The sums of one receptor: its cell of group 1, first averaging period
// and first output type in each array, and the steps from one group, period
// or type to the next (arrays in column-major order, receptor first).
struct ReceptorSums {
    double* ave = nullptr;  // null without averaging periods
    long long ave_g = 0, ave_a = 0, ave_t = 0;
    double* ann = nullptr;  // null without PERIOD or ANNUAL
    long long ann_g = 0, ann_t = 0;
    double* sea = nullptr;  // the hour's season and hour; null without SEASONHR
    long long sea_g = 0, sea_t = 0;
    int nave = 0, ntyp = 0;

    ReceptorSums(State& s, int irec)
    {
        Results& r = s.res;
        nave = s.opt.NUMAVE;
        ntyp = s.opt.NUMTYP;
        const long long R = r.AVEVAL.extent(1), G = r.AVEVAL.extent(2);
        if (nave > 0 && ntyp > 0) {
            ave = r.AVEVAL.begin() + (irec - 1);
            ave_g = R;
            ave_a = R * G;
            ave_t = R * G * r.AVEVAL.extent(3);
        }
        if ((s.opt.PERIOD || s.opt.ANNUAL) && r.ANNVAL.size() > 0) {
            ann = &r.ANNVAL(irec, 1, 1);
            ann_g = R;
            ann_t = R * G;
        }
        if (r.SHVALS.size() > 0) {
            sea = &r.SHVALS(irec, 1, s.met.ISEAS, s.met.IHOUR, 1);
            sea_g = R;
            sea_t = R * G * 96;
        }
    }

    // Adds v (one value per output type) into the sums of group g; seahr:
    // the group keeps season-by-hour sums.
    void add(int g, bool seahr, const std::array<double, 4>& v) const
    {
        const long long g0 = g - 1;
        for (int t = 0; t < ntyp; ++t) {
            const double x = v[static_cast<std::size_t>(t)];
            if (x == 0.0) continue;
            if (ave) {
                double* a = ave + g0 * ave_g + t * ave_t;
                for (int k = 0; k < nave; ++k) a[k * ave_a] += x;
            }
            if (ann) ann[g0 * ann_g + t * ann_t] += x;
            if (seahr) sea[g0 * sea_g + t * sea_t] += x;
        }
    }
};

// x added to the first n elements of a.
void add_column(double* a, int n, double x)
{
    for (int i = 0; i < n; ++i) a[i] += x;
}

}  // namespace

void sumval(State& s, const Work& w, int igrp)
{
    if (s.grp.IGROUP(w.ISRC, igrp) != 1) return;
    ReceptorSums(s, w.IREC).add(igrp, s.out.ISEAHR(igrp) == 1, w.HRVAL);
}

void sumval(State& s, const Work& w)
{
    const int nt = s.opt.NUMTYP;
    bool any = false;
    for (int t = 0; t < nt; ++t) any = any || w.HRVAL[static_cast<std::size_t>(t)] != 0.0;
    if (!any || s.grp.NUMGRP < 1) return;
    const ReceptorSums sums(s, w.IREC);
    const int* member = &s.grp.IGROUP(w.ISRC, 1);
    const long long step = s.grp.IGROUP.extent(1);
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        if (member[(g - 1) * step] == 1) sums.add(g, s.out.ISEAHR(g) == 1, w.HRVAL);
    }
}

void sumback(State& s, int igrp)
{
    Results& r = s.res;
    const int nrec = s.rec.NUMREC;
    const bool annual = s.opt.PERIOD || s.opt.ANNUAL;
    const bool seahr = s.out.ISEAHR(igrp) == 1;
    const int iseas = s.met.ISEAS, ihour = s.met.IHOUR;
    for (int t = 1; t <= s.opt.NUMTYP; ++t) {
        double x = 0.0;
        if (s.grp.GRP_BACK(igrp)) {
            x = s.hr.BGCONC;
            r.BACKAVE(igrp) += x;
            if (annual) r.BACKANN(igrp) += x;
            if (seahr) r.BACKSEASHR(igrp, iseas, ihour) += x;
        }
        if (x == 0.0 || nrec < 1) continue;  // adding 0 changes no sum
        for (int a = 1; a <= s.opt.NUMAVE; ++a) add_column(&r.AVEVAL(1, igrp, a, t), nrec, x);
        if (annual) add_column(&r.ANNVAL(1, igrp, t), nrec, x);
        if (seahr) add_column(&r.SHVALS(1, igrp, iseas, ihour, t), nrec, x);
    }
}

void sumback_no2(State& s, int irec, int igrp)
{
    const double bg = s.hr.BGCONC;
    if (!s.grp.GRP_BACK(igrp) || !(bg > 0.0)) return;
    TypeValues v{};
    v.fill(bg);
    ReceptorSums(s, irec).add(igrp, s.out.ISEAHR(igrp) == 1, v);
}

void sumvalpsd(State& s, int irec, PvmrmSources srcs2use)
{
    if (srcs2use == PvmrmSources::allsrcs) return;
    const bool naaqs = srcs2use == PvmrmSources::naaqsrc;
    TypeValues v{};
    for (int t = 1; t <= s.opt.NUMTYP; ++t) {
        const double ab = s.calc.ABVAL(irec, t);
        v[static_cast<std::size_t>(t - 1)] = naaqs ? ab : ab - s.calc.BCVAL(irec, t);
    }
    ReceptorSums(s, irec).add(naaqs ? 1 : 2, false, v);
}

double average_divisor(int hours, int calm, int missing)
{
    const double floor75 = std::round(0.75 * hours + 0.4);
    const double valid = hours - calm - missing;
    return std::max(floor75, valid);
}

void aver(State& s, int iave)
{
    if (s.opt.KAVE(iave) == 1) return;
    Results& r = s.res;
    const double divisor = average_divisor(r.NUMHRS(iave), r.NUMCLM(iave), r.NUMMSG(iave));
    if (s.rec.NUMREC < 1 || s.grp.NUMGRP < 1) return;
    // The (receptor, group) slice of the period and the first output type.
    double* a = &r.AVEVAL(1, 1, iave, 1);
    const long long R = r.AVEVAL.extent(1);
    for (int g = 0; g < s.grp.NUMGRP; ++g) {
        double* col = a + g * R;
        for (int i = 0; i < s.rec.NUMREC; ++i) col[i] /= divisor;
    }
}

void resini(State& s)
{
    Results& r = s.res;
    for (Array<int>* a : {&r.NUMHRS, &r.NUMCLM, &r.NUMMSG, &r.NHIDAT, &r.HMDATE, &r.HMLOC, &r.MXDATE,
                          &r.MXLOCA, &r.IMXLOC, &r.MXPMLOC, &r.IMXDHR, &r.NHIDATMXD, &r.NHIDATMXD_BYYR})
        a->fill(0);
    for (Array<double>* a : {&r.AVEVAL, &r.ANNVAL, &r.SHVALS, &r.SUMANN, &r.SUMHNH, &r.HIVALU, &r.HMAX,
                             &r.RMXVAL, &r.AMXVAL, &r.MXPMVAL, &r.BACKAVE, &r.BACKANN, &r.BACKSEASHR,
                             &s.ev.BACKHR, &r.MXDVAL, &r.HIMXDLY, &r.HIMXDLY_BYYR})
        a->fill(0.0);
    for (Array<Text<1>>* a : {&r.HCLMSG, &r.HMCLM, &r.MCLMSG}) a->fill(Text<1>());
    for (auto* a : {&r.NSEAHR, &r.NSEACM}) *a = {};
    r.IANHRS = r.IANCLM = r.IANMSG = r.NSKIPTOT = 0;
}

}  // namespace plumex
