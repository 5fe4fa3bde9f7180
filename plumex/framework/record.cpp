#include "plumex/framework/record.hpp"

#include <string>

#include "common/nint.hpp"
#include "common/parse.hpp"
#include "plumex/framework/errhdl.hpp"

namespace plumex {

namespace {

constexpr int FILE_NAME_LENGTH = 200;

std::string_view width_of(const Text<ILEN_FLD>& field, int width)
{
    return field.view().substr(0, static_cast<std::size_t>(width));
}

}  // namespace

bool one_of(std::string_view text, std::initializer_list<std::string_view> words)
{
    for (std::string_view w : words) {
        if (common::same(text, w)) return true;
    }
    return false;
}

const Text<ILEN_FLD>& Record::field(int i) const
{
    return s.rs.FIELD[static_cast<std::size_t>(i - 1)];
}

int Record::length(int i) const
{
    const auto k = static_cast<std::size_t>(i - 1);
    const int n = s.rs.LOCE[k] - s.rs.LOCB[k] + 1;
    return n > 0 && s.rs.LOCB[k] >= 1 ? n : 0;
}

std::string_view Record::typed(int i) const
{
    const int n = length(i);
    if (n == 0) return {};
    const auto b = static_cast<std::size_t>(s.rs.LOCB[static_cast<std::size_t>(i - 1)] - 1);
    return s.rs.RUNST1.view().substr(b, static_cast<std::size_t>(n));
}

std::string_view Record::text_after(int i) const
{
    const auto start = static_cast<std::size_t>(s.rs.LOCE[static_cast<std::size_t>(i - 1)] + 1);
    const std::size_t last = s.rs.RUNST1.len_trim();
    if (start >= last) return {};
    return s.rs.RUNST1.view().substr(start, last - start);
}

bool Record::fields(int least, int most, Detail few) const
{
    const int ifc = count();
    if (ifc < least) {
        error(ifc < 3 ? Code("200") : Code("201"), few);
        return false;
    }
    if (ifc > most) {
        error("202");
        return false;
    }
    return true;
}

// Field i as one plain number, read by reader (stodbl or stonum).
template <class T>
bool plain_number(const Record& r, int i, T& v, int width,
                  void (*reader)(std::string_view, int, T&, int&), Detail bad = {})
{
    T value{};
    int status = 0;
    reader(width_of(r.field(i), width), width, value, status);
    if (!r.require(status == 1, "208", bad)) return false;
    v = value;
    return true;
}

bool Record::real(int i, double& v, int width, Detail bad) const
{
    return plain_number(*this, i, v, width, common::stodbl, bad);
}

bool Record::real(int i, float& v, int width) const
{
    return plain_number(*this, i, v, width, common::stonum);
}

bool Record::integer(int i, int& v, int width) const
{
    return integer_in(width_of(field(i), width), v);
}

bool Record::integer_in(std::string_view text, int& v) const
{
    float value = 0.0f;
    int status = 0;
    common::stonum(text, static_cast<int>(text.size()), value, status);
    if (!require(status == 1, "208")) return false;
    v = common::nint(value);
    return true;
}

// Field i as a number that may carry a repeat prefix, read by reader.
template <class T>
bool repeated_number(const Record& r, int i, T& v, int& repeat, Detail bad,
                     void (*reader)(std::string_view, int, T&, int&))
{
    T value{};
    int status = 0;
    reader(r.field(i).view(), ILEN_FLD, value, status);
    if (!r.require(status != -1, "208", bad)) return false;
    v = value;
    repeat = status;
    return true;
}

bool Record::repeated(int i, double& v, int& repeat, Detail bad) const
{
    return repeated_number(*this, i, v, repeat, bad, common::stodbl);
}

bool Record::repeated(int i, float& v, int& repeat, Detail bad) const
{
    return repeated_number(*this, i, v, repeat, bad, common::stonum);
}

bool Record::file_name(int i, Text<200>& name) const
{
    if (length(i) > FILE_NAME_LENGTH) {
        error("291", detail("(I8)", {FILE_NAME_LENGTH}));
        return false;
    }
    name = typed(i);
    return true;
}

bool Record::open_input(int unit, const Text<200>& name, Detail failed) const
{
    const std::string file(name.trimmed());
    if (s.io.units.inquire_file(file).opened || s.io.units.is_open(unit)) {
        error("501");
        return false;
    }
    platform::OpenSpec opts;
    opts.file = file;
    opts.status = platform::FileStatus::old_file;
    opts.action = platform::Action::read;
    if (!platform::ok(s.io.units.open(unit, opts))) {
        error("500", failed);
        return false;
    }
    return true;
}

bool Record::name_or_default(int i, Text<200>& name, std::string_view def) const
{
    if (count() >= i) return file_name(i, name);
    warning("207");
    name = def;
    return true;
}

bool Record::require(bool ok, Code code, Detail d) const
{
    if (!ok) error(code, d);
    return ok;
}

Text<12> Record::detail(std::string_view fmt, std::initializer_list<platform::Value> items) const
{
    std::string text;
    platform::write_internal(s.io.formats, text, 12, fmt, items);
    return Text<12>(text);
}

void Record::message(std::string_view type, Code code, const Detail& d) const
{
    errhdl(s, s.rs.PATH.view(), modnam_, type, code.view(), d.given() ? d.text() : keyword().view());
}

}  // namespace plumex
