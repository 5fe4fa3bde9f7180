/*
 * Drives mptest, the check of a METPREP set-up after its records have been taken in. A test builds
 * the state through the record routines or by setting fields directly, calls mptest, and compares
 * the message lines, PATHSTAT and SETERR with what it expects. Several tests call mptest
 * repeatedly on one state, changing a few fields in between. The messages pile up over those
 * calls, so an expected list holds the lines of the calls in order. The last test sends a run
 * stream with a sector gap through the whole program.
 */
#include <string>
#include <vector>

#include "skyvan/metprep/metprep.hpp"
#include "skyvan/metprep/mpout.hpp"
#include "skyvan/metprep/sfchar.hpp"
#include "skyvan/onsite/cards.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::JOB;
using skyvan::METPREP;
using skyvan::ONSITE;

// Key numbers used as the second index of run.STATUS: FORMAT with the ONSITE pathway, the other
// four with METPREP.
constexpr int FORMAT = 6, PROFILE = 27, NWS_HGT = 29, FREQ_SECT2 = 30, SITE_CHAR2 = 31;

// An MPTEST message line.
std::string line(int key, const std::string& path, const std::string& code, const std::string& text)
{
    // The key fills eight columns, blank for key 0. Seven blanks go before the number, so only a
    // one-digit key keeps the later columns in place.
    std::string k = key == 0 ? std::string(8, ' ') : std::string(7, ' ') + std::to_string(key);
    std::string p = path;
    // Pads the pathway name to ten columns; a longer name would be cut.
    p.resize(10, ' ');
    return k + " " + p + " " + code + " MPTEST  :" + text;
}

// Follows the errors of the primary sectors, of SITE_CHAR and of the joints of the secondary
// sectors. The E12 lines for files and instrument height come without it.
const std::string E29 = line(0, "METPREP", "E29", " SETUP ERROR(S) DETECTED FOR METPREP    PATHWAY");

// Starts each test from a set-up that lacks only its surface characteristics, so that a test which
// adds one closed set of sectors passes mptest without a message.
class MptestTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        // In these tests status 2 is a record accepted, 1 one refused and 0 one never given.
        for (int key : {int{skyvan::DATA}, int{skyvan::OUTPUT}, PROFILE}) s->run.STATUS(METPREP, key) = 2;
        s->pos.IPATH = METPREP;
        s->stations.SFDATA = true;
        s->metprep.REFSUBNWS = 1;
        s->metprep.IMETH[9] = 3;  // REFLEVEL SUBNWS
        s->run.STATUS(METPREP, NWS_HGT) = 2;
    }
    using Routine = void (*)(skyvan::State&, int, std::string_view, int&);
    // Records of one set, each accepted.
    void set(Routine freq, Routine sect, Routine chr, const std::string& frequency, const std::vector<std::string>& sectors,
             int periods, const std::string& suffix = "")
    {
        // The sector count on FREQ_SECT is taken from the list, so the two agree by construction;
        // a test that needs a mismatch must alter the state afterwards. The suffix "2" turns each
        // keyword into that of the secondary set.
        feed("FREQ_SECT" + suffix + " " + frequency + " " + std::to_string(sectors.size()));
        int st = 0;
        freq(*s, 1, s->card.RUNST1, st);
        // A failed ASSERT leaves only this function: the test is marked failed, but its body goes
        // on to call mptest with a partial set.
        ASSERT_EQ(st, 2);
        for (std::size_t i = 0; i < sectors.size(); ++i) {
            feed("SECTOR" + suffix + " " + std::to_string(i + 1) + " " + sectors[i]);
            sect(*s, 2, s->card.RUNST1, st);
            ASSERT_EQ(st, 2) << sectors[i];
        }
        // One SITE_CHAR record for each pair of period and sector: 3 periods of 2 sectors make 6
        // records.
        for (int p = 1; p <= periods; ++p) {
            for (std::size_t i = 1; i <= sectors.size(); ++i) {
                feed("SITE_CHAR" + suffix + " " + std::to_string(p) + " " + std::to_string(i) + " 0.2 1.0 0.1");
                chr(*s, 3, s->card.RUNST1, st);
                ASSERT_EQ(st, 2);
            }
        }
    }
    void primary(const std::vector<std::string>& sectors, const std::string& frequency = "ANNUAL", int periods = 1)
    {
        set(skyvan::sfccrd, skyvan::seccrd, skyvan::chrcrd, frequency, sectors, periods);
    }
    void secondary(const std::vector<std::string>& sectors)
    {
        set(skyvan::sfccrd2, skyvan::seccrd2, skyvan::chrcrd2, "ANNUAL", sectors, 1, "2");
        // The record routines were called directly, so the statuses of the secondary keywords are
        // set by hand.
        s->run.STATUS(METPREP, FREQ_SECT2) = 2;
        s->run.STATUS(METPREP, SITE_CHAR2) = 2;
    }
    // An onsite layout as a merged file's header records give it, each
    // record accepted; the tests set the flag of an onsite temperature
    // (READ's TT01) themselves.
    void onsite()
    {
        int k = 1;
        // READ names seven variables and the format has seven fields to match, four of I2 and
        // three of F5.1.
        for (const std::string rec : {"READ 1 OSYR OSMO OSDY OSHR TT01 WD01 WS01", "FORMAT 1 (4I2,3F5.1)",
                                      "OSHEIGHTS 10.0", "THRESHOLD 0.5"}) {
            feed(rec);
            // The keyword is looked up first and its number left in pos.IKEY, since oscard is not
            // handed the key as an argument.
            skyvan::fdkey(*s, k, s->card.RUNST1, s->pos.IKEY);
            skyvan::oscard(*s, k, s->card.RUNST, 3, 1);
        }
        ASSERT_EQ(s->run.STATUS(ONSITE, skyvan::READ), 2);
        ASSERT_EQ(s->run.STATUS(ONSITE, FORMAT), 2);
        s->stations.OSTT = false;
    }
    // Pathways are numbered from 1 and PATHSTAT from 0. The value is -1 after an error and 0 when
    // mptest finds nothing wrong.
    int metprep_status() const { return s->run.PATHSTAT[METPREP - 1]; }
};

TEST_F(MptestTest, SectorsThatCloseAndJoin)
{
    // Both sets close the circle: the first runs from 0 to 360, the second crosses north and ends
    // at 30, where it began.
    for (const auto& sectors : std::vector<std::vector<std::string>>{{"0 90", "90 180", "180 360"}, {"30 180", "180 30"}}) {
        // Clears the sectors of the case before, which would otherwise still be there when the
        // next set is fed.
        s->sfchar = {};
        primary(sectors);
        skyvan::mptest(*s);
        EXPECT_EQ(metprep_status(), 0);
    }
    EXPECT_EQ(s->run.SETERR, 0);
    EXPECT_TRUE(messages().empty());
    // NWS data only, no METHOD CCVR or TEMP: both substitutions on.
    EXPECT_EQ(s->metprep.CCVRSUB, 1);
    EXPECT_EQ(s->metprep.TEMPSUB, 1);
    EXPECT_FALSE(s->stations.OSDATA);
}

TEST_F(MptestTest, SectorGapsAndClosure)
{
    // The circle closes from 0 to 360, so the gap between 240 and 250 is the only error.
    primary({"0 120", "120 240", "250 360"});
    skyvan::mptest(*s);
    EXPECT_EQ(metprep_status(), -1);
    EXPECT_EQ(s->run.SETERR, 1);
    s->sfchar = {};
    // The sectors join at 180, but the last ends at 350 and the first starts at 10. As the start
    // is not 0, the general closure message is expected, not the one that asks for 360.
    primary({"10 180", "180 350"});
    skyvan::mptest(*s);
    s->sfchar = {};
    // Two errors in one set: a start at 0 needs an end at 360, not 300, and 90 does not meet 95.
    // The closure line comes before the joint line, and one E29 covers both.
    primary({"0 90", "95 300"});
    skyvan::mptest(*s);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              line(0, "METPREP", "E15", " Last WD on SECTOR  2 .NE. first WD on SECTOR  3"), E29,
                              line(0, "METPREP", "E15", " Start of 1st SECTOR .NE. end of last SECTOR"), E29,
                              line(0, "METPREP", "E15", " Start of 1st SECTOR = 0; end of last SECTOR .NE. 360"),
                              line(0, "METPREP", "E15", " Last WD on SECTOR  1 .NE. first WD on SECTOR  2"), E29}));
}

TEST_F(MptestTest, SectorAndSiteCharCounts)
{
    primary({"0 180", "180 360"}, "SEASONAL", 3);
    // Brings the records to 3 x 2 + 1 = 7. SEASONAL needs four periods, so 4 x 2 = 8 are expected
    // and only period 4, sector 2 is left out.
    feed("SITE_CHAR 4 1 0.2 1.0 0.1");
    int st = 0;
    skyvan::chrcrd(*s, 3, s->card.RUNST1, st);
    ASSERT_EQ(st, 2);
    s->sfchar.primary.OSNSEC = 3;  // a SECTOR record refused but counted
    skyvan::mptest(*s);
    // The 8 expected records come from the 2 sectors announced on FREQ_SECT, not from the 3
    // counted.
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              line(0, "METPREP", "E15", " Number of SECTORs expected =  2; Number of SECTOR keywords =  3"),
                              line(1, "METPREP", "E15", " Expected  8 SITE_CHAR keywords;  7 processed."),
                              line(2, "METPREP", "E15", " Inputs missing for period  4; primary sector  2"), E29}));
}

TEST_F(MptestTest, NoSectorsAtAll)
{
    // With no sector announced, a single E15 stands for the whole set; no count or closure
    // messages follow it.
    skyvan::mptest(*s);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              line(0, "METPREP", "E15",
                                   " Number of sectors on FREC_SECT keyword = 0; check surface characteristics keywords"),
                              E29}));
}

TEST_F(MptestTest, FilesAndNwsHeight)
{
    primary({"0 360"});
    s->run.STATUS(METPREP, skyvan::DATA) = 1;  // refused: its own message was written
    s->run.STATUS(METPREP, skyvan::OUTPUT) = 0;
    s->run.STATUS(METPREP, PROFILE) = 0;
    s->run.STATUS(METPREP, NWS_HGT) = 0;
    skyvan::mptest(*s);
    EXPECT_EQ(metprep_status(), -1);
    EXPECT_EQ(s->run.SETERR, 1);
    // Substitution is now off, so the missing NWS_HGT no longer matters, but with no onsite data
    // either there is no source of winds and temperatures left: the error moves to the ONSITE
    // pathway.
    s->metprep.IMETH[9] = 1;
    s->metprep.REFSUBNWS = 0;
    skyvan::mptest(*s);  // no NWS_HGT needed; no onsite and no substitution
    EXPECT_EQ(s->run.PATHSTAT[ONSITE - 1], -1);
    const std::string out = line(0, "METPREP", "E12", " SURFACE MET OUTPUT FILE NOT DEFINED OR OPENED");
    const std::string prof = line(0, "METPREP", "E12", " PROFILE MET OUTPUT FILE NOT DEFINED OR OPENED");
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              out, prof, line(0, "METPREP", "E12", " NWS instrument height (NWS_HGT keyword) missing or invalid."),
                              out, prof, line(0, "ONSITE", "E12", " NO ONSITE data & NOT substituting w/ NWS data.")}));
}

TEST_F(MptestTest, JobErrors)
{
    primary({"0 360"});
    // A refused REPORT record fails the JOB pathway alone. Its summary line has three blanks where
    // a message code would stand, and METPREP adds no line.
    s->run.STATUS(JOB, skyvan::REPORT) = 1;
    skyvan::mptest(*s);
    EXPECT_EQ(s->run.PATHSTAT[JOB - 1], -1);
    EXPECT_EQ(s->run.SETERR, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{line(0, "JOB", "   ", " SETUP ERROR(S) DETECTED FOR JOB        PATHWAY")});
}

TEST_F(MptestTest, SecondarySetWithOnsiteAndNwsData)
{
    onsite();
    primary({"0 360"});
    // First call: onsite data with SUBNWS needs a secondary set and there is none. This error
    // fails the pathway but is not followed by E29.
    skyvan::mptest(*s);
    EXPECT_TRUE(s->stations.OSDATA);
    EXPECT_EQ(metprep_status(), -1);
    // The gap from 180 to 190 is reported under SECTOR2. It is still there at the third call,
    // which gives only the warning W15.
    secondary({"0 180", "190 360"});
    skyvan::mptest(*s);
    s->metprep.REFSUBNWS = 0;
    skyvan::mptest(*s);  // the secondary set is not checked without SUBNWS
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              line(0, "METPREP", "E15",
                                   " Expected Secondary Surface Characteristics with SUBNWS option: Errors on input or none found."),
                              line(0, "METPREP", "E15", " Last WD on SECTOR2  1 .NE. first WD on SECTOR2  2"), E29,
                              line(0, "METPREP", "W15",
                                   " Two sets of surface characteristics but NO NWS subst; Only one set required - using first set.")}));
}

TEST_F(MptestTest, SubstitutionsOnsiteAndNws)
{
    // sfc_header writes to this unit, so the file must be open before the first header.
    open_new(skyvan::SURFACE_FILE_UNIT, "surface.out");
    onsite();
    primary({"0 360"});
    secondary({"0 360"});
    // BULKRN turns cloud-cover substitution off even though there is no onsite sky cover, and
    // without a message as METHOD CCVR was not given.
    s->metprep.STBBULKRN = 1;
    skyvan::mptest(*s);
    EXPECT_EQ(s->metprep.CCVRSUB, 0);
    EXPECT_EQ(s->metprep.TEMPSUB, 1);
    skyvan::sfc_header(*s, "  38.37N", "  82.55W");
    s->stations.OSTT = true;
    skyvan::mptest(*s);
    EXPECT_EQ(s->metprep.TEMPSUB, 0);
    skyvan::sfc_header(*s, "  38.37N", "  82.55W");
    // The headers must be flushed to disk before the file is read back.
    EXPECT_TRUE(platform::ok(s->io.units.flush(skyvan::SURFACE_FILE_UNIT)));
    const auto lines = read_lines(dir / "surface.out");
    ASSERT_EQ(lines.size(), 2u);
    // The options start at offset 98 and fill 27 columns: 8 + 10 + 9 with TEMP_Sub, 8 + 19 without
    // it.
    EXPECT_EQ(lines[0].substr(98), "  BULKRN  TEMP_Sub" + std::string(9, ' '));
    EXPECT_EQ(lines[1].substr(98), "  BULKRN" + std::string(19, ' '));

    // Without BULKRN: onsite sky cover turns cloud-cover substitution off,
    // none turns it on; METHOD CCVR keeps what it set.
    s->metprep.STBBULKRN = 0;
    s->stations.OSSKY = true;
    skyvan::mptest(*s);
    EXPECT_EQ(s->metprep.CCVRSUB, 0);
    s->stations.OSSKY = false;
    skyvan::mptest(*s);
    EXPECT_EQ(s->metprep.CCVRSUB, 1);
    // Marks the switch as set by METHOD CCVR. Without this mark the missing onsite sky cover would
    // turn it back on, as in the call before.
    s->metprep.CCVRMETH = 1;
    s->metprep.CCVRSUB = 0;
    skyvan::mptest(*s);
    EXPECT_EQ(s->metprep.CCVRSUB, 0);
    // Measured insolation with METHOD CCVR SUB_CC: W88.
    s->metprep.CCVRSUB = 1;
    s->stations.OSINSO = true;
    skyvan::mptest(*s);
    EXPECT_EQ(s->metprep.CCVRSUB, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              line(0, "METPREP", "W88", " CCVR_Sub not applicable for OS INSO or BULKRN/DELT data")});
}

TEST_F(MptestTest, OnsiteOnly)
{
    // Without surface data the secondary set is never needed, so each of the four calls below
    // gives the W15 warning once.
    s->stations.SFDATA = false;
    onsite();
    primary({"0 360"});
    secondary({"0 360"});
    s->stations.OSINSO = true;
    s->metprep.CCVRMETH = 1;  // METHOD CCVR SUB_CC
    skyvan::mptest(*s);
    EXPECT_EQ(s->metprep.CCVRSUB, 0);
    // W29 has ERROR in its text but counts as a warning: insolation alone does not suffice, yet
    // the set-up is not failed.
    EXPECT_EQ(s->run.SETERR, 0);
    s->stations.OSINSO = false;
    s->stations.OSSKY = true;
    s->metprep.CCVRMETH = 0;
    s->metprep.CCVRSUB = 0;
    s->metprep.TEMPSUB = 0;
    s->stations.OSTT = true;
    skyvan::mptest(*s);  // onsite sky cover: substituted from the onsite data
    EXPECT_EQ(s->metprep.CCVRSUB, 1);
    // Temperature substitution is on although onsite temperature is present; with NWS data as
    // well, the same flag turns it off.
    EXPECT_EQ(s->metprep.TEMPSUB, 1);
    s->stations.OSSKY = false;
    s->stations.OSNRAD = true;
    skyvan::mptest(*s);  // net radiation alone is enough
    s->stations.OSNRAD = false;
    skyvan::mptest(*s);
    const std::string two = line(0, "METPREP", "W15",
                                 " Two sets of surface characteristics but NO SURFACE data; Only one set required - using first set.");
    const std::string w29 = line(0, "METPREP", "W29", " ERROR: Insufficient ONSITE data for SBL calcuations!");
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              two, line(0, "METPREP", "W88", " CCVR_Sub not applicable for OS INSO or BULKRN/DELT data"), w29,
                              line(0, "METPREP", "W29", "   OSSKY, NRAD, INSO, BULKRN:    F     F     T     F"), two, two, two,
                              w29, line(0, "METPREP", "W29", "   OSSKY, NRAD, INSO, BULKRN:    F     F     F     F")}));
}

TEST(MptestRun, SectorErrorsFailTheSetupOfARun)
{
    const fs::path dir = test_files::scratch_dir("skyvan");
    // A merged file with header records only; the run is meant to end in the set-up.
    write_file(dir / "m.out", "*% UPPERAIR\n*@ LOCATION 00013897 36.12N 86.68W 6\n*% SURFACE\n***\n");
    const SkyvanRun run = run_skyvan(
        dir, "JOB\n   REPORT report.out\n   MESSAGES messages.out\nMETPREP\n   DATA m.out\n   OUTPUT sfc.out\n"
             "   PROFILE prf.out\n   METHOD REFLEVEL SUBNWS\n   NWS_HGT WIND 10\n   FREQ_SECT ANNUAL 3\n"
             "   SECTOR 1 0 120\n   SECTOR 2 120 240\n   SECTOR 3 250 360\n   SITE_CHAR 1 1 0.2 1.0 0.1\n"
             "   SITE_CHAR 1 2 0.2 1.0 0.1\n   SITE_CHAR 1 3 0.2 1.0 0.1\n");
    // EXPECT rather than ASSERT in these checks lets the test reach the removal of its scratch
    // directory after a failure.
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(has_line(run.messages, line(0, "METPREP", "E15", " Last WD on SECTOR  2 .NE. first WD on SECTOR  3")));
    EXPECT_TRUE(has_line(run.messages, E29));
    EXPECT_EQ(run.state->run.PATHSTAT[METPREP - 1], -1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace skyvan_test
