/*
 * Builds one message line in fixed columns and writes it to the unit that s.message_unit() names
 * at that moment. Text beyond 120 characters is cut and trailing blanks are dropped.
 */
#include "skyvan/framework/errhdl.hpp"

#include <algorithm>

#include "common/text.hpp"

namespace skyvan {

std::string message_key(long long key)
{
    if (key == 0) return std::string(8, ' ');
    // The lower limit has one digit fewer because the minus sign takes one of the 8 columns.
    const long long k = std::clamp(key, -9999999LL, 99999999LL);
    return common::right(std::to_string(k), 8);
}

void errhdl(State& s, long long key, std::string_view pathnm, std::string_view code,
            std::string_view modnam, std::string_view cmess)
{
    const std::string text = std::string(common::trimr(cmess.substr(0, std::min<std::size_t>(cmess.size(), 120))));
    const std::string k = message_key(key);
    s.io.put(s.message_unit(), "(A8,1X,A10,1X,A3,1X,A8,':',A)",
             {std::string_view(k), std::string_view(common::fit(pathnm, 10)),
              std::string_view(common::fit(code, 3)), std::string_view(common::fit(modnam, 8)),
              std::string_view(text)});
}

}  // namespace skyvan
