// The reader of the programs' references: keyword headings, message-table
// rows and runstream blocks, and nothing that merely looks like them.
#include "tests/common/reference.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/files.hpp"

namespace {

using Words = std::vector<std::string>;

TEST(Reference, KeywordsAreTheHeadingsThatOpenWithAPathwayAndKeywordSpan)
{
    // Of the nine headings left out of the count, or rather of those that fail, each breaks one
    // rule: one or five hashes fall outside levels 2 to 4, `skyvan` and `SURFACE` are not two
    // words of capitals, "The" comes before the span, and no space follows the hashes of ME
    // SURFFILE. ME PROFFILE sits inside a fence.
    const auto r = reference::parse(
        "# `CO MODELOPT` (a title, not a keyword)\n"
        "## `JOB REPORT`\n"
        "### `ONSITE OBS/HOUR`: the samples an hour\n"
        "#### `SO SRCPARAM` (AREA)\n"
        "##### `CO TITLEONE`\n"
        "### `skyvan` files\n"
        "### `SURFACE`\n"
        "### The `SURFACE DATA` keyword\n"
        "###`ME SURFFILE`\n"
        "```\n"
        "### `ME PROFFILE`\n"
        "```\n");
    // ASSERT stops the test here on a wrong count, since the lines below index the vector up to 2.
    ASSERT_EQ(r.keywords.size(), 3u);
    EXPECT_EQ(r.keywords[0].pathway, "JOB");
    EXPECT_EQ(r.keywords[0].keyword, "REPORT");
    EXPECT_EQ(r.keywords[0].line, 2);
    EXPECT_EQ(r.keywords[1].keyword, "OBS/HOUR");
    EXPECT_EQ(r.keywords[2].pathway, "SO");
    EXPECT_EQ(r.keywords_of("SO"), (std::set<std::string>{"SRCPARAM"}));
    EXPECT_EQ(r.keywords_of().size(), 3u);
    EXPECT_TRUE(r.problems.empty());
    // The given set lacks ONSITE, so its heading, the third line of the text, is the one reported.
    EXPECT_EQ(r.off_pathways(std::set<std::string>{"JOB", "SO"}), (Words{"line 3: no pathway ONSITE"}));
    EXPECT_EQ(r.repeated_keywords(), Words{});
    // A keyword heading again, on its pathway or on another.
    const auto twice = reference::parse("## `SO SRCPARAM` (POINT)\n## `RE SRCPARAM`\n#### `SO SRCPARAM` (AREA)\n");
    EXPECT_EQ(twice.repeated_keywords(), (Words{"line 3: SO SRCPARAM documented twice"}));
}

TEST(Reference, MessagesAreTheRowsOfTablesHeadedCode)
{
    const auto r = reference::parse(
        "| variable | bounds |\n"
        "|---|---|\n"
        "| `TMPD` | -300 to 400 |\n"
        "\n"
        "| code | text | what to do |\n"
        "|:---|---|---|\n"
        "| `E08` | Failed to open EXTRACT file | check the name |\n"
        "| `Q35` | \\|CALC-OBS\\| SDG HTS > 50m | |\n"
        "\n"
        "| `W99` | after the table ended | |\n"
        "| code | text |\n"
        "|---|---|\n"
        "| E09 | no span |\n"
        "| `E10` and more | not only the span |\n"
        "```\n"
        "| `E11` | in a fence |\n"
        "```\n");
    // TMPD is under a header that opens with "variable", and the blank line before W99 has closed
    // the message table, so neither row counts.
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].code, "E08");
    EXPECT_EQ(r.messages[0].cells, (Words{"`E08`", "Failed to open EXTRACT file", "check the name"}));
    EXPECT_EQ(r.messages[0].line, 7);
    // An escaped bar becomes part of the cell instead of ending it, so the text stays whole in
    // cell 1.
    EXPECT_EQ(r.messages[1].cells[1], "|CALC-OBS| SDG HTS > 50m");
    EXPECT_EQ(r.codes(), (std::set<std::string>{"E08", "Q35"}));
    EXPECT_EQ(r.repeated_codes(), Words{});
    EXPECT_EQ(reference::parse("| code | text |\n|---|---|\n| `E08` | one |\n| `W08` | two |\n| `E08` | three |\n")
                  .repeated_codes(),
              (Words{"line 5: E08 listed twice"}));
    // E10 does open with a span, but the span must fill the whole cell; both rows go to problems
    // and stay out of messages.
    EXPECT_EQ(r.problems, (Words{"line 13: a row of a message table without a code span in its first cell",
                                 "line 14: a row of a message table without a code span in its first cell"}));
}

TEST(Reference, RunstreamBlocksAreTheFencesMarkedRunstream)
{
    const auto r = reference::parse(
        "```sh\n"
        "skyvan run.inp\n"
        "```\n"
        "```runstream\n"
        "SURFACE\n"
        "   DATA  station.ish  ISHD\n"
        "\n"
        "```\n"
        "```runstream\n"
        "CO STARTING\n");
    ASSERT_EQ(r.runstreams.size(), 2u);
    EXPECT_EQ(r.runstreams[0].line, 4);
    // The sh fence leaves no block, and the blank line inside the runstream fence is kept as an
    // empty record.
    EXPECT_EQ(r.runstreams[0].records, (Words{"SURFACE", "   DATA  station.ish  ISHD", ""}));
    EXPECT_EQ(r.runstreams[1].records, (Words{"CO STARTING"}));
    // The open fence is noticed only at the end of the text, yet it is reported at its opening
    // line, 9, and its records are kept.
    EXPECT_EQ(r.problems, (Words{"line 9: a fenced block that is not closed"}));
}

TEST(Reference, AFileThatCannotBeReadIsAProblem)
{
    const auto dir = test_files::scratch_dir("common");
    test_files::write_file(dir / "ref.md", "### `JOB REPORT`\r\n");
    EXPECT_EQ(reference::read(dir / "ref.md").keywords_of("JOB"), (std::set<std::string>{"REPORT"}));
    EXPECT_EQ(reference::read(dir / "none.md").problems.size(), 1u);
    // The checks above are EXPECTs, which do not end the test, so the folder is removed even when
    // one fails.
    std::filesystem::remove_all(dir);
}

TEST(Reference, NotInListsWhatTheOtherSideLacks)
{
    const std::set<std::string> table{"E01", "E02", "W03"};
    const Words doc{"E02", "W03", "I04"};
    // The check runs one way only, so holding a table and a reference equal takes both calls.
    EXPECT_EQ(reference::not_in(table, doc), (Words{"E01"}));
    EXPECT_EQ(reference::not_in(doc, table), (Words{"I04"}));
    EXPECT_EQ(reference::listed(Words{"a", "b"}), "  a\n  b\n");
}

}  // namespace
