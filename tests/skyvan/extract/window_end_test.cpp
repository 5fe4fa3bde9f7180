// The end of the XDATES window in every stage-1 reader of an archive: an
// archive in time order is read to the first record after the window, and
// one record further; a record dated after the window with the next one
// back inside it was out of sequence, and the stage fails naming it, where
// the reading used to end there with the window's later records dropped.
#include <string>
#include <vector>

#include "tests/skyvan/data/archives.hpp"
#include "tests/skyvan/data/surface_archives.hpp"
#include "tests/skyvan/data/text_archives.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

const std::string JOB = "JOB\n   REPORT report.out\n   MESSAGES messages.out\n";

// One reader: its pathway records but DATA's file, its archive in time
// order with records after the window, the same with one record of the
// window dated after it, the message line of the count extracted from the
// first and the message line naming the misdated record of the second.
struct Reader {
    std::string name, pathway;
    std::string in_order, misdated;
    std::string count, message;
};

// An archive of records (each with its line end), record k (from 1)
// replaced by moved when given.
std::string archive(const std::vector<std::string>& records, std::size_t k = 0, const std::string& moved = "")
{
    std::string text;
    for (std::size_t i = 0; i < records.size(); ++i) text += i + 1 == k ? moved : records[i];
    return text;
}

Reader td6201_reader()
{
    // Local time 6 hours behind: 12 and 00 GMT are 06 and 18 of the day
    // before. The window is 1 and 2 July, the fifth and sixth soundings
    // after it; the third is moved to 1 December.
    const std::vector<Level6201> levels = {{10000, 10, 250, 60, 180, 3}, {9000, 950, 190, 50, 210, 7}};
    auto sdg = [&](int mo, int dy, int hr) { return td6201("72201", 95, mo, dy, hr, levels) + "\n"; };
    const std::vector<std::string> r = {sdg(7, 1, 12), sdg(7, 2, 0), sdg(7, 2, 12), sdg(7, 3, 0), sdg(7, 3, 12), sdg(7, 4, 0)};
    return {"TD-6201",
            "UPPERAIR\n   DATA archive.txt 6201FB\n   EXTRACT ua.ext\n   XDATES 1995/7/1 TO 1995/7/2\n"
            "   LOCATION 00072201 30.12N 93.22W 6\n",
            archive(r), archive(r, 3, sdg(12, 1, 12)), "         UPPERAIR   I39  UAEXT  :   4 SOUNDINGS EXTRACTED",
            "  951201 UPPERAIR   E37 GET620  : SDG AT ARCHIVE RECORD #      3 (YR,MO,DY,HR): 95 12  1  6 IS "
            "OUT-OF-SEQUENCE; NEXT SDG: 95  7  2 18"};
}

Reader fsl_reader()
{
    const std::vector<LevelFsl> levels = {{9, 1013, 10, 250, 200, 180, 30}, {5, 900, 950, 190, 100, 210, 70}};
    auto sdg = [&](int hr, int dy, const std::string& mo) { return fsl_group("72201", hr, dy, mo, 1995, "ms", levels); };
    const std::vector<std::string> r = {sdg(12, 1, "JUL"), sdg(0, 2, "JUL"),  sdg(12, 2, "JUL"),
                                        sdg(0, 3, "JUL"),  sdg(12, 3, "JUL"), sdg(0, 4, "JUL")};
    return {"FSL",
            "UPPERAIR\n   DATA archive.txt FSL\n   EXTRACT ua.ext\n   XDATES 1995/7/1 TO 1995/7/2\n"
            "   LOCATION 00072201 30.12N 93.22W 6\n",
            archive(r), archive(r, 3, sdg(12, 1, "DEC")), "         UPPERAIR   I39  UAEXT  :   4 SOUNDINGS EXTRACTED",
            "19951201 UPPERAIR   E37 GETFSL  : FSL SDG #    3 (YR,MO,DY,HR): 95 12  1  6 IS OUT-OF-SEQUENCE; "
            "NEXT SDG: 95  7  2 18"};
}

const std::string CARD_STATION = "   LOCATION 00014735 42.75N 73.80W 0 85\n";

Reader cd144_reader()
{
    auto hour = [](int mo, int dy, int hr) { return cd144("14735", 95, mo, dy, hr, {{47, " 41"}}) + "\n"; };
    const std::vector<std::string> r = {hour(1, 1, 23), hour(1, 2, 1), hour(1, 2, 2),
                                        hour(1, 3, 1),  hour(1, 4, 1), hour(1, 4, 2)};
    return {"CD-144",
            "SURFACE\n   DATA archive.txt CD144 1\n   EXTRACT sf.ext\n   XDATES 95/1/2 TO 95/1/3\n" + CARD_STATION,
            archive(r), archive(r, 3, hour(12, 1, 2)), "         SURFACE    I49 SFEXT   :     3 SURFACE records extracted",
            "  951201 SURFACE    E44 GETSFC  : CD144    data is out-of-sequence at record      3 (Yr,Mn,Dy,Hr):  95  12"
            "   1   2; the next record:  95   1   3   1"};
}

Reader voksa_reader()
{
    auto hour = [](int mo, int dy, int hr) {
        return voksa("14735", 85, mo, dy, hr, "050", "27", " 12", " 72", "  ", "  ") + "\n";
    };
    const std::vector<std::string> r = {hour(2, 28, 23), hour(3, 1, 1), hour(3, 1, 2),
                                        hour(3, 2, 1),   hour(3, 3, 1), hour(3, 3, 2)};
    return {"VOKSA", "SURFACE\n   DATA archive.txt VOKSA\n   EXTRACT sf.ext\n   XDATES 85/3/1 TO 85/3/2\n" + CARD_STATION,
            archive(r), archive(r, 3, hour(12, 1, 2)), "         SURFACE    I49 SFEXT   :     3 SURFACE records extracted",
            "  851201 SURFACE    E44 GETSFC  : VOKSA    data is out-of-sequence at record      3 (Yr,Mn,Dy,Hr):  85  12"
            "   1   2; the next record:  85   3   2   1"};
}

Reader td3280_reader()
{
    // One record a day, its 24 hours written when the day ends.
    auto day = [](int mo, int dy) { return td3280("14735", "TMPD", 1995, mo, dy, {{0, 41}, {12, 45}}) + "\n"; };
    const std::vector<std::string> r = {day(1, 1), day(1, 2), day(1, 3), day(1, 4), day(1, 5), day(1, 6)};
    return {"TD-3280", "SURFACE\n   DATA archive.txt 3280FB\n   EXTRACT sf.ext\n   XDATES 95/1/2 TO 95/1/4\n" + CARD_STATION,
            archive(r), archive(r, 3, day(12, 1)), "         SURFACE    I49 SFEXT   :    72 SURFACE records extracted",
            "  951201 SURFACE    E44 GETSFC  : 3280FB   data is out-of-sequence at record      3 (Yr,Mn,Dy,Hr):  95  12"
            "   1   0; the next record:  95   1   4   0"};
}

Reader samson_reader()
{
    const std::vector<int> vars = {6, 7, 8, 21};
    auto hour = [&](int mo, int dy, int hr) {
        SamsonHour h;
        h.mo = mo, h.dy = dy, h.hr = hr;
        return samson_line(h, vars) + "\n";
    };
    const std::string head = samson_header1("94846", " 190") + "\n" + samson_header2(vars) + "\n";
    const std::vector<std::string> r = {hour(1, 1, 23), hour(1, 2, 1), hour(1, 2, 2),
                                        hour(1, 3, 1),  hour(1, 4, 1), hour(1, 4, 2)};
    // The record numbers count the hours, after the two header lines.
    return {"SAMSON",
            "SURFACE\n   DATA archive.txt SAMSON\n   EXTRACT sf.ext\n   XDATES 61/1/2 TO 61/1/3\n"
            "   LOCATION 94846 41.98N 87.90W 0\n",
            head + archive(r), head + archive(r, 3, hour(12, 1, 2)),
            "         SURFACE    I49 SFEXT   :     3 SURFACE records extracted",
            "  611201 SURFACE    E44 GETSFC  : SAMSON   data is out-of-sequence at record      3 (Yr,Mn,Dy,Hr):  61  12"
            "   1   2; the next record:  61   1   3   1"};
}

Reader huswo_reader()
{
    const std::vector<int> vars = huswo_all();
    auto hour = [&](int mo, int dy, int hr) {
        HuswoHour h;
        h.mo = mo, h.dy = dy, h.hr = hr;
        return huswo_line(h, vars) + "\n";
    };
    const std::string head = huswo_header(vars) + "\n";
    const std::vector<std::string> r = {hour(1, 1, 24), hour(1, 2, 1), hour(1, 2, 2),
                                        hour(1, 3, 1),  hour(1, 4, 1), hour(1, 4, 2)};
    return {"HUSWO",
            "SURFACE\n   DATA archive.txt HUSWO\n   EXTRACT sf.ext\n   XDATES 93/1/2 TO 93/1/3\n"
            "   LOCATION 94849 42.75N 73.80W 0 210\n",
            head + archive(r), head + archive(r, 3, hour(12, 1, 2)),
            "         SURFACE    I49 SFEXT   :     3 SURFACE records extracted",
            "  931201 SURFACE    E44 RDHUSW  : HUSWO data is out-of-sequence at record     3 (Yr,Mn,Dy,Hr):  93  12   1"
            "   2; the next record:  93   1   3   1"};
}

// The ISHD excerpt of the tests' data, 2 and 3 January: record 96, a
// report of 12:50 on the 2nd, moved to 1 December; record 97 is of 13:20.
Reader ishd_reader()
{
    std::vector<std::string> r;
    for (const std::string& l : read_lines(fs::path(ISHD_DATA_DIR) / "010230-99999-2021")) r.push_back(l + "\n");
    std::string moved = r.at(95);
    EXPECT_EQ(moved.substr(15, 12), "202101021250");
    EXPECT_EQ(r.at(96).substr(15, 12), "202101021320");
    moved.replace(15, 8, "20211201");
    return {"ISHD",
            "SURFACE\n   DATA archive.txt ISHD\n   EXTRACT sf.ext\n   XDATES 2021/1/2 TO 2021/1/3\n"
            "   LOCATION 010230 69.056N 18.540E 0\n",
            archive(r), archive(r, 96, moved), "         SURFACE    I49 SFEXT   :    48 SURFACE records extracted",
            "20211201 SURFACE    E49 RDISHD  : ISHD data is out-of-sequence at record     96: 20211201 1250; the next "
            "record: 20210102 1320"};
}

// Every reader: the archive in time order extracts the window and the run
// succeeds with no out-of-sequence message; with one record of the window
// dated after it the run fails, naming that record and the next.
TEST(WindowEnd, ARecordDatedAfterTheWindowFailsEveryReader)
{
    const fs::path dir = test_files::scratch_dir("skyvan");
    for (const Reader& reader : {td6201_reader(), fsl_reader(), cd144_reader(), voksa_reader(), td3280_reader(),
                                 samson_reader(), huswo_reader(), ishd_reader()}) {
        SCOPED_TRACE(reader.name);
        write_file(dir / "archive.txt", reader.in_order);
        SkyvanRun run = run_skyvan(dir, JOB + reader.pathway);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(has_line(run.messages, reader.count));
        for (const std::string code : {" E37 ", " E44 ", " E49 "}) EXPECT_TRUE(holding(run.messages, code).empty()) << code;

        write_file(dir / "archive.txt", reader.misdated);
        run = run_skyvan(dir, JOB + reader.pathway);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(has_line(run.messages, reader.message));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace skyvan_test
