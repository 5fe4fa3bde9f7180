// The run-time result files: MAXIFILE, the short-term POSTFILE and
// QRNXFILE.
#include "plumex/hourloop/runfiles.hpp"

#include <cstdint>
#include <limits>

#include "platform/units.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/resfile.hpp"
#include "plumex/hourloop/postrec.hpp"

namespace plumex {

namespace {

// Slots of the IDCONC and QXCONC buffer of a period; write_buffer writes the whole of it, so it is
// called only when all 100 are filled.
constexpr int QRNX_BUFFER = 100;  // values of a QRNXFILE record pair
// The largest receptor and group that the QRNXFILE code keeps apart.
constexpr int QRNX_MAX_REC = 999, QRNX_MAX_GRP = 99;

// A 1-hour period whose hour was a calm or missing hour.
bool hour_not_modelled(const State& s, int iave)
{
    // CALCS belongs to the current hour alone, so it decides only a period that is that one hour;
    // for longer periods the answer is false whatever CALCS holds.
    return s.opt.KAVE(iave) == 1 && !s.hr.CALCS;
}

// The period's buffer as a pair of records, then empty.
bool write_buffer(State& s, int iave, int unit)
{
    Output& u = s.out;
    platform::RecordWriter codes, values;
    // Codes and values go into two records in the same slot order: the k-th value belongs to the
    // k-th code.
    for (int k = 1; k <= QRNX_BUFFER; ++k) {
        codes.i4(u.IDCONC(iave, k));
        values.r8(u.QXCONC(iave, k));
    }
    // Emptied before the writes, so the next value goes to slot 1 even after a failure. The chain
    // below stops at the first failed step, and the values are not written if the codes were not.
    u.IPAIR(iave) = 0;
    platform::Units& units = s.io.units;
    return platform::ok(units.write_record(unit, codes.bytes())) &&
           platform::ok(units.write_record(unit, values.bytes())) && platform::ok(units.flush(unit));
}

}  // namespace

void maxfil(State& s, int iave)
{
    if (hour_not_modelled(s, iave)) return;
    const Output& u = s.out;
    const Receptors& rc = s.rec;
    const Record r(s, "MAXFIL");
    platform::Status st = platform::Status::ok;
    // A format that cannot be had leaves fmt null and is reported only when a value reaches a
    // threshold.
    const platform::Format* fmt = s.io.format(u.THRFRM.view(), &st);
    const int kave = s.opt.KAVE(iave), date = s.met.KURDAT;
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        if (u.MAXFLE(g, iave) != 1) continue;
        const int unit = u.IMXUNT(g, iave);
        const double thresh = u.THRESH(g, iave);
        const auto value = s.res.AVEVAL.column(g, iave, 1);
        for (int i = 1; i <= rc.NUMREC; ++i) {
            const double v = value[static_cast<std::size_t>(i - 1)];
            // Written as a negation so that a NaN, which compares false, is skipped as well.
            if (!(v >= thresh)) continue;
            const platform::Value items[] = {kave,      s.grp.GRPID(g).view(), date, rc.AXR(i), rc.AYR(i),
                                             rc.AZELEV(i), rc.AZHILL(i), rc.AZFLAG(i), v};
            if (fmt == nullptr || !platform::ok(s.io.write(unit, *fmt, items))) {
                write_failed(r, "MAXFL", unit);
                return;
            }
        }
        if (!platform::ok(s.io.units.flush(unit))) {
            write_failed(r, "MAXFL", unit);
            return;
        }
        if (s.ctl.RSTSAV &&
            !reopen_append(r, unit, u.THRFIL(g, iave).view(), platform::Form::formatted, "MAXFL")) {
            return;
        }
    }
}

void postfl(State& s, int iave)
{
    const Output& u = s.out;
    const Record r(s, "POSTFL");
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        if (u.IPSTFL(g, iave) != 1) continue;
        PostBlock b;
        b.unit = u.IPSUNT(g, iave);
        b.text = u.IPSFRM(g, iave) == 1;
        b.label = s.opt.CHRAVE(iave).view();
        b.group = s.grp.GRPID(g).view();
        b.date = s.met.KURDAT;
        b.count = s.opt.KAVE(iave);
        b.field = s.met.KURDAT;
        // Holds g and iave by reference, so the block must be used within this pass of the loop.
        b.values = [&](int t) { return s.res.AVEVAL.column(g, iave, t); };
        if (!post_block(r, b, true)) return;
        // The reopened file must have the form of the records just written.
        const platform::Form form = b.text ? platform::Form::formatted : platform::Form::unformatted;
        if (s.ctl.RSTSAV && !reopen_append(r, b.unit, u.PSTFIL(g, iave).view(), form, "PSTFL")) return;
    }
}

void qrnxfl(State& s, int iave)
{
    Output& u = s.out;
    if (u.IQRNFL(iave) != 1) return;
    const int unit = u.IQXUNT(iave);
    const Record r(s, "QRNXFL");
    const int nrec = s.rec.NUMREC, ngrp = s.grp.NUMGRP;
    // Past these limits two codes could coincide: group 1 with receptor 1001 gives 2001, the code
    // of group 2 with receptor 1.
    if (nrec > QRNX_MAX_REC || ngrp > QRNX_MAX_GRP) {
        write_failed(r, "QRNFL", unit);
        return;
    }
    if (hour_not_modelled(s, iave)) return;
    const double emifac = s.opt.EMIFAC(1);
    // AVEVAL is compared in scaled units, so the threshold is multiplied by the emission factor;
    // the stored values are divided by it again below.
    const double t = u.QRNTHR(iave) * emifac;
    // Formed in 64 bits because met record 21475 already gives 2147500000, above the 4-byte limit
    // of 2147483647.
    const std::int64_t line = static_cast<std::int64_t>(s.met.ILINE) * 100000;
    const Array<double>& ave = s.res.AVEVAL;
    for (int i = 1; i <= nrec; ++i) {
        bool reached = false;
        for (int g = 1; g <= ngrp && !reached; ++g) reached = ave(i, g, iave, 1) >= t;
        if (!reached) continue;
        // Tests the code of the last group, the largest for this receptor, before any of the
        // receptor's values enters the buffer.
        if (line + ngrp * 1000LL + i > std::numeric_limits<std::int32_t>::max()) {
            write_failed(r, "QRNFL", unit);
            return;
        }
        for (int g = 1; g <= ngrp; ++g) {
            // IPAIR keeps its count between calls, so a part-filled buffer waits for later
            // periods, and the groups of one receptor may be split over two record pairs.
            const int k = ++u.IPAIR(iave);
            u.IDCONC(iave, k) = static_cast<int>(line + g * 1000LL + i);
            u.QXCONC(iave, k) = ave(i, g, iave, 1) / emifac;
            if (k == QRNX_BUFFER && !write_buffer(s, iave, unit)) {
                write_failed(r, "QRNFL", unit);
                return;
            }
        }
    }
}

}  // namespace plumex
