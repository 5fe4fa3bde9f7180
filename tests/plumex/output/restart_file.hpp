// The restart file that the result-file handlers read on a restarted run:
// its first record begins with the full date of the last hour saved.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "plumex/framework/state.hpp"

namespace plumex_test {

// Makes s a restarted run (RSTINP) whose restart file, restart.bin in
// folder, saved its last hour at date (YYYYMMDDHH) after hours hours, with
// the century window cent and wind.
inline void restart_from(plumex::State& s, const std::filesystem::path& folder, int date,
                         int cent, int wind, int hours = 17)
{
    platform::OpenSpec o;
    o.file = (folder / "restart.bin").string();
    o.status = platform::FileStatus::replace;
    o.form = platform::Form::unformatted;
    ASSERT_EQ(s.io.units.open(s.fil.IRSUNT, o), platform::Status::ok);
    platform::RecordWriter w;
    w.i4(date).i4(hours);
    ASSERT_EQ(s.io.units.write_record(s.fil.IRSUNT, w.bytes()), platform::Status::ok);
    s.ctl.RSTINP = true;
    s.met.ISTRT_CENT = cent;
    s.met.ISTRT_WIND = wind;
}

}  // namespace plumex_test
