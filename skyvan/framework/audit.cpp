// The stage-1 QA audit: the table of what the quality assessment found for
// each audited upper-air, surface and onsite variable, the notes that the
// upper-air and surface QA left on the copy file, and the onsite tower
// heights filled in from the first hour of the data.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/report.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// Sets all counters to zero and switches on the checks that apply without an AUDIT record: the
// surface variables marked in their own table, and TT, WD and WS of the onsite data.
QaAudit::QaAudit()
{
    // Indexed by variable, height layer and outcome. The surface tables below need no layer:
    // SFAUDT counts whole values, SFAUD1 and SFAUD2 the two halves of the packed ones.
    UAAUDT.allocate({UALAYERS, UALAYERS, 4}, 0);
    for (auto* a : {&SFAUDT, &SFAUD1, &SFAUD2}) a->allocate({SFVARS, 4}, 0);
    OSAUDT.allocate({56, 4}, 0);
    OSVAUD.allocate({OSLEVELS, OSTOWER}, 0);
    OSAUD2.allocate({OSLEVELS, OSTOWER, 4}, 0);
    for (int v = SF_FIRST; v <= SF_LAST; ++v) {
        if (surface_variable(v).audit) SFAUD[sf(v)] = 1;
    }
    for (int t : {TT, WD, WS}) os_flag(qa_number(t)) = 1;
}

namespace {

// The packing factors of the surface variables 1 to 22 (5 to 13 are packed).
constexpr std::array<int, QaAudit::SFVARS> CONCAT = {1,    1,    1,    1,    100, 1000, 1000, 1000, 1000, 1000, 1000,
                                                     1000, 1000, 100,  100,  1,   1,    1,    1,    1,    1,    1};

// The four counters of a row.
struct Counts {
    int accepted = 0, missing = 0, below = 0, above = 0;
    // Missing values are part of the total, so they lower the accepted percentage.
    int total() const { return accepted + missing + below + above; }
};

// Writes the report section by section to irpt. The syntax-only setting and the state of DEV70 are
// taken once when the report starts, and the sections rely on them not changing while it is
// written.
struct Audit {
    State& s;
    int istage;
    int irpt;
    bool syntax_only;
    bool dev70_open;

    std::string text(std::string_view fmt, std::initializer_list<platform::Value> v)
    {
        return std::string(common::trimr(common::write_text<132>(s.io.formats, fmt, v).view()));
    }

    bool section_wanted(int ipath) const
    {
        const int st = s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)];
        return st == 2 || st == 3 || st == 6;
    }

    void status_box()
    {
        platform::Io& io = s.io;
        // A syntax-only run has no result to judge, so it leaves before the verdict on success.
        if (syntax_only) {
            io.put(irpt, "(' ')");
            io.put(irpt, "(18X,46('*'))");
            io.put(irpt, "(18X,'***   NO AUDIT; INPUT IMAGES CHECKED ONLY  ***')");
            io.put(irpt, "(18X,46('*'))");
            io.put(irpt, "(' ')");
            return;
        }
        // A failed write fails the run (PRCERR) without a pathway's status;
        // every file is flushed and checked first.
        write_failed(s, "AUDIT   ");
        bool failed = s.run.PRCERR != 0;
        // One negative pathway status is enough to fail the run, even when PRCERR is 0.
        for (int p : {JOB, UPPERAIR, SURFACE, ONSITE}) failed = failed || s.run.PATHSTAT[static_cast<std::size_t>(p - 1)] < 0;
        io.put(irpt, "(' ')");
        io.put(irpt, "(14X,56('*'))");
        io.put(irpt, failed ? "(14X,'***  SKYVAN Data Processing Finished UN-successfully ***')"
                            : "(14X,'***   SKYVAN Data Processing Finished Successfully   ***')");
        io.put(irpt, "(14X,56('*'))");
    }

    void no_trail(std::string_view label)
    {
        s.io.put(irpt, "(/5X,'THERE IS NO AUDIT TRAIL FOR ',A12)", {label});
    }

    // The column positions here must agree with the formats in row; a change of width in one needs
    // the same change in the other, for both the full and the syntax-only layout.
    void headings(std::string_view label)
    {
        platform::Io& io = s.io;
        if (syntax_only) {
            io.put(irpt, "(//1X,A12,43X,'|-----TEST VALUES-----|')", {label});
            io.put(irpt, "(56X,'MISSING',3X,'LOWER',3X,'UPPER')");
            io.put(irpt, "(58X,'FLAG',4X,'BOUND',3X,'BOUND')");
            return;
        }
        io.put(irpt, "(//1X,A12,9X,'|------VIOLATION SUMMARY------|',3X,'|-----TEST VALUES-----|')", {label});
        io.put(irpt, "(15X,'TOTAL',5X,'#',5X,'LOWER',2X,'UPPER',6X,'%',6X,'MISSING',3X,'LOWER',3X,'UPPER')");
        io.put(irpt, "(15X,'# OBS',2X,'MISSING',2X,'BOUND',2X,'BOUND',2X,'ACCEPTED',5X,'FLAG',4X,'BOUND',3X,'BOUND')");
    }

    void row(std::string_view name, const Counts& c, float missing, float lower, float upper)
    {
        if (syntax_only) {
            // A line of 40 dots takes the place of the counts, so the test values still stand
            // under their headings.
            s.io.put(irpt, "(7X,A4,3X,40('.'),1X,F8.1,',',F7.1,',',F7.1)", {name, missing, lower, upper});
            return;
        }
        const int total = c.total();
        // An empty row gives 0 percent instead of a division by zero; 90 accepted of 120 gives
        // 75.00.
        const float pct = total == 0 ? 0.0F : static_cast<float>(c.accepted) / static_cast<float>(total) * 100.0F;
        s.io.put(irpt, "(7X,A4,3X,I5,4X,I5,2X,I5,2X,I5,4X,F6.2,3X,F8.1,',',F7.1,',',F7.1)",
                 {name, total, c.missing, c.below, c.above, pct, missing, lower, upper});
    }

    void note()
    {
        platform::Io& io = s.io;
        io.put(irpt, "(' ')");
        io.put(irpt, "(1X,'NOTE: Test values were also multiplied by the same ','factors applied to the data')");
        io.put(irpt, "(7X,'(see Appendix B of the SKYVAN User''s Guide)')");
        io.put(irpt, "(' ')");
    }

    // The lines between the two records that hold marker on the copy
    // file, copied into the report; ipath names the pathway of an error.
    void supplement(std::string_view marker, int ipath)
    {
        if (syntax_only) return;
        platform::Io& io = s.io;
        const int dev70 = s.units.DEV70;
        if (!dev70_open) {
            io.put(irpt, "(2X,'SUPPLEMENTARY DATA ARE NOT AVAILABLE FOR PROCESSING')");
            return;
        }
        // The search starts at the top each time, since the upper-air and surface sections both
        // read this file and each must find its own marker.
        platform::ignore(io.units.rewind(dev70), "fails only on a refused write (recorded) or a closed unit");
        if (ipath == SURFACE) io.put(irpt, "(' ')");
        std::string rec;
        bool copying = false;
        for (;;) {
            const platform::Status st = io.units.read_line(dev70, rec, 80);
            if (st == platform::Status::end_of_file) {
                io.put(irpt, "(2X,'END-OF-FILE ON DEV70 BEFORE COMPLETING SUPPLEMENTAL',' INFORMATION')");
                return;
            }
            if (!platform::ok(st)) {
                const int iostat = static_cast<int>(st);
                io.put(irpt, "(2X,'ERROR READING DEV70 WHILE PROCESSING FOR SUPPLEMENTAL',' INFORMATION, IOSTAT= ',I8)",
                       {iostat});
                errhdl(s, 0, pathwd(ipath), "E20", "   AUDIT", text("(' ERROR READING DEV70, IOSTAT= ',I8)", {iostat}));
                return;
            }
            const bool mark = rec.find(marker) != std::string::npos;
            if (copying && mark) return;
            if (copying) io.put(irpt, "(A80)", {common::fit(rec, 80)});
            // Set after the copy above, so the opening marker line is not printed itself. The
            // second marker ends the search before it is copied.
            copying = copying || mark;
        }
    }

    void upper_air()
    {
        const QaAudit& q = s.qaaudit;
        constexpr std::string_view label = "   SOUNDINGS";
        int flags = 0;
        // The sum of the flags shows whether there is anything to report; with none set, the
        // section is reduced to the no-trail line.
        for (int v = 0; v < 10; ++v) flags += q.UAAUD[static_cast<std::size_t>(v)];
        if (flags == 0) {
            no_trail(label);
            return;
        }
        headings(label);
        std::array<std::string, QaAudit::UALAYERS> uahts;
        uahts[0] = "     SURFACE";
        for (int l = 2; l <= 9; ++l) {
            // The labels must follow the layer numbers that the QA assigns. With UAINC 500, layer
            // 3 is labelled 500 - 1000M, and a level at 700 m gets 700 / 500 + 2 = 3.
            uahts[static_cast<std::size_t>(l - 1)] = text("(I4,' - ',I4,'M')", {(l - 2) * q.UAINC, (l - 1) * q.UAINC});
        }
        uahts[9] = text("('     > ',I4,'M')", {8 * q.UAINC});
        for (int l = 1; l <= QaAudit::UALAYERS; ++l) {
            s.io.put(irpt, "(8X,A12)", {uahts[static_cast<std::size_t>(l - 1)]});
            // The surface layer has only the six stored variables, because the other four are
            // differences from a level below.
            for (int v = 1; v <= (l == 1 ? 6 : 10); ++v) {
                const std::size_t i = static_cast<std::size_t>(v - 1);
                if (q.UAAUD[i] != 1) continue;
                const Counts c{q.UAAUDT(v, l, 1), q.UAAUDT(v, l, 2), q.UAAUDT(v, l, 3), q.UAAUDT(v, l, 4)};
                // A variable that was not tested in this layer gets no row.
                if (c.total() == 0) continue;
                row(q.UAVAR[i], c, static_cast<float>(q.UAMISS[i]), static_cast<float>(q.UALB[i]),
                    static_cast<float>(q.UAUB[i]));
            }
        }
        note();
        supplement("$UAUA$", UPPERAIR);
    }

    void surface()
    {
        const QaAudit& q = s.qaaudit;
        headings("SURFACE DATA");
        // The third to fifth fields of a row come from the test values, but these four are the
        // counters in the order of Counts: accepted, missing, below, above.
        auto counts = [](const common::Array<int>& a, int v) { return Counts{a(v, 1), a(v, 2), a(v, 3), a(v, 4)}; };
        for (int v = 1; v <= QaAudit::SFVARS; ++v) {
            const std::size_t i = static_cast<std::size_t>(v - 1);
            if (q.SFAUD[i] != 1) continue;
            // The surface names follow the first 29 entries of the name table, so variable 1 is
            // entry 30.
            const std::string_view name = vnames(29 + v);
            const int miss = q.SFMISS[i], lower = q.SFLB[i], upper = q.SFUB[i];
            if (v < 5 || v > 13) {
                row(name, counts(q.SFAUDT, v), static_cast<float>(miss), static_cast<float>(lower),
                    static_cast<float>(upper));
                continue;
            }
            const int f = CONCAT[i];
            // Splits a packed test value the way the data are packed: with f 1000, 12345 gives 12
            // and 345. Integer division cuts toward zero, so a negative value gives halves that
            // are negative or zero.
            auto part = [f](int t, bool first) { return static_cast<float>(first ? t / f : t - t / f * f); };
            // A packed variable takes two rows, one for each half. The four-letter name is shared
            // between them, with the last two letters set in by two columns: ABCD becomes AB and
            // then CD.
            row(std::string(name.substr(0, 2)) + "  ", counts(q.SFAUD1, v), part(miss, true), part(lower, true),
                part(upper, true));
            row("  " + std::string(name.substr(2, 2)), counts(q.SFAUD2, v), part(miss, false), part(lower, false),
                part(upper, false));
        }
        note();
        supplement("$SFSF$", SURFACE);
    }

    // The tower height of level l filled in from hour 1 of the data when
    // it is missing or 0; ierr 1 when it is lower than the level below.
    void fill_height(int l, int& ierr)
    {
        Onsite& o = s.onsite;
        const float miss = o.tower_missing(HT);
        float& h = o.OSHT[static_cast<std::size_t>(l - 1)];
        // A height that is already set is kept and is not compared with the level below; the order
        // check further down applies to heights taken from the data.
        if (!(std::fabs(h - miss) < 0.01F || h == 0.0F)) return;
        const float x = o.OSVOBS(1, l, HT);
        if (std::fabs(x - miss) <= 0.01F || x == 0.0F) {
            // Hour 1 has no height either, so the missing code is replaced by 0 and is not printed
            // as a height.
            h = 0.0F;
            return;
        }
        // h refers to the entry in OSHT, so the new height stays in the shared state after the
        // report. It is kept even when the order check then sets ierr.
        h = x;
        const float below = l > 1 ? o.OSHT[static_cast<std::size_t>(l - 2)] : 0.0F;
        if (l > 1 && below > x) {
            errhdl(s, 0, "ONSITE", "E27", "   AUDIT",
                   text("(' ONSITE height level ',I2,' is lower ','than level ',I2,'; ',F7.2,' vs. ',F7.2)",
                        {l, l - 1, h, below}));
            ierr = 1;
        }
    }

    void onsite(bool continued, int& ierr)
    {
        platform::Io& io = s.io;
        Onsite& o = s.onsite;
        const QaAudit& q = s.qaaudit;
        // When an earlier section was printed, the onsite part starts a new page with its own
        // banner and status box, and the result in that box is worked out afresh.
        if (continued) {
            io.put(irpt, "(/10X,'THE AUDIT IS CONTINUED ON THE NEXT PAGE')");
            ++s.pos.PAGENO;
            banner(s, s.pos.PAGENO, istage, VERSN, irpt);
            status_box();
            io.put(irpt, "(//19X,'**** SUMMARY OF THE QA AUDIT, CONTINUED ****')");
        }
        // The missing code and bounds of TSKC are kept in OSQATS and must be copied into OSQA
        // before the rows are printed, since row takes places 2 to 4 from there.
        for (int k = 2; k <= 4; ++k) o.OSQA(int{TSKC}, k) = o.OSQATS[static_cast<std::size_t>(k - 1)];
        auto counts = [&](int v) { return Counts{q.OSAUDT(v, 1), q.OSAUDT(v, 2), q.OSAUDT(v, 3), q.OSAUDT(v, 4)}; };
        std::vector<int> scalars;
        // The scalars are numbered by next_scalar and not by steps of 1. The list is built once so
        // that the flag sum and the rows cover the same variables.
        for (int v = HFLX; v <= TSKC; v = next_scalar(v)) scalars.push_back(v);
        int flags = 0;
        for (int v : scalars) flags += q.OSAUD[static_cast<std::size_t>(v - 1)];
        if (flags == 0) {
            no_trail("SITE SCALARS");
        } else {
            headings("SITE SCALARS");
            for (int v : scalars) {
                if (q.OSAUD[static_cast<std::size_t>(v - 1)] != 1) continue;
                row(vnames(v), counts(v), o.OSQA(v, 2), o.OSQA(v, 3), o.OSQA(v, 4));
            }
        }
        // One flagged variable at one level is enough for the vector section to be printed.
        int tower = 0;
        for (int l = 1; l <= QaAudit::OSLEVELS; ++l) {
            for (int j = 1; j <= QaAudit::OSTOWER; ++j) tower += q.OSVAUD(l, j);
        }
        if (tower == 0) {
            no_trail("SITE VECTORS");
            return;
        }
        headings("SITE VECTORS");
        for (int l = 1; l <= std::min(o.NLEV, Onsite::MAXLEV); ++l) {
            // The levels must be filled from the bottom up, because each one is compared with the
            // height below it. The height line is printed even when no variable is flagged at that
            // level.
            fill_height(l, ierr);
            io.put(irpt, "(2X,F8.2,' M')", {o.OSHT[static_cast<std::size_t>(l - 1)]});
            for (int j = 1; j <= QaAudit::OSTOWER; ++j) {
                if (q.OSVAUD(l, j) != 1) continue;
                const Counts c{q.OSAUD2(l, j, 1), q.OSAUD2(l, j, 2), q.OSAUD2(l, j, 3), q.OSAUD2(l, j, 4)};
                // Flags and counters use the tower index j, while names and test values use the
                // number that qa_number gives for it.
                const int v = qa_number(j);
                row(vnames(v), c, o.OSQA(v, 2), o.OSQA(v, 3), o.OSQA(v, 4));
            }
        }
    }
};

}  // namespace

// Writes the whole report in a fixed order: banner, status box, upper air, surface, onsite. ierr
// becomes 1 only through a tower height below the level under it, and the report is still finished
// in that case.
void audit(State& s, int& istage, int& ierr)
{
    ierr = 0;
    Audit a{s, istage, s.report_unit(), s.run.STATUS(JOB, CHK_SYNTAX) > 0, s.io.units.is_open(s.units.DEV70)};
    ++s.pos.PAGENO;
    banner(s, s.pos.PAGENO, istage, VERSN, a.irpt);
    a.status_box();
    s.io.put(a.irpt, "(//24X,'**** SUMMARY OF THE QA AUDIT ****')");
    const bool ua = a.section_wanted(UPPERAIR), sf = a.section_wanted(SURFACE);
    if (ua) a.upper_air();
    if (sf) a.surface();
    // The onsite section moves to a new page only when upper air or surface was reported before
    // it; otherwise it follows on the first page.
    if (a.section_wanted(ONSITE)) a.onsite(ua || sf, ierr);
    s.io.put(a.irpt, "(/5X,'THIS CONCLUDES THE AUDIT TRAIL')");
}

}  // namespace skyvan
