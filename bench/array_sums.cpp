// Sums per-source values into group averages the way the hour loop does,
// AVEVAL(NREC, NGRP, NAVE, NTYP) += CHI(NREC, ISRC, NTYP) for every source
// of every group, three ways over the same arrays:
//   column      - a column() span of each array, the receptor loop inside;
//   operator()  - element by element, in the same loop order;
//   by receptor - element by element, the receptor loop outside (one
//                 receptor at a time, as a per-receptor accumulation goes).
// Prints the rate of each in additions per second and the ratios of the
// column form to the other two; the three sums must agree exactly.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/array.hpp"

namespace {

using common::Array;
using Clock = std::chrono::steady_clock;

struct Case {
    int nrec = 2500, nsrc = 100, ngrp = 5, nave = 3, ntyp = 2;
    Array<double> chi, aveval;
    std::vector<std::vector<int>> members;  // sources of each group
    long long adds = 0;                     // additions of one sum

    Case()
    {
        chi.allocate({nrec, nsrc, ntyp});
        aveval.allocate({nrec, ngrp, nave, ntyp});
        for (int t = 1; t <= ntyp; ++t)
            for (int s = 1; s <= nsrc; ++s)
                for (int r = 1; r <= nrec; ++r) chi(r, s, t) = 1.0e-3 * ((r * 7 + s * 13 + t) % 101);
        // Group 1 is ALL; the others take every fourth source.
        members.resize(static_cast<std::size_t>(ngrp));
        for (int g = 1; g <= ngrp; ++g)
            for (int s = 1; s <= nsrc; ++s)
                if (g == 1 || s % (ngrp - 1) == g - 2) members[static_cast<std::size_t>(g - 1)].push_back(s);
        for (const auto& m : members) adds += static_cast<long long>(m.size()) * nrec * nave * ntyp;
    }
};

void by_column(Case& c)
{
    for (int t = 1; t <= c.ntyp; ++t)
        for (int a = 1; a <= c.nave; ++a)
            for (int g = 1; g <= c.ngrp; ++g) {
                const std::span<double> sum = c.aveval.column(g, a, t);
                for (int s : c.members[static_cast<std::size_t>(g - 1)]) {
                    const std::span<const double> v = std::as_const(c.chi).column(s, t);
                    for (std::size_t r = 0; r < sum.size(); ++r) sum[r] += v[r];
                }
            }
}

void by_element(Case& c)
{
    for (int t = 1; t <= c.ntyp; ++t)
        for (int a = 1; a <= c.nave; ++a)
            for (int g = 1; g <= c.ngrp; ++g)
                for (int s : c.members[static_cast<std::size_t>(g - 1)])
                    for (int r = 1; r <= c.nrec; ++r) c.aveval(r, g, a, t) += c.chi(r, s, t);
}

void by_receptor(Case& c)
{
    for (int r = 1; r <= c.nrec; ++r)
        for (int t = 1; t <= c.ntyp; ++t)
            for (int a = 1; a <= c.nave; ++a)
                for (int g = 1; g <= c.ngrp; ++g)
                    for (int s : c.members[static_cast<std::size_t>(g - 1)])
                        c.aveval(r, g, a, t) += c.chi(r, s, t);
}

// Additions per second of method over reps sums, and the total it leaves.
double rate(Case& c, void (*method)(Case&), int reps, double& total)
{
    c.aveval.fill(0.0);
    method(c);  // warm the caches
    c.aveval.fill(0.0);
    const auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i) method(c);
    const double sec = std::chrono::duration<double>(Clock::now() - t0).count();
    total = 0;
    for (double v : c.aveval) total += v;
    return static_cast<double>(c.adds) * reps / sec;
}

}  // namespace

int main(int argc, char** argv)
{
    const int reps = argc > 1 ? std::atoi(argv[1]) : 40;
    Case c;
    double t1 = 0, t2 = 0, t3 = 0;
    const double col = rate(c, by_column, reps, t1);
    const double elem = rate(c, by_element, reps, t2);
    const double rec = rate(c, by_receptor, reps, t3);
    std::printf("arrays: CHI (%d, %d, %d) into AVEVAL (%d, %d, %d, %d), %lld additions a sum, %d sums\n",
                c.nrec, c.nsrc, c.ntyp, c.nrec, c.ngrp, c.nave, c.ntyp, c.adds, reps);
    std::printf("column():                 %.3g additions/s\n", col);
    std::printf("operator(), same order:   %.3g additions/s\n", elem);
    std::printf("operator(), by receptor:  %.3g additions/s\n", rec);
    std::printf("ratio column / operator() same order:  %.2f\n", col / elem);
    std::printf("ratio column / operator() by receptor: %.2f\n", col / rec);
    if (t1 != t2 || t1 != t3) {
        std::printf("the sums differ: %.17g %.17g %.17g\n", t1, t2, t3);
        return 1;
    }
    return 0;
}
