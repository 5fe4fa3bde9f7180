#include "plumex/framework/errhdl.hpp"

#include "plumex/framework/msgtable.hpp"

namespace plumex {

namespace {

constexpr std::string_view NOT_FOUND = "SYSTEM ERROR: MESSAGE NOT FOUND FOR THIS NUMBER!";
constexpr std::string_view LIMIT_TEXT = "Number of Fatal Errors Has Reached Limit of 999";
constexpr int MAX_LINE = 99999999;

void write_record(State& s, std::string_view pathwy, std::string_view type, std::string_view code,
                  std::string_view modnam, std::string_view text, std::string_view detail)
{
    const int line = s.rs.ILINE > MAX_LINE ? MAX_LINE : s.rs.ILINE;
    const std::string p = common::fit(pathwy, 2);
    const std::string t = common::fit(type, 1);
    const std::string c = common::fit(code, 3);
    const std::string m = common::right(common::triml(modnam), 12);
    const std::string x = common::fit(text, 50);
    const std::string d = common::right(detail, 12);
    s.io.write(s.fil.IERUNT, MSG_WRITE_FORMAT, {p, t, c, line, m, x, d});
}

}  // namespace

std::string msgtext(std::string_view code)
{
    for (const MessageEntry& e : ERRTAB) {
        if (!e.ERRCOD.empty() && e.ERRCOD == code) return common::fit(e.ERRMSG, 50);
    }
    return common::fit(NOT_FOUND, 50);
}

void errhdl(State& s, std::string_view pathwy, std::string_view modnam, std::string_view inertp,
            std::string_view inercd, std::string_view inpmsg)
{
    if (inertp == "E") {
        s.msg.FATAL = true;
        ++s.msg.NFATAL;
        if (s.msg.NFATAL == NFATAL_LIMIT) {
            write_record(s, pathwy, "E", "999", "ERRHDL", LIMIT_TEXT, "");
            return;
        }
        if (s.msg.NFATAL > NFATAL_LIMIT) return;
    }
    write_record(s, pathwy, inertp, inercd, modnam, msgtext(common::fit(inercd, 3)), inpmsg);
}

}  // namespace plumex
