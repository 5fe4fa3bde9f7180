// The decoders of the card-image and element archives that getsfc reads:
// CD-144 and VOKSA (the date part d144hd, the values d144lv and d028lv,
// with the overpunch digits cvg and clht and the precipitation kind
// sfcwxx), TD-3280 (the date part d3280h, the values d3280l), and the
// English-to-metric conversions they share.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "skyvan/framework/sfcfile.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// The overpunch positions of a CD-144 or VOKSA record: the characters
// and their values (0-9 a digit, 10-19 a digit with an 11- or 12-punch,
// -8888 "X" or "-", -9999 a blank, -99999 not decoded).
struct Overpunch {
    static constexpr int POSITIONS = 35;
    static constexpr int ABSENT = -9999, DASH = -8888, UNDECODED = -99999;
    std::array<char, POSITIONS> OVRPCH{};
    std::array<int, POSITIONS> SFOVR{};

    Overpunch()
    {
        OVRPCH.fill(' ');
        SFOVR.fill(UNDECODED);
    }
    char& ch(int pos) { return OVRPCH[static_cast<std::size_t>(pos - 1)]; }
    int& value(int pos) { return SFOVR[static_cast<std::size_t>(pos - 1)]; }
    int value(int pos) const { return SFOVR[static_cast<std::size_t>(pos - 1)]; }
};

// A message of the SURFACE pathway from routine modnam, its text written
// with fmt.
void sfsay(State& s, std::string_view modnam, long long key, std::string_view code, std::string_view fmt,
           std::initializer_list<platform::Value> items = {});

// A converted value x (-9999 when the conversion refused its input) held
// as the nearest integer to x * factor; the missing code for a refused
// input or a result out of all reason.
int held_value(float x, float factor, int missing);

// The value of one overpunch character.
int overpunch_value(char c);

// One sky-cover digit of position pos: the missing code for the absent
// value, an undecoded position or a value above 9; 10 for "X" or "-".
int cvg(const Overpunch& o, int pos, int absent, int missing);
// The ceiling of positions pos to pos + 2 (hundreds of feet) in tenths of
// kilometres: 300 for "X" or "-" first, the missing code for 888 or
// anything but three digits.
int clht(const Overpunch& o, int pos, int missing);
// Hundreds of feet in tenths of kilometres (through whole metres); the
// missing code for a negative height.
int tenths_km(float hundreds_ft, int missing);
// The precipitation kind of an 8-digit present-weather number: 1 liquid
// + 2 frozen.
int sfcwxx(int number);

// Knots to m/s, feet to whole metres (truncated), degrees Fahrenheit to
// Celsius, inches of mercury to millibars; -9999 for an input out of
// range.
float p2mmsc(float knots);
int p2mmtr(float feet);
float p2mcen(float fahrenheit);
float p2mmbr(float inches);

// The 5-character station id of a record (key its date key) taken as the
// run's first, or checked against it: 0 taken or equal, 1 the first is no
// number, 2 it differs from LOCATION's last five characters or from the
// first (each reported by routine modnam). Searches the commissioning
// table once.
int take_station(State& s, const std::string& id, long long key, std::string_view modnam);

// CD-144 and VOKSA date part: station (8 characters), 2-digit year,
// month, day, hour of rec; istat 0, 1 on a read failure, 2 on a station
// mismatch (reported). Sets the hour's ASOS flag.
void d144hd(State& s, std::string_view rec, std::string& station, int& iyear, int& imonth, int& iday, int& ihour,
            int& istat);
// The values of an 80-column CD-144 or a 28-column VOKSA record into row
// 1 of SFOBS; istat 1 on a read error (reported). key is the date key
// YYMMDD of the record.
void d144lv(State& s, std::string_view rec, int& istat, long long key);
void d028lv(State& s, std::string_view rec, int& istat, long long key);

// TD-3280 date part of the record's first 32 characters; istat as
// d144hd's.
void d3280h(State& s, std::string_view text, std::string& station, int& iyear, int& imonth, int& iday, int& istat);
// The values of a TD-3280 record added to the day in SFOBS rows 1-24 (row
// hour + 1); istat 1 on a read error, more than 30 values or an hour
// outside 00-23 (reported).
void d3280l(State& s, std::string_view rec, int& istat, long long key);

}  // namespace skyvan
