#include <string>
#include <vector>

#include "skyvan/extract/sfpath.hpp"
#include "skyvan/framework/state.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using namespace skyvan;

// RANGE replaces one row of the surface table; AUDIT and NO_MISSING name
// variables 30-51 only; the three may repeat, EXTRACT may not.
TEST_F(InFolderTest, SurfaceTableKeywords)
{
    const QaAudit fresh;
    const QaAudit& q = s->qaaudit;
    take("SURFACE", 1, 1);
    take("   RANGE PRCP 0 <= 5000 -9", 2, 1);
    EXPECT_EQ(s->run.STATUS(SURFACE, RANGE), 2);
    for (int v = SF_FIRST; v <= SF_LAST; ++v) {
        const std::size_t i = QaAudit::sf(v);
        const bool prcp = v == PRCP;
        EXPECT_EQ(q.SFUB[i], prcp ? 5000 : fresh.SFUB[i]) << vnames(v);
        EXPECT_EQ(q.SFLB[i], fresh.SFLB[i]) << vnames(v);
        EXPECT_EQ(q.SFMISS[i], fresh.SFMISS[i]) << vnames(v);
        EXPECT_EQ(q.SFINCL[i], fresh.SFINCL[i]) << vnames(v);
    }
    take("   range tmpd -300 < 450 999", 3, 1);  // names in either case
    EXPECT_EQ(q.SFUB[QaAudit::sf(TMPD)], 450);
    EXPECT_EQ(q.SFINCL[QaAudit::sf(TMPD)], 1);
    take("   RANGE WS 0 <= 50 99", 4, 1);  // an onsite tower name
    EXPECT_EQ(s->run.STATUS(SURFACE, RANGE), 1);
    EXPECT_EQ(s->run.PATHSTAT[SURFACE - 1], -1);

    take("   AUDIT XXXX PWTH", 5, 1);
    EXPECT_EQ(s->run.STATUS(SURFACE, AUDIT), 2);  // the last field decides
    EXPECT_EQ(q.SFAUD[QaAudit::sf(PWTH)], 1);
    take("   NO_MISSING TSKC", 6, 1);
    EXPECT_EQ(s->run.STATUS(SURFACE, NO_MISSING), 2);
    EXPECT_EQ(q.SFAUD[QaAudit::sf(TSKC)], 1);  // audited without AUDIT naming it
    EXPECT_EQ(q.SFNOMS[QaAudit::sf(TSKC)], 1);
    take("   NO_MISSING XXXX TMPW", 7, 1);
    EXPECT_EQ(s->run.STATUS(SURFACE, NO_MISSING), 1);
    take("   NO_MISSING OSDY", 8, 1);  // a date field is no surface variable
    take("   AUDIT", 9, 1);
    take("   RANGE PRCP 0 <= 5000", 10, 1);
    write_file(dir / "sf.ext", "");
    take("   EXTRACT sf.ext", 11, 1);
    take("   EXTRACT sf.ext", 12, 1);
    EXPECT_EQ(s->run.STATUS(SURFACE, EXTRACT), 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "       4 SURFACE    E06 SFCHK   : WS   DOES NOT MATCH SURFACE VARIABLE NAMES",
                              "       5 SURFACE    E06 SAUDIT  : XXXX: NO MATCH WITH SURFACE VARIABLE NAMES",
                              "       7 SURFACE    E06 SFTRA   : XXXX DOES NOT MATCH SURFACE VARIABLE NAMES",
                              "       8 SURFACE    E06 SFTRA   : OSDY DOES NOT MATCH SURFACE VARIABLE NAMES",
                              "       9 SURFACE    E04 SAUDIT  : Too few fields on 'AUDIT' keyword.",
                              "      10 SURFACE    E04 SFCHK   : Too few fields on 'RANGE' keyword.",
                              "      12 SURFACE    E03 SFCARD  : EXTRACT    keyword duplicated on SURFACE pathway"}));
}

// EXTRACT before DATA: the extract of an earlier run is read, then
// replaced once DATA is accepted; LOCATION names the archive's station. A
// DATA that is refused leaves the extract alone.
TEST_F(InFolderTest, SurfaceExtractBeforeData)
{
    write_file(dir / "sf.ext", "old extract\n");
    write_file(dir / "sf.arc", "\n");
    take("SURFACE", 1, 1);
    take("   EXTRACT sf.ext", 2, 1);
    take("   DATA sf.arc NOSUCH", 3, 1);
    EXPECT_EQ(s->run.STATUS(SURFACE, DATA), 1);
    EXPECT_EQ(read_lines(dir / "sf.ext"), std::vector<std::string>{"old extract"});

    s = std::make_unique<State>();
    take("SURFACE", 1, 1);
    take("   EXTRACT sf.ext", 2, 1);
    EXPECT_EQ(s->run.STATUS(SURFACE, EXTRACT), 2);
    take("   DATA sf.arc CD144", 3, 1);
    EXPECT_EQ(s->run.STATUS(SURFACE, DATA), 2);
    EXPECT_EQ(s->run.STATUS(SURFACE, EXTRACT), 2);
    // Held: replaced only once setup has ended cleanly.
    EXPECT_TRUE(s->io.units.is_held(s->units.SF_EXTRACT));
    EXPECT_EQ(read_lines(dir / "sf.ext"), std::vector<std::string>{"old extract"});
    ASSERT_EQ(s->io.files.release(), platform::Status::ok);
    EXPECT_TRUE(read_lines(dir / "sf.ext").empty());
    take("   LOCATION 14735 42.75N 73.80W 5", 4, 1);
    EXPECT_EQ(s->asos.SF_STATION, "14735   ");
}

// EXTRACT naming a file that does not exist yet, before DATA: DATA opens
// it; with no DATA the QA finds no file.
TEST_F(InFolderTest, SurfaceExtractOfANewFileWaitsForData)
{
    write_file(dir / "sf.arc", "\n");
    take("SURFACE", 1, 1);
    take("   EXTRACT new.ext", 2, 1);
    EXPECT_EQ(s->run.STATUS(SURFACE, EXTRACT), 2);
    EXPECT_FALSE(fs::exists(dir / "new.ext"));
    take("   DATA sf.arc CD144", 3, 1);
    EXPECT_TRUE(s->io.units.is_open(s->units.SF_EXTRACT));
    EXPECT_TRUE(fs::exists(dir / "new.ext"));
    EXPECT_FALSE(s->surface.EXTRACT_PENDING);

    fresh_state();
    take("SURFACE", 1, 1);
    take("   EXTRACT other.ext", 2, 1);
    s->run.STATUS(SURFACE, QAOUT) = 2;
    s->run.STATUS(SURFACE, LOCATION) = 2;
    int ierr = 0;
    sfqast(*s, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "         SURFACE    E08 SFQAST  : Failed to open EXTRACT file on the SURFACE pathway",
                              "         JOB        E26 SFQAST  : SUMMARY: SURFACE 'EXTRACT' MISSING/IN ERROR"}));
}

// The checks after setup: DATA without XDATES, QA without LOCATION.
TEST_F(SkyvanTest, SurfaceCompletenessChecks)
{
    auto& r = s->run;
    r.STATUS(SURFACE, DATA) = 2;
    r.STATUS(SURFACE, EXTRACT) = 2;
    r.STATUS(SURFACE, QAOUT) = 2;
    int ierr = 0;
    sfexst(*s, ierr);
    EXPECT_EQ(ierr, 1);
    sfqast(*s, ierr);
    EXPECT_EQ(ierr, 1);
    r.STATUS(SURFACE, XDATES) = 2;
    r.STATUS(SURFACE, LOCATION) = 2;
    sfexst(*s, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "         JOB        E26 SFEXST  : SUMMARY: SURFACE 'XDATES' MISSING/IN ERROR",
                              "         JOB        E26 SFEXST  : SUMMARY: SURFACE 'LOCATION' MISSING/IN ERROR",
                              "         JOB        E26 SFQAST  : SUMMARY: SURFACE 'LOCATION' MISSING/IN ERROR"}));
}

// QAOUT in a METPREP run: the name kept, nothing opened.
TEST_F(InFolderTest, SurfaceQaoutInStage3)
{
    write_file(dir / "sf.qa", "kept\n");
    take("SURFACE", 1, 3);
    take("   QAOUT sf.qa", 2, 3);
    EXPECT_EQ(s->run.STATUS(SURFACE, QAOUT), 2);
    EXPECT_EQ(std::string(common::trimr(s->path(SURFACE).QAOUT_FILE)), "sf.qa");
    EXPECT_FALSE(s->io.units.is_open(s->units.SF_QAOUT));
    EXPECT_EQ(read_lines(dir / "sf.qa"), std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace skyvan_test
