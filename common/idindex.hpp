// An index of a list of texts (source ids, say) that answers the search of
// sindex without a scan: the position of the first of the first n entries
// equal to a text, trailing blanks not counting. Entries may repeat and may
// be blank; each text keeps the ordered set of the positions that hold it,
// so a lookup is one hash probe and a change is one removal and one
// insertion.
//
// The index mirrors a list it does not own: it is built from the list and
// must be told of every later change of an entry (change), or built again.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/parse.hpp"
#include "common/text.hpp"

namespace common {

class IdIndex {
public:
    // Indexes entries 1 to n of list (a range of texts, entry 1 first).
    template <class List>
    void build(const List& list, int n)
    {
        map_.clear();
        asked_ = n;
        base_ = std::to_address(std::begin(list));
        held_ = 0;
        for (const auto& entry : list) {
            if (held_ >= n) break;
            ++held_;
            map_[std::string(trimr(view_of(entry)))].insert(held_);
        }
        built_ = true;
    }

    // The index was built from the first n entries of this very list.
    template <class List>
    bool mirrors(const List& list, int n) const
    {
        return built_ && n == asked_ && base_ == std::to_address(std::begin(list));
    }

    // Entry pos (from 1) changes from old_text to new_text; positions
    // beyond those indexed are not kept.
    void change(int pos, std::string_view old_text, std::string_view new_text)
    {
        if (!built_ || pos < 1 || pos > held_) return;
        auto it = map_.find(trimr(old_text));
        if (it != map_.end()) {
            it->second.erase(pos);
            if (it->second.empty()) map_.erase(it);
        }
        auto nt = map_.find(trimr(new_text));
        if (nt == map_.end()) nt = map_.emplace(std::string(trimr(new_text)), std::set<int>{}).first;
        nt->second.insert(pos);
    }

    // The position of the first entry equal to text, 0 when none is.
    int first(std::string_view text) const
    {
        auto it = map_.find(trimr(text));
        return it == map_.end() ? 0 : *it->second.begin();
    }

    void clear()
    {
        map_.clear();
        asked_ = held_ = 0;
        base_ = nullptr;
        built_ = false;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::set<int>, Hash, std::equal_to<>> map_;
    int asked_ = 0;               // n of the build
    int held_ = 0;                // entries indexed: n, or fewer when the list is shorter
    const void* base_ = nullptr;  // the list's first entry, to tell one list from another
    bool built_ = false;
};

}  // namespace common
