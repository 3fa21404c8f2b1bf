#include "times/Qibla.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamril {

namespace {

constexpr double radians = std::numbers::pi / 180.0;

}

Qibla Qibla::from(double latitude, double longitude)
{
    const double phi1 = latitude * radians;
    const double phi2 = kaabaLatitude * radians;
    const double dLambda = (kaabaLongitude - longitude) * radians;
    double bearing = std::atan2(std::sin(dLambda) * std::cos(phi2),
                         std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda))
        / radians;
    bearing = std::fmod(bearing + 360.0, 360.0);
    return { bearing, distance(latitude, longitude, kaabaLatitude, kaabaLongitude) };
}

int Qibla::wholeDegrees() const
{
    return static_cast<int>(std::lround(bearing)) % 360;
}

double Qibla::distance(double latitude1, double longitude1, double latitude2, double longitude2)
{
    // The haversine form: exact for a sphere and well-conditioned at short distances too.
    const double dPhi = (latitude2 - latitude1) * radians;
    const double dLambda = (longitude2 - longitude1) * radians;
    const double a = std::sin(dPhi / 2) * std::sin(dPhi / 2)
        + std::cos(latitude1 * radians) * std::cos(latitude2 * radians) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    return 2.0 * earthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

}
