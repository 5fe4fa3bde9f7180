// The point-source trace of the debug files.
#include "plumex/plume/psrdeb.hpp"

#include "plumex/plume/debug_record.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/prime.hpp"

namespace plumex {

using F = DebugFormat;

namespace {

// The values of the two rows of a bi-Gaussian convective plume.
struct BiGaussian {
    // Pointers only: no text is copied, so each label has to outlive the call that prints it. The
    // string literals passed in debout do.
    const char* label1;
    const char* label2;
    // The heights and spreads with suffix 1 go to the first row and those with suffix 2 to the
    // second. szb is printed in both rows, while fsuby, fsubz and ueff serve the pair as a whole.
    // Values are filled in by position, so a change of order here must be repeated in debout.
    double he1, he2, sza1, sza2, vsz1, vsz2, sz1, sz2, szb, fsuby, fsubz, ueff;
};

}  // namespace

void initial_rise_record(const State& s, const SourceWork& src, ReceptorWork&, Sink& sink)
{
    dbg_rec(s, sink, s.fil.DBGUNT, F::initial_rise, {src.DHFQOR, src.UP, src.TGS});
}

// Takes the rise meteorology as an argument because stable_iteration works on passes that are not
// stored in the source. Both iterations call it before their convergence test, so the accepted
// pass is traced too.
void rise_pass_record(const State& s, Sink& sink, const RiseMet& r, int n, double old_rise, double new_rise, double zp)
{
    dbg_rec(s, sink, s.fil.DBGUNT, F::rise_pass, {n, old_rise, new_rise, zp, r.UP, r.TGP});
}

// stable_final_rise calls this after it has replaced DHFQOR by the mean of the last two estimates.
// With 100 and then 110 on the fifth pass, 105 is traced.
void final_rise_failed_record(const State& s, const SourceWork& src, ReceptorWork&, Sink& sink)
{
    dbg_rec(s, sink, s.fil.DBGUNT, F::final_rise_failed, {src.DHFQOR});
}

// The value is the mean of the last two estimates, before stable_iteration limits it by DHP1 and
// DHFQOR, so the rise finally used can be lower.
void rise_failed_record(const State& s, Sink& sink, double dhp)
{
    dbg_rec(s, sink, s.fil.DBGUNT, F::rise_failed, {dhp});
}

void hour_header_record(const State& s, const SourceWork& src, ReceptorWork&, Sink& sink)
{
    dbg_rec(s, sink, s.fil.DBGUNT, F::hour_header, {s.met.KURDAT, src.ZMIDMX});
}

void effective_set_up_record(const State& s, const SourceWork& src, ReceptorWork&, Sink& sink)
{
    dbg_rec(s, sink, s.fil.DBGUNT, F::effective_set_up, {src.DHCRIT, src.XFINAL, src.XMIXED, src.AFV});
}

void psrdeb(const State& s, const SourceWork& src, ReceptorWork&, Sink& sink)
{
    const int u = s.fil.DBGUNT;
    dbg_rec(s, sink, u, F::psrdeb_head, {s.met.KURDAT});
    dbg_rec(s, sink, u, F::psrdeb_source,
            {src.ISRC, src.QS, src.TS, src.VS, src.DS, src.FB, src.FM, src.HS, src.DHCRIT});
    dbg_rec(s, sink, u, F::psrdeb_met, {src.HS, src.WDIR, src.US, src.UP, src.SVS, src.SWS, src.TGS});
}

void meander_record(const State& s, const SourceWork&, ReceptorWork& w, Sink& sink, DebugFormat f, double fran,
                    const TypeValues& result)
{
    // No type number is passed to the record, so the order of the lines tells the output types
    // apart; fran is the same on each.
    for (int t = 0; t < s.opt.NUMTYP; ++t) {
        const auto k = static_cast<std::size_t>(t);
        dbg_rec(s, sink, s.fil.DBGUNT, f, {w.QORPAN[k], w.QORPLM[k], fran, result[k]});
    }
}

void component_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, bool lcoherent)
{
    const int u = s.fil.DBGUNT;
    // A convective plume is represented by the effective values of its direct part; those of the
    // indirect and penetrated parts are not traced here.
    const bool direct = plume_class(s, src) == PlumeClass::convective;
    dbg_rec(s, sink, u, F::component_source, {s.src.SRCID(src.ISRC).view()});
    dbg_rec(s, sink, u, F::component_head,
            {lcoherent ? "COHERENT PLUME COMPONENT" : "MEANDER COMPONENT", direct ? w.UEFFD : w.UEFF,
             direct ? w.SVEFFD : w.SVEFF, direct ? w.SWEFFD : w.SWEFF});
}

void output_type_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, OutputKind kind, int ityp,
                        double adj, double vdinp, double dryflux, double wetflux, double value)
{
    const int u = s.fil.DBGUNT;
    switch (kind) {
    case OutputKind::conc: dbg_rec(s, sink, u, F::type_conc, {ityp, adj, w.FOPT, w.CWRAP, w.CLIFT, w.D, value}); break;
    case OutputKind::depos: dbg_rec(s, sink, u, F::type_depos, {ityp, adj, vdinp, dryflux, wetflux, value}); break;
    case OutputKind::ddep: dbg_rec(s, sink, u, F::type_ddep, {ityp, adj, vdinp, dryflux, value}); break;
    case OutputKind::wdep:
        dbg_rec(s, sink, u, F::type_wdep, {ityp, adj, src.ZSUBP, s.met.PRATE, wetflux, value});
        break;
    }
}

// The values are matched by position, so this list must keep the member order of PlumeTerms.
PlumeTerms plume_terms(const ReceptorWork& w)
{
    return {w.FSUBY, w.FSUBYD, w.FSUBYN, w.FSUBY3, w.FSUBZ, w.FSUBZD, w.FSUBZN, w.FSUBZ3,
            w.CWRAP, w.CLIFT, w.FOPT, w.PHEE, w.D};
}

void debout(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double qtk, double chi)
{
    debout(s, src, w, sink, qtk, chi, plume_terms(w));
}

// Only the lateral, vertical and factor terms come from t; heights, spreads and wind speeds are
// still read from w, which must therefore hold the state that belongs to t.
void debout(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double qtk, double chi,
            const PlumeTerms& t)
{
    const int u = s.fil.DBGUNT;
    const double e1 = s.opt.EMIFAC(1);
    dbg_rec(s, sink, u, F::blank);
    // QORVAL and PRMVAL are shown for the first output type only, in keeping with e1, the factor
    // of type 1.
    dbg_rec(s, sink, u, F::receptor,
            {w.IREC, w.XR, w.YR, w.ZELEV, w.ZHILL, w.ZFLAG, w.X, w.Y, w.ZELEV - src.ZS, w.HCRIT, t.phee, t.fopt, t.d,
             e1 * t.cwrap, e1 * t.clift, w.QORVAL[0], w.PRMVAL[0]});
    dbg_rec(s, sink, u, F::plume_head);

    switch (plume_class(s, src)) {
    case PlumeClass::stable:
        dbg_rec(s, sink, u, F::gaussian_row,
                {src.PPF, qtk, w.HE, w.SYAMB, w.VSIGY, w.SYB, w.SY, t.fsuby, w.SZAMB, w.VSIGZ, w.SZB, w.SZSURF, w.SZ,
                 t.fsubz, chi});
        break;
    case PlumeClass::convective: {
        // The emission is split by the penetrated fraction: with PPF 0.25 and qtk 8, q is 6 and q3
        // below is 2. At PPF 1 the direct and indirect rows are left out, at PPF 0 the penetrated
        // row.
        const double q = (1.0 - src.PPF) * qtk;
        if (q > 0.0) {
            // The two rows of the direct or the indirect plume: its updraft
            // and downdraft parts.
            const auto rows = [&](const BiGaussian& p) {
                // The first row carries no lateral or vertical term and no concentration, since
                // these hold for both parts together and follow in the second row.
                dbg_rec(s, sink, u, F::first_row,
                        {p.label1, src.PPF, q, p.he1, w.SYAMB, w.VSIGY, w.SYB, w.SY, p.sza1, p.vsz1, p.szb, w.SZSURF,
                         p.sz1});
                dbg_rec(s, sink, u, F::second_row,
                        {p.label2, q, p.he2, w.SYAMB, w.VSIGY, w.SYB, w.SY, p.fsuby, p.sza2, p.vsz2, p.szb, w.SZSURF,
                         p.sz2, p.fsubz, q * e1 / p.ueff * p.fsuby * p.fsubz});
            };
            rows({" DIRECT #1", " DIRECT #2", w.HED1, w.HED2, w.SZAD1, w.SZAD2, w.VSZD1, w.VSZD2, w.SZD1, w.SZD2,
                  w.SZBD, t.fsubyd, t.fsubzd, w.UEFFD});
            rows({" INDIRECT1", " INDIRECT2", w.HEN1, w.HEN2, w.SZAN1, w.SZAN2, w.VSZN1, w.VSZN2, w.SZN1, w.SZN2,
                  w.SZBN, t.fsubyn, t.fsubzn, w.UEFFN});
        }
        const double q3 = src.PPF * qtk;
        if (q3 > 0.0) {
            // A zero effective wind speed gives a contribution of 0 instead of a division by zero.
            const double c3 = w.UEFF3 > 0.0 ? q3 * e1 / w.UEFF3 * t.fsuby3 * t.fsubz3 : 0.0;
            dbg_rec(s, sink, u, F::penetrated_row,
                    {src.PPF, q3, w.HE3, w.SYA3, w.VSY3, w.SYB3, w.SY3, t.fsuby3, w.SZA3, w.VSZ3, w.SZB3, w.SZ3,
                     t.fsubz3, c3});
        }
        break;
    }
    // The receptor line and the table heading are already written by now, so they appear without a
    // row beneath them.
    case PlumeClass::none: break;
    }
}

// Writes to PRMDBUNT, unlike the other records here, one block for each output type. The hour,
// source and receptor are repeated so that each block can be read alone; GAMFACT does not vary
// with the type.
void prime_blend_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink)
{
    using P = PrimeFormat;
    const int u = s.fil.PRMDBUNT;
    for (int t = 0; t < s.opt.NUMTYP; ++t) {
        const auto k = static_cast<std::size_t>(t);
        prm_rec(s, sink, u, P::blank);
        prm_rec(s, sink, u, P::aiaiai, {"YR/MN/DY/HR:     ", s.met.KURDAT, " ISRC: ", src.ISRC, " IREC: ", w.IREC});
        prm_rec(s, sink, u, P::empty);
        prm_rec(s, sink, u, P::ar, {" GAMFACT = ", w.GAMFACT});
        prm_rec(s, sink, u, P::ar, {" QORVAL  = ", w.QORVAL[k]});
        prm_rec(s, sink, u, P::ar, {" PRMVAL  = ", w.PRMVAL[k]});
        prm_rec(s, sink, u, P::ar, {" HRVAL   = ", w.HRVAL[k]});
        prm_rec(s, sink, u, P::blank);
    }
}

}  // namespace plumex
