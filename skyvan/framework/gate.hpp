// The checks every pathway's card routine makes before it handles a
// keyword record (a repeat of a keyword that may not repeat there, a
// keyword that the pathway does not accept), and the dispatch of a card
// routine through its table of keyword handlers:
//
//     const std::array<CardEntry, 2> UA_HANDLERS = {{{DATA, data}, {LOCATION, location}}};
//     void uacard(State& s, int& kount, std::string_view card, int, int ireread)
//     {
//         dispatch_card(s, kount, card, UPPERAIR, ireread, "UACARD  ", UA_HANDLERS);
//     }
#pragma once

#include <span>
#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// For the keyword in IKEY on pathway ipath, named modnam in messages:
// false after E03 when the keyword was seen before and may not repeat
// (ireread 1, a header record of an earlier-stage file applied again, lets
// more repeat; STATUS 1) or when the pathway does not accept it (STATUS
// left as it was); either sets the path status -1 and SETERR.
bool keyword_gate(State& s, int kount, int ipath, int ireread, std::string_view modnam);

// A keyword's handler on a pathway: the record's number and image, the
// pathway and the re-read flag; returns the keyword's status (2 accepted,
// 1 error, 0 ignored).
using CardHandler = int (*)(State& s, int kount, std::string_view card, int ipath, int ireread);

struct CardEntry {
    int ikey;
    CardHandler handler;
};

// The keyword in IKEY through keyword_gate, then its handler in table (a
// keyword the pathway accepts without an entry is taken as it stands,
// status 2); its STATUS on ipath is the result, and an error sets SETERR.
void dispatch_card(State& s, int kount, std::string_view card, int ipath, int ireread, std::string_view modnam,
                   std::span<const CardEntry> table);

}  // namespace skyvan
