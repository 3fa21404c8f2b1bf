#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tamril::ui {

// Where the desktop's location service puts the computer: degrees north and east, and how far
// off that may be, in metres.
struct LocationFix {
    double latitude { 0 };
    double longitude { 0 };
    double accuracy { 0 };
};

// The desktop's location service, a platform service the host provides.
class LocationProvider {
public:
    enum class Failure { None, NoService, Refused, TimedOut, Failed };
    virtual ~LocationProvider() = default;

    // The fix, or nothing with the failure and a detail for the log. Called back later, on the
    // main loop, once; a question asked while one is open is answered with the same fix.
    using Answer = std::function<void(std::optional<LocationFix> fix, Failure failure, std::string detail)>;
    virtual void locate(Answer answer) = 0;
};

}
