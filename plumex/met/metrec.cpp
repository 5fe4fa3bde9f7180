#include "plumex/met/metrec.hpp"

namespace plumex {

namespace {

bool is_separator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// The one record of a read: a second record is never given.
class OneRecord final : public platform::RecordSource {
public:
    explicit OneRecord(std::string_view record) : record_(record) {}
    platform::Status next(std::string_view& record) override
    {
        if (given_) return platform::Status::end_of_record;
        given_ = true;
        record = record_;
        return platform::Status::ok;
    }

private:
    std::string_view record_;
    bool given_ = false;
};

}  // namespace

platform::Status read_met_record(State& s, int unit)
{
    std::string& rec = s.met.METREC;
    const platform::Status st = s.io.units.read_line(unit, rec, MET_RECORD_LENGTH + 1);
    if (!platform::ok(st) || rec.size() <= MET_RECORD_LENGTH) return st;
    // A longer line: the kept part ends at a separator, so that a value at
    // the limit is not taken cut short.
    std::size_t end = MET_RECORD_LENGTH;
    if (!is_separator(rec[end])) {
        while (end > 0 && !is_separator(rec[end - 1])) --end;
    }
    rec.resize(end);
    return st;
}

platform::Status read_value_record(State& s, int unit)
{
    for (;;) {
        const platform::Status st = read_met_record(s, unit);
        if (!platform::ok(st) || count_fields(s.met.METREC) > 0) return st;
    }
}

int count_fields(std::string_view text)
{
    int n = 0;
    bool in_field = false;
    for (const char c : text) {
        const bool sep = is_separator(c);
        if (!sep && !in_field) ++n;
        in_field = !sep;
    }
    return n;
}

platform::Status read_record_values(std::string_view record,
                                    std::span<const platform::Target> items)
{
    OneRecord src(record);
    return platform::read_list(items, src);
}

}  // namespace plumex
