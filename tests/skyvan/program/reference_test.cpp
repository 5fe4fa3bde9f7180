// skyvan's reference (docs/skyvan.md) held to the program: every keyword
// of the keyword table on each pathway that accepts it, every message code
// that skyvan's source writes, and nothing else; and every runstream
// example accepted by the setup pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "skyvan/framework/tables.hpp"
#include "tests/common/files.hpp"
#include "tests/common/reference.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using Lines = std::vector<std::string>;

const fs::path REFERENCE = fs::path(DOCS_DIR) / "skyvan.md";

// The string literals of a C++ source text, comments and character
// literals passed over.
Lines string_literals(const std::string& src)
{
    Lines out;
    for (std::size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (src[i] == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(src[i - 1])))) {
            for (++i; i < src.size() && src[i] != '\''; ++i) {
                if (src[i] == '\\') ++i;
            }
        } else if (src[i] == '"') {
            std::string lit;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\') lit.push_back(src[++i]);
                else lit.push_back(src[i]);
            }
            out.push_back(lit);
        }
    }
    return out;
}

// Every message code in skyvan's source: the literals of a class letter
// and two digits.
std::set<std::string> program_codes()
{
    std::set<std::string> codes;
    const std::regex code("[EWIQT][0-9]{2}");
    for (const auto& f : fs::recursive_directory_iterator(fs::path(SKYVAN_SOURCE_DIR))) {
        const auto ext = f.path().extension();
        if (ext != ".cpp" && ext != ".hpp") continue;
        for (const std::string& lit : string_literals(test_files::read_bytes(f.path()))) {
            if (std::regex_match(lit, code)) codes.insert(lit);
        }
    }
    return codes;
}

TEST(SkyvanReference, ReadsInItsThreeForms)
{
    const reference::Reference r = reference::read(REFERENCE);
    EXPECT_EQ(r.problems, Lines{});
    EXPECT_FALSE(r.keywords.empty());
    EXPECT_FALSE(r.messages.empty());
    EXPECT_FALSE(r.runstreams.empty());
}

TEST(SkyvanReference, DocumentsEveryKeywordOfEachPathwayAndNoOther)
{
    const reference::Reference r = reference::read(REFERENCE);
    for (int p = skyvan::JOB; p <= skyvan::METPREP; ++p) {
        const std::string path(skyvan::pathwd(p));
        std::set<std::string> table;
        for (const skyvan::KeywordRules& k : skyvan::KEYWORDS) {
            if (!k.name.empty() && skyvan::in(k.accepted, p)) table.emplace(k.name);
        }
        const auto documented = r.keywords_of(path);
        EXPECT_EQ(reference::not_in(table, documented), Lines{}) << path << " keywords the reference lacks";
        EXPECT_EQ(reference::not_in(documented, table), Lines{}) << path << " keywords skyvan does not take";
    }
    EXPECT_EQ(r.off_pathways(skyvan::PATHWD), Lines{});
    EXPECT_EQ(r.repeated_keywords(), Lines{});
}

TEST(SkyvanReference, ListsEveryMessageCodeOfTheProgramAndNoOther)
{
    const std::set<std::string> codes = program_codes();
    ASSERT_GT(codes.size(), 100u);  // the source was found
    const reference::Reference r = reference::read(REFERENCE);
    EXPECT_EQ(reference::not_in(codes, r.codes()), Lines{}) << "codes the reference lacks";
    EXPECT_EQ(reference::not_in(r.codes(), codes), Lines{}) << "codes skyvan does not write";
    EXPECT_EQ(r.repeated_codes(), Lines{});
    for (const reference::MessageRow& m : r.messages) {
        EXPECT_GE(m.cells.size(), 2u) << "line " << m.line << ": " << m.code << " without its text";
    }
}

// The runstream examples, each made whole and run through setup.

// A runstream's records by pathway, in the order of their pathways; the
// records before any pathway record go with "".
struct Sections {
    std::vector<std::pair<std::string, Lines>> paths;

    Lines* find(const std::string& p)
    {
        for (auto& [name, recs] : paths) {
            if (name == p) return &recs;
        }
        return nullptr;
    }
};

Lines fields(const std::string& rec)
{
    Lines out;
    std::string f;
    for (char c : rec + " ") {
        if (c == ' ' || c == ',') {
            if (!f.empty()) out.push_back(f);
            f.clear();
        } else {
            f.push_back(c);
        }
    }
    return out;
}

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool is_pathway(const std::string& word)
{
    return std::find(skyvan::PATHWD.begin(), skyvan::PATHWD.end(), upper(word)) != skyvan::PATHWD.end();
}

Sections sections(const Lines& records)
{
    Sections s;
    for (const std::string& rec : records) {
        const Lines f = fields(rec);
        if (f.empty() || rec.starts_with("**")) continue;
        if (f.size() == 1 && is_pathway(f[0])) {
            s.paths.push_back({upper(f[0]), {}});
        } else {
            if (s.paths.empty()) s.paths.push_back({"", {}});
            s.paths.back().second.push_back(rec);
        }
    }
    return s;
}

std::string keyword(const std::string& rec) { return upper(fields(rec).at(0)); }

int key_number(const std::string& name)
{
    for (int k = 1; k <= skyvan::NKEYS; ++k) {
        if (!name.empty() && skyvan::keywrd(k) == name) return k;
    }
    return 0;
}

// The keywords that stand for one another: a block that gives one of a set
// takes none of the set from the example (the sectors and their surface
// characteristics, primary and secondary; the onsite record layout and its
// tower heights).
int group(const std::string& k)
{
    static const std::map<std::string, int> groups = {
        {"FREQ_SECT", 1},  {"SECTOR", 1},  {"SITE_CHAR", 1},  {"LUCHAR", 1},
        {"FREQ_SECT2", 2}, {"SECTOR2", 2}, {"SITE_CHAR2", 2}, {"LUCHAR2", 2},
        {"READ", 3},       {"FORMAT", 3},  {"OSHEIGHTS", 3},  {"DELTA_TEMP", 3},  {"OBS/HOUR", 3}};
    const auto it = groups.find(k);
    return it == groups.end() ? 0 : it->second;
}

// The records of the example's section of pathway p that the block's
// section block does not replace: a keyword the block gives that may not
// repeat on p, or a keyword of a set the block gives one of.
Lines completion(const Lines& example, const Lines& block, const std::string& p)
{
    const int ipath = static_cast<int>(std::find(skyvan::PATHWD.begin(), skyvan::PATHWD.end(), p) - skyvan::PATHWD.begin()) + 1;
    std::set<std::string> given;
    std::set<int> groups;
    for (const std::string& rec : block) {
        given.insert(keyword(rec));
        groups.insert(group(keyword(rec)));
    }
    Lines out;
    for (const std::string& rec : example) {
        const std::string k = keyword(rec);
        const int ikey = key_number(k);
        const bool repeats = ikey > 0 && skyvan::in(skyvan::rules(ikey).repeats, ipath);
        if ((given.count(k) && !repeats) || (group(k) != 0 && groups.count(group(k)))) continue;
        out.push_back(rec);
    }
    return out;
}

Sections read_runstream(const fs::path& p) { return sections(test_files::read_lines(p)); }

class SkyvanReferenceExamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test_files::scratch_dir("skyvan");
        study = dir / "study";
        fs::create_directories(study);
        for (const char* f : {"example.fsl", "example.ish", "skyvan_extract.inp", "skyvan_merge.inp",
                              "skyvan_metprep.inp"}) {
            fs::copy_file(fs::path(EXAMPLE_DIR) / f, study / f);
        }
        // The example's stage-1 and stage-2 files, which the examples of
        // later stages read.
        for (const char* inp : {"skyvan_extract.inp", "skyvan_merge.inp"}) {
            const SkyvanRun run = run_skyvan(study, test_files::read_bytes(study / inp));
            ASSERT_EQ(run.state->run.SETERR + run.state->run.PRCERR, 0) << inp;
        }
        examples = {{"extract", read_runstream(study / "skyvan_extract.inp")},
                    {"merge", read_runstream(study / "skyvan_merge.inp")},
                    {"metprep", read_runstream(study / "skyvan_metprep.inp")}};
    }
    void TearDown() override { fs::remove_all(dir); }

    // The block made a whole runstream: the example of its stage (the last
    // of METPREP, MERGE and the stage-1 pathways it holds) adds the JOB
    // records and the records of each pathway that the block does not
    // replace, and, for stages 2 and 3, the pathways the stage reads;
    // ONSITE, which the example lacks, takes the records of the first
    // ONSITE block that names DATA. JOB asks for a syntax check only.
    std::string whole(const Sections& block, const Lines& onsite)
    {
        Sections b = block;
        const bool stage3 = b.find("METPREP"), stage2 = b.find("MERGE");
        Sections& ex = examples[stage3 ? "metprep" : stage2 ? "merge" : "extract"];
        if (!b.find("JOB")) b.paths.insert(b.paths.begin(), {"JOB", {}});
        std::string text;
        // Pathways in the order of the example, then the block's own.
        std::vector<std::string> order;
        for (const auto& [p, recs] : ex.paths) order.push_back(p);
        for (const auto& [p, recs] : b.paths) {
            if (std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
        }
        const bool job_only = b.paths.size() == 1;
        for (const std::string& p : order) {
            const Lines* mine = b.find(p);
            const Lines* theirs = ex.find(p);
            if (!mine && !(stage2 || stage3 || job_only)) continue;
            Lines recs;
            if (theirs) recs = completion(*theirs, mine ? *mine : Lines{}, p);
            if (p == "ONSITE" && mine) {
                for (const std::string& r : completion(onsite, *mine, p)) recs.push_back(r);
            }
            if (mine) recs.insert(recs.end(), mine->begin(), mine->end());
            if (p == "JOB" && std::none_of(recs.begin(), recs.end(), [](const std::string& r) {
                    return keyword(r) == "CHK_SYNTAX";
                })) {
                recs.push_back("   CHK_SYNTAX");
            }
            text += p + "\n";
            for (const std::string& r : recs) text += r + "\n";
        }
        return text;
    }

    // Stand-ins for the inputs that a runstream names and the folder lacks:
    // a merged file and a stage-1 QA file are the example's, an archive, an
    // extract or a one-minute wind file is empty (setup only opens them),
    // a surface-characteristics file holds one sector for the year.
    static void stand_ins(const fs::path& run_dir, const std::string& runstream)
    {
        std::string path;
        const bool stage2 = runstream.find("\nMERGE\n") != std::string::npos;
        std::set<std::string> with_data;
        for (const std::string& rec : split_lines(runstream)) {
            const Lines f = fields(rec);
            if (f.size() == 1 && is_pathway(f[0])) path = upper(f[0]);
            if (f.size() >= 2 && upper(f[0]) == "DATA") with_data.insert(path);
        }
        for (const std::string& rec : split_lines(runstream)) {
            const Lines f = fields(rec);
            if (f.size() == 1 && is_pathway(f[0])) path = upper(f[0]);
            if (f.size() < 2 || rec.starts_with("**")) continue;
            const std::string k = upper(f[0]);
            const fs::path file = run_dir / f[1];
            if (fs::exists(file)) continue;
            if (k == "DATA" && path == "METPREP") {
                fs::copy_file(run_dir / "example.mrg", file);
            } else if (k == "LUCHAR" || k == "LUCHAR2") {
                test_files::write_file(file, "** one sector for the year\nFREQ_SECT ANNUAL 1\nSECTOR 1 0 360\n"
                                             "SITE_CHAR 1 1 0.18 0.70 0.10\n");
            } else if (k == "QAOUT" && stage2 && (path == "UPPERAIR" || path == "SURFACE")) {
                fs::copy_file(run_dir / (path == "UPPERAIR" ? "upperair.qa" : "surface.qa"), file);
            } else if (k == "DATA" || k == "ASOS1MIN" || (k == "EXTRACT" && !with_data.count(path))) {
                test_files::write_file(file, "");
            }
        }
    }

    fs::path dir, study;
    std::map<std::string, Sections> examples;
};

TEST_F(SkyvanReferenceExamples, SetupAcceptsEveryRunstreamExample)
{
    const reference::Reference r = reference::read(REFERENCE);
    ASSERT_FALSE(r.runstreams.empty());
    Lines onsite;
    for (const reference::Block& b : r.runstreams) {
        Sections s = sections(b.records);
        if (Lines* os = s.find("ONSITE"); os && onsite.empty()) {
            for (const std::string& rec : *os) {
                if (keyword(rec) == "DATA") onsite = *os;
            }
        }
    }
    int n = 0;
    for (const reference::Block& b : r.runstreams) {
        const Sections block = sections(b.records);
        ASSERT_FALSE(block.paths.empty() || block.paths.front().first.empty())
            << "line " << b.line << ": a runstream example opens with its pathway";
        const std::string text = whole(block, onsite);
        const fs::path run_dir = dir / ("block" + std::to_string(++n));
        fs::create_directories(run_dir);
        for (const auto& f : fs::directory_iterator(study)) fs::copy_file(f.path(), run_dir / f.path().filename());
        stand_ins(run_dir, text);
        const SkyvanRun run = run_skyvan(run_dir, text);
        // The messages file the JOB pathway names.
        std::string msg;
        for (const std::string& rec : split_lines(text)) {
            const Lines f = fields(rec);
            if (f.size() == 2 && upper(f[0]) == "MESSAGES") msg = f[1];
        }
        Lines fatal;
        for (const std::string& m : read_lines(run_dir / msg)) {
            if (m.size() > 20 && m[20] == 'E') fatal.push_back(m);
        }
        const auto& st = run.state->run;
        const bool failed = std::any_of(st.PATHSTAT.begin(), st.PATHSTAT.end(), [](int v) { return v < 0; });
        EXPECT_TRUE(st.SETERR == 0 && !failed && fatal.empty())
            << "the example at line " << b.line << " of docs/skyvan.md, run as\n"
            << text << "gives\n"
            << reference::listed(read_lines(run_dir / msg));
    }
}

}  // namespace
}  // namespace skyvan_test
