// The INCLUDED reader given a program's own tables, pathways, order rule
// and handler.
#include "common/includ.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fixture.hpp"

namespace {

using common_test::FRAMEWORK_TABLE;

constexpr std::array<std::string_view, 3> PATHWAYS = {"XX", "YY", "**"};
constexpr std::array<std::string_view, 4> KEYWORDS = {"STARTING", "FINISHED", "INCLUDED", "WIDTH"};
// YY is a valid pathway left out here, so its records pass the order check but do not reach the
// handler.
constexpr std::array<std::string_view, 1> HANDED = {"XX"};

class InclusionTest : public common_test::ProgramTest<common_test::FrameworkRun> {
protected:
    // Reads the file named on the INCLUDED record rec (line 5 of the
    // runstream); the name check, each order check (which moves the
    // previous pathway on) and each handed record ("line keyword field-3")
    // are noted.
    bool include(const std::string& rec)
    {
        // split only cuts the record into fields; the pathway and keyword that a program's own
        // loop would have set by then are filled in by hand below.
        split(rec, 5);
        s->rs.PATH = "XX";
        s->rs.PPATH = "XX";
        s->rs.KEYWRD = "INCLUDED";
        const common::Inclusion how{
            .pathways = PATHWAYS,
            .keywords = KEYWORDS,
            .handed = HANDED,
            .order =
                [&] {
                    // The note is taken before PPATH moves on. Without that move a record with a
                    // blank pathway could not continue the one before it.
                    seen.push_back("order " + std::string(s->rs.PATH.view()));
                    s->rs.PPATH = s->rs.PATH;
                },
            .handle = [&] {
                seen.push_back(std::to_string(s->rs.ILINE) + " " + std::string(s->rs.KEYWRD.trimmed()) +
                               " " + std::string(s->rs.FIELD[2].trimmed()));
            },
            .check_name = [&](std::string_view n) { seen.push_back("name " + std::string(common::trimr(n))); },
        };
        return common::includ<FRAMEWORK_TABLE>(*s, how, name);
    }

    // Notes pile up over repeated include calls in one test; nothing clears them in between.
    std::vector<std::string> seen;
    common::Text<200> name;
};

TEST_F(InclusionTest, RecordsOfTheHandedPathwaysGoToTheHandlerWithTheFilesLineNumbers)
{
    // The name holds a blank, so the INCLUDED record below has to quote it to keep it one field.
    const std::string f = file("Part One.inc",
                               "XX WIDTH    1\n"
                               "\n"
                               "** comment\n"
                               "YY WIDTH    2\n"
                               "   WIDTH    3\n"
                               "XX STARTING\n"
                               "XX INCLUDED other.inc\n"
                               "ZZ WIDTH    4\n"
                               "XX DEPTH    5\n")
                              .string();
    ASSERT_TRUE(include("XX INCLUDED \"" + f + "\""));
    EXPECT_EQ(std::string(name.trimmed()), f);  // as typed, blanks kept
    EXPECT_EQ(seen, (std::vector<std::string>{"name " + f, "order XX", "1 WIDTH 1", "order YY",
                                              "order YY", "order XX"}));
    std::vector<std::string> codes;
    for (const std::string& m : messages()) codes.push_back(m.substr(3, 4) + m.substr(7, 8));
    EXPECT_EQ(codes, (std::vector<std::string>{"E140       6", "E135       7", "E100       8",
                                               "E105       9"}));
    // The unit is free again for a next INCLUDED file, and the end of this file is not taken for
    // the end of the runstream that named it.
    EXPECT_FALSE(s->io.units.is_open(common_test::INCUNT));
    EXPECT_FALSE(s->rs.END_OF_FILE);
}

TEST_F(InclusionTest, ParameterCountAndOpenErrorsReadNothing)
{
    EXPECT_FALSE(include("XX INCLUDED"));
    EXPECT_FALSE(include("XX INCLUDED a.inc b.inc"));
    EXPECT_FALSE(include("XX INCLUDED missing.inc"));
    // One character more than the 200 that a name may have; the message gives the limit as its
    // detail.
    EXPECT_FALSE(include("XX INCLUDED " + std::string(201, 'n')));
    std::vector<std::string> codes;
    // The 12-column detail starts at offset 81, after the 30 columns up to the module's colon and
    // blank, the 50 of the text and one blank.
    for (const std::string& m : messages()) codes.push_back(m.substr(3, 4) + m.substr(81));
    EXPECT_EQ(codes, (std::vector<std::string>{"E200    INCLUDED", "E202    INCLUDED",
                                               "E500     INCFILE", "E291         200"}));
    EXPECT_EQ(s->rs.ILINE, 5);  // nothing was read
}

}  // namespace
