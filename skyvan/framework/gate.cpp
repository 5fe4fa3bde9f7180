/*
 * Tests a keyword record against its keyword's rules and, if it passes, runs the matching handler
 * and stores the status returned. That stored STATUS is what the next record of the keyword is
 * tested against, so a handler returning 0 leaves the keyword free to come again.
 */
#include "skyvan/framework/gate.hpp"

#include <string>

#include "common/text.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

bool keyword_gate(State& s, int kount, int ipath, int ireread, std::string_view modnam)
{
    const int ikey = s.pos.IKEY;
    const KeywordRules& k = rules(ikey);
    const std::string name = common::fit(k.name, 10);
    const std::string path(pathwd(ipath));
    auto fail = [&](const std::string& text) {
        errhdl(s, kount, path, "E03", modnam, text);
        s.run.PATHSTAT[static_cast<std::size_t>(ipath - 1)] = -1;
        s.run.SETERR = 1;
        return false;
    };
    const bool may_repeat = in(k.repeats, ipath) || (ireread == 1 && in(k.reread_repeats, ipath));
    if (!may_repeat && s.run.STATUS(ipath, ikey) != 0) {
        s.run.STATUS(ipath, ikey) = 1;
        if (ipath == ONSITE) return fail(" KEYWORD " + name + " DUPLICATED ON ONSITE PATH");
        return fail(" " + name + " keyword duplicated on " + path + " pathway");
    }
    // STATUS is not set here, so a second such record is again reported as invalid, not as
    // duplicated.
    if (!in(k.accepted, ipath)) return fail(" " + name + " keyword invalid for " + path + " pathway");
    return true;
}

void dispatch_card(State& s, int kount, std::string_view card, int ipath, int ireread, std::string_view modnam,
                   std::span<const CardEntry> table)
{
    if (!keyword_gate(s, kount, ipath, ireread, modnam)) return;
    const int ikey = s.pos.IKEY;
    int istat = 2;
    for (const CardEntry& e : table) {
        if (e.ikey == ikey) {
            istat = e.handler(s, kount, card, ipath, ireread);
            break;
        }
    }
    s.run.STATUS(ipath, ikey) = istat;
    // Unlike a refusal by the gate, a handler's error leaves PATHSTAT alone here.
    if (istat == 1) s.run.SETERR = 1;
}

}  // namespace skyvan
