#include "tervue/framework/varini.hpp"

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "common/datime.hpp"

namespace tervue {

namespace {

// Whether the report is a device, a pipe or another file that is not a
// regular file: no file is made beside it.
bool report_not_regular(const Files& f)
{
    struct stat st {};
    const std::string file(f.OUTFIL.trimmed());
    return ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The prefix of the map and domain debug-file names: the report's name cut
// before its last "." that is not its first character; empty for the
// default report name. A report that is not a regular file (/dev/null,
// say) gives the runstream's name in its place.
std::string debug_prefix(const Files& f)
{
    const bool from_report = !report_not_regular(f);
    if (from_report && f.OUTFIL == "tervue.out") return {};
    std::string p(from_report ? f.OUTFIL.trimmed() : f.INPFIL.trimmed());
    for (std::size_t i = p.size(); i-- > 1;) {
        if (p[i] == '.') return p.substr(0, i);
    }
    return p;
}

// The name itself without a prefix (no file is looked for: the debug files
// of the default report replace what stands at their names), else the
// prefix, "_" and the name, unique.
Text<200> prefixed(std::string_view prefix, std::string_view name)
{
    if (prefix.empty()) return Text<200>(name);
    Text<300> out;
    int length = 0;
    common::uninam(prefix, name, out, length);
    return Text<200>(out.trimmed());
}

void files(Files& f)
{
    const std::string prefix = debug_prefix(f);
    f.MAPPARAMS_FILE = prefixed(prefix, "MAPPARAMS.OUT");
    f.MAPDET_FILE = prefixed(prefix, "MAPDETAIL.OUT");
    f.DOMDET_FILE = prefixed(prefix, "DOMDETAIL.OUT");
    f.CALCHC_FILE = "CALCHCDET.OUT";
    f.RECDET_FILE = "RECDETAIL.OUT";
    f.RECNDEM_FILE = "RECNDEM.OUT";
    f.RECELV_FILE = "RECELV.OUT";
    f.SRCDET_FILE = "SRCDETAIL.OUT";
    f.SRCNDEM_FILE = "SRCNDEM.OUT";
    f.SRCELV_FILE = "SRCELV.OUT";
    f.RECFIL = Text<200>();
    f.SRCFIL = Text<200>();
}

}  // namespace

void varini(State& s)
{
    common::Runstream& r = s.rs;
    r.IPNUM = r.IPPNUM = 0;
    r.ISTART = false;
    r.IFINIS = true;
    r.ECHO = true;

    common::Recorder& m = s.msg;
    m.FATAL = false;
    m.RUNERR = false;
    m.IERROR = m.NFATAL = m.NWARN = 0;

    s.dem.IDEM = 0;
    s.gap = Gaps{};
    s.ctl.DEMERR = s.ctl.NEDERR = false;

    Options& o = s.opt;
    o.RUN = false;
    o.EXTRACT = true;
    o.FLGPOL = false;
    o.FILLGAPS = false;
    o.HILLDBG = o.RECDBG = o.SRCDBG = false;
    o.NADPATH = false;
    o.DOMFIX = false;
    o.TYPDAT = Text<4>();
    o.REELEV = "METERS";
    o.SOELEV = "METERS";
    o.DOMCARD = o.DOMADJ = o.ANCHCRD = o.HGTCARD = Text<200>();
    s.hdr.TITLE1 = s.hdr.TITLE2 = Text<200>();

    Networks& n = s.net;
    n.RECERR = false;
    n.ISTA = n.IEND = false;
    n.NEWID = true;
    n.IRXR = n.IRYR = n.IRZE = n.IRZF = 0;

    Receptors& rc = s.rec;
    rc.NUMREC = 0;
    for (Array<double>* a : {&rc.AXR, &rc.AYR, &rc.AZELEV, &rc.AZFLAG, &rc.AZHILL}) a->fill(0.0);
    rc.NDXARC.fill(0);
    rc.ARCID.fill(Text<8>());
    rc.IRIN.fill(0);
    rc.LREC_FILLED.fill(false);

    Sources& sc = s.src;
    sc.NUMSRC = 0;
    for (Array<double>* a : {&sc.AXS, &sc.AYS, &sc.AZS}) a->fill(0.0);
    sc.ISIN.fill(0);
    sc.LSRC_FILLED.fill(false);

    Terrain& t = s.dem;
    for (Array<bool>* a : {&t.L_DEMCHECK, &t.L_USERELEVUNITS, &t.L_TIFFDEBUG, &t.L_NEDSKIP}) a->fill(false);
    t.TIFFDBGFIL.fill(Text<200>("undefined"));

    s.kw = Counters{};
    files(s.fil);
}

}  // namespace tervue
