// Times the group sums (sumval, every source x receptor x hour) and the
// receptor table update (nhigh, every period end) over a run of realistic
// size, each beside a straightforward reference written here from the
// routines' description, run on a second state of the same size. Checks
// that both give the same sums and tables to the last bit.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "plumex/framework/allocate.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/results/hivals.hpp"
#include "plumex/results/sums.hpp"

namespace {

constexpr int NSRC = 20, NREC = 2500, NGRP = 5, NTYP = 2, NHIVAL = 10, HOURS = 48;
const int KAVE[] = {1, 3, 24};

std::unique_ptr<plumex::State> sized()
{
    auto s = std::make_unique<plumex::State>();
    plumex::Sizes& z = s->sz;
    z.NSRC = NSRC;
    z.NREC = NREC;
    z.NGRP = NGRP;
    z.NAVE = 3;
    z.NTYP = NTYP;
    plumex::allsetup(*s);
    s->src.NUMSRC = NSRC;
    s->rec.NUMREC = NREC;
    s->grp.NUMGRP = NGRP;
    s->opt.NUMAVE = 3;
    s->opt.NUMTYP = NTYP;
    for (int a = 1; a <= 3; ++a) s->opt.KAVE(a) = KAVE[a - 1];
    s->out.NHIVAL = NHIVAL;
    s->opt.PERIOD = true;
    s->out.SEASONHR = true;
    plumex::allresult(*s);
    if (s->sz.ALLOC_ERR) std::exit(1);
    // Every source in ALL (group 1) and in one of the other groups; group 1
    // keeps season-by-hour sums.
    for (int i = 1; i <= NSRC; ++i) {
        s->grp.IGROUP(i, 1) = 1;
        s->grp.IGROUP(i, 2 + (i - 1) % (NGRP - 1)) = 1;
    }
    s->out.ISEAHR(1) = 1;
    s->out.INHI(1) = s->out.INHI(2) = s->out.INHI(3) = 1;
    s->hr.CALCS = true;
    s->met.ISEAS = 3;
    return s;
}

// The value of source i at receptor r in hour h, type t: about a quarter
// of them are 0, as upwind receptors are.
double value(int h, int i, int r, int t)
{
    const unsigned k = static_cast<unsigned>(h * 7919 + i * 104729 + r * 31 + t * 17);
    return (k % 4 == 0) ? 0.0 : 1.0e-3 * static_cast<double>(k % 9973) / (1.0 + t);
}

// sumval as described: for every group and output type, a zero value and a
// group without the source add nothing; else every averaging period, the
// PERIOD sums and the season-by-hour sums of the group.
void reference_sumval(plumex::State& s, const plumex::Work& w, int g)
{
    for (int t = 1; t <= s.opt.NUMTYP; ++t) {
        const double v = w.HRVAL[static_cast<std::size_t>(t - 1)];
        if (v == 0.0) continue;
        if (s.grp.IGROUP(w.ISRC, g) != 1) continue;
        for (int a = 1; a <= s.opt.NUMAVE; ++a) s.res.AVEVAL(w.IREC, g, a, t) += v;
        if (s.opt.PERIOD || s.opt.ANNUAL) s.res.ANNVAL(w.IREC, g, t) += v;
        if (s.out.ISEAHR(g) == 1) s.res.SHVALS(w.IREC, g, s.met.ISEAS, s.met.IHOUR, t) += v;
    }
}

// nhigh as described, with a sorted insertion walking every rank.
void reference_nhigh(plumex::State& s, int iave, int t)
{
    plumex::Results& r = s.res;
    const int n = s.out.NHIVAL;
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        for (int i = 1; i <= s.rec.NUMREC; ++i) {
            const double v = r.AVEVAL(i, g, iave, t);
            if (!(v > r.HIVALU(i, n, g, iave, t))) continue;
            int j = n - 1;
            for (; j >= 1 && v > r.HIVALU(i, j, g, iave, t); --j) {
                r.HIVALU(i, j + 1, g, iave, t) = r.HIVALU(i, j, g, iave, t);
                r.NHIDAT(i, j + 1, g, iave, t) = r.NHIDAT(i, j, g, iave, t);
                r.HCLMSG(i, j + 1, g, iave, t) = r.HCLMSG(i, j, g, iave, t);
            }
            r.HIVALU(i, j + 1, g, iave, t) = v;
            r.NHIDAT(i, j + 1, g, iave, t) = s.met.KURDAT;
            r.HCLMSG(i, j + 1, g, iave, t) = " ";
        }
    }
}

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Runs HOURS hours of sums and period ends on s, with our routines or the
// references; returns the seconds spent in the sums and in the tables.
void run(plumex::State& s, bool ours, double& t_sum, double& t_high)
{
    plumex::Work w;
    std::vector<double> hour(static_cast<std::size_t>(NSRC) * NREC * NTYP);
    t_sum = t_high = 0.0;
    for (int h = 1; h <= HOURS; ++h) {
        s.met.IHOUR = (h - 1) % 24 + 1;
        s.met.KURDAT = 16010100 + h;
        std::size_t k = 0;
        for (int i = 1; i <= NSRC; ++i)
            for (int r = 1; r <= NREC; ++r)
                for (int t = 1; t <= NTYP; ++t) hour[k++] = value(h, i, r, t);
        const double* v = hour.data();
        const auto t0 = Clock::now();
        for (int i = 1; i <= NSRC; ++i) {
            w.ISRC = i;
            for (int r = 1; r <= NREC; ++r, v += NTYP) {
                w.IREC = r;
                for (int t = 0; t < NTYP; ++t) w.HRVAL[static_cast<std::size_t>(t)] = v[t];
                if (ours) {
                    plumex::sumval(s, w);
                } else {
                    for (int g = 1; g <= NGRP; ++g) reference_sumval(s, w, g);
                }
            }
        }
        t_sum += since(t0);
        const auto t1 = Clock::now();
        for (int a = 1; a <= 3; ++a) {
            if (s.met.IHOUR % KAVE[a - 1] != 0) continue;
            if (ours) {
                plumex::hivals(s, a);
            } else {
                for (int t = 1; t <= NTYP; ++t) reference_nhigh(s, a, t);
            }
            // the period's sums start again
            for (int t = 1; t <= NTYP; ++t)
                for (int g = 1; g <= NGRP; ++g)
                    for (int r = 1; r <= NREC; ++r) s.res.AVEVAL(r, g, a, t) = 0.0;
        }
        t_high += since(t1);
    }
}

template <class T>
bool same_bits(const plumex::Array<T>& a, const plumex::Array<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.begin(), b.begin(), a.size() * sizeof(T)) == 0;
}

}  // namespace

int main()
{
    auto ours = sized(), ref = sized();
    double os, oh, rs, rh;
    run(*ref, false, rs, rh);
    run(*ours, true, os, oh);
    if (!same_bits(ours->res.ANNVAL, ref->res.ANNVAL) || !same_bits(ours->res.SHVALS, ref->res.SHVALS) ||
        !same_bits(ours->res.HIVALU, ref->res.HIVALU) || !same_bits(ours->res.NHIDAT, ref->res.NHIDAT)) {
        std::printf("results differ from the reference\n");
        return 1;
    }
    const double calls = static_cast<double>(HOURS) * NSRC * NREC;
    std::printf("sumval (all groups of a receptor): %.1f ns per call, reference %.1f ns\n", 1e9 * os / calls,
                1e9 * rs / calls);
    std::printf("hivals over %d hours: %.2f ms, reference %.2f ms\n", HOURS, 1e3 * oh, 1e3 * rh);
    return 0;
}
