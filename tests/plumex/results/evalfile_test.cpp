// The arc maxima of the evaluation file and its records.
#include "plumex/results/evalfile.hpp"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "results_fixture.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::ResultsTest;
using plumex_test::RunSize;

constexpr int EVUNIT = 61;

class EvalfileTest : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        RunSize r;
        r.rec = 4;
        r.narc = 2;
        r.nurb = 1;
        size(r);
        // Receptors 1 and 2 on the first arc, 3 on the second, 4 on none.
        const int arc[] = {1, 1, 2, 0};
        for (int i = 1; i <= 4; ++i) s->rec.NDXARC(i) = arc[i - 1];
        s->rec.ARCID(1) = "ARC1";
        s->rec.ARCID(2) = "ARC2";
        s->src.SRCID(1) = "STACK1";
        s->src.AHS(1) = 50.0;
        s->out.IELUNT(1) = EVUNIT;
        s->cst.SRT2PI = std::sqrt(2.0 * 3.141592653589793);
        s->opt.EMIFAC(1) = 1000.0;
        s->met.KURDAT = 10010112;
        w.ISRC = 1;
        w.HS = 50.0;
        w.QTK = 10.0;  // normalized value = HRVAL / 10000
    }
    void stable_hour()
    {
        s->met.STABLE = true;
        s->met.UNSTAB = false;
        s->met.ZI = 400.0;
        s->met.OBULEN = 50.0;
    }
    void convective_hour()
    {
        s->met.STABLE = false;
        s->met.UNSTAB = true;
        s->met.ZI = 800.0;
        s->met.OBULEN = -100.0;
        s->met.WSTAR = 2.0;
    }
    // Receptor irec at distance distr with the hourly value chi.
    void receptor(int irec, double distr, double chi)
    {
        w.IREC = irec;
        w.DISTR = distr;
        w.HRVAL = {chi, 0.0, 0.0, 0.0};
        plumex::evalck(*s, w);
    }
    // The lines evalfl wrote.
    std::vector<std::string> written()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(EVUNIT)));
        return read_lines(dir / "eval.out");
    }
    // The 28 numbers of the arc record that starts at line l0.
    static std::vector<double> numbers(const std::vector<std::string>& lines, std::size_t l0)
    {
        std::vector<double> out;
        const auto take = [&](std::size_t line, std::size_t col, int n) {
            for (int i = 0; i < n; ++i)
                out.push_back(std::strtod(lines.at(l0 + line).substr(col + 13 * i, 13).c_str(), nullptr));
        };
        take(0, 31, 4);
        take(1, 9, 6);
        take(2, 9, 6);
        take(3, 9, 6);
        take(4, 9, 4);
        take(4, 72, 2);
        return out;
    }
    plumex::Results& r() { return s->res; }
};

TEST_F(EvalfileTest, EachArcKeepsItsFirstHighestValueWithTheStablePlumeState)
{
    stable_hour();
    plumex::evlini(*s);
    w.SY = 10.0;
    w.SZ = 5.0;
    w.UEFF = 3.0;
    w.SVEFF = 0.5;
    w.SWEFF = 0.3;
    w.HE = 80.0;
    w.HSBL = 450.0;
    w.UEFF3 = 9.0;  // the penetrated plume is not kept in a stable hour
    w.SY3 = 9.0;
    receptor(1, 100.0, 20000.0);
    receptor(2, 200.0, 20000.0);  // equal: the first keeps the maximum
    receptor(4, 300.0, 1.0e9);    // on no arc
    EXPECT_EQ(r().ARCMAX(1), 2.0);
    EXPECT_EQ(r().ARCCL(1), 2.0);
    EXPECT_EQ(r().QMAX(1), 10000.0);
    EXPECT_EQ(r().DXMAX(1), 100.0);
    EXPECT_EQ(r().UMAX(1), 3.0);
    EXPECT_EQ(r().SVMAX(1), 0.5);
    EXPECT_EQ(r().SWMAX(1), 0.3);
    EXPECT_EQ(r().SYMAX(1), 10.0);
    EXPECT_EQ(r().SZMAX(1), 5.0);
    EXPECT_EQ(r().HEMAX(1), 80.0);
    EXPECT_EQ(r().HSBLMX(1), 450.0);
    EXPECT_EQ(r().U3MAX(1), 0.0);
    EXPECT_EQ(r().SY3MX(1), 0.0);
    EXPECT_EQ(r().ARCMAX(2), 0.0);

    // A zero emission rate has no normalized value: the arc stays at 0.
    w.QTK = 0.0;
    receptor(3, 100.0, 5.0);
    EXPECT_EQ(r().ARCMAX(2), 0.0);
    EXPECT_EQ(r().QMAX(2), 0.0);

    plumex::evlini(*s);
    EXPECT_EQ(r().ARCMAX(1), 0.0);
    EXPECT_EQ(r().DXMAX(1), 0.0);
}

TEST_F(EvalfileTest, ConvectiveHourKeepsTheDirectOrThePenetratedPlume)
{
    convective_hour();
    plumex::evlini(*s);
    w.SZ = 5.0;  // not kept in a convective hour below the mixing height
    w.SY = 10.0;
    w.SY3 = 20.0;
    w.UEFFD = 4.0;
    w.UEFF3 = 6.0;
    w.SVEFFD = 0.4;
    w.SWEFFD = 0.6;
    w.SVEFF3 = 0.7;
    w.SWEFF3 = 0.8;
    w.HSP = 50.0;
    w.DHP1 = 30.0;
    w.DHP3 = 900.0;
    w.HPEN = 1000.0;
    w.PPF = 0.5;
    receptor(1, 2400.0, 30000.0);
    w.PPF = 1.0;
    receptor(3, 3000.0, 10000.0);
    struct Arc { double umax, u3max, svmax, swmax, symax, sy3mx, hemax, hsblmx, szmax; };
    const Arc want[] = {{4, 6, 0.4, 0.6, 10, 20, 80, 1000, 0}, {4, 6, 0.7, 0.8, 10, 20, 950, 1000, 0}};
    for (int k = 1; k <= 2; ++k) {
        const Arc& a = want[k - 1];
        EXPECT_EQ(r().UMAX(k), a.umax) << k;
        EXPECT_EQ(r().U3MAX(k), a.u3max) << k;
        EXPECT_EQ(r().SVMAX(k), a.svmax) << k;
        EXPECT_EQ(r().SWMAX(k), a.swmax) << k;
        EXPECT_EQ(r().SYMAX(k), a.symax) << k;
        EXPECT_EQ(r().SY3MX(k), a.sy3mx) << k;
        EXPECT_EQ(r().HEMAX(k), a.hemax) << k;
        EXPECT_EQ(r().HSBLMX(k), a.hsblmx) << k;
        EXPECT_EQ(r().SZMAX(k), a.szmax) << k;
    }
    // A release at or above the mixing height is kept as a stable plume.
    w.HS = 900.0;
    w.UEFF = 2.5;
    receptor(2, 2500.0, 40000.0);
    EXPECT_EQ(r().UMAX(1), 2.5);
    EXPECT_EQ(r().SZMAX(1), 5.0);
}

TEST_F(EvalfileTest, RecordOfAConvectiveHourHasFiveLinesPerArc)
{
    open(EVUNIT, dir / "eval.out", platform::FileStatus::replace);
    convective_hour();
    s->met.USTAR = 0.4;
    s->met.BOWEN = 1.2;
    plumex::evlini(*s);
    w.UEFFD = 4.0;
    w.UEFF3 = 6.0;
    w.SY = 10.0;
    w.SY3 = 20.0;
    w.HSP = 50.0;
    w.DHP1 = 30.0;
    w.PPF = 0.5;
    w.FB = 100.0;
    w.FM = 40.0;
    w.UP = 5.0;
    w.AFV = 270.0;
    receptor(1, 2400.0, 30000.0);
    plumex::evalfl(*s, w);
    w.PPF = 1.0;  // the hour's plume now penetrates: numbers 6 and 9 from the penetrated plume
    plumex::evalfl(*s, w);
    const std::vector<std::string> lines = written();
    ASSERT_EQ(lines.size(), 20u);
    const std::size_t widths[] = {83, 87, 87, 87, 98};
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), widths[i % 5]) << "line " << i + 1;
    EXPECT_EQ(lines[0].substr(0, 31), " STACK1       10010112 ARC1    ");
    EXPECT_EQ(lines[5].substr(0, 31), " STACK1       10010112 ARC2    ");
    EXPECT_EQ(lines[4].substr(61, 11), " 0000000000");

    const std::vector<double> a = numbers(lines, 0);
    struct N { int no; double v; };
    // 1 ARCMAX, 2 QMAX, 3-4 convective: 0, 5 DXMAX, 6 UMAX, 9 SYMAX, 10 HEMAX, 11 OBULEN,
    // 12 ZI, 13 USTAR, 14 WSTAR, 15 FB, 16 FM, 17 BOWEN, 18 PPF, 22 2400*2/(4*800),
    // 23 80/800, 24 100/(5*2*2*800), 25 AHS, 26 ARCCL, 27 AFV, 28 HPEN (0 here)
    const N first[] = {{1, 3}, {2, 10000}, {3, 0}, {4, 0}, {5, 2400}, {6, 4}, {9, 10}, {10, 80},
                       {11, -100}, {12, 800}, {13, 0.4}, {14, 2}, {15, 100}, {16, 40}, {17, 1.2},
                       {18, 0.5}, {19, 0}, {22, 1.5}, {23, 0.1}, {24, 0.00625}, {25, 50}, {26, 3},
                       {27, 270}, {28, 0}};
    for (const N& n : first) EXPECT_NEAR(a[n.no - 1], n.v, 1e-4 * std::abs(n.v)) << "number " << n.no;
    // An arc without a value: zeros, and -999 where a ratio would divide by 0.
    const std::vector<double> b = numbers(lines, 5);
    for (int no : {1, 2, 5, 6, 10, 26, 28}) EXPECT_EQ(b[no - 1], 0.0) << "number " << no;
    EXPECT_EQ(b[21], -999.0);
    EXPECT_EQ(b[22], 0.0);
    const std::vector<double> c = numbers(lines, 10);
    EXPECT_EQ(c[5], 6.0);
    EXPECT_EQ(c[8], 20.0);
}

TEST_F(EvalfileTest, RecordOfAStableHourHasTheCrosswindValuesAndTheArcsSigmaZ)
{
    open(EVUNIT, dir / "eval.out", platform::FileStatus::replace);
    stable_hour();
    s->met.WSTAR = 2.0;
    s->met.URBSTAB = true;  // an urban source in the morning transition
    s->urb.URBOBULEN(1) = -30.0;
    s->urb.L_MORNINGTRANS(1) = true;
    w.IURB = 1;
    plumex::evlini(*s);
    w.SY = 10.0;
    w.SZ = 5.0;
    w.UEFF = 3.0;
    w.HE = 80.0;
    w.UP = 5.0;
    w.FB = 100.0;
    receptor(1, 100.0, 20000.0);
    plumex::evalfl(*s, w);
    const std::vector<double> a = numbers(written(), 0);
    EXPECT_NEAR(a[2], 50.13256549262, 1e-4);         // 10 sqrt(2 pi) 2
    EXPECT_NEAR(a[3], 60159.078591143996, 0.1e1);    // times 3 times max(80, 400), 4 digits
    EXPECT_EQ(a[10], 30.0);                          // |urban Monin-Obukhov length|
    EXPECT_EQ(a[13], 5.0);                           // sigma-z of the arc
    EXPECT_EQ(a[21], -999.0);
    EXPECT_NEAR(a[23], 0.0125, 1e-8);                // 100 / (5 * 2 * 2 * 400)
}

TEST_F(EvalfileTest, AFailedWriteIsReportedAndStopsTheRun)
{
    stable_hour();
    plumex::evlini(*s);
    s->rs.PATH = "CN";
    plumex::evalfl(*s, w);  // nothing is open on the unit
    EXPECT_TRUE(s->msg.RUNERR);
    const std::vector<std::string> m = messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].substr(0, 7), "CN E520");
    EXPECT_NE(m[0].find("EVALF061"), std::string::npos) << m[0];
}

}  // namespace
