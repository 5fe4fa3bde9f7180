// SO SRCGROUP, PSDGROUP and OLMGROUP: group creation and continuation, the
// sources a field selects, the group ALL with its background choice, and
// the messages of each keyword.
#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex_test::StateTest;
using Msgs = std::vector<std::string>;
using Lines = std::vector<std::string>;

void with_background(plumex::State& x) { x.bg.L_BACKGRND = true; }

// Sources A1, A2, A10, A10X and B1, numbered 1 to 5.
const Lines SOURCES = {"SO LOCATION A1 POINT 0 0 0", "SO LOCATION A2 POINT 0 0 0", "SO LOCATION A10 POINT 0 0 0",
                       "SO LOCATION A10X POINT 0 0 0", "SO LOCATION B1 POINT 0 0 0"};

class GroupTest : public StateTest {
protected:
    // The runstream of co (CO records for the pre-scan), the sources and
    // the group records is sized by the pre-scan; then the sources and the
    // group records are handed to the SO pathway, after set has changed the
    // state.
    void run(const Lines& groups, void (*set)(plumex::State&) = nullptr, const std::string& co = "")
    {
        std::string text = "CO STARTING\n" + co + "CO FINISHED\nSO STARTING\n";
        for (const std::string& l : SOURCES) text += l + "\n";
        for (const std::string& l : groups) text += l + "\n";
        size(text);
        if (set != nullptr) set(*s);
        feed("SO STARTING");
        feed(SOURCES);
        feed(groups);
    }

    // The sources of group k of SRCGROUP, by number.
    std::vector<int> members(int k)
    {
        std::vector<int> out;
        for (int i = 1; i <= s->src.NUMSRC; ++i) {
            if (s->grp.IGROUP(i, k) == 1) out.push_back(i);
        }
        return out;
    }
};

TEST_F(GroupTest, FieldsSelectSourcesByIdOrRangeWithTheirMessages)
{
    struct Case {
        std::string record;
        std::vector<int> members;  // of the group of the record
        Msgs messages;
    } cases[] = {
        // Parts compared one by one: A10X has a suffix above the blank one of A10.
        {"SO SRCGROUP G1 A1-A10", {1, 2, 3}, {}},
        {"SO SRCGROUP G1 A10-A1", {}, {"E203 SRCRANGE"}},
        {"SO SRCGROUP G1 A1 A1", {1}, {"W314 G0001 S00001"}},
        {"SO SRCGROUP G1 A1-A10 A2", {1, 2, 3}, {"W314 G0001 S00002"}},
        // A range never warns about sources already in the group.
        {"SO SRCGROUP G1 A2 A1-A10", {1, 2, 3}, {}},
        {"SO SRCGROUP G1 C9 B1", {5}, {"E224 C9"}},
        {"SO SRCGROUP G1 A10X-A10X", {4}, {}},
        {"SO SRCGROUP G1 NOBACKGROUND", {}, {"E224 NOBACKGROUND"}},
        // Split at the last "-": the low bound A1-A2 has the suffix -A2,
        // above the blank one of A3.
        {"SO SRCGROUP G1 A1-A2-A3", {}, {"E217 SRCGROUP", "E203 SRCRANGE"}},
    };
    for (const Case& c : cases) {
        fresh();
        run({c.record});
        EXPECT_EQ(message_ids(), c.messages) << c.record;
        EXPECT_EQ(s->grp.NUMGRP, 1) << c.record;
        EXPECT_EQ(s->grp.GRPID(1), "G1") << c.record;
        EXPECT_EQ(members(1), c.members) << c.record;
    }
}

TEST_F(GroupTest, RecordsOfADefinedIdAddToThatGroup)
{
    run({"SO SRCGROUP G1 A1", "SO SRCGROUP G2 B1", "SO SRCGROUP G1 A2", "SO SRCGROUP G2 A10"});
    EXPECT_EQ(message_ids(), Msgs{});
    EXPECT_EQ(s->grp.NUMGRP, 2);
    EXPECT_EQ(members(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(members(2), (std::vector<int>{3, 5}));
    EXPECT_EQ(s->grp.IGRP, 2);  // the group created last
}

TEST_F(GroupTest, RecordShapeErrorsCreateNoGroup)
{
    struct Case {
        std::string record;
        std::string message;
    } cases[] = {
        {"SO SRCGROUP", "E200 SRCGROUP"},
        {"SO SRCGROUP G1", "E201 SRCGROUP"},
        {"SO SRCGROUP G12345678 A1", "E245 G12345678"},
    };
    for (const Case& c : cases) {
        fresh();
        run({c.record});
        EXPECT_EQ(message_ids(), Msgs{c.message}) << c.record;
        EXPECT_EQ(s->grp.NUMGRP, 0) << c.record;
    }
    // An id of 8 characters is accepted.
    fresh();
    run({"SO SRCGROUP G1234567 A1"});
    EXPECT_EQ(message_ids(), Msgs{});
    EXPECT_EQ(s->grp.GRPID(1), "G1234567");
}

TEST_F(GroupTest, MoreGroupsThanThePrescanCountedAreRefused)
{
    // Sized for one group: the pre-scan sees one SRCGROUP record.
    size("SO STARTING\nSO LOCATION A1 POINT 0 0 0\nSO SRCGROUP G1 A1\n");
    feed({"SO STARTING", "SO LOCATION A1 POINT 0 0 0", "SO SRCGROUP G1 A1", "SO SRCGROUP G2 A1"});
    EXPECT_EQ(message_ids(), Msgs{"E290 NGRP=      1"});
    EXPECT_EQ(s->grp.NUMGRP, 1);
}

TEST_F(GroupTest, GroupAllTakesEverySourceAndItsBackgroundChoice)
{
    struct Case {
        bool background;
        std::string record;
        Msgs messages;
        bool grp_back;
    } cases[] = {
        {true, "SO SRCGROUP ALL", {"W298 NOBACKGROUND"}, false},
        {true, "SO SRCGROUP ALL BACKGROUND", {"W298 BACKGROUND"}, true},
        {true, "SO SRCGROUP ALL BACKGRND", {"W298 BACKGROUND"}, true},
        {true, "SO SRCGROUP ALL NOBACKGRND", {"W298 NOBACKGROUND"}, false},
        {true, "SO SRCGROUP ALL A1", {}, false},
        {false, "SO SRCGROUP ALL", {}, false},
        {false, "SO SRCGROUP ALL BACKGROUND", {"E323 ALL"}, false},
        {false, "SO SRCGROUP ALL A1", {"E203 SRCGROUP"}, false},
    };
    for (const Case& c : cases) {
        fresh();
        run({c.record}, c.background ? with_background : nullptr);
        EXPECT_EQ(message_ids(), c.messages) << c.background << " " << c.record;
        EXPECT_EQ(members(1), (std::vector<int>{1, 2, 3, 4, 5})) << c.record;
        EXPECT_EQ(s->grp.GRP_BACK(1), c.grp_back) << c.background << " " << c.record;
    }
}

TEST_F(GroupTest, BackgroundWordOfAnOtherGroup)
{
    run({"SO SRCGROUP G1 A1 BACKGROUND"}, with_background);
    EXPECT_EQ(message_ids(), Msgs{});
    EXPECT_TRUE(s->grp.GRP_BACK(1));
    EXPECT_EQ(members(1), std::vector<int>{1});

    fresh();
    run({"SO SRCGROUP G1 A1 BACKGRND"});
    EXPECT_EQ(message_ids(), Msgs{"E323 G1"});
    EXPECT_FALSE(s->grp.GRP_BACK(1));
}

TEST_F(GroupTest, PsdGroupsGiveTheirClassToTheirSources)
{
    const std::string co = "CO MODELOPT CONC PVMRM PSDCREDIT\n";
    auto psd = [](plumex::State& x) {
        x.opt.PVMRM = true;
        x.opt.PSDCREDIT = true;
    };
    run({"SO PSDGROUP INCRCONS A1-A10 B1", "SO PSDGROUP RETRBASE A2", "SO PSDGROUP NONRBASE A10X C9",
         "SO PSDGROUP NONRBASE A10-A1"},
        psd, co);
    EXPECT_EQ(message_ids(), (Msgs{"E226 C9", "E203 PSDRANGE"}));
    const plumex::Groups& g = s->grp;
    EXPECT_EQ(g.NUMPSD, 3);
    EXPECT_EQ(g.PSDID(2), "RETRBASE");
    // A source of two PSD groups holds the class of the later one.
    const char* classes[] = {"IC", "RB", "IC", "NB", "IC"};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(g.PSDSRCTYP(i), classes[i - 1]) << i;
    EXPECT_EQ(g.IGRP_PSD(2, 1), 1);
    EXPECT_EQ(g.IGRP_PSD(2, 2), 1);
    EXPECT_EQ(g.IGRP_PSD(4, 1), 0);

    struct Case {
        std::string record;
        std::string message;
    } cases[] = {
        {"SO PSDGROUP", "E200 PSDGROUP"},
        {"SO PSDGROUP INCRCONS", "E201 PSDGROUP"},
        {"SO PSDGROUP BASELINE A1", "E287 PSDGROUP"},
        {"SO PSDGROUP INCRCONSX A1", "E253 INCRCONSX"},
    };
    for (const Case& c : cases) {
        fresh();
        run({c.record}, psd, co);
        EXPECT_EQ(message_ids(), Msgs{c.message}) << c.record;
        EXPECT_EQ(s->grp.PSDSRCTYP(1), "") << c.record;
    }
}

TEST_F(GroupTest, OlmGroups)
{
    const std::string co = "CO MODELOPT CONC OLM\n";
    auto olm = [](plumex::State& x) { x.opt.OLM = true; };
    run({"SO OLMGROUP G1 A1 A10-A10X C9", "SO OLMGROUP G2 B1"}, olm, co);
    EXPECT_EQ(message_ids(), Msgs{"E225 C9"});
    const plumex::Groups& g = s->grp;
    EXPECT_EQ(g.NUMOLM, 2);
    const int in_g1[] = {1, 0, 1, 1, 0};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(g.IGRP_OLM(i, 1), in_g1[i - 1]) << i;
        EXPECT_EQ(g.L_OLMGRP(i), i != 2) << i;
    }

    fresh();
    run({"SO OLMGROUP ALL"}, olm, co);
    EXPECT_EQ(message_ids(), Msgs{});
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(s->grp.IGRP_OLM(i, 1), 1) << i;

    // ALL before every source is defined takes none.
    fresh();
    size("CO STARTING\n" + co + "CO FINISHED\nSO STARTING\nSO LOCATION A1 POINT 0 0 0\nSO OLMGROUP ALL\n"
         "SO LOCATION A2 POINT 0 0 0\n");
    feed({"SO STARTING", "SO LOCATION A1 POINT 0 0 0", "SO OLMGROUP ALL"});
    EXPECT_EQ(message_ids(), Msgs{"E140 OLMGROUP ALL"});
    EXPECT_EQ(s->grp.IGRP_OLM(1, 1), 0);
    EXPECT_EQ(s->grp.NUMOLM, 1);

    struct Case {
        std::string record;
        std::string message;
    } cases[] = {
        {"SO OLMGROUP", "E200 OLMGROUP"},
        {"SO OLMGROUP G1", "E201 OLMGROUP"},
        {"SO OLMGROUP G12345678 A1", "E232 G12345678"},
        {"SO OLMGROUP G1 A10-A1", "E203 SRCRANGE"},
    };
    for (const Case& c : cases) {
        fresh();
        run({c.record}, olm, co);
        EXPECT_EQ(message_ids(), Msgs{c.message}) << c.record;
        EXPECT_FALSE(s->grp.L_OLMGRP(1)) << c.record;
    }
}

}  // namespace
