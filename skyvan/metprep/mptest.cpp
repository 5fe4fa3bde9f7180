// The checks of a METPREP setup (mptest): the MESSAGES file, the stage's
// files and NWS anemometer height, whether onsite data are complete, the
// wind sectors and surface characteristics of both sets, and the final
// cloud-cover and temperature substitution switches for the data at hand.
#include <cmath>
#include <string>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/onsite/ostest.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/metprep/metprep.hpp"

namespace skyvan {

namespace {

constexpr int FORMAT = 6;  // the other keywords: MetprepKey
constexpr int REFLEVEL = 10;  // METHOD item
constexpr std::string_view MODNAM = "MPTEST";

struct Checks {
    State& s;

    // The text is laid out by a Fortran-style format into at most 120 characters before it goes to
    // errhdl under this module's name.
    void note(long long key, std::string_view path, std::string_view code, std::string_view fmt,
              std::initializer_list<platform::Value> items = {}) const
    {
        errhdl(s, key, path, code, MODNAM, common::write_text<120>(s.io.formats, fmt, items).view());
    }
    // Pathway numbers start at 1 and PATHSTAT at 0, hence the shift. Nothing in this unit clears
    // SETERR, so one failure on one pathway marks the whole setup.
    void fail(int ipath) const
    {
        s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)] = -1;
        s.run.SETERR = 1;
    }
    // The callers read 0 as keyword absent, 1 as in error and 2 as accepted.
    int status(int ipath, int ikey) const { return s.run.STATUS(ipath, ikey); }
};

// The words of one set's texts.
struct SetWords {
    std::string_view sector;  // "SECTOR" or "SECTOR2"
    std::string_view freq_sect;  // "FREC_SECT" or "FREC_SECT2"
    std::string_view check;  // "check surface characteristics keywords"
    std::string_view site_char;  // "SITE_CHAR" or "SITE_CHAR2"
    std::string_view which;  // "primary" or "secondary"
};

constexpr SetWords PRIMARY_WORDS{"SECTOR", "FREC_SECT", "check surface characteristics keywords", "SITE_CHAR", "primary"};
constexpr SetWords SECONDARY_WORDS{"SECTOR2", "FREC_SECT2", "check secondary surface characteristics keywords",
                                   "SITE_CHAR2", "secondary"};

// Directions are read as decimal values, so they are compared within 0.01 degree and not for
// equality.
bool same(float a, float b) { return std::fabs(a - b) <= 0.01F; }

std::string cat(std::string_view a, std::string_view b, std::string_view c = {})
{
    return std::string(a).append(b).append(c);
}

// The sectors and surface characteristics of one set; true when they are
// in error (E15 messages written).
bool check_set(const Checks& k, const SfcCharSet& c, const SetWords& w)
{
    bool error = false;
    // Writing a message and marking the set as bad go together here, so a check added below cannot
    // report an error and still let the set pass.
    const auto e15 = [&](long long key, std::string_view fmt, std::initializer_list<platform::Value> items) {
        k.note(key, "METPREP", "E15", fmt, items);
        error = true;
    };
    const int n = c.OSNWDS;
    // The order matters: the sector count must agree, be nonzero and fit the table before the last
    // branch uses n as an index into OSWDS.
    if (c.OSNSEC != n) {
        e15(0, "(A,I2,A,I2)", {cat(" Number of ", w.sector, "s expected = "), n, cat("; Number of ", w.sector, " keywords = "),
                               c.OSNSEC});
    } else if (n == 0) {
        e15(0, "(A)", {cat(" Number of sectors on ", w.freq_sect, cat(" keyword = 0; ", w.check))});
    } else if (n > SfcCharSet::SECTORS) {
        e15(0, "(A,I3,A,I2)", {cat(" Number of sectors on ", w.freq_sect, " keyword ("), n, ") exceeds maximum of ",
                               SfcCharSet::SECTORS});
    } else {
        // The sectors must close the circle: either 0 to 360, or the last ends where the first
        // starts. So 30-120 with 120-30 passes, while 0-180 with 180-350 gets the first message.
        // The third test is reached only when both ends are 360, because a start of 30 with an end
        // of 360 already meets the second.
        const float first = c.OSWDS(1, 1), last = c.OSWDS(n, 2);
        const std::string sec(w.sector);
        if (same(first, 0.0F) && !same(last, 360.0F)) {
            e15(0, "(A)", {" Start of 1st " + sec + " = 0; end of last " + sec + " .NE. 360"});
        } else if (!same(first, 0.0F) && !same(first, last)) {
            e15(0, "(A)", {" Start of 1st " + sec + " .NE. end of last " + sec});
        } else if (!same(first, 0.0F) && same(last, 360.0F)) {
            e15(0, "(A)", {" End of last " + sec + " = 360; start of 1st " + sec + " .NE. 0"});
        }
        // Neighbours must meet without gap or overlap, and each bad joint gets its own message. A
        // single sector has no joint to test.
        for (int i = 1; i < n; ++i) {
            if (std::fabs(c.OSWDS(i, 2) - c.OSWDS(i + 1, 1)) > 0.01F) {
                e15(0, "(A,I2,A,I2)", {" Last WD on " + sec + " ", i, " .NE. first WD on " + sec + " ", i + 1});
            }
        }
    }
    // One set of values is due for each sector in each period: 3 sectors and 4 periods need 12.
    // When the total differs, the loops name the pairs whose GOTCHR flag is not 1.
    if (n * c.OSNFRQ != c.OSNCHR) {
        e15(1, "(A,I2,A,I2,A)", {" Expected ", n * c.OSNFRQ, cat(" ", w.site_char, " keywords; "), c.OSNCHR, " processed."});
        for (int p = 1; p <= c.OSNFRQ; ++p) {
            for (int i = 1; i <= n; ++i) {
                if (c.GOTCHR(p, i) != 1) {
                    e15(2, "(A,I2,A,I2)", {" Inputs missing for period ", p, cat("; ", w.which, " sector "), i});
                }
            }
        }
    }
    return error;
}

// Cloud cover with measured insolation or the bulk-Richardson scheme:
// no substitution.
void no_cloud_substitution(const Checks& k, Metprep& m)
{
    // The note is written only when method 1 had asked for the substitution; the switch is turned
    // off below in either case.
    if (m.CCVRMETH == 1 && m.CCVRSUB == 1) {
        k.note(0, "METPREP", "W88", "(' CCVR_Sub not applicable for OS INSO or BULKRN/DELT data')");
    }
    m.CCVRSUB = 0;
}

// Both notes are reports only: fail is not called, so this unit does not mark the pathway as
// failed for them.
void insufficient_onsite(const Checks& k, const Stations& st, const Metprep& m)
{
    k.note(0, "METPREP", "W29", "(' ERROR: Insufficient ONSITE data for SBL calcuations!')");
    k.note(0, "METPREP", "W29", "('   OSSKY, NRAD, INSO, BULKRN: ',4(L4,2X))",
           {st.OSSKY, st.OSNRAD, st.OSINSO, m.STBBULKRN == 1});
}

// Onsite and NWS data.
void rule_a(const Checks& k, const Stations& st, Metprep& m)
{
    // A method of 1 means the switch was chosen in the setup and is kept. Otherwise each switch
    // follows the data: 0 when the onsite value exists, 1 when it does not. OSINSO or the bulk
    // scheme overrides even a chosen cloud switch.
    if (st.OSINSO || m.STBBULKRN == 1) {
        no_cloud_substitution(k, m);
    } else if (m.CCVRMETH != 1) {
        m.CCVRSUB = st.OSSKY ? 0 : 1;
    }
    if (m.TEMPMETH != 1) m.TEMPSUB = st.OSTT ? 0 : 1;
}

// Onsite data only.
void rule_b(const Checks& k, const Stations& st, Metprep& m)
{
    if (st.OSINSO || m.STBBULKRN == 1) {
        no_cloud_substitution(k, m);
        // OSINSO alone or the bulk scheme alone is not enough; they suffice together, or either
        // one with OSSKY or OSNRAD.
        if (!(st.OSSKY || st.OSNRAD || (st.OSINSO && m.STBBULKRN == 1))) insufficient_onsite(k, st, m);
    } else if (st.OSSKY) {
        if (m.CCVRMETH != 1) m.CCVRSUB = 1;
    } else if (!st.OSNRAD) {
        // With OSNRAD but no OSSKY neither branch is taken, and CCVRSUB keeps the value it came in
        // with.
        insufficient_onsite(k, st, m);
    }
    // Without OSTT the switch is left as it was, since there is no NWS temperature to turn to
    // here.
    if (st.OSTT && m.TEMPMETH != 1) m.TEMPSUB = 1;
}

}  // namespace

// A failed check does not end the routine, so one run reports errors from several pathways. SFDATA
// is only read here and must reflect the surface input before the call.
void mptest(State& s)
{
    const Checks k{s};
    Metprep& m = s.metprep;
    Stations& st = s.stations;

    // JOB.
    s.run.PATHSTAT[JOB - 1] = 0;
    int errors = 0;
    // Only keywords with status 1 are counted; absent ones add nothing. The MESSAGES keyword is
    // judged separately because it must have reached status 2.
    for (int key = 1; key <= NKEYS; ++key) errors += k.status(JOB, key) == 1 ? 1 : 0;
    const bool messages = k.status(JOB, MESSAGES) == 2;
    if (!messages) {
        k.note(0, "JOB", "E24", "(' MESSAGE FILE NOT DEFINED OR OPENED')");
        k.fail(JOB);
    }
    if (!messages || errors > 0) {
        k.note(0, "JOB", "   ", "(' SETUP ERROR(S) DETECTED FOR ',A10,' PATHWAY')", {common::fit(pathwd(JOB), 10)});
        k.fail(JOB);
    }

    // The stage's files and the NWS anemometer height.
    const auto required = [&](int key, std::string_view fmt) {
        // Only status 0 counts as missing here; a keyword that was seen but is in error passes
        // this test without a message.
        if (k.status(METPREP, key) != 0) return;
        k.note(0, "METPREP", "E12", fmt);
        k.fail(METPREP);
    };
    required(DATA, "(' MERGED MET INPUT FILE NOT DEFINED OR OPENED')");
    required(OUTPUT, "(' SURFACE MET OUTPUT FILE NOT DEFINED OR OPENED')");
    required(PROFILE, "(' PROFILE MET OUTPUT FILE NOT DEFINED OR OPENED')");
    // Item numbers start at 1. The height is demanded only when the REFLEVEL method is above 1.
    if (m.IMETH[REFLEVEL - 1] > 1) required(NWS_HGT, "(' NWS instrument height (NWS_HGT keyword) missing or invalid.')");

    // Onsite data.
    st.OSDATA = false;
    int ierr = 0;
    ostest(s, 3, ierr);
    const int read = k.status(ONSITE, READ), format = k.status(ONSITE, FORMAT);
    if (ierr == 1) {
        // OSDATA stays false after a failed onsite check, so the branches below treat the run as
        // one without onsite data.
        k.fail(ONSITE);
    } else if (read == 2 && format == 2) {
        st.OSDATA = true;
    } else if (read == 0 && format == 0 && m.REFSUBNWS == 0) {
        // Having no onsite keywords is an error only if NWS data may not stand in for them.
        k.note(0, "ONSITE", "E12", "(' NO ONSITE data & NOT substituting w/ NWS data.')");
        k.fail(ONSITE);
    }

    // Sectors and surface characteristics.
    const bool primary_error = check_set(k, s.sfchar.primary, PRIMARY_WORDS);
    bool secondary_error = false;
    // The second set counts only when both its sectors and its characteristics were accepted; one
    // without the other is treated as no second set.
    const bool two_sets = k.status(METPREP, FREQ_SECT2) == 2 && k.status(METPREP, SITE_CHAR2) == 2;
    // A superfluous second set earns a warning, not a failure, and its contents are then not
    // checked.
    const auto one_set = [&](std::string_view without) {
        if (two_sets) {
            k.note(0, "METPREP", "W15", "(A)",
                   {cat(" Two sets of surface characteristics but ", without, "; Only one set required - using first set.")});
        }
    };
    // The data at hand decide whether a second set is needed and which substitution rule applies.
    // With neither onsite nor surface data no branch runs and the switches stay as they were.
    if (st.OSDATA && st.SFDATA) {
        if (m.REFSUBNWS == 1) {
            if (!two_sets) {
                k.note(0, "METPREP", "E15", "(' Expected Secondary Surface Characteristics with SUBNWS option: "
                                            "Errors on input or none found.')");
                // This failure is recorded at once, since secondary_error stays false and would
                // not trigger the summary below.
                k.fail(METPREP);
            } else {
                secondary_error = check_set(k, s.sfchar.secondary, SECONDARY_WORDS);
            }
        } else {
            one_set("NO NWS subst");
        }
        rule_a(k, st, m);
    } else if (st.OSDATA) {
        one_set("NO SURFACE data");
        rule_b(k, st, m);
    } else if (st.SFDATA) {
        one_set("NO ONSITE data");
        // Without onsite data both switches default to on, unless method 1 fixed them.
        if (m.CCVRMETH != 1) m.CCVRSUB = 1;
        if (m.TEMPMETH != 1) m.TEMPSUB = 1;
    }

    // check_set writes messages but does not touch the run status, so its result has to be turned
    // into a METPREP failure here.
    if (primary_error || secondary_error) {
        k.note(0, "METPREP", "E29", "(' SETUP ERROR(S) DETECTED FOR ',A10,' PATHWAY')", {common::fit(pathwd(METPREP), 10)});
        k.fail(METPREP);
    }
}

// The METPREP header step copies nothing: the surface file's only header
// record is its header line, which the stage driver writes before the
// first day, and the profile file has no header.
void mphead(State&) {}

}  // namespace skyvan
