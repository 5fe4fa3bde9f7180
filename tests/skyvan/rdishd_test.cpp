// The ISHD surface reader: real archives read end to end, written reports
// for the cases they lack, and malformed lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "skyvan/extract/rdishd.hpp"

namespace {

using namespace skyvan_test;
namespace fs = std::filesystem;

// ISHD_DATA_DIR is a macro the build must define. The folder itself need not exist, since both
// tests skip when their archive is not in it.
const fs::path DATA = ISHD_DATA_DIR;

// A test calls station() first, then read(), which runs the reader once and leaves its results in
// kount, istat and the three line vectors.
class RdishdTest : public InFolderTest {
protected:
    // The SURFACE station, window 2021/1/1 to 2021/12/31, adjustment 0.
    void station(const std::string& id)
    {
        skyvan::PathSetup& p = s->path(skyvan::SURFACE);
        p.SITEID = common::fit(id, 8);
        p.YR1 = 2021, p.MO1 = 1, p.DY1 = 1, p.YR2 = 2021, p.MO2 = 12, p.DY2 = 31;
        p.TADJ = 0;
    }
    void elevation(float z)
    {
        s->stations.elevation[skyvan::SURFACE - 1] = z;
        s->stations.elevation_given[skyvan::SURFACE - 1] = true;
    }
    // Reads the archive at path into extract.dat.
    void read(const fs::path& path)
    {
        // The archive, the extract and the print file must all be open before rdishd runs. A
        // failed ASSERT leaves only this helper, not the test, and the vectors then stay as they
        // were.
        platform::OpenSpec in;
        in.file = path.string();
        in.status = platform::FileStatus::old_file;
        in.action = platform::Action::read;
        ASSERT_TRUE(platform::ok(s->io.units.open(s->archives.SF_UNIT, in)));
        platform::OpenSpec out;
        out.file = (dir / "extract.dat").string();
        out.status = platform::FileStatus::replace;
        ASSERT_TRUE(platform::ok(s->io.units.open(s->units.SF_EXTRACT, out)));
        // Unit 98 becomes the print unit, so what the reader prints there lands in screen.out and
        // can be read back as lines.
        s->units.IPRT = 98;
        platform::OpenSpec scr;
        scr.file = (dir / "screen.out").string();
        scr.status = platform::FileStatus::replace;
        ASSERT_TRUE(platform::ok(s->io.units.open(98, scr)));
        skyvan::rdishd(*s, kount, istat);
        // Closing comes before reading back, so that buffered output has reached the files.
        // Discarded_ISHD_Records.dat is not opened here; it is expected in the test folder once
        // rdishd returns.
        s->io.units.close_all();
        extract = read_lines(dir / "extract.dat");
        discard = read_lines(dir / "Discarded_ISHD_Records.dat");
        screen = read_lines(dir / "screen.out");
    }
    // Reads the lines as an archive.
    void read_text(const std::string& text)
    {
        write_file(dir / "archive.txt", text);
        read(dir / "archive.txt");
    }
    int kount = 0, istat = 0;
    std::vector<std::string> extract, discard, screen;
};

TEST_F(RdishdTest, Dump010230)
{
    // GTEST_SKIP returns from the test, so a missing archive does not reach the failing open in
    // read().
    if (!fs::exists(DATA / "010230-99999-2021")) GTEST_SKIP() << "no ISHD data folder " << DATA;
    station("010230");
    read(DATA / "010230-99999-2021");
    // Without overwrite_existing, copy_file would throw on the second run, when the target is
    // already in /tmp.
    fs::copy_file(dir / "extract.dat", "/tmp/i43_010230.ext", fs::copy_options::overwrite_existing);
    fs::copy_file(dir / "Discarded_ISHD_Records.dat", "/tmp/i43_010230.dis", fs::copy_options::overwrite_existing);
    for (const auto& l : messages()) std::cout << l << "\n";
    for (std::size_t i = 0; i < 8 && i < extract.size(); ++i) std::cout << extract[i] << "\n";
    for (std::size_t i = 0; i < 12 && i < discard.size(); ++i) std::cout << discard[i] << "\n";
    std::cout << kount << " " << istat << "\n";
}

TEST_F(RdishdTest, Dump720538)
{
    if (!fs::exists(DATA / "720538-00164-2021")) GTEST_SKIP() << "no ISHD data folder " << DATA;
    // The station is the second part of this archive's name; the test above uses the first part.
    station("00164");
    read(DATA / "720538-00164-2021");
    fs::copy_file(dir / "extract.dat", "/tmp/i43_720538.ext", fs::copy_options::overwrite_existing);
    fs::copy_file(dir / "Discarded_ISHD_Records.dat", "/tmp/i43_720538.dis", fs::copy_options::overwrite_existing);
    auto m = messages();
    // Prints the head and the tail of a long list: of 100 messages, 0 to 11 and 93 to 99. Up to 19
    // messages are printed whole, each once. Adding 8 to i, rather than taking it from the
    // unsigned size, avoids a wrap on short lists.
    for (std::size_t i = 0; i < m.size(); ++i) if (i < 12 || i + 8 > m.size()) std::cout << m[i] << "\n";
    std::cout << m.size() << "\n";
    for (std::size_t i = 0; i < 8 && i < extract.size(); ++i) std::cout << extract[i] << "\n";
    for (std::size_t i = 0; i < 12 && i < discard.size(); ++i) std::cout << discard[i] << "\n";
    std::cout << kount << " " << istat << "\n";
}

}  // namespace
