// A sized run state for the tests of the result files that the hour loop
// writes (MAXDAILY, MXDYBYYR, MAXIFILE, POSTFILE, QRNXFILE): receptors
// placed by hand, the files opened in the test's folder and read back.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "results_fixture.hpp"

namespace plumex_test {

class WriterTest : public ResultsTest {
protected:
    // Receptor i's place, heights and network id.
    void receptor(int i, double x, double y, double zelev, double zhill, double zflag,
                  const std::string& net = "")
    {
        plumex::Receptors& r = s->rec;
        r.AXR(i) = x;
        r.AYR(i) = y;
        r.AZELEV(i) = zelev;
        r.AZHILL(i) = zhill;
        r.AZFLAG(i) = zflag;
        r.NETID(i) = net;
    }


    // Unit connected to a new file name in the test's folder.
    void open_file(int unit, const std::string& name, platform::Form form = platform::Form::formatted)
    {
        platform::OpenSpec opts;
        opts.file = in_dir(name);
        opts.status = platform::FileStatus::replace;
        opts.form = form;
        ASSERT_EQ(s->io.units.open(unit, opts), platform::Status::ok) << name;
    }

    // The lines of the file as they stand on disk (the unit left open).
    std::vector<std::string> on_disk(const std::string& name) { return read_lines(dir / name); }

    // The file's lines or bytes after its unit is closed.
    std::vector<std::string> lines(int unit, const std::string& name)
    {
        EXPECT_TRUE(platform::ok(s->io.units.close(unit)));
        return read_lines(dir / name);
    }
    std::vector<char> bytes(int unit, const std::string& name)
    {
        EXPECT_TRUE(platform::ok(s->io.units.close(unit)));
        const std::string b = test_files::read_bytes(dir / name);
        return {b.begin(), b.end()};
    }
};

// The little-endian 4-byte integer and 8-byte real at a byte offset.
inline std::int32_t i4_at(const std::vector<char>& b, std::size_t at)
{
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
inline double r8_at(const std::vector<char>& b, std::size_t at)
{
    double v = 0;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

}  // namespace plumex_test
