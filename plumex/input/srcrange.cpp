#include "plumex/input/srcrange.hpp"

#include <string>

#include "common/parse.hpp"
#include "plumex/framework/fsplit.hpp"
#include "plumex/input/srcindex.hpp"

namespace plumex {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Texts compared by the byte values of their characters, blank-padded.
int compare(const Text<12>& a, const Text<12>& b) { return a.view().compare(b.view()); }

}  // namespace

IdParts setidg(std::string_view inid)
{
    IdParts p;
    const std::string_view id = common::trimr(inid.substr(0, 12));
    const std::size_t last = id.size();
    std::size_t i = 0;
    while (i < last && !is_digit(id[i])) ++i;
    p.prefix = id.substr(0, i);
    std::size_t j = i;
    while (j < last && is_digit(id[j])) ++j;
    // The number is read as an integer field 8 columns wide.
    const std::string_view digits = id.substr(i, std::min<std::size_t>(j - i, 8));
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    p.number = n;
    p.suffix = id.substr(j);
    return p;
}

bool range_accepted(const IdParts& low, const IdParts& high)
{
    return compare(high.prefix, low.prefix) >= 0 && high.number >= low.number &&
           compare(high.suffix, low.suffix) >= 0;
}

bool asngrp(const IdParts& id, const IdParts& low, const IdParts& high)
{
    return compare(low.prefix, id.prefix) <= 0 && compare(id.prefix, high.prefix) <= 0 &&
           low.number <= id.number && id.number <= high.number && compare(low.suffix, id.suffix) <= 0 &&
           compare(id.suffix, high.suffix) <= 0;
}

namespace detail {

void split_range(Record& r, int i, Text<12>& low, Text<12>& high, bool& has_dash)
{
    std::string before, after;
    fsplit(r.s, r.s.rs.PATH.view(), r.keyword().view(), r.field(i).view(), ILEN_FLD, '-', has_dash, before,
           after);
    low = before;
    high = after;
}

int find_id(State& s, std::string_view id)
{
    // Ids beyond NUMSRC are blank, and a field is never blank: the first
    // source of the id among the NSRC entries is the one among the NUMSRC.
    int pos = 0;
    bool found = false;
    find_source(s, common::trimr(id), pos, found);
    return found ? pos : 0;
}

}  // namespace detail

}  // namespace plumex
