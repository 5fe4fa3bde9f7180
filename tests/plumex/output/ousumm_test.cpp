// OU SUMMFILE: the record and the open of the summary file.
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/output/output.hpp"

namespace {

namespace fs = std::filesystem;
using plumex_test::read_lines;
using plumex_test::StateTest;
using plumex_test::write_file;
using V = std::vector<std::string>;

class OusummTest : public StateTest {
protected:
    // A name in the scratch folder of n characters in all, in mixed case.
    std::string name_of(std::size_t n) const
    {
        const std::string base = "Sum";
        return base + std::string(n - base.size(), 'M');
    }
};

TEST_F(OusummTest, RecordAndName)
{
    struct Case {
        std::string fields;  // after the keyword
        V messages;
        bool opened;
    };
    const std::string longest = name_of(200), too_long = name_of(201);
    const std::vector<Case> cases = {
        {longest, {}, true},
        {too_long, {"E291 200"}, false},
        {"", {"E200 SUMMFILE"}, false},
        {longest + " 28", {"E202 SUMMFILE"}, false},
        {"no/such/s.out", {"E500 SUMMFILE"}, false},
        // the report, named by a second message
        {"report.out", {"E500 SUMMFILE", "E501 OUTPUT"}, false},
    };
    for (const Case& c : cases) {
        fresh();
        std::string record = "OU SUMMFILE ";
        record += c.fields;
        feed(record);
        EXPECT_EQ(message_ids(), c.messages) << c.fields;
        EXPECT_TRUE(s->out.SUMMFILE) << c.fields;
        EXPECT_EQ(s->io.units.is_open(s->fil.ISUMUNT), c.opened) << c.fields;
        if (c.opened) {
            EXPECT_EQ(s->io.units.inquire_unit(s->fil.ISUMUNT).name, longest);
            // Made by the hold; a setup that never ends removes it again.
            EXPECT_TRUE(fs::exists(longest));
        }
    }
    EXPECT_FALSE(fs::exists(too_long));
}

TEST_F(OusummTest, DetailOfATooLongName)
{
    feed("OU SUMMFILE " + name_of(201));
    const auto m = message_records();
    ASSERT_EQ(m.size(), 1u);
    // 200 written in eight columns, right-aligned in the message's twelve.
    EXPECT_EQ(m[0].detail, "         200");
    EXPECT_EQ(m[0].module, "OUSUMM");
}

TEST_F(OusummTest, AnOldSummaryIsReplacedOnlyAfterAGoodSetupOfARun)
{
    // A setup that fails, one that only checks (RUNORNOT NOT), one that
    // goes on to run.
    const std::string name = "Summary.out";
    for (const auto& [fatal, run] : {std::pair{true, true}, std::pair{false, false}, std::pair{false, true}}) {
        fresh();
        write_file(name, "old summary\n");
        feed("OU SUMMFILE " + name);
        ASSERT_EQ(message_ids(), V{});
        s->msg.FATAL = fatal;
        s->opt.RUN = run;
        end_setup_files();
        EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.ISUMUNT)));
        EXPECT_EQ(read_lines(name), run && !fatal ? V{} : V{"old summary"}) << fatal << run;
    }
}

TEST_F(OusummTest, ASecondRecordTakesTheUnitAndLeavesTheFirstFile)
{
    const std::string first = "first.out", second = "second.out";
    write_file(first, "kept\n");
    feed("OU SUMMFILE " + first);
    feed("OU SUMMFILE " + second);
    EXPECT_EQ(message_ids(), (V{"E135 SUMMFILE"}));
    EXPECT_EQ(s->io.units.inquire_unit(s->fil.ISUMUNT).name, second);
    EXPECT_EQ(held_outputs(), 1u);
    end_setup_files();  // the E135 stops the run
    EXPECT_EQ(read_lines(first), V{"kept"});
}

}  // namespace
