// The fixed record formats of the plume routines' debug records and
// message details. Each is parsed the first time it is used and is
// constant afterwards, so that the receptor loop parses nothing.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/format.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

class RecordFormat {
public:
    explicit RecordFormat(std::string_view text) : fmt_(platform::Format::parse(text, &status_)) {}

    // The records that items make, to the sink for unit.
    void record(Sink& sink, int unit, std::span<const platform::Value> items) const
    {
        if (fmt_) sink.record(unit, *fmt_, items);
    }
    // The text of one record that items make, without its line end.
    std::string text(std::span<const platform::Value> items) const
    {
        std::string out;
        if (fmt_) platform::write_formatted(*fmt_, items, out);
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    bool ok() const { return fmt_ != nullptr; }

private:
    platform::Status status_ = platform::Status::ok;
    std::unique_ptr<platform::Format> fmt_;
};

}  // namespace plumex
