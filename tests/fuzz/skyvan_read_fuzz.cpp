// The skyvan readers of text that a user supplies, on hostile input. The
// first byte of the input picks the reader (its value modulo the number of
// readers), the rest is the text:
//   0  the ASOS station list that the build turns into the built-in table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "skyvan/asos/stations.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 1) {
    default: {
        std::vector<skyvan::StationLine> lines;
        std::string error;
        skyvan::read_station_file(text, lines, error);
        break;
    }
    }
    return 0;
}
