/*
 * Puts the shared State at known starting values, so that an option the setup input leaves out
 * still has a defined effect. varini runs the helpers in turn, each filling one area in place:
 * constants, switches, sources, receptors or events, record formats, output tables. A few settings
 * are read instead of reset, since they were decided before the call and choose which arrays are
 * filled. The hour loop later tests many of these values to tell a requested option from an absent
 * one.
 */
#include "plumex/framework/varini.hpp"

#include <initializer_list>

#include "plumex/framework/debug_formats.hpp"

namespace plumex {

namespace {

// The lists hold pointers because an initializer_list holds const copies: arrays listed by value
// would leave the originals unfilled.
template <class T>
void fill_all(std::initializer_list<Array<T>*> arrays, const T& v)
{
    for (Array<T>* a : arrays) a->fill(v);
}

void set_all(std::initializer_list<bool*> flags, bool v)
{
    for (bool* f : flags) *f = v;
}

const Text<1> NO_FLAG{"N"};
const Text<2> BLANK2;
const Text<8> BLANK8;
const Text<10> BLANK10;
const Text<12> BLANK12;
const Text<200> BLANK200;

void constants(State& s)
{
    Constants& c = s.cst;
    c.PI = 3.141592653589793;
    c.TWOPI = 2.0 * c.PI;
    // sqrt(PI), then sqrt(2 PI) and sqrt(2), as literals; unlike TWOPI they do not follow an edit
    // of PI.
    c.RTOFPI = 1.7724538509055159;
    c.SRT2PI = 2.5066282746310002;
    c.RTOF2 = 1.4142135623730951;
    c.DTORAD = 0.017453292519943295;
    c.RTODEG = 57.29577951308232;
    c.THIRD = 1.0 / 3.0;
}

void switches(State& s)
{
    Options& o = s.opt;
    Control& k = s.ctl;
    Output& u = s.out;
    Met& m = s.met;
    Deposition& d = s.dep;
    // With CLMPRO and MSGPRO on, the hour loop counts a calm or missing hour but does not model
    // it.
    set_all({&o.MSGPRO, &o.CLMPRO, &o.ELEV, &o.L_URBANTRANSITION, &s.rs.ECHO}, true);
    // OLM, PVMRM, PSDCREDIT, L_O3SECTOR and L_BGSECTOR are not in this list: later steps read them
    // as they were set earlier. Clearing them here would make no2_options skip its fills and force
    // the sector counts to 1.
    set_all({&k.ERRLST, &o.DFAULT, &o.CONC, &o.DEPOS, &o.DDEP, &o.WDEP, &o.RURAL, &s.urb.URBAN,
             &o.NOSTD, &o.NOBID, &o.NOWARN, &o.PERIOD, &o.ANNUAL, &o.MONTH, &o.FLAT, &k.FLGPOL,
             &o.RUN, &k.EVENTS, &k.RSTSAV, &k.RSTINP, &k.MULTYR, &u.DAYTAB, &u.MXFILE,
             &u.PPFILE, &u.PLFILE, &u.SUMMFILE, &u.QXFILE, &u.RKFILE, &u.ANPOST, &u.ANPLOT,
             &s.setup.RECERR, &m.PFLERR, &m.ENDMON, &s.hr.CALCS, &k.DEBUG,
             &k.METEORDBG, &k.AREADBG, &k.PRIMEDBG, &k.OLMDEBUG, &k.ARM2DEBUG, &k.PVMRMDBG,
             &k.DEPOSDBG, &o.SCREEN, &s.src.HOURLY, &d.LDPART, &d.LWPART,
             &d.LWGAS, &d.LDGAS, &o.DDPLETE, &o.WDPLETE, &o.ARDPLETE, &o.WETDPLT, &o.DRYDPLT,
             &o.NOWETDPLT, &o.NODRYDPLT, &s.ev.SOCONT, &s.ev.DETAIL, &o.L_VECTORWS,
             &o.LOW_WIND, &m.L_ADJUSTAR, &m.L_BULKRN, &m.L_KOVA_DATA, &m.L_KOVA_PROFILE,
             &m.L_TURBDATA, &d.LUSERVD, &o.SCIM, &o.SCIMOUT, &o.SCIMHR, &u.SEASONHR, &o.BETA,
             &o.PM25AVE, &o.NO2AVE, &o.SO2AVE, &o.L_NO_PM25AVE, &o.L_NO_NO2AVE,
             &o.L_NO_SO2AVE, &s.o3.L_O3HOURLY, &s.bg.L_BACKGRND, &s.bg.L_BGHOURLY,
             &u.L_DAYOFWEEKOPTS, &u.MXDAILY, &u.L_MAXDCONT, &u.MXDAILY_BYYR,
             &u.L_SKIPMESSAGES, &m.L_NAD_ADJ_FLAGS, &m.L_OLDMETVER, &o.FASTAREA, &o.FASTALL,
             &o.L_EFFSIGY, &o.L_NONDFAULT, &o.NOCHKD, &o.L_WARNCHKD,
             &u.L_EVENT_ORIGCONC_WARNING, &u.L_MAXDCONT_ORIGCONC_WARNING},
            false);
    s.o3.L_O3FILE.fill(false);
    // The hour loop takes a sector's O3BACK only when its L_O3VAL is set, so the -999 that varini
    // stores there stays unused until then.
    s.o3.L_O3VAL.fill(false);
    s.o3.L_O3VALUES.fill(false);
    s.bg.L_BGFILE.fill(false);
    s.bg.L_BGVALUES.fill(false);
    s.urb.L_MORNINGTRANS.fill(false);
    s.bg.IBKGRD.fill(0);
}

void sources(State& s)
{
    Sources& c = s.src;
    Deposition& d = s.dep;
    fill_all<double>({&c.AXS, &c.AYS, &c.AZS, &c.AQS, &c.AHS, &c.ADS, &c.AVS, &c.ATS, &c.ASYINI,
                      &c.ASZINI, &c.AXINIT, &c.AYINIT, &c.AANGLE, &c.RADIUS, &c.AXCNTR,
                      &c.AYCNTR, &c.AALPHA, &c.APDEFF, &c.AVOLUM},
                     0.0);
    fill_all<Text<1>>({&c.SOPCRD, &c.SOGAS, &c.URBSRC}, NO_FLAG);
    c.SRCID.fill(BLANK12);
    // A blank QFLAG keeps a source out of the hour loop's list of HOURLY sources until setup marks
    // it.
    fill_all<Text<8>>({&c.SRCTYP, &c.QFLAG}, BLANK8);
    d.INPD.fill(0);
    c.NVERTS.fill(0);
    s.out.IELUNT.fill(0);
    c.EVAL.fill(false);
    s.out.EVLFIL.fill(BLANK200);
    fill_all<bool>({&c.L_FLATSRC, &c.L_HRLYSIG}, false);
    s.grp.GRP_BACK.fill(false);
    c.L_WAKEMESSAGE.fill(false);
    s.bg.BFLAG.fill(BLANK8);
    fill_all<double>({&d.PDIFF, &d.PDIFFW, &d.HENRY, &d.RCLI}, 0.0);
    d.L_METHOD2.fill(false);
    fill_all<double>({&c.ADSBH, &c.ADSBW, &c.ADSBL, &c.ADSXADJ, &c.ADSYADJ, &c.AXVERT,
                      &c.AYVERT, &c.QFACT},
                     0.0);
}

void sectors_and_groups(State& s)
{
    // Without sectors the count is 1, so a loop over sectors such as bgext's runs once, for sector
    // 1. With sectors, the count found earlier stands.
    if (!s.o3.L_O3SECTOR) s.o3.NUMO3SECTS = 1;
    if (!s.bg.L_BGSECTOR) s.bg.NUMBGSECTS = 1;
    s.hr.NSUBBGHOUR = 0;
    s.o3.O3VARY.fill(-99.0);
    s.o3.O3FLAG.fill(BLANK8);
    s.o3.IO3MAX.fill(0);
    s.bg.IBGMAX.fill(0);
    s.bg.BACKGRND.fill(0.0);
    s.grp.IGROUP.fill(0);
    s.calc.CHI.fill(0.0);
}

void no2_options(State& s)
{
    Options& o = s.opt;
    Groups& g = s.grp;
    Calc& c = s.calc;
    if (o.OLM) {
        g.OLMID.fill(BLANK8);
        g.IGRP_OLM.fill(0);
        g.L_OLMGRP.fill(false);
    }
    // The ratios are filled for either method. PSDSRCTYP and the PSD groups need a method and
    // PSDCREDIT together, while PSDID, ABVAL and BCVAL further down depend on PSDCREDIT alone.
    if (o.OLM || o.PVMRM) {
        o.ANO2_RATIO.fill(-9.0);
        if (o.PSDCREDIT) {
            g.PSDSRCTYP.fill(BLANK2);
            g.L_PSDGRP.fill(false);
            g.IGRP_PSD.fill(0);
        }
    }
    if (o.PVMRM) {
        fill_all<double>({&c.PPFACT, &c.HECNTR, &c.HECNTR3, &c.UEFFS, &c.UEFF3S, &c.EPSEF,
                          &c.EPSEF3, &c.FOPTS},
                         0.0);
    }
    if (o.PSDCREDIT) {
        g.PSDID.fill(BLANK8);
        fill_all<double>({&c.ABVAL, &c.BCVAL}, 0.0);
    }
}

// Deposition and urban inputs. The per-category working values of the
// source calculations (EFRAC, QPART, PDIAM to ECOLL) and the depletion
// factors are the Work's: size_work gives them their starting values.
void deposition_and_urban(State& s)
{
    Deposition& d = s.dep;
    Urban& u = s.urb;
    fill_all<double>({&d.APDIAM, &d.APHI, &d.APDENS, &d.AVGRAV, &d.ATSTOP, &d.SCF, &d.FINEMASS},
                     0.0);
    u.IURBGRP.fill(0);
    u.URBID.fill(BLANK8);
    u.URBNAM.fill(BLANK200);
    fill_all<double>({&u.URBPOP, &u.URBZ0, &u.ZIURB, &u.URBWSTR, &u.URBUSTR, &u.URBOBULEN,
                      &u.GRDSWU, &u.GRDSVU, &u.GRDTGU, &u.GRDPTU},
                     0.0);
}

void receptors_and_events(State& s)
{
    Receptors& r = s.rec;
    fill_all<double>({&r.AXR, &r.AYR, &r.AZELEV, &r.AZHILL, &r.AZFLAG}, 0.0);
    // An event-only run leaves the network arrays, XINT and YINT untouched; any other run leaves
    // the event arrays so. The receptor arrays above are filled in both.
    if (!s.sz.EVONLY) {
        fill_all<double>({&s.bl.XR_SCS, &s.bl.YR_SCS, &s.bl.XR_RCS, &s.bl.YR_RCS}, 0.0);
        r.IREF.fill(0);
        r.NETID.fill(BLANK8);
        r.RECTYP.fill(BLANK2);
        r.NDXARC.fill(0);
        fill_all<double>({&r.XORIG, &r.YORIG}, 0.0);
        fill_all<int>({&r.NUMXPT, &r.NUMYPT, &r.NETSTA, &r.NETEND}, 0);
        fill_all<Text<8>>({&r.NTID, &r.NTTYP}, BLANK8);
        fill_all<double>({&r.XCOORD, &r.YCOORD}, 0.0);
        s.setup.XINT = 0.0;
        s.setup.YINT = 0.0;
    } else {
        Events& e = s.ev;
        fill_all<int>({&e.EVAPER, &e.EVDATE, &e.EVJDAY, &e.IDXEV}, 0);
        e.EVNAME.fill(BLANK10);
        e.EVGRP.fill(BLANK8);
        e.EV_ORIGCONC.fill(0.0);
        fill_all<double>({&e.EV_HRQS, &e.EV_HRTS, &e.EV_HRVS, &e.EV_HRHS, &e.EV_HRSY, &e.EV_HRSZ, &e.EV_HRFP}, 0.0);
    }
}

void record_formats(State& s)
{
    Output& u = s.out;
    // Fortran edit descriptors are matched to the written values in order, so a change here must
    // agree with the code that writes the record. This one takes 9 values in 88 columns: 22 up to
    // I8.8, then 28, 24 and 14. I8.8 keeps leading zeros: 1010124 becomes 01010124.
    u.THRFRM = "(1X,I3,1X,A8,1X,I8.8,2(1X,F13.5),3(1X,F7.2),1X,F13.5)";
    u.PSTFRM = "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)";
    u.PLTFRM = "(3(1X,F13.5),3(1X,F8.2),3X,A5,2X,A8,2X,A5,5X,A8,2X,I8)";
    u.RNKFRM = "(1X,I6,1X,F13.5,1X,I8.8,2(1X,F13.5),3(1X,F7.2),2X,A8)";
    u.MXDFRM = "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8, 2X,A8)";
}

void output_options(State& s)
{
    Output& u = s.out;
    // Zero means not requested: the hour loop acts on IDYTAB and IQRNFL only when they are 1.
    // IPAIR at 0 is an empty buffer, which qrnx_flush pads from slot 1 to 100.
    fill_all<int>({&u.INHI, &u.IDYTAB, &u.MAXAVE, &u.IMXVAL, &u.IQRNFL, &u.IQXUNT, &u.IRNKFL,
                   &u.IRKVAL, &u.IRKUNT, &u.IDCONC, &u.NHIAVE, &u.MAXFLE, &u.IPSTFL, &u.IMXUNT,
                   &u.IPSUNT, &u.IPSFRM, &u.IPLTFL, &u.IPLUNT, &u.IANPST, &u.IANFRM, &u.IANPLT,
                   &u.IAPUNT, &u.IPPUNT, &u.ISHUNT, &u.ISEAHR, &u.IMXDLY, &u.IMDUNT, &u.MAXDCONT,
                   &u.IMXDLY_BYYR, &u.IMDUNT_BYYR, &u.MXD_RANK, &u.IPAIR},
                  0);
    fill_all<double>({&u.QRNTHR, &u.QXCONC, &u.THRESH, &u.MAXD_THRESH}, 0.0);
    fill_all<Text<200>>({&u.QRNFIL, &u.RNKFIL, &u.THRFIL, &u.PSTFIL, &u.PLTFIL, &u.ANNPST,
                         &u.ANNPLT, &u.MAXDLY, &u.MAXDLY_BYYR, &u.MAXDCONT_FILE},
                        BLANK200);
    s.grp.GRPID.fill(BLANK8);
}

}  // namespace

// Call it once the arrays have their sizes, because an array allocated later misses its starting
// values, and before setup stores anything, because what setup stored would be overwritten.
void varini(State& s)
{
    Setup& u = s.setup;
    constants(s);
    // the runstream and message counters, the pollutant, the processing flags
    s.rs.IPNUM = 0;
    s.rs.IPPNUM = 0;
    s.ctl.NDUMP = 0;
    s.met.IMETMSG = 0;
    s.opt.POLLUT = "undefine";
    s.rs.ISTART = false;
    s.rs.IFINIS = true;
    // the model switches (WAKE and SURFAC live in the source loop's Work)
    switches(s);
    // the file format
    if (s.out.FILE_FORMAT.view().substr(0, 3) != "EXP") s.out.FILE_FORMAT = "FIX";
    else s.out.FILE_FORMAT = "EXP";
    // elevation units, decay, precipitation and the seasonal factors
    s.src.SOELEV = "METERS";
    s.rec.REELEV = "METERS";
    s.opt.DECOEF = 0.0;
    // At the end of an hour the loop moves PREC1 into PREC2 and the hour's PRATE into PREC1, so
    // the first hour starts with two dry hours behind it.
    s.met.PREC1 = 0.0;
    s.met.PREC2 = 0.0;
    s.met.TOTAL_PRECIP = 0.0;
    s.met.WOLD = 180.0;
    s.met.F2 = 0.9;
    s.dep.FO = 0.0;
    s.dep.FSEAS2 = 0.5;
    s.dep.FSEAS5 = 0.25;
    u.ISRC = 0;
    sources(s);
    sectors_and_groups(s);
    no2_options(s);
    deposition_and_urban(s);

    // receptor input
    Receptors& r = s.rec;
    u.IREC = 0;
    u.ISTA = false;
    u.IEND = false;
    u.IRXR = u.IRYR = u.IRZE = u.IRZH = u.IRZF = 0;
    u.NEWID = true;
    r.ITAB = -9;  // no receptor layout yet
    r.NXQRN = 0;
    r.NYQRN = 0;

    // the processing window
    Met& m = s.met;
    m.ISJDAY = 0;
    m.IEJDAY = 366;
    m.ISDATE = 0;
    // Read as YYYYMMDDHH this is hour 24 of 31 December 2147, below the 32-bit limit of
    // 2147483647. It is one above the hour loop's LAST_END_DATE, so met data that run out raise no
    // E580.
    m.IEDATE = 2147123124;  // no end date
    m.ISYR = m.ISMN = m.ISDY = m.ISHR = 0;
    m.IEYR = 9999;
    m.IEMN = 99;
    m.IEDY = 99;
    m.IEHR = 24;
    m.IPDATE = m.IPHOUR = m.IMONTH = m.IDAY = m.IHOUR = m.IYEAR = 0;
    s.hr.NUMYRS = 0;
    s.hr.NREMAIN = 0;
    m.IHR_NDX = 0;
    m.IYR_NDX = 0;

    // the restart increment, the met and ozone positions, NO2 ratios
    s.ctl.INCRST = 1;
    m.SFX = m.SFY = m.UAX = m.UAY = m.ROTANG = 0.0;
    s.hr.O3MISS = false;
    s.o3.O3BACK.fill(-999.0);
    s.hr.O3CONC = -999.0;
    s.opt.NO2EQUIL = 0.9;
    s.opt.NO2STACK = 0.1;

    // the met file names and formats
    m.METINP.clear();
    m.PROINP.clear();
    m.METFRM = "FREE";
    m.PROFRM = "FREE";

    receptors_and_events(s);

    // averaging periods, pages, titles and the tables of high values
    s.opt.KAVE.fill(0);
    s.hdr.IPAGE = 0;
    s.hdr.IPGSUM = 0;
    s.hdr.TITLE1.clear();
    s.hdr.TITLE2.clear();
    s.out.NHIVAL = 0;
    s.sz.NMXVAL = 0;

    record_formats(s);
    debug_formats(s);
    output_options(s);

    // file names
    s.ctl.SAVFIL.clear();
    s.ctl.MSGFIL.clear();
    s.ctl.EVFILE.clear();
    s.out.SUMFIL.clear();
    s.bg.BKGRND_FILE.fill(BLANK200);
    s.o3.OZONFL.fill(BLANK200);

    // error counts
    s.msg.IERROR = 0;
    s.msg.NFATAL = 0;
}

}  // namespace plumex
