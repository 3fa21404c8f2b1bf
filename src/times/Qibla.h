#pragma once

namespace tamril {

// The direction of prayer from a place: the great circle's initial bearing to the Kaaba, from
// true north clockwise, and how far the Kaaba lies along it.
struct Qibla {
    // The Kaaba's own coordinates, degrees north and east.
    static constexpr double kaabaLatitude = 21.422487;
    static constexpr double kaabaLongitude = 39.826206;

    double bearing { 0 }; // degrees in [0, 360)
    double kilometres { 0 };

    static Qibla from(double latitude, double longitude);
    // The bearing rounded to a whole degree, 0 to 359.
    int wholeDegrees() const;
};

}
