// The format layer under hostile format texts: parsing, writes, formatted
// reads and free-format reads.
//
// Input: the first line is the format text; the second line spells the
// item list, one letter an item (i integer, I 64-bit integer, f single,
// d double, x a double of the 8 raw bytes that follow, l logical, a text,
// others ignored); the remaining lines are records: the texts written under
// a, and the records the reads take.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format.hpp"

namespace {

using platform::Target;
using platform::Value;

constexpr long long INTS[] = {0, 1, -1, 7, 24, 999, -1000, 123456789, 2147483647,
                              -2147483647 - 1, std::numeric_limits<long long>::max(),
                              std::numeric_limits<long long>::min()};
constexpr double REALS[] = {0.0, -0.0, 0.5, 1.5, -2.5e-5, 100.0, 9999999.99999, 1.0e300, -1.0e-310,
                            4.9e-324, std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
constexpr std::size_t MAX_ITEMS = 64;

std::string_view next_line(std::string_view& rest)
{
    const std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view fmt_text = next_line(rest);
    const std::string_view kinds = next_line(rest);
    std::vector<std::string_view> records;
    while (!rest.empty()) records.push_back(next_line(rest));

    platform::Status st = platform::Status::ok;
    const auto fmt = platform::Format::parse(fmt_text, &st);

    // Write items and read targets of the kinds that line asks for.
    std::vector<Value> values;
    std::vector<Target> targets;
    std::vector<int> i32(MAX_ITEMS);
    std::vector<long long> i64(MAX_ITEMS);
    std::vector<float> r4(MAX_ITEMS);
    std::vector<double> r8(MAX_ITEMS);
    bool logicals[MAX_ITEMS] = {};
    std::vector<std::string> texts(MAX_ITEMS);
    std::size_t next_text = 0;
    for (std::size_t k = 0; k < kinds.size() && values.size() < MAX_ITEMS; ++k) {
        const std::size_t n = values.size();
        const std::size_t pick = k + n;
        switch (kinds[k]) {
        case 'i':
            values.emplace_back(static_cast<int>(INTS[pick % 10]));
            targets.emplace_back(i32[n]);
            break;
        case 'I':
            values.emplace_back(INTS[pick % std::size(INTS)]);
            targets.emplace_back(i64[n]);
            break;
        case 'f':
            values.emplace_back(static_cast<float>(REALS[pick % std::size(REALS)]));
            targets.emplace_back(r4[n]);
            break;
        case 'd':
            values.emplace_back(REALS[pick % std::size(REALS)]);
            targets.emplace_back(r8[n]);
            break;
        case 'x': {
            double v = 0.0;
            char raw[sizeof v] = {};
            const std::size_t take = std::min(sizeof v, kinds.size() - k - 1);
            std::memcpy(raw, kinds.data() + k + 1, take);
            std::memcpy(&v, raw, sizeof v);
            k += take;
            values.emplace_back(v);
            targets.emplace_back(r8[n]);
            break;
        }
        case 'l':
            values.emplace_back(pick % 2 == 0);
            targets.emplace_back(logicals[n]);
            break;
        case 'a':
            values.emplace_back(next_text < records.size() ? records[next_text] : std::string_view("ab c"));
            texts[n].assign(pick % 13, ' ');
            targets.emplace_back(texts[n]);
            ++next_text;
            break;
        default:
            break;
        }
    }

    if (fmt) {
        std::string out;
        platform::ignore(platform::write_formatted(*fmt, values, out),
                         "any status: crashes and hangs are sought");
        platform::TextSource src(records);
        platform::ignore(platform::read_formatted(*fmt, targets, src),
                         "any status: crashes and hangs are sought");
    }
    platform::TextSource list(records);
    platform::ignore(platform::read_list(targets, list), "any status: crashes and hangs are sought");
    return 0;
}
