#pragma once

#include "calendar/IranTime.h"

#include <optional>

namespace tamril {

// Where the sun is seen from the Earth's centre, in degrees, referred to the true equinox of date.
struct SolarCoordinates {
    double apparentLongitude { 0 };
    double rightAscension { 0 };
    double declination { 0 };
    double trueObliquity { 0 };
    double nutationInLongitude { 0 };
    double meanLongitude { 0 };
};

// The sun after Meeus, Astronomical Algorithms (2nd ed.): chapters 12, 22, 25 and 28. Good to about
// 0.01 degree in longitude, a few seconds of time in every moment below.
class Sun {
public:
    // The Julian Day of 0h UT on a Gregorian date.
    static double julianDay(const CivilDate& gregorian);
    // TT - UT in seconds (Espenak and Meeus' polynomials).
    static double deltaT(double julianDay);

    static SolarCoordinates position(double julianEphemerisDay);
    // Greenwich apparent sidereal time in degrees, for a moment in UT.
    static double apparentSiderealTime(double julianDay, const SolarCoordinates& sun);
    // Apparent minus mean solar time, in minutes, for a moment in UT.
    static double equationOfTime(double julianDay);

    // Moments in days of UT since 0h UT of the Gregorian date; longitude east, latitude north.
    static double transit(const CivilDate& gregorian, double longitude);
    // When the sun's centre is at `altitude` degrees, before (morning) or after transit; nothing
    // where the sun never reaches that altitude that day.
    static std::optional<double> crossing(const CivilDate& gregorian, double latitude,
        double longitude, double altitude, bool morning);
    // The same, from that day's transit already found: the day's four crossings share it.
    static std::optional<double> crossing(const CivilDate& gregorian, double latitude,
        double longitude, double altitude, bool morning, double transitMoment);
};

}
