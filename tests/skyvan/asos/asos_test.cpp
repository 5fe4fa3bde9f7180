// The ASOS station table and its build check, the commissioning lookup,
// the hourly automated flag and the ASOS1MIN keyword.
#include <functional>
#include <string>
#include <vector>

#include "skyvan/asos/asos.hpp"
#include "skyvan/extract/sfcard.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::ASOS1MIN;
using skyvan::SURFACE;

// The given records with a comment line first (line 1), so record i is on
// line i + 2; edit changes the lines before they are joined.
std::string station_file(const std::function<void(std::vector<std::string>&)>& edit = {})
{
    // Works on a copy of the given records, so an edit touches this one text and the next call
    // starts again from the unedited list.
    std::vector<std::string> l(skyvan::FIXED_STATIONS.begin(), skyvan::FIXED_STATIONS.end());
    // The default argument is an empty std::function, which tests false here; calling it unguarded
    // would throw std::bad_function_call.
    if (edit) edit(l);
    std::string t = "# stations\n";
    for (const auto& x : l) t += x + "\n";
    return t;
}

// Returns the reader's message, or "" when it accepts the text, so a single string comparison
// covers both outcomes.
std::string check(const std::string& text)
{
    std::vector<skyvan::StationLine> lines;
    std::string error;
    return skyvan::read_station_file(text, lines, error) ? "" : error;
}

TEST(StationFile, TheGivenRecordsPass)
{
    std::vector<skyvan::StationLine> lines;
    std::string error;
    ASSERT_TRUE(skyvan::read_station_file(station_file(), lines, error)) << error;
    // Stops the test here on a wrong count, since the checks below index up to lines[10].
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[10].position, 715);
    EXPECT_EQ(lines[10].line, 12);
    EXPECT_EQ(lines[10].text[skyvan::F_NAMETAIL], "07");
    EXPECT_FALSE(lines[4].given(skyvan::F_STNNAME));
}

TEST(StationFile, FaultsAreRefusedWithTheirLine)
{
    using Edit = std::function<void(std::vector<std::string>&)>;
    // Each edit keeps its own copies of the strings, as it runs long after this call has returned.
    // Only the first occurrence of from is changed. The text must be in record i: if find returns
    // npos, std::string::replace throws std::out_of_range.
    auto replace = [](std::size_t i, std::string from, std::string to) -> Edit {
        return [=](std::vector<std::string>& l) { l[i].replace(l[i].find(from), from.size(), to); };
    };
    auto insert = [](std::size_t at, std::string line) -> Edit {
        return [=](std::vector<std::string>& l) { l.insert(l.begin() + static_cast<long>(at), line); };
    };
    // Each case pairs one edit with the exact message expected, line number included. The height
    // cases turn on truncation: 16 x 0.3048 = 4.8768 must be written 4.87 and 33 x 0.3048 =
    // 10.0584 must be written 10.05, so the rounded values 4.88 and 10.06 are refused. Where a
    // record is left out there is no line to blame, and the message names the position instead.
    const struct {
        const char* what;
        Edit edit;
        std::string error;
    } cases[] = {
        {"shared pair swapped",
         [](std::vector<std::string>& l) {
             std::swap(l[4], l[5]);
             std::swap(l[4][2], l[5][2]);  // positions 352 and 369 kept in order
             // Writes the position numbers back in ascending order over the exchanged records, so
             // the refusal comes from the contents (the wrong CITY at 352) and not from the order
             // of positions.
             l[4].replace(0, 3, "352");
             l[5].replace(0, 3, "369");
         },
         "line 6: the record at position 352 is altered (CITY must be \"NEW IBERIA\")"},
        {"16 ft as 4.88 m", replace(1, "4.87", "4.88"), "line 3: ANEMHTM 4.88 is not 16 ft x 0.3048 truncated (4.87)"},
        {"a day that does not exist", insert(4, "12|BARROW|X||AK|27502|PABR|BRW|71.28|-156.78|19960231|YES|NWS|33|10.05"),
         "line 6: COMMDATE is not a valid date YYYYMMDD"},
        {"33 ft as 10.06 m", insert(4, "12|BARROW|X||AK|27502|PABR|BRW|71.28|-156.78|19960228|YES|NWS|33|10.06"),
         "line 6: ANEMHTM 10.06 is not 33 ft x 0.3048 truncated (10.05)"},
        {"an altered record", replace(9, "20070618", "20070619"),
         "line 11: the record at position 585 is altered (COMMDATE must be \"20070618\")"},
        {"a record moved", replace(9, "585|", "586|"), "line 11: the record of KPBG belongs at position 585"},
        {"a record left out", [](std::vector<std::string>& l) { l.erase(l.begin() + 6); },
         "the record at position 379 (BALTIMORE) is missing"},
        {"a shared number before its first record", insert(4, "300|X|Y||LA|53915|KXYZ|XYZ|30.00|-90.00|19960101|NO|FAA|33|10.05"),
         "line 6: WBAN 53915 must first appear at position 352"},
        {"a WBAN number repeated", insert(4, "12|X|Y||AK|26643|PXYZ|XYZ|60.00|-150.00|19960101|NO|FAA|33|10.05"),
         "line 6: WBAN 26643 is already on line 5"},
        {"a call identifier repeated",
         [](std::vector<std::string>& l) {
             l.insert(l.begin() + 4, "12|X|Y||AK|26000|PXYZ|XYZ|60.00|-150.00|19960101|NO|FAA|33|10.05");
             l.insert(l.begin() + 5, "13|X|Y||AK|26001|PXYQ|XYZ|60.00|-150.00|19960101|NO|FAA|33|10.05");
         },
         "line 7: CALL3 XYZ is already on line 6"},
        {"a given record's identifier elsewhere", insert(4, "12|X|Y||AK|26000|PXYZ|LHD|60.00|-150.00|19960101|NO|FAA|33|10.05"),
         "line 6: the record of PALH belongs at position 1"},
        {"positions out of order", insert(4, "10|X|Y||AK|26000|PXYZ|XYZ|60.00|-150.00|19960101|NO|FAA|33|10.05"),
         "line 6: position 10 does not follow position 11"},
        {"a short line", insert(4, "12|BARROW|X||AK|27502"), "line 6: too few fields (6 of 15)"},
        {"a letter in WBAN", insert(4, "12|BARROW|X||AK|2750B|PABR|BRW|71.28|-156.78|19960228|YES|NWS|33|10.05"),
         "line 6: WBAN is not a WBAN number"},
        {"a blank call identifier", insert(4, "12|BARROW|X||AK|27502|PABR||71.28|-156.78|19960228|YES|NWS|33|10.05"),
         "line 6: CALL3 is not 3 characters"},
    };
    // Every case runs even after a mismatch, and what names the one that failed.
    for (const auto& c : cases) EXPECT_EQ(check(station_file(c.edit)), c.error) << c.what;
}

// In the scratch folder, so that a file a record names is short and
// relative.
class AsosTest : public InFolderTest {
protected:
    // The lookup for a station; the lines it added to the message file.
    std::vector<std::string> lookup(int wban, const std::string& call4, const std::string& call3)
    {
        // The message file keeps the lines of earlier lookups in the same test, so its length is
        // taken first and just the lines after it are returned.
        const std::size_t before = messages().size();
        // Sets the search keys alone. FOUND, SEARCHED and an earlier date stay as they were, so a
        // caller that wants a fresh search must reset s->asos itself.
        s->asos.ASOS_WBAN = wban;
        s->asos.CALL4 = call4;
        s->asos.CALL3 = call3;
        skyvan::fndcomdt(*s, "SURFACE");
        auto m = messages();
        return {m.begin() + static_cast<long>(before), m.end()};
    }
};

TEST_F(AsosTest, TheTableIsTheListedStations)
{
    skyvan::StationTable& t = s->asos.asoscommdates;
    skyvan::initasoscomminfo(t);
    // Must be a copy, because t is a reference to the table that the second call fills again; the
    // comparison then shows that filling it twice changes nothing.
    const skyvan::StationTable first = t;
    skyvan::initasoscomminfo(t);
    EXPECT_TRUE(t == first);
    EXPECT_EQ(t[0].CITY, common::fit("ANCHORAGE", 40));
    EXPECT_EQ(t[0].STNNAME, common::fit("LAKE HOOD SEAPLANE BASE", 56));
    EXPECT_EQ(t[0].WBAN, 26491);
    EXPECT_EQ(t[0].STNFLAG, "NO ");
    // The table is indexed from 0 and positions count from 1, so index 885 is position 886, the
    // last one.
    EXPECT_EQ(t[885].CITY.substr(0, 9), "SAN JUAN ");
    EXPECT_EQ(t[885].STATE, "  ");
    EXPECT_EQ(t[885].WBAN, 11641);
    EXPECT_FLOAT_EQ(t[885].LON, -66.00F);
    EXPECT_EQ(t[714].NAMETAIL, "07  ");
    EXPECT_FLOAT_EQ(t[1].ANEMHTM, 4.87F);
    EXPECT_FLOAT_EQ(t[10].ANEMHTFT, -9.0F);
    EXPECT_TRUE(t[351].PRESENT);
    // GIVEN holds one bit per field, numbered by the F_ constants. Position 352 is listed without
    // a station name, so the record is PRESENT while this bit is clear.
    EXPECT_EQ(t[351].GIVEN & (1U << skyvan::F_STNNAME), 0U);
    EXPECT_FALSE(t[3].PRESENT);
}

TEST_F(AsosTest, LookupFindsTheFirstMatchingRecord)
{
    const std::string head = "         SURFACE    I41 FNDCOMDT: ASOS commission date FOUND for WBAN = ";
    // The rows cover a match by WBAN, by CALL4 and by CALL3. WBAN 53915 is shared by positions 352
    // and 369: although the caller gives KAQW and AQW, which fit 369 exactly, the earlier record
    // wins and the result is KARA with the date 19981105. To reach KAQW's own record, a later row
    // gives a WBAN number that matches nothing.
    const struct {
        int wban;
        const char *call4, *call3;
        std::string message;
        int date;
        float anem;
        const char *call4_after, *call3_after;
    } cases[] = {
        {4742, "    ", "   ", head + "  4742; CALL4 = KPBG; CALL3 = PBG; CommDate = 20070618", 20070618, -9.0F, "KPBG", "PBG"},
        {99999, "    ", "ARB", head + " 99999; CALL4 =     ; CALL3 = ARB; CommDate = 19960401", 19960401, 10.05F, "    ", "ARB"},
        {0, "    ", "0Z0", head + "     0; CALL4 =     ; CALL3 = 0Z0; CommDate = 19980727", 19980727, -9.0F, "    ", "0Z0"},
        {53915, "KAQW", "AQW", head + " 53915; CALL4 = KARA; CALL3 = ARA; CommDate = 19981105", 19981105, 7.92F, "KARA", "ARA"},
        {94849, "    ", "   ", head + " 94849; CALL4 = KAPN; CALL3 = APN; CommDate = 19950614", 19950614, 10.05F, "KAPN", "APN"},
        {1, "KAQW", "   ", head + "     1; CALL4 = KAQW; CALL3 =    ; CommDate = 19980505", 19980505, 10.05F, "KAQW", "   "},
        {93784, "    ", "   ", head + " 93784; CALL4 = KDMH; CALL3 = DMH; CommDate = 19980429", 19980429, 0.0F, "KDMH", "DMH"},
    };
    for (const auto& c : cases) {
        // A finding stands once made, so without this reset every case after the first would keep
        // the first case's result. It also replaces the station table, which this test does not
        // fill itself.
        s->asos = skyvan::AsosLookup{};
        EXPECT_EQ(lookup(c.wban, c.call4, c.call3), std::vector<std::string>{c.message}) << c.wban;
        EXPECT_EQ(s->asos.COMMISSIONED, c.date);
        EXPECT_EQ(s->asos.CCOMDT, std::to_string(c.date));
        EXPECT_FLOAT_EQ(s->asos.ASOSANEM, c.anem);
        // A match by WBAN writes the record's identifiers over the caller's, while a match by one
        // identifier leaves the other as it was: KAQW found by CALL4 keeps a blank CALL3.
        EXPECT_EQ(s->asos.CALL4, c.call4_after);
        EXPECT_EQ(s->asos.CALL3, c.call3_after);
        EXPECT_TRUE(s->asos.FOUND && s->asos.SEARCHED);
    }
}

TEST_F(AsosTest, AStationNotListedAndAFindingThatStands)
{
    EXPECT_EQ(lookup(2999, "    ", "   "),
              std::vector<std::string>{
                  "         SURFACE    I81 FNDCOMDT: ASOS commission date NOT found for WBAN =   2999; of Call_ID ="});
    EXPECT_EQ(s->asos.COMMISSIONED, -9);
    EXPECT_TRUE(s->asos.SEARCHED);
    EXPECT_FALSE(s->asos.FOUND);
    // With FOUND false the hour is flagged 'N' and is not counted in NASOSHR.
    skyvan::asosrec(*s, 99, 1, 1, 12, 1, 0);
    EXPECT_EQ(s->asos.ASOSFLG, 'N');
    EXPECT_EQ(s->asos.NASOSHR, 0);

    // The failed search above does not block this one: it is FOUND, not SEARCHED, that makes a
    // result final.
    lookup(4742, "    ", "   ");
    EXPECT_TRUE(lookup(2999, "    ", "   ").empty());  // the first finding stands
    EXPECT_EQ(s->asos.COMMISSIONED, 20070618);
    EXPECT_TRUE(s->asos.FOUND);
}

TEST_F(AsosTest, HoursAfterTheCommissioningDateAreAutomated)
{
    // The expected flags follow the hour less tzadj, with 'A' from hour 1 of the commissioning
    // date. With tzadj 6, hour 6 of the 19th becomes hour 0, which is hour 24 of the 18th, so 'N';
    // hour 7 becomes hour 1, so 'A'. With tzadj -10, hour 14 of the 10th becomes hour 24 of that
    // day, still 'N', and hour 15 passes into the 11th, so 'A'.
    const struct {
        int date, yr, mo, dy, hr, jday, tzadj;
        char flag;
    } cases[] = {
        {19970319, 97, 3, 18, 24, 77, 0, 'N'}, {19970319, 97, 3, 19, 1, 78, 0, 'A'},
        {19970319, 97, 3, 20, 0, 79, 0, 'A'},  // hour 24 of the 19th
        {19970319, 97, 3, 19, 6, 78, 6, 'N'},  {19970319, 97, 3, 19, 7, 78, 6, 'A'},
        {19970319, 97, 3, 19, 0, 78, 0, 'N'},  // hour 24 of the 18th
        {20000111, 0, 1, 10, 14, 10, -10, 'N'}, {20000111, 0, 1, 10, 15, 10, -10, 'A'},
    };
    // The cases share one state, so NASOSHR runs on from case to case and is compared with a
    // running total.
    int automated = 0;
    for (const auto& c : cases) {
        // Sets the outcome of a lookup directly, so that asosrec is tested with dates of the
        // test's choosing.
        s->asos.FOUND = true;
        s->asos.COMMISSIONED = c.date;
        skyvan::asosrec(*s, c.yr, c.mo, c.dy, c.hr, c.jday, c.tzadj);
        EXPECT_EQ(s->asos.ASOSFLG, c.flag) << c.date << " " << c.dy << " " << c.hr;
        automated += c.flag == 'A';
        EXPECT_EQ(s->asos.NASOSHR, automated);
    }
}

TEST_F(AsosTest, OneMinuteWindKeyword)
{
    s->pos.IPATH = SURFACE;
    s->pos.IKEY = ASOS1MIN;
    // The card number, which the messages below show in front of the pathway.
    int kount = 4;
    feed("ASOS1MIN");
    skyvan::sfcard(*s, kount, s->card.RUNST, 2, 0);
    EXPECT_EQ(s->run.STATUS(SURFACE, ASOS1MIN), 1);
    // Clears the status left by the refused card, so the second card starts from the same state as
    // the first.
    s->run.STATUS(SURFACE, ASOS1MIN) = 0;
    feed("ASOS1MIN absent.dat");
    skyvan::sfcard(*s, kount, s->card.RUNST, 2, 0);
    const auto m = messages();
    // Guards m[0] and m.back(), and makes sure they are two different messages.
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0], "       4 SURFACE    E04 GETASOS : Too few fields on ASOS1MIN     keyword.");
    EXPECT_EQ(m.back(), "       4 SURFACE    E08 GETASOS : Failed to open ASOS1MIN file on the SURFACE pathway");
    EXPECT_FALSE(s->io.units.is_open(s->units.SF_ASOS1MIN));
}

// A complete list of 886 records: the given ones (with values for the
// fields left unknown) and made-up stations spread so that the list holds
// the counts of a complete list: the years, the flag and agency pairs,
// the heights and the call initials.
std::vector<std::string> complete_list()
{
    std::vector<std::string> fixed(skyvan::FIXED_STATIONS.begin(), skyvan::FIXED_STATIONS.end());
    const std::vector<std::string> known = {
        "352|NEW IBERIA|NAME||LA|53915|KARA|ARA|30.00|-90.00|19981105|NO|FAA|26|7.92",
        "369|NORTH ADAMS|NAME||MA|53915|KAQW|AQW|30.00|-90.00|19980505|NO|FAA|33|10.05",
        "394|ALPENA|NAME||MI|94849|KAPN|APN|30.00|-90.00|19950614|NO|FAA|33|10.05",
        "395|ANN ARBOR|NAME||MI|94849|KARB|ARB|30.00|-90.00|19960401|NO|FAA|33|10.05"};
    for (std::string& f : fixed) {
        for (const std::string& k : known) {
            // Compares the position together with its bar, such as "352|", so the filled-in record
            // replaces the one at the same position.
            if (k.substr(0, 4) == f.substr(0, 4)) f = k;
        }
    }
    // What the made-up records must add to the given ones.
    std::vector<std::pair<std::string, int>> years = {{"19921001", 13}, {"19930101", 12}, {"19940101", 22},
                                                      {"19950101", 123}, {"19960101", 175}, {"19970101", 114},
                                                      {"19980101", 209}, {"19990101", 68}, {"20000101", 98},
                                                      {"20010101", 33}, {"20020101", 2},  {"20030101", 1},
                                                      {"20040101", 1},  {"20050101", 2}};
    // Each of the three lists adds up to 873, which is the 886 positions less the 13 given
    // records. The totals must stay equal to that number, as every made-up record takes one entry
    // from each list.
    std::vector<std::pair<std::string, int>> flags = {{"NO|FAA", 541}, {"YES|NWS", 232}, {"NO|NWS", 79}, {"YES|FAA", 21}};
    std::vector<std::pair<std::string, int>> heights = {{"33|10.05", 647}, {"26|7.92", 208}, {"19|5.79", 5},
                                                        {"25|7.62", 1},    {"14|4.26", 1},   {"4|1.21", 1},
                                                        {"-9|-9", 10}};
    // Hands out the entries in order, each as often as its count. A used-up entry is dropped at
    // the start of the next call, so calling it more often than the counts add up to would read
    // the front of an empty vector.
    auto take = [](std::vector<std::pair<std::string, int>>& v) {
        while (v.front().second == 0) v.erase(v.begin());
        --v.front().second;
        return v.front().first;
    };
    std::vector<std::string> l;
    std::size_t next = 0;
    for (int p = 1; p <= skyvan::NSTATIONS; ++p) {
        // The given records are in ascending position, so one index is enough. The bar in the
        // comparison keeps position 1 from matching "11|".
        if (next < fixed.size() && fixed[next].starts_with(std::to_string(p) + "|")) {
            l.push_back(fixed[next++]);
            continue;
        }
        // The codes rise alphabetically along the list and change at given records, because the
        // reader refuses a state that sorts before the one above it. Positions 881 to 886 must be
        // blank.
        const std::string state = p <= 44 ? "AK" : p < 352 ? "CO" : p < 369 ? "LA" : p < 379 ? "MA" : p < 394 ? "MD"
                                : p < 585 ? "MI" : p < 715 ? "NY" : p < 864 ? "SD" : p <= 880 ? "WY" : "";
        const char initial = p <= 51 || p == 882 ? 'P' : p > 880 ? 'T' : 'K';
        const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // Builds a different identifier for each position from its two base-36 digits. Position
        // 100 is 2 x 36 + 28, and digit 28 is S, which gives Q2S and the CALL4 KQ2S. The highest
        // position, 886, has 24 as its first digit, well inside the 36 characters.
        const std::string call3 = std::string("Q") + digits[static_cast<std::size_t>(p / 36)] +
                                  digits[static_cast<std::size_t>(p % 36)];
        // A complete list must hold exactly two records east of Greenwich; this is the single
        // made-up one, and the other is among the given records.
        const std::string lon = p == 882 ? "145.72" : "-100.00";
        l.push_back(std::to_string(p) + "|CITY|NAME||" + state + "|" + std::to_string(10000 + p) + "|" + initial +
                    call3 + "|" + call3 + "|40.00|" + lon + "|" + take(years) + "|" + take(flags) + "|" + take(heights));
    }
    return l;
}

// Unlike station_file, it puts no comment line first, so record i is on line i + 1 and line
// numbers equal positions.
std::string check_list(const std::vector<std::string>& l)
{
    std::string t;
    for (const auto& x : l) t += x + "\n";
    std::vector<skyvan::StationLine> lines;
    std::string error;
    return skyvan::read_station_file(t, lines, error) ? "" : error;
}

TEST(StationFile, ACompleteListKeepsTheCountsOfTheWholeList)
{
    const std::vector<std::string> full = complete_list();
    ASSERT_EQ(full.size(), 886u);
    EXPECT_EQ(check_list(full), "");
    // Edits a new copy of the full list each time, so one change never carries over into the next
    // check.
    auto with = [&](std::size_t i, const std::string& from, const std::string& to) {
        std::vector<std::string> l = full;
        l[i].replace(l[i].find(from), from.size(), to);
        return check_list(l);
    };
    // Position 100 (line 100) is a made-up K record of 1995 with 33 ft.
    EXPECT_EQ(with(99, "|10100|", "|10101|"), "line 101: WBAN 10101 is already on line 100");
    EXPECT_EQ(with(99, "|CO|", "|AL|"), "line 100: STATE AL after CO");
    // LB may follow CO, so the edited line passes and the fault shows at the next record, where CO
    // comes after LB.
    EXPECT_EQ(with(99, "|CO|", "|LB|"), "line 101: STATE CO after LB");
    EXPECT_EQ(with(99, "|CO|", "||"), "line 100: STATE must be blank at positions 881 to 886 only");
    EXPECT_EQ(with(99, "|KQ2S|", "|KQZZ|"), "line 100: CALL4 is not K and CALL3");
    EXPECT_EQ(with(99, "|40.00|", "|72.00|"), "line 100: LAT outside 13.48 to 71.28");
    EXPECT_EQ(with(99, "|NAME||", "|NAME|X|"), "line 100: NAMETAIL must be blank");
    EXPECT_EQ(with(99, "|NAME|", "|?|"), "line 100: STNNAME must be given");
    // Changing the sign moves a third record east. The count can be judged only over the whole
    // list, so the message has no line number.
    EXPECT_EQ(with(99, "|-100.00|", "|100.00|"), "the list holds 3 records east of Greenwich, not 2");
    // Only the start of the message is compared, as the rest goes on to list the counts.
    EXPECT_EQ(with(99, "|19950101|", "|19960101|").substr(0, 36), "the list's commissioning years are 1");
    EXPECT_EQ(with(99, "|33|10.05", "|-9|-9").substr(0, 40), "the list's anemometer heights (ft, hundr");
}

}  // namespace
}  // namespace skyvan_test
