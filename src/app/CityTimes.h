#pragma once

#include "app/CityDay.h"
#include "app/CityPlace.h"
#include "base/Result.h"
#include "calendar/IranTime.h"
#include "calendar/ZoneClock.h"
#include "store/Row.h"
#include "times/DayTimes.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamril {

class MyDB;

// A city's times on any day, and the one place that knows where they come from: a centre's day
// is its row of the shipped table where the table holds it, else computed by the engine for the
// centre's place; a city by offsets takes its centre's day moved by its six offsets (T7 and T8 by
// those of T1 and T2); a city by coordinates is computed for its place. A day is a CityDay, on
// Iran's standard time (the summer-time shift is the page's). A city abroad keeps its own clock,
// its zone's with its summer time: its days are those that clock shows, its times as it shows
// them, and its day carries that clock.
class CityTimes {
public:
    enum class Kind { Centre, Offsets, Coordinates };
    // Minutes, read from the offset row, for T1 to T6.
    using Offsets = std::array<int, 6>;

    // What the city's times depend on; the error says why there is none: no such city, or a
    // city by offsets lacking its centre or its offset row. A read that failed has been said
    // already: its error has no message of its own.
    static Result<CityTimes> read(MyDB& db, int stateID);
    // The same from a row already read: the city's tStates row with its place (Latitude,
    // Longitude, Zone) and its offsets (OffsetRow, Offset1 to Offset6), as the day table reads
    // every city at once. `centreOf` is asked only for a city by offsets, `ruleOf` (the
    // high-latitude setting) only for a city by coordinates.
    static std::optional<CityTimes> of(const Row& city, const std::function<int()>& centreOf,
        const std::function<HighLatitudeRule()>& ruleOf);

    const std::string& name() const { return m_name; }
    int stateID() const { return m_stateID; }
    Kind kind() const { return m_kind; }
    int centreID() const { return m_centreID; }
    const ZoneClock& clock() const { return m_clock; }
    // The Solar Hijri date the city's clock shows at the instant.
    CivilDate today(Instant now) const;

    // The city's day of the Solar Hijri date; nothing where it can't be had.
    std::optional<CityDay> day(MyDB& db, const CivilDate& persian) const;
    // The city's day from its centre's day (none needed for a city by coordinates).
    std::optional<CityDay> dayFrom(const std::optional<CityDay>& centreDay, const CivilDate& persian) const;
    // `count` days from the Solar Hijri date `first` on, the stored ones read by one statement.
    std::vector<std::optional<CityDay>> days(MyDB& db, const CivilDate& first, int count) const;

    // The rules themselves, for the day table, which keeps caches of its own around them.
    // A centre's day: stored (a time that is no time of day dropped) or computed.
    static std::optional<CityDay> centreDay(MyDB& db, int centreID, const CivilDate& persian);
    // A centre's day moved by a city's offsets, slot by slot, wrapping past midnight.
    static void moveBy(CityDay& day, const Offsets& offsets);
    // The instant of a stored time of a Solar Hijri day: stored times are on the zone's
    // standard time, whatever shift its clock shows them with.
    static Instant instantOf(const CivilDate& persian, int storedMinutes);

    // The instant of time k (1 to 8) of the city's day `persian` as its page shows it; nothing
    // where the day has no such time.
    std::optional<Instant> instantOf(const CityDay& day, const CivilDate& persian, int k) const;
    // The clocks of the chosen cities abroad, each once.
    static std::vector<ZoneClock> selectedClocks(MyDB& db);
    // The instant of time k of a day on another clock than Iran's: times 7 and 8 are the next
    // day's, and a time of the evening that reads before noon has passed the clock's midnight.
    static std::optional<Instant> instantOn(const ZoneClock& clock, const CityDay& day, const CivilDate& persian, int k);

    // The Solar Hijri date as the store keys its days: "%d%02d%02d".
    static std::string dateKeyOf(const CivilDate& persian);
    // The centre of the province of the city whose StateID is bound.
    static const std::string centreQuery;

private:
    // A city by coordinates: its place and clock, or why they can't be read.
    Result<void> readPlace(const Row& city, HighLatitudeRule rule);

    std::string m_name;
    int m_stateID { 0 };
    Kind m_kind { Kind::Centre };
    int m_centreID { 0 }; // the city's own for a centre, none (0) for a city by coordinates
    Offsets m_offsets {};
    CityPlace m_place;
    ZoneClock m_clock;
    HighLatitudeRule m_rule { HighLatitudeRule::SeventhOfTheNight };
};

}
