// Ranked insertion into the receptor and overall tables of period values.
#include "plumex/results/hivals.hpp"

namespace plumex {

namespace {

// A ranked list of n slots in an array: the entry of rank k lies at
// element (k-1) x stride of each pointer; loc is null for a list without
// locations.
struct RankedSlots {
    double* val;
    int* date;
    Text<1>* flag;
    int* loc;
    long long stride;
    int n;
};

// Enters v when it is strictly greater than the last entry, below every
// entry that is greater than or equal to it; the last entry drops out. The
// new entry gets date, loc and a blank flag. Returns the rank it took, or
// 0 when it did not enter.
int ranked_insert(const RankedSlots& l, double v, int date, int loc)
{
    const long long st = l.stride;
    if (l.n < 1 || !(v > l.val[(l.n - 1) * st])) return 0;
    int j = l.n - 1;
    for (; j >= 1 && v > l.val[(j - 1) * st]; --j) {
        const long long from = (j - 1) * st, to = j * st;
        l.val[to] = l.val[from];
        l.date[to] = l.date[from];
        l.flag[to] = l.flag[from];
        if (l.loc) l.loc[to] = l.loc[from];
    }
    const long long at = j * st;  // rank j+1
    l.val[at] = v;
    l.date[at] = date;
    l.flag[at] = Text<1>();
    if (l.loc) l.loc[at] = loc;
    return j + 1;
}

// Flag of an entry of a period with the given calm and missing hours.
Text<1> period_flag(int nclm, int nmsg)
{
    if (nclm != 0) return nmsg != 0 ? "b" : "c";
    return nmsg != 0 ? "m" : " ";
}

// The rank that hsetfg and msetfg flag: j+1 for istat 0, 1 for istat 1,
// else 0 (none).
int flagged_rank(int istat, int j)
{
    return istat == 0 ? j + 1 : istat == 1 ? 1 : 0;
}

bool has_calm_or_missing(const State& s, int iave)
{
    return s.res.NUMCLM(iave) != 0 || s.res.NUMMSG(iave) != 0;
}

}  // namespace

void hsetfg(State& s, int istat, int j, int irec, int igrp, int iave, int ityp)
{
    const int k = flagged_rank(istat, j);
    if (k >= 1) s.res.HCLMSG(irec, k, igrp, iave, ityp) = period_flag(s.res.NUMCLM(iave), s.res.NUMMSG(iave));
}

void msetfg(State& s, int istat, int j, int igrp, int iave, int ityp)
{
    const int k = flagged_rank(istat, j);
    if (k >= 1) s.res.MCLMSG(k, igrp, iave, ityp) = period_flag(s.res.NUMCLM(iave), s.res.NUMMSG(iave));
}

void nhigh(State& s, int iave, int ityp)
{
    Results& r = s.res;
    const int n = s.out.NHIVAL, nrec = s.rec.NUMREC;
    if (n < 1 || nrec < 1) return;
    const long long R = r.HIVALU.extent(1);  // from one rank to the next
    const int kurdat = s.met.KURDAT;
    const bool flagged = has_calm_or_missing(s, iave);
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        const double* v = &r.AVEVAL(1, g, iave, ityp);
        const double* last = &r.HIVALU(1, n, g, iave, ityp);
        for (int i = 0; i < nrec; ++i) {
            if (!(v[i] > last[i])) continue;  // most candidates stop here
            const int irec = i + 1;
            const RankedSlots l{&r.HIVALU(irec, 1, g, iave, ityp), &r.NHIDAT(irec, 1, g, iave, ityp),
                                &r.HCLMSG(irec, 1, g, iave, ityp), nullptr, R, n};
            const int k = ranked_insert(l, v[i], kurdat, 0);
            if (flagged) hsetfg(s, k == 1 ? 1 : 0, k - 1, irec, g, iave, ityp);
        }
    }
}

void maxvalue(State& s, int iave, int ityp)
{
    Results& r = s.res;
    const int n = s.sz.NMXVAL, nrec = s.rec.NUMREC;
    if (n < 1 || nrec < 1) return;
    const int kurdat = s.met.KURDAT;
    const bool flagged = has_calm_or_missing(s, iave);
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        const RankedSlots l{&r.RMXVAL(1, g, iave, ityp), &r.MXDATE(1, g, iave, ityp),
                            &r.MCLMSG(1, g, iave, ityp), &r.MXLOCA(1, g, iave, ityp), 1, n};
        const double* v = &r.AVEVAL(1, g, iave, ityp);
        const double& last = l.val[n - 1];
        for (int i = 0; i < nrec; ++i) {
            if (!(v[i] > last)) continue;
            const int k = ranked_insert(l, v[i], kurdat, i + 1);
            if (flagged) msetfg(s, k == 1 ? 1 : 0, k - 1, g, iave, ityp);
        }
    }
}

void hivals(State& s, int iave)
{
    const bool unmodelled_hour = !s.hr.CALCS && s.opt.KAVE(iave) == 1;
    if (!unmodelled_hour) {
        if (s.out.INHI(iave) == 1) {
            for (int t = 1; t <= s.opt.NUMTYP; ++t) nhigh(s, iave, t);
        }
        if (s.out.MAXAVE(iave) == 1) {
            for (int t = 1; t <= s.opt.NUMTYP; ++t) maxvalue(s, iave, t);
        }
    }
    s.res.NUMHRS(iave) = 0;
    s.res.NUMCLM(iave) = 0;
    s.res.NUMMSG(iave) = 0;
}

}  // namespace plumex
