// Stage 1 on a DATA file that holds nothing to extract: empty, blank
// lines, or every record outside the XDATES window. No record is written
// for an hour or a sounding that does not exist, no QA message names one,
// and the stage fails with a message that says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/framework/state.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using Lines = std::vector<std::string>;

const std::string JOB = "JOB\n   REPORT report.out\n   MESSAGES messages.out\n";

// A two-level tower read once an hour, the window 1 to 3 July 2016.
const std::string TOWER = "ONSITE\n   DATA data.txt\n   QAOUT os.qa\n   XDATES 2016/7/1 TO 2016/7/3\n"
                          "   LOCATION TOWER1 39.51N 96.24W 0 405\n   THRESHOLD 0.3\n"
                          "   READ 1 OSYR OSMO OSDY OSHR TT01 WS01 WD01 TT02 WS02 WD02\n";
const std::string FIXED = "   FORMAT 1 (4I2,6F8.2)\n   OSHEIGHTS 10 60\n";
const std::string FREE = "   FORMAT 1 FREE\n   OSHEIGHTS 10 60\n";
// Four observations an hour of one level.
const std::string SUBHOURLY = "ONSITE\n   DATA data.txt\n   QAOUT os.qa\n   XDATES 2016/7/1 TO 2016/7/3\n"
                              "   LOCATION TOWER1 39.51N 96.24W 0 405\n   THRESHOLD 0.3\n   OBS/HOUR 4\n"
                              "   READ 1 OSYR OSMO OSDY OSHR OSMN TT01 WS01 WD01\n   FORMAT 1 FREE\n   OSHEIGHTS 10\n";

std::string hour(int mo, int dy, int hr)
{
    char line[80];
    std::snprintf(line, sizeof line, "16%02d%02d%02d   20.00    3.00  180.00   19.00    5.00  185.00\n", mo, dy, hr);
    return line;
}

const std::string UA = "UPPERAIR\n   EXTRACT ua.ext\n   QAOUT ua.qa\n   XDATES 2016/7/1 TO 2016/7/3\n"
                       "   LOCATION 99902 39.50N 96.25W 6\n";
const std::string SF = "SURFACE\n   EXTRACT sf.ext\n   QAOUT sf.qa\n   XDATES 2016/7/1 TO 2016/7/4\n";
const std::string SF_LOCAL = "   LOCATION 99901 39.50N 96.25W 0 400\n";

std::string onsite(long long key, const std::string& code, const std::string& routine, const std::string& text)
{
    const std::string k = key == 0 ? std::string(8, ' ') : common::right(std::to_string(key), 8);
    return k + " ONSITE     " + code + " " + common::fit(routine, 8) + ":" + text;
}

struct Case {
    std::string name;
    int path;              // the pathway's number
    std::string pathway;   // its records, DATA naming data.txt
    std::string data;      // the DATA file
    Lines outputs;         // its stage files, which must hold their header records only
    Lines messages;        // message lines the run must give
    std::string failure{};  // a part of an error line it must give, when not empty
};

TEST(StageOneWithoutData, NoRecordOfAnHourThatDoesNotExistAndTheStageFails)
{
    const std::string eof_too_soon = "EOF encountered too soon with ONSITE data.";
    auto eof_after = [](int n) {
        return onsite(0, "I59", "OSFILL", " EOF for ONSITE data after observation #:" + common::right(std::to_string(n), 8));
    };
    const std::vector<Case> cases = {
        {"ONSITE, an empty file", skyvan::ONSITE, TOWER + FIXED, "", {"os.qa"},
         {eof_after(1), onsite(1, "E56", "OSNEXT", " " + eof_too_soon)}},
        {"ONSITE, header records only", skyvan::ONSITE, TOWER + FIXED, "* a tower\n*** end of the header\n", {"os.qa"},
         {eof_after(1), onsite(1, "E56", "OSNEXT", " " + eof_too_soon)}},
        {"ONSITE, blank lines under a fixed layout", skyvan::ONSITE, TOWER + FIXED, "\n\n\n", {"os.qa"},
         {onsite(1, "W52", "OSFILL", " All date variables = 0 for record #      1; possible blank record. Treated as end-of-file."),
          eof_after(1), onsite(1, "E56", "OSNEXT", " " + eof_too_soon)}},
        // Three lines that do not read are passed over at the top; the
        // fourth read meets the end.
        {"ONSITE, blank lines under FREE", skyvan::ONSITE, TOWER + FREE, "\n\n\n", {"os.qa"},
         {eof_after(4), onsite(4, "E56", "OSNEXT", " " + eof_too_soon)}},
        {"ONSITE, every record before the window", skyvan::ONSITE, TOWER + FIXED, hour(6, 30, 23) + hour(6, 30, 24),
         {"os.qa"},
         {eof_after(3), onsite(3, "E56", "OSNEXT",
                               " No ONSITE hour within the XDATES window; first observation at (Yr,Mn,Dy,Hr):  16   6  30  23")}},
        {"ONSITE, every record after the window", skyvan::ONSITE, TOWER + FIXED, hour(7, 5, 1) + hour(7, 5, 2), {"os.qa"},
         {onsite(1, "E56", "OSNEXT",
                 " No ONSITE hour within the XDATES window; first observation at (Yr,Mn,Dy,Hr):  16   7   5   1")}},
        // Each observation at minute 0 ends an hour that none began.
        {"ONSITE, sub-hourly observations all at minute 0", skyvan::ONSITE, SUBHOURLY,
         "16 7 1 10 0 20.0 3.0 180.0\n16 7 1 11 0 21.0 4.0 190.0\n", {"os.qa"},
         {eof_after(3), onsite(3, "E56", "OSNEXT",
                               " No ONSITE hour: every observation has minute 0 with  4 OBS/HOUR; first at (Yr,Mn,Dy,Hr):"
                               "  16   7   1  10")}},
        {"UPPERAIR FSL", skyvan::UPPERAIR, UA + "   DATA data.txt FSL\n", "", {"ua.ext", "ua.qa"},
         {"         UPPERAIR   E31 GETFSL  : NO SOUNDINGS RETRIEVED; NO OTHER ERRORS",
          "         UPPERAIR   I39  UAEXT  :   0 SOUNDINGS EXTRACTED"}},
        {"UPPERAIR TD-6201", skyvan::UPPERAIR, UA + "   DATA data.txt 6201FB\n", "", {"ua.ext", "ua.qa"},
         {"         UPPERAIR   I39 GET620  : END-OF-FILE ENCOUNTERED",
          "         UPPERAIR   E31 GET620  : NO SOUNDINGS RETRIEVED; NO OTHER ERRORS",
          "         UPPERAIR   I39  UAEXT  :   0 SOUNDINGS EXTRACTED"}},
        {"SURFACE ISHD", skyvan::SURFACE, SF + "   DATA data.txt ISHD\n   LOCATION 99901 39.50N 96.25W 6 400\n", "",
         {"sf.ext", "sf.qa"},
         {"         SURFACE    I48 RDISHD  : End of file after record:                      0",
          "         SURFACE    I49 SFEXT   :     0 SURFACE records extracted"}},
        {"SURFACE CD-144", skyvan::SURFACE, SF + "   DATA data.txt CD144\n" + SF_LOCAL, "", {"sf.ext", "sf.qa"},
         {"         SURFACE    I49 GETSFC  : END-OF-FILE encountered",
          "         SURFACE    E41 GETSFC  : NO hourly observations retrieved",
          "         SURFACE    I49 SFEXT   :     0 SURFACE records extracted"}},
        {"SURFACE VOKSA", skyvan::SURFACE, SF + "   DATA data.txt VOKSA\n" + SF_LOCAL, "", {"sf.ext", "sf.qa"},
         {"         SURFACE    E41 GETSFC  : NO hourly observations retrieved"}},
        {"SURFACE TD-3280", skyvan::SURFACE, SF + "   DATA data.txt 3280FB\n" + SF_LOCAL, "", {"sf.ext", "sf.qa"},
         {"         SURFACE    E41 GETSFC  : NO hourly observations retrieved"}},
        // The header lines are missing: their own failure.
        {"SURFACE SAMSON", skyvan::SURFACE, SF + "   DATA data.txt SAMSON\n" + SF_LOCAL, "", {"sf.ext", "sf.qa"}, {},
         " SURFACE    E43 SETSAM "},
        {"SURFACE HUSWO", skyvan::SURFACE, SF + "   DATA data.txt HUSWO\n" + SF_LOCAL, "", {"sf.ext", "sf.qa"}, {},
         " SURFACE    E42 SETHUS "},
    };
    const fs::path dir = test_files::scratch_dir("skyvan");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir / "data.txt", c.data);
        const SkyvanRun run = run_skyvan(dir, JOB + c.pathway);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.state->run.PATHSTAT[static_cast<std::size_t>(c.path - 1)], -1);
        EXPECT_TRUE(has_line(run.screen, "              ***  SKYVAN Data Processing Finished UN-successfully ***"));
        for (const std::string& m : c.messages) EXPECT_TRUE(has_line(run.messages, m)) << m;
        if (!c.failure.empty()) {
            EXPECT_FALSE(holding(run.messages, c.failure).empty()) << c.failure;
        }
        // No quality-assessment message (class Q) on an hour or a sounding.
        for (const std::string& m : run.messages) EXPECT_FALSE(m.size() > 20 && m[20] == 'Q') << m;
        for (const std::string& f : c.outputs) {
            for (const std::string& line : read_lines(dir / f)) EXPECT_TRUE(line.starts_with("*")) << f << ": " << line;
        }
        if (c.path != skyvan::ONSITE) continue;
        EXPECT_EQ(read_lines(dir / "os.qa").back(), "*** EOH: END OF ON-SITE QA HEADERS");
        // The audit counts no hour.
        const skyvan::QaAudit& q = run.state->qaaudit;
        int counted = 0;
        for (int l = 1; l <= 2; ++l) {
            for (int j = 1; j <= skyvan::QaAudit::OSTOWER; ++j) {
                for (int k = 1; k <= 4; ++k) counted += q.OSAUD2(l, j, k);
            }
        }
        EXPECT_EQ(counted, 0);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace skyvan_test
