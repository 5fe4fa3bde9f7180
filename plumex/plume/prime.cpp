// Building-downwash constants and the debug formats of its routines.
#include "plumex/plume/prime.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "plumex/framework/debug_formats.hpp"

namespace plumex {

// Fills State::prime with the building-downwash constants and parsed debug formats, and writes
// debug records with those formats. prime1 has prime_formats parse the text table into FMT, one
// slot per PrimeFormat value, and prm_rec later uses the same value as its index. A record raised
// while its slot is still null is dropped silently, so prime1 has to run before debug output is
// expected.
void numpr1(State& s)
{
    Prime& p = s.prime;
    p.GRAVI = 9.80616;
    p.ZMIN = 0.001;
    p.DS = 1.0;
    p.NSTEP = 1;
    p.SLAST = 5000.0;
    p.RP = 9.1e-11;
    p.ADIA = 0.00977;
}

void prime1(State& s)
{
    Prime& p = s.prime;
    p.AFAC = 1.3;
    p.XBYRMAX = 15.0;
    p.WIZ0 = 0.06;
    p.WIY0 = 0.08;
    p.WFZ = 1.7;
    p.WFY = 1.7;
    p.DUA_UA = 0.7;
    p.XDECAY = 2.0 / 3.0;
    // The reciprocal of XDECAY (1 / (2/3) = 1.5), held separately; the two must be changed
    // together.
    p.XDECAYI = 1.5;
    prime_formats(s);
}

namespace {

using F = PrimeFormat;

// The length comes from F::count and a row's position is its index in FMT, so a new enumerator
// needs a row at the same place here. The item types passed to prm_rec must suit the row's edit
// descriptors.
constexpr std::array<std::pair<F, std::string_view>, static_cast<int>(F::count)> format_texts{{
    {F::blank, "(' ')"},
    {F::empty, "()"},
    {F::a, "(1X,A)"},
    {F::ai, "(1X,A,1X,I0)"},
    {F::ar, "(1X,A,1X,G24.16)"},
    {F::arr, "(1X,A,2(1X,G24.16))"},
    {F::arrr, "(1X,A,3(1X,G24.16))"},
    {F::ara, "(1X,A,1X,G24.16,1X,A)"},
    {F::alii, "(1X,A,1X,L1,2(1X,I0))"},
    {F::dfsn3, "(1x,a,2x,3(f14.5,2x))"},
    {F::wak_head, "(/4x,'I',9x,'XWAK',6x,'SZWAK',6x,'SYWAK',6x,'DRWAK',/)"},
    {F::wak_row, "(i5,3x,4(f10.4,1x))"},
    {F::cav_head, "(/4x,'I',9x,'XCAV',6x,'SZCAV',6x,'SYCAV',/)"},
    {F::cav_row, "(i5,3x,3(f10.4,1x))"},
    {F::fqc3, "(a,2x,3(f12.5,2x))"},
    {F::fqcn, "(a,2x,f12.5,I14,2x,f12.5)"},
    {F::fqc2, "(a,2x,2(f12.5,2x))"},
    {F::ds_reset, "(1x,a,3(f12.4,2x))"},
    {F::step_head, "('   NNP       X      Y      Z      R      U     V      W     USC     PHI"
                   "    DEN   TP     UA     RA    TA      DUDZ    DPDZ   DZDS   DYDS IPOS DELTAZ')"},
    {F::step_row, "(1x,i5,f9.2,3f7.2,4f7.2,f8.4,f6.3,f7.2,f6.2,f7.3,f7.2,f8.3,f8.3,2f7.3,i5,f7.3)"},
    {F::entry4, "(1x,a,4(f12.5,2x))"},
    {F::entry3, "(1x,a,3(f12.5,2x))"},
    {F::entry2, "(1x,a,2(f12.5,2x))"},
    {F::tr_head, "(/4x,'I',10x,'XTR',8x,'YTR',8x,'ZTR',8x,'RTR',8x,'sz?'/)"},
    {F::tr_row, "(i5,3x,5(f10.4,1x))"},
    {F::dbg_head, "('     XB      X      Z   Hwake   Hcav    Sz     S',"
                  "'y    Ufac  dUfac  R->Sz  dRdx  Pos  Szcav  Sycav')"},
    {F::dbg_row, "(1x,7f7.1,2f7.3,f7.1,f7.3,i4,2f7.1)"},
    {F::aiaiai, "(1X,A,1X,I0,1X,A,1X,I0,1X,A,1X,I0)"},
}};
// A misplaced row would make prm_rec print with another record's layout, so the order is checked
// when compiling.
static_assert(in_enum_order(format_texts));

}  // namespace

void prime_formats(State& s) { parse_formats(s, format_texts, s.prime.FMT); }

void prm_rec(const State& s, Sink& sink, int unit, PrimeFormat f, std::initializer_list<platform::Value> items)
{
    const auto k = static_cast<std::size_t>(f);
    // The range test also stops F::count, which is one past the last slot.
    if (k >= s.prime.FMT.size() || s.prime.FMT[k] == nullptr) return;
    // The span only views the caller's list, whose storage ends with the calling expression, so it
    // must not be kept beyond that.
    platform::ignore(sink.record(unit, *s.prime.FMT[k], std::span<const platform::Value>(items.begin(), items.size())),
                     "a debug format of the program's own; the flush checks the write");
}

}  // namespace plumex
