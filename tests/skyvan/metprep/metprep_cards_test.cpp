// The METPREP keywords through the setup pass: the handlers' settings and
// messages, the status rules of the dispatcher, and the merged file's
// header block read by DATA.
#include <string>
#include <vector>

#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::METPREP;

// A message line as the MESSAGES file holds it.
std::string msg(const std::string& key, const std::string& path, const std::string& code, const std::string& mod,
                const std::string& text)
{
    // The fixed widths put the code at column 20 and the text at column 33, counted from 0; the
    // window and threshold test cuts its lines there. Empty arguments give blank fields, as in
    // lines without a key or code.
    return common::right(key, 8) + " " + common::fit(path, 10) + " " + common::fit(code, 3) + " " +
           common::fit(mod, 8) + ":" + text;
}

// Tests pass single records through the setup pass and check three things: the keyword's status,
// the settings in s->metprep and the exact MESSAGES lines. State is kept between the calls within
// a test, so a later record sees what earlier ones set.
class MetprepCardTest : public InFolderTest {
protected:
    void SetUp() override
    {
        InFolderTest::SetUp();
        take("METPREP", 1);
    }
    // The METPREP record rec as record kount; its keyword's status after.
    int card(const std::string& rec, int kount = 5)
    {
        take(rec, kount);
        // pos.IKEY is the keyword number left by the record just taken, so callers need not name
        // the keyword. The status is cumulative: an error from an earlier record with the same
        // keyword still shows.
        return s->run.STATUS(METPREP, s->pos.IKEY);
    }
    // The merged file's header block (each line a record) and its DATA
    // record.
    void data(const std::vector<std::string>& records, int kount = 2)
    {
        std::string text;
        for (const auto& r : records) text += r + "\n";
        // The file is written anew at each call, so a test may call this repeatedly with different
        // blocks, provided that the unit has been closed in between.
        write_file(dir / "merged.dat", text);
        take("   DATA merged.dat", kount);
    }
    // PATHSTAT is indexed from 0 and the pathways are numbered from 1. The tests expect 0 for a
    // pathway without errors and -1 for a failed one.
    int pathstat() const { return s->run.PATHSTAT[METPREP - 1]; }
    const skyvan::Metprep& m() const { return s->metprep; }
};

TEST_F(MetprepCardTest, MethodRecordsAddTheirSwitches)
{
    EXPECT_EQ(card("METHOD STABLEBL BULKRN"), 2);
    EXPECT_EQ(card("METHOD STABLEBL ADJ_U*"), 2);
    EXPECT_EQ(m().STBBULKRN, 1);
    EXPECT_EQ(m().STBADJUST, 1);
    EXPECT_EQ(m().IMETH[10], 7);
    // The copy lets the whole method table be compared, so a change to any item would show, not
    // just one to the item named in the record.
    const skyvan::Metprep before = m();
    EXPECT_EQ(card("METHOD HEATFLUX RANDOM"), 2);
    EXPECT_EQ(m().IMETH, before.IMETH);  // item 7 holds action 1 already
    // Sums test several switches at once: these four are still off, and the three below are on
    // until a record turns them off.
    EXPECT_EQ(m().REFSUBNWS + m().UASUNRIS + m().CCVRMETH + m().TEMPMETH, 0);
    EXPECT_EQ(m().ASOSADJ + m().CCVRSUB + m().TEMPSUB, 3);
    EXPECT_EQ(card("METHOD CCVR NOPERS"), 2);
    EXPECT_EQ(card("METHOD CCVR NO_SUBXX"), 2);  // six characters compared
    EXPECT_EQ(m().CCVRSUB, 0);
    // The second CCVR record turned substitution off without clearing the switch set by NOPERS.
    EXPECT_EQ(m().CCVRNOPERS, 1);
    EXPECT_EQ(m().CCVRMETH, 1);
    EXPECT_EQ(m().IMETH[13], 9);
    EXPECT_EQ(card("METHOD TEMP NOTSUB"), 2);
    EXPECT_EQ(m().TEMPSUB, 0);
    EXPECT_EQ(card("METHOD REFLEVEL SUBNWS"), 2);
    EXPECT_EQ(card("METHOD ASOS_ADJ NO_ADJ"), 2);
    EXPECT_EQ(card("METHOD UASELECT SUNRIS"), 2);
    EXPECT_EQ(m().REFSUBNWS + m().UASUNRIS, 2);
    EXPECT_EQ(m().ASOSADJ, 0);
    // METHOD may be repeated without the E03 that a second MODEL or OUTPUT record gets.
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(s->run.SETERR, 0);
    EXPECT_EQ(pathstat(), 0);
}

TEST_F(MetprepCardTest, MethodRefusals)
{
    EXPECT_EQ(card("METHOD WIND_DIR SUBNWS", 3), 1);
    EXPECT_EQ(m().IMETH[0], 3);  // stored before the check
    // NOTSUB is a valid action for TEMP; an action is checked against its item, so here it is
    // refused.
    EXPECT_EQ(card("METHOD CCVR NOTSUB", 4), 1);
    // Five characters are too few for the field, so the word reader refuses it first and the
    // handler adds a second line: two messages for one record.
    EXPECT_EQ(card("METHOD CCVR NOSUB", 5), 1);
    EXPECT_EQ(card("METHOD WINDY RANDOM", 6), 1);
    // The difference lies within the six characters compared, unlike NO_SUBXX, which passes as
    // NO_SUB.
    EXPECT_EQ(card("METHOD CCVR SUB_XX", 7), 1);
    EXPECT_EQ(card("METHOD CCVR", 8), 1);
    EXPECT_EQ(card("METHOD CCVR SUB_CC", 9), 1);  // an earlier error stays
    EXPECT_EQ(m().CCVRMETH, 1);
    const auto lines = messages();
    const std::vector<std::string> want = {
        msg("3", "METPREP", "E06", "VRCARD", " INVALID ACTION FOR WIND_DIR"),
        msg("4", "METPREP", "E06", "VRCARD", " INVALID ACTION FOR CCVR"),
        msg("5", "METPREP", "E07", "GETWRD", " Field length incorrect on input image: (       NOSUB); Field No. =  3"),
        msg("5", "METPREP", "E07", "VRCARD", " ERROR FROM S.GETWRD: METHOD ITEM 'ACTION'"),
        msg("6", "METPREP", "E06", "VRCARD", " WINDY   : NO MATCH WITH 'METHOD'"),
        msg("7", "METPREP", "E06", "VRCARD", " NO MATCH ON ACTION: SUB_XX  , FOR CCVR"),
        msg("8", "METPREP", "E04", "VRCARD", " Too few fields on 'METHOD' keyword; RECORD #   8"),
    };
    // Six refused records give seven lines, as record 5 has two. Record 9 is valid and adds none,
    // although its status stays 1.
    EXPECT_EQ(lines, want);
    EXPECT_EQ(s->run.SETERR, 1);
    EXPECT_EQ(pathstat(), -1);
}

TEST_F(MetprepCardTest, ModelNames)
{
    EXPECT_EQ(card("MODEL DEBUG2"), 2);
    EXPECT_EQ(m().IMODEL, 3);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(card("MODEL PLUMEX", 6), 1);  // a repeat: E03, then processed all the same
    EXPECT_EQ(m().IMODEL, 1);
    // Clearing the status of MODEL makes the next record count as a first one; otherwise it would
    // bring another E03 and the count of two messages would fail.
    s->run.STATUS(METPREP, 23) = 0;
    EXPECT_EQ(card("MODEL OTHER", 7), 1);
    // An unknown name does not keep the earlier model: the value goes from 1 back to 0.
    EXPECT_EQ(m().IMODEL, 0);
    const auto lines = messages();
    // The size is asserted, not just expected, because the lines are indexed next.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], msg("6", "METPREP", "E03", "MPCARD", " MODEL      keyword duplicated on METPREP pathway"));
    EXPECT_EQ(lines[1], msg("7", "METPREP", "E06", "MDCARD", " MODELNM :NO MATCH WITH AVAILABLE MODELS"));
}

TEST_F(MetprepCardTest, WindowThresholdAndHeight)
{
    struct Case {
        const char* rec;
        int status;
        std::vector<std::string> texts;  // code and text of each message
    };
    // The order matters, since settings carry over from case to case: "THRESH_1MIN X" expects the
    // 0.60 accepted three cases earlier. The windows -13 -13 and 13 13 have equal ends, so they
    // pass the order test and reach the range limits. A W06 leaves the status at 2, an E06 makes
    // it 1.
    const std::vector<Case> cases = {
        {"UAWINDOW -6 2", 2, {}},
        {"UAWINDOW 2 -6", 1, {"E06 ERROR: UA WNDWEND < WNDWBEGIN on UAWINDOW!"}},
        {"UAWINDOW -13 -13", 1, {"E06 ERROR: WNDWBEGIN < -12 on UAWINDOW!"}},
        {"UAWINDOW 13 13", 1, {"E06 ERROR: WNDWEND > +12 on UAWINDOW!"}},
        {"UAWINDOW 1 2 3", 1, {"E04 Too many fields on 'UAWINDOW' keyword."}},
        {"UAWINDOW 1.5 2", 1, {"E06 ERROR DECODING SEARCH WINDOW - BEGINNING HR:      1.5"}},
        {"THRESH_1MIN 0.5", 2, {}},
        {"THRESH_1MIN 0", 2, {}},
        {"THRESH_1MIN 0.6", 2, {"W06 WARNING: ASOS 1-MIN THRESHOLD WIND EXCEEDS 0.5 m/s:   0.60"}},
        {"THRESH_1MIN -0.1", 1, {"E06 ERROR: NEGATIVE ASOS 1-MIN THRESHOLD WIND SPEED  -0.10"}},
        {"THRESH_1MIN 1.5", 1, {"E06 ERROR: ASOS 1-MIN THRESHOLD WIND EXCEEDS 1.0 m/s:   1.50"}},
        // The value held (0.60) is tested after a text that does not read.
        {"THRESH_1MIN X", 1,
         {"E06 ERROR: READING ASOS 1-MIN THRESHOLD WIND SPEED        X",
          "W06 WARNING: ASOS 1-MIN THRESHOLD WIND EXCEEDS 0.5 m/s:   0.60"}},
        {"THRESH_1MIN", 1, {"E04 Too few fields on 'THRESH_1MIN' keyword"}},
        {"NWS_HGT WIND 10 EXTRA", 2, {}},
        {"NWS_HGT WIND 40", 2, {"W06 WIND     INSTRUMENT HT SUSPECT:      40"}},
        {"NWS_HGT WIND 0", 1, {"E06 WIND     INSTRUMENT HT <= 0:        0"}},
        {"NWS_HGT TEMP 10", 1, {"E06 TEMP    : NO MATCH WITH MET PARAMS"}},
        {"NWS_HGT WIND", 1, {"E04 Too few fields on 'NWS_HGT' keyword!"}},
    };
    int kount = 10;
    for (const Case& c : cases) {
        // Each case on a fresh pathway.
        s->run.table[METPREP - 1].fill(0);
        // MESSAGES grows through the whole loop, so only the lines after this count belong to the
        // case.
        const std::size_t before = messages().size();
        EXPECT_EQ(card(c.rec, kount), c.status) << c.rec;
        const auto lines = messages();
        std::vector<std::string> got;
        for (std::size_t i = before; i < lines.size(); ++i) got.push_back(lines[i].substr(20, 3) + " " + lines[i].substr(33));
        std::vector<std::string> want;
        // Two blanks are needed: one separates code and text, the other is the blank that begins
        // each message text. "E06 ERROR" in the table thus becomes "E06  ERROR".
        for (const auto& t : c.texts) want.push_back(t.substr(0, 3) + "  " + t.substr(4));
        EXPECT_EQ(got, want) << c.rec;
        ++kount;
    }
    EXPECT_EQ(m().UAWBEG, -6);  // refused windows leave the accepted one
    EXPECT_EQ(m().UAWEND, 2);
    // The refused -0.1 and 1.5 were not stored, nor did the unreadable X change the value.
    EXPECT_FLOAT_EQ(m().THRSPD1M, 0.6F);
    EXPECT_EQ(m().THR1MGIVEN, 1);
    // A suspect height is kept with its warning, while the height of 0 after it is refused and
    // leaves 40.
    EXPECT_FLOAT_EQ(m().NWSWINDHT, 40.0F);
}

TEST_F(MetprepCardTest, ThresholdRefusedStillCountsAsGiven)
{
    EXPECT_EQ(card("THRESH_1MIN -0.1"), 1);
    // The flag records that the keyword was used, not that its value was accepted; the speed below
    // keeps its initial 0.
    EXPECT_EQ(m().THR1MGIVEN, 1);
    EXPECT_FLOAT_EQ(m().THRSPD1M, 0.0F);
}

TEST_F(MetprepCardTest, SecondOutputIsNotOpened)
{
    EXPECT_EQ(card("OUTPUT first.sfc", 3), 2);
    EXPECT_EQ(card("PROFILE first.pfl", 4), 2);
    EXPECT_EQ(card("OUTPUT second.sfc", 5), 1);
    // The name stored by the first record must survive the refused one; nine characters are the
    // length of "first.sfc".
    EXPECT_EQ(s->path(METPREP).OUTPUT_FILE.substr(0, 9), "first.sfc");
    EXPECT_EQ(m().PROFILE_FILE.substr(0, 9), "first.pfl");
    EXPECT_FALSE(fs::exists(dir / "second.sfc"));
    // The units of the first two files must still be open after the refusal.
    EXPECT_TRUE(s->io.units.is_open(80));
    EXPECT_TRUE(s->io.units.is_open(85));
    // The repeat is processed after its E03: its open is refused.
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              msg("5", "METPREP", "E03", "MPCARD", " OUTPUT     keyword duplicated on METPREP pathway"),
                              msg("5", "METPREP", "E08", "FLOPEN", " ERROR OPENING FILE: second.sfc"),
                              msg("5", "METPREP", "E08", "GETFIL", " Failed to open OUTPUT file on the METPREP pathway")}));
    EXPECT_EQ(pathstat(), -1);
}

TEST_F(MetprepCardTest, InvalidKeywordAndDebug)
{
    EXPECT_EQ(card("DEBUG", 3), 2);
    // RANGE is a known keyword that this pathway does not take, so the message is E03 for the
    // keyword and its fields bring no further message.
    EXPECT_EQ(card("RANGE TMPD -300 < 400 999", 4), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{msg("4", "METPREP", "E03", "MPCARD",
                                                       " RANGE      keyword invalid for METPREP pathway")});
    EXPECT_EQ(s->run.SETERR, 1);
}

TEST_F(MetprepCardTest, XdatesGivesTheWindowDays)
{
    EXPECT_EQ(card("XDATES 2008/2/28 TO 2008/3/1"), 2);
    // January has 31 days, so 28 February is day 31 + 28 = 59. In the leap year 2008, 1 March is
    // 31 + 29 + 1 = 61.
    EXPECT_EQ(m().MPJDY1, 59);
    EXPECT_EQ(m().MPJDY2, 61);
    // The chronological days differ by 2, so 29 February is counted.
    EXPECT_EQ(m().MPCDY2 - m().MPCDY1, 2);
    int want = 0;
    // The expected day number comes from the date routine itself, called with the two-digit year 8
    // and day 59, so the test does not depend on where the count begins.
    skyvan::chrond(*s, "METPREP", 8, 59, want);
    EXPECT_EQ(m().MPCDY1, want);
}

// The header block of a merged file of stage 2 with an upper-air and a
// surface station and their LOCATION records applied again.
const std::vector<std::string> HEADERS = {
    "*% JOB",
    "*  MESSAGES stage2.msg",
    "*% UPPERAIR",
    "*@ LOCATION 00013897 36.12N 86.68W 6",
    "*% SURFACE",
    "*@ LOCATION 13897 36.12N 86.68W 6",
    "*% MERGE",
    "*$ XDATES 2008/1/1 TO 2008/1/31",
    "*    SKYVAN Version  18081",
    "***",
};

TEST_F(MetprepCardTest, DataReadsTheHeaderBlock)
{
    data(HEADERS);
    EXPECT_EQ(s->run.STATUS(METPREP, skyvan::DATA), 2);
    EXPECT_TRUE(s->stations.UADATA);
    EXPECT_TRUE(s->stations.SFDATA);
    // The station number is held as text, so its leading zeros survive.
    EXPECT_EQ(s->path(skyvan::UPPERAIR).SITEID, "00013897");
    EXPECT_EQ(s->path(skyvan::UPPERAIR).TADJ, 6);
    // The longitude is right-justified in eight characters, hence the two leading blanks.
    EXPECT_EQ(s->path(skyvan::SURFACE).LONTXT, "  86.68W");
    // The block's section records name other pathways; after it the run must be back on METPREP,
    // or the next runstream records would go to the wrong one.
    EXPECT_EQ(s->pos.IPATH, METPREP);
    EXPECT_EQ(pathstat(), 0);
    EXPECT_TRUE(messages().empty());
    // The records follow this run's own in the first copy file.
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->units.DEV70)));
    const auto copy = read_lines(s->copies.DEV70NAM.empty() ? dir / "DEV70.TMP" : fs::path(common::trimr(s->copies.DEV70NAM)));
    // The ten lines of the block leave nine in the copy, one fewer than was read.
    EXPECT_EQ(copy.size(), HEADERS.size() - 1);
}

TEST_F(MetprepCardTest, LocationOnlyWithOnsiteMixingHeightsAndNoSoundings)
{
    // Before DATA the merged file's flags are not known: the record is not
    // taken.
    EXPECT_EQ(card("LOCATION SITE1 38.37N 82.55W 5", 2), 0);
    // After a DATA whose onsite data hold mixing heights and that has no
    // soundings it is, with a note keyed 1.
    s->stations.OSMIX = true;
    // The block has no UPPERAIR section, so there are no soundings. OSMIX, set by hand above, is
    // what keeps the pathway status at 0; the same lack without it gives -1 in the next test.
    data({"*% SURFACE", "***"}, 3);
    EXPECT_EQ(pathstat(), 0);
    EXPECT_EQ(card("LOCATION SITE1 38.37N 82.55W 5", 4), 2);
    EXPECT_EQ(s->path(METPREP).TADJ, 5);
    // The site name is padded to the eight characters of its field.
    EXPECT_EQ(s->path(METPREP).SITEID, "SITE1   ");
    s->stations.OSMIX = false;
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  msg("2", "METPREP", "W03", "LOCCRD", " LOCATION keyword on METPREP pathway is OBSOLETE unless OSMIX and No UADATA;"),
                  msg("2", "METPREP", "W03", "LOCCRD", "  The LOCATION used for sunrise in CBL calcs is from ONSITE (if available) or SURFACE station."),
                  msg("1", "METPREP", "W03", "MPCARD",
                      " OSMIX only: LOCATION keywd on METPREP path was processed to obtain time zone adjustment (  5)."),
              }));
    // All three lines are warnings, so the setup is not marked as failed.
    EXPECT_EQ(s->run.SETERR, 0);
}

TEST_F(MetprepCardTest, DataWithoutSoundingsOrMixingHeights)
{
    data({"*% SURFACE", "*@ LOCATION 13897 36.12N 86.68W 6", "***"});
    EXPECT_FALSE(s->stations.UADATA);
    EXPECT_TRUE(s->stations.SFDATA);
    // The pathway fails silently here: there is neither a message nor a setup error, so PATHSTAT
    // is the one sign of it that this test finds.
    EXPECT_EQ(pathstat(), -1);
    EXPECT_EQ(s->run.SETERR, 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(MetprepCardTest, HeaderBlockFaults)
{
    struct Case {
        std::vector<std::string> records;
        std::vector<std::string> texts;
        int seterr;
    };
    // The keys are record numbers within the block, not the runstream's: a block of two records
    // without "***" fails on reading a third, hence 3. In the second case the record without a
    // leading asterisk is the second, and the follow-up line has blank code and routine fields.
    const std::vector<Case> cases = {
        {{"*% UPPERAIR", "*  MESSAGES m"}, {msg("3", "METPREP", "E05", "MPPROC", " E-O-F READING MERGE FILE HEADERS")}, 1},
        {{"*% UPPERAIR", "   DATA x", "***"},
         {msg("2", "METPREP", "E05", "MPPROC", " EOH ('***') NOT FOUND IN MERGE FILE"),
          msg("2", "METPREP", "", "", " - LOCATION IN FILE LOST AT RECORD   2")},
         1},
        // A METPREP section is refused but nothing is lost: the block reads.
        {{"*% UPPERAIR", "*% METPREP", "*  DATA x", "***"},
         {msg("2", "METPREP", "E02", "MPPROC", " INVALID PATHWAY IN MERGE FILE HEADER RECORDS")},
         0},
    };
    for (const Case& c : cases) {
        s->run.SETERR = 0;
        s->run.PATHSTAT.fill(0);
        // Without this, the next DATA record would count as a repeat and add an E03 to the
        // expected messages.
        s->run.STATUS(METPREP, skyvan::DATA) = 0;
        // Unit 40 holds the merged file of the previous case and must be free before the file is
        // rewritten and opened again.
        EXPECT_TRUE(platform::ok(s->io.units.close(40)));
        const std::size_t before = messages().size();
        data(c.records);
        const auto lines = messages();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()), c.texts);
        EXPECT_EQ(s->run.SETERR, c.seterr);
        // The refused METPREP section gives an E02 line but leaves both the setup flag and the
        // pathway status at 0.
        EXPECT_EQ(pathstat(), c.seterr == 1 ? -1 : 0);
    }
}

TEST_F(MetprepCardTest, UnreadableHeaderRecordsFailTheSetup)
{
    // A merged file that cannot be read: every header record is refused.
    write_file(dir / "merged.dat", "*% UPPERAIR\n***\n");
    platform::OpenSpec o;
    o.file = (dir / "merged.dat").string();
    o.status = platform::FileStatus::old_file;
    // The file exists and opens, but for writing alone, so that reading it fails; this separates a
    // read error from a failed open or an end of file.
    o.action = platform::Action::write;
    ASSERT_TRUE(platform::ok(s->io.units.open(40, o)));
    int istat = 0;
    // Called directly on the unit opened above, since a DATA record would open the file itself.
    skyvan::mpproc(*s, istat, 3);
    EXPECT_EQ(istat, 1);
    const auto lines = messages();
    ASSERT_FALSE(lines.empty());
    // The first line names header record 1, so the failure is reported from the first read on.
    // Later lines are left unchecked.
    EXPECT_EQ(lines[0], msg("1", "METPREP", "E20", "MPPROC", " ERROR READING MERGE FILE HEADER #   1"));
}

TEST_F(MetprepCardTest, DataOfAFileThatDoesNotOpen)
{
    take("   DATA missing.dat", 2);
    EXPECT_EQ(s->run.STATUS(METPREP, skyvan::DATA), 1);
    const auto lines = messages();
    ASSERT_FALSE(lines.empty());
    // This line has a blank key, unlike the header faults, which carry a record number. It is
    // looked for at the end because other messages may come before it.
    EXPECT_EQ(lines.back(), msg("", "METPREP", "E08", "MPPROC", " MERGED MET DATA FILE NOT OPENED"));
    EXPECT_EQ(s->run.SETERR, 1);
}

}  // namespace
}  // namespace skyvan_test
