/*
 * Classifies one met hour as calm, missing or neither, then corrects some of its values in place.
 * metchk clears both flags first, because the checks only ever set them. metqa runs last: it reads
 * both flags to decide on some messages, and it overwrites values that the missing test looks at.
 */
#include "plumex/met/metchk.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/framework/record.hpp"
#include "plumex/met/dates.hpp"

namespace plumex {

namespace {

// The range warnings of metqa, with KURDAT as detail; none while the
// MAXDCONT pass replays its hours.
class Range {
public:
    explicit Range(State& s) : r_(s, "METQA") {}
    void warn(bool when, Code code) const
    {
        if (when && !r_.s.out.L_SKIPMESSAGES) r_.warning(code, kurdat());
    }
    void fatal(Code code) const { r_.fatal(code, kurdat()); }

private:
    Text<12> kurdat() const { return r_.detail("(I8.8)", {r_.s.met.KURDAT}); }
    Record r_;
};

}  // namespace

void metchk(State& s)
{
    Met& m = s.met;
    m.CLMHR = false;
    m.MSGHR = false;
    if (!s.opt.NOCHKD && !s.sz.EVONLY) chkdat(s);
    cmpdat(s);
    chkclm(s);
    if (!m.CLMHR) chkmsg(s);
    metqa(s);
}

void chkclm(State& s)
{
    Met& m = s.met;
    if (m.UREF != 0.0) return;
    m.CLMHR = true;
    if (s.out.L_SKIPMESSAGES) return;
    const Record r(s, "CHKCLM");
    r.info("440", r.detail("(I10.10)", {m.FULLDATE}));
}

void chkmsg(State& s)
{
    Met& m = s.met;
    const bool convective = m.OBULEN < 0.0;
    // ZICONV counts only when OBULEN is negative, so a stable hour with ZICONV at -999 is not
    // missing for that reason.
    const bool missing = m.UREF >= 90.0 || m.UREF < 0.0 ||
                         m.WDREF > 900.0 || m.WDREF <= -9.0 ||
                         m.TA > 900.0 || m.TA <= 0.0 ||
                         m.OBULEN < -99990.0 ||
                         (convective && (m.ZICONV > 90000.0 || m.ZICONV < 0.0)) ||
                         m.ZIMECH > 90000.0 || m.ZIMECH < 0.0 ||
                         m.USTAR < 0.0 || m.USTAR >= 9.0 ||
                         (m.WSTAR < 0.0 && m.OBULEN > -99990.0 && m.OBULEN < 0.0);
    if (missing) m.MSGHR = true;
}

void metqa(State& s)
{
    Met& m = s.met;
    const Range range(s);

    if (m.WDREF == 0.0) m.WDREF = 360.0;
    // The clamp keeps the loop within MXPLVL levels whatever NPLVLS holds.
    const int n = std::clamp(m.NPLVLS, 0, MXPLVL);
    for (int i = 0; i < n; ++i) {
        double& wd = m.PFLWD[static_cast<std::size_t>(i)];
        if (wd == 0.0) wd = 360.0;
    }
    // Directions of -9 or below and of 900 or above draw no warning: 365 warns, 999 does not.
    range.warn((m.WDREF > -9.0 && m.WDREF < 0.0) || (m.WDREF > 360.0 && m.WDREF < 900.0), "410");
    range.warn(m.UREF > -9.0 && m.UREF < 0.0, "420");
    range.warn(m.UREF > 30.0 && m.UREF < 90.0, "420");

    if (m.UREFHT > 100.0) {
        range.warn(true, "475");
    } else if (m.UREFHT < 0.001 && !m.CLMHR && !m.MSGHR && !s.out.L_SKIPMESSAGES) {
        range.fatal("474");
    }

    range.warn((m.TA > 0.0 && m.TA < 220.0) || (m.TA > 330.0 && m.TA < 900.0), "430");
    range.warn(m.USTAR > 4.0, "432");

    if (m.WSTAR > 4.0) {
        range.warn(true, "438");
    } else if (m.WSTAR == 0.0) {
        range.warn(true, "438");
        m.WSTAR = 0.001;
    }

    // An OBULEN of -0.4 becomes -1; one of 0 with a heat flux of 50 also becomes -1.
    if (std::abs(m.OBULEN) < 1.0) {
        range.warn(true, "439");
        if (m.OBULEN < 0.0) {
            m.OBULEN = -1.0;
        } else if (m.OBULEN > 0.0) {
            m.OBULEN = 1.0;
        } else {
            // The sign opposite to the heat flux's (+0 counts as positive).
            m.OBULEN = std::signbit(m.SFCHF) ? 1.0 : -1.0;
        }
    }

    // This must follow the OBULEN step, since an OBULEN of 0 set to -1 there makes the hour
    // convective here. A VPTGZI above 0.1 is reported but kept.
    if (m.ZICONV > 0.0 && m.OBULEN > -99990.0 && m.OBULEN < 0.0) {
        if (m.VPTGZI < 0.005) {
            range.warn(true, "441");
            m.VPTGZI = 0.005;
        } else if (m.VPTGZI > 0.1) {
            range.warn(true, "442");
        }
    }

    // The floor applies to calm and missing hours too, only without the warning.
    if (m.SFCZ0 < 0.0001) {
        range.warn(!m.MSGHR && !m.CLMHR, "435");
        m.SFCZ0 = 0.0001;
    }

    // Calm and missing hours also reach this total.
    if (m.PRATE < 0.0 || m.PRATE > 900.0) {
        m.PRATE = 0.0;
    } else {
        m.TOTAL_PRECIP += m.PRATE;
    }
}

}  // namespace plumex
