/*
 * Converts between instants and the wall time of a zone, taking one of two routes by whether
 * m_zone is set. A clock without a zone hands its work to IranTime; a clock with one asks ICU for
 * the offset and leaves the calendar arithmetic to PersianCalendar's day counts. ZoneClock::named
 * chooses the route, and the zones it hands out come from one locked cache that the clocks share.
 */
#include "calendar/ZoneClock.h"

#include "calendar/PersianCalendar.h"

#include <map>
#include <mutex>

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace tamril {

namespace {

constexpr const char* iranZone = "Asia/Tehran";
constexpr long long msPerDay = 86'400'000LL;

// Made once a zone: a zone is read from ICU's data, tens of microseconds, and a day's times ask
// for it a dozen times. ICU's const members are safe to share between threads.
std::shared_ptr<const icu::TimeZone> sharedZone(const std::string& zoneId)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const icu::TimeZone>> zones;
    std::lock_guard lock(mutex);
    if (auto found = zones.find(zoneId); found != zones.end())
        return found->second;
    // ICU answers an unknown id with its "Etc/Unknown" zone, which runs as GMT, so a null test
    // alone would let a misspelt id pass as a real clock.
    std::shared_ptr<const icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId)));
    if (!zone || *zone == icu::TimeZone::getUnknown())
        zone.reset();
    // An unknown id is stored too, as null, so asking for it again does not go back to ICU.
    zones.emplace(zoneId, zone);
    return zone;
}

// Milliseconds to add to UTC; `local` says that `millis` is wall time, not UTC. A failure in ICU
// gives 0, which reads as UTC.
int rawPlusSummer(const icu::TimeZone& zone, double millis, bool local)
{
    int32_t raw = 0, summer = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(millis, local, raw, summer, status);
    return U_FAILURE(status) ? 0 : raw + summer;
}

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

}

std::optional<ZoneClock> ZoneClock::named(std::string_view zoneId)
{
    if (zoneId.empty() || zoneId == iranZone)
        return ZoneClock();
    auto zone = sharedZone(std::string(zoneId));
    if (!zone)
        return std::nullopt;
    return ZoneClock(std::move(zone));
}

ZoneClock ZoneClock::computer()
{
    std::unique_ptr<icu::TimeZone> local(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (local)
        local->getID(id);
    // An empty id would come back from named() as Iran's clock, so the test below looks at the id
    // as well.
    auto clock = named(utf8(id));
    // A computer on Iran's zone shows Iran's clock; one ICU cannot name is read as UTC.
    if (clock && (!clock->isIran() || utf8(id) == iranZone))
        return *clock;
    return named("Etc/UTC").value_or(ZoneClock());
}

std::string ZoneClock::id() const
{
    if (!m_zone)
        return IranTime::timeZone();
    icu::UnicodeString id;
    m_zone->getID(id);
    return utf8(id);
}

CivilDateTime ZoneClock::civil(Instant instant) const
{
    if (!m_zone)
        return IranTime::civil(instant);
    const long long millis = instant.time_since_epoch().count();
    const long long local = millis + rawPlusSummer(*m_zone, static_cast<double>(millis), false);
    // Rounds down, also before 1970, so that `rest` stays within 0 to msPerDay - 1: local -1 gives
    // day -1 and rest 86,399,999, which is 23:59:59.
    long long days = local >= 0 ? local / msPerDay : -((-local + msPerDay - 1) / msPerDay);
    long long rest = local - days * msPerDay;
    CivilDateTime result;
    result.date = PersianCalendar::civilFromDays(days);
    result.hour = static_cast<int>(rest / 3'600'000);
    result.minute = static_cast<int>(rest / 60'000 % 60);
    result.second = static_cast<int>(rest / 1000 % 60);
    return result;
}

Instant ZoneClock::instant(const CivilDate& gregorian, int hour, int minute, int second) const
{
    if (!m_zone)
        return IranTime::instant(gregorian, hour, minute, second);
    const long long local
        = PersianCalendar::daysFromCivil(gregorian) * msPerDay + ((hour * 60LL + minute) * 60 + second) * 1000;
    int offset = 0;
    // FORMER twice picks the offset in force before a change. Where +1 becomes +2 at 02:00, 02:30
    // is read with +1 as 01:30 UTC and shows as 03:30.
    if (auto* basic = dynamic_cast<const icu::BasicTimeZone*>(m_zone.get())) {
        int32_t raw = 0, summer = 0;
        UErrorCode status = U_ZERO_ERROR;
        basic->getOffsetFromLocal(static_cast<double>(local), UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, summer, status);
        offset = U_FAILURE(status) ? 0 : raw + summer;
    } else {
        offset = rawPlusSummer(*m_zone, static_cast<double>(local), true);
    }
    const long long at = local - offset;
    return Instant(std::chrono::milliseconds(at));
}

Instant ZoneClock::nextMidnight(Instant after) const
{
    if (!m_zone)
        return IranTime::nextMidnight(after);
    // Counting begins with the day after the one shown, so an `after` exactly at midnight gives a
    // later midnight, not itself.
    long long days = PersianCalendar::daysFromCivil(civil(after).date);
    for (;;) {
        auto midnight = instant(PersianCalendar::civilFromDays(++days), 0, 0, 0);
        if (midnight > after)
            return midnight;
    }
}

int ZoneClock::offsetMinutes(Instant instant) const
{
    if (!m_zone) {
        auto local = IranTime::civil(instant);
        long long shown = PersianCalendar::daysFromCivil(local.date) * 86'400LL + local.hour * 3600LL + local.minute * 60LL
            + local.second;
        // IranTime gives no offset, so it is the shown time less UTC: 03:30 shown at 00:00 UTC is
        // 12,600 s, or 210 minutes. The floor drops milliseconds, which the civil time lacks.
        return static_cast<int>((shown - std::chrono::floor<std::chrono::seconds>(instant).time_since_epoch().count()) / 60);
    }
    return rawPlusSummer(*m_zone, static_cast<double>(instant.time_since_epoch().count()), false) / 60'000;
}

}
