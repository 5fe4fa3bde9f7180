// Parsing of format texts, the format cache and internal files.
#include "platform/format.hpp"

#include <cctype>

namespace platform {

namespace {

// The format text with the blanks outside literals removed: blanks carry no
// meaning there, and without them the descriptors parse by position alone.
bool squeeze(std::string_view text, std::string& out)
{
    out.clear();
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            out.push_back(c);
            // Both ways of writing a quote inside a literal are copied whole, so that neither ends
            // the literal here. They are still doubled or escaped in the result, and
            // FormatParser::literal turns each into a single character.
            if (c == '\\' && quote == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                out.push_back(text[++i]);
            } else if (c == quote) {
                if (i + 1 < text.size() && text[i + 1] == quote) {
                    out.push_back(text[++i]);
                } else {
                    quote = 0;
                }
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            out.push_back(c);
        } else if (c != ' ' && c != '\t') {
            // Capitals let the parser match one case only, and literal text keeps its own. The
            // cast is needed because toupper is undefined for a negative char.
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return quote == 0;
}

}  // namespace

// Parses in one pass from left to right. run drives the pass and handles commas and closing
// parentheses, item takes one descriptor, and nodes are appended straight to f, so an index into
// nodes_ is final once given. Any false abandons the whole parse, and i, s and work are not reset,
// so an object serves for one text.
struct FormatParser {
    std::string s;
    std::size_t i = 0;
    Format& f;
    // Work of one pass (see max_format_work) of each open group level, the
    // format itself first.
    std::vector<std::uint64_t> work{0};

    explicit FormatParser(Format& fmt) : f(fmt) {}

    // Adds units of work to the current level; false beyond the limit.
    bool charge(std::uint64_t units)
    {
        // The sum is kept even when it is over the limit, so callers must stop on false.
        work.back() += units;
        return work.back() <= max_format_work;
    }
    // The work of one item repeated n times that spans cols columns.
    bool charge(int n, int cols)
    {
        // For 2F13.5 this gives 2 * (1 + 13) = 28 units. The 64-bit casts matter: count and width
        // can each be 1000000, and their product would overflow an int.
        return charge(static_cast<std::uint64_t>(n) * (1 + static_cast<std::uint64_t>(cols < 0 ? 0 : cols)));
    }

    bool at(char c) const { return i < s.size() && s[i] == c; }
    bool digit() const { return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); }

    // An unsigned number, or -1 when none stands here.
    int number()
    {
        // Callers tell "no number" (-1, nothing consumed) from "too large" (-2). The limit is
        // tested after each digit, so v cannot overflow however long the digit string is; 1000000
        // itself is still accepted.
        if (!digit()) return -1;
        long v = 0;
        while (digit()) {
            v = v * 10 + (s[i++] - '0');
            if (v > 1000000) return -2;  // nonsense, rejected by the caller
        }
        return static_cast<int>(v);
    }

    void push(Node::Op op, int w = -1, int d = -1, int e = -1, int n = 1)
    {
        Node nd;
        nd.op = op;
        nd.w = w;
        nd.d = d;
        nd.e = e;
        nd.n = n;
        f.nodes_.push_back(std::move(nd));
    }

    bool literal(int repeat)
    {
        // Expects i on the opening quote and leaves it just past the closing one.
        char quote = s[i++];
        std::string text;
        for (;;) {
            if (i >= s.size()) return false;
            char c = s[i++];
            if (quote == '"' && c == '\\' && at('"')) {
                text.push_back('"');
                ++i;
            } else if (c == quote) {
                if (at(quote)) {
                    text.push_back(quote);
                    ++i;
                } else {
                    break;
                }
            } else {
                text.push_back(c);
            }
        }
        // The charge comes before the text is multiplied, so a refused repeat never builds the
        // long string. A repeated literal becomes a single node: 3'ab' costs 3 * (1 + 2) = 9 units
        // and stores "ababab".
        if (!charge(repeat, static_cast<int>(text.size()))) return false;
        std::string all;
        for (int k = 0; k < repeat; ++k) all += text;
        push(Node::Op::Lit);
        f.nodes_.back().lit = std::move(all);
        return true;
    }

    // w, w.d, w.dEe after a data descriptor's letters.
    bool widths(Node::Op op, int repeat, bool need_d, bool allow_e)
    {
        int w = number();
        int d = -1, e = -1;
        // A missing width (-1) passes here, since A may stand without one; the other callers check
        // for it through need_d or after the call.
        if (w < -1) return false;
        if (at('.')) {
            ++i;
            d = number();
            if (d < 0) return false;
        }
        // E belongs to this descriptor only when a digit follows. In E12.4E3 it gives the exponent
        // digits, while in E12.4ES12.4 it starts the next descriptor.
        if (allow_e && at('E') && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            ++i;
            e = number();
            if (e <= 0) return false;
        }
        if (need_d && (w < 0 || d < 0)) return false;
        if (!charge(repeat, w)) return false;
        // A repeated data descriptor is written out as separate nodes, so the walk needs counters
        // for groups only. The charge above bounds how many nodes this adds.
        for (int k = 0; k < repeat; ++k) push(op, w, d, e);
        return true;
    }

    bool item(std::vector<std::size_t>& open)
    {
        bool neg = false;
        // A sign must be followed by a number. A minus is accepted only for the scale factor, as
        // in -2P, which is checked once the letter is known.
        if (at('-') || at('+')) {
            neg = at('-');
            ++i;
            if (!digit()) return false;
        }
        int count = number();
        if (count < -1) return false;
        if (i >= s.size()) return false;
        char c = s[i];
        if (neg && c != 'P') return false;
        // A repeat count is positive; only the scale factor may be 0.
        if (count == 0 && c != 'P') return false;
        int repeat = count < 0 ? 1 : count;
        if (c == '(') {
            ++i;
            // The list of open groups stays one below max_group_depth, so the nesting fits the
            // fixed counter array of FormatWalk, which does not check its bound.
            if (open.size() + 1 >= max_group_depth) return false;
            // The index is taken before the push, so it names the Open node itself. run uses it to
            // link the two parentheses and to find the repeat count.
            open.push_back(f.nodes_.size());
            push(Node::Op::Open, -1, -1, -1, repeat);
            work.push_back(0);
            return true;
        }
        if (c == '\'' || c == '"') return literal(repeat);
        ++i;
        switch (c) {
        // The repeat is at least 1 here, so after a successful widths call the last node is this
        // descriptor and its width can be tested.
        case 'I': return widths(Node::Op::I, repeat, false, false) && f.nodes_.back().w >= 0;
        case 'F': return widths(Node::Op::F, repeat, true, false);
        case 'D': return widths(Node::Op::D, repeat, true, false);
        case 'G': return widths(Node::Op::G, repeat, false, true) && f.nodes_.back().w >= 0;
        case 'L': return widths(Node::Op::L, repeat, false, false) && f.nodes_.back().w >= 0;
        case 'A': return widths(Node::Op::A, repeat, false, false);
        case 'E':
            if (at('S')) {
                ++i;
                return widths(Node::Op::ES, repeat, true, true);
            }
            if (at('N')) {
                ++i;
                return widths(Node::Op::EN, repeat, true, true);
            }
            return widths(Node::Op::E, repeat, true, true);
        case 'X':
            // Unlike data descriptors, nX stays one node with a count: 5X costs 1 + 5 = 6 units.
            if (!charge(1, repeat)) return false;
            push(Node::Op::X, -1, -1, -1, repeat);
            return true;
        case 'T': {
            Node::Op op = Node::Op::T;
            if (at('L')) { op = Node::Op::TL; ++i; }
            else if (at('R')) { op = Node::Op::TR; ++i; }
            int n = number();
            // Columns count from 1, so T0 is refused, while TL0 and TR0 are harmless moves by
            // nothing.
            if (n < 0 || (op == Node::Op::T && n < 1)) return false;
            if (!charge(1, n)) return false;
            push(op, -1, -1, -1, n);
            return true;
        }
        case 'P':
            // Here the number is the scale factor and not a repeat, so it must be given; 0P is
            // valid and sets the scale back to zero.
            if (count < 0) return false;
            if (!charge(1, 0)) return false;
            push(Node::Op::P, -1, -1, -1, neg ? -count : count);
            return true;
        case '/':
            if (!charge(repeat, 0)) return false;
            for (int k = 0; k < repeat; ++k) push(Node::Op::Slash);
            return true;
        case ':':
            if (!charge(1, 0)) return false;
            push(Node::Op::Colon);
            return true;
        case 'S':
            if (at('P')) { ++i; push(Node::Op::SP); }
            else if (at('S')) { ++i; push(Node::Op::SS); }
            else push(Node::Op::S);
            return true;
        case 'B':
            if (at('N')) { ++i; push(Node::Op::BN); return true; }
            if (at('Z')) { ++i; push(Node::Op::BZ); return true; }
            return false;
        default:
            return false;
        }
    }

    bool run(std::string_view text)
    {
        if (!squeeze(text, s)) return false;
        if (!at('(')) return false;
        ++i;
        std::vector<std::size_t> open;
        std::size_t last_top_group = 0;  // reversion point: the format start
        for (;;) {
            if (i >= s.size()) return false;
            // Commas are skipped wherever they stand between items, so they are optional: 1PE12.4
            // parses as 1P followed by E12.4.
            if (at(',')) {
                ++i;
                continue;
            }
            if (at(')')) {
                ++i;
                if (open.empty()) break;  // the closing parenthesis
                std::size_t start = open.back();
                open.pop_back();
                // The size is the index that the Close node gets on the next line, so both
                // parentheses hold each other's index. FormatWalk jumps by these links.
                f.nodes_[start].match = f.nodes_.size();
                push(Node::Op::Close);
                f.nodes_.back().match = start;
                if (open.empty()) last_top_group = start;
                // The group's body, and its parentheses, once per repetition.
                const std::uint64_t body = work.back() + 2;
                // The group's level must go before its total is charged to the level around it. In
                // (1X,I3,2(1X,F13.5),A8) the body costs 2 + 14, plus 2 for the parentheses, and
                // twice that is 36; with 2, 4 and 9 for the other items the format costs 51 units.
                work.pop_back();
                if (!charge(body * static_cast<std::uint64_t>(f.nodes_[start].n))) return false;
                continue;
            }
            if (!item(open)) return false;
        }
        // Text after the closing parenthesis is refused.
        if (i != s.size()) return false;
        f.revert_ = last_top_group;
        for (std::size_t k = 0; k < f.nodes_.size(); ++k) {
            const bool data = f.nodes_[k].is_data();
            f.has_data_ = f.has_data_ || data;
            // Only nodes from the reversion point on count here. (I3,(1X)) has a data descriptor
            // but none in the part that is re-entered, and FormatWalk then reports no_data instead
            // of looping forever.
            if (k >= last_top_group) f.revert_data_ = f.revert_data_ || data;
        }
        return true;
    }
};

Format::~Format() = default;

std::unique_ptr<Format> Format::parse(std::string_view text, Status* st)
{
    // The constructor is private, so make_unique cannot be used. A failed parse leaves f half
    // filled, and it is destroyed on return.
    std::unique_ptr<Format> f(new Format());
    FormatParser p(*f);
    if (!p.run(text)) {
        if (st) *st = Status::bad_format;
        return nullptr;
    }
    if (st) *st = Status::ok;
    return f;
}

const Format* FormatCache::get(std::string_view text, Status* st)
{
    // The transparent hash and equality look the view up without building a std::string for it.
    auto it = map_.find(text);
    if (it != map_.end()) {
        if (st) *st = Status::ok;
        return it->second.get();
    }
    // A text that fails is not stored, so it is parsed again at each call.
    std::unique_ptr<Format> f = Format::parse(text, st);
    if (!f) return nullptr;
    // The map owns each Format through a pointer, so the address returned stays valid when later
    // entries make the table grow. It lives as long as the cache.
    return map_.emplace(std::string(text), std::move(f)).first->second.get();
}

Status TextSource::next(std::string_view& record)
{
    if (pos_ >= recs_.size()) return Status::end_of_file;
    // The record is a view of the caller's text, which must outlive the source.
    record = recs_[pos_++];
    return Status::ok;
}

Status write_internal(FormatCache& cache, std::string& buf, std::size_t len,
                      std::string_view fmt, std::initializer_list<Value> items)
{
    Status st = Status::ok;
    std::string out = format_records(cache, fmt, items, &st);
    // One record fits an internal file of one text.
    std::size_t end = out.find('\n');
    std::string_view rec(out.data(), end == std::string::npos ? out.size() : end);
    // For "AB\nCD\n" the first line end is at 2 and text follows it, so more is true; for "AB\n"
    // nothing follows and it is false.
    bool more = end != std::string::npos && end + 1 < out.size();
    // buf is filled before the status is looked at, so it has exactly len characters on every
    // return, with whatever was written, cut or padded.
    buf.assign(rec.substr(0, len));
    buf.resize(len, ' ');
    if (!ok(st)) return st;
    if (rec.size() > len || more) return Status::end_of_record;
    return Status::ok;
}

Status read_internal(FormatCache& cache, std::string_view buf, std::string_view fmt,
                     std::initializer_list<Target> items)
{
    Status st = Status::ok;
    const Format* f = cache.get(fmt, &st);
    if (!f) return st;
    // The source holds a single record, so a slash or a reversion that asks for a second one ends
    // in end_of_file.
    TextSource src(buf);
    return read_formatted(*f, std::span<const Target>(items.begin(), items.size()), src);
}

std::string format_records(FormatCache& cache, std::string_view fmt,
                           std::initializer_list<Value> items, Status* st)
{
    std::string out;
    Status s = Status::ok;
    const Format* f = cache.get(fmt, &s);
    if (f) s = write_formatted(*f, std::span<const Value>(items.begin(), items.size()), out);
    if (st) *st = s;
    return out;
}

}  // namespace platform
