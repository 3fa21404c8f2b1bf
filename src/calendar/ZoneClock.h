#pragma once

#include "calendar/Clock.h"
#include "calendar/IranTime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace tamril {

// The wall clock a city's times are read on: Iran's (IranTime, the zone setting and the stored
// table's rules) or another IANA zone's with its own summer time, through ICU. A copy is cheap:
// the zones are made once and shared.
class ZoneClock {
public:
    // Iran's clock.
    ZoneClock() = default;
    // The clock of an IANA zone; Iran's own zone, or none, reads as Iran's clock. Nothing when
    // ICU does not know the zone.
    static std::optional<ZoneClock> named(std::string_view zoneId);
    // The zone the computer is set to (TZ, /etc/localtime), as ICU reads it.
    static ZoneClock computer();

    bool isIran() const { return !m_zone; }
    // The IANA id: IranTime's zone for Iran's clock.
    std::string id() const;

    CivilDateTime civil(Instant instant) const;
    // The instant at which this clock shows the Gregorian date and time. A time that a change of
    // the clock skips is read with the offset from before it, so it lands after the gap; a time
    // it shows twice is its first showing.
    Instant instant(const CivilDate& gregorian, int hour, int minute, int second = 0) const;
    // The next instant after `after` at which this clock shows 00:00 (or the first time after a
    // skipped midnight).
    Instant nextMidnight(Instant after) const;
    // Minutes east of UTC at the instant, summer time included.
    int offsetMinutes(Instant instant) const;
    // Whether the two show the same time at `when`.
    bool showsSameTime(const ZoneClock& other, Instant when) const { return offsetMinutes(when) == other.offsetMinutes(when); }

private:
    explicit ZoneClock(std::shared_ptr<const icu::TimeZone> zone)
        : m_zone(std::move(zone))
    {
    }

    std::shared_ptr<const icu::TimeZone> m_zone; // none: Iran's clock
};

}
