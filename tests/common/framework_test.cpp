// The runstream framework outside plumex: a program of its own with a
// two-keyword pathway and a three-code message table, whose records go
// through the reader, the record toolkit, the dispatcher and the recorder.
// (A code that is not in this table fails to build: the build checks of
// tests/common/buildcheck.)
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch.hpp"
#include "common/reader.hpp"
#include "common/record.hpp"
#include "fixture.hpp"

namespace {

inline constexpr std::array<common::MessageEntry, 3> TABLE = {{
    {"110", "Keyword is Not Valid for This Pathway.  Keyword is"},
    {"135", "Nonrepeatable Keyword Specified:  Keyword ="},
    {"208", "Illegal Numerical Field Encountered in"},
}};

constexpr std::array<std::string_view, 2> PATHWAYS = {"XX", "**"};
constexpr std::array<std::string_view, 3> KEYWORDS = {"WIDTH", "HEIGHT", "DEPTH"};

// The program's run: the framework's part, its counters and its values.
struct XxRun : common_test::Program<TABLE> {
    std::array<int, 2> counts{};
    double width = 0.0, height = 0.0;
};

struct Record : common::Record<TABLE> {
    Record(XxRun& run, std::string_view modnam) : common::Record<TABLE>(run, modnam), s(run) {}
    XxRun& s;
};

enum class XxSlot { WIDTH = 1, HEIGHT = 2 };
int& counter(XxRun& s, XxSlot k) { return s.counts[static_cast<std::size_t>(k) - 1]; }

void width(XxRun& s) { Record(s, "WIDTH").real(3, s.width); }
void height(XxRun& s) { Record(s, "HEIGHT").real(3, s.height); }

const std::array<common::Keyword<XxRun, Record, XxSlot>, 2> XX_KEYWORDS = {{
    {"WIDTH", XxSlot::WIDTH, width, common::Repeat::refused},
    {"HEIGHT", XxSlot::HEIGHT, height, common::Repeat::any},
}};

class FrameworkTest : public common_test::ProgramTest<XxRun> {
protected:
    // Reads the runstream text through the program's loop.
    void read(const std::string& text)
    {
        open(common_test::INUNIT, file("run.inp", text), platform::FileStatus::old_file);
        XxRun& r = *s;
        while (platform::ok(common::rdrec(r, common_test::INUNIT))) {
            if (r.rs.RUNST1.blank()) continue;
            common::lwrupr(r);
            common::define(r);
            common::getfld(r);
            if (!common::lookup_path(r, PATHWAYS, 2, "") || r.rs.PATH == "**") continue;
            int status = 0;
            common::exkey(r, KEYWORDS, r.rs.FIELD[1].view(), status);
            r.rs.PPATH = r.rs.PATH;  // a blank pathway continues this one
            common::dispatch(r, "XXCARD", XX_KEYWORDS);
            r.rs.PKEYWD = r.rs.KEYWRD;
        }
    }
};

TEST_F(FrameworkTest, RecordsGoThroughTheReaderToolkitDispatcherAndRecorder)
{
    // Parameters from column 13: pathway 1-2, keyword 4-11.
    read("XX WIDTH    12.5\n"
         "** a comment\n"
         "XX height   \"3\"\n"
         "   HEIGHT   4x\n"
         "XX WIDTH    2\n"
         "XX DEPTH    1\n");
    EXPECT_EQ(s->width, 12.5);
    EXPECT_EQ(s->height, 3.0);  // a quoted field; the bad second value is refused
    EXPECT_EQ(s->counts, (std::array<int, 2>{2, 2}));
    // The records as the recorder lays them out: pathway, type, code, line,
    // module, the text of the program's table, detail.
    EXPECT_EQ(messages(), (std::vector<std::string>{
        "XX E208       4       HEIGHT: Illegal Numerical Field Encountered in                   HEIGHT",
        "XX E135       5       XXCARD: Nonrepeatable Keyword Specified:  Keyword =               WIDTH",
        "XX E110       6       XXCARD: Keyword is Not Valid for This Pathway.  Keyword is        DEPTH",
    }));
    EXPECT_TRUE(s->msg.FATAL);
    EXPECT_EQ(s->msg.NFATAL, 3);
}

}  // namespace
