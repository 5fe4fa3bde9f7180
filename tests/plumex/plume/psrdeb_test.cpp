// The point-source trace of the model debug file: the rise records, the
// source block and the receptor block.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../physics_fixture.hpp"
#include "plumex/input/srcindex.hpp"
#include "plumex/plume/prise.hpp"
#include "plumex/plume/psrdeb.hpp"

namespace {

using plumex_test::PhysicsTest;
using V = std::vector<std::string>;

// Checks the text of the point-source trace. A test puts known numbers into the work area w and
// the state s, calls one of the record writers, and compares what reached w.sink with the expected
// lines, blanks and empty lines included. The longer blocks are compared whole through
// debug_lines(). Tests that call a writer several times use records(), which empties the sink, and
// rows(), which counts lines by their label.
class PsrdebTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines below already work on s.
        PhysicsTest::SetUp();
        open_debug();
        // This hour is printed as it stands in the heading that SourceBlock expects.
        s->met.KURDAT = 21070112;
        // A failed allocation ends SetUp here as a fatal failure, so no test body runs on an array
        // without storage.
        ASSERT_TRUE(s->opt.EMIFAC.allocate({4}));
        plumex_test::output_types(s->opt, true, false, false, false);
    }
    // The lines of the records raised so far, which are then dropped.
    V records()
    {
        // One entry may hold several lines, so each text is split at its newlines. Empty lines
        // inside an entry are kept as empty strings, while a newline at the very end adds no
        // further line.
        V out;
        for (const auto& e : w.sink.entries()) {
            std::istringstream in(e.text);
            for (std::string l; std::getline(in, l);) out.push_back(l);
        }
        // Without this, a second call would return the earlier records again, and the counts in
        // the loop over the hours would grow from case to case.
        w.sink.clear();
        return out;
    }
    // The rows of the receptor block that begin with label.
    static long rows(const V& ls, const std::string& label)
    {
        // Searching backwards from position 0 can match only at the start of the line, so a label
        // further along a row is not counted. The leading blanks of a label are part of the match.
        return std::count_if(ls.begin(), ls.end(), [&](const std::string& l) { return l.rfind(label, 0) == 0; });
    }
};

}  // namespace

TEST_F(PsrdebTest, SourceBlock)
{
    // The numbers mostly differ from each other, so that a value printed in the wrong column shows
    // up.
    w.ISRC = 1;
    w.QS = 100.0;
    w.TS = 400.0;
    w.VS = 15.0;
    w.DS = 2.0;
    w.FB = 123.4;
    w.FM = 56.7;
    w.HS = 50.0;
    w.DHCRIT = 80.0;
    // Printed without decimals but with its point: 265.4 becomes "265.".
    w.WDIR = 265.4;
    // Both wind columns expect 3.00, so this row cannot tell the two speeds apart.
    w.US = w.UP = 3.0;
    w.SVS = 0.45;
    w.SWS = 0.21;
    w.TGS = 0.015;
    plumex::psrdeb(*s, w, w, w.sink);
    const V expected{
        std::string(80, '='),
        "",
        " YR/MN/DY/HR:  21070112",
        "",
        "        <----------------- SOURCE INFORMATION ---------------> FINAL PLUME",
        " SOURCE   QS    TS      VS     DS   BUOY FLUX  MOM FLUX   HS      RISE",
        "   #    (G/S)   (K)    (M/S)   (M)   (M4/S3)    (M4/S2)   (M)      (M)",
        "",
        "   1    100.0  400.0  15.00   2.00     123.4       56.7  50.0     80.0",
        "",
        "  VARIABLES AT      HEIGHT   WDIR   USCAL  URISE  SIGV   SIGW   DTHDZ ",
        "  STACK HEIGHT:       (M)    (DEG)  (M/S)  (M/S)  (M/S)  (M/S) (DEG/M)",
        "",
        "                      50.0   265.    3.00   3.00   0.45   0.21  0.0150",
        "",
    };
    EXPECT_EQ(debug_lines(), expected);
}

TEST_F(PsrdebTest, RiseRecords)
{
    // This value appears in two records, the initial estimate and the final failure, both times
    // rounded to 123.5.
    w.DHFQOR = 123.45;
    w.UP = 3.456;
    w.TGS = 0.0123;
    w.TGP = 0.0123;
    // Differs from DHFQOR, so that the two failure records cannot be taken for each other: the
    // second one must show 42.0.
    w.DHP = 42.04;
    plumex::initial_rise_record(*s, w, w, w.sink);
    plumex::rise_pass_record(*s, w.sink, plumex::rise_met(w), 3, 12.34, 15.0, 56.78);
    // Ten does not fit the single column of the pass number, so an asterisk takes its place, as
    // Fortran does with a field that overflows.
    plumex::rise_pass_record(*s, w.sink, plumex::rise_met(w), 10, 12.34, 15.0, 56.78);  // a tenth pass: one digit only
    plumex::final_rise_failed_record(*s, w, w, w.sink);
    plumex::rise_failed_record(*s, w.sink, w.DHP);
    const V expected{
        "",
        "     INITIAL PLUME RISE ESTIMATE:  DELH =  123.5 M; Uplume =  3.46 M/S; DTHDZ =  0.0123 DEG K/M",
        "",
        "     OPTH2 ITER. #3: OLD DELH =   12.3 M; NEW DELH =   15.0 M; MET LEVEL =   56.8 M; NEW Upl =  3.46 M/S; "
        "NEW DTHDZ =  0.0123 K/M",
        "",
        "     OPTH2 ITER. #*: OLD DELH =   12.3 M; NEW DELH =   15.0 M; MET LEVEL =   56.8 M; NEW Upl =  3.46 M/S; "
        "NEW DTHDZ =  0.0123 K/M",
        "",
        "     PLUME RISE ITERATION FAILED TO CONVERGE;  PLUME RISE SET AT  123.5 METERS.",
        "",
        "",
        "     OPTH2 ITERATION FAILED TO CONVERGE; PLUME RISE SET AT   42.0 METERS.",
        "",
    };
    EXPECT_EQ(debug_lines(), expected);
}

TEST_F(PsrdebTest, ReceptorBlock)
{
    stable_hour(300.0);
    w.HS = 35.0;
    w.IREC = 7;
    w.XR = 1234.5;
    w.YR = -250.26;
    // The DEL-Z column is the receptor elevation less the source elevation, 12.3 - 2.3 = 10.0; the
    // flagpole height of 1.5 is not added.
    w.ZELEV = 12.3;
    w.ZS = 2.3;
    w.ZHILL = 45.6;
    w.ZFLAG = 1.5;
    w.X = 800.04;
    w.Y = -20.07;
    w.HCRIT = 5.54;
    w.PHEE = 0.25;
    w.FOPT = 0.625;
    w.D = 1.0;
    // CWRAP and CLIFT are printed a million times larger, in micrograms: 1.5e-6 gives 0.1500E+01
    // and 2.5e-7 gives 0.2500E+00. QORVAL is printed unscaled, 1234.0 as 0.1234E+04.
    w.CWRAP = 1.5e-6;
    w.CLIFT = 2.5e-7;
    w.QORVAL[0] = 1234.0;
    w.QTK = 100.0;
    w.HE = 65.2;
    w.SYAMB = 10.1;
    w.SYB = 2.2;
    w.SY = 10.3;
    w.FSUBY = 0.0387;
    w.SZAMB = 5.1;
    w.SZB = 2.2;
    w.SZ = 5.6;
    w.FSUBZ = 1.2e-3;
    // The last argument is the concentration of the CHI column and is printed without scaling,
    // 345.6 as 0.3456E+03.
    plumex::debout(*s, w, w, w.sink, w.QTK, 345.6);
    const V expected{
        "",  // ( 1X )
        "  REC   REC-X    REC-Y    REC-Z    HILLHT  FLAGPL    DEL-X   DEL-Y  DEL-Z   HCRIT   PHEE  FOPT  DECAY   "
        "CWRAP      CLIFT      QORVAL    PRMVAL",
        "    #    (M)      (M)      (M)      (M)     (M)       (M)     (M)    (M)     (M)                       "
        "(UG/M3)    (UG/M3)    (UG/M3)",
        "",
        "    7   1234.5    -250.3    12.3     45.6     1.5     800.0   -20.1   10.0    5.5  0.250 0.625  1.000 "
        "0.1500E+01 0.2500E+00 0.1234E+04 0.0000E+00",
        "",
        "   PLUME   PART.  SOURCE  PLUME  <----- SIGMA-Y TERMS ----->   GAUSS.     <--------- SIGMA-Z TERMS "
        "-------->   GAUSS.",
        " COMPONENT PEN.     Q     HEIGHT  AMB.  DOWNW.  BUOY.  TOTAL   HORIZ.      AMB.  DOWNW.  BUOY.  SURF.  "
        "TOTAL   VERT.         CHI ",
        "   TYPE    FRAC.   (G/S)   (M)    (M)    (M)     (M)    (M)    TERM        (M)    (M)     (M)    (M)    "
        "(M)    TERM        (UG/M3)",
        " GAUSSIAN  0.000   100.00   65.2   10.1    0.0    2.2   10.3 0.3870E-01      5.1    0.0    2.2    0.0    "
        "5.6 0.1200E-02  0.3456E+03",
    };
    EXPECT_EQ(debug_lines(), expected);
}

TEST_F(PsrdebTest, ComponentRowsOfTheHour)
{
    w.HS = 35.0;
    w.QTK = 100.0;
    w.UEFFD = w.UEFFN = w.UEFF3 = 3.0;
    // The last four numbers are the expected row counts. In a convective hour a penetrated
    // fraction of 1 leaves the penetrated row alone, 0 gives two direct and two indirect rows, and
    // a value between, here 0.4, gives all five.
    struct Case {
        bool stable, unstable;
        double ppf;
        long gaussian, direct, indirect, penetrated;
    } cases[] = {
        {false, true, 1.0, 0, 0, 0, 1},
        {false, true, 0.0, 0, 2, 2, 0},
        {false, true, 0.4, 0, 2, 2, 1},
        {true, false, 0.0, 1, 0, 0, 0},
        {false, false, 0.0, 0, 0, 0, 0},  // neither stable nor convective
    };
    for (const Case& c : cases) {
        // Both flags are set in each case, because the last case needs them both false and must
        // not inherit one from the case before.
        s->met.STABLE = c.stable;
        s->met.UNSTAB = c.unstable;
        s->met.ZI = 500.0;
        w.PPF = c.ppf;
        plumex::debout(*s, w, w, w.sink, w.QTK, 1.0);
        const V ls = records();
        // The component heading is expected once in every case, even in the last, which has no
        // component row under it.
        EXPECT_EQ(rows(ls, "   PLUME   PART."), 1) << c.ppf;
        EXPECT_EQ(rows(ls, " GAUSSIAN "), c.gaussian) << c.ppf;
        EXPECT_EQ(rows(ls, " DIRECT #"), c.direct) << c.ppf;
        EXPECT_EQ(rows(ls, " INDIRECT"), c.indirect) << c.ppf;
        EXPECT_EQ(rows(ls, " PENETRATE"), c.penetrated) << c.ppf;
    }
    // A release at the mixing height of a convective hour is a Gaussian
    // plume.
    s->met.STABLE = false;
    s->met.UNSTAB = true;
    // Only the mixing height differs in effect from the second case above: PPF is still 0, but
    // with ZI equal to HS, both 35, the equality already counts as no longer below the mixing
    // height.
    s->met.ZI = w.HS;
    plumex::debout(*s, w, w, w.sink, w.QTK, 1.0);
    EXPECT_EQ(rows(records(), " GAUSSIAN "), 1);
}

TEST_F(PsrdebTest, ComponentHeadingAndOutputTypeBlocks)
{
    w.ISRC = 1;
    // The name comes out padded to eight characters, hence the two blanks after STACK1 in the
    // expected lines.
    plumex::set_source_id(*s, 1, "STACK1");
    w.HS = 35.0;
    s->met.ZI = 500.0;
    w.UEFF = 3.25, w.SVEFF = 0.5, w.SWEFF = 0.25;
    w.UEFFD = 4.5, w.SVEFFD = 0.75, w.SWEFFD = 1.5;
    // A stable hour shows the stable plume's values, a convective one the
    // direct plume's.
    s->met.STABLE = true;
    s->met.UNSTAB = false;
    // The last argument picks the name, true for COHERENT and false for MEANDER, while the
    // stability of the hour picks which set of values is shown.
    plumex::component_record(*s, w, w, w.sink, true);
    EXPECT_EQ(records(), (V{"", "", "SRCID: STACK1  ", "COHERENT PLUME COMPONENT   3.25   0.50   0.25"}));
    s->met.STABLE = false;
    s->met.UNSTAB = true;
    plumex::component_record(*s, w, w, w.sink, false);
    EXPECT_EQ(records(), (V{"", "", "SRCID: STACK1  ", "MEANDER COMPONENT   4.50   0.75   1.50"}));

    using plumex::OutputKind;
    w.FOPT = 0.5, w.CWRAP = 4.0, w.CLIFT = 0.25, w.D = 0.125;
    // The five numbers after the type index are ADJ, VDINP, DRYFLUX, WETFLUX and QOROUT. A 9.0
    // marks an argument that this kind of output does not print, so a 9 in the text would betray a
    // wrong line.
    plumex::output_type_record(*s, w, w, w.sink, OutputKind::conc, 1, 2.0, 9.0, 9.0, 9.0, 8.0);
    EXPECT_EQ(records(), (V{"", " ITYP = 1  CONC", " ADJ     =    2.0000000    ", " FOPT    =   0.50000000    ",
                            " CWRAP   =    4.0000000    ", " CLIFT   =   0.25000000    ",
                            " D       =   0.12500000    ", " QOROUT(ITYP) =    8.0000000    "}));
    w.ZSUBP = 500.0;
    s->met.PRATE = 1.5;
    // Small values change to exponent form, 3.0e-7 to 0.30000000E-06, whereas 2.0 stays in fixed
    // form followed by four blanks, like the G format of Fortran.
    plumex::output_type_record(*s, w, w, w.sink, OutputKind::wdep, 2, 2.0, 9.0, 9.0, 3.0e-7, 1.25e-3);
    EXPECT_EQ(records(), (V{"", " ITYP = 2  WDEP", " ADJ     =    2.0000000    ", " ZSUBP   =    500.00000    ",
                            " PRATE   =    1.5000000    ", " WETFLUX =   0.30000000E-06",
                            " QOROUT(ITYP) =   0.12500000E-02"}));
    // Total deposition shows the dry and the wet flux together, but neither ZSUBP nor PRATE,
    // although both are still set from the step before.
    plumex::output_type_record(*s, w, w, w.sink, OutputKind::depos, 2, 2.0, 0.5, 4.0, 0.25, 8.0);
    EXPECT_EQ(records(), (V{"", " ITYP = 2  DEPOS", " ADJ     =    2.0000000    ", " VDINP   =   0.50000000    ",
                            " DRYFLUX =    4.0000000    ", " WETFLUX =   0.25000000    ",
                            " QOROUT(ITYP) =    8.0000000    "}));
    // Dry deposition leaves out the WETFLUX line, so the 9.0 passed for it must not appear.
    plumex::output_type_record(*s, w, w, w.sink, OutputKind::ddep, 3, 2.0, 0.5, 4.0, 9.0, 8.0);
    EXPECT_EQ(records(), (V{"", " ITYP = 3  DDEP", " ADJ     =    2.0000000    ", " VDINP   =   0.50000000    ",
                            " DRYFLUX =    4.0000000    ", " QOROUT(ITYP) =    8.0000000    "}));
}
