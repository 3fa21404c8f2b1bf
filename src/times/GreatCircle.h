#pragma once

namespace tamril {

// Paths on a spherical Earth between two places given in degrees north and east.
class GreatCircle {
public:
    // The Earth's mean radius (IUGG).
    static constexpr double earthRadiusKm = 6371.0088;

    // Along the surface, in kilometres.
    static double kilometres(double latitude1, double longitude1, double latitude2, double longitude2);
    // The initial bearing from the first place to the second, clockwise from true north, [0, 360).
    static double bearing(double latitude1, double longitude1, double latitude2, double longitude2);
};

}
