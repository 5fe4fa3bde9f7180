/*
 * Checks dry deposition velocities and rain scavenging rates for particles and gases. The fixture
 * sets one stable hour with its surface values, and particle_source() or gas_source() then picks
 * what is deposited. vdp combines resistances into VDEP for a particle size or VDEPG for a gas,
 * dry_deposition_setup decides whether vdp has to run, and scavrat derives the washout from the
 * rain rate. Results go to w and errors to w.sink, but vdp also lowers the relative humidity in s,
 * so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "../physics_fixture.hpp"
#include "plumex/plume/vdp.hpp"

namespace {

using plumex_test::PhysicsTest;

// Holds the shared hour. With USTAR 0.4, SFCZ0 0.1 and OBULEN 200, the aerodynamic resistance is
// (ln(1.1 / 0.1) + 5 * 1.1 / 200) / (0.4 * 0.4) = 15.1587 s/m, which recurs in the debug records
// below.
class DepositionTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        plumex::Met& m = s->met;
        stable_hour(300.0);
        m.USTAR = 0.4;
        w.TA = 293.0;  // at the release height, as metini leaves it
        m.SFCP = 1000.0;
        m.SFCZ0 = 0.1;
        m.OBULEN = 200.0;
        m.WSTAR = 0.0;
        m.RH = 60.0;
        m.ESTA = 2.3;
        m.QSW = 400.0;
        m.F2 = 0.9;
        m.PRATE = 0.0;
        m.NCLOUD = 5;
        m.IPCODE = 0;
        m.IHOUR = 12;
        m.IMONTH = 7;
        m.KURDAT = 23070413;
        plumex::Deposition& d = s->dep;
        d.VDPHOR = 1.0e-4;
        d.FO = 0.0;
        d.FSEAS2 = 0.5;
        d.FSEAS5 = 0.25;
        // Per-source gas properties, given to more than one source because the gas debug test also
        // runs source 2.
        for (int i = 1; i <= 3; ++i) {
            d.PDIFF(i) = 1.2e-5;
            d.PDIFFW(i) = 1.5e-9;
            d.HENRY(i) = 0.5;
            d.RCLI(i) = 1000.0;
        }
        w.AFV = 180.0;  // sector 18
    }

    // One particle size of 10 micrometres.
    void particle_source()
    {
        s->dep.LDPART = true;
        // Restores the size count that gas_source() sets to 0. LDGAS is left as it is, so a test
        // that wants particles alone after a gas must clear it.
        w.NPD = 1;
        w.PDIAM[0] = 10.0;
        w.VGRAV[0] = 0.003;
        w.TSTOP[0] = 3.1e-4;
        w.PDENS[0] = 1.5;
    }
    // A gas of land-use category il in seasonal category is (July).
    void gas_source(int il, int is)
    {
        s->dep.LDGAS = true;
        w.NPD = 0;
        s->dep.ILAND_GD.fill(il);
        // Seasons are indexed by month from 0, so July is element 6. The other months stay 0,
        // which vdp refuses, so a test that changes IMONTH must fill its own month.
        s->dep.ISEAS_GD.fill(0);
        s->dep.ISEAS_GD[6] = is;
    }
};

TEST_F(DepositionTest, ParticlesFirstMethod)
{
    particle_source();
    plumex::vdp(*s, w);
    // One metre plus the roughness length SFCZ0 of 0.1 m.
    EXPECT_DOUBLE_EQ(w.ZRDEP, 1.1);
    EXPECT_NEAR(w.XNU, 1.65336e-5, 1e-10);
    EXPECT_NEAR(w.SCHMIDT[0], 6862977.97, 0.01);  // slip factor 1.016341
    // With RA 15.1587, RD 24.9941 and the settling speed 0.003: 1 / (RA + RD + RA * RD * 0.003) =
    // 0.0242193, plus 0.003 and the 1e-4 of VDPHOR.
    EXPECT_NEAR(w.VDEP[0], 0.0273193, 1e-7);
    // A convective hour speeds the transfer through the deposition layer.
    s->met.WSTAR = 1.0;
    plumex::vdp(*s, w);
    EXPECT_GT(w.VDEP[0], 0.0273193);
}

TEST_F(DepositionTest, ParticlesSecondMethod)
{
    particle_source();
    s->dep.L_METHOD2(1) = true;
    s->dep.FINEMASS(1) = 0.3;
    plumex::vdp(*s, w);
    // RD is 500 / 0.4 = 1250. The fine share gives 0.3 / (RA + RD) = 0.000237; the coarse share
    // gives 0.7 * (0.002 + 1 / (RA + RD + RA * RD * 0.002)) = 0.001937.
    EXPECT_NEAR(w.VDEP[0], 0.00217432, 1e-8);
}

TEST_F(DepositionTest, ParticleDebugRecords)
{
    particle_source();
    open_debug();
    open(s->fil.PDEPDBG, dir / "PDEP.DAT", platform::FileStatus::replace);
    s->ctl.DEBUG = true;
    plumex::vdp(*s, w);
    // The same source switched to the second method, so both record layouts land in one file; the
    // second has a dash in place of the size number.
    s->dep.L_METHOD2(1) = true;
    s->dep.FINEMASS(1) = 0.3;
    plumex::vdp(*s, w);
    const std::vector<std::string> dbg = debug_lines();
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.PDEPDBG)));
    EXPECT_EQ(plumex_test::read_lines(dir / "PDEP.DAT"),
              (std::vector<std::string>{
                  " 23070413      1    1  METHOD_1   0.151587E+02  0.249941E+02  0.300000E-02  0.273193E-01",
                  " 23070413      1    -  METHOD_2   0.151587E+02  0.125000E+04  0.300000E-02  0.217432E-02",
              }));
    EXPECT_EQ(dbg, (std::vector<std::string>{
                       "",
                       " RA (s/m)    = 0.151587E+02",
                       " RD (s/m)    = 0.249941E+02",
                       " VDEP (m/s)  = 0.273193E-01",
                       "",
                       " RA (s/m)    = 0.151587E+02",
                       " RD (s/m)    = 0.125000E+04",
                       " VDEP (m/s)  = 0.217432E-02",
                   }));
}

TEST_F(DepositionTest, GasResistanceModel)
{
    // Cases come in pairs that differ in one input. Hours 7 and 8 bracket the end of the dew
    // period, precipitation codes 19 and 11 separate frozen from liquid, and humidity 120 must
    // give the same velocity as 100. For the grass case the resistances are 15.1587 + 17.0253 +
    // 430.664 = 462.848 s/m, and the inverse is 0.00216054 m/s.
    struct Case {
        const char* what;
        int il, is, ihour, ncloud, ipcode;
        double ustar, rh, ta, prate, vdepg;
    } cases[] = {
        // Land use 1 has no stomata: F1 = 0.01, RS = 1e7.
        {"no stomatal path", 1, 1, 12, 5, 0, 0.4, 60.0, 293.0, 0.0, 5.107486e-06},
        {"grass in summer", 4, 2, 12, 5, 0, 0.4, 60.0, 293.0, 0.0, 0.0021605383},
        {"dew at 7 h", 4, 2, 7, 1, 0, 0.1, 98.0, 293.0, 0.0, 0.00067480287},
        {"no dew at 8 h", 4, 2, 8, 1, 0, 0.1, 98.0, 293.0, 0.0, 0.0018160101},
        {"dew at 20 h", 4, 2, 20, 1, 0, 0.1, 98.0, 293.0, 0.0, 0.00067480287},
        {"frozen precipitation", 3, 4, 12, 5, 19, 0.4, 60.0, 270.0, 1.0, 0.0014741170},
        {"rain", 3, 4, 12, 5, 11, 0.4, 60.0, 270.0, 1.0, 0.0014781007},
        {"relative humidity 100", 4, 2, 12, 5, 0, 0.4, 100.0, 293.0, 0.0, 0.0022046621},
        {"relative humidity 120", 4, 2, 12, 5, 0, 0.4, 120.0, 293.0, 0.0, 0.0022046621},
    };
    for (const Case& c : cases) {
        gas_source(c.il, c.is);
        s->met.IHOUR = c.ihour;
        s->met.NCLOUD = c.ncloud;
        s->met.IPCODE = c.ipcode;
        s->met.USTAR = c.ustar;
        s->met.RH = c.rh;
        w.TA = c.ta;
        s->met.PRATE = c.prate;
        plumex::vdp(*s, w);
        // The tolerance is relative, as the velocities span several orders of magnitude.
        EXPECT_NEAR(w.VDEPG, c.vdepg, c.vdepg * 1e-7) << c.what;
        EXPECT_LE(s->met.RH, 100.0) << c.what;  // kept for the hour
    }
    // The last case set 120, so this shows that vdp wrote the limit back to the shared
    // meteorology.
    EXPECT_EQ(s->met.RH, 100.0);
    EXPECT_NEAR(w.RM, 1.0 / 0.068, 1e-9);
}

TEST_F(DepositionTest, FrictionVelocityWrittenAsMinusZeroIsZero)
{
    // With u* 0 the transfer resistances are infinite: particles settle
    // at their gravitational speed (plus the horizontal part), the second
    // method keeps the coarse fraction's 0.002 m/s, a gas does not deposit.
    // A file's -0 gives the same, never NaN.
    for (const double ustar : {0.0, -0.0}) {
        s->met.USTAR = ustar;
        // On the second pass this brings back the particle size that gas_source() removed, and the
        // next line undoes the method chosen in the first pass.
        particle_source();
        s->dep.L_METHOD2(1) = false;
        plumex::vdp(*s, w);
        EXPECT_DOUBLE_EQ(w.VDEP[0], 0.003 + 1.0e-4) << ustar;
        s->dep.L_METHOD2(1) = true;
        s->dep.FINEMASS(1) = 0.3;
        plumex::vdp(*s, w);
        // The coarse share of 0.7 keeps its 0.002 m/s, while the terms with a resistance vanish.
        EXPECT_DOUBLE_EQ(w.VDEP[0], 0.7 * 0.002) << ustar;
        gas_source(4, 2);
        plumex::vdp(*s, w);
        EXPECT_EQ(w.VDEPG, 0.0) << ustar;
        // vdp may treat -0 as zero, but it must not rewrite the stored value.
        EXPECT_TRUE(std::signbit(s->met.USTAR) == std::signbit(ustar));  // kept as read
    }
}

TEST_F(DepositionTest, GasLandUseByTheFlowSector)
{
    // Only the sector that the flow vector selects holds a category; any
    // other would be refused.
    struct Case { double afv; int sector; } cases[] = {
        {0.0, 36}, {4.99, 36}, {5.01, 1}, {354.99, 35}, {180.0, 18},
    };
    for (const Case& c : cases) {
        gas_source(4, 2);
        s->dep.ILAND_GD.fill(0);
        s->dep.ILAND_GD[static_cast<std::size_t>(c.sector - 1)] = 4;
        w.AFV = c.afv;
        w.VDEPG = 0.0;
        plumex::vdp(*s, w);
        EXPECT_TRUE(w.sink.empty()) << c.afv;
        EXPECT_NEAR(w.VDEPG, 0.0021605383, 1e-9) << c.afv;
    }
}

TEST_F(DepositionTest, GasCategoryThatWasNeverGivenStopsTheRun)
{
    gas_source(4, 2);
    // Element 17 is sector 18, the one that the fixture's AFV of 180 selects.
    s->dep.ILAND_GD[17] = 0;  // the sector of the hour left out of GDLANUSE
    w.VDEPG = -1.0;
    plumex::vdp(*s, w);
    // The planted value is still there: vdp gives up before it writes a velocity.
    EXPECT_EQ(w.VDEPG, -1.0);
    EXPECT_TRUE(w.sink.runerr);
    ASSERT_EQ(w.sink.entries().size(), 1u);
    EXPECT_EQ(w.sink.entries()[0].code.view(), "380");
    EXPECT_EQ(w.sink.entries()[0].detail.trimmed(), "GDLANUSE");
    w.sink.clear();
    // Fills the land use again, so that the missing season is the sole cause of the second error.
    gas_source(4, 2);
    s->dep.ISEAS_GD[6] = 0;
    plumex::vdp(*s, w);
    EXPECT_TRUE(w.sink.runerr);
    EXPECT_EQ(w.sink.entries()[0].detail.trimmed(), "GDSEASON");
}

TEST_F(DepositionTest, GasDebugFileHoldsOneRecordPerSourceAndHour)
{
    s->ctl.DEPOSDBG = true;  // the model debug switch off
    open(s->fil.GDEPDBG, dir / "GDEP.DAT", platform::FileStatus::replace);
    gas_source(1, 1);
    plumex::vdp(*s, w);
    // The source number is the second column of the record, which tells the two lines apart.
    w.ISRC = 2;
    gas_source(4, 2);
    plumex::vdp(*s, w);
    // Both flushes are needed before reading: first the sink's records are passed on, then the
    // unit's buffer is written to disk.
    plumex::flush(*s, w.sink);
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.GDEPDBG)));
    EXPECT_EQ(plumex_test::read_lines(dir / "GDEP.DAT"),
              (std::vector<std::string>{
                  " 23070413      1  0.151587E+02  0.170253E+02  0.195759E+06  0.510749E-05",
                  " 23070413      2  0.151587E+02  0.170253E+02  0.430664E+03  0.216054E-02",
              }));
}

TEST_F(DepositionTest, DryDepositionSetUpOfTheDrivers)
{
    // A user velocity: no vdp (RH is not clamped), but the reference
    // height of the deposition terms is this source's.
    gas_source(4, 2);
    s->dep.LUSERVD = true;
    s->dep.USERVD = 0.005;
    // Above 100 on purpose: if vdp ran, it would lower this to 100.
    s->met.RH = 120.0;
    w.ZRDEP = 7.0;  // left by another source
    plumex::dry_deposition_setup(*s, w);
    EXPECT_EQ(w.VDEPG, 0.005);
    EXPECT_DOUBLE_EQ(w.ZRDEP, 1.1);
    EXPECT_EQ(s->met.RH, 120.0);
    // vdp itself leaves such a gas alone.
    w.ZRDEP = 7.0;
    plumex::vdp(*s, w);
    EXPECT_EQ(w.ZRDEP, 7.0);

    // A computed gas velocity, and particles.
    s->dep.LUSERVD = false;
    plumex::dry_deposition_setup(*s, w);
    // The value of the humidity 120 case in the gas table, since RH is still 120 when vdp now
    // runs.
    EXPECT_NEAR(w.VDEPG, 0.0022046621, 1e-9);
    particle_source();
    // Without this the source would still count as a gas as well, because particle_source() does
    // not clear the flag.
    s->dep.LDGAS = false;
    plumex::dry_deposition_setup(*s, w);
    EXPECT_NEAR(w.VDEP[0], 0.0273193, 1e-7);

    // A gas in a run with particle deposition only: the common part alone.
    w.NPD = 0;
    w.VDEPG = -1.0;
    w.ZRDEP = 7.0;
    plumex::dry_deposition_setup(*s, w);
    EXPECT_DOUBLE_EQ(w.ZRDEP, 1.1);
    EXPECT_EQ(w.VDEPG, -1.0);
}

TEST_F(DepositionTest, GasScavenging)
{
    // The rate is proportional to FRACSAT / ZSUBP. The first two cases share their rain, so
    // 2.67732e-6 * 0.230219 * 1000 / 10 = 6.16368e-5. The remaining two reach the smaller
    // drop-size ranges.
    struct Case { double prate, zsubp, denom, fracsat, gscvrt; } cases[] = {
        {2.0, 1000.0, 1.000672, 1.0, 2.67732e-6},      // drops above 0.05 cm, capped
        {2.0, 10.0, 1.000672, 0.230219, 6.16368e-5},
        {0.1, 10.0, 1.0000469, 0.588842, 7.88752e-6},  // drops of 0.01 to 0.05 cm
        {1e-4, 0.001, 1.0000001, 0.00119887, 1.60596e-7},  // below 0.01 cm
    };
    w.TA = 290.0;
    w.NPD = 0;
    for (const Case& c : cases) {
        s->met.PRATE = c.prate;
        w.ZSUBP = c.zsubp;
        plumex::scavrat(*s, w);
        EXPECT_NEAR(w.DENOM, c.denom, 1e-6) << c.prate;
        EXPECT_NEAR(w.FRACSAT, c.fracsat, c.fracsat * 1e-5) << c.prate;
        EXPECT_NEAR(w.GSCVRT, c.gscvrt, c.gscvrt * 1e-5) << c.prate;
    }
    // Without rain the rate must be reset to 0 and not keep the last case's value.
    s->met.PRATE = 0.0;
    plumex::scavrat(*s, w);
    EXPECT_EQ(w.GSCVRT, 0.0);
}

TEST_F(DepositionTest, ParticleScavenging)
{
    particle_source();
    w.NPD = 2;
    w.PDIAM[1] = 30.0;
    w.VGRAV[1] = 0.03;
    w.TSTOP[1] = 3.0e-3;
    w.PDENS[1] = 1.5;
    // Runs before scavrat because it leaves per-size values such as SCHMIDT in w.
    plumex::vdp(*s, w);
    s->met.PRATE = 2.0;
    w.ZSUBP = 1000.0;
    plumex::scavrat(*s, w);
    EXPECT_NEAR(w.ECOLL[0], 0.4997985, 1e-6);
    // The rate in 1/s turned into a ratio: 3.211169e-4 * 3.6e6 * ZSUBP / PRATE, with 1000 m and 2
    // mm/h.
    EXPECT_NEAR(w.WASHOUT[0], 578010.44, 0.01);
    EXPECT_NEAR(w.PSCVRT[0], 3.211169e-4, 1e-9);
    EXPECT_NEAR(w.ECOLL[1], 0.8316618, 1e-6);
    // Both sizes meet the same drops, so the rates differ by the collection efficiencies alone:
    // 3.211169e-4 * 0.8316618 / 0.4997985 = 5.343367e-4.
    EXPECT_NEAR(w.PSCVRT[1], 5.343367e-4, 1e-9);
    s->met.PRATE = 0.0;
    plumex::scavrat(*s, w);
    // Both sizes are checked, as the arrays still hold the rainy hour's numbers before this call.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(w.ECOLL[i], 0.0);
        EXPECT_EQ(w.WASHOUT[i], 0.0);
        EXPECT_EQ(w.PSCVRT[i], 0.0);
    }
}

TEST_F(DepositionTest, ScavengingDebugLines)
{
    open_debug();
    s->ctl.DEBUG = true;
    w.TA = 290.0;
    s->met.IPCODE = 11;
    s->met.PRATE = 2.0;
    w.ZSUBP = 1000.0;
    // With no particle sizes the results block holds the gas rate alone, the same 2.67732e-6 as in
    // the first gas case.
    w.NPD = 0;
    plumex::scavrat(*s, w);
    EXPECT_EQ(debug_lines(), (std::vector<std::string>{
                                 "",
                                 " SUBR. SCAVRAT -- Inputs",
                                 " IPCODE =       11",
                                 " PRATE  = 0.200000E+01",
                                 " TA     = 0.290000E+03",
                                 " NPD    =        0",
                                 "",
                                 " SUBR. SCAVRAT -- Results",
                                 " GSCVRT (1/s)= 0.267732E-05",
                             }));
}

}  // namespace
