// Day of the year, point in polygon, the latitude text, and the
// system-error text of the message table.
#include "plumex/framework/calendar.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/msgtable.hpp"

namespace {

using plumex_test::StateTest;
using V = std::vector<std::string>;

// Feeds literal dates, points, latitudes and message codes to the calendar helpers and compares
// the results. The julian and dcdlat tests share the fixture's state, where both leave their
// messages, so messages pile up within a test and are compared in call order. The other tests pass
// everything as arguments and need no state.
class CalendarTest : public StateTest {
protected:
    // Each message as "type code|module|detail".
    V msgs()
    {
        V out;
        // The detail keeps its padding: the expected texts are right-aligned in 12 columns.
        for (const plumex_test::Message& m : message_records())
            out.push_back(m.type + m.code + "|" + m.module + "|" + m.detail);
        return out;
    }
};

TEST_F(CalendarTest, JulianTable)
{
    struct Case {
        int y, m, d, jday;
    };
    // A century year is a leap year only if divisible by 400, so March 1 is 31 + 28 + 1 = 60 in
    // 1900 but 61 in 2000. Day 0 of March is accepted without a message and gives 59.
    for (const Case c : {Case{2016, 3, 1, 61}, Case{2015, 3, 1, 60}, Case{2000, 12, 31, 366},
                         Case{2015, 12, 31, 365}, Case{2016, 2, 29, 60}, Case{2016, 1, 1, 1},
                         Case{1900, 3, 1, 60}, Case{2000, 3, 1, 61}, Case{2015, 3, 0, 59}}) {
        // No case expects -1, so a call that leaves j unset fails.
        int j = -1;
        plumex::julian(*s, c.y, c.m, c.d, j);
        EXPECT_EQ(j, c.jday) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(messages(), V{});
    EXPECT_FALSE(s->msg.RUNERR);
}

TEST_F(CalendarTest, JulianErrors)
{
    int j = -1;
    // The day number is still returned, 31 + 29 = 60, whereas a day or month out of range gives 0.
    plumex::julian(*s, 1900, 2, 29, j);  // 1900 is not a leap year
    EXPECT_EQ(j, 60);
    EXPECT_TRUE(s->msg.RUNERR);
    plumex::julian(*s, 2015, 4, 31, j);
    EXPECT_EQ(j, 0);
    plumex::julian(*s, 2015, 13, 1, j);
    EXPECT_EQ(j, 0);
    EXPECT_EQ(msgs(), (V{"E370|JULIAN|    YR= 1900", "E203|JULIAN|DAY=31 MO= 4",
                         "E203|JULIAN|  MONTH = 13"}));
}

TEST(HourAfter, DaysMonthsYearsAndLeapDays)
{
    // Dates are year, month, day and hour, with hours running from 1 to 24: hour 24 is followed by
    // hour 01 of the next day.
    const struct {
        long long date, next;
    } cases[] = {
        {2019063023, 2019063024}, {2019063024, 2019070101}, {2019123124, 2020010101},
        {2020022824, 2020022901}, {2019022824, 2019030101}, {2100022824, 2100030101},
        {2000022824, 2000022901}, {2020022924, 2020030101}, {2019013124, 2019020101},
        {2019043024, 2019050101},
    };
    for (const auto& c : cases) EXPECT_EQ(plumex::hour_after(c.date), c.next) << c.date;
}

TEST(Pnpoly, SquareInsideOutsideAndBoundary)
{
    // The polygon is not closed by repeating its first vertex; the point (0, 5) lies on the
    // implied side from the last vertex to the first. Results are 1 inside, 0 on the boundary and
    // -1 outside.
    const double xv[] = {0, 10, 10, 0};
    const double yv[] = {0, 0, 10, 10};
    struct Case {
        double x, y;
        int inout;
    };
    for (const Case c : {Case{5, 5, 1}, Case{15, 5, -1}, Case{10, 5, 0}, Case{0, 0, 0},
                         Case{5, 10, 0}, Case{0, 5, 0}, Case{5, 0, 0}, Case{-1, 5, -1},
                         Case{5, 11, -1}, Case{5, -1, -1}, Case{0.001, 9.999, 1}}) {
        int r = 99;
        plumex::pnpoly(c.x, c.y, xv, yv, 4, r);
        EXPECT_EQ(r, c.inout) << c.x << "," << c.y;
    }
    // A triangle: slanted sides through the crossing test.
    const double tx[] = {0, 10, 0};
    const double ty[] = {0, 0, 10};
    // The slanted side is x + y = 10: (6, 6) is outside although within the bounding box, and (5,
    // 5) is on the side.
    for (const Case c : {Case{2, 2, 1}, Case{6, 6, -1}, Case{5, 5, 0}}) {
        int r = 99;
        plumex::pnpoly(c.x, c.y, tx, ty, 3, r);
        EXPECT_EQ(r, c.inout) << c.x << "," << c.y;
    }
}

TEST_F(CalendarTest, Dcdlat)
{
    s->met.ALAT = "   38.500N";
    plumex::dcdlat(*s);
    EXPECT_DOUBLE_EQ(s->met.XLAT, 38.5);
    EXPECT_DOUBLE_EQ(s->met.TSIGN, 1.0);
    EXPECT_TRUE(s->rs.PATH == "ME");
    s->met.ALAT = "      385S";  // one decimal implied
    plumex::dcdlat(*s);
    EXPECT_DOUBLE_EQ(s->met.XLAT, 38.5);
    EXPECT_DOUBLE_EQ(s->met.TSIGN, -1.0);
    EXPECT_EQ(messages().size(), 0u);
    // W381 does not stop the value being stored: XLAT was 38.5 before this call and is 95.0
    // afterwards.
    s->met.ALAT = "   95.000N";
    plumex::dcdlat(*s);
    s->met.ALAT = "   12.000 ";
    plumex::dcdlat(*s);
    EXPECT_DOUBLE_EQ(s->met.XLAT, 95.0);  // unchanged without a hemisphere letter
    EXPECT_EQ(msgs(), (V{"W381|DCDLAT|     95.000N", "W382|DCDLAT|      12.000"}));
}

TEST(MessageTable, CodesAndTheSystemErrorText)
{
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "777"),
              common::fit("SYSTEM ERROR: MESSAGE NOT FOUND FOR THIS NUMBER!", 50));
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "125"),
              common::fit("Missing FINISHED-Runstream File Incomplete: ISTAT=", 50));
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "115"),
              common::fit("STARTING or FINISHED Out of Sequence:  Pathway =", 50));
    // Code 131 gives fifty blanks and not the system-error text, while a blank code counts as not
    // found.
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "131"), std::string(50, ' '));
    EXPECT_EQ(common::msgtext(plumex::ERRTAB, "   "),
              common::fit("SYSTEM ERROR: MESSAGE NOT FOUND FOR THIS NUMBER!", 50));
}

}  // namespace
