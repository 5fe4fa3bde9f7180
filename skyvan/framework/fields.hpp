// The fields of a skyvan runstream record: the split (define), the
// extraction of one field (getwrd) and the pathway and keyword lookups.
#pragma once

#include <string>
#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// A text written under Aw: its first w characters, or right-aligned after
// w - length blanks.
std::string a_edit(std::string_view text, std::size_t w);

// Upper-cases a to z in the first 132 columns.
void lwrupr(std::string& record);

// Upper-cases record in place (cut or blank-padded to 132 columns) and
// fills the card's IC1, IC2 and NFLD from columns 1 to ncol.
void define(State& s, int ncol, std::string& record);

// Field ifld of card into value (its first maxlen columns blanked first;
// ijust 1 right-justifies in them, 2 left-justifies); istat 2 good, 1 bad.
void getwrd(State& s, int ifld, int kount, std::string_view card, int minlen, int maxlen,
            int ijust, std::string_view label, std::string& value, int& istat);

// Pathway of field 1: 1 to 6, 0 for none, -1 when blank or too long.
void fdpath(State& s, int kount, std::string_view record, int& ipth);

// Keyword of field 1: 1 to 40, 0 for none.
void fdkey(State& s, int kount, std::string_view record, int& key);

// Reads a real from the first nchar characters of text under an F
// descriptor of width nchar and as many decimals as follow the first
// point; iost the read status (0 good).
void readrl(State& s, std::string_view text, int nchar, float& rval, int& iost);

}  // namespace skyvan
