// A state for the tests of an OU result-file handler: file names in the
// test's folder, the files as a good setup leaves them, and the restart
// file of a restarted run (restart_file.hpp).
#pragma once

#include <string>
#include <vector>

#include "../fixture.hpp"
#include "restart_file.hpp"
#include "plumex/output/output.hpp"

namespace plumex_test {

class ResultFileTest : public StateTest {
protected:

    // The text file of unit after the end of a good setup.
    std::vector<std::string> file_lines(int unit, const std::string& name)
    {
        end_setup_files();
        EXPECT_TRUE(platform::ok(s->io.units.close(unit)));
        return read_lines(dir / name);
    }

    // A restarted run whose restart file saved its last hour at date
    // (YYYYMMDDHH), with the century window cent and wind.
    void restart_from(int date, int cent = 20, int wind = 10)
    {
        plumex_test::restart_from(*s, dir, date, cent, wind);
    }
};

}  // namespace plumex_test
