// Format control shared by the writer and the reader: walks the parsed
// items, repeating groups and reverting at the end of the format while
// list items remain.
#pragma once

#include <array>
#include <vector>

#include "platform/format.hpp"

namespace platform {

class FormatWalk {
public:
    explicit FormatWalk(const Format& f)
        : nodes_(f.nodes()), revert_(f.reversion_point()), revert_data_(f.reversion_has_data()) {}

    enum class Step { node, new_record, done, no_data };

    // Advances to the next node to act on. items_left tells whether list
    // items remain: at the end of the format they decide between ending the
    // statement and reverting (which starts a new record).
    Step next(bool items_left, const Node*& out)
    {
        for (;;) {
            if (pc_ >= nodes_.size()) {
                if (!items_left) return Step::done;
                // A pass through the reverted part would take no item (and
                // so never end): nothing can take the items that remain.
                if (!revert_data_) return Step::no_data;
                // Reversion re-enters the last top-level group, with its
                // repeat count, or the whole format when it has no group.
                pc_ = revert_;
                depth_ = 0;
                return Step::new_record;
            }
            const Node& n = nodes_[pc_];
            if (n.op == Node::Op::Open) {
                if (n.n <= 0) {  // a group repeated zero times is skipped
                    pc_ = n.match + 1;
                    continue;
                }
                counts_[depth_++] = n.n;
                ++pc_;
                continue;
            }
            if (n.op == Node::Op::Close) {
                if (--counts_[depth_ - 1] > 0) {
                    pc_ = n.match + 1;
                } else {
                    --depth_;
                    ++pc_;
                }
                continue;
            }
            ++pc_;
            out = &n;
            return Step::node;
        }
    }

private:
    const std::vector<Node>& nodes_;
    std::size_t revert_;
    std::size_t pc_ = 0;
    bool revert_data_;
    std::array<int, max_group_depth> counts_{};
    std::size_t depth_ = 0;
};

}  // namespace platform
