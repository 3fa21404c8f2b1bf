#include "app/CityList.h"

#include "app/PlaceFinder.h"
#include "calendar/Utility.h"
#include "places/CountryNames.h"
#include "store/DiagnosticLog.h"
#include "store/MyDB.h"
#include "store/OffsetRow.h"

#include <cstdio>
#include <functional>

namespace tamril {

namespace {


// The province of a city of Iran, else the country of a city abroad, in Persian.
std::string regionOf(const Row& row)
{
    auto province = row.find("Province");
    if (province != row.end() && !province->second.empty())
        return province->second;
    auto country = row.find("Country");
    return country == row.end() || country->second.empty() ? std::string() : CountryNames::persian(country->second);
}

// A city's name, and after it, from the second on, its place among the cities of its province
// with that name (in Arabic-Indic digits): the working copy of an earlier version may hold such
// twins, and they must read apart.
// Places abroad share ParentID 0 and are told apart by their country.
std::string twinCount(const char* extra)
{
    return std::string("(SELECT COUNT(*) FROM tStates AS twin WHERE t1.ParentID <> 0 AND twin.ParentID = t1.ParentID "
                       "AND twin.Name = t1.Name")
        + extra + ")";
}

std::string shownName()
{
    const std::string place = twinCount(" AND twin.StateID <= t1.StateID");
    return "t1.Name || CASE WHEN " + place + " > 1 THEN ' ' || CASE WHEN " + place + " < 10 THEN char(1632 + " + place
        + ") ELSE " + place + " END ELSE '' END";
}

}

// A city abroad has no province (ParentID 0): its country stands in its place.
std::string CityList::listQuery()
{
    return "SELECT t1.StateID, " + shownName()
        + " AS Name, t2.Name AS Province, tCoordinates.Country FROM tStates AS t1 LEFT JOIN tStates AS t2 "
          "ON t1.ParentID = t2.StateID LEFT JOIN tCoordinates ON t1.StateID = tCoordinates.StateID INNER JOIN "
          "tSelectedStates ON t1.StateID = tSelectedStates.StateID WHERE t2.StateID IS NOT NULL OR t1.ParentID = 0 "
          "ORDER BY Ordering";
}

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string sameNameQuery(const std::string& name, int provinceID)
{
    // Abroad (province 0) the same name is another place of another country.
    return "SELECT StateID FROM tStates WHERE ParentID = " + std::to_string(provinceID) + " AND ParentID <> 0 AND trim(Name) = "
        + MyDB::quote(trimmed(Utility::GetProperString(name))) + " ORDER BY StateID LIMIT 1";
}

// Degrees as SQL text: enough digits to give back the very same double.
std::string degrees(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The count before it plus one, as an added city has always been numbered, unless a removal
// left that number to a city already selected: then one past the largest, so that no two
// cities share a place and the new one comes last. One statement, so that it reads the
// selection it writes to even beside other writers.
Result<void> appendToSelection(MyDB& db, const std::string& key)
{
    return db.ExecuteNonQuery("INSERT INTO tSelectedStates(StateID, Ordering) SELECT " + key
        + ", MAX(COUNT(*), COALESCE(MAX(Ordering), 0)) + 1 FROM tSelectedStates");
}

// The city's own row, then what gives it its times, then the selection: one transaction, so
// nothing is ever attached to another city.
Result<int> createCity(const std::string& name, int provinceID,
    const std::function<std::string(const std::string& key)>& timesStatement)
{
    std::string insertCity = "INSERT INTO tStates(Name, ParentID, IsCenter)VALUES("
        + MyDB::quote(Utility::GetProperString(name)) + ", " + std::to_string(provinceID) + ", 0)";
    DiagnosticLog::line(insertCity);

    auto& db = MyDB::initialize();
    int created = 0;
    auto saved = db.inTransaction([&]() -> Result<void> {
        // Looked at again inside the transaction, which another writer cannot come between.
        auto twins = db.run(sameNameQuery(name, provinceID));
        if (!twins)
            return twins.error();
        if (!twins->empty())
            return Error { 0, "the database refused it" };
        if (auto inserted = db.ExecuteNonQuery(insertCity); !inserted)
            return inserted;
        auto newID = db.lastInsertRowId();
        if (!newID)
            return Error { 0, "the database refused it" };
        std::string key = std::to_string(*newID);
        if (auto times = db.ExecuteNonQuery(timesStatement(key)); !times)
            return times;
        if (auto appended = appendToSelection(db, key); !appended)
            return appended;
        created = static_cast<int>(*newID);
        return {};
    });
    if (!saved)
        return saved.error();
    return created;
}

}

Rows CityList::selected()
{
    // A list that can't be read (said already) shows as an empty one.
    Rows rows = MyDB::initialize().Execute(listQuery()).valueOr({});
    for (Row& row : rows) {
        std::string region = regionOf(row);
        row = { { "StateID", row["StateID"] }, { "StateName", row["Name"] + (region.empty() ? "" : " (" + region + ")") } };
    }
    return rows;
}

Rows CityList::listing()
{
    Rows rows = MyDB::initialize().Execute(
        "SELECT t1.StateID, t1.Name, t2.Name AS Province, tCoordinates.Country, CASE WHEN t1.IsCenter = 1 THEN 'centre' "
        "WHEN tCoordinates.StateID IS NOT NULL THEN 'coordinates' ELSE 'offsets' END AS Kind FROM tStates AS t1 "
        "LEFT JOIN tStates AS t2 ON t1.ParentID = t2.StateID INNER JOIN tSelectedStates ON t1.StateID = "
        "tSelectedStates.StateID LEFT JOIN tCoordinates ON t1.StateID = tCoordinates.StateID WHERE t2.StateID IS NOT "
        "NULL OR t1.ParentID = 0 ORDER BY Ordering").valueOr({});
    for (Row& row : rows) {
        row["Province"] = regionOf(row);
        row.erase("Country");
    }
    return rows;
}

std::string CityList::searchQuery(int typeID, const std::string& text)
{
    // Percent signs and underscores stay wildcards; a quote is searched for as a quote.
    std::string pattern = MyDB::quote("%" + text + "%");
    if (typeID == 1)
        return "SELECT StateID, Name AS StateName FROM tStates WHERE ParentID IS NULL AND StateName LIKE " + pattern;
    return "SELECT t1.StateID, " + shownName() + " || ' (' || t2.Name || ')' AS StateName FROM tStates AS t1 "
           "INNER JOIN tStates AS t2 ON t1.ParentID = t2.StateID "
           "LEFT JOIN tSelectedStates ON t1.StateID = tSelectedStates.StateID "
           "WHERE tSelectedStates.StateID IS NULL AND StateName LIKE "
        + pattern;
}

Result<void> CityList::add(int stateID)
{
    if (selectedTwin(stateID))
        return Error { 0, "a city of the same name is in the list already" };
    auto& db = MyDB::initialize();
    return db.inTransaction([&] { return appendToSelection(db, std::to_string(stateID)); });
}

// One transaction: killed midway, the list keeps its old order, never a mix of both. A city
// selected meanwhile by another writer, and so missing from `stateIDs`, is numbered after them
// in its old order, so that no two cities share a place.
Result<void> CityList::reorder(const std::vector<int>& stateIDs)
{
    auto& db = MyDB::initialize();
    return db.inTransaction([&]() -> Result<void> {
        std::string given;
        for (std::size_t i = 0; i < stateIDs.size(); ++i) {
            std::string key = std::to_string(stateIDs[i]);
            given += (i ? ", " : "") + key;
            if (auto moved = db.ExecuteNonQuery(
                    "UPDATE tSelectedStates SET Ordering = " + std::to_string(i) + " WHERE StateID = " + key);
                !moved)
                return moved;
        }
        auto others = db.run("SELECT StateID FROM tSelectedStates WHERE StateID NOT IN (" + given
            + ") ORDER BY Ordering, rowid");
        if (!others)
            return others.error();
        for (std::uint32_t i = 0; i < others->size(); ++i)
            if (auto moved = db.ExecuteNonQuery("UPDATE tSelectedStates SET Ordering = " + std::to_string(stateIDs.size() + i)
                    + " WHERE StateID = " + MyDB::getValue(*others, i, "StateID").value_or("0"));
                !moved)
                return moved;
        return {};
    });
}

Result<void> CityList::remove(int stateID)
{
    std::string key = std::to_string(stateID);
    auto& db = MyDB::initialize();
    // Whole or not at all: a created city out of the list but still in its tables would be lost
    // to the user and found by nothing.
    return db.inTransaction([&]() -> Result<void> {
        if (auto unselected = db.ExecuteNonQuery("DELETE FROM tSelectedStates WHERE StateID = " + key);
            !unselected || stateID <= lastShippedStateID)
            return unselected;
        // Its coordinates, if any, go with its tStates row.
        if (auto deleted = db.ExecuteNonQuery("DELETE FROM tStates WHERE StateID = " + key); !deleted)
            return deleted;
        return db.ExecuteNonQuery("DELETE FROM tTimes WHERE StateID = " + key);
    });
}

Result<int> CityList::create(const std::string& name, int provinceID, const std::array<int, 6>& offsets)
{
    return createCity(name, provinceID, [&](const std::string& key) {
        std::string values;
        for (int offset : offsets)
            values += ", " + std::to_string(offset);
        return "INSERT INTO tTimes(StateID, Date, T1, T2, T3, T4, T5, T6)VALUES(" + key + ", " + OffsetRow::dateKey + values
            + ")";
    });
}

Result<int> CityList::create(const std::string& name, int provinceID, const CityPlace& place, std::string zone)
{
    // The nearest place's country and clock, which is Iran's for a place in Iran.
    auto nearest = PlaceFinder::nearest(place.latitude, place.longitude);
    std::string country = nearest ? nearest->country : place.mayLieInIran() ? "IR" : "";
    if (zone.empty())
        zone = nearest ? nearest->zone : place.mayLieInIran() ? "" : PlaceFinder::zoneByLongitude(place.longitude);
    if (zone == "Asia/Tehran")
        zone.clear();
    // A place abroad belongs to its country, not to the province the form asked for.
    if (!country.empty() && country != "IR")
        provinceID = 0;
    return createCity(name, provinceID, [&](const std::string& key) {
        return "INSERT INTO tCoordinates(StateID, Latitude, Longitude, Zone, Country)VALUES(" + key + ", "
            + degrees(place.latitude) + ", " + degrees(place.longitude) + ", "
            + (zone.empty() ? std::string("NULL") : MyDB::quote(zone)) + ", "
            + (country.empty() ? std::string("NULL") : MyDB::quote(country)) + ")";
    });
}

Result<int> CityList::create(const Place& place)
{
    // Iran's towns keep Iran's clock and their province; a place abroad has neither.
    bool inIran = place.country == "IR";
    return createCity(place.name, inIran ? place.province : 0, [&](const std::string& key) {
        return "INSERT INTO tCoordinates(StateID, Latitude, Longitude, Zone, Country, GeonameID)VALUES(" + key + ", "
            + degrees(place.latitude) + ", " + degrees(place.longitude) + ", "
            + (inIran ? std::string("NULL") : MyDB::quote(place.zone)) + ", " + MyDB::quote(place.country) + ", "
            + std::to_string(place.geonameId) + ")";
    });
}

std::optional<int> CityList::selectedPlace(std::uint32_t geonameId)
{
    auto id = MyDB::initialize().ExecuteScaler("SELECT tCoordinates.StateID FROM tCoordinates INNER JOIN tSelectedStates "
                                               "ON tSelectedStates.StateID = tCoordinates.StateID WHERE GeonameID = "
        + std::to_string(geonameId)).valueOr(std::nullopt);
    if (!id)
        return std::nullopt;
    return Utility::readInt(*id);
}

std::optional<int> CityList::sameName(const std::string& name, int provinceID)
{
    // A name that can't be looked up (said already) is let through: the save looks again.
    auto found = MyDB::initialize().ExecuteScaler(sameNameQuery(name, provinceID)).valueOr(std::nullopt);
    if (!found || found->empty())
        return std::nullopt;
    return Utility::readInt(*found);
}

std::optional<int> CityList::selectedTwin(int stateID)
{
    const std::string key = std::to_string(stateID);
    auto found = MyDB::initialize().ExecuteScaler(
        "SELECT twin.StateID FROM tStates AS t1 INNER JOIN tStates AS twin ON twin.ParentID = t1.ParentID AND "
        "twin.Name = t1.Name AND twin.StateID <> t1.StateID INNER JOIN tSelectedStates ON tSelectedStates.StateID = "
        "twin.StateID WHERE t1.StateID = " + key + " AND t1.ParentID <> 0 LIMIT 1").valueOr(std::nullopt);
    if (!found || found->empty())
        return std::nullopt;
    return Utility::readInt(*found);
}

std::string CityList::nameTaken(const std::string& name, const std::string& provinceName)
{
    return "استان " + provinceName + " شهری به نام «" + trimmed(Utility::GetProperString(name))
        + "» دارد؛ نام دیگری بدهید، یا همان را از جست‌وجو بیفزایید.";
}

std::string CityList::twinSelected(const std::string& shownName)
{
    return "شهری به همین نام و در همین استان در فهرست شما هست: " + shownName;
}

CityList::Kind CityList::kind(int stateID)
{
    auto& db = MyDB::initialize();
    std::string key = std::to_string(stateID);
    if (db.ExecuteScaler("SELECT IsCenter FROM tStates WHERE StateID = " + key).valueOr(std::nullopt).value_or("") == "1")
        return Kind::Centre;
    return place(stateID) ? Kind::Coordinates : Kind::Offsets;
}

std::optional<CityPlace> CityList::place(int stateID)
{
    Rows rows = MyDB::initialize().Execute(
        "SELECT Latitude, Longitude FROM tCoordinates WHERE StateID = " + std::to_string(stateID)).valueOr({});
    if (rows.empty())
        return std::nullopt;
    auto lat = CityPlace::readDegrees(MyDB::getValue(rows, 0, "Latitude").value_or(""));
    auto lon = CityPlace::readDegrees(MyDB::getValue(rows, 0, "Longitude").value_or(""));
    if (!lat || !lon)
        return std::nullopt;
    return CityPlace { *lat, *lon };
}

}
