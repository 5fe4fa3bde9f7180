// Source types decoded once at the end of the SO pathway.
#include "plumex/input/srckind.hpp"

#include <string>

#include "../fixture.hpp"
#include "plumex/framework/preset.hpp"
#include "plumex/framework/setup.hpp"
#include "plumex/program/card.hpp"

namespace {

using plumex::SourceKind;
using plumex_test::StateTest;
using plumex_test::write_file;

TEST(SourceKind, PointTypesByTheirFirstFiveCharactersOthersByEquality)
{
    // POINTXYZ falls back to point because its first five characters match, while AREAX and
    // VOLUMES match no name in full and become other. Trailing blanks do not count, but case does.
    const struct {
        const char* text;
        SourceKind kind;
    } cases[] = {
        {"POINT   ", SourceKind::point},      {"POINTCAP", SourceKind::pointcap},
        {"POINTHOR", SourceKind::pointhor},   {"POINTXYZ", SourceKind::point},
        {"VOLUME", SourceKind::volume},       {"AREA    ", SourceKind::area},
        {"AREAPOLY", SourceKind::areapoly},   {"AREACIRC", SourceKind::areacirc},
        {"LINE", SourceKind::line},           {"OPENPIT ", SourceKind::openpit},
        {"BUOYLINE", SourceKind::buoyline},   {"AREAX   ", SourceKind::other},
        {"VOLUMES ", SourceKind::other},      {"POIN    ", SourceKind::other},
        {"        ", SourceKind::other},      {"point   ", SourceKind::other},
    };
    for (const auto& c : cases) {
        // The brackets make trailing blanks visible in a failure message.
        EXPECT_EQ(plumex::source_kind(c.text), c.kind) << "[" << c.text << "]";
    }
}

// GoogleTest does not let TEST and TEST_F share a suite, so the full run has a suite name of its
// own.
class SourceKindRun : public StateTest {};

TEST_F(SourceKindRun, SoFinishedDecodesEverySourceInInputOrder)
{
    // The types are mixed on purpose of order: points stand between a volume, an area and a pit,
    // so kinds stored grouped by type would not match the expected list.
    write_file(dir / "run.inp",
               "CO STARTING\nCO FINISHED\n"
               "SO STARTING\n"
               "SO LOCATION V1 VOLUME 0 0 0\n"
               "SO LOCATION P1 POINTCAP 0 0 0\n"
               "SO LOCATION A1 AREA 0 0 0\n"
               "SO LOCATION P2 POINT 0 0 0\n"
               "SO LOCATION O1 OPENPIT 0 0 0\n"
               "SO SRCPARAM V1 1.0 10.0 5.0 5.0\n"
               "SO SRCPARAM P1 1.0 10.0 400.0 10.0 1.0\n"
               "SO SRCPARAM A1 1.0 0.0 10.0\n"
               "SO SRCPARAM P2 1.0 10.0 400.0 10.0 1.0\n"
               "SO SRCPARAM O1 1.0 0.0 10.0 10.0 1000.0\n"
               "SO SRCGROUP ALL\n"
               "SO FINISHED\n"
               "RE STARTING\nRE FINISHED\nME STARTING\nME FINISHED\nOU STARTING\nOU FINISHED\n");
    open(s->fil.INUNIT, dir / "run.inp", platform::FileStatus::old_file, platform::Action::read);
    open(s->fil.ITEVUT, dir / "EVENT.TMP", platform::FileStatus::replace);
    // The units are opened first, then the defaults are set and the arrays allocated, since
    // setup() reads the runstream from INUNIT and stores the sources in those arrays.
    plumex::preset(*s);
    allocate_setup();
    plumex::setup(*s, plumex::CARDS);

    // Stops the test here if a source is missing, before the loop indexes SRCKIND up to 5.
    ASSERT_EQ(s->src.NUMSRC, 5);
    const SourceKind want[] = {SourceKind::volume, SourceKind::pointcap, SourceKind::area,
                               SourceKind::point, SourceKind::openpit};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(s->src.SRCKIND(i), want[i - 1]) << "source " << i;
}

}  // namespace
