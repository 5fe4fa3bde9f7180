/*
 * Splits a record into fields and fetches them by number. define must run first on the same
 * record: it leaves the field count and the 1-based, inclusive column bounds in s.card, and getwrd
 * cuts its text from those columns. The pathway and keyword lookups are built on getwrd and turn a
 * word into its number.
 */
#include "skyvan/framework/fields.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

// A short text is right-justified and a long one keeps its first w characters, so 5 in two columns
// is " 5".
std::string a_edit(std::string_view text, std::size_t w)
{
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

void lwrupr(std::string& record)
{
    const std::size_t n = std::min<std::size_t>(record.size(), IRECLN);
    for (std::size_t i = 0; i < n; ++i) {
        if (record[i] >= 'a' && record[i] <= 'z') record[i] = static_cast<char>(record[i] - 'a' + 'A');
    }
}

// Blanks and commas separate fields, and a run of them counts as one gap. XDATES 90/1/1 90/1/31
// gives columns 1 to 6, 8 to 13 and 15 to 21. The record itself is changed: it is set to IRECLN
// columns and put in upper case, quoted text included.
void define(State& s, int ncol, std::string& record)
{
    record.resize(IRECLN, ' ');
    lwrupr(record);
    Card& c = s.card;
    c.IC1.fill(0);
    c.IC2.fill(0);
    c.NFLD = 0;
    const int n = std::clamp(ncol, 0, IRECLN);
    int i = 1;
    auto at = [&](int col) { return record[static_cast<std::size_t>(col - 1)]; };
    auto delim = [&](int col) { return at(col) == ' ' || at(col) == ','; };
    while (i <= n) {
        if (delim(i)) {
            ++i;
            continue;
        }
        if (c.NFLD == NFLDMX) return;  // a 31st field: the rest is ignored
        const int f = c.NFLD++;
        // A quoted field may hold blanks and commas, and its bounds leave out the quotes. Without
        // a closing quote it runs to the record's end.
        if (at(i) == '"') {
            c.IC1[f] = i + 1;
            int j = i + 1;
            while (j <= n && at(j) != '"') ++j;
            c.IC2[f] = j <= n ? j - 1 : IRECLN;
            i = j + 1;
        } else {
            c.IC1[f] = i;
            int j = i;
            while (j <= n && !delim(j)) ++j;
            c.IC2[f] = j <= n ? j - 1 : IRECLN;
            i = j;
        }
    }
}

// On success the field stands in the first maxlen columns of value, blank-padded, with status 2.
// Failures are reported here and give status 1; the 0 set at the start is never the final status.
void getwrd(State& s, int ifld, int kount, std::string_view card, int minlen, int maxlen,
            int ijust, std::string_view label, std::string& value, int& istat)
{
    const std::string_view path = pathwd(s.pos.IPATH);
    auto fail = [&](std::string_view code, const std::string& text) {
        errhdl(s, kount, path, code, "GETWRD", text);
        istat = 1;
    };
    istat = 0;
    if (maxlen > 0) {
        if (value.size() < static_cast<std::size_t>(maxlen)) value.resize(static_cast<std::size_t>(maxlen), ' ');
        std::fill_n(value.begin(), maxlen, ' ');
    }
    const std::string lab = common::fit(label, 8);
    // The range test on ifld comes first and keeps the column arrays from being read outside their
    // bounds.
    const bool absent = ifld < 1 || ifld > NFLDMX || (s.card.IC1[ifld - 1] == 0 && s.card.IC2[ifld - 1] == 0);
    if (absent && minlen > 0) {
        std::string text(" ");
        text.append(a_edit(lab, 12)).append("(FIELD ").append(a_edit(std::to_string(ifld), 2));
        return fail("E00", text.append(") IS BLANK"));
    }
    if (minlen < 0) return fail("E00", " INTERNAL ERROR: MIN LEN INVALID FOR " + lab);
    if (maxlen < 1) return fail("E00", " INTERNAL ERROR: MAX LEN INVALID FOR " + lab);
    if (ijust != 1 && ijust != 2) return fail("E00", " INTERNAL ERROR: JUSTIFICATION INVALID FOR " + lab);
    if (absent) {  // an optional field that is not there: blanks
        istat = 2;
        return;
    }
    const int c1 = s.card.IC1[ifld - 1], c2 = s.card.IC2[ifld - 1];
    const int len = c2 - c1 + 1;
    std::string field;
    if (len > 0 && c1 >= 1) {
        const auto from = static_cast<std::size_t>(c1 - 1);
        if (from < card.size()) field = std::string(card.substr(from, static_cast<std::size_t>(len)));
        field.resize(static_cast<std::size_t>(len), ' ');
    }
    if (minlen <= len && len <= maxlen) {
        // Right justification shifts the text by the unused width: 6 characters in 8 columns start
        // at offset 2.
        const int start = ijust == 1 ? maxlen - len : 0;
        value.replace(static_cast<std::size_t>(start), field.size(), field);
        istat = 2;
        return;
    }
    // A field of the wrong length still leaves its leading characters in value, left-justified
    // whatever ijust asks for.
    value.replace(0, std::min<std::size_t>(field.size(), static_cast<std::size_t>(maxlen)),
                  field.substr(0, static_cast<std::size_t>(maxlen)));
    std::string text(" Field length incorrect on input image: (");
    text.append(a_edit(field, 12)).append("); Field No. = ").append(a_edit(std::to_string(ifld), 2));
    fail("E07", text);
}

// The result is -1 for a missing, overlong or blank word and 0 for one that names no pathway.
void fdpath(State& s, int kount, std::string_view record, int& ipth)
{
    std::string word(12, ' ');
    int st = 0;
    getwrd(s, 1, kount, record, 1, 12, 2, "PATHWAY ", word, st);
    if (st != 2 || common::is_blank(word)) {
        ipth = -1;
        return;
    }
    ipth = 0;
    for (int i = 1; i <= NPATH; ++i) {
        if (common::same(word, pathwd(i))) {
            ipth = i;
            return;
        }
    }
}

// Unlike fdpath, a word that cannot be fetched and one that is not known both give 0.
void fdkey(State& s, int kount, std::string_view record, int& key)
{
    std::string word(12, ' ');
    int st = 0;
    key = 0;
    getwrd(s, 1, kount, record, 2, 12, 2, "KEYWORD ", word, st);
    if (st != 2) return;
    for (int i = 1; i <= NKEYS; ++i) {
        // Keyword numbers without a name are passed over, so no word can match them.
        if (!keywrd(i).empty() && common::same(word, keywrd(i))) {
            key = i;
            return;
        }
    }
}

void readrl(State& s, std::string_view text, int nchar, float& rval, int& iost)
{
    if (nchar < 1 || nchar > 99) {  // the width does not fit the descriptor
        iost = static_cast<int>(platform::Status::bad_format);
        return;
    }
    const std::string_view t = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(nchar)));
    const std::size_t point = t.find('.');
    // The decimals are counted from the text, so the format suits the number: "  12.34" with nchar
    // 7 is read under (F7.2).
    const int d = point == std::string_view::npos ? 0 : static_cast<int>(t.size() - point - 1);
    std::string fmt("(F");
    fmt.append(std::to_string(nchar)).append(".").append(std::to_string(d)).append(")");
    iost = static_cast<int>(platform::read_internal(s.io.formats, t, fmt, {rval}));
}

}  // namespace skyvan
