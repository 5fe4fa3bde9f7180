/*
 * Checks how the site characteristics cards are read and how albedo, Bowen ratio and roughness are
 * then looked up by wind direction. The cards build on each other: the frequency card sets the
 * number of periods and sectors, the sector cards give the bounds, and the characteristics cards
 * fill the values by month and sector. The lookup takes the month from s->day and writes its
 * result back there for the hour. Primary and secondary sets are held apart in s->sfchar, and
 * their handlers word messages differently. Handlers report 2 for an accepted record and 1 for a
 * refused one; a lookup without a sector gives -1.
 */
#include <string>
#include <vector>

#include "skyvan/metprep/sfchar.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::METPREP;

// A METPREP message line of record (or date) key.
std::string line(const std::string& key, const std::string& code, const std::string& routine, const std::string& text)
{
    // The key is right-aligned in eight columns and must not be longer than that: the subtraction
    // is unsigned and would wrap to a huge length.
    std::string k(8 - key.size(), ' ');
    std::string r = routine;
    // resize pads a short routine name with blanks and would cut a long one, which keeps the colon
    // in a fixed column.
    r.resize(8, ' ');
    return k + key + " METPREP    " + code + " " + r + ":" + text;
}

class SfcCharTest : public SkyvanTest {
protected:
    using Routine = void (*)(skyvan::State&, int, std::string_view, int&);
    // Feeds one record and hands it to a handler. The status starts at -1, which is neither
    // accepted nor refused, so a handler that never sets it is noticed. The default kount of 5 is
    // the record number seen in the expected messages.
    int card(Routine f, const std::string& rec, int kount = 5)
    {
        s->pos.IPATH = METPREP;
        feed(rec);
        int st = -1;
        f(*s, kount, s->card.RUNST1, st);
        return st;
    }
    // Every record accepted, in order.
    void accept(Routine f, const std::vector<std::string>& recs)
    {
        // ASSERT_EQ only leaves this helper at the first refused record; the calling test goes on.
        for (const auto& r : recs) ASSERT_EQ(card(f, r), 2) << r;
    }
    int lookup(float wdir, int ihr = 5)
    {
        int st = 0;
        skyvan::sfcch(*s, ihr, wdir, st);
        return st;
    }
    const skyvan::SfcCharSet& primary() const { return s->sfchar.primary; }
};

TEST_F(SfcCharTest, FrequencyWordAndSectorCount)
{
    // OSFREQ doubles as a status: 2, 3 and 4 stand for monthly, seasonal and annual, while 1 marks
    // a card that failed. OSNFRQ is the number of periods and stays set when only the sector count
    // is bad, as in MONTHLY 17, which gives 1, 12 and 0.
    struct Case {
        const char* rec;
        int status, osfreq, osnfrq, osnwds;
        std::vector<std::string> msgs;
    };
    // MONDAY is taken as monthly, so the word is not compared in full. ANN fails earlier, on its
    // field length, and therefore brings a GETWRD message as well and leaves OSFREQ at 0. Sixteen
    // sectors are accepted and 17 are not.
    const std::vector<Case> cases = {
        {"FREQ_SECT MONTHLY 2", 2, 2, 12, 2, {}},
        {"FREQ_SECT MONDAY 16", 2, 2, 12, 16, {}},
        {"FREQ_SECT ANNUALLY 1", 2, 4, 1, 1, {}},
        {"FREQ_SECT SEASONAL 4", 2, 3, 4, 4, {}},
        {"FREQ_SECT ANN 1", 1, 0, 0, 0,
         {line("5", "E07", "GETWRD", " Field length incorrect on input image: (         ANN); Field No. =  2"),
          line("5", "E07", "SFCCRD", " ERROR FROM S.GETWRD: PRIMARY SFC CHAR FREQUENCY")}},
        {"FREQ_SECT YEARLY 2", 1, 1, 0, 0,
         {line("5", "E06", "SFCCRD", " Unknown frequency specified on 'FREQ_SECT' keyword: YEARLY")}},
        {"FREQ_SECT MONTHLY 17", 1, 1, 12, 0,
         {line("5", "E06", "SFCCRD", " Invalid # of wind sectors specified on 'FREQ_SECT': 17")}},
        {"FREQ_SECT MONTHLY X", 1, 1, 12, 0,
         {line("5", "E06", "SFCCRD", " Error decoding # of wind sectors specified on 'FREQ_SECT' keyword:  X")}},
        {"FREQ_SECT MONTHLY", 1, 1, 0, 0, {line("5", "E04", "SFCCRD", " Too few fields on 'FREQ_SECT' keyword.")}},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        // A clean set for each case keeps the counts of an earlier card from showing through.
        // Messages are not cleared, so they are compared once, in order, after the loop.
        s->sfchar.primary = {};
        EXPECT_EQ(card(skyvan::sfccrd, c.rec), c.status) << c.rec;
        EXPECT_EQ(primary().OSFREQ, c.osfreq) << c.rec;
        EXPECT_EQ(primary().OSNFRQ, c.osnfrq) << c.rec;
        EXPECT_EQ(primary().OSNWDS, c.osnwds) << c.rec;
        expected.insert(expected.end(), c.msgs.begin(), c.msgs.end());
    }
    EXPECT_EQ(messages(), expected);
}

TEST_F(SfcCharTest, SecondFreqSectClearsSectorsButKeepsValues)
{
    accept(skyvan::sfccrd, {"FREQ_SECT ANNUAL 1"});
    accept(skyvan::seccrd, {"SECTOR 1 0 360"});
    accept(skyvan::chrcrd, {"SITE_CHAR 1 1 0.2 1.0 0.1"});
    // The new card drops the sector bounds and their count, yet the earlier values, their count
    // and the mark that they were given all survive. LookupBySector relies on this when it
    // redefines its sectors.
    accept(skyvan::sfccrd, {"FREQ_SECT ANNUAL 2"});
    EXPECT_EQ(primary().OSNSEC, 0);
    EXPECT_EQ(primary().OSWDS(1, 2), 0.0F);
    EXPECT_EQ(primary().OSNCHR, 1);
    EXPECT_EQ(primary().GOTCHR(1, 1), 1);
    // The indices are month, sector and item, with albedo 1, Bowen ratio 2 and roughness 3. An
    // annual value is stored for each month, so June has it too.
    EXPECT_FLOAT_EQ(primary().OSSFC(6, 1, 3), 0.1F);
}

TEST_F(SfcCharTest, SectorBounds)
{
    EXPECT_EQ(card(skyvan::seccrd, "SECTOR 1 0 90"), 1);
    EXPECT_EQ(primary().OSNSEC, 0);  // not counted without FREQ_SECT
    accept(skyvan::sfccrd, {"FREQ_SECT ANNUAL 4"});
    // A lower bound above the upper one is valid and means a sector through north.
    EXPECT_EQ(card(skyvan::seccrd, "SECTOR 1 330 30"), 2);
    EXPECT_EQ(primary().OSWDS(1, 1), 330.0F);
    EXPECT_EQ(primary().OSWDS(1, 2), 30.0F);
    // In turn: equal bounds, a bound below 0, one above 360, an index above the four declared, a
    // bound that is no number, and a missing field.
    for (const char* rec : {"SECTOR 2 90 90", "SECTOR 2 -5 90", "SECTOR 2 0 361", "SECTOR 5 0 90", "SECTOR 2 A 90",
                            "SECTOR 2 0"}) {
        EXPECT_EQ(card(skyvan::seccrd, rec), 1) << rec;
    }
    // OSNSEC counts records, not usable sectors: one accepted and five refused make 6, although
    // four sectors were declared.
    EXPECT_EQ(primary().OSNSEC, 6);  // all but the short record
    // The bounds of a refused record are not stored.
    EXPECT_EQ(primary().OSWDS(2, 2), 0.0F);
    const std::vector<std::string> expected = {
        line("5", "E15", "SECCRD", " Missing or misplaced 'FREQ_SECT' keyword; 'FREQ_SECT' must appear before 'SECTOR'."),
        line("5", "E06", "SECCRD", " Check primary SECTOR #  2 bounds:       90       90"),
        line("5", "E06", "SECCRD", " Check primary SECTOR #  2 bounds:       -5       90"),
        line("5", "E06", "SECCRD", " Check primary SECTOR #  2 bounds:        0      361"),
        line("5", "E06", "SECCRD", " SECTOR index (  5) > number of primary SECTORs allowed (  4)"),
        line("5", "E06", "SECCRD", " Error reading primary SECTOR #  2 lower bound:        A"),
        line("5", "E04", "SECCRD", " Too few fields on 'SECTOR' keyword."),
    };
    EXPECT_EQ(messages(), expected);
}

TEST_F(SfcCharTest, SecondarySectorTexts)
{
    // A failed frequency card blocks the other two kinds of card, each with its own E15 text,
    // until a good one is read.
    EXPECT_EQ(card(skyvan::sfccrd2, "FREQ_SECT2 YEARLY 2"), 1);
    EXPECT_EQ(card(skyvan::seccrd2, "SECTOR2 1 0 90"), 1);
    EXPECT_EQ(card(skyvan::chrcrd2, "SITE_CHAR2 1 1 0.2 1.0 0.1"), 1);
    accept(skyvan::sfccrd2, {"FREQ_SECT2 ANNUAL 1"});
    EXPECT_EQ(card(skyvan::seccrd2, "SECTOR2 2 0 90"), 1);
    // The refused sector 2 is still counted here, and the primary set is untouched.
    EXPECT_EQ(s->sfchar.secondary.OSNSEC, 1);
    EXPECT_EQ(primary().OSNSEC, 0);
    const std::vector<std::string> expected = {
        line("5", "E06", "SFCCRD2", " Unknown frequency specified on 'FREQ_SECT2' keyword: YEARLY"),
        line("5", "E15", "SECCRD2", " Error on 'FREQ_SECT2' keyword"),
        line("5", "E15", "CHRCRD2", " Error on 'FREQ_SECT2'; 'SITE_CHAR2' NOT processed!"),
        line("5", "E06", "SECCRD2", " SECTOR2 index (  2) > number of secondary SECTORs allowed (  1)"),
    };
    EXPECT_EQ(messages(), expected);
}

TEST_F(SfcCharTest, SiteCharValues)
{
    accept(skyvan::sfccrd, {"FREQ_SECT SEASONAL 1"});
    accept(skyvan::seccrd, {"SECTOR 1 0 360"});
    // Roughness below 0.0001 m is raised to that limit with a warning, and the record is still
    // accepted. The next one, 0.0005, only draws a warning and keeps its value.
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR 1 1 0.5 2.0 0.00002"), 2);
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR 2 1 1.0 1.5 0.0005"), 2);  // albedo 1 is accepted
    // Zero is refused for albedo, Bowen ratio and roughness alike. The first two messages show # 2
    // because only two records have been accepted so far.
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR 3 1 0.0 1.0 0.1"), 1);
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR 3 1 0.2 0.0 0.1"), 1);
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR 3 1 0.2 1.0 0.0"), 1);
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR 3 1 0.18 0.8 0.3"), 2);
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR 3 1 0.25 0.9 0.4"), 1);  // already given: the first stays
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR 5 1 0.2 1.0 0.1"), 1);
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR 4 2 0.2 1.0 0.1"), 1);
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR 0 1 0.2 1.0 0.1"), 1);
    // Both bad fields are reported, so decoding does not stop at the first error.
    EXPECT_EQ(card(skyvan::chrcrd, "SITE_CHAR X 1 0.2 Y 0.1"), 1);
    EXPECT_EQ(primary().OSNCHR, 3);
    // Seasonal period 1 covers December, January and February, so one record fills three months.
    // March starts period 2, and September belongs to period 4, which was never given and stays 0.
    for (int m : {12, 1, 2}) EXPECT_FLOAT_EQ(primary().OSSFC(m, 1, 3), 0.0001F) << m;
    EXPECT_FLOAT_EQ(primary().OSSFC(3, 1, 3), 0.0005F);
    EXPECT_EQ(primary().OSSFC(9, 1, 1), 0.0F);
    s->day.MPMO = 8;
    // August lies in period 3. The lookup finds 0.18 and not 0.25, which confirms that the
    // repeated record changed nothing.
    EXPECT_EQ(lookup(100.0F, 7), 2);
    EXPECT_FLOAT_EQ(s->day.ALBEDO(7), 0.18F);
    EXPECT_FLOAT_EQ(s->day.BOWEN(7), 0.8F);
    EXPECT_FLOAT_EQ(s->day.Z0(7), 0.3F);
    const std::vector<std::string> expected = {
        line("5", "W06", "VALCRD", " Roughness value ( 0.00002) less than 0.0001m; value may be suspect and has been reset to 0.0001m."),
        line("5", "W06", "VALCRD", " Roughness value ( 0.00050) less than 0.001m; value may be suspect."),
        line("5", "E06", "CHRCRD", " ALBEDO invalid on primary SITE_CHAR #   2:    0.000"),
        line("5", "E06", "CHRCRD", " BOWEN RATIO invalid on primary SITE_CHAR #   2:    0.000"),
        line("5", "E06", "VALCRD", " Roughness value (  0.0000000m) is NOT valid; less than or equal to zero!"),
        line("5", "E06", "CHRCRD", " FREQ index ( 3) and SECT index ( 1) has already been specified"),
        line("5", "E06", "CHRCRD", " FREQ index ( 5) > # allowed ( 4) for 'SITE_CHAR'"),
        line("5", "E06", "CHRCRD", " SECTOR index ( 2) > # allowed ( 1) for 'SITE_CHAR'"),
        line("5", "E06", "CHRCRD", " Invalid FREQ index ( 0) for 'SITE_CHAR'"),
        line("5", "E06", "VALCRD", " Error decoding frequency index:        X"),
        line("5", "E06", "VALCRD", " Error decoding bowen ratio:        Y"),
    };
    EXPECT_EQ(messages(), expected);
}

TEST_F(SfcCharTest, SiteChar2Order)
{
    accept(skyvan::sfccrd2, {"FREQ_SECT2 ANNUAL 2"});
    accept(skyvan::seccrd2, {"SECTOR2 1 0 180", "SECTOR2 2 180 360"});
    // Secondary records must start with sector 1. This refused record is remembered all the same:
    // the next one, for sector 1, is then refused because the previous sector is 2.
    EXPECT_EQ(card(skyvan::chrcrd2, "SITE_CHAR2 1 2 0.2 1.0 0.1"), 1);
    EXPECT_EQ(card(skyvan::chrcrd2, "SITE_CHAR2 1 1 0.2 1.0 0.1"), 1);
    const std::vector<std::string> expected = {
        line("5", "E06", "CHRCRD2", " SECTOR index ( 2) is out of order; Previous index = ( 0) for 'SITE_CHAR2'"),
        line("5", "E06", "CHRCRD2", " FREQ index ( 1) out of order; Current SECT index = ( 1);Prev SECT index = ( 2) for 'SITE_CHAR2'"),
    };
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(s->sfchar.secondary.OSNCHR, 0);
}

TEST_F(SfcCharTest, SiteChar2OrdersThatPass)
{
    // Two orders are valid: all sectors of a period before the next period, or all periods of a
    // sector before the next sector.
    const std::vector<std::vector<std::string>> orders = {
        {"1 1", "1 2", "2 1", "2 2", "3 1", "3 2", "4 1", "4 2"},
        {"1 1", "2 1", "3 1", "4 1", "1 2", "2 2", "3 2", "4 2"},
    };
    for (const auto& order : orders) {
        // Clearing the whole structure lets the second order start again from period 1, sector 1.
        s->sfchar = {};
        accept(skyvan::sfccrd2, {"FREQ_SECT2 SEASONAL 2"});
        accept(skyvan::seccrd2, {"SECTOR2 1 0 180", "SECTOR2 2 180 360"});
        for (const auto& ps : order) EXPECT_EQ(card(skyvan::chrcrd2, "SITE_CHAR2 " + ps + " 0.2 1.0 0.1"), 2) << ps;
        EXPECT_EQ(s->sfchar.secondary.OSNCHR, 8);
    }
    // A repeated pair passes the order check and is refused as given.
    EXPECT_EQ(card(skyvan::chrcrd2, "SITE_CHAR2 4 2 0.2 1.0 0.1"), 1);
    // The remembered indices are never reset: a new first record for period 2 is out of order.
    s->sfchar = {};
    accept(skyvan::sfccrd2, {"FREQ_SECT2 SEASONAL 3"});
    accept(skyvan::seccrd2, {"SECTOR2 1 0 90", "SECTOR2 2 90 180", "SECTOR2 3 180 360"});
    EXPECT_EQ(card(skyvan::chrcrd2, "SITE_CHAR2 2 1 0.2 1.0 0.1"), 1);
    // Period 2 passes now and the sector is refused against 0 instead: the record before left its
    // period remembered, but not its sector.
    EXPECT_EQ(card(skyvan::chrcrd2, "SITE_CHAR2 2 3 0.2 1.0 0.1"), 1);
    const std::vector<std::string> expected = {
        line("5", "E06", "CHRCRD2", " FREQ index ( 4) and SECT index ( 2) has already been specified"),
        line("5", "E06", "CHRCRD2", " FREQ index ( 2) is out of order; Previous index = ( 0) for 'SITE_CHAR2'"),
        line("5", "E06", "CHRCRD2", " SECTOR index ( 3) is out of order; Previous index = ( 0) for 'SITE_CHAR2'"),
    };
    EXPECT_EQ(messages(), expected);
}

TEST_F(SfcCharTest, LookupBySector)
{
    s->day.MPYR = 8;
    s->day.MPMO = 2;
    s->day.MPDY = 29;
    accept(skyvan::sfccrd, {"FREQ_SECT ANNUAL 3"});
    accept(skyvan::seccrd, {"SECTOR 1 0 90", "SECTOR 2 90 270", "SECTOR 3 270 360"});
    // Albedo equals roughness and the Bowen ratio is ten times as large, so one expected number
    // checks all three.
    accept(skyvan::chrcrd, {"SITE_CHAR 1 1 0.1 1.0 0.1", "SITE_CHAR 1 2 0.2 2.0 0.2", "SITE_CHAR 1 3 0.3 3.0 0.3"});
    // A sector includes its lower bound but not its upper one, so 90 falls in sector 2. The
    // exception is 360, which belongs to the sector ending there and is not turned into 0, which
    // would give sector 1.
    const std::vector<std::pair<float, float>> hits = {{0.0F, 0.1F}, {89.9F, 0.1F}, {90.0F, 0.2F}, {269.0F, 0.2F},
                                                       {270.0F, 0.3F}, {360.0F, 0.3F}};
    for (const auto& [wdir, z0] : hits) {
        EXPECT_EQ(lookup(wdir), 2) << wdir;
        EXPECT_FLOAT_EQ(s->day.Z0(5), z0) << wdir;
        EXPECT_FLOAT_EQ(s->day.ALBEDO(5), z0) << wdir;
        EXPECT_FLOAT_EQ(s->day.BOWEN(5), z0 * 10.0F) << wdir;
    }
    EXPECT_EQ(lookup(361.0F), -1);
    EXPECT_EQ(lookup(-5.0F), -1);
    EXPECT_FLOAT_EQ(s->day.Z0(5), 0.3F);  // left as it was
    const std::string e77 = line("80229", "E77", " SFCCH", " Cannot determine wind direction sector for HR:  05");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(messages(), (std::vector<std::string>{e77, e77}));

    // Through north: 300-60 and 60-300.
    accept(skyvan::sfccrd, {"FREQ_SECT ANNUAL 2"});
    accept(skyvan::seccrd, {"SECTOR 1 300 60", "SECTOR 2 60 300"});
    // No characteristics are given again: 0.1 and 0.2 are the values kept from the first set.
    // Sector 1 now holds 300 and above or anything below 60.
    for (const auto& [wdir, z0] : std::vector<std::pair<float, float>>{{60.0F, 0.2F}, {0.0F, 0.1F}, {360.0F, 0.1F},
                                                                       {300.0F, 0.1F}, {59.0F, 0.1F}, {299.0F, 0.2F}}) {
        EXPECT_EQ(lookup(wdir), 2) << wdir;
        EXPECT_FLOAT_EQ(s->day.Z0(5), z0) << wdir;
    }
}

TEST_F(SfcCharTest, SecondaryLookupSetsRoughnessOnly)
{
    s->day.MPYR = 8;
    s->day.MPMO = 7;
    s->day.MPDY = 4;
    accept(skyvan::sfccrd2, {"FREQ_SECT2 MONTHLY 2"});
    accept(skyvan::seccrd2, {"SECTOR2 1 350 10", "SECTOR2 2 10 350"});
    for (int m = 1; m <= 12; ++m) {
        // Roughness is spelled from the month, so July has 0.7 in sector 1. Sector 1 before sector
        // 2 within each month satisfies the order check.
        accept(skyvan::chrcrd2, {"SITE_CHAR2 " + std::to_string(m) + " 1 0.2 1.0 0." + std::to_string(m),
                                 "SITE_CHAR2 " + std::to_string(m) + " 2 0.2 1.0 0.05"});
    }
    // Preset values show that the secondary lookup leaves albedo and Bowen ratio alone, unlike
    // sfcch.
    s->day.ALBEDO(3) = 0.4F;
    s->day.BOWEN(3) = 0.6F;
    int st = 0;
    skyvan::sfcch2(*s, 3, 355.0F, st);
    EXPECT_EQ(st, 2);
    EXPECT_FLOAT_EQ(s->day.Z0(3), 0.7F);
    EXPECT_FLOAT_EQ(s->day.ALBEDO(3), 0.4F);
    EXPECT_FLOAT_EQ(s->day.BOWEN(3), 0.6F);
    skyvan::sfcch2(*s, 3, 10.0F, st);
    EXPECT_FLOAT_EQ(s->day.Z0(3), 0.05F);
    for (float wdir : {400.0F, -5.0F}) {  // through north: both are in sector 1
        // Clearing the roughness proves that the 0.7 comes from this call and not from an earlier
        // one.
        s->day.Z0(3) = 0.0F;
        skyvan::sfcch2(*s, 3, wdir, st);
        EXPECT_EQ(st, 2);
        EXPECT_FLOAT_EQ(s->day.Z0(3), 0.7F);
    }
    // With no sectors to search, even a valid direction fails with -1 and E77.
    s->sfchar.secondary.OSNWDS = 0;
    skyvan::sfcch2(*s, 3, 0.0F, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(messages(), std::vector<std::string>{line("80704", "E77", " SFCCH2",
                                                        " Cannot determine SECONDARY wind direction sector for HR:  03")});
}

}  // namespace
}  // namespace skyvan_test
