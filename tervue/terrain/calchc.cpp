// The hill-height scale of a receptor (calchc): the highest terrain node of
// all terrain files that rises above the receptor by at least a tenth of
// its distance, never below the receptor's elevation. The receptor's own
// file is scanned first; another file only when its maximum beats the best
// so far and passes the slope test at the nearest point of its corner box;
// within a file a profile only when its maximum passes the test at its
// nearest point, with the hill-height debug file.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/errhdl.hpp"
#include "tervue/terrain/terrain.hpp"
#include "tervue/geodesy/distll.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/geodesy/utmgeo.hpp"
#include "tervue/terrain/store.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "CALCHC";
constexpr double START = -1000.0;  // HEFMAX and HFDEMX before any node
constexpr int NODE_BLOCK = 64;     // nodes of a block of the store's node maxima
// The least meridian radius of curvature of the WGS84 ellipsoid (at the
// equator), a (1 - e2): a geodesic is at least this times its change of
// latitude (radians) long.
constexpr double MERIDIAN_MIN = 6378137.0 * (1 - 0.0066943799901413165);
constexpr double ARCSEC = PI / 648000;  // one arc-second in radians

// Where the receptor lies against a file's corner box: 1 to 3 north
// (east, middle, west), 4 to 6 in the middle band, 7 to 9 south.
int box_position(const Corners& c, int i, double lat, double lon, std::array<double, 2>& plat,
                 std::array<double, 2>& plon)
{
    const double se_lat = c.SELAT_DEGS(i) * DTORAD, se_lon = c.SELON_DEGS(i) * DTORAD;
    const double sw_lon = c.SWLON_DEGS(i) * DTORAD, ne_lat = c.NELAT_DEGS(i) * DTORAD;
    const double ne_lon = c.NELON_DEGS(i) * DTORAD, nw_lon = c.NWLON_DEGS(i) * DTORAD;
    plat = {lat, lat};
    plon = {lon, lon};
    if (lat <= se_lat) {
        plat[1] = se_lat;
        if (lon >= se_lon) {
            plon[1] = se_lon;
            return 7;
        }
        if (lon <= sw_lon) {
            plon[1] = sw_lon;
            return 9;
        }
        return 8;
    }
    if (lat >= ne_lat) {
        plat[1] = ne_lat;
        if (lon >= ne_lon) {
            plon[1] = ne_lon;
            return 1;
        }
        if (lon <= nw_lon) {
            plon[1] = nw_lon;
            return 3;
        }
        return 2;
    }
    if (lon >= se_lon) {
        plon[1] = se_lon;
        return 4;
    }
    if (lon <= sw_lon) {
        plon[1] = sw_lon;
        return 6;
    }
    return 5;
}

// The spheroid of the projection into file i by its datum: Clarke 1866
// for 1, 5 and 6, GRS80 for the rest; an undefined datum follows the
// file's system (GRS80 geographic, Clarke 1866 UTM).
int file_spheroid(const State& s, int i)
{
    const int n = s.dem.NADD(i);
    if (n == 0) return s.dem.IPLAN(i) == 0 ? GRS80 : CLARKE1866;
    return datum_spheroid(n);
}

class HillSearch {
public:
    HillSearch(State& s, int irec) : s_(s), r_(s.rec), d_(s.dem), c_(s.cnr), p_(s.prf), irec_(irec) {}

    void run()
    {
        const int u = s_.fil.HDBG;
        p_.RDIST = 0;
        if (debug_) {
            if (irec_ == 1 && !s_.io.units.is_open(u)) {
                if (!open_debug(s_, u, s_.fil.CALCHC_FILE, MODNAM, "DEBUGHIL")) {
                    s_.msg.RUNERR = true;
                    return;
                }
                s_.io.put(u, "('** TERVUE - VERSION ',A5,T72,A8,/'**',T72,A8/)",
                          {s_.hdr.VERSN.str(), s_.hdr.RUNDAT.str(), s_.hdr.RUNTIM.str()});
            }
            free_line(s_, u, "Entering CALCHC for Receptor: " + free_int(irec_));
            free_line(s_, u,
                      std::string(s_.opt.TYPDAT == "NED" ? "Starting with Local NED File: "
                                                          : "Starting with Local DEM File: ") +
                          free_int(r_.JDM(irec_)));
        }
        const double zr = r_.AZELEV(irec_);
        if (zr < -9998.999) {
            r_.AZHILL(irec_) = MISSING_ELEV;
            if (debug_)
                s_.io.put(u,
                          "(/'Elevation missing (-9999.0) for receptor: ',I8,"
                          "' ; no Hill Height Scale calculation made!'/)",
                          {irec_});
            return;
        }
        rmin_.assign(static_cast<std::size_t>(std::max(s_.sz.NDEM, d_.NUMDEM)) + 1, 0.0);
        jdem_ = r_.JDM(irec_);
        zone_ = r_.IZONR(irec_);
        const int n = d_.NUMDEM;
        // The own file first, then the others in order (without a file of
        // its own, as when no file was assigned, only the others).
        const bool own = jdem_ >= 1 && jdem_ <= n;
        for (int k = own ? 0 : 1; k <= n && !s_.msg.RUNERR; ++k) {
            if (k == jdem_) continue;
            examine(k == 0 ? jdem_ : k);
        }
        if (s_.msg.RUNERR) return;
        if (zr > hefmax_ || zr > r_.AZHILL(irec_)) r_.AZHILL(irec_) = zr;
        if (debug_)
            s_.io.put(u, "(/'The Critical Hill Height for Receptor:',I6,' is ',F8.2,' meters.'//'---------')",
                      {irec_, r_.AZHILL(irec_)});
    }

private:
    void checking(int i, double dist, bool passed_over)
    {
        const int u = s_.fil.HDBG;
        const std::string typ = s_.opt.TYPDAT.str();
        if (passed_over)
            s_.io.put(u,
                      "(//' Checking ',A3,' File ',I5,' : ',A40,';  for Receptor No.: ',I7,/90X,'DEM',"
                      "/6X,'  RECLAT      RECLON    ',' DEM_SELAT   DEM_SELON  ',23X,"
                      "'  DIST(m)  MAXELEV  RECELEV'/2X,2F12.3,2X,2F12.3,28X,'----- ',2F9.2)",
                      {typ, i, d_.FLN(i).str(), irec_, lat_ / 3600, lon_ / 3600, c_.SELAT_DEGS(i),
                       c_.SELON_DEGS(i), d_.ELEVMX(i), r_.AZELEV(irec_)});
        else
            s_.io.put(u,
                      "(//' Checking ',A3,' File ',I5,' : ',A40,';  for Receptor No.: ',I7,/90X,'DEM',"
                      "/6X,'  RECLAT      RECLON    ',' DEM_SELAT   DEM_SELON  ',23X,"
                      "'  DIST(m)  MAXELEV  RECELEV'/2X,2F12.3,2X,2F12.3,23X,F11.2,2F9.2)",
                      {typ, i, d_.FLN(i).str(), irec_, lat_ / 3600, lon_ / 3600, c_.SELAT_DEGS(i),
                       c_.SELON_DEGS(i), dist, d_.ELEVMX(i), r_.AZELEV(irec_)});
        s_.io.put(u,
                  "(/'    REC NADA ',A3,' NADD        Map Name','               Latitude   Longitude',"
                  "'      Northing     Easting  Zone'/I7,I5,I4,I5,2X,A24,1X,2F12.2,2X,2F12.2,2X,I4/)",
                  {typ, irec_, s_.anc.NADA, i, d_.NADD(i), c_.MAPNAME(i).str().substr(0, 24), lat_, lon_, y_,
                   x_, zone_});
    }

    void none_found(int i)
    {
        s_.io.put(s_.fil.HDBG, "(' There were NO potential critical ','hill heights found in ',A3,' file:  ',A)",
                  {s_.opt.TYPDAT.str(), d_.FLN(i).str()});
    }

    double geodesic(double lat2, double lon2)
    {
        ++p_.DISTANCES;
        return distll(from_, lat2, lon2);
    }
    double plane(double x, double y)
    {
        ++p_.DISTANCES;
        return std::sqrt((x_ - x) * (x_ - x) + (y_ - y) * (y_ - y));
    }

    void examine(int i)
    {
        if (p_.NUMPRF(i) == 0) return;
        const int nada = s_.anc.NADA;
        const double nadflg = shift_between(nada, d_.NADD(i)) ? 1.0 : 0.0;
        lon_ = r_.RLON(irec_) + nadflg * r_.XRDIFS(irec_);
        lat_ = r_.RLAT(irec_) + nadflg * r_.YRDIFS(irec_);
        double lon = lon_, lat = lat_;
        x_ = y_ = 0;
        utmgeo(GEO_TO_UTM, c_.IZOND(i), zone_, x_, y_, lon, lat, file_spheroid(s_, i));
        plat_ = {DTORAD * lat_ / 3600, DTORAD * lat_ / 3600};
        plon_ = {DTORAD * lon_ / 3600, DTORAD * lon_ / 3600};
        // The receptor's own terms of every distance from it in this file.
        from_ = geodesic_from(plat_[0], plon_[0]);
        {
            const double a = 6378137.0, e2 = 0.0066943799901413165, sl = std::sin(plat_[0]);
            parallel_radius_ = a / std::sqrt(1 - e2 * sl * sl) * std::cos(plat_[0]);
        }
        p_.RDIST = 0;
        const double zr = r_.AZELEV(irec_);
        const bool own = i == jdem_;
        int where = 5;
        if (own) {
            if (debug_) checking(i, 0, false);
        } else {
            if (d_.ELEVMX(i) <= hefmax_) {
                if (debug_) {
                    checking(i, 0, true);
                    none_found(i);
                }
                return;
            }
            const double plat1 = plat_[0], plon1 = plon_[0];
            where = box_position(c_, i, plat1, plon1, plat_, plon_);
            double& dist = rmin_[static_cast<std::size_t>(i)];
            dist = where == 5 ? 0.0 : distll(from_, plat_[1], plon_[1]);
            if (debug_) checking(i, dist, false);
            if (where != 5 && d_.ELEVMX(i) - zr < 0.1 * dist) {
                if (debug_) none_found(i);
                return;
            }
        }
        scan(i, own, where);
    }

    // The profile screen: the rise that profile j's maximum must reach.
    double profile_rise(int i, int j, bool own, int where)
    {
        const double xb = p_.XBASE(j);
        const bool geo = d_.IPLAN(i) == 0;
        if (own && !geo) return 0.1 * std::abs(x_ - xb);
        double y = 0;  // the point's latitude (arc-seconds) or northing
        if (own || (where >= 4 && where <= 6)) y = geo ? lat_ : y_;
        else if (where <= 3) y = p_.YBASE(j) + p_.NODES(j) * d_.DYM(i);
        else y = p_.YBASE(j);
        p_.RDIST = geo ? geodesic(DTORAD * y / 3600, DTORAD * xb / 3600) : plane(xb, y);
        return 0.1 * p_.RDIST;
    }

    // The node maxima of file i's store (read whole on its first scan).
    const Profiles::NodeBlocks& node_blocks(int i)
    {
        std::vector<Profiles::NodeBlocks>& all = p_.BLOCKS;
        if (all.size() < static_cast<std::size_t>(i)) all.resize(static_cast<std::size_t>(i));
        Profiles::NodeBlocks& b = all[static_cast<std::size_t>(i - 1)];
        if (!b.profile_max.empty()) return b;
        const double dym = d_.DYM(i);
        std::int64_t rec = 0;
        for (int j = 1; j <= p_.NUMPRF(i); ++j) {
            const int nodes = p_.NODES(j);
            read_nodes(s_, i, rec + 1, nodes, z_, buf_);
            double y = p_.YBASE(j), top = -HUGE_VAL;
            for (int k = 1; k <= nodes; ++k) {
                if (k > 1) y += dym;  // as the walk along the profile adds it
                const double z = z_[static_cast<std::size_t>(k - 1)];
                if ((k - 1) % NODE_BLOCK == 0) {
                    b.block_max.push_back(z);
                    b.block_y.push_back(y);
                }
                b.block_max.back() = std::max(b.block_max.back(), z);
                top = std::max(top, z);
            }
            b.profile_max.push_back(top);
            rec += nodes;
        }
        return b;
    }

    // A distance (m) that no node of profile j of file i comes closer to
    // the receptor than: its east-west offset in the plane of a UTM file;
    // for a geographic file the geodesic to the profile at the receptor's
    // latitude, less 1 % (the nearest point of a meridian lies a little
    // poleward; far less than 1 % within a few degrees).
    double lateral_bound(int i, int j, bool own)
    {
        const double xb = p_.XBASE(j);
        if (d_.IPLAN(i) != 0) return std::abs(x_ - xb);
        const double d = own ? p_.RDIST : geodesic(plat_[0], DTORAD * xb / 3600);
        return d < 1.0e6 ? 0.99 * d : 0.0;
    }

    // The straight line through the ellipsoid from the receptor to the
    // point of its latitude at longitude x (arc-seconds): never longer than
    // the geodesic between them.
    double parallel_chord(double x) const
    {
        return 2 * parallel_radius_ * std::abs(std::sin((DTORAD * x / 3600 - plon_[0]) / 2));
    }

    // A node or a block of nodes that lies at least bound (m) away cannot
    // rise a tenth of its distance above the receptor with zmax at most.
    static bool too_far(double zmax, double zr, double bound)
    {
        return zmax - zr < 0.1 * bound * (1 - 1e-9) - 1e-6;
    }

    // The scan of file i. The nodes are those of the screens above, in
    // store order; of them only a node above the best so far can change
    // the result, so a profile, a block or a node that holds none, or
    // that lies too far for its largest node, is passed over unread or
    // without its distance (by the node maxima of the store).
    void scan(int i, bool own, int where)
    {
        if (!load_store(s_, i, MODNAM)) return;
        const int u = s_.fil.HDBG;
        const bool geo = d_.IPLAN(i) == 0;
        const double zr = r_.AZELEV(irec_), dym = d_.DYM(i);
        const double ry = geo ? lat_ : y_;  // the receptor's y in the file's units
        const Profiles::NodeBlocks& nb = node_blocks(i);
        bool found = false;
        s_.dem.IDEM = i;
        std::int64_t rec = 0;
        std::size_t first_block = 0;
        const int nprf = p_.NUMPRF(i);
        for (int j = 1; j <= nprf; ++j) {
            const int nodes = p_.NODES(j);
            const std::size_t blocks = static_cast<std::size_t>((nodes + NODE_BLOCK - 1) / NODE_BLOCK);
            const std::int64_t at = rec;
            const std::size_t b0 = first_block;
            rec += nodes;
            first_block += blocks;
            const double top = nb.profile_max[static_cast<std::size_t>(j - 1)];
            if (top <= hefmax_) continue;
            // The profile screen of the own geographic file, decided first
            // by the chord to the profile when that is far enough already.
            if (own && geo && too_far(p_.MAXEL(j), zr, parallel_chord(p_.XBASE(j)))) continue;
            if (profile_rise(i, j, own, where) > p_.MAXEL(j) - zr) continue;
            const double lateral = lateral_bound(i, j, own);
            if (too_far(top, zr, lateral)) continue;
            for (std::size_t b = 0; b < blocks; ++b) {
                const double bmax = nb.block_max[b0 + b];
                if (bmax <= hefmax_) continue;
                const int k0 = static_cast<int>(b) * NODE_BLOCK + 1, k1 = std::min(nodes, k0 + NODE_BLOCK - 1);
                const double y0 = nb.block_y[b0 + b], y1 = y0 + (k1 - k0) * dym;
                const double along = ry < y0 ? y0 - ry : (ry > y1 ? ry - y1 : 0.0);
                const double bound = geo ? std::max(lateral, MERIDIAN_MIN * along * ARCSEC) : std::hypot(lateral, along);
                if (too_far(bmax, zr, bound)) continue;
                read_nodes(s_, i, at + k0, k1 - k0 + 1, z_, buf_);
                p_.NODES_READ += k1 - k0 + 1;
                p_.XNODE = p_.XBASE(j);
                for (int k = k0; k <= k1; ++k) {
                    p_.YNODE = k == k0 ? y0 : p_.YNODE + dym;
                    const double zn = z_[static_cast<std::size_t>(k - k0)];
                    if (zn <= hefmax_) continue;
                    if (geo && too_far(zn, zr, std::max(lateral, MERIDIAN_MIN * std::abs(p_.YNODE - ry) * ARCSEC)))
                        continue;
                    p_.RDIST = geo ? geodesic(DTORAD * p_.YNODE / 3600, DTORAD * p_.XNODE / 3600)
                                   : plane(p_.XNODE, p_.YNODE);
                    if (zn - zr < 0.1 * p_.RDIST) continue;
                    hefmax_ = zn;
                    r_.AZHILL(irec_) = zn;
                    if (!debug_) continue;
                    if (!found)
                        s_.io.put(u, geo ? "(12X,'DEM    PROF   NODE      ','NODELAT     NODELON      DIST     ',"
                                           "'ZNODE     RELEV    HEFMAX')"
                                         : "(12X,'DEM    PROF   NODE      ',' NODE-Y      NODE-X      DIST     ',"
                                           "'ZNODE     RELEV    HEFMAX')");
                    found = true;
                    s_.io.put(u, "(6X,I9,I8,I7,1X,2F12.2,4F10.2)",
                              {i, j, k, p_.YNODE, p_.XNODE, p_.RDIST, zn, zr, hefmax_});
                }
            }
        }
        if (debug_ && !found) none_found(i);
    }

    State& s_;
    Receptors& r_;
    const Terrain& d_;
    const Corners& c_;
    Profiles& p_;
    const int irec_;
    const bool debug_ = s_.opt.HILLDBG;
    double hefmax_ = START;
    int jdem_ = 0, zone_ = 0;
    double lat_ = 0, lon_ = 0, x_ = 0, y_ = 0;  // the receptor in the file's datum, and in its zone
    std::array<double, 2> plat_{}, plon_{};
    GeodesicFrom from_;             // the receptor as the first point of a geodesic
    double parallel_radius_ = 0;    // the radius of the receptor's parallel (m)
    std::vector<double> rmin_, z_;
    std::vector<std::uint8_t> buf_;
};

}  // namespace

void calchc(State& s, int irec) { HillSearch(s, irec).run(); }

}  // namespace tervue
