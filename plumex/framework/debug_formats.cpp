// The record formats of the model's debug records.
#include "plumex/framework/debug_formats.hpp"

namespace plumex {

namespace {

using F = DebugFormat;

// The formats follow Fortran rules, and their widths depend on each other. Background rows skip
// the columns they lack so that their two values fall under the last two of the source row. In
// arm2_source the five values start after 47 columns and take 13 each, so the fourth starts after
// 47 + 3*13 = 86; arm2_background uses 33 columns, a 10-character name and a skip of 43, also 86.
// The OLM and PVMRM pairs work the same way, so a changed width or an added value in a source row
// needs a new skip in its background row.
constexpr std::array<std::pair<F, std::string_view>, static_cast<int>(F::count)> format_texts{{
    {F::ibl_values, "(5X,A,F7.2,' m/s; ',A,F7.2,' m/s; ',A,F7.2,' m/s.')"},
    {F::ibl_initial, "(/,5X,'Initial effective parameters ','for the ',A,'plume:')"},
    {F::ibl_penetration, "(/,5X,'Penetration fraction = ',F6.3)"},
    {F::ibl_layer,
     "(/,5X,A,A,I3,/,5X,'Height of plume center of mass = ',F6.1,"
     "' m; Sigma-z estimate = ',F11.1,' m',/,5X,'Receptor height = ',F6.1,' m',/,"
     "5X,'New ','effective parameters are averaged between ',F6.1,' and ',F6.1,' meters.')"},
    {F::ibl_heading, "(5X,'Effective parameters for ',A,'plume:')"},
    {F::vdp_ra, "(/,1X,'RA (s/m)    = ',E12.6)"},
    {F::vdp_rd, "(1X,'RD (s/m)    = ',20(E12.6,2X))"},
    {F::vdp_vd, "(1X,'VDEP (m/s)  = ',20(E12.6,2X))"},
    {F::vdp_method1, "(1x,i8,1x,i6,2x,i3,'  METHOD_1 ',4(2x,e12.6))"},
    {F::vdp_method2, "(1x,i8,1x,i6,4x,'-  METHOD_2 ',4(2x,e12.6))"},
    {F::vdp_gas, "(1x,i8,1x,i6,4(2x,e12.6))"},
    {F::scav_inputs,
     "(/,1X,'SUBR. SCAVRAT -- Inputs',/,1X,'IPCODE = ',I8,/,1X,'PRATE  = ',E12.6,/,1X,"
     "'TA     = ',E12.6,/,1X,'NPD    = ',I8)"},
    {F::scav_results, "(/,1X,'SUBR. SCAVRAT -- Results')"},
    {F::scav_gas, "(1X,'GSCVRT (1/s)= ',E12.6)"},
    {F::scav_rate, "(1X,'PSCVRT (1/s)= ',20(E12.6,2X))"},
    {F::scav_eff, "(1X,'COLL. EFF.  = ',20(E12.6,2X))"},
    {F::scav_washout, "(1X,'WASHOUT COEF= ',20(E12.6,2X))"},
    {F::date8, "(I8.8)"},
    {F::initial_rise,
     "(/,5X,'INITIAL PLUME RISE ESTIMATE:  DELH = ',F6.1,' M; Uplume = ',F5.2,"
     "' M/S; DTHDZ = ',F7.4,' DEG K/M')"},
    {F::rise_pass,
     "(/,5X,'OPTH2 ITER. #',I1,': OLD DELH = ',F6.1,' M; NEW DELH = ',F6.1,"
     "' M; MET LEVEL = ',F6.1,' M; NEW Upl = ',F5.2,' M/S; NEW DTHDZ = ',F7.4,' K/M')"},
    {F::final_rise_failed,
     "(/,5X,'PLUME RISE ITERATION FAILED TO CONVERGE; ',' PLUME RISE SET AT ',F6.1,' METERS.',/)"},
    {F::rise_failed,
     "(/,5X,'OPTH2 ITERATION FAILED TO CONVERGE; PLUME',' RISE SET AT ',F6.1,' METERS.',/)"},
    {F::hour_header,
     "(/,72('*'),//,5X,'YR/MN/DY/HR: ',I8,//,5X,'Height assigned to midpoint of ',"
     "'well-mixed layer for effective parameters = ',F6.1,' meters.',/)"},
    {F::effective_set_up,
     "(5X,'For effective parameter calculations: ','\"Final\"',' plume rise = ',G14.6,"
     "' m; Distance to final ','rise = ',G14.6,' m',/,5X,'Distance to well-mixed ',"
     "'state = ',G14.6,' m;',/,5X,'\"Effective\"',' flow vector = ',F6.2)"},
    {F::psrdeb_head,
     "(20('===='),//,' YR/MN/DY/HR:  ',I8,//,8X,'<----------------- SOURCE INFORMATION ---------',"
     "'------> FINAL PLUME',/,' SOURCE   QS    TS      VS     DS   BUOY FLUX  MOM FLUX  ',"
     "' HS      RISE',/,'   #    (G/S)   (K)    (M/S)   (M)   (M4/S3)    (M4/S2)  ',"
     "' (M)      (M)',/)"},
    {F::psrdeb_source,
     "(I4,F9.1,F7.1,F7.2,F7.2,F10.1,2X,F9.1,F6.1,F9.1,//,2X,'VARIABLES AT ',T21,"
     "'HEIGHT   WDIR   ','USCAL  URISE  SIGV   SIGW   DTHDZ ',/,2X,'STACK HEIGHT:',T21,"
     "'  (M)    (DEG)  (M/S)  (M/S)  (M/S)  (M/S) (DEG/M)',/)"},
    {F::psrdeb_met, "(19X,F7.1,F7.0,F8.2,2F7.2,F7.2,F8.4,/)"},
    {F::meander_qorval,
     "(/,'QORVAL(ITYP) = FRAN*QORPAN(ITYP) + (1.-FRAN)','*QORPLM(ITYP)',/,/,"
     "'PANCAKE/MEANDER COMPONENT, QORPAN(ITYP) = ',G16.8,/,"
     "'COHERENT PLUME COMPONENT,  QORPLM(ITYP) = ',G16.8,/,"
     "'MEANDER FACTOR, FRAN = ',G16.8,/,'RESULTANT CONC, QORVAL(ITYP) = ',G16.8,/,/)"},
    {F::meander_hrval,
     "(/,'HRVAL(ITYP) = FRAN*QORPAN(ITYP) + (1.-FRAN)','*QORPLM(ITYP)',/,/,"
     "'PANCAKE/MEANDER COMPONENT, QORPAN(ITYP) = ',G16.8,/,"
     "'COHERENT PLUME COMPONENT,  QORPLM(ITYP) = ',G16.8,/,"
     "'MEANDER FACTOR, FRAN = ',G16.8,/,'RESULTANT CONC, HRVAL(ITYP) = ',G16.8,/,/)"},
    {F::component_source, "(//,'SRCID: ', A8)"},
    {F::component_head, "(A,3F7.2)"},
    {F::type_conc,
     "(/,' ITYP = ',I1,'  CONC',/,' ADJ     = ',G16.8,/,' FOPT    = ',G16.8,/,"
     "' CWRAP   = ',G16.8,/,' CLIFT   = ',G16.8,/,' D       = ',G16.8,/,"
     "' QOROUT(ITYP) = ',G16.8)"},
    {F::type_depos,
     "(/,' ITYP = ',I1,'  DEPOS',/,' ADJ     = ',G16.8,/,' VDINP   = ',G16.8,/,"
     "' DRYFLUX = ',G16.8,/,' WETFLUX = ',G16.8,/,' QOROUT(ITYP) = ',G16.8)"},
    {F::type_ddep,
     "(/,' ITYP = ',I1,'  DDEP',/,' ADJ     = ',G16.8,/,' VDINP   = ',G16.8,/,"
     "' DRYFLUX = ',G16.8,/,' QOROUT(ITYP) = ',G16.8)"},
    {F::type_wdep,
     "(/,' ITYP = ',I1,'  WDEP',/,' ADJ     = ',G16.8,/,' ZSUBP   = ',G16.8,/,"
     "' PRATE   = ',G16.8,/,' WETFLUX = ',G16.8,/,' QOROUT(ITYP) = ',G16.8)"},
    {F::blank, "( 1X )"},
    {F::receptor,
     "('  REC   REC-X    REC-Y    REC-Z    HILLHT  FLAGPL    ',"
     "'DEL-X   DEL-Y  DEL-Z   HCRIT   PHEE  FOPT  DECAY   CWRAP ',"
     "'     CLIFT      QORVAL    PRMVAL',/,"
     "'    #    (M)      (M)      (M)      (M)     (M)       (M)   ',"
     "'  (M)    (M)     (M)                       (UG/M3)    ','(UG/M3)    (UG/M3)',//,"
     "I5,F9.1,F10.1,F8.1,F9.1,F8.1,F10.1,F8.1,F7.1,F7.1,F7.3,F6.3,F7.3,4E11.4,/)"},
    {F::plume_head,
     "('   PLUME   PART.  SOURCE  PLUME  <----- SIGMA-Y TERMS --',"
     "'--->   GAUSS.     <--------- SIGMA-Z TERMS -------->   GAUSS.',/,"
     "' COMPONENT PEN.     Q     HEIGHT  AMB.  DOWNW.  BUOY.  TO',"
     "'TAL   HORIZ.      AMB.  DOWNW.  BUOY.  SURF.  TOTAL   VERT.  ','       CHI ',/,"
     "'   TYPE    FRAC.   (G/S)   (M)    (M)    (M)     (M)    ',"
     "'(M)    TERM        (M)    (M)     (M)    (M)    (M)    TERM ','       (UG/M3)')"},
    {F::gaussian_row, "(' GAUSSIAN ',F6.3,F9.2,F7.1,4F7.1,E11.4,2X,5F7.1,E11.4,E12.4)"},
    {F::first_row, "(A,F6.3,F9.2,F7.1,4F7.1,13X,5F7.1)"},
    {F::second_row, "(A,6X,F9.2,F7.1,4F7.1,E11.4,2X,5F7.1,E11.4,E12.4)"},
    {F::penetrated_row, "(' PENETRATE',F6.3,F9.2,F7.1,4F7.1,E11.4,2X,3F7.1,7X,F7.1,E11.4,E12.4,/)"},
    {F::met_hour,
     "(1X,80('-'),//,'  SURFACE AND PROFILE MET DATA:',/,T48,'MONIN-     SFC',/,T17,"
     "'MIXING   TEMP                  OBUKHOV   ROUGH.',/,T17,"
     "'HEIGHT   @ HS    U*      W*    LENGTH    LENGTH    THSTAR',/,'  YR  MO DA HR',"
     "'    (M)    (K)   (M/S)   (M/S)    (M)       (M)',//,"
     "1X,I4,3I3,2X,F6.1,2X,F5.1,1X,F6.3,1X,F7.3,2X,F7.1,3X,F7.3,3X,F7.4///,"
     "' <--AVG: SFC TO ZI---> <--------VALUE AT ZI-------->',/,"
     "'   U    SIG-V  SIG-W      U    SIG-V  SIG-W   VPTG',/,"
     "' (M/S)  (M/S)  (M/S)    (M/S)  (M/S)  (M/S)   (K/M)',//,"
     "1X,F5.2,2(2X,F5.2),3X,F5.2,2X,F5.2,2X,F5.2,1X,F7.4,//)"},
    {F::met_grid_head,
     "(5X,' GRID     WIND    WIND                    POT.',/,"
     "5X,'HEIGHT    DIR.    SPEED   SIG-V   SIG-W   TEMP.','  VPTG',/,"
     "5X,' (M)     (DEG)    (M/S)   (M/S)   (M/S)    (K)  ',' (K/M)',/)"},
    {F::met_grid_row, "(I4,F7.1,2X,F6.1,2X,F7.2,1X,F7.2,1X,F7.2,1X,F6.2,1X,F9.6)"},
    {F::met_effective_head,
     "(//,1X,'            <-STABLE/DIRECT EFF. VALUES-> ',"
     "'<-INDIRECT EFF. VALUES-> <-PENETRATED EFF. VALUES->',/,"
     "' RECEPT  DIST.    U    SIG-V  SIG-W   ',"
     "'       U    SIG-V  SIG-W          U    SIG-V  SIG-W',/)"},
    {F::met_stable, "(I5,1X,I7,1X,3(2X,F5.2))"},
    {F::met_penetrated, "(I5,1X,I7,1X,54X,3(2X,F5.2))"},
    {F::met_direct, "(I5,1X,I7,1X,2(3(2X,F5.2),6X))"},
    {F::met_all, "(I5,1X,I7,1X,3(3(2X,F5.2),6X))"},
    {F::area_head,
     "(/1x,'AREA Debug Sub_AREAIN:   YYMMDDHH = ',I8.8,//1x,A12,' kside= ',i3,//"
     "'  I          UVERT           VVERT')"},
    {F::area_vertex, "(1x,i2,2(2x,f15.6))"},
    {F::area_vn_range, "(' VNMIN= ',f15.6,'; VNMAX= ',f15.6,'; QGO= ',l2/)"},
    {F::area_cases, "(I5,I7,I6)"},
    {F::acalc_hour, "(/'AREA Debug Sub_ACALC: ',2x,'YYMMDDHH = ',I8.8)"},
    {F::acalc_receptor, "(/1x,'SRCID= ', A12,'  IREC=',I7,/)"},
    {F::acalc_event, "(/1x,'SRCID= ', A12,'  IEVT=',I7,/)"},
    {F::ardist_range, "(A,2F15.6)"},
    {F::ardist_vertex, "(a,i4,2(2x,F15.6))"},
    {F::bl_no_convergence, "(/,5X,'Buoyant Line iteration fails to converge',' for receptor',I6,', conc. =',F13.6)"},
    {F::bl_failures, "(/,5X,'Buoyant Line iterations for all',' receptors fails for ',I8,'th time' )"},
    {F::pit_heading,
     "(' SYSTEM        X1        Y1        X2        Y2','        X3        Y3        X4        Y4'/"
     "' ---------  -------- ---------  -------- ---------','  -------- ---------  -------- ---------')"},
    {F::pit_user, "(1X,'User      ',8(f9.0,1x))"},
    {F::pit_wind, "(1X,'Wind-Dir  ',8(f9.0,1x))"},
    {F::pit_escape, "(1X,'ESCAPE FRACTIONS        = ',10(F8.3,2X))"},
    {F::pit_rates, "(1X,'ADJUSTED EMISSION RATES = ',10(F8.3,2X))"},
    {F::pit_fractions, "(1X,'ADJUSTED MASS FRACTIONS = ',10(F8.3,2X))"},
    {F::olm_source, "(1x,i8.8,i6,2x,a8,i6,2x,a12,2x,i4,2x,a8,9(1x,e12.5:))"},
    {F::olm_background, "(1x,i8.8,i6,2x,a8,8x,a10,109x,2(1x,e12.5))"},
    {F::olm_event_source, "(1x,i8.8,i6,2x,a10,2x,i3,2x,a8,i6,2x,a12,2x,i4,2x,a8,1x,9(1x,e12.5))"},
    {F::olm_event_background, "(1x,i8.8,i6,2x,a10,2x,i3,2x,a8,8x,a10,110x,2(1x,e12.5))"},
    {F::arm2_source, "(1x,i8.8,i6,2x,a8,i6,2x,a12,2x,5(1x,e12.5))"},
    {F::arm2_background, "(1x,i8.8,i6,2x,a8,8x,a10,43x,2(1x,e12.5))"},
    {F::arm2_event_source, "(1x,i8.8,i6,2x,a10,i5,2x,a8,1x,i5,2x,a12,2x,5(1x,e12.5))"},
    {F::arm2_event_background, "(1x,i8.8,i6,2x,a10,1x,i4,2x,a8,8x,a10,43x,2(1x,e12.5))"},
    {F::pvmrm_reldisp, "(2x,a12,i4,5(2x,E11.5))"},
    {F::pvmrm_source, "(1x,a5,1x,a12,2x,i8.8,1x,i5,2x,a8,1x,i5,2x,a12,2x,i5,2x,13(2x,e12.5))"},
    {F::pvmrm_source_event, "(1x,a5,1x,a12,2x,i8.8,1x,i5,2x,a12,1x,i5,2x,a8,1x,i5,2x,a12,1x,i4,13(2x,e12.5))"},
    {F::pvmrm_background, "(1x,a5,1x,a12,2x,i8.8,i6,2x,a8,8x,a10,165x,2(2x,e12.5))"},
    {F::pvmrm_hint3, "(I3.3,1X,I8.8)"},
    {F::pvmrm_hint4, "(I4.4,I8.8)"},
    {F::pvmrm_hint_over, "('000',1X,I8.8)"},
}};

// Lookup goes by position and ignores the enumerator stored in each row, so this check is what
// ties the two together. Without it, swapping olm_source and olm_background would still compile,
// and each record would be written with the other's format. The table is constexpr so that the
// check can run while compiling. A new format needs its enumerator and its row at the same place
// in both lists. Its size comes from F::count: a surplus row does not compile, and a forgotten one
// leaves an empty text at the end.
static_assert(in_enum_order(format_texts));

}  // namespace

// Parses the whole table into the run's own state, so that writing a record later needs only a
// lookup and no reading of the format text. It has to run before the first debug record is
// written, since debug_format merely reads what is stored here. The slot of each parsed format is
// the position of its row: ibl_values, the first row, goes with slot 0 and ibl_initial with slot
// 1.
void debug_formats(State& s)
{
    parse_formats(s, format_texts, s.dbgfmt.FMT);
}

// Turns the enumerator straight into an index, with no search, which is right only while the table
// keeps the enumerator order. The result is a pointer into formats kept elsewhere, so the caller
// must not free it. An index at or beyond the size of FMT gives null instead of a read past its
// end, so a caller has to allow for a null result.
const platform::Format* debug_format(const State& s, DebugFormat f)
{
    const auto k = static_cast<std::size_t>(f);
    return k < s.dbgfmt.FMT.size() ? s.dbgfmt.FMT[k] : nullptr;
}

}  // namespace plumex
