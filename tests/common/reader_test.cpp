// The runstream record reader: column offset, field splitting, field copy,
// echo and the echo switch, keyword continuation.
#include "common/reader.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fixture.hpp"

namespace {

constexpr std::array<std::string_view, 3> KEYWORDS = {"STARTING", "LOCATION", "XBADJ   "};

class ReaderTest : public common_test::ProgramTest<common_test::FrameworkRun> {
protected:
    std::vector<std::string> fields() const
    {
        std::vector<std::string> f;
        // IFC counts the fields of the current record. Entries past it are not looked at, and
        // trimming turns a blank field into an empty text.
        for (int i = 0; i < s->rs.IFC; ++i) f.emplace_back(s->rs.FIELD[static_cast<std::size_t>(i)].trimmed());
        return f;
    }
    // The text of field i (from 1) as typed, from RUNST1 at its columns.
    std::string typed(int i) const
    {
        const auto k = static_cast<std::size_t>(i - 1);
        const int b = s->rs.LOCB[k], e = s->rs.LOCE[k];
        // LOCB and LOCE are inclusive columns counted from 1, so 14 to 22 becomes substr(13, 9).
        // An empty quoted field ends before it begins and gives an empty text.
        return e < b ? "" : s->rs.RUNST1.str().substr(static_cast<std::size_t>(b - 1),
                                                     static_cast<std::size_t>(e - b + 1));
    }
};

using V = std::vector<std::string>;

TEST_F(ReaderTest, SplitsAtBlanksAndKeepsQuotedTexts)
{
    struct Case {
        std::string rec;
        V fields;
    };
    // A quote opens a text only at the start of a field, so ab"cd keeps its quote, while a closing
    // quote ends the field even with no blank after it. Pathway and keyword come from fixed
    // columns and count even when blank, hence two empty fields for a blank record.
    const std::vector<Case> cases = {
        {"SO LOCATION STK1    POINT   0.0     0.0", {"SO", "LOCATION", "STK1", "POINT", "0.0", "0.0"}},
        {"CO TITLEONE \"Two words\" next", {"CO", "TITLEONE", "TWO WORDS", "NEXT"}},
        {"CO TITLEONE \"\" x", {"CO", "TITLEONE", "", "X"}},
        {"CO TITLEONE ab\"cd ef", {"CO", "TITLEONE", "AB\"CD", "EF"}},
        {"CO TITLEONE \"ab\"cd", {"CO", "TITLEONE", "AB", "CD"}},
        {"CO TITLEONE \"open to the end", {"CO", "TITLEONE", "OPEN TO THE END"}},
        {"CO STARTING", {"CO", "STARTING"}},
        {"   ", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rec);
        split(c.rec, 2);
        EXPECT_EQ(fields(), c.fields);
        EXPECT_EQ(s->rs.BLINE, c.rec.find_first_not_of(' ') == std::string::npos);
    }
    split("CO TITLEONE \"Two words\" next", 2);
    EXPECT_EQ(typed(3), "Two words");
    // The opening quote is in column 13. The columns cover the text between the quotes, nine
    // characters from 14 to 22.
    EXPECT_EQ(s->rs.LOCB[2], 14);
    EXPECT_EQ(s->rs.LOCE[2], 22);
    split("OU POSTFILE 1 ALL PLOT \"My File.txt\" 31", 2);
    EXPECT_EQ(fields(), (V{"OU", "POSTFILE", "1", "ALL", "PLOT", "MY FILE.TXT", "31"}));
    // The field itself is upper-cased, so the case of a file name survives only in RUNST1 at these
    // columns.
    EXPECT_EQ(typed(6), "My File.txt");
    split("CO TITLEONE \"\" x", 2);
    EXPECT_EQ(s->rs.LOCE[2], s->rs.LOCB[2] - 1);
    split("CO TITLEONE \"open to the end", 2);
    // With no closing quote the field runs to the last column of the 512-column record, trailing
    // blanks included.
    EXPECT_EQ(s->rs.LOCE[2], 512);
}

TEST_F(ReaderTest, ColumnOffsetComesFromTheFirstRecordOnly)
{
    // Two leading blanks shift each later column by two: pathway 3-4, keyword 6-13, parameters
    // from 15.
    split("  CO STARTING", 1);
    EXPECT_EQ(s->rs.LOCB[0], 3);
    EXPECT_EQ(s->rs.LOCE[1], 13);
    EXPECT_EQ(fields(), (V{"CO", "STARTING"}));
    // A later record starting in column 1 still has its pathway read from
    // columns 3-4 and its parameters from column 15.
    split("SO LOCATION  S1 POINT", 2);
    EXPECT_EQ(s->rs.LOCB[0], 3);
    // Columns 3-4 hold the blank and the L, 6-13 the rest of the keyword, and 15 the 1 of S1. The
    // O in column 5 and the S in column 14 fall between the fields and are lost.
    EXPECT_EQ(fields(), (V{" L", "CATION", "1", "POINT"}));

    split("    CO STARTING", 1);  // columns 1-4 blank: offset 1
    EXPECT_EQ(s->rs.LOCB[0], 1);
    // Unshifted, the keyword is read from columns 4-11 and the parameters from 13, so the T in
    // column 12 drops out.
    EXPECT_EQ(fields(), (V{"", " CO STAR", "ING"}));
}

TEST_F(ReaderTest, MoreThan150FieldsIsE109AndKeepsTheFirst150)
{
    std::string rec = "RE DISCCART";
    // With the pathway and keyword, 148 parameters make exactly 150 fields; the 149 added below is
    // the first one too many.
    for (int i = 1; i <= 148; ++i) rec.append(" ").append(std::to_string(i));
    s->rs.PPATH = "RE";
    split(rec, 8);  // 150 fields: all taken
    EXPECT_EQ(s->rs.IFC, 150);
    EXPECT_FALSE(s->rs.MORE_FIELDS);
    EXPECT_TRUE(messages().empty());
    split(rec + " 149", 9);
    EXPECT_EQ(s->rs.IFC, 150);
    EXPECT_TRUE(s->rs.MORE_FIELDS);
    EXPECT_EQ(std::string(s->rs.FIELD[149].trimmed()), "148");
    const auto recs = messages();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].substr(0, 30), "RE E109       9       DEFINE: ");
    EXPECT_EQ(recs[0].substr(81), "         150");
    EXPECT_TRUE(s->msg.FATAL);
    split("RE DISCCART 1 2", 10);  // the next record starts afresh
    EXPECT_FALSE(s->rs.MORE_FIELDS);
}

TEST_F(ReaderTest, LongFieldIsCutTo200AndLwruprLeavesTheTypedRecord)
{
    const std::string param(250, 'p');
    split("CO TITLEONE " + param + " Tail", 2);
    // The 50 characters past the limit are dropped and do not spill into a field of their own, so
    // Tail is still the fourth field.
    EXPECT_EQ(s->rs.FIELD[2].str(), std::string(200, 'P'));
    EXPECT_EQ(s->rs.IFC, 4);
    EXPECT_EQ(std::string(s->rs.FIELD[3].trimmed()), "TAIL");
    EXPECT_EQ(s->rs.RUNST1.str().substr(12, 3), "ppp");
    EXPECT_EQ(s->rs.RUNST.str().substr(12, 3), "PPP");
}

TEST_F(ReaderTest, RecordBeyond512ColumnsIsCut)
{
    // The parameter starts in column 13, so the 499 letters end in column 511, b takes column 512,
    // and c and d are cut.
    split("CO TITLEONE " + std::string(499, 'a') + "bcd", 2);
    // The end column is that of the whole text in the record, not of the 200 characters kept in
    // the field.
    EXPECT_EQ(s->rs.LOCE[2], 512);
    EXPECT_EQ(s->rs.FIELD[2].str(), std::string(200, 'A'));
    EXPECT_EQ(s->rs.RUNST1.str().back(), 'b');
}

TEST_F(ReaderTest, EchoSwitchAndOuFinishedEcho)
{
    split("CO TITLEONE Mixed Case   ", 2);
    common::echorec(*s);
    // Without the blank in column 3 the keyword columns 4-11 read CHO, so this is no echo switch.
    split("NOECHO", 3);
    EXPECT_FALSE(common::noecho(*s));
    split("NO ECHO", 4);
    EXPECT_TRUE(common::noecho(*s));
    common::echorec(*s);  // the switch record itself is still echoed
    split("OU FINISHED  and more", 5);
    // ECHO is set by hand from here on, so that the last two records do not depend on what the
    // switch above left.
    s->rs.ECHO = true;
    common::echorec(*s);
    s->rs.ECHO = false;
    split("CO TITLETWO hidden", 6);
    common::echorec(*s);
    // Four records are passed to echorec and three appear: typed case is kept, trailing blanks go,
    // OU FINISHED loses what follows it, and the record read with ECHO off is missing.
    EXPECT_EQ(report(), (V{"CO TITLEONE Mixed Case", "NO ECHO", "OU FINISHED"}));
}

TEST_F(ReaderTest, BlankKeywordContinuesThePreviousOneExceptAfterStarting)
{
    // Starting from -1 shows that exkey itself writes the 0 of success.
    int status = -1;
    s->rs.PKEYWD = "LOCATION";
    common::exkey(*s, KEYWORDS, "        ", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(s->rs.KEYWRD == "LOCATION");

    s->rs.PKEYWD = "STARTING";
    common::exkey(*s, KEYWORDS, "        ", status);
    EXPECT_EQ(status, 1);
    // The word blank is stored in place of the empty keyword, padded to its eight columns.
    EXPECT_EQ(s->rs.KEYWRD.str(), "blank   ");

    common::exkey(*s, KEYWORDS, "XBADJ   ", status);
    EXPECT_EQ(status, 0);
    common::exkey(*s, KEYWORDS, "NOTAKEY ", status);
    EXPECT_EQ(status, 1);
    // A refused keyword is still left in KEYWRD, where a message can name it.
    EXPECT_TRUE(s->rs.KEYWRD == "NOTAKEY");
}

}  // namespace
