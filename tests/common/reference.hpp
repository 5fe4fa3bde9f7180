// A program's reference (docs/<program>.md) as its tests read it, so that
// a test can hold the reference to the program's own tables. The reference
// follows three strict forms; nothing else in it is read:
//
//   - a keyword is documented under a heading (levels 2 to 4) that opens
//     with a code span of its pathway and keyword, as in
//         ### `SURFACE DATA`
//         #### `SO SRCPARAM` (POINT)
//     (two words of capitals, digits, '_' and '/'; text may follow);
//   - a message code is a row of a message table: a table whose header's
//     first cell is "code", whose body rows open with a code span of the
//     code, as in
//         | code | text | what to do |
//         |---|---|---|
//         | `E08` | Failed to open EXTRACT file ... | ... |
//     ('\|' stands for a bar inside a cell);
//   - an example is a fenced block marked runstream, holding a whole
//     runstream or the records of one pathway:
//         ```runstream
//         SURFACE
//            DATA  station.ish  ISHD
//         ```
//
// Lines inside any fenced block are neither headings nor table rows. What
// breaks a form (a fence left open, a body row of a message table without
// its code span) is listed in problems, which a test expects empty.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

// A keyword heading: its pathway and keyword as written, and its line.
struct Keyword {
    std::string pathway, keyword;
    int line = 0;
};

// A row of a message table: the code, every cell of the row (the code
// span's cell first, each cell trimmed) and its line.
struct MessageRow {
    std::string code;
    std::vector<std::string> cells;
    int line = 0;
};

// A runstream block: the line of its opening fence and its records.
struct Block {
    int line = 0;
    std::vector<std::string> records;
};

struct Reference {
    std::vector<Keyword> keywords;
    std::vector<MessageRow> messages;
    std::vector<Block> runstreams;
    std::vector<std::string> problems;  // "line N: what"

    // The keywords documented on pathway (all pathways when empty).
    std::set<std::string> keywords_of(std::string_view pathway = {}) const
    {
        std::set<std::string> out;
        for (const Keyword& k : keywords) {
            if (pathway.empty() || k.pathway == pathway) out.insert(k.keyword);
        }
        return out;
    }
    std::set<std::string> codes() const
    {
        std::set<std::string> out;
        for (const MessageRow& m : messages) out.insert(m.code);
        return out;
    }

    // The keyword headings on a pathway that pathways does not hold, as
    // "line N: no pathway XX".
    template <class P>
    std::vector<std::string> off_pathways(const P& pathways) const
    {
        std::vector<std::string> out;
        for (const Keyword& k : keywords) {
            if (std::find(pathways.begin(), pathways.end(), k.pathway) == pathways.end())
                out.push_back("line " + std::to_string(k.line) + ": no pathway " + k.pathway);
        }
        return out;
    }
    // The keyword headings that name an earlier one's pathway and keyword
    // again, as "line N: CO TITLEONE documented twice".
    std::vector<std::string> repeated_keywords() const
    {
        std::vector<std::string> out;
        std::set<std::string> seen;
        for (const Keyword& k : keywords) {
            const std::string name = k.pathway + " " + k.keyword;
            if (!seen.insert(name).second)
                out.push_back("line " + std::to_string(k.line) + ": " + name + " documented twice");
        }
        return out;
    }
    // The message rows of a code an earlier row has, as "line N: E08
    // listed twice".
    std::vector<std::string> repeated_codes() const
    {
        std::vector<std::string> out;
        std::set<std::string> seen;
        for (const MessageRow& m : messages) {
            if (!seen.insert(m.code).second)
                out.push_back("line " + std::to_string(m.line) + ": " + m.code + " listed twice");
        }
        return out;
    }
};

namespace detail {

inline std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

inline std::vector<std::string> words(std::string_view s)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        while (i < s.size() && s[i] == ' ') ++i;
        const std::size_t b = i;
        while (i < s.size() && s[i] != ' ') ++i;
        if (i > b) out.emplace_back(s.substr(b, i - b));
    }
    return out;
}

// The text of the code span that opens s ("`E08` ..." gives "E08"), or
// nothing when s does not open with one.
inline bool leading_span(std::string_view s, std::string& span)
{
    if (s.size() < 2 || s[0] != '`') return false;
    const std::size_t end = s.find('`', 1);
    if (end == std::string_view::npos) return false;
    span = std::string(s.substr(1, end - 1));
    return true;
}

inline bool keyword_word(std::string_view w)
{
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '/';
    });
}

// The cells of a table row ("| a | b \| c |" gives "a", "b | c").
inline std::vector<std::string> cells(std::string_view row)
{
    row = trim(row);
    if (!row.empty() && row.front() == '|') row.remove_prefix(1);
    if (row.size() >= 2 && row.back() == '|' && row[row.size() - 2] != '\\') row.remove_suffix(1);
    else if (row.size() == 1 && row.back() == '|') row.remove_suffix(1);
    std::vector<std::string> out;
    std::string cell;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell.push_back('|');
            ++i;
        } else if (row[i] == '|') {
            out.emplace_back(trim(cell));
            cell.clear();
        } else {
            cell.push_back(row[i]);
        }
    }
    out.emplace_back(trim(cell));
    return out;
}

inline bool is_row(std::string_view line) { return trim(line).starts_with('|'); }

inline bool is_delimiter_row(std::string_view line)
{
    const std::string_view t = trim(line);
    return is_row(t) && t.find('-') != std::string_view::npos &&
           t.find_first_not_of("|-: ") == std::string_view::npos;
}

}  // namespace detail

// The reference in text.
inline Reference parse(std::string_view text)
{
    using namespace detail;
    std::vector<std::string> lines;
    for (std::size_t b = 0; b < text.size();) {
        std::size_t e = text.find('\n', b);
        if (e == std::string_view::npos) e = text.size();
        std::string_view l = text.substr(b, e - b);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.emplace_back(l);
        b = e + 1;
    }

    Reference r;
    auto problem = [&](int n, const std::string& what) { r.problems.push_back("line " + std::to_string(n) + ": " + what); };
    bool in_fence = false, in_runstream = false, in_messages = false;
    int fence_line = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const int n = static_cast<int>(i) + 1;
        if (l.starts_with("```")) {
            if (!in_fence) {
                in_fence = true;
                fence_line = n;
                in_runstream = trim(std::string_view(l).substr(3)) == "runstream";
                if (in_runstream) r.runstreams.push_back({n, {}});
                in_messages = false;
            } else {
                in_fence = in_runstream = false;
            }
            continue;
        }
        if (in_fence) {
            if (in_runstream) r.runstreams.back().records.push_back(l);
            continue;
        }
        if (l.starts_with('#')) {
            in_messages = false;
            const std::size_t level = l.find_first_not_of('#');
            if (level == std::string::npos || level < 2 || level > 4 || l[level] != ' ') continue;
            std::string span;
            if (!leading_span(trim(std::string_view(l).substr(level)), span)) continue;
            const auto w = words(span);
            if (w.size() == 2 && keyword_word(w[0]) && keyword_word(w[1])) r.keywords.push_back({w[0], w[1], n});
            continue;
        }
        if (!is_row(l)) {
            in_messages = false;
            continue;
        }
        // A table row: a header opens a table (its first cell says whether
        // it is a message table), a delimiter row is passed over.
        if (i + 1 < lines.size() && is_delimiter_row(lines[i + 1])) {
            in_messages = cells(l).front() == "code";
            continue;
        }
        if (is_delimiter_row(l) || !in_messages) continue;
        MessageRow m;
        m.cells = cells(l);
        m.line = n;
        if (!leading_span(m.cells.front(), m.code) || m.code.empty() ||
            m.cells.front() != "`" + m.code + "`") {
            problem(n, "a row of a message table without a code span in its first cell");
            continue;
        }
        r.messages.push_back(std::move(m));
    }
    if (in_fence) problem(fence_line, "a fenced block that is not closed");
    return r;
}

// The reference in the file at path; a file that cannot be read gives one
// problem.
inline Reference read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Reference r;
        r.problems.push_back(path.string() + ": cannot be read");
        return r;
    }
    const std::string text(std::istreambuf_iterator<char>(in), {});
    return parse(text);
}

// The members of a that b does not hold, in order.
template <class A, class B>
std::vector<std::string> not_in(const A& a, const B& b)
{
    std::vector<std::string> out;
    for (const auto& x : a) {
        if (std::find(b.begin(), b.end(), x) == b.end()) out.emplace_back(x);
    }
    return out;
}

// The members of a, one a line, for a test's failure message.
template <class A>
std::string listed(const A& a)
{
    std::string out;
    for (const auto& x : a) out += "  " + std::string(x) + "\n";
    return out;
}

}  // namespace reference
