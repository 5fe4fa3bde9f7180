#include "skyvan/framework/qa.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/date_key.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

namespace {

// The result of comparing value with the bounds: exclusive bounds for
// incl 1 or less, inclusive for 2.
template <typename T>
int compare(int incl, T lower, T upper, T value)
{
    if (incl <= 1) {
        if (value >= upper) return QA_ABOVE;
        if (value <= lower) return QA_BELOW;
    } else {
        if (value > upper) return QA_ABOVE;
        if (value < lower) return QA_BELOW;
    }
    return QA_VALID;
}

// The codes of the bound messages by stage-1 pathway (UPPERAIR, SURFACE,
// ONSITE) and result (below, above the bounds), 10 x pathway + 15 + result
// after the class letter: Q for an hour's value, I for an observation of
// sub-hourly data; the note on a value far outside the bounds takes W for a
// sub-hourly observation and on ONSITE, Q otherwise.
struct BoundCodes {
    std::array<std::string_view, 2> hour, observation, far_hour, far_observation;
};
constexpr std::array<BoundCodes, 3> BOUND_CODES = {{
    {{"Q37", "Q38"}, {"I37", "I38"}, {"Q37", "Q38"}, {"W37", "W38"}},
    {{"Q47", "Q48"}, {"I47", "I48"}, {"Q47", "Q48"}, {"W47", "W48"}},
    {{"Q57", "Q58"}, {"I57", "I58"}, {"W57", "W58"}, {"W57", "W58"}},
}};
// The code of result (QA_BELOW or QA_ABOVE) of pathway ipath in column.
std::string_view bound_code(std::array<std::string_view, 2> BoundCodes::*column, int ipath, int result)
{
    return (BOUND_CODES[static_cast<std::size_t>(ipath - UPPERAIR)].*column)[result == QA_ABOVE ? 1 : 0];
}

long long date_key(int iyear, int imonth, int iday)
{
    return common::day_key(iyear, imonth, iday);
}

// Index of the bound messages: [inclusive][above].
int bound_index(int incl, int result) { return (incl <= 1 ? 0 : 2) + (result == QA_ABOVE ? 1 : 0); }

constexpr std::string_view INT_BOUND[4] = {
    "(' LB: ',A4,'=',I8,' <= ',I8,' FOR HR ',I3.2)", "(' UB: ',A4,'=',I8,' >= ',I8,' FOR HR ',I3.2)",
    "(' LB: ',A4,'=',I8,' < ',I8,' FOR HR ',I3.2)", "(' UB: ',A4,'=',I8,' > ',I8,' FOR HR ',I3.2)"};

// [sub-hourly][bound index]
constexpr std::string_view REAL_BOUND[2][4] = {
    {"(' LB: ',A4,'=',F10.2,' =< ',F10.2,' FOR HR ',I3.2,:,', LVL ',I3.2)",
     "(' UB: ',A4,'=',F10.2,' >= ',F10.2,' FOR HR ',I3.2,:,', LVL ',I3.2)",
     "(' LB: ',A4,'=',F10.2,' < ',F10.2,' FOR HR ',I3.2,:,', LVL ',I3.2)",
     "(' UB: ',A4,'=',F10.2,' >  ',F10.2,' FOR HR ',I3.2,:,', LVL ',I3.2)"},
    {"(' LB: ',A4,'=',F10.2,' =< ',F10.2,' FOR HR/MN ',I3.2,'/',I3.2,:,', LVL ',I3.2)",
     "(' UB: ',A4,'=',F10.2,' >= ',F10.2,' FOR HR/MN ',I3.2,'/',I3.2,:,', LVL ',I3.2)",
     "(' LB: ',A4,'=',F10.2,' < ',F10.2,' FOR HR/MN ',I3.2,'/',I3.2,:,', LVL ',I3.2)",
     "(' UB: ',A4,'=',F10.2,' >  ',F10.2,' FOR HR/MN ',I3.2,'/',I3.2,:,', LVL ',I3.2)"}};

// [sub-hourly][above]
constexpr std::string_view REAL_NOTE[2][2] = {
    {"(' Non-missing value (',F10.2,') much < LB;',' check missing data code for ',A4,', HR ',I3.2,:,', LVL ',I3.2)",
     "(' Non-missing value (',F10.2,') much > UB;',' check missing data code for ',A4,', HR ',I3.2,:,', LVL ',I3.2)"},
    {"(' Non-missing value (',F10.2,') much < LB;',' check missing data code for ',A4,', HR/MN ',I3.2,'/',I3.2,:,"
     "', LVL ',I3.2)",
     "(' Non-missing value (',F10.2,') much > UB;',' check missing data code for ',A4,', HR/MN ',I3.2,'/',I3.2,:,"
     "', LVL ',I3.2)"}};

// The message text of items under fmt (one record).
std::string message_text(State& s, std::string_view fmt, const std::vector<platform::Value>& items)
{
    std::string text;
    if (const platform::Format* f = s.io.format(fmt))
        platform::ignore(platform::write_formatted(*f, items, text), "a message format of the program's own");
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

void inteqa(State& s, int ipath, int incl, int missing, int lower, int upper, int value,
            std::string_view name, int iyear, int imonth, int iday, int ihour, int& itype)
{
    const auto column = itype == 6 ? &BoundCodes::observation : &BoundCodes::hour;
    if (value == missing) {
        itype = QA_MISSING;
        return;
    }
    const int result = compare(incl, lower, upper, value);
    itype = result;
    if (result == QA_VALID) return;
    const int bound = result == QA_ABOVE ? upper : lower;
    errhdl(s, date_key(iyear, imonth, iday), pathwd(ipath), bound_code(column, ipath, result), "INTEQA",
           common::write_text<120>(s.io.formats, INT_BOUND[bound_index(incl, result)],
                                   {name, value, bound, ihour})
               .view());
}

void realqa(State& s, int ipath, int incl, float missing, float lower, float upper, float value,
            std::string_view name, int iyear, int imonth, int iday, int ihour, int iminute, int level,
            int& itype)
{
    const int sub = itype == 6 ? 1 : 0;
    if (std::fabs(value - missing) < 0.01F) {
        itype = QA_MISSING;
        return;
    }
    const int result = compare(incl, lower, upper, value);
    itype = result;
    const long long key = date_key(iyear, imonth, iday);
    // The hour (and minute), then the level only when it is above 0: the
    // colon of the format ends the record when no value is left.
    auto when = [&](std::vector<platform::Value> items) {
        items.emplace_back(ihour);
        if (sub) items.emplace_back(iminute);
        if (level > 0) items.emplace_back(level);
        return items;
    };
    if (result != QA_VALID) {
        const float bound = result == QA_ABOVE ? upper : lower;
        const auto column = sub ? &BoundCodes::observation : &BoundCodes::hour;
        errhdl(s, key, pathwd(ipath), bound_code(column, ipath, result), "REALQA",
               message_text(s, REAL_BOUND[sub][bound_index(incl, result)], when({name, value, bound})));
    }
    const float half = std::fabs(upper - lower) / 2.0F;
    const bool high = value > upper + half;
    if (high || value < lower - half) {
        const auto far = sub ? &BoundCodes::far_observation : &BoundCodes::far_hour;
        errhdl(s, key, pathwd(ipath), bound_code(far, ipath, result), "REALQA",
               message_text(s, REAL_NOTE[sub][high ? 1 : 0], when({value, name})));
    }
}

}  // namespace skyvan
