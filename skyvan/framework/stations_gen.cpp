// Build step: reads the station file, refuses it naming the faulty line,
// and writes the built-in table's constants as C++ initializers.
#include <fstream>
#include <iostream>
#include <sstream>

#include "skyvan/framework/stations.hpp"

// All output is built in memory and the output file is opened last, so a refused input leaves an
// earlier output untouched. Each station line becomes one brace initializer: position, bit mask of
// the fields given, then the field values in index order. Exit status 2 means wrong arguments, 1 a
// failed read or write.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: skyvan_stations_gen stations.txt out.inc\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<skyvan::StationLine> lines;
    std::string error;
    if (!skyvan::read_station_file(text.str(), lines, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    std::ostringstream out;
    out << "// Made by the build from skyvan/framework/stations.txt.\n";
    for (const skyvan::StationLine& l : lines) {
        unsigned given = 0;
        out << "{" << l.position << ", ";
        // Bit i stands for field i: a line giving only fields 0 and 2 yields 5U.
        for (int i = 0; i < skyvan::NFIELDS; ++i) given |= l.given(i) ? 1U << i : 0U;
        out << given << "U";
        for (int i = 0; i < skyvan::NFIELDS; ++i) {
            const std::string& t = l.text[static_cast<std::size_t>(i)];
            const bool number = i == skyvan::F_WBAN || i == skyvan::F_LAT || i == skyvan::F_LON ||
                                i == skyvan::F_ANEMHTFT || i == skyvan::F_ANEMHTM;
            if (!number) {
                out << ", \"" << (l.given(i) ? t : "") << "\"";
            } else if (i == skyvan::F_WBAN) {
                out << ", " << t;
            } else {
                const std::string v = l.given(i) ? t : "0";
                // The F suffix needs a decimal point before it: 45 becomes 45.0F, 45.5 becomes
                // 45.5F, a field not given 0.0F.
                out << ", " << v << (v.find('.') == std::string::npos ? ".0F" : "F");
            }
        }
        out << "},\n";
    }
    std::ofstream o(argv[2], std::ios::binary);
    o << out.str();
    if (!o.flush()) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
