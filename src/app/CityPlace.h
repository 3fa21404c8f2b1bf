#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamril {

// A city given by where it lies, in decimal degrees: latitude north, longitude east.
struct CityPlace {
    double latitude { 0 };
    double longitude { 0 };

    // Iran and its islands lie within these, with a little room at every edge.
    static constexpr double iranMinimumLatitude = 25;
    static constexpr double iranMaximumLatitude = 40;
    static constexpr double iranMinimumLongitude = 44;
    static constexpr double iranMaximumLongitude = 64;
    bool mayLieInIran() const
    {
        return latitude >= iranMinimumLatitude && latitude <= iranMaximumLatitude && longitude >= iranMinimumLongitude
            && longitude <= iranMaximumLongitude;
    }

    enum class Problem { None, LatitudeUnreadable, LongitudeUnreadable, LatitudeOutside, LongitudeOutside };

    // Degrees as a user types them: Latin, Persian or Arabic-Indic digits, a point, a comma or
    // the Persian decimal separator, blanks around; nothing when it is not one number.
    static std::optional<double> readDegrees(std::string_view text);
    // Both read and on Earth (latitude −90 to 90, longitude −180 to 180), or the first problem found.
    static Problem read(std::string_view latitude, std::string_view longitude, CityPlace& place);
    // What the new-city form says of a problem, in Persian.
    static std::string message(Problem problem);
};

}
