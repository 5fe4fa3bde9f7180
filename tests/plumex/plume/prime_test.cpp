// The building-downwash constants and debug formats set at start.
#include "plumex/plume/prime.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs both setup calls on a bare State without the PrimeTest fixture, in the order that fixture
// uses, so no hour or building is involved.
TEST(PrimeConstants, SetOnceAtStart)
{
    auto s = std::make_unique<plumex::State>();
    plumex::numpr1(*s);
    plumex::prime1(*s);
    const plumex::Prime& p = s->prime;
    EXPECT_EQ(p.AFAC, 1.3);
    EXPECT_EQ(p.XBYRMAX, 15.0);
    EXPECT_EQ(p.WIZ0, 0.06);
    EXPECT_EQ(p.WIY0, 0.08);
    EXPECT_EQ(p.WFZ, 1.7);
    EXPECT_EQ(p.WFY, 1.7);
    EXPECT_EQ(p.DUA_UA, 0.7);
    // 2/3 has no exact binary form, so this check allows a few units of rounding where its
    // neighbours demand exact equality.
    EXPECT_DOUBLE_EQ(p.XDECAY, 2.0 / 3.0);
    EXPECT_EQ(p.XDECAYI, 1.5);
    EXPECT_EQ(p.GRAVI, 9.80616);
    EXPECT_EQ(p.ZMIN, 0.001);
    EXPECT_EQ(p.DS, 1.0);
    EXPECT_EQ(p.NSTEP, 1);
    EXPECT_EQ(p.SLAST, 5000.0);
    EXPECT_EQ(p.RP, 9.1e-11);
    EXPECT_EQ(p.ADIA, 0.00977);
    // Fatal on mismatch, so the loop below runs only on a table with one slot per PrimeFormat
    // value before count.
    ASSERT_EQ(p.FMT.size(), static_cast<std::size_t>(plumex::PrimeFormat::count));
    for (std::size_t k = 0; k < p.FMT.size(); ++k) EXPECT_NE(p.FMT[k], nullptr) << "format " << k;
}

}  // namespace
