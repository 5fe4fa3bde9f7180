/*
 * Checks the ONSITE setup as a whole and derives the counts that the QA loop and the QAOUT writer
 * rely on. ostest walks the READ records in order, examine gathers their items into one Declared,
 * and tower sets that against the heights in OSHT. Findings go out through Note, whose fail also
 * sets the caller's ierr, while a plain note leaves it alone. autchk works on the NREAD that
 * ostest has just derived, and osqast tests the same count, so osqast has to come after ostest.
 * The levels that autchk marks steer the tower tests in osqack.
 */
#include "skyvan/onsite/ostest.hpp"

#include <array>
#include <cmath>
#include <string>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/onsite/cards.hpp"

namespace skyvan {

namespace {

// A message of the checks: key 0, pathway ipath's name.
struct Note {
    State& s;
    std::string_view modnam;
    std::string_view path = "JOB";
    // Null where only plain messages are sent, as in autchk; fail writes through it without a
    // test, so a Note that may fail needs the caller's ierr.
    int* ierr = nullptr;

    void operator()(std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items = {}) const
    {
        errhdl(s, 0, path, code, modnam, common::write_text<120>(s.io.formats, fmt, items).view());
    }
    // The message, and the check fails.
    void fail(std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items = {}) const
    {
        (*this)(code, fmt, items);
        *ierr = 1;
    }
};

// The count as stored, not clamped, so that ostest can see and report one above MAXITEM; a loop
// over the items has to bound it.
int items(const Onsite& o, int irec) { return o.OSDNUM[static_cast<std::size_t>(irec - 1)]; }

// Whether the FORMAT text is enclosed in parentheses or is the free form
// "*", judged on its fields as the runstream splitter finds them.
bool enclosed(State& s, std::string& fmt)
{
    // define splits the text into s.card, which is shared state, so the card is copied first and
    // put back before the return.
    const Card saved = s.card;
    define(s, IRECLN, fmt);
    const Card& c = s.card;
    bool good = false;
    if (c.NFLD > 0) {
        // IC1 and IC2 hold columns counted from 1. Only the first character of the first field and
        // the last of the last field are judged, so "(I2, F5.1)" passes however it is split;
        // parentheses in between are not matched.
        const char first = fmt[static_cast<std::size_t>(c.IC1[0] - 1)];
        const char last = fmt[static_cast<std::size_t>(c.IC2[static_cast<std::size_t>(c.NFLD - 1)] - 1)];
        good = (first == '(' && last == ')') || (c.NFLD == 1 && first == '*');
    }
    s.card = saved;
    return good;
}

// The declarations that ostest collects from the items: the levels with
// a height variable, the delta-T and date variables declared.
struct Declared {
    // Start values outside the levels in use: if no item carries a level above 0, hmax stays below
    // hmin, which tower tests for.
    int hmin = 900, hmax = 0;
    // Indexed by the level itself, hence the extra entry; entry 0 stays unused.
    std::array<bool, Onsite::MAXLEV + 1> height{};
    bool any_height = false;
    std::array<bool, 3> dt{};
    std::array<bool, 5> date{};
};

// The items of READ record irec.
void examine(State& s, const Note& note, int istage, int irec, Declared& d)
{
    Onsite& o = s.onsite;
    for (int j = 1; j <= items(o, irec); ++j) {
        const int v = o.OSDVAR(irec, j), l = o.OSDLEV(irec, j);
        if (v >= DT01 && v <= DT03) {
            ++o.NDT;
            d.dt[static_cast<std::size_t>(v - DT01)] = true;
        }
        if (is_date(v)) {
            ++o.NDATE;
            d.date[static_cast<std::size_t>(v - OSDY)] = true;
            if (irec != 1) note.fail("E27", "(' ONSITE Date & Time must be part of ','1st READ.')");
        }
        if (istage == 1 && v == OSMN && o.OSAVG == 1) {
            note("W22", "(' OSMN is specified on READ keyword,',' but OBS/HOUR = 1; OSMN variable will',' be ignored.')");
        }
        // Items without a level leave the bounds alone: levels 0, 1 and 3 give hmin 1 and hmax 3.
        if (l > 0) {
            d.hmin = std::min(d.hmin, l);
            d.hmax = std::max(d.hmax, l);
        }
        if (v == qa_number(HT) && l >= 1 && l <= Onsite::MAXLEV) {
            d.height[static_cast<std::size_t>(l)] = true;
            d.any_height = true;
        }
    }
}

// The tower levels: OSHEIGHTS against the levels on READ, or the levels
// on READ when OSHEIGHTS was not given.
void tower(State& s, const Note& note, const Declared& d)
{
    Onsite& o = s.onsite;
    // A positive NLEV means that heights were given by keyword. HTnn items then bring only a
    // warning, and the highest level on READ must equal NLEV: 3 heights with hmax 2 fail.
    if (o.NLEV > 0) {
        if (d.any_height) {
            note("W21", "(' OSHEIGHTS and HTnn both specified.',' OSHEIGHTS keyword will be used',"
                        "' and HTnn variables ignored.')");
        }
        if (d.hmax > o.NLEV) {
            note.fail("E27", "(' Fewer heights defined with OSHEIGHTS (',I3,') than data records READ (',I3,')')",
                      {o.NLEV, d.hmax});
        } else if (d.hmax < o.NLEV) {
            note.fail("E27", "(' More heights defined with OSHEIGHTS (',I3,') than data records READ (',I3,')')",
                      {o.NLEV, d.hmax});
        }
        const int n = std::min(o.NLEV, Onsite::MAXLEV);
        auto ht = [&](int l) { return o.OSHT[static_cast<std::size_t>(l - 1)]; };
        for (int k = 1; k < n; ++k) {
            // Neighbours must not descend by 0.05 or more. 10.0 followed by 2.0 fails here; 10.02
            // followed by 10.0 passes and is caught as a duplicate below.
            if (ht(k) >= ht(k + 1) + 0.05F) {
                note.fail("E27", "(' ONSITE height at level ',I3,' is ABOVE height at level ',I3)", {k, k + 1});
            }
        }
        // Each level is compared with all those below it, not just its neighbour, so 2.0, 10.0,
        // 2.0 is reported as a duplicate too.
        for (int j = 2; j <= n; ++j) {
            for (int k = j - 1; k >= 1; --k) {
                if (std::fabs(ht(j) - ht(k)) < 0.05F) {
                    note.fail("E27", "(' Duplicate ONSITE heights specified at ',F7.2,' meters!')", {ht(k)});
                }
            }
        }
        return;
    }
    if (d.hmin != 1) note.fail("E27", "(' Lowest ONSITE profile level referenced is: ',I3)", {d.hmin});
    if (d.hmax < d.hmin) {
        note.fail("E00", "(' PROGRAM LOGIC ERROR: ONSITE height indices ','HMAX < HMIN: ',2I6)", {d.hmax, d.hmin});
        return;
    }
    // The highest level found becomes the tower's level count, so every level from hmin up to it
    // needs its own height item; with levels 1 to 3 and no height for 2, the loop below fails
    // level 2.
    o.NLEV = d.hmax;
    note("I27", "(' Minimum and maximum ONSITE height level ','indices derived from data file are: ', 2I4)",
         {d.hmin, d.hmax});
    for (int l = d.hmin; l <= d.hmax; ++l) {
        if (!d.height[static_cast<std::size_t>(l)]) {
            note.fail("E27", "(' Height for ONSITE level ',I3,' in undefined.')", {l});
        }
    }
}

}  // namespace

void ostest(State& s, int istage, int& ierr)
{
    Onsite& o = s.onsite;
    ierr = 0;
    const Note note{s, "OSTEST  ", "JOB", &ierr};
    o.NDATE = 0;
    Declared d;
    const int read = s.run.STATUS(ONSITE, READ), format = s.run.STATUS(ONSITE, KEY_FORMAT);
    if (read == 0) {
        if (format != 0) note.fail("E27", "(' ERROR: ONSITE FORMATs defined, but READs undefined!')");
        return;
    }
    if (format == 0) return note.fail("E27", "(' ERROR: ONSITE READs defined, but FORMATs undefined!')");
    // Status 1 on either keyword ends the checks with ierr still 0; NDATE has been zeroed by now,
    // but NREAD and NDT keep their former values.
    if (read == 1 || format == 1) return;

    o.NREAD = 0;
    int nfmt = 0;
    for (int i = 1; i <= Onsite::MAXREAD; ++i) {
        // NREAD becomes the highest record index in use, not the number of records. READ 1 and 3
        // alone give 3, and the gap at 2 is reported when the loop below finds no items there.
        if (items(o, i) > 0) o.NREAD = i;
        if (!common::is_blank(o.OSFRMT[static_cast<std::size_t>(i - 1)])) nfmt = i;
    }
    if (o.NREAD < nfmt) {
        note.fail("E27", "(' Number of FORMAT keywords (', I2, ') for ','ONSITE data exceeds number of READ indices ','(',I2,').' )",
                  {nfmt, o.NREAD});
    }
    for (int i = 1; i <= o.NREAD; ++i) {
        const int n = items(o, i);
        std::string& fmt = o.OSFRMT[static_cast<std::size_t>(i - 1)];
        const bool has_format = !common::is_blank(fmt);
        if (n > Onsite::MAXITEM) {
            note.fail("E27", "(' Number of variables (', I2, ') for ONSITE ','record # ',I2,' exceeds maximum (',I2,')' )",
                      {n, i, Onsite::MAXITEM});
        } else if (n == 0 && has_format) {
            note.fail("E27", "(' FORMAT keyword specified but no READ ','variables for record index: ',I3)", {i});
        } else if (n == 0) {
            note.fail("E27", "(' No READ variables or FORMAT keyword specified ','for record index: ',I3)", {i});
        } else if (!has_format) {
            note.fail("E27", "(' FORMAT keyword has NOT been specified ','for ONSITE record (READ) index: ',I3)", {i});
        }
        if (has_format && !enclosed(s, fmt)) {
            note.fail("E27", "(' ONSITE data FORMAT error:',' Check parentheses for READ #: ',I2)", {i});
            s.io.put(s.message_unit(), "(I3,I3,1X,A)", {i, n, std::string_view(fmt)});
            return;
        }
        // Also sees failures from the FORMAT count and from earlier records, so after any of them
        // no further record is examined and the checks after the loop are not reached.
        if (ierr == 1) return;
        if (i == 1) o.NDT = 0;
        if (n <= Onsite::MAXITEM) examine(s, note, istage, i, d);
    }
    tower(s, note, d);

    // Delta-T: the heights of each declared pair.
    const int dtemp = s.run.STATUS(ONSITE, KEY_DELTA_TEMP);
    const bool any_dt = d.dt[0] || d.dt[1] || d.dt[2];
    if (dtemp == 0 && any_dt) {
        note("E27", "(' ONSITE deltaT # ',I2.2,' has no heights ','defined.')", {o.NDT});
    } else if (dtemp != 0) {
        // NDT counts the DT items, so a gap in their numbering shows up: DT01 with DT03 gives NDT
        // 2, and pair 2 fails as not declared.
        for (int j = 1; j <= std::min(o.NDT, Onsite::MAXDT); ++j) {
            if (!d.dt[static_cast<std::size_t>(j - 1)]) {
                note.fail("E27", "(' Heights for ONSITE deltaT # ',I2.2,' are defined, but not the data. ')", {j});
            }
        }
    }
    // Stops before OSMN, which is required only for sub-hourly data and is tested last.
    for (int v = OSDY; v <= OSHR; ++v) {
        if (!d.date[static_cast<std::size_t>(v - OSDY)]) {
            note.fail("E27", "(' ONSITE date/time is incomplete; no ',A4)", {vnames(v)});
        }
    }
    if (s.run.STATUS(ONSITE, KEY_THRESHOLD) == 0) {
        note.fail("E27", "(' ''THRESHOLD'' for ONSITE wind speed has not been ','defined.')");
    }
    // Needs the NREAD derived above. It runs even when ierr is already 1, and its own messages do
    // not change ierr.
    autchk(s);
    if (istage == 1 && ierr == 0 && !d.date[OSMN - OSDY] && o.OSAVG > 1) {
        note.fail("E27", "(' OSMN is NOT included on READ,',' but OBS/HOUR = ',I2,'; OSMN required',' for sub-hourly ONSITE data.')",
                  {o.OSAVG});
    }
}

void autchk(State& s)
{
    const Onsite& o = s.onsite;
    QaAudit& q = s.qaaudit;
    const Note note{s, "AUTCHK  ", "ONSITE"};
    // The clamp here and the bound on the items below keep the lookups inside the layout arrays
    // even when the stored counts are out of range.
    const int nread = std::clamp(o.NREAD, 0, Onsite::MAXREAD);
    // Calls f(level) for each item that declares variable v.
    auto declared = [&](int v, auto&& f) {
        bool found = false;
        for (int i = 1; i <= nread; ++i) {
            for (int j = 1; j <= std::min(items(o, i), Onsite::MAXITEM); ++j) {
                if (o.OSDVAR(i, j) != v) continue;
                found = true;
                f(o.OSDLEV(i, j));
            }
        }
        return found;
    };
    auto not_declared = [&](int v) {
        note("W20", "(1X,A4,' variable is not defined on READ ','keywords; therefore NOT included in QA audit.')",
             {vnames(v)});
        q.OSNOMS[static_cast<std::size_t>(v - 1)] = 0;
    };
    for (int v = HFLX; v <= TSKC; v = next_scalar(v)) {
        // The empty function is enough here, as only the answer whether v is declared at all
        // counts.
        if (q.os_flag(v) == 0 || declared(v, [](int) {})) continue;
        not_declared(v);
        q.os_flag(v) = 0;
    }
    for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
        if (q.os_flag(v) == 0) continue;
        const bool found = declared(v, [&](int l) {
            // A level outside the range is not marked, yet the variable still counts as declared
            // and brings no warning.
            if (l >= 1 && l <= QaAudit::OSLEVELS) q.OSVAUD(l, tower_var(v)) = 1;
        });
        // Unlike a scalar, the tower variable keeps its audit flag; no level is marked here, and
        // osqack passes over levels not marked in OSVAUD.
        if (!found) not_declared(v);
    }
}

void osqast(State& s, int& ierr)
{
    // No test returns early, so one call reports every missing keyword.
    ierr = 0;
    const Note note{s, "OSQAST  ", "JOB", &ierr};
    if (s.run.STATUS(ONSITE, DATA) != 2) note.fail("E27", "(' SUMMARY: ONSITE ''DATA'' keyword missing ','or in error.')");
    if (s.run.STATUS(ONSITE, QAOUT) != 2) note.fail("E27", "(' SUMMARY: ONSITE ''QAOUT'' keyword missing ','or in error.')");
    if (s.run.STATUS(ONSITE, LOCATION) != 2) {
        note.fail("E27", "(' SUMMARY: ONSITE ''LOCATION'' keyword missing ','or in error.')");
    }
    if (s.onsite.NREAD == 0) {
        note.fail("E27", "(' SUMMARY: ONSITE ''READ/FORMAT'' keywords not ','defined or in error.')");
    }
}

}  // namespace skyvan
