// A state for the tests of an OU result-file handler: file names in the
// test's folder, the files as a good setup leaves them, and the restart
// file of a restarted run.
#pragma once

#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/output/output.hpp"

namespace plumex_test {

class ResultFileTest : public StateTest {
protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // The text file of unit after the end of a good setup.
    std::vector<std::string> file_lines(int unit, const std::string& name)
    {
        plumex::replace_result_files(*s);
        s->io.units.close(unit);
        return read_lines(dir / name);
    }

    // The restart file of an INITFILE run whose last saved hour is date.
    void restart_from(int date)
    {
        platform::OpenSpec o;
        o.file = path("restart.bin");
        o.status = platform::FileStatus::replace;
        o.form = platform::Form::unformatted;
        ASSERT_EQ(s->io.units.open(s->fil.IRSUNT, o), platform::Status::ok);
        platform::RecordWriter w;
        w.i4(date);
        ASSERT_EQ(s->io.units.write_record(s->fil.IRSUNT, w.bytes()), platform::Status::ok);
        s->ctl.RSTINP = true;
    }
};

}  // namespace plumex_test
