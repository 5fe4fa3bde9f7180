// Lines of the report as the input-summary tests look at them: trailing
// blanks trimmed, searched for a run of lines or a text, or split into
// pages.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "common/text.hpp"

namespace summary_test {

using V = std::vector<std::string>;

inline V trimmed(const V& lines)
{
    V out;
    for (const std::string& l : lines) out.emplace_back(common::trimr(l));
    return out;
}

// Whether block appears in lines as consecutive lines (trailing blanks
// trimmed on both sides).
inline bool has_block(const V& lines, const V& block)
{
    const V a = trimmed(lines), b = trimmed(block);
    return std::search(a.begin(), a.end(), b.begin(), b.end()) != a.end();
}

inline bool has_text(const V& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The lines of a page after its header (the header's last line is the
// options line).
inline V body(const V& page)
{
    for (std::size_t k = 0; k < page.size(); ++k) {
        if (page[k].starts_with(" *** MODELOPTs:")) return V(page.begin() + static_cast<long>(k) + 1, page.end());
    }
    return {};
}

// The pages of a report: each from its form feed, without the page-number
// line of its header.
inline std::vector<V> pages(const V& lines)
{
    std::vector<V> out;
    for (const std::string& l : lines) {
        if (!l.empty() && l[0] == '\f') out.emplace_back();
        if (out.empty() || l.find("PAGE ") != std::string::npos) continue;
        out.back().emplace_back(common::trimr(l));
    }
    return out;
}

}  // namespace summary_test
