// The first-day listing of the met data and the sampled met files.
#include "plumex/met/metdat.hpp"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/format.hpp"
#include "plumex/framework/debug_formats.hpp"
#include "plumex/framework/header.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/met/metrec.hpp"

namespace plumex {

namespace {

enum class L : int {
    // The first-day listing.
    title,
    files,
    stations,
    scalar_title,
    deposition_heads,
    heads,
    deposition_hour,
    hour,
    profile_title,
    profile_heads,
    level,
    top_note,
    // The sampled met files.
    sampled_surface_title,
    sampled_start,  // the start hour and the interval, one line each
    sampled_surface_files,
    sampled_stations,
    sampled_surface_heads,
    sampled_profile_title,
    sampled_profile_files,
    sampled_profile_heads,
    sampled_hour,
    sampled_level,
    count
};

constexpr std::array<std::pair<L, std::string_view>, static_cast<int>(L::count)> LIST_TEXTS{{
    {L::title, "(/36X,'*** UP TO THE FIRST 24 HOURS OF ','METEOROLOGICAL DATA ***'/)"},
    {L::files,
     "(3X,'Surface file:   ',A80,3X,'Met Version: ',A6,/,3X,'Profile file:   ',A80,/,"
     "3X,'Surface format: ',A105,/,3X,'Profile format: ',A105)"},
    {L::stations,
     "(3X,'Surface station no.: ',I8,18X,'Upper air station no.: ',I8/18X,'Name: ',A40,3X,"
     "'Name: ',A40/18X,'Year: ',I6,37X,'Year: ',I6)"},
    {L::scalar_title, "(/' First 24 hours of scalar data')"},
    {L::deposition_heads,
     "(' YR',' MO',' DY',' HR','     H0','     U*','     W*','  DT/DZ',' ZICNV',' ZIMCH',"
     "'  M-O LEN','  Z0 ','BOWEN','  ALB','  REF WS','   WD','   HT','  REF TA','  HT',"
     "' IPCOD',' PRATE','  RH',' SFCP',' CCVR'/66('- '))"},
    {L::heads,
     "(' YR',' MO',' DY',' JDY',' HR','     H0','     U*','     W*','  DT/DZ',' ZICNV',"
     "' ZIMCH','  M-O LEN','    Z0','  BOWEN',' ALBEDO','  REF WS','   WD','     HT',"
     "'  REF TA','     HT',/61('- '))"},
    {L::deposition_hour,
     "(1X,3(I2.2,1X),I2.2,1X,F6.1,1X,3(F6.3,1X),2(F5.0,1X),F8.1,3F5.2,1X,F7.2,1X,F5.0,"
     "1X,F4.0,1X,F6.1,1X,F4.0,I3,F7.2,F6.0,F6.0,I3)"},
    {L::hour,
     "(1X,3(I2.2,1X),I3,1X,I2.2,1X,F6.1,1X,3(F6.3,1X),2(F5.0,1X),F8.1,1X,F5.2,1X,"
     "2(F6.2,1X),F7.2,1X,F5.0,3(1X,F6.1))"},
    {L::profile_title, "(//,' First hour of profile data')"},
    {L::profile_heads,
     "(' YR',' MO',' DY',' HR',' HEIGHT',' F','  WDIR','    WSPD',' AMB_TMP',' sigmaA',"
     "'  sigmaW','  sigmaV')"},
    {L::level, "(1X,4(I2.2,1X),F6.1,1X,I1,1X,F5.0,1X,F7.2,1X,F7.1,1X,F6.1,1X,F7.2,1X,F7.2)"},
    {L::top_note, "(/' F indicates top of profile (=1) or below (=0)')"},
    {L::sampled_surface_title,
     "(/1X,'*** SUMMARY OF THE SAMPLED SURFACE ',"
     "'METEOROLOGICAL DATA USED WITH THE SCIM OPTION ***'/)"},
    {L::sampled_start, "(A,1x,I3)"},
    {L::sampled_surface_files, "(1X,'Surface file:   ',A80,/,1X,'Surface format: ',A105)"},
    {L::sampled_stations,
     "(1X,'SURFACE STATION NO.: ',I6,20X,'UPPER AIR STATION NO.: ',I6/16X,'NAME: ',A40,3X,"
     "'NAME: ',A40/16X,'YEAR: ',I6,37X,'YEAR: ',I6/)"},
    {L::sampled_surface_heads,
     "(' YR',' MO',' DY',' HR','     H0','     U*','     W*','  DT/DZ',' ZICNV',' ZIMCH',"
     "'  M-O LEN','   Z0 ','BOWEN','  ALB','  REF WS','   WD','   HT','  REF TA','  HT',"
     "' IPCOD',' PRATE','  RH',' SFCP',' CCVR'/66(' -'))"},
    {L::sampled_profile_title,
     "(/1X,'*** SUMMARY OF THE SAMPLED PROFILE ',"
     "'METEOROLOGICAL DATA USED WITH THE SCIM OPTION ***'/)"},
    {L::sampled_profile_files, "(1X,'Profile file:   ',A80,/,1X,'Profile format: ',A105)"},
    {L::sampled_profile_heads,
     "(' YR',' MO',' DY',' HR',' HEIGHT',' F','  WDIR','    WSPD',' AMB_TMP',' sigmaA',"
     "'  sigmaW',/29(' -'))"},
    // The final F7.3 takes no value: the line ends after the cloud cover.
    {L::sampled_hour,
     "(1X,3(I2.2,1X),I2.2,1X,F6.1,1X,3(F6.3,1X),2(F5.0,1X),F8.1,1X,F5.3,2F5.2,1X,F7.2,1X,"
     "F5.0,1X,F4.0,1X,F6.1,1X,F4.0,I3,F7.2,F6.0,F6.0,I3,F7.3)"},
    {L::sampled_level, "(1X,4(I2.2,1X),F6.1,1X,I1,1X,F5.0,1X,F7.2,1X,F7.1,1X,F6.1,1X,F7.2)"},
}};

static_assert(in_enum_order(LIST_TEXTS));

constexpr int LISTED_HOURS = 24;
constexpr int LEVELS_ON_THE_PAGE = 10;  // a profile of more starts a page
constexpr double MISSING_TEMPERATURE = -999.0;

// The 24 surface values of an hour, kept while the read-ahead uses them.
constexpr std::array<int Met::*, 6> SURFACE_INTEGERS = {&Met::IYEAR, &Met::IMONTH, &Met::IDAY,
                                                        &Met::IHOUR, &Met::IPCODE, &Met::NCLOUD};
constexpr std::array<double Met::*, 18> SURFACE_REALS = {
    &Met::SFCHF,  &Met::USTAR, &Met::WSTAR, &Met::VPTGZI, &Met::ZICONV, &Met::ZIMECH,
    &Met::OBULEN, &Met::SFCZ0, &Met::BOWEN, &Met::ALBEDO, &Met::UREF,   &Met::WDREF,
    &Met::UREFHT, &Met::TA,    &Met::TREFHT, &Met::PRATE, &Met::RH,     &Met::SFCP};

struct KeptHour {
    std::array<int, SURFACE_INTEGERS.size()> i{};
    std::array<double, SURFACE_REALS.size()> r{};

    explicit KeptHour(const Met& m)
    {
        for (std::size_t k = 0; k < i.size(); ++k) i[k] = m.*SURFACE_INTEGERS[k];
        for (std::size_t k = 0; k < r.size(); ++k) r[k] = m.*SURFACE_REALS[k];
    }
    void restore(Met& m) const
    {
        for (std::size_t k = 0; k < i.size(); ++k) m.*SURFACE_INTEGERS[k] = i[k];
        for (std::size_t k = 0; k < r.size(); ++k) m.*SURFACE_REALS[k] = r[k];
    }
};

// One write of the listing format f on unit; its status.
platform::Status write(State& s, int unit, L f, std::initializer_list<platform::Value> items = {})
{
    std::vector<const platform::Format*>& fmt = s.met.LSTFMT;
    if (fmt.empty()) parse_formats(s, LIST_TEXTS, fmt);
    if (const platform::Format* p = fmt[static_cast<std::size_t>(f)]) {
        return s.io.write(unit, *p, std::span<const platform::Value>(items.begin(), items.size()));
    }
    return platform::Status::ok;
}

// The same write, its failure recorded on the unit (platform::Io::put).
void put(State& s, int unit, L f, std::initializer_list<platform::Value> items = {})
{
    platform::ignore(write(s, unit, f, items), "recorded on the unit");
}

// A year as the listings show it: two digits.
int two_digit(int year) { return year > 99 ? year % 100 : year; }

// The hour held in the surface values, with jday as its day of the year.
void list_hour(State& s, int unit, bool deposition, int jday)
{
    const Met& m = s.met;
    const int yr = two_digit(m.IYEAR);
    if (deposition) {
        put(s, unit, L::deposition_hour,
            {yr,       m.IMONTH, m.IDAY,   m.IHOUR, m.SFCHF,  m.USTAR,  m.WSTAR, m.VPTGZI,
             m.ZICONV, m.ZIMECH, m.OBULEN, m.SFCZ0, m.BOWEN,  m.ALBEDO, m.UREF,  m.WDREF,
             m.UREFHT, m.TA,     m.TREFHT, m.IPCODE, m.PRATE, m.RH,     m.SFCP,  m.NCLOUD});
    } else {
        put(s, unit, L::hour,
            {yr,       m.IMONTH, m.IDAY,   jday,    m.IHOUR, m.SFCHF,  m.USTAR, m.WSTAR,
             m.VPTGZI, m.ZICONV, m.ZIMECH, m.OBULEN, m.SFCZ0, m.BOWEN, m.ALBEDO, m.UREF,
             m.WDREF,  m.UREFHT, m.TA,     m.TREFHT});
    }
}

// The surface values of the record just read (st the read's status).
platform::Status values_of_record(State& s, platform::Status st, int& jday)
{
    if (!platform::ok(st)) return st;
    return read_surface_values(s, jday) == SurfaceValues::ok ? platform::Status::ok
                                                             : platform::Status::bad_value;
}

// The next hour of the surface file into the surface values. Blank
// records are passed over, and so is the header repeated after the last
// hour of a year, as the hour reader passes them over.
platform::Status next_hour(State& s, int& jday)
{
    const Met& m = s.met;
    const int unit = s.fil.MFUNIT;
    const bool year_end = m.IMONTH == 12 && m.IDAY == 31 && m.IHOUR == 24;
    platform::Status st = read_value_record(s, unit);
    if (platform::ok(st) && year_end && is_header_record(m.METREC)) st = read_value_record(s, unit);
    return values_of_record(s, st, jday);
}

// The surface file back after its first data record, which the surface
// values hold again.
platform::Status put_back(State& s)
{
    const int unit = s.fil.MFUNIT;
    int jday = 0;
    platform::Status st = s.io.units.rewind(unit);
    if (platform::ok(st)) st = read_met_record(s, unit);  // the header
    if (platform::ok(st)) st = read_met_record(s, unit);
    return values_of_record(s, st, jday);
}

void first_profile_hour(State& s, int unit)
{
    const Met& m = s.met;
    if (m.NPLVLS > LEVELS_ON_THE_PAGE) header(s, unit);
    if (m.NPLVLS > 0) {
        put(s, unit, L::profile_title);
        put(s, unit, L::profile_heads);
    }
    const int yr = two_digit(m.KYEAR);
    for (std::size_t i = 0; i < static_cast<std::size_t>(m.NPLVLS); ++i) {
        put(s, unit, L::level,
            {yr, m.KMONTH, m.KDAY, m.KHOUR, m.PFLHT[i], m.IFLAG[i], m.PFLWD[i], m.PFLWS[i],
             m.PFLTA[i], m.PFLSA[i], m.PFLSW[i], m.PFLSV[i]});
    }
    put(s, unit, L::top_note);
}

// The start hour and interval lines and the empty line after them.
void sampling_lines(State& s, int unit)
{
    put(s, unit, L::sampled_start, {" Start Hr: ", s.met.IFIRSTHR});
    put(s, unit, L::sampled_start, {" Interval: ", s.met.NREGINT});
    s.io.put_text(unit, "\n");
}

void sampled_stations(State& s, int unit)
{
    const Met& m = s.met;
    put(s, unit, L::sampled_stations,
        {m.IDSURF, m.IDUAIR, m.SFNAME.view(), m.UANAME.view(), m.ISYEAR, m.IUYEAR});
}

void sampled_header_pages(State& s)
{
    const Met& m = s.met;
    const int su = s.fil.ISUNIT, pu = s.fil.IPUNIT;
    put(s, su, L::sampled_surface_title);
    sampling_lines(s, su);
    put(s, su, L::sampled_surface_files, {m.METINP.view(), m.METFRM.view()});
    sampled_stations(s, su);
    put(s, su, L::sampled_surface_heads);

    put(s, pu, L::sampled_profile_title);
    sampling_lines(s, pu);
    put(s, pu, L::sampled_profile_files, {m.PROINP.view(), m.PROFRM.view()});
    sampled_stations(s, pu);
    put(s, pu, L::sampled_profile_heads);
}

}  // namespace

void metdat(State& s, int unit)
{
    Met& m = s.met;
    const Record r(s, "METDAT");
    // A read error stops the run with the file where it stopped; the hour
    // keeps its own values all the same, so that nothing else of it goes
    // wrong before the hour loop stops. Its message carries the line of
    // the record that did not read, numbered as the hour reader numbers
    // its records (the first hour's is the hour's line).
    const KeptHour first(m);
    const auto read_error = [&](int record) {
        const int line = s.rs.ILINE;
        s.rs.ILINE = line + record - 1;
        r.fatal("510", "SURFFILE");
        s.rs.ILINE = line;
        first.restore(m);
    };

    header(s, unit);
    put(s, unit, L::title);
    put(s, unit, L::files,
        {m.METINP.view(), s.hdr.C_METVER.view(), m.PROINP.view(), m.METFRM.view(), m.PROFRM.view()});
    put(s, unit, L::stations, {m.IDSURF, m.IDUAIR, m.SFNAME.view(), m.UANAME.view(), m.ISYEAR, m.IUYEAR});
    put(s, unit, L::scalar_title);
    const bool deposition = deposition_run(s);
    put(s, unit, deposition ? L::deposition_heads : L::heads);

    // The hours from the first on; the record after the 24th is read but
    // not listed.
    int jday = m.JDAY;
    for (int n = 1; n <= LISTED_HOURS; ++n) {
        list_hour(s, unit, deposition, jday);
        const platform::Status st = next_hour(s, jday);
        if (st == platform::Status::end_of_file) break;
        if (!platform::ok(st)) {
            read_error(n + 1);
            return;
        }
    }
    if (!platform::ok(put_back(s))) {
        read_error(1);
        return;
    }
    first_profile_hour(s, unit);
}

void metsum(State& s)
{
    const Met& m = s.met;
    if (m.ILINE == m.IFIRSTHR) sampled_header_pages(s);
    platform::Status st = write(s, s.fil.ISUNIT, L::sampled_hour,
        {m.IYEAR,  m.IMONTH, m.IDAY,   m.IHOUR,  m.SFCHF, m.USTAR,  m.WSTAR, m.VPTGZI,
         m.ZICONV, m.ZIMECH, m.OBULEN, m.SFCZ0,  m.BOWEN, m.ALBEDO, m.UREF,  m.WDREF,
         m.UREFHT, m.TA,     m.TREFHT, m.IPCODE, m.PRATE, m.RH,     m.SFCP,  m.NCLOUD});
    for (std::size_t i = 0; i < static_cast<std::size_t>(m.NPLVLS); ++i) {
        const double t = m.PFLTA[i] == MISSING_TEMPERATURE ? MISSING_TEMPERATURE : m.PFLTA[i] - 273.16;
        const platform::Status level = write(s, s.fil.IPUNIT, L::sampled_level,
            {m.KYEAR, m.KMONTH, m.KDAY, m.KHOUR, m.PFLHT[i], m.IFLAG[i], m.PFLWD[i], m.PFLWS[i], t,
             m.PFLSA[i], m.PFLSW[i]});
        if (platform::ok(st)) st = level;
    }
    // A refused write (the header pages' too: a unit that refused one
    // refuses every later write) stops the run; nothing more is written.
    if (!platform::ok(st)) {
        Record(s, "METSUM").fatal("520", "SCIMBYHR");
        s.opt.SCIMOUT = false;
    }
}

}  // namespace plumex
