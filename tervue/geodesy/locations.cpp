// The receptors' and the sources' arrays, texts and message codes for the
// engines of the conversion and the assignment.
#include "tervue/geodesy/locations.hpp"

#include "tervue/geodesy/listing.hpp"

namespace tervue {

// Builds the views and texts through which one pair of engines serves receptors and sources alike.
// A set holds references into the State, so codes, files and gap counts written through it land
// there, and the State must outlive it; the count and the debug flag are copies taken at the call.
// The builders fill their structs by position.
LocationSet receptor_set(State& s)
{
    Receptors& r = s.rec;
    return {r.NUMREC, r.AXR,    r.AYR,    r.XRECU,  r.YRECU,     r.RLAT,  r.RLON,  r.XRDIFS,
            r.YRDIFS, r.XRDIFM, r.YRDIFM, r.DATUMSHFT, r.IZONR, r.IRIN, r.JDM, s.gap.NRGAP,
            s.gap.NRGAP2, s.opt.RECDBG, nullptr};
}

LocationSet source_set(State& s)
{
    Sources& r = s.src;
    return {r.NUMSRC, r.AXS,    r.AYS,    r.XSRCU,  r.YSRCU,      r.SLAT,  r.SLON,  r.XSDIFS,
            r.YSDIFS, r.XSDIFM, r.YSDIFM, r.DATUMSHFTS, r.IZONS, r.ISIN, r.JDMS, s.gap.NSGAP,
            s.gap.NSGAP2, s.opt.SRCDBG, &r.SRCID};
}

// Neighbouring fields share a type, so two swapped texts still compile. The message codes stand in
// the order lower_res, multiple, first_pass, second_pass: 326, 332, 330, 331 here.
LocationLabels receptor_labels(State& s)
{
    return {"RECCNV", "Processing Receptor Location Data in RECCNV:", " REC# ", s.fil.RECK,
            s.fil.RECDET_FILE, "DEMREC", s.fil.RECD, s.fil.RECNDEM_FILE, "326", "332", "330", "331",
            "s FOR REC: ", "REC#:", "    RLAT/LON:", "REC NAD:", "     Rec LAT/LON(D.D):",
            "     Rec LAT/LON(Sec):", "     Rec UTME/UTMN(M):", " Contains Rec No.:",
            " Also Contains Rec No.:", "*** RECEPTORS NOT ASSIGNED TO FILE - ", "REC#: ",
            "STILL LOOKING FOR IREC: ", "Receptors!", " receptors were",
            "         receptors may be assigned missing elevations", "*** RECEPTOR NOT ASSIGNED TO FILE - ", "DEBUGREC"};
}

LocationLabels source_labels(State& s)
{
    return {"SRCCNV", "Processing Source Location Data in SRCCNV:", " SRC# ", s.fil.SRCK,
            s.fil.SRCDET_FILE, "DEMSRC", s.fil.SRCD, s.fil.SRCNDEM_FILE, "327", "333", "335", "336",
            "s FOR SRC: ", "SRC#:", "    SLAT/LON:", "SRC NAD:", "     Src LAT/LON(D.D):",
            "     Src LAT/LON(Sec):", "     Src UTME/UTMN(M):", " Contains Src No.:",
            " Also Contains Src No.:", "*** SOURCES NOT ASSIGNED TO FILE - ", "SRC#: ",
            "STILL LOOKING FOR ISRC: ", "Sources!", " sources were",
            "         sources may be assigned missing elevations", "*** SOURCE NOT ASSIGNED TO FILE - ", "DEBUGSRC"};
}

std::string location_detail(State&, const LocationSet& set, int i)
{
    // A set without ids, as receptor_set makes it, is named by number: 42 becomes six blanks and
    // 42, and more than 8 digits become asterisks.
    if (set.ids) return (*set.ids)(i).str();
    return detail_i8(i);
}

}  // namespace tervue
