// The built-in table of automated surface (ASOS) stations: the station
// record, the table of 886 positions and its fill (initasoscomminfo).
// The records come from skyvan/framework/stations.txt, which the build reads,
// checks (read_station_file) and turns into constants; a position the
// file does not list holds no station and matches no lookup.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace skyvan {

inline constexpr int NSTATIONS = 886;

// Fields of a record, in their order.
enum StationField {
    F_CITY, F_STNNAME, F_NAMETAIL, F_STATE, F_WBAN, F_CALL4, F_CALL3, F_LAT, F_LON,
    F_COMMDATE, F_STNFLAG, F_AGENCY, F_ANEMHTFT, F_ANEMHTM, NFIELDS
};

// One station; character fields blank-filled to their widths. GIVEN has
// bit 1 << field set for each field the list knows; the others are blank
// or 0 and never read.
struct StationRecord {
    bool PRESENT = false;
    unsigned GIVEN = 0;
    std::string CITY, STNNAME, NAMETAIL, STATE;
    int WBAN = 0;
    std::string CALL4, CALL3;
    float LAT = 0.0F, LON = 0.0F;
    std::string COMMDATE, STNFLAG, AGENCY;
    float ANEMHTFT = 0.0F, ANEMHTM = 0.0F;
    bool operator==(const StationRecord&) const = default;
};

using StationTable = std::array<StationRecord, NSTATIONS>;

// Sets every record of the table to its built-in value, positions 1 to 886.
void initasoscomminfo(StationTable& asoscommdates);

// The records the table must hold unchanged at their positions, in the
// station file's layout.
inline constexpr std::array<std::string_view, 13> FIXED_STATIONS = {
    "1|ANCHORAGE|LAKE HOOD SEAPLANE BASE||AK|26491|PALH|LHD|61.17|-149.96|19980122|NO|FAA|33|10.05",
    "2|ANCHORAGE|MERRILL FIELD AIRPORT||AK|26409|PAMR|MRI|61.21|-149.85|19971015|NO|FAA|16|4.87",
    "3|ANCHORAGE|TED STEVENS ANCHORAGE INTERNATIONAL AIRPORT||AK|26451|PANC|ANC|61.17|-149.99|19980601|YES|NWS|26|7.92",
    "11|DEERING|DEERING AIRPORT||AK|26643|PADE|0Z0|66.06|-162.76|19980727|NO|FAA|-9|-9",
    "352|NEW IBERIA|?|?|LA|53915|KARA|ARA|?|?|19981105|?|?|?|7.92",
    "369|NORTH ADAMS|?|?|MA|53915|KAQW|AQW|?|?|19980505|?|?|?|10.05",
    "379|BALTIMORE|BALTIMORE DOWNTOWN||MD|93784|KDMH|DMH|39.28|-76.61|19980429|NO|NWS|0|0",
    "394|ALPENA|?|?|MI|94849|KAPN|APN|?|?|19950614|?|?|?|10.05",
    "395|ANN ARBOR|?|?|MI|94849|KARB|ARB|?|?|19960401|?|?|?|10.05",
    "585|PLATTSBURGH|PLATTSBURG INTERNATIONAL AIRPORT||NY|4742|KPBG|PBG|44.65|-73.46|20070618|NO|FAA|-9|-9",
    "715|WINNER|WINNER REGIONAL AIRPORT (SITE ID/LOCATION CHANGE) 7/5/20|07|SD|94990|KICR|ICR|43.39|-99.84|19970319|NO|"
    "FAA|-9|-9",
    "881|AGANA|GUAM INTERNATIONAL AIRPORT|||41415|PGUM|GUM|13.48|144.79|20000111|YES|NWS|-9|-9",
    "886|SAN JUAN|LUIS MUNOZ MARIN INTERNATIONAL AIRPORT|||11641|TJSJ|SJU|18.44|-66.00|19960501|YES|NWS|33|10.05"};

// A checked line of the station file: its line number, the position and
// the 14 field texts (trimmed; "?" for a value not known).
struct StationLine {
    int line = 0;
    int position = 0;
    std::array<std::string, NFIELDS> text;
    bool given(int f) const { return text[static_cast<std::size_t>(f)] != "?"; }
};

// Reads and checks the station file's text: the layout of every line, the
// records the table must hold unchanged at their positions, the order of
// the records that share a WBAN number, the heights in metres, the dates,
// and with all 886 positions the invariants of the whole list. False with
// error "line N: reason" (or a reason without a line) on the first fault.
bool read_station_file(std::string_view text, std::vector<StationLine>& lines, std::string& error);

}  // namespace skyvan
