/*
 * Shows a table of two sections, the nearby zones and then ICU's whole list, and reports the one
 * picked. Drawing and selection both go through zoneAt(), so the row tapped is the zone that was
 * shown. The nearby list belongs to the controller, while the full list is built once and shared
 * by the process.
 */
#include "app/ZoneController.h"

#include "ui/controllers/NavigationController.h"

#include <algorithm>
#include <memory>

#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace tamril {

ZoneController::ZoneController(
    std::vector<std::string> nearby, std::string current, std::function<void(const std::string&)> chosen)
    : ui::ViewController("ZoneController")
    , m_nearby(std::move(nearby))
    , m_current(std::move(current))
    , m_chosen(std::move(chosen))
{
}

const std::vector<std::string>& ZoneController::canonicalZones()
{
    // Built at the first call and kept until the program ends, so ICU is asked once. If ICU fails
    // at the start, the empty list is kept as well, and the second section has no rows.
    static const std::vector<std::string> zones = [] {
        std::vector<std::string> all;
        UErrorCode status = U_ZERO_ERROR;
        // The two null arguments set no filter by region or by offset from UTC.
        std::unique_ptr<icu::StringEnumeration> ids(
            icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
        if (U_FAILURE(status) || !ids)
            return all;
        while (const icu::UnicodeString* id = ids->snext(status)) {
            // An error midway ends the loop but keeps the names read so far, which are still
            // sorted below.
            if (U_FAILURE(status))
                break;
            std::string text;
            id->toUTF8String(text);
            all.push_back(std::move(text));
        }
        std::sort(all.begin(), all.end());
        return all;
    }();
    return zones;
}

void ZoneController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    navigationItem().setTitle(title);
    if (m_tbl)
        m_tbl->reloadData();
}

int ZoneController::numberOfRowsInSection(ui::TableView&, int section)
{
    return static_cast<int>(section == 0 ? m_nearby.size() : canonicalZones().size());
}

std::string ZoneController::titleForHeaderInSection(ui::TableView&, int section)
{
    return section == 0 ? "نزدیک به شهر" : "همهٔ منطقه‌ها";
}

const std::string& ZoneController::zoneAt(ui::IndexPath path) const
{
    // The method returns a reference, so a path outside the list needs an empty string that
    // outlives the call. didSelectRowAtIndexPath() takes the empty name as no choice.
    static const std::string none;
    const auto& list = path.section == 0 ? m_nearby : canonicalZones();
    return path.row >= 0 && path.row < static_cast<int>(list.size()) ? list[static_cast<size_t>(path.row)] : none;
}

std::unique_ptr<ui::TableViewCell> ZoneController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    auto cell = std::make_unique<ui::TableViewCell>(ui::CellStyle::Value1);
    const std::string& zone = zoneAt(path);
    // A zone's name is Latin: it reads left to right at the row's start as the other rows' values do.
    cell->textLabel().setText(zone);
    // Compared by name, so a current zone that stands in both sections is marked in both.
    if (zone == m_current)
        cell->detailTextLabel().setText(currentMark);
    return cell;
}

void ZoneController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    // Done first, so that a row without a zone does not stay highlighted either.
    table.deselectRowAtIndexPath(path, false);
    const std::string& zone = zoneAt(path);
    if (zone.empty())
        return;
    // The callback is a member, so it is called before the pop, after which this controller may be
    // gone.
    if (m_chosen)
        m_chosen(zone);
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

}
