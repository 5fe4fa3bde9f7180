// Formatted and free-format reads.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/format.hpp"
#include "platform/format_control.hpp"

namespace platform {

namespace {

// ---------------------------------------------------------------------------
// Converting the text of one value into a target.

// A decimal number in the forms a field may hold: an optional sign, digits
// with an optional point, and an optional exponent written as E, D or Q with
// an optional sign, or as a sign alone ("1.5+3"). Without a point, the last
// implied_d digits are decimals. Without an exponent, the scale factor
// divides the value by 10^scale.
template <typename T>
bool parse_real(std::string_view s, int implied_d, int scale, T& out)
{
    std::size_t i = 0;
    bool neg = false;
    // The sign is consumed here, and only a minus is copied, because from_chars does not accept a
    // leading plus.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    // The text that from_chars reads: sign, the digits without the point,
    // 'e' and the exponent. It is built on the stack (values are read by
    // the million); only a value of more digits than that takes the heap.
    char small[80];
    std::string large;
    char* text = small;
    if (s.size() + 24 > sizeof small) {
        large.resize(s.size() + 24);
        text = large.data();
    }
    std::size_t n = 0;
    if (neg) text[n++] = '-';
    // frac counts the digits after the point. The point itself is never copied; the exponent makes
    // up for it.
    int frac = 0;
    bool point = false;
    bool any = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            text[n++] = c;
            any = true;
            if (point) ++frac;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // At least one digit is required, so a lone sign, "." or "E5" does not read.
    if (!any) return false;
    long ex = 0;
    bool has_exp = false;
    if (i < s.size()) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
        if (c == 'E' || c == 'D' || c == 'Q') ++i;
        else if (c != '+' && c != '-') return false;
        bool eneg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
        if (i >= s.size()) return false;
        for (; i < s.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
            // Once ex reaches 100000 further digits are checked but no longer added, which keeps
            // it from overflowing on a long exponent.
            if (ex < 100000) ex = ex * 10 + (s[i] - '0');
        }
        if (eneg) ex = -ex;
        has_exp = true;
    }
    // A written point overrides implied_d. "1.5+3" becomes 15 with shift 3 - 1 = 2, so 1500;
    // "12345" with implied_d 2 gets shift -2, so 123.45, and a scale of 1 lowers that to 12.345.
    long shift = ex - (point ? frac : implied_d);
    if (!has_exp) shift -= scale;
    text[n++] = 'e';
    // At most 21 characters for the exponent: the buffer has room for them.
    n = static_cast<std::size_t>(std::to_chars(text + n, text + n + 22, shift).ptr - text);
    T v{};
    // One conversion from the exact decimal digits rounds once; scaling by powers of ten
    // afterwards could round again.
    auto r = std::from_chars(text, text + n, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow does not read.
        bool tiny = shift < 0;
        if (!tiny) return false;
        v = neg ? -T(0) : T(0);
    } else if (r.ec != std::errc() || r.ptr != text + n) {
        return false;
    }
    out = v;
    return true;
}

// Reads an optional sign and digits filling the whole of s. Empty text, a sign alone or a value
// outside lo to hi fails and leaves out unchanged.
bool parse_int(std::string_view s, std::int64_t lo, std::int64_t hi, std::int64_t& out)
{
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i >= s.size()) return false;
    __int128 v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
        // The bound is hi + 1 because the sign is not applied yet: for 32 bits, -2147483648 must
        // get through as 2147483648. Without a minus that value is refused by the range test
        // below. Stopping here also keeps v from overflowing on long input.
        if (v > static_cast<__int128>(hi) + 1) return false;
    }
    if (neg) v = -v;
    if (v < lo || v > hi) return false;
    out = static_cast<std::int64_t>(v);
    return true;
}

// Only an optional point and the first letter decide, so "T", ".true." and "Txyz" all read as
// true. Blank text fails.
bool parse_logical(std::string_view s, bool& out)
{
    std::size_t i = 0;
    if (i < s.size() && s[i] == '.') ++i;
    if (i >= s.size()) return false;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    if (c == 'T') out = true;
    else if (c == 'F') out = false;
    else return false;
    return true;
}

// The result has exactly t.len characters: a longer text loses its end, a shorter one gets blanks.
void store_text(const Target& t, std::string_view s)
{
    auto& dst = *static_cast<std::string*>(t.p);
    dst.assign(s.substr(0, t.len));
    dst.resize(t.len, ' ');
}

bool is_int(const Target& t) { return t.kind == Target::Kind::int32 || t.kind == Target::Kind::int64; }
bool is_real(const Target& t) { return t.kind == Target::Kind::real4 || t.kind == Target::Kind::real8; }

// The limits follow the target's kind, so a value too large for an int is refused rather than cut.
// The target is written only on success.
bool store_int(const Target& t, std::string_view s)
{
    std::int64_t v = 0;
    if (t.kind == Target::Kind::int32) {
        if (!parse_int(s, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v))
            return false;
        *static_cast<int*>(t.p) = static_cast<int>(v);
    } else {
        if (!parse_int(s, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), v))
            return false;
        *static_cast<long long*>(t.p) = v;
    }
    return true;
}

bool store_real(const Target& t, std::string_view s, int implied_d, int scale)
{
    if (t.kind == Target::Kind::real4) return parse_real(s, implied_d, scale, *static_cast<float*>(t.p));
    return parse_real(s, implied_d, scale, *static_cast<double*>(t.p));
}

// ---------------------------------------------------------------------------
// Formatted reads.

class Reader {
public:
    explicit Reader(RecordSource& src) : src_(src) {}

    // Both modes last until the next BN, BZ or P node; starting a new record does not reset them.
    bool blank_zero = false;
    int scale = 0;

    Status first() { return src_.next(rec_); }
    Status next_record()
    {
        pos_ = 0;
        return src_.next(rec_);
    }
    void move_to(std::size_t col) { pos_ = col; }
    void move_right(std::size_t n) { pos_ += n; }
    // Stops at the first column, since pos_ is unsigned and would wrap round.
    void move_left(std::size_t n) { pos_ = n > pos_ ? 0 : pos_ - n; }

    // The next w columns of the record; columns past its end read as blanks
    // and are left out of the view.
    std::string_view take(std::size_t w)
    {
        std::string_view f;
        // The test is needed because substr throws when the start lies beyond the end. The
        // position moves by the full w even when the record is short.
        if (pos_ < rec_.size()) f = rec_.substr(pos_, w);
        pos_ += w;
        return f;
    }

    // A numeric or logical field: a comma inside it ends it early, and the
    // next field starts after the comma.
    std::string_view take_value(std::size_t w)
    {
        // The start is kept because take has already moved past the whole width. Reading "12,345"
        // under 2I6, the first field sees all six columns, is cut to "12", and sets the position
        // to 3, so the second field reads "345".
        std::size_t start = pos_;
        std::string_view f = take(w);
        std::size_t comma = f.find(',');
        if (comma != std::string_view::npos) {
            f = f.substr(0, comma);
            pos_ = start + comma + 1;
        }
        return f;
    }

    // A numeric field with leading blanks dropped and the other blanks
    // dropped (BN) or read as zeros (BZ).
    std::string_view numeric(std::string_view f)
    {
        // The result is a view of num_, valid only until the next call. The field "1 2 " gives
        // "12" under BN and "1020" under BZ. Columns past the end of the record are absent from f,
        // so BZ adds no zeros for them.
        num_.clear();
        std::size_t i = 0;
        while (i < f.size() && (f[i] == ' ' || f[i] == '\t')) ++i;
        for (; i < f.size(); ++i) {
            char c = f[i];
            if (c == ' ' || c == '\t') {
                if (blank_zero) num_.push_back('0');
            } else {
                num_.push_back(c);
            }
        }
        return num_;
    }

    bool data(const Node& n, const Target& t);

private:
    RecordSource& src_;
    std::string_view rec_;
    std::size_t pos_ = 0;
    std::string num_;
};

// Reads one item under one descriptor. False means that the kind of the target does not suit the
// descriptor or that the text does not convert; the caller reports both as bad_value.
bool Reader::data(const Node& n, const Target& t)
{
    using O = Node::Op;
    O op = n.op;
    if (op == O::G) {  // G reads as the item's own kind
        if (is_int(t)) op = O::I;
        else if (t.kind == Target::Kind::logical) op = O::L;
        else if (t.kind == Target::Kind::text) op = O::A;
        else op = O::F;
    }
    if (op == O::A) {
        if (t.kind != Target::Kind::text) return false;
        // A without a width takes as many columns as the target's declared length.
        std::size_t w = n.w < 0 ? t.len : static_cast<std::size_t>(n.w);
        // The field is padded to its full width first, so that the choice of characters below
        // counts blanks past the record's end as part of the field.
        std::string field(take(w));
        field.resize(w, ' ');
        // A field wider than the target gives its rightmost characters: "ABCDE" under A5 into a
        // length of 3 stores "CDE". A narrower one is stored from the left and padded.
        if (w >= t.len) store_text(t, std::string_view(field).substr(w - t.len));
        else store_text(t, field);
        return true;
    }
    std::string_view f = take_value(static_cast<std::size_t>(n.w < 0 ? 0 : n.w));
    if (op == O::L) {
        if (t.kind != Target::Kind::logical) return false;
        std::size_t i = 0;
        while (i < f.size() && f[i] == ' ') ++i;
        return parse_logical(f.substr(i), *static_cast<bool*>(t.p));
    }
    std::string_view s = numeric(f);
    if (op == O::I) {
        if (!is_int(t)) return false;
        // A field of blanks reads as zero, here and for reals below; a blank logical field fails
        // instead.
        return s.empty() ? store_int(t, "0") : store_int(t, s);
    }
    if (!is_real(t)) return false;
    if (s.empty()) return store_real(t, "0", 0, 0);
    // A digit count not given, possible under G, means no implied decimals. The scale is passed
    // on, and parse_real uses it only when the field has no exponent.
    return store_real(t, s, n.d < 0 ? 0 : n.d, scale);
}

}  // namespace

// Walks the format and the items side by side. Items are stored as they are read, so after an
// error those before the failing one already hold new values.
Status read_formatted(const Format& fmt, std::span<const Target> items, RecordSource& src)
{
    Reader rd(src);
    // A record is taken before the format is looked at, so a read without items still consumes
    // one.
    Status st = rd.first();
    if (!ok(st)) return st;
    FormatWalk walk(fmt);
    std::size_t k = 0;
    for (;;) {
        const Node* n = nullptr;
        FormatWalk::Step step = walk.next(k < items.size(), n);
        if (step == FormatWalk::Step::done) break;
        if (step == FormatWalk::Step::no_data) return Status::bad_format;
        if (step == FormatWalk::Step::new_record) {
            st = rd.next_record();
            if (!ok(st)) return st;
            continue;
        }
        if (n->is_data()) {
            // A data descriptor with no item left ends the read, even when more nodes follow it.
            if (k >= items.size()) break;
            if (!rd.data(*n, items[k++])) return Status::bad_value;
            continue;
        }
        // A break inside the switch leaves only the switch, so the colon uses this flag to leave
        // the loop.
        bool stop = false;
        switch (n->op) {
        // Literal text is skipped by its length and not compared with the record.
        case Node::Op::Lit: rd.move_right(n->lit.size()); break;
        case Node::Op::X:
        case Node::Op::TR: rd.move_right(static_cast<std::size_t>(n->n)); break;
        case Node::Op::TL: rd.move_left(static_cast<std::size_t>(n->n)); break;
        // T counts columns from 1 and the reader from 0, so T1 moves to position 0.
        case Node::Op::T: rd.move_to(static_cast<std::size_t>(n->n - 1)); break;
        case Node::Op::Slash:
            st = rd.next_record();
            if (!ok(st)) return st;
            break;
        case Node::Op::Colon: stop = k >= items.size(); break;
        case Node::Op::P: rd.scale = n->n; break;
        case Node::Op::BN: rd.blank_zero = false; break;
        case Node::Op::BZ: rd.blank_zero = true; break;
        default: break;
        }
        if (stop) break;
    }
    return Status::ok;
}

// ---------------------------------------------------------------------------
// Free-format reads.

namespace {

// Splits records into values for read_list, one token per item. State carries over from call to
// call: the place in the record, a repeated token still to be handed out, and whether a slash has
// ended the input.
class ListScanner {
public:
    explicit ListScanner(RecordSource& src) : src_(src) {}

    enum class Kind { value, null, end };
    struct Token {
        Kind kind = Kind::end;
        std::string text;
        bool quoted = false;
    };

    Status first()
    {
        Status st = src_.next(rec_);
        pos_ = 0;
        return st;
    }

    Status next(Token& t)
    {
        // Repeats come from the held token before any new text is looked at. "2*5" is scanned
        // once, then given out a second time from here.
        if (repeat_ > 0) {
            --repeat_;
            t = held_;
            return Status::ok;
        }
        if (ended_) {
            t.kind = Kind::end;
            return Status::ok;
        }
        // Blanks and record ends separate values; values continue on the
        // records that follow while items remain.
        for (;;) {
            while (pos_ < rec_.size() && is_blank(rec_[pos_])) ++pos_;
            if (pos_ < rec_.size()) break;
            Status st = src_.next(rec_);
            pos_ = 0;
            if (!ok(st)) return st;
        }
        char c = rec_[pos_];
        // A comma met here follows no value, because separator already passed the one after the
        // previous value. So "1,,2" gives 1, a null and 2, and ",5" starts with a null.
        if (c == ',') {
            ++pos_;
            t.kind = Kind::null;
            return Status::ok;
        }
        if (c == '/') {
            // The slash is remembered, so later calls return end without reading another record.
            ended_ = true;
            t.kind = Kind::end;
            return Status::ok;
        }
        // r*value and r* (r null values)
        std::size_t j = pos_;
        while (j < rec_.size() && std::isdigit(static_cast<unsigned char>(rec_[j]))) ++j;
        int count = 1;
        // Digits count as a repeat only when a star follows them directly; otherwise pos_ has not
        // moved and they are read again as the value.
        if (j > pos_ && j < rec_.size() && rec_[j] == '*') {
            std::int64_t r = 0;
            // A repeat of 0 is refused. A huge one costs nothing in itself, since only a counter
            // is kept and the caller stops with its last item.
            if (!parse_int(rec_.substr(pos_, j - pos_), 1, 1000000000, r)) return Status::bad_value;
            count = static_cast<int>(r);
            pos_ = j + 1;
            // With no value after the star the repeats are nulls: "3*,7" leaves three items
            // unchanged and stores 7 in the fourth.
            if (pos_ >= rec_.size() || is_sep(rec_[pos_])) {
                t.kind = Kind::null;
                t.text.clear();
                separator();
                held_ = t;
                repeat_ = count - 1;
                return Status::ok;
            }
        }
        Status st = value(t);
        if (!ok(st)) return st;
        separator();
        held_ = t;
        repeat_ = count - 1;
        return Status::ok;
    }

private:
    static bool is_blank(char c) { return c == ' ' || c == '\t'; }
    static bool is_sep(char c) { return is_blank(c) || c == ',' || c == '/'; }

    Status value(Token& t)
    {
        t.kind = Kind::value;
        t.text.clear();
        t.quoted = false;
        char q = rec_[pos_];
        // Inside quotes blanks, commas and slashes are plain text, and a doubled quote stands for
        // one. A backslash has no special meaning here, unlike in a format text. The closing quote
        // must be in the same record.
        if (q == '\'' || q == '"') {
            t.quoted = true;
            ++pos_;
            for (;;) {
                if (pos_ >= rec_.size()) return Status::bad_value;  // unterminated text
                char c = rec_[pos_++];
                if (c == q) {
                    if (pos_ < rec_.size() && rec_[pos_] == q) {
                        t.text.push_back(q);
                        ++pos_;
                    } else {
                        break;
                    }
                } else {
                    t.text.push_back(c);
                }
            }
            return Status::ok;
        }
        while (pos_ < rec_.size() && !is_sep(rec_[pos_])) t.text.push_back(rec_[pos_++]);
        return Status::ok;
    }

    // Passes the blanks after a value and at most one comma.
    void separator()
    {
        while (pos_ < rec_.size() && is_blank(rec_[pos_])) ++pos_;
        // Only one comma is passed, so that a second is seen as a null value. A slash is left for
        // the next call.
        if (pos_ < rec_.size() && rec_[pos_] == ',') ++pos_;
    }

    RecordSource& src_;
    std::string_view rec_;
    std::size_t pos_ = 0;
    int repeat_ = 0;
    Token held_;
    bool ended_ = false;
};

bool store_list(const Target& t, const ListScanner::Token& tok)
{
    switch (t.kind) {
    case Target::Kind::int32:
    // Quoted text is refused for numbers and logicals even when its content would convert; a text
    // target takes quoted and plain values alike.
    case Target::Kind::int64: return !tok.quoted && store_int(t, tok.text);
    case Target::Kind::real4:
    case Target::Kind::real8: return !tok.quoted && store_real(t, tok.text, 0, 0);
    case Target::Kind::logical: return !tok.quoted && parse_logical(tok.text, *static_cast<bool*>(t.p));
    case Target::Kind::text: store_text(t, tok.text); return true;
    }
    return false;
}

}  // namespace

// Each item takes one token. A null leaves its item as it was, a slash leaves all the remaining
// ones, and running out of records before the items are served returns the status of the source.
Status read_list(std::span<const Target> items, RecordSource& src)
{
    ListScanner sc(src);
    Status st = sc.first();
    if (!ok(st)) return st;
    ListScanner::Token tok;
    for (const Target& t : items) {
        st = sc.next(tok);
        if (!ok(st)) return st;
        if (tok.kind == ListScanner::Kind::end) break;
        if (tok.kind == ListScanner::Kind::null) continue;
        if (!store_list(t, tok)) return Status::bad_value;
    }
    return Status::ok;
}

}  // namespace platform
