// Formatted writes: the output edit descriptors.
//
// Numbers are written from their exact binary value, correctly rounded to
// the digits the descriptor keeps (ties to even, as the digits of the value
// itself decide), right-aligned in their field; a value that does not fit
// fills its field with asterisks.
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/format.hpp"
#include "platform/format_control.hpp"

namespace platform {

namespace {

// Largest numeric field the writer builds; wider fields are written as
// asterisks rather than risk an overrun.
constexpr int max_numeric_width = 400;

// 10^n for the widths of numeric fields: any finite double is below
// 10^309, so wider fields need no bound.
bool at_least_pow10(double a, int n)
{
    static constexpr double p10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (n <= 22) return a >= p10[n];
    return n <= 308 && a >= std::pow(10.0, n);
}

// The digits of a >= 0 rounded to d decimals, as "iii.fff" ("iii" when d is
// 0), ties to even on the exact value. Values whose scaled form stays below
// 2^52 take an exact integer path: t = a*10^d rounded, plus its rounding
// error from a fused multiply-add, decides the rounding without a digit
// conversion. Others go through the library conversion.
int fixed_digits(char* out, char* end, double a, int d)
{
    static constexpr double p10d[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static constexpr std::uint64_t p10i[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull,
                                             1000000ull, 10000000ull, 100000000ull, 1000000000ull,
                                             10000000000ull, 100000000000ull, 1000000000000ull,
                                             10000000000000ull, 100000000000000ull,
                                             1000000000000000ull};
    if (d <= 15) {
        double p = p10d[d];
        double t = a * p;
        if (t < 4503599627370496.0) {
            double err = std::fma(a, p, -t);  // a*p - t, exactly
            double fl = std::floor(t);
            double half = (t - fl) - 0.5;     // exact
            auto n = static_cast<std::uint64_t>(fl);
            if (half > -err || (half == -err && (n & 1u))) ++n;
            std::uint64_t ip = n / p10i[d];
            std::uint64_t fp = n % p10i[d];
            char* q = std::to_chars(out, end, ip).ptr;
            if (d > 0) {
                *q++ = '.';
                for (int k = d - 1; k >= 0; --k) {
                    q[k] = static_cast<char>('0' + fp % 10);
                    fp /= 10;
                }
                q += d;
            }
            return static_cast<int>(q - out);
        }
    }
    return static_cast<int>(std::to_chars(out, end, a, std::chars_format::fixed, d).ptr - out);
}

// A number as its significant digits and decimal exponent:
// value = 0.d1d2...dn * 10^exp, with d1 != 0 unless the value is zero.
struct Digits {
    char d[400];
    int n = 0;
    int exp = 0;
};

// The value a rounded to p significant digits (p >= 1).
void significant(double a, int p, Digits& out)
{
    out.n = p;
    if (a == 0.0) {
        std::memset(out.d, '0', static_cast<std::size_t>(p));
        out.exp = 0;
        return;
    }
    char buf[460];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, p - 1);
    *r.ptr = '\0';
    // buf holds d[.ddd]e[+-]xx
    char* q = buf;
    int k = 0;
    for (; q < r.ptr && *q != 'e'; ++q) {
        if (*q != '.') out.d[k++] = *q;
    }
    int x = std::atoi(q + 1);
    out.exp = x + 1;
}

class Writer {
public:
    explicit Writer(std::string& out) : out_(out), rs_(out.size()) {}

    int scale = 0;
    bool plus = false;
    bool starred = false;  // a field was written as asterisks

    void end_record()
    {
        out_.push_back('\n');
        rs_ = out_.size();
        pos_ = 0;
    }

    void place(const char* p, std::size_t n)
    {
        std::size_t at = rs_ + pos_;
        if (out_.size() < at + n) out_.resize(at + n, ' ');
        std::memcpy(&out_[at], p, n);
        pos_ += n;
    }
    void fill(std::size_t n, char c)
    {
        std::size_t at = rs_ + pos_;
        if (out_.size() < at + n) out_.resize(at + n, ' ');
        std::memset(&out_[at], c, n);
        pos_ += n;
    }
    // Text right-aligned in w columns, or w asterisks when it does not fit.
    // w == 0 writes the text at its own width.
    void field(int w, const char* p, std::size_t n)
    {
        if (w == 0) {
            place(p, n);
        } else if (n > static_cast<std::size_t>(w)) {
            starred = true;
            fill(static_cast<std::size_t>(w), '*');
        } else {
            fill(static_cast<std::size_t>(w) - n, ' ');
            place(p, n);
        }
    }
    void stars(int w)
    {
        starred = true;
        fill(static_cast<std::size_t>(w > 0 ? w : 1), '*');
    }

    void move_to(std::size_t col) { pos_ = col; }
    void move_right(std::size_t n) { pos_ += n; }
    void move_left(std::size_t n) { pos_ = n > pos_ ? 0 : pos_ - n; }

    bool data(const Node& n, const Value& v);
    void list_item(const Value& v);

private:
    bool integer(const Node& n, std::int64_t v);
    bool fixed(int w, int d, double x);
    bool exponent(const Node& n, double x);
    bool general(const Node& n, double x);
    bool special(int w, double x);
    bool logical(int w, bool b);
    bool text(int w, std::string_view s);
    char sign_of(bool neg) const { return neg ? '-' : (plus ? '+' : 0); }

    std::string& out_;
    std::size_t rs_;   // start of the current record in out_
    std::size_t pos_ = 0;  // column within the current record, from 0
};

bool Writer::integer(const Node& n, std::int64_t v)
{
    char buf[48];
    char digits[24];
    std::uint64_t a = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    int nd = static_cast<int>(std::to_chars(digits, digits + sizeof digits, a).ptr - digits);
    int m = n.d;
    if (m == 0 && v == 0) {  // Iw.0 writes zero as blanks, I0.0 as one
        fill(static_cast<std::size_t>(n.w == 0 ? 1 : n.w), ' ');
        return true;
    }
    int len = 0;
    if (char s = sign_of(v < 0)) buf[len++] = s;
    if (m > 20) {
        stars(n.w);
        return true;
    }
    for (int k = nd; k < m; ++k) buf[len++] = '0';
    std::memcpy(buf + len, digits, static_cast<std::size_t>(nd));
    len += nd;
    field(n.w, buf, static_cast<std::size_t>(len));
    return true;
}

bool Writer::special(int w, double x)
{
    if (std::isnan(x)) {
        field(w, "NaN", 3);
        return true;
    }
    bool neg = std::signbit(x);
    char s = sign_of(neg);
    const char* word = (w == 0 || w - (s ? 1 : 0) >= 8) ? "Infinity" : "Inf";
    char buf[12];
    int len = 0;
    if (s) buf[len++] = s;
    std::size_t wl = std::strlen(word);
    std::memcpy(buf + len, word, wl);
    len += static_cast<int>(wl);
    field(w, buf, static_cast<std::size_t>(len));
    return true;
}

bool Writer::fixed(int w, int d, double x)
{
    if (!std::isfinite(x)) return special(w, x);
    bool neg = std::signbit(x);
    double a = std::fabs(x);
    if (scale != 0) a *= std::pow(10.0, scale);
    int limit = w == 0 ? max_numeric_width - 40 : w;
    if (limit > max_numeric_width || d > max_numeric_width || at_least_pow10(a, limit)) {
        stars(w);
        return true;
    }
    char buf[4 * max_numeric_width];
    int len = 0;
    char s = sign_of(neg);
    if (s) buf[len++] = s;
    char* start = buf + len;
    int nlen = fixed_digits(start, buf + sizeof buf - 1, a, d);
    if (d == 0) start[nlen++] = '.';
    len += nlen;
    // "0.5" loses its optional leading zero when the field has no room for
    // it, and always in minimal-width output; "0." keeps it, as its only digit.
    if (start[0] == '0' && d > 0 && (w == 0 || len > w)) {
        std::memmove(start, start + 1, static_cast<std::size_t>(nlen - 1));
        --len;
    }
    field(w, buf, static_cast<std::size_t>(len));
    return true;
}

bool Writer::exponent(const Node& n, double x)
{
    if (!std::isfinite(x)) return special(n.w, x);
    int w = n.w, d = n.d;
    bool neg = std::signbit(x);
    double a = std::fabs(x);
    if (w > max_numeric_width || d > max_numeric_width - 40) {
        stars(w);
        return true;
    }
    Digits g;
    char mant[2 * max_numeric_width];
    int ml = 0;
    int ex = 0;
    switch (n.op) {
    case Node::Op::ES:
        significant(a, d + 1, g);
        mant[ml++] = g.d[0];
        mant[ml++] = '.';
        std::memcpy(mant + ml, g.d + 1, static_cast<std::size_t>(d));
        ml += d;
        ex = a == 0.0 ? 0 : g.exp - 1;
        break;
    case Node::Op::EN: {
        significant(a, d + 1, g);
        int x10 = g.exp - 1;
        int ints = 1;
        if (a != 0.0) {
            // One to three digits before the point and an exponent that is a
            // multiple of 3; rounding to more digits can carry into the next
            // power of ten, which shifts the split once more.
            for (int pass = 0; pass < 2; ++pass) {
                int e3 = x10 >= 0 ? x10 / 3 * 3 : -((-x10 + 2) / 3) * 3;
                ints = x10 - e3 + 1;
                significant(a, ints + d, g);
                if (g.exp - 1 == x10) break;
                x10 = g.exp - 1;
            }
            ex = x10 - (ints - 1);
        } else {
            significant(a, 1 + d, g);
            ex = 0;
        }
        std::memcpy(mant, g.d, static_cast<std::size_t>(ints));
        ml = ints;
        mant[ml++] = '.';
        std::memcpy(mant + ml, g.d + ints, static_cast<std::size_t>(d));
        ml += d;
        break;
    }
    default: {  // E and D, with the scale factor
        int k = scale;
        if (k <= 0) {
            if (k <= -d) {
                stars(w);
                return true;
            }
            significant(a, d + k, g);
            mant[ml++] = '0';
            mant[ml++] = '.';
            for (int z = 0; z < -k; ++z) mant[ml++] = '0';
            std::memcpy(mant + ml, g.d, static_cast<std::size_t>(d + k));
            ml += d + k;
        } else {
            if (k >= d + 2) {
                stars(w);
                return true;
            }
            significant(a, d + 1, g);
            std::memcpy(mant, g.d, static_cast<std::size_t>(k));
            ml = k;
            mant[ml++] = '.';
            std::memcpy(mant + ml, g.d + k, static_cast<std::size_t>(d - k + 1));
            ml += d - k + 1;
        }
        ex = a == 0.0 ? 0 : g.exp - k;
        break;
    }
    }
    char letter = n.op == Node::Op::D ? 'D' : 'E';
    char expo[16];
    int el = 0;
    int ax = ex < 0 ? -ex : ex;
    if (n.e > 0) {
        int lim = 1;
        for (int k = 0; k < n.e && lim <= 100000000; ++k) lim *= 10;
        if (n.e > 9 || ax >= lim) {
            stars(w);
            return true;
        }
        expo[el++] = letter;
        expo[el++] = ex < 0 ? '-' : '+';
        for (int k = n.e - 1, div = lim / 10; k >= 0; --k, div /= 10) expo[el++] = static_cast<char>('0' + ax / div % 10);
    } else if (ax <= 99) {
        expo[el++] = letter;
        expo[el++] = ex < 0 ? '-' : '+';
        expo[el++] = static_cast<char>('0' + ax / 10);
        expo[el++] = static_cast<char>('0' + ax % 10);
    } else if (ax <= 999) {
        expo[el++] = ex < 0 ? '-' : '+';
        expo[el++] = static_cast<char>('0' + ax / 100);
        expo[el++] = static_cast<char>('0' + ax / 10 % 10);
        expo[el++] = static_cast<char>('0' + ax % 10);
    } else {
        stars(w);
        return true;
    }
    char buf[2 * max_numeric_width + 20];
    int len = 0;
    if (char s = sign_of(neg)) buf[len++] = s;
    const char* m = mant;
    int mlen = ml;
    int total = len + mlen + el;
    if (w > 0 && total > w && m[0] == '0' && mlen > 1 && m[1] == '.') {
        ++m;  // the optional leading zero gives way first
        --mlen;
        --total;
    }
    std::memcpy(buf + len, m, static_cast<std::size_t>(mlen));
    len += mlen;
    std::memcpy(buf + len, expo, static_cast<std::size_t>(el));
    len += el;
    field(w, buf, static_cast<std::size_t>(len));
    return true;
}

bool Writer::general(const Node& n, double x)
{
    if (!std::isfinite(x)) return special(n.w, x);
    int d = n.d;
    if (d < 0) return false;
    if (n.w > max_numeric_width || d > max_numeric_width - 40) {  // as under E
        stars(n.w);
        return true;
    }
    int blanks = n.e > 0 ? n.e + 2 : 4;
    double a = std::fabs(x);
    int s = 1;  // decimal exponent of the value rounded to d digits
    if (a != 0.0) {
        if (d == 0) {
            return exponent(n, x);
        }
        Digits g;
        significant(a, d, g);
        s = g.exp;
    }
    if (s >= 0 && s <= d && n.w - blanks >= 0) {
        // Fixed point: the scale factor has no effect here.
        int keep = scale;
        scale = 0;
        fixed(n.w - blanks, d - s, x);
        scale = keep;
        fill(static_cast<std::size_t>(blanks), ' ');
        return true;
    }
    return exponent(n, x);
}

bool Writer::logical(int w, bool b)
{
    field(w < 0 ? 1 : w, b ? "T" : "F", 1);
    return true;
}

bool Writer::text(int w, std::string_view s)
{
    if (w <= 0) {  // A, or G0 of a text: the text at its full length
        place(s.data(), s.size());
    } else if (s.size() >= static_cast<std::size_t>(w)) {
        place(s.data(), static_cast<std::size_t>(w));
    } else {
        fill(static_cast<std::size_t>(w) - s.size(), ' ');
        place(s.data(), s.size());
    }
    return true;
}

bool Writer::data(const Node& n, const Value& v)
{
    using K = Value::Kind;
    using O = Node::Op;
    int w = n.w;
    switch (n.op) {
    case O::I:
        if (v.kind == K::integer) return integer(n, v.i);
        stars(w);
        return false;
    case O::L:
        if (v.kind == K::logical) return logical(w, v.b);
        stars(w);
        return false;
    case O::A:
        if (v.kind == K::text) return text(w, v.s);
        stars(w < 0 ? 1 : w);
        return false;
    case O::G:
        if (v.kind == K::integer) {
            Node in = n;
            in.d = -1;
            return integer(in, v.i);
        }
        if (v.kind == K::logical) return logical(w, v.b);
        if (v.kind == K::text) return text(w, v.s);
        if (!general(n, v.d)) {
            stars(w);
            return false;
        }
        return true;
    default:
        break;
    }
    // F, E, ES, EN, D: reals, or integers taken at their value.
    double x;
    if (v.kind == K::real4 || v.kind == K::real8) {
        x = v.d;
    } else if (v.kind == K::integer) {
        x = static_cast<double>(v.i);
    } else {
        stars(w);
        return false;
    }
    if (n.op == O::F) return fixed(w, n.d, x);
    return exponent(n, x);
}

Node list_node(Node::Op op, int w, int d = -1, int e = -1)
{
    Node n{};
    n.op = op;
    n.w = w;
    n.d = d;
    n.e = e;
    return n;
}

void Writer::list_item(const Value& v)
{
    using K = Value::Kind;
    switch (v.kind) {
    case K::integer: {
        const bool narrow = v.i >= INT32_MIN && v.i <= INT32_MAX;
        integer(list_node(Node::Op::I, narrow ? 11 : 20), v.i);
        return;
    }
    case K::logical: logical(1, v.b); return;
    case K::text: text(0, v.s); return;
    case K::real4:
    case K::real8: break;
    }
    // Fixed form (G) while the value rounded to p digits lies in [0.1, 10^p),
    // else the exponent form with one digit before the point.
    const bool dbl = v.kind == K::real8;
    const int w = dbl ? 25 : 16, p = dbl ? 17 : 9, e = dbl ? 3 : 2;
    const double a = std::fabs(v.d);
    bool fixed_form = !std::isfinite(a) || a == 0.0;
    if (!fixed_form) {
        Digits g;
        significant(a, p, g);
        fixed_form = g.exp >= 0 && g.exp <= p;
    }
    if (fixed_form) {
        general(list_node(Node::Op::G, w, p, e), v.d);
        return;
    }
    const int keep = scale;
    scale = 1;
    exponent(list_node(Node::Op::E, w, p - 1, e), v.d);
    scale = keep;
}

}  // namespace

void write_list(std::span<const Value> items, std::string& out)
{
    Writer wr(out);
    bool after_text = false;
    for (const Value& v : items) {
        const bool is_text = v.kind == Value::Kind::text;
        if (!(is_text && after_text)) wr.fill(1, ' ');
        after_text = is_text;
        wr.list_item(v);
    }
    wr.end_record();
}

Status write_formatted(const Format& fmt, std::span<const Value> items, std::string& out, bool* overflowed)
{
    Writer wr(out);
    FormatWalk walk(fmt);
    std::size_t k = 0;
    Status st = Status::ok;
    for (;;) {
        const Node* n = nullptr;
        FormatWalk::Step step = walk.next(k < items.size(), n);
        if (step == FormatWalk::Step::done) break;
        if (step == FormatWalk::Step::no_data) {
            st = Status::bad_format;
            break;
        }
        if (step == FormatWalk::Step::new_record) {
            wr.end_record();
            continue;
        }
        if (n->is_data()) {
            if (k >= items.size()) break;
            if (!wr.data(*n, items[k++])) st = Status::bad_value;
            continue;
        }
        bool stop = false;
        switch (n->op) {
        case Node::Op::Lit: wr.place(n->lit.data(), n->lit.size()); break;
        case Node::Op::X:
        case Node::Op::TR: wr.move_right(static_cast<std::size_t>(n->n)); break;
        case Node::Op::TL: wr.move_left(static_cast<std::size_t>(n->n)); break;
        case Node::Op::T: wr.move_to(static_cast<std::size_t>(n->n - 1)); break;
        case Node::Op::Slash: wr.end_record(); break;
        case Node::Op::Colon: stop = k >= items.size(); break;
        case Node::Op::P: wr.scale = n->n; break;
        case Node::Op::SP: wr.plus = true; break;
        case Node::Op::SS:
        case Node::Op::S: wr.plus = false; break;
        default: break;  // BN and BZ matter to reads only
        }
        if (stop) break;
    }
    wr.end_record();
    if (overflowed) *overflowed = wr.starred;
    return st;
}

}  // namespace platform
