#include "times/Sun.h"

#include "calendar/PersianCalendar.h"

#include <cmath>
#include <numbers>

namespace tamril {

namespace {

constexpr double J2000 = 2451545.0;
constexpr double unixEpoch = 2440587.5;
constexpr double radians = std::numbers::pi / 180.0;

double sinDeg(double x) { return std::sin(x * radians); }
double cosDeg(double x) { return std::cos(x * radians); }

double normalized(double degrees)
{
    double x = std::fmod(degrees, 360.0);
    return x < 0 ? x + 360.0 : x;
}

// Into (-180, 180], so that a difference of angles is the shorter way round.
double centred(double degrees)
{
    double x = normalized(degrees);
    return x > 180.0 ? x - 360.0 : x;
}

SolarCoordinates sunAt(double julianDay)
{
    return Sun::position(julianDay + Sun::deltaT(julianDay) / 86400.0);
}

double hourAngle(double julianDay, double longitude, const SolarCoordinates& sun)
{
    return centred(Sun::apparentSiderealTime(julianDay, sun) + longitude - sun.rightAscension);
}

// The hour angle grows by about 360 degrees a day; the sun's own motion is the small remainder
// that the next round of the iteration takes up.
constexpr double degreesPerDay = 360.0;
constexpr double settled = 1e-7;
constexpr int maxRounds = 10;

}

double Sun::julianDay(const CivilDate& gregorian)
{
    return unixEpoch + static_cast<double>(PersianCalendar::daysFromCivil(gregorian));
}

double Sun::deltaT(double julianDay)
{
    double year = 2000.0 + (julianDay - J2000) / 365.25;
    if (year < 2050.0) {
        double t = year - 2000.0;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    double u = (year - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - year);
}

SolarCoordinates Sun::position(double julianEphemerisDay)
{
    double T = (julianEphemerisDay - J2000) / 36525.0;

    // Chapter 25: geometric longitude referred to the mean equinox of date.
    double L0 = 280.46646 + T * (36000.76983 + T * 0.0003032);
    double M = 357.52911 + T * (35999.05029 - T * 0.0001537);
    double e = 0.016708634 - T * (0.000042037 + T * 0.0000001267);
    double C = (1.914602 - T * (0.004817 + T * 0.000014)) * sinDeg(M)
        + (0.019993 - T * 0.000101) * sinDeg(2 * M) + 0.000289 * sinDeg(3 * M);
    double trueLongitude = L0 + C;
    double nu = M + C;
    double R = 1.000001018 * (1 - e * e) / (1 + e * cosDeg(nu));

    // Chapter 22: the main terms of nutation, good to 0.5" and 0.1".
    double omega = 125.04452 - T * 1934.136261;
    double Lsun = 280.4665 + T * 36000.7698;
    double Lmoon = 218.3165 + T * 481267.8813;
    double dPsi = (-17.20 * sinDeg(omega) - 1.32 * sinDeg(2 * Lsun) - 0.23 * sinDeg(2 * Lmoon)
                      + 0.21 * sinDeg(2 * omega))
        / 3600.0;
    double dEps = (9.20 * cosDeg(omega) + 0.57 * cosDeg(2 * Lsun) + 0.10 * cosDeg(2 * Lmoon)
                      - 0.09 * cosDeg(2 * omega))
        / 3600.0;
    double meanObliquity = 23.0 + 26.0 / 60.0
        + (21.448 - T * (46.8150 + T * (0.00059 - T * 0.001813))) / 3600.0;

    double aberration = -20.4898 / 3600.0 / R;
    double lambda = normalized(trueLongitude + dPsi + aberration);
    double epsilon = meanObliquity + dEps;

    SolarCoordinates sun;
    sun.apparentLongitude = lambda;
    sun.trueObliquity = epsilon;
    sun.nutationInLongitude = dPsi;
    sun.rightAscension = normalized(std::atan2(cosDeg(epsilon) * sinDeg(lambda), cosDeg(lambda)) / radians);
    sun.declination = std::asin(sinDeg(epsilon) * sinDeg(lambda)) / radians;
    // Chapter 28's mean longitude, the reference of the equation of time.
    double tau = T / 10.0;
    sun.meanLongitude = normalized(280.4664567
        + tau * (360007.6982779 + tau * (0.03032028 + tau * (1.0 / 49931 - tau * (1.0 / 15300 + tau / 2000000)))));
    return sun;
}

double Sun::apparentSiderealTime(double julianDay, const SolarCoordinates& sun)
{
    double d = julianDay - J2000;
    double T = d / 36525.0;
    double mean = 280.46061837 + 360.98564736629 * d + T * T * (0.000387933 - T / 38710000.0);
    return normalized(mean + sun.nutationInLongitude * cosDeg(sun.trueObliquity));
}

double Sun::equationOfTime(double julianDay)
{
    SolarCoordinates sun = sunAt(julianDay);
    double degrees = sun.meanLongitude - 0.0057183 - sun.rightAscension
        + sun.nutationInLongitude * cosDeg(sun.trueObliquity);
    return centred(degrees) * 4.0;
}

double Sun::transit(const CivilDate& gregorian, double longitude)
{
    double day = julianDay(gregorian);
    double t = 0.5 - longitude / 360.0;
    for (int round = 0; round < maxRounds; ++round) {
        double step = -hourAngle(day + t, longitude, sunAt(day + t)) / degreesPerDay;
        t += step;
        if (std::abs(step) < settled)
            break;
    }
    return t;
}

std::optional<double> Sun::crossing(const CivilDate& gregorian, double latitude, double longitude,
    double altitude, bool morning)
{
    return crossing(gregorian, latitude, longitude, altitude, morning, transit(gregorian, longitude));
}

std::optional<double> Sun::crossing(const CivilDate& gregorian, double latitude, double longitude,
    double altitude, bool morning, double transitMoment)
{
    double day = julianDay(gregorian);
    double t = transitMoment;
    bool triedClosest = false;
    for (int round = 0; round < maxRounds; ++round) {
        SolarCoordinates sun = sunAt(day + t);
        double cosH0 = (sinDeg(altitude) - sinDeg(latitude) * sinDeg(sun.declination))
            / (cosDeg(latitude) * cosDeg(sun.declination));
        if (cosH0 < -1.0 || cosH0 > 1.0) {
            // The sun's declination at the moment tried may miss the altitude by a hair while
            // hours away, at its closest approach, it still reaches it: look there once before
            // saying it never does.
            if (triedClosest)
                return std::nullopt;
            triedClosest = true;
            // Never below it: the lower culmination on the crossing's side; never above: transit.
            t = transitMoment + (cosH0 < -1.0 ? (morning ? -0.5 : 0.5) : 0.0);
            continue;
        }
        double h0 = std::acos(cosH0) / radians;
        double target = morning ? -h0 : h0;
        double step = centred(target - hourAngle(day + t, longitude, sun)) / degreesPerDay;
        t += step;
        if (std::abs(step) < settled)
            break;
    }
    return t;
}

}
