// The fixture of the sounding-reader tests: an archive written to the
// scratch folder and opened on the DATA unit, the extract file opened for
// the extraction, the XDATES window, the LOCATION station and time zone;
// extract() gives the records written after the extract's own headers.
#pragma once

#include <string>
#include <vector>

#include "skyvan/extract/uapath.hpp"
#include "tests/skyvan/data/archives.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {

class ArchiveTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        open(s->units.UA_EXTRACT, "extract.txt", platform::FileStatus::replace);
        auto& p = s->path(skyvan::UPPERAIR);
        p.YR1 = 1994, p.MO1 = 12, p.DY1 = 31, p.YR2 = 1995, p.MO2 = 7, p.DY2 = 31;
        p.DATA_FILE = "archive.txt";
        s->run.STATUS(skyvan::UPPERAIR, skyvan::DATA) = 2;
    }
    void open(int unit, const std::string& name, platform::FileStatus status = platform::FileStatus::old_file)
    {
        platform::OpenSpec o;
        o.file = (dir / name).string();
        o.status = status;
        ASSERT_TRUE(platform::ok(s->io.units.open(unit, o)));
    }
    // The archive text in format (6201FB, 6201VB, FSL), the LOCATION
    // station and hour adjustment; then the extraction.
    int extract_archive(const std::string& text, const std::string& format, const std::string& station = "00072201",
                        int tadj = 6)
    {
        write_file(dir / "archive.txt", text);
        open(s->archives.UA_UNIT, "archive.txt");
        s->archives.UA_FORMAT = format;
        s->archives.UA_BLKF = 1;
        s->upperair.UASTATION = common::fit(station, 8);
        s->path(skyvan::UPPERAIR).TADJ = tadj;
        int istat = 0;
        ::testing::internal::CaptureStdout();
        skyvan::uaext(*s, istat);
        screen = ::testing::internal::GetCapturedStdout();
        return istat;
    }
    // The extract's records after its own header records.
    std::vector<std::string> extract()
    {
        EXPECT_TRUE(platform::ok(s->io.units.close(s->units.UA_EXTRACT)));
        std::vector<std::string> l = read_lines(dir / "extract.txt");
        while (!l.empty() && l.front().starts_with("*")) l.erase(l.begin());
        return l;
    }
    // The message lines whose code is code.
    std::vector<std::string> coded(const std::string& code) { return holding(messages(), " " + code + " "); }
    std::string screen;
};

}  // namespace skyvan_test
