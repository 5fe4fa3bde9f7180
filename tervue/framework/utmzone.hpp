// The UTM zone of a longitude, which the CO pathway's domain and the
// conversions share.
#pragma once

namespace tervue {

// The UTM zone of a longitude in degrees (negative west), without a
// hemisphere sign.
int utm_zone(double lon_deg);

}  // namespace tervue
