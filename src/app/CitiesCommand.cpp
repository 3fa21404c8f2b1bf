#include "app/CitiesCommand.h"

#include "app/CityList.h"
#include "app/MyNotification.h"
#include "app/PlaceFinder.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"

#include <charconv>
#include <optional>

namespace tamril {

namespace {

constexpr int failed = 1;
constexpr int badUsage = CommandLine::badUsageExitCode;

struct Place {
    int stateID { 0 };
    std::string name;
};

std::string cityName(const std::string& stateName)
{
    auto open = stateName.rfind(" (");
    return open == std::string::npos ? stateName : stateName.substr(0, open);
}

// A search's rows, narrowed to the one meant: a whole name (or "name (province)") beats a part
// of one; several whole names are too many.
std::optional<Place> pick(const Rows& rows, const std::string& name, const char* what, std::string& error)
{
    std::vector<Place> exact;
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        std::string shown = MyDB::getValue(rows, i, "StateName").value_or("");
        if (shown == name || cityName(shown) == name)
            exact.push_back({ Utility::readInt(MyDB::getValue(rows, i, "StateID").value_or("")), shown });
    }
    if (exact.size() == 1)
        return exact.front();
    if (exact.empty() && rows.size() == 1)
        return Place { Utility::readInt(MyDB::getValue(rows, 0, "StateID").value_or("")),
            MyDB::getValue(rows, 0, "StateName").value_or("") };
    if (rows.empty()) {
        error = std::string("no ") + what + " named '" + Utility::oneLine(name) + "'";
        return std::nullopt;
    }
    error = std::string("'") + Utility::oneLine(name) + "' names more than one " + what + ":";
    for (std::uint32_t i = 0; i < rows.size() && i < 10; ++i)
        error += " " + MyDB::getValue(rows, i, "StateName").value_or("") + ";";
    error.pop_back();
    return std::nullopt;
}

std::optional<Place> selectedCity(const std::string& name, std::string& error)
{
    Rows selected = CityList::selected();
    Rows matching;
    for (const Row& row : selected) {
        auto shown = row.find("StateName");
        if (shown != row.end() && shown->second.find(name) != std::string::npos)
            matching.push_back(row);
    }
    return pick(matching, name, "city of your list", error);
}

// A province's name adds that province's centre: the search shows the province beside each of
// its cities, so its name alone finds them all.
std::optional<Place> cityToAdd(const std::string& name, std::string& error)
{
    Rows cities = MyDB::initialize().run(CityList::searchQuery(0, name));
    if (auto city = pick(cities, name, "city that is not in your list", error))
        return city;
    std::string notSelected;
    if (auto selected = selectedCity(name, notSelected); selected && cityName(selected->name) == name) {
        error = selected->name + " is in your list already";
        return std::nullopt;
    }
    std::string ignored;
    auto province = pick(MyDB::initialize().run(CityList::searchQuery(1, name)), name, "province", ignored);
    if (!province || province->name != name)
        return std::nullopt;
    for (std::uint32_t i = 0; i < cities.size(); ++i) {
        std::string shown = MyDB::getValue(cities, i, "StateName").value_or("");
        int id = Utility::readInt(MyDB::getValue(cities, i, "StateID").value_or(""));
        if (shown.ends_with(" (" + name + ")") && CityList::kind(id) == CityList::Kind::Centre) {
            error.clear();
            return Place { id, shown };
        }
    }
    return std::nullopt;
}

// A name given on the command line becomes a line of `cities list`, of `today` and of a month's
// file: it must be UTF-8 and stay on its line. (The form on screen stores a name as it is typed;
// whatever a stored name holds, what is printed keeps to its line.)
std::optional<std::string> nameProblem(std::string_view name)
{
    if (Utility::validUtf8(name) != name)
        return "the name is not UTF-8 text";
    if (Utility::oneLine(name) != name)
        return "a city's name can't hold a control character (a line break, a tab)";
    return std::nullopt;
}

std::optional<std::array<int, 6>> readOffsets(const std::string& text, std::string& error)
{
    std::array<int, 6> offsets {};
    std::size_t count = 0;
    bool good = true;
    for (std::size_t start = 0; good;) {
        std::size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto degrees = CityPlace::readDegrees(part);
        int value = degrees ? static_cast<int>(*degrees) : 0;
        good = degrees && value == *degrees && value >= -10 && value <= 10 && count < offsets.size();
        if (good)
            offsets[count++] = value;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (!good || count != offsets.size()) {
        error = "--offsets '" + text + "': give six whole minutes from -10 to 10, comma-separated, e.g. -3,2,0,0,1,0";
        return std::nullopt;
    }
    return offsets;
}

std::string placeProblem(CityPlace::Problem problem, const CommandLine& options)
{
    switch (problem) {
    case CityPlace::Problem::LatitudeUnreadable:
        return "--lat '" + options.latitude + "' is not a latitude: give decimal degrees, e.g. 35.69";
    case CityPlace::Problem::LongitudeUnreadable:
        return "--lon '" + options.longitude + "' is not a longitude: give decimal degrees, e.g. 51.39";
    case CityPlace::Problem::LatitudeOutside:
        return "--lat " + options.latitude + " lies outside Iran: its cities lie from 25 to 40 degrees north";
    case CityPlace::Problem::LongitudeOutside:
        return "--lon " + options.longitude + " lies outside Iran: its cities lie from 44 to 64 degrees east";
    case CityPlace::Problem::None:
        break;
    }
    return "";
}

int list(std::string& out)
{
    Rows rows = CityList::listing();
    for (std::uint32_t i = 0; i < rows.size(); ++i)
        out += std::to_string(i + 1) + "\t" + Utility::oneLine(MyDB::getValue(rows, i, "Name").value_or("")) + "\t"
            + Utility::oneLine(MyDB::getValue(rows, i, "Province").value_or("")) + "\t"
            + MyDB::getValue(rows, i, "Kind").value_or("") + "\n";
    return 0;
}

// One place a line: its name with its province or country, its Latin name, zone and coordinates.
int search(const std::string& text, std::string& out, std::string& error)
{
    constexpr std::size_t shown = 20;
    auto results = PlaceFinder::shared().search(text, shown);
    if (results.places.empty()) {
        error = "no place named '" + text + "'";
        if (!PlaceFinder::problem().empty())
            error += " among the provinces and centres (" + PlaceFinder::problem() + ")";
        return failed;
    }
    // GeoNames gives five decimals, about a metre.
    auto degrees = [](double value) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.5f", value);
        return std::string(digits);
    };
    for (const auto& place : results.places)
        out += PlaceFinder::shownName(place) + "\t" + place.latinName + "\t" + place.zone + "\t" + degrees(place.latitude)
            + "\t" + degrees(place.longitude) + "\n";
    if (results.more)
        out += "... and more: type more of the name\n";
    return 0;
}

int create(const CommandLine& options, const std::string& name, std::string& out, std::string& error)
{
    bool byOffsets = !options.offsets.empty();
    bool byPlace = !options.latitude.empty() || !options.longitude.empty();
    if (options.province.empty() || byOffsets == byPlace) {
        error = "cities create NAME needs --province P and either --offsets a,b,c,d,e,f or --lat X --lon Y";
        return badUsage;
    }
    std::optional<std::array<int, 6>> offsets;
    CityPlace place;
    if (byOffsets) {
        offsets = readOffsets(options.offsets, error);
        if (!offsets)
            return badUsage;
    } else if (auto problem = CityPlace::read(options.latitude, options.longitude, place);
               problem != CityPlace::Problem::None) {
        error = placeProblem(problem, options);
        return badUsage;
    }
    auto province = pick(MyDB::initialize().run(CityList::searchQuery(1, Utility::GetProperString(options.province))),
        Utility::GetProperString(options.province), "province", error);
    if (!province)
        return failed;
    if (CityList::sameName(name, province->stateID)) {
        std::string folded = Utility::GetProperString(name);
        folded.erase(0, folded.find_first_not_of(' '));
        folded.erase(folded.find_last_not_of(' ') + 1);
        error = Utility::oneLine(province->name) + " has a city named " + folded
            + " already; give another name, or add that one with 'cities add'";
        return failed;
    }
    auto created = offsets ? CityList::create(name, province->stateID, *offsets)
                           : CityList::create(name, province->stateID, place);
    if (!created) {
        error = "could not save the city; nothing was changed";
        return failed;
    }
    out += "created " + Utility::GetProperString(name) + " (" + Utility::oneLine(province->name) + ")\n";
    return 0;
}

int move(const Place& city, const std::string& position, std::string& out, std::string& error)
{
    Rows selected = CityList::selected();
    int to = 0;
    auto [end, ec] = std::from_chars(position.data(), position.data() + position.size(), to);
    if (ec != std::errc() || end != position.data() + position.size() || to < 1
        || to > static_cast<int>(selected.size())) {
        error = "position '" + position + "' is not in your list: give 1 to " + std::to_string(selected.size());
        return badUsage;
    }
    std::vector<int> order;
    for (std::uint32_t i = 0; i < selected.size(); ++i) {
        int id = Utility::readInt(MyDB::getValue(selected, i, "StateID").value_or(""));
        if (id != city.stateID)
            order.push_back(id);
    }
    order.insert(order.begin() + (to - 1), city.stateID);
    if (!CityList::reorder(order)) {
        error = "could not move " + city.name;
        return failed;
    }
    out += "moved " + Utility::oneLine(city.name) + " to " + std::to_string(to) + "\n";
    return 0;
}

int change(const CommandLine& options, const std::string& action, std::string& out, std::string& error)
{
    const auto& operands = options.operands;
    if (action == "create")
        return create(options, operands[1], out, error);
    std::string name = Utility::GetProperString(operands[1]);
    if (action == "add") {
        auto city = cityToAdd(name, error);
        if (!city)
            return failed;
        if (CityList::selectedTwin(city->stateID)) {
            error = "a city of that name and province is in your list already: " + city->name;
            return failed;
        }
        if (!CityList::add(city->stateID)) {
            error = "could not add " + city->name;
            return failed;
        }
        out += "added " + Utility::oneLine(city->name) + "\n";
        return 0;
    }
    auto city = selectedCity(name, error);
    if (!city)
        return failed;
    if (action == "move")
        return move(*city, operands[2], out, error);
    if (!CityList::remove(city->stateID)) {
        error = "could not remove " + city->name;
        return failed;
    }
    out += "removed " + Utility::oneLine(city->name) + "\n";
    return 0;
}

}

int CitiesCommand::run(const CommandLine& options, std::string& out, std::string& error)
{
    const auto& operands = options.operands;
    std::string action = operands.empty() ? "" : operands[0];
    struct Usage {
        const char* action;
        std::size_t operands;
        const char* form;
    };
    static constexpr Usage usages[] = {
        { "list", 1, "cities list" },
        { "add", 2, "cities add NAME" },
        { "create", 2, "cities create NAME --province P (--offsets a,b,c,d,e,f | --lat X --lon Y)" },
        { "remove", 2, "cities remove NAME" },
        { "move", 3, "cities move NAME POSITION" },
        { "search", 2, "cities search TEXT" },
    };
    const Usage* usage = nullptr;
    for (const Usage& u : usages)
        if (action == u.action)
            usage = &u;
    if (!usage) {
        error = action.empty() ? "cities needs an action: list, add, create, remove, move or search"
                               : "unknown cities action '" + action + "': list, add, create, remove, move or search";
        return badUsage;
    }
    if (operands.size() != usage->operands || (operands.size() > 1 && operands[1].empty())) {
        error = std::string("usage: tamril ") + usage->form;
        return badUsage;
    }
    if (operands.size() > 1 && Utility::isBlank(operands[1])) {
        error = "a city's name can't be blank: give the name of a city (tamril " + std::string(usage->form) + ")";
        return badUsage;
    }
    if (action == "create") {
        if (auto problem = nameProblem(operands[1])) {
            error = *problem;
            return badUsage;
        }
    }
    bool createOptions = !options.province.empty() || !options.offsets.empty() || !options.latitude.empty()
        || !options.longitude.empty();
    if (createOptions && action != "create") {
        error = "--province, --offsets, --lat and --lon belong to cities create";
        return badUsage;
    }
    if (action == "list")
        return list(out);
    if (action == "search")
        return search(operands[1], out, error);

    // The list that a change is decided on (the city found, the places it moves between) is read
    // in the change's own transaction: no other writer comes between the reading and the writing.
    auto& db = MyDB::initialize();
    int status = 0;
    bool committed = db.inTransaction([&] {
        status = change(options, action, out, error);
        return status == 0;
    });
    if (status != 0)
        return status;
    if (!committed) {
        out.clear();
        const auto& cause = db.lastError();
        error = "could not change your list; nothing was changed: "
            + (cause ? cause->message : std::string("the database refused it"));
        return failed;
    }
    // The list has changed: its first city's reminders follow, as when the list screen closes.
    if (auto rescheduled = MyNotification::initialize().update(); !rescheduled) {
        error = "the list has changed, but the reminders could not be rescheduled: " + rescheduled.error;
        return failed;
    }
    return 0;
}

}
