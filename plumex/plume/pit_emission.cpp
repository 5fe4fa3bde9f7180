// The emission of an open pit: escape fractions, escaping rates, mass
// fractions and the effective pit's rate per unit area.
#include "plumex/plume/pit_emission.hpp"

#include <cstddef>

namespace plumex {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i - 1); }

}  // namespace

void escape(SourceWork& w, int i)
{
    // A category that does not settle escapes whole, also in a wind of 0
    // (where the formula would divide 0 by 0).
    const double vg = w.VGRAV[at(i)];
    w.EFRAC[at(i)] = vg == 0.0 ? 1.0 : 1.0 / (1.0 + vg / (0.029 * w.UREF10));
}

void adjemi(SourceWork& w, int i, double& qt)
{
    w.QPART[at(i)] = w.EFRAC[at(i)] * w.PHI[at(i)] * w.QS;
    qt += w.QPART[at(i)];
}

void amfrac(SourceWork& w, double qt)
{
    for (int i = 1; i <= w.NPD; ++i) w.PHI[at(i)] = w.QPART[at(i)] / qt;
}

void pitemi(SourceWork& w, double q) { w.QEFF = q / w.PITFRA; }

}  // namespace plumex
