/*
 * Gives the larger arrays of the run state their sizes and starting values on construction, so
 * they can be indexed from 1 without further allocation. Onsite also expands a compact table of
 * variable ranges into its QA entries, which missing() and qa() read back, and declared() searches
 * the READ layout.
 */
#include "skyvan/framework/state.hpp"

namespace skyvan {

namespace {

// The onsite QA table as the program starts: inclusion code, missing code,
// lower and upper bound of each variable (35-51 are not onsite variables).
struct QaEntry {
    // Both ends are included: {9, 11, 1, 9, -2, 5} sets variables 9, 10 and 11 alike.
    int from, to;
    float incl, missing, lower, upper;
};

// The ranges run from 1 to 56 without a gap, so each row of OSQA gets set; missing() and qa() take
// TSKC from OSQATS instead, which a change here does not reach.
constexpr std::array<QaEntry, 31> ONSITE_QA = {{
    {1, 1, 1, -999, -100, 800},     {2, 2, 1, -9, 0, 2},          {3, 3, 1, 9999, 0, 4000},
    {4, 4, 1, 999, 0, 2},           {5, 5, 2, 999, 0, 250},       {6, 6, 2, 999, 0, 25},
    {7, 7, 2, 9999, 0, 1250},       {8, 8, 1, 999, -100, 800},    {9, 11, 1, 9, -2, 5},
    {12, 14, 1, 999, 0, 100},       {15, 15, 1, 9999, 0, 4000},   {16, 16, 1, 99, 0, 35},
    {17, 17, 1, 99, 0, 25},         {18, 20, 1, 99, 0, 3},        {21, 21, 1, 99, -30, 40},
    {22, 22, 2, 999, 0, 360},       {23, 23, 2, 99, 0, 50},       {24, 24, 1, 999, 0, 5},
    {25, 25, 1, 99, -65, 35},       {26, 26, 2, 999, 0, 100},     {27, 29, 1, 999, 0, 100},
    {30, 30, 2, -9, 0, 25400},      {31, 32, 1, 99999, 9000, 10999}, {33, 33, 2, 999, 0, 300},
    {34, 34, 2, 99, 0, 10},         {35, 51, 0, 0, 0, 0},         {52, 52, 2, -9, 1, 31},
    {53, 53, 2, -9, 1, 12},         {54, 54, 2, -9, 0, 99},       {55, 55, 2, -9, 0, 24},
    {56, 56, 2, -9, 0, 60},
}};

}  // namespace

Onsite::Onsite()
{
    OSDVAR.allocate({MAXREAD, MAXITEM});
    OSDLEV.allocate({MAXREAD, MAXITEM});
    OSFRMT.fill(std::string(132, ' '));
    OSQA.allocate({56, 4});
    for (const QaEntry& e : ONSITE_QA) {
        for (int v = e.from; v <= e.to; ++v) {
            OSQA(v, 1) = e.incl;
            OSQA(v, 2) = e.missing;
            OSQA(v, 3) = e.lower;
            OSQA(v, 4) = e.upper;
        }
    }
    for (auto* a : {&OSDAY, &OSMON, &OSYR, &OSHOUR, &OSMINUTE}) a->allocate({HOURS});
    OSSOBS.allocate({HOURS, US03});
    OSSFOBS.allocate({HOURS, SF_VARS});
    OSVOBS.allocate({HOURS, MAXLEV, TOWER_VARS});
    reference_wd.fill(-9999.0F);
}

// Looks only at the first OSDNUM items of the first NREAD records, so entries past the layout do
// not count; with NREAD 0 the answer is false.
bool Onsite::declared(int v) const
{
    for (int r = 1; r <= NREAD; ++r) {
        for (int i = 1; i <= OSDNUM[static_cast<std::size_t>(r - 1)]; ++i) {
            if (OSDVAR(r, i) == v) return true;
        }
    }
    return false;
}

Day::Day()
{
    UAOBS.allocate({SOUNDINGS, LEVELS, 6});
    for (auto* a : {&UALEV, &UAYR, &UAMO, &UADY, &UAHR}) a->allocate({SOUNDINGS});
    // Reached through SFOBS, which maps variable 30 to column 1 and 51 to column 22.
    sfobs.allocate({HOURS, SF_VARS});
    for (auto* a : {&SFYR, &SFMO, &SFDY, &SFHR, &MNYR, &MNMO, &MNDY, &MNHR}) a->allocate({HOURS});
    MNSPD.allocate({HOURS});
    MNDIR.allocate({HOURS});
    // Replaces the zero characters of the member's initializer, so an hour starts as not
    // automated.
    ASOSFLG.fill('N');
}

// Same 48 by 300 shape as the soundings of Day, so a slot and level valid there are valid here.
SoundingDay::SoundingDay()
{
    for (auto* a : {&PRES, &TMP, &HT, &PTMP}) a->allocate({SOUNDINGS, LEVELS});
}

}  // namespace skyvan
