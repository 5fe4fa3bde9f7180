// Checks the format interpreter against records and values that gfortran
// wrote and read: fixtures/format_cases.txt, made by gen_format_cases.f90.
//
// The fixture is line based. A case runs from "case <id> <kind>" to "end";
// kind is write (items under fmt make the "out" records), read (targets
// read from the "in" records under fmt) or list (targets read free-format
// from the "in" records). Texts sit between the first '[' and the last ']'
// of their line, so leading and trailing blanks survive. Reals carry their
// IEEE bits in hex, which are what is compared: bit for bit, as gfortran
// left them. The comment block at the top of the fixture lists every line.
//
// Each case is its own test, named by its id. Error statuses and the
// backslash-quote form in literals (which gfortran lacks) are hand-written
// at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format.hpp"
#include "platform/status.hpp"

namespace {

using platform::Format;
using platform::FormatCache;
using platform::Status;
using platform::Target;
using platform::TextSource;
using platform::Value;

// One write item or read target of a case.
struct Entry {
    std::string type;      // int, real4, real8, logical, text; int32, int64 for targets
    std::string literal;   // write real: the Fortran literal; target: readable value after
    std::string before;    // target: value before the read (text: with its length)
    long long i = 0;       // int value (write) or int after (target)
    std::uint64_t bits = 0;  // real: IEEE bits (write value or target after)
    bool b = false;        // logical value (write) or after (target)
    std::string text;      // text value (write) or after (target)
};

struct Case {
    std::string id;
    std::string kind;  // write, read, list
    std::string fmt;
    int line = 0;
    std::vector<Entry> entries;
    std::vector<std::string> out;  // write: expected records
    std::vector<std::string> in;   // read, list: input records
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.id; }

struct Fixture {
    std::vector<Case> cases;
    std::vector<std::string> errors;  // lines the loader could not make sense of
};

// The text between the first '[' and the last ']' of s.
bool bracketed(std::string_view s, std::string& text)
{
    const auto open = s.find('[');
    const auto close = s.rfind(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return false;
    text.assign(s.substr(open + 1, close - open - 1));
    return true;
}

bool to_int(std::string_view s, long long& v)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool to_hex(std::string_view s, std::size_t digits, std::uint64_t& v)
{
    if (s.size() != digits) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool to_logical(std::string_view s, bool& b)
{
    if (s == "T") b = true;
    else if (s == "F") b = false;
    else return false;
    return true;
}

std::vector<std::string> words(std::string_view s)
{
    std::vector<std::string> w;
    std::istringstream is{std::string(s)};
    for (std::string t; is >> t;) w.push_back(t);
    return w;
}

// Parses one item line of a write case.
bool parse_item(std::string_view line, Entry& e)
{
    const auto w = words(line);
    if (w.empty()) return false;
    e.type = w[0];
    if (e.type == "text") return bracketed(line.substr(4), e.text);
    if (e.type == "int") return w.size() == 2 && to_int(w[1], e.i);
    if (e.type == "logical") return w.size() == 2 && to_logical(w[1], e.b);
    if (e.type == "real4" || e.type == "real8") {
        e.literal = w.size() == 3 ? w[1] : "";
        return w.size() == 3 && to_hex(w[2], e.type == "real4" ? 8 : 16, e.bits);
    }
    return false;
}

// Parses one target line of a read or list case.
bool parse_target(std::string_view line, Entry& e)
{
    const auto w = words(line);
    if (w.empty()) return false;
    e.type = w[0];
    if (e.type == "text") {
        const auto open = line.find('[');
        const auto split = line.find("] [");
        if (open == std::string_view::npos || split == std::string_view::npos) return false;
        e.before.assign(line.substr(open + 1, split - open - 1));
        return bracketed(line.substr(split + 2), e.text);
    }
    if (w.size() < 3) return false;
    e.before = w[1];
    if (e.type == "int32" || e.type == "int64") return w.size() == 3 && to_int(w[2], e.i);
    if (e.type == "logical") {
        bool dummy;
        return w.size() == 3 && to_logical(w[1], dummy) && to_logical(w[2], e.b);
    }
    if (e.type == "real4" || e.type == "real8") {
        e.literal = w[2];
        return w.size() == 4 && to_hex(w[3], e.type == "real4" ? 8 : 16, e.bits);
    }
    return false;
}

Fixture load_fixture()
{
    Fixture fx;
    const std::string path = std::string(FIXTURE_DIR) + "/format_cases.txt";
    std::ifstream f(path);
    if (!f) {
        fx.errors.push_back("cannot open " + path);
        return fx;
    }
    Case cur;
    bool open = false;
    int n = 0;
    auto error = [&](const std::string& what) {
        fx.errors.push_back("line " + std::to_string(n) + ": " + what);
    };
    for (std::string line; std::getline(f, line);) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        const auto w = words(line);
        const std::string& key = w.empty() ? line : w[0];
        if (key == "case") {
            if (open) error("case inside case " + cur.id);
            cur = Case{};
            open = true;
            cur.line = n;
            if (w.size() != 3) error("case needs an id and a kind");
            else {
                cur.id = w[1];
                cur.kind = w[2];
            }
            if (cur.kind != "write" && cur.kind != "read" && cur.kind != "list")
                error("unknown kind '" + cur.kind + "'");
            continue;
        }
        if (!open) {
            error("outside a case: " + line);
            continue;
        }
        if (key == "end") {
            if (cur.kind != "list" && cur.fmt.empty()) error("case " + cur.id + " has no fmt");
            fx.cases.push_back(std::move(cur));
            cur = Case{};
            open = false;
        } else if (key == "fmt") {
            if (!bracketed(line, cur.fmt)) error("bad fmt line");
        } else if (key == "out" || key == "in") {
            std::string rec;
            if (!bracketed(line, rec)) error("bad record line");
            (key == "out" ? cur.out : cur.in).push_back(rec);
        } else {
            Entry e;
            const bool good = cur.kind == "write" ? parse_item(line, e) : parse_target(line, e);
            if (!good) error("bad item or target: " + line);
            else cur.entries.push_back(std::move(e));
        }
    }
    if (open) error("case " + cur.id + " has no end");
    return fx;
}

const Fixture& fixture()
{
    static const Fixture fx = load_fixture();
    return fx;
}

std::string show_records(const std::vector<std::string>& recs)
{
    std::string s;
    for (const auto& r : recs) s += "  [" + r + "]\n";
    return recs.empty() ? "  (no records)\n" : s;
}

// Splits the output of write_formatted into its records; a last record
// without its '\n' is kept and marked, so that it shows as a difference.
std::vector<std::string> split_records(const std::string& out)
{
    std::vector<std::string> recs;
    std::size_t start = 0;
    while (start < out.size()) {
        const auto nl = out.find('\n', start);
        if (nl == std::string::npos) {
            recs.push_back(out.substr(start) + "<no line end>");
            break;
        }
        recs.push_back(out.substr(start, nl - start));
        start = nl + 1;
    }
    return recs;
}

// The literal as strtod reads it: Fortran's D exponent letter becomes E.
std::string c_literal(std::string s)
{
    for (char& c : s)
        if (c == 'D' || c == 'd') c = 'E';
    return s;
}

std::string hex(std::uint64_t v, int digits)
{
    std::string s(static_cast<std::size_t>(digits), '0');
    for (int k = digits - 1; k >= 0 && v; --k, v >>= 4)
        s[static_cast<std::size_t>(k)] = "0123456789ABCDEF"[v & 15];
    return s;
}

std::string real4_text(float x)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(x));
    return std::string(buf) + " " + hex(std::bit_cast<std::uint32_t>(x), 8);
}

std::string real8_text(double x)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return std::string(buf) + " " + hex(std::bit_cast<std::uint64_t>(x), 16);
}

// Parsed formats are shared by all cases, as a run shares its cache.
FormatCache& cache()
{
    static FormatCache c;
    return c;
}

class FormatFixture : public ::testing::TestWithParam<Case> {};

void check_write(const Case& c)
{
    // The fixture's literal and bits must agree, or the item under test
    // is not the value gfortran wrote.
    for (const auto& e : c.entries) {
        if (e.type == "real4") {
            const float v = std::strtof(c_literal(e.literal).c_str(), nullptr);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(v), e.bits)
                << c.id << ": literal " << e.literal << " does not give bits " << hex(e.bits, 8);
        } else if (e.type == "real8") {
            const double v = std::strtod(c_literal(e.literal).c_str(), nullptr);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(v), e.bits)
                << c.id << ": literal " << e.literal << " does not give bits " << hex(e.bits, 16);
        }
    }

    std::vector<Value> items;
    for (const auto& e : c.entries) {
        if (e.type == "int") items.emplace_back(e.i);
        else if (e.type == "real4")
            items.emplace_back(std::bit_cast<float>(static_cast<std::uint32_t>(e.bits)));
        else if (e.type == "real8") items.emplace_back(std::bit_cast<double>(e.bits));
        else if (e.type == "logical") items.emplace_back(e.b);
        else items.emplace_back(std::string_view(e.text));
    }

    Status st = Status::ok;
    const Format* fmt = cache().get(c.fmt, &st);
    ASSERT_NE(fmt, nullptr) << c.id << ": fmt [" << c.fmt << "] does not parse: "
                            << platform::status_text(st);
    std::string out;
    st = write_formatted(*fmt, items, out);
    const auto got = split_records(out);

    // gfortran wrote every case without error, a value too wide for its
    // field included: that is asterisks, not a failed write.
    const bool status_fine = st == Status::ok;
    if (got != c.out || !status_fine) {
        ADD_FAILURE() << c.id << " (fixture line " << c.line << ")\n"
                      << "fmt [" << c.fmt << "]\n"
                      << "expected:\n" << show_records(c.out)
                      << "got (status " << platform::status_text(st) << "):\n"
                      << show_records(got);
    }
}

// Storage for the targets of one read case.
struct Slot {
    int i32 = 0;
    long long i64 = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
};

std::string show_slot(const Entry& e, const Slot& v)
{
    if (e.type == "int32") return std::to_string(v.i32);
    if (e.type == "int64") return std::to_string(v.i64);
    if (e.type == "real4") return real4_text(v.f);
    if (e.type == "real8") return real8_text(v.d);
    if (e.type == "logical") return v.b ? "T" : "F";
    return "[" + v.s + "]";
}

std::string show_expected(const Entry& e)
{
    if (e.type == "int32" || e.type == "int64") return std::to_string(e.i);
    if (e.type == "real4") return e.literal + " " + hex(e.bits, 8);
    if (e.type == "real8") return e.literal + " " + hex(e.bits, 16);
    if (e.type == "logical") return e.b ? "T" : "F";
    return "[" + e.text + "]";
}

bool slot_matches(const Entry& e, const Slot& v)
{
    if (e.type == "int32") return v.i32 == e.i;
    if (e.type == "int64") return v.i64 == e.i;
    if (e.type == "real4") return std::bit_cast<std::uint32_t>(v.f) == e.bits;
    if (e.type == "real8") return std::bit_cast<std::uint64_t>(v.d) == e.bits;
    if (e.type == "logical") return v.b == e.b;
    return v.s == e.text;
}

void check_read(const Case& c)
{
    std::vector<Slot> slots(c.entries.size());
    std::vector<Target> targets;
    for (std::size_t k = 0; k < c.entries.size(); ++k) {
        const Entry& e = c.entries[k];
        Slot& v = slots[k];
        long long n = 0;
        if (e.type == "int32") {
            ASSERT_TRUE(to_int(e.before, n)) << c.id;
            v.i32 = static_cast<int>(n);
            targets.emplace_back(v.i32);
        } else if (e.type == "int64") {
            ASSERT_TRUE(to_int(e.before, n)) << c.id;
            v.i64 = n;
            targets.emplace_back(v.i64);
        } else if (e.type == "real4") {
            v.f = std::strtof(e.before.c_str(), nullptr);
            targets.emplace_back(v.f);
        } else if (e.type == "real8") {
            v.d = std::strtod(e.before.c_str(), nullptr);
            targets.emplace_back(v.d);
        } else if (e.type == "logical") {
            v.b = e.before == "T";
            targets.emplace_back(v.b);
        } else {
            v.s = e.before;  // its length is the declared length
            targets.emplace_back(v.s);
        }
    }

    std::vector<std::string_view> recs(c.in.begin(), c.in.end());
    TextSource src(recs);
    Status st = Status::ok;
    if (c.kind == "list") {
        st = read_list(targets, src);
    } else {
        const Format* fmt = cache().get(c.fmt, &st);
        ASSERT_NE(fmt, nullptr) << c.id << ": fmt [" << c.fmt << "] does not parse: "
                                << platform::status_text(st);
        st = read_formatted(*fmt, targets, src);
    }

    bool all = st == Status::ok;
    for (std::size_t k = 0; k < c.entries.size(); ++k) all = all && slot_matches(c.entries[k], slots[k]);
    if (all) return;

    std::ostringstream msg;
    msg << c.id << " (fixture line " << c.line << ")\n";
    if (c.kind != "list") msg << "fmt [" << c.fmt << "]\n";
    msg << "input:\n" << show_records(c.in) << "status " << platform::status_text(st) << "\n";
    for (std::size_t k = 0; k < c.entries.size(); ++k) {
        const Entry& e = c.entries[k];
        const bool same = slot_matches(e, slots[k]);
        msg << "  item " << k + 1 << " " << e.type << ": expected " << show_expected(e);
        if (!same) msg << "  GOT " << show_slot(e, slots[k]);
        msg << "\n";
    }
    ADD_FAILURE() << msg.str();
}

TEST_P(FormatFixture, MatchesGfortran)
{
    const Case& c = GetParam();
    if (c.kind == "write") check_write(c);
    else check_read(c);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatFixture, ::testing::ValuesIn(fixture().cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.id; });

TEST(FormatFixtureFile, LoadsCompletely)
{
    const Fixture& fx = fixture();
    for (const auto& e : fx.errors) ADD_FAILURE() << e;
    EXPECT_GE(fx.cases.size(), 150u);

    std::vector<std::string> ids;
    int writes = 0, reads = 0, lists = 0;
    for (const auto& c : fx.cases) {
        ids.push_back(c.id);
        for (char ch : c.id)
            EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')
                << "id " << c.id << " is not a test name";
        writes += c.kind == "write";
        reads += c.kind == "read";
        lists += c.kind == "list";
        if (c.kind == "write") EXPECT_FALSE(c.out.empty()) << c.id << " has no out records";
        else EXPECT_FALSE(c.in.empty()) << c.id << " has no in records";
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "duplicate case ids";
    EXPECT_GT(writes, 0);
    EXPECT_GT(reads, 0);
    EXPECT_GT(lists, 0);
}

// ---- hand-written cases -------------------------------------------------

// A backslash before a double quote stands for the quote inside a
// double-quoted literal, beside the doubled quote both forms accept.
TEST(FormatFixtureHand, BackslashQuoteInLiteral)
{
    struct Row {
        const char* fmt;
        const char* record;
    };
    const Row rows[] = {
        {R"f(("say \"hi\"",I2))f", "say \"hi\" 5\n"},
        {R"f(("a\"b""c",I1))f", "a\"b\"c5\n"},
        {R"f((I1,"\""))f", "5\"\n"},
    };
    for (const auto& r : rows) {
        Status st = Status::ok;
        const Format* fmt = cache().get(r.fmt, &st);
        ASSERT_NE(fmt, nullptr) << r.fmt << ": " << platform::status_text(st);
        std::string out;
        const Value items[] = {Value(5)};
        EXPECT_EQ(write_formatted(*fmt, items, out), Status::ok) << r.fmt;
        EXPECT_EQ(out, r.record) << r.fmt;
    }
}

// Format texts that gfortran rejects as "unexpected end of format string"
// or "unterminated character constant".
TEST(FormatFixtureHand, BadFormatTexts)
{
    for (const char* text : {"(4I2,F8.3", "(3(I2)", "(I2,'abc)", "(\"abc,I2)"}) {
        Status st = Status::ok;
        EXPECT_EQ(Format::parse(text, &st).get(), nullptr) << text;
        EXPECT_EQ(st, Status::bad_format) << text;

        FormatCache own;
        st = Status::ok;
        EXPECT_EQ(own.get(text, &st), nullptr) << text;
        EXPECT_EQ(st, Status::bad_format) << text;
    }
}

// Repeat counts must be positive: gfortran refuses a zero count before
// anything but P ("Expected P edit descriptor in format"). 0P is the scale
// factor zero, no repeat.
TEST(FormatFixtureHand, ZeroRepeatCountsAreRefused)
{
    for (const char* text : {"(0I5)", "(0G5)", "(0L2)", "(0F5.1)", "(0A)", "(I3,0I)", "(I3,0I2)",
                             "(0(I2))", "(0X,I2)", "(I2,0/)", "(0'ab',I2)"}) {
        Status st = Status::ok;
        EXPECT_EQ(Format::parse(text, &st).get(), nullptr) << text;
        EXPECT_EQ(st, Status::bad_format) << text;
    }
    Status st = Status::bad_value;
    const Format* f = cache().get("(0P,I2)", &st);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(st, Status::ok);
    std::string out;
    const Value one[] = {Value(7)};
    EXPECT_EQ(write_formatted(*f, one, out), Status::ok);
    EXPECT_EQ(out, " 7\n");
}

// When items remain at the end of the format and the part that reversion
// re-enters takes none, gfortran stops with "Insufficient data descriptors
// in format after reversion"; the records before the reversion are written.
TEST(FormatFixtureHand, ReversionIntoAPartWithoutDataDescriptorIsAnError)
{
    struct Row {
        const char* fmt;
        const char* written;
    };
    const Row rows[] = {
        {"(A,(1X))", "a\n"},
        {"(A4,())", "   a\n"},
        {"(1X,'*** ',A,' ***',/,1X,3('-'))", " *** a ***\n ---\n"},
    };
    for (const auto& r : rows) {
        Status st = Status::ok;
        const Format* fmt = cache().get(r.fmt, &st);
        ASSERT_NE(fmt, nullptr) << r.fmt;
        std::string out;
        const Value two[] = {Value("a"), Value("b")};
        EXPECT_EQ(write_formatted(*fmt, two, out), Status::bad_format) << r.fmt;
        EXPECT_EQ(out, r.written) << r.fmt;

        std::string x(1, ' '), y(1, ' ');
        const Target targets[] = {Target(x), Target(y)};
        TextSource src(std::vector<std::string_view>{"a", "b", "c"});
        EXPECT_EQ(read_formatted(*fmt, targets, src), Status::bad_format) << r.fmt;
    }
}

// Fields gfortran refuses with "bad value during ... read".
TEST(FormatFixtureHand, BadFieldsReadAsBadValue)
{
    int k = -999;
    float x = -999.0f;
    bool b = true;
    struct Row {
        const char* fmt;
        const char* record;
        Target target;
    };
    const Row rows[] = {
        {"(I4)", "12a4", Target(k)},
        {"(F6.0)", "1.2.3", Target(x)},
        {"(L1)", "x", Target(b)},
    };
    for (const auto& r : rows) {
        Status st = Status::ok;
        const Format* fmt = cache().get(r.fmt, &st);
        ASSERT_NE(fmt, nullptr) << r.fmt;
        TextSource src(r.record);
        const Target targets[] = {r.target};
        EXPECT_EQ(read_formatted(*fmt, targets, src), Status::bad_value)
            << r.fmt << " reading [" << r.record << "]";
    }

    TextSource src("abc");
    const Target targets[] = {Target(k)};
    EXPECT_EQ(read_list(targets, src), Status::bad_value) << "free-format [abc] into an integer";
}

TEST(FormatFixtureHand, ReadingPastLastRecordIsEndOfFile)
{
    int a = -999, b = -999;
    const Target two[] = {Target(a), Target(b)};
    const Target one[] = {Target(a)};
    Status st = Status::ok;

    const Format* i3 = cache().get("(I3)", &st);
    ASSERT_NE(i3, nullptr);
    TextSource none(std::vector<std::string_view>{});
    EXPECT_EQ(read_formatted(*i3, one, none), Status::end_of_file) << "no records at all";

    const Format* slash = cache().get("(I3,/,I3)", &st);
    ASSERT_NE(slash, nullptr);
    TextSource single("  1");
    EXPECT_EQ(read_formatted(*slash, two, single), Status::end_of_file) << "slash past the last record";

    TextSource rev("  1");
    EXPECT_EQ(read_formatted(*i3, two, rev), Status::end_of_file) << "reversion past the last record";

    TextSource list("1");
    EXPECT_EQ(read_list(two, list), Status::end_of_file) << "free-format values run out";
}

}  // namespace
