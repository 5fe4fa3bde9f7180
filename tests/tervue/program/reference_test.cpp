// tervue's reference (docs/tervue.md) held to the program: every keyword
// that each pathway's handler takes, every code of the message table with
// its text, and nothing else; and every runstream example accepted by the
// setup pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.hpp"
#include "tervue/framework/msgtable.hpp"
#include "tervue/framework/setup.hpp"
#include "tests/common/reference.hpp"
#include "tests/tervue/fixture.hpp"

namespace tervue_test {
namespace {

using Lines = std::vector<std::string>;

const fs::path REFERENCE = fs::path(DOCS_DIR) / "tervue.md";
constexpr std::array<std::string_view, 4> PATHWAYS = {"CO", "SO", "RE", "OU"};

// The keywords of the reader's table that pathway p's handler takes: each
// fed on p in turn, those that draw no E110.
std::set<std::string> taken_on(std::string_view p)
{
    const auto refusals = [](const Handlers& h) {
        const Lines m = h.messages();
        return std::count_if(m.begin(), m.end(), [](const std::string& x) { return x.starts_with("E110"); });
    };
    std::set<std::string> out;
    Handlers h("reference_keywords");
    for (const std::string_view k : tervue::KEYWD) {
        const auto before = refusals(h);
        h << std::string(p) + " " + std::string(k);
        if (refusals(h) == before) out.emplace(k);
    }
    return out;
}

TEST(TervueReference, ReadsInItsThreeForms)
{
    const reference::Reference r = reference::read(REFERENCE);
    EXPECT_EQ(r.problems, Lines{});
    EXPECT_FALSE(r.keywords.empty());
    EXPECT_FALSE(r.messages.empty());
    EXPECT_FALSE(r.runstreams.empty());
}

TEST(TervueReference, DocumentsEveryKeywordOfEachPathwayAndNoOther)
{
    const reference::Reference r = reference::read(REFERENCE);
    for (const std::string_view p : PATHWAYS) {
        const std::set<std::string> table = taken_on(p);
        ASSERT_TRUE(table.count("STARTING") && table.count("FINISHED")) << p;
        const std::set<std::string> documented = r.keywords_of(p);
        EXPECT_EQ(reference::not_in(table, documented), Lines{}) << p << " keywords the reference lacks";
        EXPECT_EQ(reference::not_in(documented, table), Lines{}) << p << " keywords tervue does not take";
    }
    EXPECT_EQ(r.off_pathways(PATHWAYS), Lines{});
    EXPECT_EQ(r.repeated_keywords(), Lines{});
}

// A row of the message table: code, type, the text in a code span, what to
// do. The text must be the table's, as the report prints it.
TEST(TervueReference, ListsEveryCodeOfTheMessageTableWithItsText)
{
    std::map<std::string, std::string> table;
    for (const common::MessageEntry& e : tervue::ERRTAB) {
        if (!e.ERRCOD.empty()) table[std::string(e.ERRCOD)] = std::string(e.ERRMSG);
    }
    ASSERT_GT(table.size(), 100u);
    const reference::Reference r = reference::read(REFERENCE);
    Lines codes;
    for (const auto& [code, text] : table) codes.push_back(code);
    EXPECT_EQ(reference::not_in(codes, r.codes()), Lines{}) << "codes the reference lacks";
    EXPECT_EQ(reference::not_in(r.codes(), codes), Lines{}) << "codes tervue does not have";
    EXPECT_EQ(r.repeated_codes(), Lines{});
    for (const reference::MessageRow& m : r.messages) {
        ASSERT_EQ(m.cells.size(), 4u) << "line " << m.line << ": code, type, text, what to do";
        const auto it = table.find(m.code);
        if (it == table.end()) continue;
        EXPECT_EQ(m.cells[2], "`" + it->second + "`") << "line " << m.line << ": the text of " << m.code;
        EXPECT_TRUE(m.cells[1] == "E" || m.cells[1] == "W" || m.cells[1] == "E, W" || m.cells[1] == "-")
            << "line " << m.line << ": type " << m.cells[1];
    }
}

// The runstream examples. A record's pathway (columns 1-2, blank to
// continue) and keyword (columns 4-11), as the examples write them.
std::string pathway_of(const std::string& rec) { return rec.substr(0, std::min<std::size_t>(2, rec.size())); }

std::string keyword_of(const std::string& rec)
{
    return rec.size() < 4 ? std::string() : std::string(common::trimr(rec.substr(3, 8)));
}

bool is_record(const std::string& rec) { return !common::is_blank(rec) && !rec.starts_with("**"); }

// The first parameter of a record (a name in double quotes with its
// blanks).
std::string first_parameter(const std::string& rec)
{
    std::size_t b = rec.find_first_not_of(' ', std::min<std::size_t>(rec.size(), 12));
    if (b == std::string::npos) return {};
    if (rec[b] == '"') {
        const std::size_t e = rec.find('"', b + 1);
        return rec.substr(b + 1, e == std::string::npos ? std::string::npos : e - b - 1);
    }
    return rec.substr(b, rec.find(' ', b) - b);
}

// A runstream's records by pathway, in order, each with its pathway
// filled in; STARTING and FINISHED are only noted (an empty list).
std::map<std::string, Lines> by_pathway(const Lines& records)
{
    std::map<std::string, Lines> out;
    std::string path;
    for (std::string rec : records) {
        if (!is_record(rec)) continue;
        if (!common::is_blank(pathway_of(rec))) path = pathway_of(rec);
        const std::string k = keyword_of(rec);
        Lines& recs = out[path];
        if (k != "STARTING" && k != "FINISHED") recs.push_back(rec);
    }
    return out;
}

// The block made a whole runstream, with the lines that hold the block's
// own records in own. A block that holds CO STARTING and OU FINISHED is
// one; a block of one pathway's records takes, on that pathway, the
// example study's records of the keywords it does not give, after its own,
// and the example's other pathways; OU debug files take CO DEBUGOPT ALL.
Lines whole(const reference::Block& b, const std::map<std::string, Lines>& example, std::set<int>& own,
            std::string& why)
{
    own.clear();
    Lines text;
    bool co = false, ou = false;
    for (const std::string& r : b.records) {
        text.push_back(r);
        own.insert(static_cast<int>(text.size()));
        co = co || r.starts_with("CO STARTING");
        ou = ou || r.starts_with("OU FINISHED");
    }
    if (co && ou) return text;
    const std::map<std::string, Lines> mine = by_pathway(b.records);
    if (mine.size() != 1 || mine.begin()->first.empty()) {
        why = "a block of one pathway's records opens with its pathway and holds no other";
        return {};
    }
    const std::string& p = mine.begin()->first;
    std::map<std::string, Lines> all = example;
    std::set<std::string> given;
    for (const std::string& r : mine.at(p)) given.insert(keyword_of(r));
    Lines recs = mine.at(p);
    for (const std::string& r : example.at(p)) {
        if (!given.count(keyword_of(r))) recs.push_back(r);
    }
    all[p] = recs;
    for (const std::string& r : all["OU"]) {
        const std::string k = keyword_of(r);
        const bool debug = k == "DEBUGHIL" || k == "DEBUGREC" || k == "DEBUGSRC";
        const bool switched = std::any_of(all["CO"].begin(), all["CO"].end(),
                                          [](const std::string& c) { return keyword_of(c) == "DEBUGOPT"; });
        if (debug && !switched) all["CO"].push_back("   DEBUGOPT  ALL");
    }
    text.clear();
    own.clear();
    for (const std::string_view q : PATHWAYS) {
        const std::string path(q);
        if (!all.count(path)) continue;
        const auto add = [&](const std::string& r, bool of_block) {
            text.push_back(r);
            if (of_block) own.insert(static_cast<int>(text.size()));
        };
        add(path + " STARTING", path == p);
        for (std::size_t i = 0; i < all[path].size(); ++i) add(all[path][i], path == p && i < mine.at(p).size());
        add(path + " FINISHED", path == p);
    }
    return text;
}

// Stand-ins for the files that the runstream reads and the folder lacks: a
// terrain file (the stand-in GeoTIFF; setup only opens it), an INCLUDED
// file holding one record of its pathway. False, with why, for a name
// that is not relative to the run's folder.
bool stand_ins(const fs::path& dir, const Lines& runstream, std::string& why)
{
    std::string path;
    for (const std::string& rec : runstream) {
        if (!is_record(rec)) continue;
        if (!common::is_blank(pathway_of(rec))) path = pathway_of(rec);
        const std::string k = keyword_of(rec);
        if (k != "DATAFILE" && k != "INCLUDED") continue;
        const fs::path name = first_parameter(rec);
        if (name.empty() || name.is_absolute() || name.lexically_normal().string().starts_with("..")) {
            why = "a file an example reads is named within the run's folder: " + rec;
            return false;
        }
        const fs::path file = dir / name;
        if (fs::exists(file)) continue;
        if (file.has_parent_path()) fs::create_directories(file.parent_path());
        if (k == "DATAFILE") write_file(file, standin_tiff().bytes());
        else write_file(file, path == "SO" ? "SO LOCATION  INC1  POINT  10.  10.\n" : "RE DISCCART  10.  10.\n");
    }
    return true;
}

// The setup pass alone: every phase after it does nothing.
tervue::Phases setup_only()
{
    using tervue::State;
    tervue::Phases p = tervue::PHASES;
    const auto none = [](State&) {};
    p.demchk = p.nedchk = p.cnrcnv = p.chkadj = p.domcnv = p.reccnv = p.srccnv = none;
    p.chkext = p.demrec = p.demsrc = p.initer_dem = p.initer_ned = none;
    p.ngrids = [](State&, bool& nodata, int, int, std::string_view) { nodata = false; };
    p.srcelv = p.recelv = [](State&, int, int) {};
    p.calchc = [](State&, int) {};
    p.srcout = p.writer = p.inpsum = none;
    return p;
}

TEST(TervueReference, SetupAcceptsEveryRunstreamExample)
{
    const reference::Reference r = reference::read(REFERENCE);
    ASSERT_FALSE(r.runstreams.empty());
    const std::map<std::string, Lines> example = by_pathway(read_lines(fs::path(EXAMPLE_DIR) / "tervue.inp"));
    ASSERT_EQ(example.size(), 4u);
    const tervue::Phases phases = setup_only();
    const auto dir = scratch_dir("reference");  // removed with all the runs' folders
    int n = 0;
    for (const reference::Block& b : r.runstreams) {
        std::string why;
        std::set<int> own;
        const Lines records = whole(b, example, own, why);
        const fs::path run_dir = dir / ("block" + std::to_string(++n));
        fs::create_directories(run_dir);
        if (records.empty() || !stand_ins(run_dir, records, why)) {
            ADD_FAILURE() << "line " << b.line << " of docs/tervue.md: " << why;
            continue;
        }
        std::string text;
        for (const std::string& r : records) text += r + "\n";
        const TervueRun run = run_text(run_dir, text, phases);
        // The messages of the setup's summary: every fatal one, and the
        // warnings of the block's own records but the one that SRCPARAM
        // draws by design.
        Lines drawn;
        bool in_summary = false;
        for (const std::string& l : run.report) {
            if (l.find("Message Summary For TERVUE Setup") != std::string::npos) in_summary = true;
            if (l.find("SETUP Finishes") != std::string::npos) in_summary = false;
            if (!in_summary || l.size() != 87 || l[23] != ':') continue;
            const bool fatal = l[4] == 'E';
            const bool warned = l[4] == 'W' && l.substr(4, 4) != "W112" && own.count(std::stoi(l.substr(8, 8)));
            if (fatal || warned) drawn.push_back(l);
        }
        const bool setup_ok = std::find(run.report.begin(), run.report.end(),
                                        " *** SETUP Finishes Successfully ***") != run.report.end();
        EXPECT_TRUE(setup_ok && drawn.empty()) << "the example at line " << b.line << " of docs/tervue.md, run as\n"
                                               << text << "gives\n"
                                               << reference::listed(drawn);
    }
}

}  // namespace
}  // namespace tervue_test
