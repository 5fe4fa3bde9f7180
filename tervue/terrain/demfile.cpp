// The header record of a USGS DEM file and the opening of the file as its
// physical type prescribes.
#include "tervue/terrain/demfile.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/format.hpp"
#include "platform/units.hpp"

namespace tervue {

// Decodes the fixed-column header of a terrain file into the header arrays of file i, opens the
// file on its unit and forms the short texts that name it. The open depends on the name, type and
// unit already set for file i, and the store builder opens a file before it reads the header
// record. Fields pass through locals, so a failed read changes no array. A successful read
// overwrites the datum and elevation range too, which the store builder therefore saves beforehand
// and puts back.
bool read_header(State& s, int i, std::string_view rec)
{
    std::string mapn, freef, filr1, procode, filr2, sectnl, mctr, inspf;
    int demlvl = 0, elevpat = 0, iplan = 0, izo = 0, cunit = 0, elunit = 0, sidz = 0, accuc = 0;
    int nrow = 0, nprof = 0, lprim = 0, lpint = 0, sprim = 0, spint = 0, ddate = 0, dinsp = 0;
    int dvald = 0, susf = 0, vdat = 0, nadd = 0, editn = 0, pvoid = 0;
    std::array<double, 15> p{};
    std::array<double, 8> c{};
    double elevmn = 0, elevmx = 0, cntrc = 0, dxm = 0, dym = 0, dci = 0;
    // The format's widths add up to RECORD_A_COLUMNS (144 columns of text, 24 for the next four
    // integers, and so on), and the targets must stay in its order.
    const platform::Status st = platform::read_internal(
        s.io.formats, rec.substr(0, RECORD_A_COLUMNS),
        "(A40,A40,A55,A1,A1,A3,A4,4I6,15D24.15,3I6,8D24.15,3D24.15,I6,3E12.6,2I6,I5,I1,I5,I1,2I4,A1,I1,"
        "3I2,2I4)",
        {{mapn, 40},  {freef, 40}, {filr1, 55}, {procode, 1}, {filr2, 1}, {sectnl, 3}, {mctr, 4},
         demlvl,      elevpat,     iplan,       izo,          p[0],        p[1],        p[2],
         p[3],        p[4],        p[5],        p[6],         p[7],        p[8],        p[9],
         p[10],       p[11],       p[12],       p[13],        p[14],       cunit,       elunit,
         sidz,        c[0],        c[1],        c[2],         c[3],        c[4],        c[5],
         c[6],        c[7],        elevmn,      elevmx,       cntrc,       accuc,       dxm,
         dym,         dci,         nrow,        nprof,        lprim,       lpint,       sprim,
         spint,       ddate,       dinsp,       {inspf, 1},   dvald,       susf,        vdat,
         nadd,        editn,       pvoid});
    if (!platform::ok(st)) return false;
    Terrain& d = s.dem;
    d.MAPN(i) = mapn;
    d.FREEF(i) = freef;
    d.FILR1(i) = filr1;
    d.PROCODE(i) = procode;
    d.FILR2(i) = filr2;
    d.SECTNL(i) = sectnl;
    d.MCTR(i) = mctr;
    d.DEMLVL(i) = demlvl;
    d.ELEVPAT(i) = elevpat;
    d.IPLAN(i) = iplan;
    d.IZO(i) = izo;
    for (int k = 1; k <= 15; ++k) d.MPROJ(i, k) = p[static_cast<std::size_t>(k - 1)];
    d.CUNIT(i) = cunit;
    d.ELUNIT(i) = elunit;
    d.SIDZ(i) = sidz;
    // The corners come as x, y pairs: corner 1 takes c[0] and c[1], corner 4 takes c[6] and c[7].
    for (int k = 1; k <= 4; ++k) {
        d.DMCNR(i, 1, k) = c[static_cast<std::size_t>(2 * k - 2)];
        d.DMCNR(i, 2, k) = c[static_cast<std::size_t>(2 * k - 1)];
    }
    d.ELEVMN(i) = elevmn;
    d.ELEVMX(i) = elevmx;
    d.CNTRC(i) = cntrc;
    d.ACCUC(i) = accuc;
    d.DXM(i) = dxm;
    d.DYM(i) = dym;
    d.DCI(i) = dci;
    d.NROW(i) = nrow;
    d.NPROF(i) = nprof;
    d.LPRIM(i) = lprim;
    d.LPINT(i) = lpint;
    d.SPRIM(i) = sprim;
    d.SPINT(i) = spint;
    d.DDATE(i) = ddate;
    d.DINSP(i) = dinsp;
    d.INSPF(i) = inspf;
    d.DVALD(i) = dvald;
    d.SUSF(i) = susf;
    d.VDAT(i) = vdat;
    d.NADD(i) = nadd;
    d.EDITN(i) = editn;
    d.PVOID(i) = pvoid;
    return true;
}

bool open_dem(State& s, int i)
{
    platform::OpenSpec o;
    o.file = std::string(s.dem.DEMFIL(i).trimmed());
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    o.regular_only = true;
    // Any other type keeps the default access of OpenSpec and is read by lines.
    if (s.dem.FT(i) == 1) {
        o.access = platform::Access::direct;
        o.recl = DEM_RECL;
    }
    return platform::ok(s.io.units.open(s.dem.IDMUNT(i), o));
}

std::string short_name(std::string_view file)
{
    const std::string_view f = common::trimr(file);
    std::size_t cut = f.rfind('/');
    // A backslash counts only when there is no slash, so "a/b\c" gives "b\c".
    if (cut == std::string_view::npos) cut = f.rfind('\\');
    if (cut == std::string_view::npos) return std::string(f.substr(0, 40));
    const std::string_view last = f.substr(cut + 1);
    // The last part alone exceeds 40 characters here, so the 40 taken from the end hold no
    // separator.
    if (last.size() > 40) return std::string(f.substr(f.size() - 40));
    return std::string(last);
}

std::string dem_hint(int i)
{
    char b[16];
    // File 7 gives "DEM#   7"; the cap at 9999 keeps the number within its four columns.
    std::snprintf(b, sizeof b, "DEM#%4d", std::min(i, 9999));
    return b;
}

}  // namespace tervue
