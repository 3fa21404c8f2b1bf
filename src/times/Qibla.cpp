/*
 * Gives the great-circle bearing and distance from a place to the Kaaba.
 */
#include "times/Qibla.h"

#include "times/GreatCircle.h"

#include <cmath>

namespace tamril {

Qibla Qibla::from(double latitude, double longitude)
{
    return { GreatCircle::bearing(latitude, longitude, kaabaLatitude, kaabaLongitude),
        GreatCircle::kilometres(latitude, longitude, kaabaLatitude, kaabaLongitude) };
}

int Qibla::wholeDegrees() const
{
    // A bearing of 359.6 rounds to 360, which the remainder turns into 0.
    return static_cast<int>(std::lround(bearing)) % 360;
}

}
