/*
 * Spherical trigonometry for two places: distance by haversine, direction by atan2, with degrees
 * turned into radians on the way in.
 */
#include "times/GreatCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamril {

namespace {

constexpr double radians = std::numbers::pi / 180.0;

}

double GreatCircle::kilometres(double latitude1, double longitude1, double latitude2, double longitude2)
{
    // The haversine form: exact for a sphere and well-conditioned at short distances too.
    const double dPhi = (latitude2 - latitude1) * radians;
    const double dLambda = (longitude2 - longitude1) * radians;
    const double a = std::sin(dPhi / 2) * std::sin(dPhi / 2)
        + std::cos(latitude1 * radians) * std::cos(latitude2 * radians) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    // Rounding can lift the root just above 1 for nearly opposite places, where asin would give
    // NaN.
    return 2.0 * earthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

double GreatCircle::bearing(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double phi1 = latitude1 * radians;
    const double phi2 = latitude2 * radians;
    const double dLambda = (longitude2 - longitude1) * radians;
    const double degrees = std::atan2(std::sin(dLambda) * std::cos(phi2),
                               std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda))
        / radians;
    // atan2 gives -180 to 180: -90 becomes 270, while 90 becomes 450 and comes back to 90.
    return std::fmod(degrees + 360.0, 360.0);
}

}
