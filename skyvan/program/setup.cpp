/*
 * Reads the runstream line by line and routes each record: a pathway word switches the current
 * pathway, and other records go by keyword to that pathway's card routine. setup owns the loop and
 * the record number, setup_record handles one record, and close_setup finishes once reading stops.
 * They share s.card for the split record, s.pos for the current pathway and keyword, and SETERR,
 * which a bad record raises without stopping the loop, so that one run can report several errors.
 */
#include "skyvan/program/setup.hpp"

#include <string>

#include "common/text.hpp"
#include "skyvan/extract/sfcard.hpp"
#include "skyvan/extract/uacard.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/headers.hpp"
#include "skyvan/merge/merge.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "skyvan/onsite/cards.hpp"
#include "skyvan/program/checks.hpp"

namespace skyvan {

namespace {

constexpr std::string_view MODNAM = " SETUP  ";

// An integer in w columns, asterisks when it does not fit.
std::string iw(long long v, std::size_t w)
{
    std::string t = std::to_string(v);
    return t.size() > w ? std::string(w, '*') : std::string(w - t.size(), ' ') + t;
}

void message(State& s, long long key, std::string_view code, const std::string& text)
{
    errhdl(s, key, "JOB", code, MODNAM, text);
}

// W02 twice for a record whose copy runs beyond column 132.
void long_record(State& s, int kount, std::string_view copy)
{
    // Trailing blanks do not count. Past this test the copy is longer than IRECLN, which the
    // substr below needs, as a start beyond the end would throw.
    const std::size_t len = common::trimr(copy).size();
    if (len <= IRECLN || copy.starts_with("**")) return;
    message(s, kount, "W02",
            " Runstream image #" + iw(kount, 5) + " exceeds 132 characters! Errors may occur or information lost. RECL=" +
                iw(static_cast<long long>(len), 4));
    message(s, kount, "W02", "  Information beyond col 132: " + std::string(copy.substr(IRECLN, 70)));
}

// The card routine of the current pathway for the keyword record.
void card(State& s, int& kount, int& istage)
{
    // A separate copy, so that the text handed on does not change if a card routine reworks
    // s.card. The final 0 marks a runstream record, against the 1 that reapply passes.
    const std::string rec = s.card.RUNST;
    switch (s.pos.IPATH) {
    case JOB: jbcard(s, kount, rec); break;
    case UPPERAIR: uacard(s, kount, rec, istage, 0); break;
    case SURFACE: sfcard(s, kount, rec, istage, 0); break;
    case ONSITE: oscard(s, kount, rec, istage, 0); break;
    case MERGE: mrcard(s, kount, rec, istage, 0); break;
    case METPREP: mpcard(s, kount, rec); break;
    default: break;
    }
}

// A marked record of a file of pathway ipath applied again by its card
// routine (the keyword is in IKEY).
void reapply(State& s, int ipath, int kount, std::string_view card, int istage)
{
    int k = kount;
    // Any pathway other than the three named goes to the merge routine.
    switch (ipath) {
    case UPPERAIR: uacard(s, k, card, istage, 1); break;
    case SURFACE: sfcard(s, k, card, istage, 1); break;
    case ONSITE: oscard(s, k, card, istage, 1); break;
    default: mrcard(s, k, card, istage, 1); break;
    }
}


}  // namespace

void setup_record(State& s, int& kount, int& istage)
{
    Card& c = s.card;
    // A single word may be a pathway or a keyword without values: fdpath is tried first, and when
    // it gives 0 the record falls through to the keyword search.
    if (c.NFLD == 1) {
        int ipth = 0;
        fdpath(s, kount, c.RUNST1, ipth);
        if (ipth == -1) {
            message(s, kount, "E02", " ERROR DEFINING PATHWAY ON RECORD # " + iw(kount, 3));
            s.run.SETERR = 1;
            return;
        }
        if (ipth >= 1) {
            int& rec = s.run.PATHREC[static_cast<std::size_t>(ipth - 1)];
            // PATHREC goes from 0 to 2 on the first record and to 1 on a repeat, so 2 means
            // exactly one. A repeat leaves IPATH alone: the keywords after it still go to the
            // pathway that was current.
            if (rec == 0) {
                rec = 2;
                s.pos.IPATH = ipth;
                s.pos.PROCESSED = ipth;
                wrtcrd(s, kount, "   ", c.RUNST, s.units.DEV75);
            } else {
                rec = 1;
                message(s, kount, "E02", " DUPLICATE " + common::fit(pathwd(ipth), 10) + " PATHWAY RECORD");
                s.run.SETERR = 1;
            }
            return;
        }
    }
    fdkey(s, kount, c.RUNST1, s.pos.IKEY);
    if (s.pos.IKEY == 0) {
        // These are the first and last columns of the field, counted from 1: columns 4 to 9 give
        // substr(3, 6).
        const int c1 = c.IC1[0], c2 = c.IC2[0];
        const std::string field = c2 >= c1 ? c.RUNST1.substr(static_cast<std::size_t>(c1 - 1),
                                                             static_cast<std::size_t>(c2 - c1 + 1))
                                           : std::string();
        errhdl(s, kount, pathwd(s.pos.IPATH), "E03", MODNAM,
               std::string(c.NFLD == 1 ? " PATHWAY/KEYWORD UNKNOWN: " : " KEYWORD UNKNOWN: ") + a_edit(field, 20));
        s.run.SETERR = 1;
        return;
    }
    // Written before the card routine sees it, so a record with bad values is copied too, but one
    // with an unknown keyword is not.
    wrtcrd(s, kount, "   ", c.RUNST, s.units.DEV75);
    card(s, kount, istage);
}

void close_setup(State& s, int& istage)
{
    // A runstream that holds METPREP closes as a METPREP run whatever its
    // last pathway: the stage-file headers belong to runs without METPREP,
    // and unit 40 then holds the merged file METPREP reads.
    if (s.pos.IPATH != METPREP && istage != 3) {
        // hdproc comes first because the records it reapplies can change the statuses that test
        // reads; test in turn can set SETERR, which holds back the headers.
        hdproc(s, istage, reapply);
        test(s, istage);
        if (s.run.SETERR == 0) header(s, istage);
        return;
    }
    hdproc(s, istage, reapply);
    if (s.run.SETERR == 0) mptest(s);
    const Stations& m = s.stations;
    // One upper-air and one surface source are needed: OSMIX with OSDATA is enough, UADATA alone
    // is not. This runs even after an earlier error, so E80 can be reported as well.
    if (!((m.UADATA || m.OSMIX) && (m.SFDATA || m.OSDATA))) {
        auto tf = [](bool b) { return std::string(b ? "T" : "F") + "  "; };
        message(s, 0, "E80",
                " Input data are incomplete: UADATA, SFDATA, OSDATA, OSMIX:  " + tf(m.UADATA) + tf(m.SFDATA) +
                    tf(m.OSDATA) + tf(m.OSMIX));
        s.run.SETERR = 1;
    }
    if (s.run.SETERR == 0) mphead(s);
}

void setup(State& s, int& istage)
{
    s.run.PATHSTAT.fill(0);
    s.pos.IPATH = 1;
    s.io.put(s.units.IPRT, "(/'   Processing the Setup Information')");
    Card& c = s.card;
    std::string copy;
    int kount = 0;
    bool failed_before = false;
    for (;;) {
        // Counts comments, blank lines and failed reads too, so that the numbers in messages match
        // the lines of the runstream.
        ++kount;
        s.pos.IOSTA = 0;
        const platform::Status st = s.io.units.read_line(s.units.INUNIT, copy, 500);
        s.pos.IOSTA = static_cast<int>(st);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) {
            message(s, 0, "E01", " ERROR READING INPUT RUNSTREAM RECORD # " + iw(kount, 3));
            s.run.SETERR = 1;
            // A unit that fails twice running reads no further.
            if (failed_before) break;
            failed_before = true;
            continue;
        }
        failed_before = false;
        long_record(s, kount, copy);
        if (copy.starts_with("**")) continue;
        c.RUNST = common::fit(copy, IRECLN);
        c.RUNST1 = c.RUNST;
        define(s, IRECLN, c.RUNST1);
        if (c.NFLD == 0) continue;
        setup_record(s, kount, istage);
    }
    // The attempt that met the end was counted as well: with three lines the loop stops at kount 4
    // and reports 3.
    message(s, 0, "I19",
            " \"END OF FILE\" ON UNIT " + iw(s.units.INUNIT, 2) + " AFTER RECORD # " + iw(kount - 1, 3));
    close_setup(s, istage);
}

}  // namespace skyvan
