// The surface-characteristics files of LUCHAR and LUCHAR2: their records
// taken as runstream records of the primary or the secondary set, the
// record numbering, the tool's version comment and the refusals.
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::METPREP;
using Lines = std::vector<std::string>;

// A message line of the METPREP pathway.
std::string line(int key, const std::string& code, const std::string& modnam, const std::string& text)
{
    // The literal is METPREP padded to the ten columns of the pathway field plus one blank, so a
    // line built here can be compared whole with one from the MESSAGES file.
    return skyvan::message_key(key) + " METPREP    " + code + " " + common::fit(modnam, 8) + ":" + text;
}

// Each test writes its characteristics file, passes the naming record through setup_record, then
// reads the run state. Record numbers run on from one record to the next, so the order of the
// calls shows in the message keys.
class LucharTest : public InFolderTest {
protected:
    void SetUp() override
    {
        InFolderTest::SetUp();
        // Record 1 selects the METPREP pathway, under which the later keyword records are taken;
        // kount therefore starts at 2.
        take("METPREP", 1);
    }
    // The runstream record rec as record kount, which the setup pass
    // advances past a file's records.
    void record(const std::string& rec)
    {
        feed(rec);
        int istage = 0;
        // kount is advanced here when the record names a file that is read, and once more below
        // for the record itself.
        skyvan::setup_record(*s, kount, istage);
        ++kount;
    }
    // In these tests 0 stands for a keyword not taken, 1 for one in error and 2 for one accepted.
    int status(int ikey) const { return s->run.STATUS(METPREP, ikey); }
    int kount = 2;
};

// Twelve records: two comments, a blank one and nine keyword records.
const std::string TWELVE = "** surface characteristics of the site\n"
                           "FREQ_SECT SEASONAL 2\n"
                           "SECTOR 1 0 180\n"
                           "SECTOR 2 180 360\n"
                           "\n"
                           "SITE_CHAR 1 1 0.50 1.5 0.20\n"
                           "SITE_CHAR 2 1 0.18 1.0 0.10\n"
                           "SITE_CHAR 3 1 0.18 1.0 0.10\n"
                           "SITE_CHAR 4 1 0.18 1.0 0.10\n"
                           "** the second sector\n"
                           "SITE_CHAR 1 2 0.20 0.8 0.05\n"
                           "SITE_CHAR 2 2 0.18 1.0 0.10\n";

TEST_F(LucharTest, FileRecordsFillThePrimarySetAndAdvanceTheRecordNumber)
{
    write_file(dir / "site.chr", TWELVE);
    record("   LUCHAR site.chr");
    // LUCHAR is record 2, setup_record adds 13 for the twelve-record file, and record() adds 1: 2
    // + 13 + 1 = 16.
    EXPECT_EQ(kount, 16);  // the next runstream record is number 16, 13 higher than 3
    // Both lines carry key 0, not a record number. The count of 12 in the second includes the
    // comments and the blank record.
    EXPECT_EQ(holding(messages(), "LUCHAR  :"),
              (Lines{line(0, "I88", "LUCHAR", " LUCHAR file opened successfully:  site.chr"),
                     line(0, "I19", "LUCHAR", " \"END OF FILE\" on unit  41 after LUCHAR file record #  12")}));
    const auto& p = s->sfchar.primary;
    EXPECT_EQ(p.OSFREQ, 3);
    EXPECT_EQ(p.OSNWDS, 2);
    EXPECT_FLOAT_EQ(p.OSSFC(12, 1, 1), 0.50F);  // winter: December to February
    // January belongs to season 1, so this is the third value of "SITE_CHAR 1 2 0.20 0.8 0.05".
    // The indices are month, sector and characteristic.
    EXPECT_FLOAT_EQ(p.OSSFC(1, 2, 3), 0.05F);
    EXPECT_EQ(s->sfchar.LUCHAR_FILE.substr(0, 8), "site.chr");
    EXPECT_EQ(status(skyvan::LUCHAR), 2);
    // Keywords met inside the file set their own status, just as they would in the runstream.
    EXPECT_EQ(status(skyvan::SITE_CHAR), 2);
    EXPECT_EQ(s->sfchar.KOVADATA, 0);
}

TEST_F(LucharTest, RefusedAndForeignRecords)
{
    write_file(dir / "site.chr",
               "FREQ_SECT ANNUAL 1\nSECTOR 1 0 360\nFREQ_SECT2 ANNUAL 1\nNOTAKEY 1\nSITE_CHAR 1 1 0.18 1.0 0.1\n"
               "SITE_CHAR 2 1 0.18 1.0 0.1\n");
    record("   LUCHAR site.chr");
    const Lines m = messages();
    // File record n is keyed n + 2 here, as LUCHAR itself is record 2: FREQ_SECT2 is the third in
    // the file, hence 5, and NOTAKEY the fourth, hence 6.
    EXPECT_TRUE(has_line(m, line(5, "E03", "LUCHAR", " FREQ_SECT2 keyword invalid for METPREP pathway")));
    EXPECT_TRUE(has_line(m, line(6, "E03", "LUCHAR", " Keyword unknown:              NOTAKEY")));
    // The last record is refused: its keyword takes the error, LUCHAR
    // keeps its opened file.
    EXPECT_EQ(status(skyvan::SITE_CHAR), 1);
    EXPECT_EQ(status(skyvan::LUCHAR), 2);
    EXPECT_EQ(status(skyvan::FREQ_SECT2), 1);
    EXPECT_EQ(status(skyvan::FREQ_SECT), 2);
    EXPECT_EQ(s->run.SETERR, 1);
    // Refusals do not undo accepted records: the first SITE_CHAR is stored although its keyword
    // ends in error.
    EXPECT_FLOAT_EQ(s->sfchar.primary.OSSFC(1, 1, 1), 0.18F);
}

TEST_F(LucharTest, AFileThatDoesNotOpen)
{
    record("   LUCHAR nothere.chr");
    // With no file read, nothing is added for file records: 2 + 1 = 3.
    EXPECT_EQ(kount, 3);
    EXPECT_EQ(status(skyvan::LUCHAR), 1);
    EXPECT_EQ(s->run.SETERR, 1);
}

TEST_F(LucharTest, ToolVersionFromTheFirstFileOnly)
{
    const std::string version = "VERSION " + std::string(42, '9');  // 50 characters
    write_file(dir / "nws.chr", "** from KOVA version 1 VERSION 2\nFREQ_SECT ANNUAL 1\n");
    record("   LUCHAR2 nws.chr");
    // The LUCHAR2 file is read before the other and names the tool too, yet leaves the flag at 0:
    // the version comes from the LUCHAR file, whichever is read first.
    EXPECT_EQ(s->sfchar.KOVADATA, 0);
    EXPECT_EQ(s->sfchar.secondary.OSFREQ, 4);
    EXPECT_EQ(s->sfchar.primary.OSFREQ, 0);
    EXPECT_EQ(status(skyvan::FREQ_SECT2), 2);
    write_file(dir / "site.chr", "** made by KOVA, " + version + "   \nFREQ_SECT ANNUAL 1\n");
    record("   LUCHAR site.chr");
    EXPECT_EQ(s->sfchar.KOVADATA, 1);
    // The stored text starts at the word VERSION and is cut to 40 characters: the 8 of "VERSION "
    // and 32 of the 42 nines.
    EXPECT_EQ(s->sfchar.KOVAVERS, version.substr(0, 40));
}

TEST_F(LucharTest, SecondFileWithPlainKeywordsFillsTheSecondarySet)
{
    write_file(dir / "nws.chr", "FREQ_SECT ANNUAL 1\nSECTOR 1 0 360\nSITE_CHAR 1 1 0.15 0.7 0.03\n");
    record("   LUCHAR2 nws.chr");
    const auto& sec = s->sfchar.secondary;
    EXPECT_EQ(sec.OSFREQ, 4);
    // An annual frequency has one period, so its values must reach every month; July stands for
    // the rest.
    EXPECT_FLOAT_EQ(sec.OSSFC(7, 1, 3), 0.03F);
    EXPECT_EQ(s->sfchar.primary.OSNWDS, 0);
    // The file holds plain keywords, but the status goes to their secondary counterparts;
    // SITE_CHAR below stays at 0.
    for (int key : {int{skyvan::FREQ_SECT2}, int{skyvan::SECTOR2}, int{skyvan::SITE_CHAR2}, int{skyvan::LUCHAR2}}) {
        EXPECT_EQ(status(key), 2) << key;
    }
    EXPECT_EQ(status(skyvan::SITE_CHAR), 0);
    EXPECT_TRUE(has_line(messages(), line(0, "I88", "LUCHAR2", " LUCHAR2 file opened successfully: nws.chr")));
}

TEST_F(LucharTest, SecondFileAfterAnAcceptedSecondaryFrequencyIsNotRead)
{
    write_file(dir / "nws.chr", "FREQ_SECT MONTHLY 1\n");
    record("   FREQ_SECT2 ANNUAL 1");
    record("   LUCHAR2 nws.chr");
    EXPECT_EQ(kount, 4);
    // MONTHLY in the file would have made this 2, so 4 shows that the runstream's ANNUAL still
    // holds.
    EXPECT_EQ(s->sfchar.secondary.OSFREQ, 4);
    EXPECT_TRUE(has_line(messages(),
                         line(0, "E88", "LUCHAR2", " LUCHAR2 file NOT opened: FREQ_SECT2 already defined in the runstream")));
    // The unit is free again: a later file opens on it.
    write_file(dir / "site.chr", "FREQ_SECT ANNUAL 1\n");
    record("   LUCHAR site.chr");
    EXPECT_EQ(status(skyvan::LUCHAR), 2);
    EXPECT_EQ(s->sfchar.primary.OSFREQ, 4);
}

TEST_F(LucharTest, SecondFileAfterARefusedSecondaryFrequencyIsRead)
{
    write_file(dir / "nws.chr", "FREQ_SECT MONTHLY 1\n");
    record("   FREQ_SECT2 WEEKLY 1");
    // The refused record leaves 1 behind, not 0, and this does not count as a frequency already
    // defined: the file is read and MONTHLY turns it into 2.
    EXPECT_EQ(s->sfchar.secondary.OSFREQ, 1);
    record("   LUCHAR2 nws.chr");
    EXPECT_EQ(s->sfchar.secondary.OSFREQ, 2);
    EXPECT_TRUE(holding(messages(), "E88").empty());
}

}  // namespace
}  // namespace skyvan_test
