// plumex's reference (docs/plumex.md) held to the program: every keyword
// of the keyword table and every code of the message table, with its text,
// and nothing else; an example of each keyword documented; and every
// runstream example accepted by the setup pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/text.hpp"
#include "plumex/framework/keyword.hpp"
#include "plumex/framework/msgtable.hpp"
#include "tests/common/files.hpp"
#include "tests/common/reference.hpp"
#include "tests/plumex/fixture.hpp"

namespace plumex_test {
namespace {

using Lines = std::vector<std::string>;

const fs::path REFERENCE = fs::path(DOCS_DIR) / "plumex.md";

const std::set<std::string> PATHWAYS = {"CO", "SO", "RE", "ME", "EV", "OU"};

std::string trimmed(std::string_view s) { return std::string(common::triml(common::trimr(s))); }

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One record of a runstream example: its pathway (carried on from the
// record before when its pathway field is blank), its keyword (blank for
// a comment, a blank record or one that continues the keyword before) and
// the record as written.
struct Rec {
    std::string path, key, text;
};

// The records of an example as plumex splits them: the column offset
// comes from the first record that is not blank (its first character among
// columns 1 to 4, else column 1), the pathway stands in its two columns
// and the keyword in the eight after a blank.
std::vector<Rec> records(const Lines& lines)
{
    std::vector<Rec> out;
    std::size_t c = std::string::npos;  // column offset, from 0
    std::string path;
    for (const std::string& l : lines) {
        if (c == std::string::npos && !trimmed(l).empty()) {
            const std::size_t first = l.find_first_not_of(' ');
            c = first <= 3 ? first : 0;
        }
        Rec r{path, "", l};
        if (c != std::string::npos && !trimmed(l).empty()) {
            const std::string p = upper(trimmed(l.size() > c ? l.substr(c, 2) : ""));
            const std::string k = upper(trimmed(l.size() > c + 3 ? l.substr(c + 3, 8) : ""));
            // A comment and the NO ECHO switch leave the pathway that
            // blank pathway fields continue.
            if (p == "**" || (p == "NO" && k == "ECHO")) {
                r.path = p;
            } else {
                if (!p.empty()) path = p;
                r.path = path;
                r.key = k;
            }
        }
        out.push_back(r);
    }
    return out;
}

// The blocks marked `file NAME` of the reference: the files its examples
// read, by name.
std::map<std::string, std::string> file_blocks(const fs::path& doc)
{
    std::map<std::string, std::string> files;
    const Lines lines = test_files::read_lines(doc);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("```file ")) continue;
        std::string& text = files[trimmed(std::string_view(lines[i]).substr(8))];
        for (++i; i < lines.size() && !lines[i].starts_with("```"); ++i) text += lines[i] + "\n";
    }
    return files;
}

bool whole(const std::vector<Rec>& recs)
{
    auto has = [&](const std::string& p, const std::string& k) {
        return std::any_of(recs.begin(), recs.end(), [&](const Rec& r) { return r.path == p && r.key == k; });
    };
    return has("CO", "STARTING") && has("OU", "FINISHED");
}

// A pathway's records between STARTING and FINISHED, each keyword record
// with the records that continue it and the comments before it.
std::vector<std::vector<Rec>> body(const std::vector<Rec>& recs, const std::string& path)
{
    std::vector<std::vector<Rec>> out;
    std::vector<Rec> pending;
    for (const Rec& r : recs) {
        if (r.path == "**") {
            pending.push_back(r);
            continue;
        }
        if (r.path != path || r.key == "STARTING" || r.key == "FINISHED" || trimmed(r.text).empty()) continue;
        if (r.key.empty() && !out.empty()) {
            out.back().push_back(r);
            continue;
        }
        pending.push_back(r);
        out.push_back(pending);
        pending.clear();
    }
    return out;
}

// The keywords a record of the example stands for: on SO, the sources'
// definitions go together (an example that defines sources replaces the
// study's stack).
std::set<std::string> family(const std::string& path, const std::string& key)
{
    if (path == "SO" && (key == "LOCATION" || key == "SRCPARAM" || key == "INCLUDED"))
        return {"LOCATION", "SRCPARAM", "INCLUDED"};
    return {key};
}

// Where plumex wants a record in its pathway: ELEVUNIT and INCLUDED (whose
// files, tervue's, begin with ELEVUNIT) first, the source groups last.
int place(const std::string& path, const std::string& key)
{
    if (key == "ELEVUNIT" || key == "INCLUDED") return 0;
    if (path == "SO" && (key == "SRCGROUP" || key == "PSDGROUP")) return 2;
    return 1;
}

// An example made a runstream, as the reference says: a whole runstream as
// it is, the records of some pathways in place of the study's records of
// the same keywords; RUNORNOT always NOT, a setup pass only.
std::string runstream(const std::vector<Rec>& example, const std::vector<Rec>& study)
{
    std::vector<Rec> out;
    if (whole(example)) {
        out = example;
    } else {
        for (const std::string p : {"CO", "SO", "RE", "ME", "OU"}) {
            const auto mine = body(example, p);
            std::vector<std::vector<Rec>> groups;
            std::set<std::string> given;
            for (const auto& g : mine) {
                for (const std::string& k : family(p, g.back().key)) given.insert(k);
            }
            for (const auto& g : body(study, p)) {
                if (!given.count(g.back().key)) groups.push_back(g);
            }
            groups.insert(groups.end(), mine.begin(), mine.end());
            std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
                return place(p, a.back().key) < place(p, b.back().key);
            });
            out.push_back({p, "STARTING", p + " STARTING"});
            for (const auto& g : groups) out.insert(out.end(), g.begin(), g.end());
            out.push_back({p, "FINISHED", p + " FINISHED"});
        }
    }
    static const std::regex run(R"((RUNORNOT\s+)RUN\b)", std::regex::icase);
    std::string text;
    for (const Rec& r : out) text += std::regex_replace(r.text, run, "$1NOT") + "\n";
    return text;
}

TEST(PlumexReference, ReadsInItsThreeForms)
{
    const reference::Reference r = reference::read(REFERENCE);
    EXPECT_EQ(r.problems, Lines{});
    EXPECT_FALSE(r.keywords.empty());
    EXPECT_FALSE(r.messages.empty());
    EXPECT_FALSE(r.runstreams.empty());
}

TEST(PlumexReference, DocumentsEveryKeywordWithAnExampleAndNoOther)
{
    const reference::Reference r = reference::read(REFERENCE);
    std::set<std::string> table;
    for (std::string_view k : plumex::KEYWD) table.insert(trimmed(k));
    const auto documented = r.keywords_of();
    EXPECT_EQ(reference::not_in(table, documented), Lines{}) << "keywords the reference lacks";
    EXPECT_EQ(reference::not_in(documented, table), Lines{}) << "keywords plumex does not have";

    std::set<std::pair<std::string, std::string>> examples;
    for (const reference::Block& b : r.runstreams) {
        for (const Rec& rec : records(b.records)) examples.insert({rec.path, rec.key});
    }
    EXPECT_EQ(r.off_pathways(PATHWAYS), Lines{});
    for (const reference::Keyword& k : r.keywords) {
        EXPECT_TRUE(examples.count({k.pathway, k.keyword}))
            << "line " << k.line << ": no runstream example of " << k.pathway << " " << k.keyword;
    }
}

TEST(PlumexReference, ListsEveryMessageCodeWithItsTextAndNoOther)
{
    const reference::Reference r = reference::read(REFERENCE);
    std::map<std::string, std::string> table;
    for (const common::MessageEntry& e : plumex::ERRTAB) {
        if (!e.ERRCOD.empty()) table[std::string(e.ERRCOD)] = trimmed(e.ERRMSG);
    }
    Lines codes;
    for (const auto& [code, text] : table) codes.push_back(code);
    EXPECT_EQ(reference::not_in(codes, r.codes()), Lines{}) << "codes the reference lacks";
    EXPECT_EQ(reference::not_in(r.codes(), codes), Lines{}) << "codes plumex does not have";
    EXPECT_EQ(r.repeated_codes(), Lines{});
    for (const reference::MessageRow& m : r.messages) {
        if (!table.count(m.code)) continue;
        // The cells: code, type, text (a code span, empty for a code
        // without one), what to do.
        ASSERT_GE(m.cells.size(), 4u) << "line " << m.line;
        const std::string& want = table[m.code];
        EXPECT_EQ(m.cells[2], want.empty() ? "" : "`" + want + "`") << "line " << m.line << ": text of " << m.code;
    }
}

TEST(PlumexReferenceExamples, SetupAcceptsEveryRunstreamExample)
{
    const reference::Reference r = reference::read(REFERENCE);
    const auto files = file_blocks(REFERENCE);
    const auto base = std::find_if(r.runstreams.begin(), r.runstreams.end(),
                                   [](const reference::Block& b) { return whole(records(b.records)); });
    ASSERT_NE(base, r.runstreams.end()) << "the first runstream of the reference";
    const std::vector<Rec> study = records(base->records);
    int n = 0;
    for (const reference::Block& b : r.runstreams) {
        const std::string text = runstream(records(b.records), study);
        // Each example in a folder of its own, which holds the files of the
        // reference and in which it names them.
        const test_files::ScratchDir run_dir("plumex", "reference_example" + std::to_string(++n));
        for (const auto& [name, content] : files) write_file(run_dir / name, content);
        const test_files::WorkingFolder here(run_dir);
        const PlumexRun run = run_plumex(run_dir, text);
        Lines fatal;
        for (const Message& m : run.messages) {
            if (m.type == "E") fatal.push_back(m.fields());
        }
        EXPECT_TRUE(run.status == 0 && fatal.empty())
            << "the example at line " << b.line << " of docs/plumex.md, run as\n"
            << text << "exits " << run.status << " with\n"
            << reference::listed(fatal);
    }
}

}  // namespace
}  // namespace plumex_test
