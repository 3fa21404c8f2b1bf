/*
 * Carries out `tamril cities`, from the parsed command line to the text printed and the exit
 * status. run checks the form and which options belong to which action, answers list and search
 * outside any transaction, and passes the other actions to change inside one. There a typed name
 * is narrowed to one StateID, among the database's own cities first and then in the gazetteer, and
 * CityList does the writing. Reminders are rescheduled after the commit, so a failure there leaves
 * the change in place.
 */
#include "app/CitiesCommand.h"

#include "app/CityList.h"
#include "app/MyNotification.h"
#include "app/PlaceFinder.h"
#include "app/TamrilAppDelegate.h"
#include "calendar/Utility.h"
#include "calendar/ZoneClock.h"
#include "places/CountryNames.h"
#include "store/MyDB.h"

#include <charconv>
#include <optional>

namespace tamril {

namespace {

constexpr int failed = 1;
constexpr int badUsage = CommandLine::badUsageExitCode;

// A city or province of the database, found by name. Inside this unnamed namespace a bare Place
// means this one, so the gazetteer's type is written out as tamril::Place.
struct Place {
    int stateID { 0 };
    std::string name;
};

// Cuts at the last " (", so that parentheses in the name itself survive: "Ray (Tehran)" gives
// "Ray", and "A (b) (C)" gives "A (b)". A text without one comes back whole.
std::string cityName(const std::string& stateName)
{
    auto open = stateName.rfind(" (");
    return open == std::string::npos ? stateName : stateName.substr(0, open);
}

// A search's rows, narrowed to the one meant: a whole name (or "name (province)") beats a part
// of one; several whole names are too many.
Result<Place> pick(const Rows& rows, const std::string& name, const char* what)
{
    std::vector<Place> exact;
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        std::string shown = MyDB::getValue(rows, i, "StateName").value_or("");
        // For the row "Ray (Tehran)" both "Ray" and "Ray (Tehran)" count as whole, while "Ra" is a
        // part.
        if (shown == name || cityName(shown) == name)
            exact.push_back({ Utility::readInt(MyDB::getValue(rows, i, "StateID").value_or("")), shown });
    }
    if (exact.size() == 1)
        return exact.front();
    // A part of a name is enough when the search found a single row. With two or more rows and no
    // whole name among them, the choice is left to the user.
    if (exact.empty() && rows.size() == 1)
        return Place { Utility::readInt(MyDB::getValue(rows, 0, "StateID").value_or("")),
            MyDB::getValue(rows, 0, "StateName").value_or("") };
    if (rows.empty())
        return Error { failed, std::string("no ") + what + " named '" + Utility::oneLine(name) + "'" };
    // At least two rows are left here. The candidates come from all the rows of the search, not
    // just the exact ones, and stop at ten.
    std::string error = std::string("'") + Utility::oneLine(name) + "' names more than one " + what + ":";
    for (std::uint32_t i = 0; i < rows.size() && i < 10; ++i)
        error += " " + MyDB::getValue(rows, i, "StateName").value_or("") + ";";
    error.pop_back();
    return Error { failed, error };
}

// Looks in the shown text, region included, so a province's name gathers its cities too; pick then
// settles on a whole name or a single row. Bytes are compared as they stand, so callers pass a
// name already put through GetProperString.
Result<Place> selectedCity(const std::string& name)
{
    Rows selected = CityList::selected();
    Rows matching;
    for (const Row& row : selected) {
        auto shown = row.find("StateName");
        if (shown != row.end() && shown->second.find(name) != std::string::npos)
            matching.push_back(row);
    }
    return pick(matching, name, "city of your list");
}

// A province's name adds that province's centre: the search shows the province beside each of
// its cities, so its name alone finds them all. Nothing when the database has no such city to
// add (the gazetteer may); an error when it is in the list already.
Result<std::optional<Place>> cityToAdd(const std::string& name)
{
    // A search that can't be read (said already) finds nothing.
    Rows cities = MyDB::initialize().run(CityList::searchQuery(0, name)).valueOr({});
    // The search leaves out the cities already selected, so one found here is new to the list. An
    // error from pick, whether for none or for too many, is dropped: the steps below and then
    // addPlace give the answer.
    if (auto city = pick(cities, name, "city that is not in your list"))
        return std::optional(*city);
    // selectedCity also accepts a part of a name; comparing the whole name keeps "Ra" from being
    // refused because "Ray" is in the list.
    if (auto selected = selectedCity(name); selected && cityName(selected->name) == name)
        return Error { failed, selected->name + " is in your list already" };
    auto province = pick(MyDB::initialize().run(CityList::searchQuery(1, name)).valueOr({}), name, "province");
    // pick may have settled on a province by a part of its name, but only the full name stands for
    // the centre.
    if (!province || province->name != name)
        return std::optional<Place> {};
    for (std::uint32_t i = 0; i < cities.size(); ++i) {
        std::string shown = MyDB::getValue(cities, i, "StateName").value_or("");
        int id = Utility::readInt(MyDB::getValue(cities, i, "StateID").value_or(""));
        // The suffix test keeps to the cities of this province. It comes first because kind asks
        // the database for each city it is given.
        if (shown.ends_with(" (" + name + ")") && CityList::kind(id) == CityList::Kind::Centre)
            return std::optional(Place { id, shown });
    }
    return std::optional<Place> {};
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

// Stops at the first bad part. "1,2,3" fails on the count after the loop, and "1,2,3,4,5,6," on
// its empty seventh part.
Result<std::array<int, 6>> readOffsets(const std::string& text)
{
    std::array<int, 6> offsets {};
    std::size_t count = 0;
    bool good = true;
    for (std::size_t start = 0; good;) {
        std::size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto degrees = CityPlace::readDegrees(part);
        int value = degrees ? static_cast<int>(*degrees) : 0;
        // A fraction is refused because the cast cuts 1.5 to 1, which no longer equals the number
        // read. The count is tested before the write below, so a seventh value can't land past the
        // end of the array.
        good = degrees && value == *degrees && value >= -10 && value <= 10 && count < offsets.size();
        if (good)
            offsets[count++] = value;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (!good || count != offsets.size())
        return Error { badUsage, "--offsets '" + text + "': give six whole minutes from -10 to 10, comma-separated, e.g. -3,2,0,0,1,0" };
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
        return "--lat " + options.latitude + " is not on Earth: give -90 (south) to 90 (north)";
    case CityPlace::Problem::LongitudeOutside:
        return "--lon " + options.longitude + " is not on Earth: give -180 (west) to 180 (east)";
    case CityPlace::Problem::None:
        break;
    }
    return "";
}

// The number in front is the position `cities move` takes: listing and selected choose the same
// cities in the same order, and both commands count from 1.
Result<void> list(std::string& out)
{
    Rows rows = CityList::listing();
    for (std::uint32_t i = 0; i < rows.size(); ++i)
        out += std::to_string(i + 1) + "\t" + Utility::oneLine(MyDB::getValue(rows, i, "Name").value_or("")) + "\t"
            + Utility::oneLine(MyDB::getValue(rows, i, "Province").value_or("")) + "\t"
            + MyDB::getValue(rows, i, "Kind").value_or("") + "\n";
    return {};
}

// One place a line: its name with its province or country, its Latin name, zone and coordinates.
Result<void> search(const std::string& text, std::string& out)
{
    constexpr std::size_t shown = 20;
    auto results = PlaceFinder::shared().search(text, shown);
    if (results.places.empty()) {
        std::string error = "no place named '" + text + "'";
        if (!PlaceFinder::problem().empty())
            error += " among the provinces and centres (" + PlaceFinder::problem() + ")";
        return Error { failed, error };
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
    return {};
}

// "name (province)", or "name (country)" for a place abroad, as the list shows it.
std::string shownInList(int stateID, const std::string& name)
{
    // Read back after the save, because the region shown may be the country CityList::create found
    // rather than anything typed.
    for (const Row& row : CityList::selected())
        if (Utility::readInt(row.at("StateID")) == stateID)
            return Utility::oneLine(row.at("StateName"));
    // A list that can't be read comes back empty, and the typed name then stands in.
    return Utility::GetProperString(name);
}

// Checks the options, then the province, then the name, and writes nothing until they have passed.
// The name comes as typed, since CityList::create puts it through GetProperString itself.
Result<void> create(const CommandLine& options, const std::string& name, std::string& out)
{
    bool byOffsets = !options.offsets.empty();
    bool byPlace = !options.latitude.empty() || !options.longitude.empty();
    // Exactly one way of giving the times is allowed: byOffsets == byPlace holds for both and for
    // neither. Offsets need a province, whose centre they differ from; coordinates may do without.
    if ((options.province.empty() && !byPlace) || byOffsets == byPlace)
        return Error { badUsage, "cities create NAME needs --province P and either --offsets a,b,c,d,e,f or --lat X --lon Y" };
    std::optional<std::array<int, 6>> offsets;
    CityPlace place;
    if (byOffsets) {
        auto read = readOffsets(options.offsets);
        if (!read)
            return read.error();
        offsets = *read;
    } else if (auto problem = CityPlace::read(options.latitude, options.longitude, place);
               problem != CityPlace::Problem::None) {
        return Error { badUsage, placeProblem(problem, options) };
    }
    // A zone is stored with the coordinates, so it has no place in a city by offsets. A name
    // ZoneClock doesn't know is stopped here, before it can be stored.
    if (!options.zone.empty() && (!byPlace || !ZoneClock::named(options.zone)))
        return Error { badUsage,
            byPlace ? "--zone '" + options.zone + "' is not a time zone ICU knows: give an IANA zone, e.g. America/Toronto"
                    : "--zone belongs to a city given by --lat and --lon" };
    // The first check made sure that a city without a province is given by its place. One that may
    // lie in Iran is refused, because it would be saved with ParentID 0, which marks a city
    // abroad.
    if (options.province.empty()) {
        if (place.mayLieInIran())
            return Error { badUsage, "a place that may lie in Iran needs --province P" };
        auto created = CityList::create(name, 0, place, options.zone);
        if (!created)
            return Error { failed, "could not save the city; nothing was changed" };
        out += "created " + shownInList(*created, name) + "\n";
        return {};
    }
    auto province = pick(MyDB::initialize().run(CityList::searchQuery(1, Utility::GetProperString(options.province))).valueOr({}),
        Utility::GetProperString(options.province), "province");
    if (!province)
        return province.error();
    // CityList::create looks for the same name again, but its failure is reported below only as a
    // city that could not be saved. Asking first lets the message name the clash.
    if (CityList::sameName(name, province->stateID)) {
        std::string folded = Utility::GetProperString(name);
        folded.erase(0, folded.find_first_not_of(' '));
        folded.erase(folded.find_last_not_of(' ') + 1);
        return Error { failed,
            Utility::oneLine(province->name) + " has a city named " + folded
                + " already; give another name, or add that one with 'cities add'" };
    }
    // CityList::create puts 0 in place of the province when the place nearest to the coordinates
    // lies outside Iran.
    auto created = offsets ? CityList::create(name, province->stateID, *offsets)
                           : CityList::create(name, province->stateID, place, options.zone);
    if (!created)
        return Error { failed, "could not save the city; nothing was changed" };
    out += "created " + shownInList(*created, name) + "\n";
    return {};
}

// Whether a place is of the country given: its code, or its name in English or Persian.
bool ofCountry(const tamril::Place& place, const std::string& country)
{
    std::string wanted = Utility::foldForSearch(country);
    return wanted == Utility::foldForSearch(place.country) || wanted == Utility::foldForSearch(CountryNames::english(place.country))
        || wanted == Utility::foldForSearch(CountryNames::persian(place.country));
}

bool ofProvince(const tamril::Place& place, const std::string& province)
{
    std::string wanted = Utility::foldForSearch(province);
    // The country is tested too, so --province leaves out every place abroad, even one whose
    // `where` reads the same.
    return place.country == "IR" && (wanted == Utility::foldForSearch(place.where));
}

// A place of the gazetteer (or a centre, by its Latin name) whose whole name is the one given,
// narrowed by --country or --province; the candidates when several are left.
Result<void> addPlace(const CommandLine& options, const std::string& name, std::string& out)
{
    // --country and --province narrow the results after the search, so far more are asked for than
    // the 20 that `cities search` prints: the namesake meant may stand well down the list.
    constexpr std::size_t enough = 200;
    const std::string wanted = Utility::foldForSearch(name);
    std::vector<tamril::Place> exact;
    std::vector<tamril::Place> partial;
    for (auto& place : PlaceFinder::shared().search(name, enough).places) {
        if (place.kind == tamril::Place::Kind::Province)
            continue;
        if (!options.country.empty() && !ofCountry(place, options.country))
            continue;
        if (!options.province.empty() && !ofProvince(place, options.province))
            continue;
        // Either the place's name or its Latin name may match whole.
        bool whole = Utility::foldForSearch(place.name) == wanted || Utility::foldForSearch(place.latinName) == wanted;
        (whole ? exact : partial).push_back(std::move(place));
    }
    // A lone partial match stands in when nothing matched whole, as in pick. Otherwise this is
    // `exact`, perhaps empty, so the errors below look at `partial` too: with no exact match and
    // two partial ones, those two are listed.
    std::vector<tamril::Place>& found = exact.empty() && partial.size() == 1 ? partial : exact;
    if (found.size() != 1) {
        if (found.empty() && partial.empty()) {
            std::string error = "no city that is not in your list named '" + Utility::oneLine(name) + "'";
            if (!options.country.empty() || !options.province.empty())
                error += " in " + (options.country.empty() ? options.province : options.country);
            if (!PlaceFinder::problem().empty())
                error += " (" + PlaceFinder::problem() + ")";
            return Error { failed, error };
        }
        std::vector<tamril::Place>& shown = found.empty() ? partial : found;
        std::string error = "'" + Utility::oneLine(name) + "' names more than one place; choose one with --country or --province:";
        for (std::size_t i = 0; i < shown.size() && i < 20; ++i)
            error += "\n  " + PlaceFinder::shownName(shown[i]) + "\t" + shown[i].latinName + "\t" + shown[i].country + "\t"
                + shown[i].zone;
        return Error { failed, error };
    }
    const tamril::Place& place = found.front();
    // For a centre this is just its StateID, not yet a sign that it is selected; the check below
    // clears it when the list lacks it. Other places are looked up among the selected cities by
    // their GeoNames id.
    std::optional<int> selected = place.kind == tamril::Place::Kind::Centre ? std::optional<int>(place.stateId)
                                                                              : CityList::selectedPlace(place.geonameId);
    if (selected && place.kind == tamril::Place::Kind::Centre) {
        bool inList = false;
        for (const Row& row : CityList::selected())
            inList = inList || Utility::readInt(row.at("StateID")) == place.stateId;
        if (!inList)
            selected.reset();
    }
    if (selected)
        return Error { failed, PlaceFinder::shownName(place) + " is in your list already" };
    // A centre has its row in tStates already and needs only to be selected; another place gets a
    // new row, with its coordinates beside it.
    bool added = place.kind == tamril::Place::Kind::Centre ? CityList::add(place.stateId).ok() : CityList::create(place).ok();
    if (!added)
        return Error { failed, "could not add " + PlaceFinder::shownName(place) };
    out += "added " + Utility::oneLine(PlaceFinder::shownName(place)) + "\n";
    return {};
}

// Takes the city out of the order and puts it back at index to - 1, then stores the whole order.
// In A, B, C, D, moving A to 3 leaves B, C, D and inserts at index 2, which gives B, C, A, D.
Result<void> move(const Place& city, const std::string& position, std::string& out)
{
    Rows selected = CityList::selected();
    int to = 0;
    auto [end, ec] = std::from_chars(position.data(), position.data() + position.size(), to);
    // The number must use up the whole text, so "3x", "+3" and an empty position are refused. The
    // range also keeps the insertion below within `order`, which is one shorter than the list.
    if (ec != std::errc() || end != position.data() + position.size() || to < 1
        || to > static_cast<int>(selected.size()))
        return Error { badUsage, "position '" + position + "' is not in your list: give 1 to " + std::to_string(selected.size()) };
    std::vector<int> order;
    for (std::uint32_t i = 0; i < selected.size(); ++i) {
        int id = Utility::readInt(MyDB::getValue(selected, i, "StateID").value_or(""));
        if (id != city.stateID)
            order.push_back(id);
    }
    order.insert(order.begin() + (to - 1), city.stateID);
    if (!CityList::reorder(order))
        return Error { failed, "could not move " + city.name };
    out += "moved " + Utility::oneLine(city.name) + " to " + std::to_string(to) + "\n";
    return {};
}

// Runs inside run's transaction. run has checked the number of operands, so operands[1] is there,
// and operands[2] for move.
Result<void> change(const CommandLine& options, const std::string& action, std::string& out)
{
    const auto& operands = options.operands;
    if (action == "create")
        return create(options, operands[1], out);
    std::string name = Utility::GetProperString(operands[1]);
    if (action == "add") {
        // The database's own cities first, as the window's search lists them; then the gazetteer.
        std::optional<Place> city;
        // A country or province asks for a particular namesake, so the database's own search is
        // passed over and addPlace, which handles centres too, does the narrowing.
        if (options.country.empty() && options.province.empty()) {
            auto found = cityToAdd(name);
            if (!found)
                return found.error();
            city = *found;
        }
        if (!city)
            return addPlace(options, name, out);
        // CityList::add refuses a twin as well; asking first lets the message name the city.
        if (CityList::selectedTwin(city->stateID))
            return Error { failed, "a city of that name and province is in your list already: " + city->name };
        if (!CityList::add(city->stateID))
            return Error { failed, "could not add " + city->name };
        out += "added " + Utility::oneLine(city->name) + "\n";
        return {};
    }
    auto city = selectedCity(name);
    if (!city)
        return city.error();
    if (action == "move")
        return move(*city, operands[2], out);
    if (!CityList::remove(city->stateID))
        return Error { failed, "could not remove " + city->name };
    out += "removed " + Utility::oneLine(city->name) + "\n";
    return {};
}

}

Result<void> CitiesCommand::run(const CommandLine& options, std::string& out)
{
    const auto& operands = options.operands;
    std::string action = operands.empty() ? "" : operands[0];
    struct Usage {
        const char* action;
        // Counts the action itself: 1 for `cities list`, 3 for `cities move NAME POSITION`.
        std::size_t operands;
        const char* form;
    };
    static constexpr Usage usages[] = {
        { "list", 1, "cities list" },
        { "add", 2, "cities add NAME [--country C | --province P]" },
        { "create", 2, "cities create NAME --province P (--offsets a,b,c,d,e,f | --lat X --lon Y [--zone Z])" },
        { "remove", 2, "cities remove NAME" },
        { "move", 3, "cities move NAME POSITION" },
        { "search", 2, "cities search TEXT" },
    };
    const Usage* usage = nullptr;
    for (const Usage& u : usages)
        if (action == u.action)
            usage = &u;
    if (!usage)
        return Error { badUsage,
            action.empty() ? "cities needs an action: list, add, create, remove, move or search"
                           : "unknown cities action '" + action + "': list, add, create, remove, move or search" };
    // An empty name must stop here, because every text contains it and the searches would match
    // every city.
    if (operands.size() != usage->operands || (operands.size() > 1 && operands[1].empty()))
        return Error { badUsage, std::string("usage: tamril ") + usage->form };
    if (operands.size() > 1 && Utility::isBlank(operands[1]))
        return Error { badUsage, "a city's name can't be blank: give the name of a city (tamril " + std::string(usage->form) + ")" };
    // create stores the name it is given; the other actions use theirs to look something up.
    if (action == "create") {
        if (auto problem = nameProblem(operands[1]))
            return Error { badUsage, *problem };
    }
    bool createOptions = !options.offsets.empty() || !options.latitude.empty() || !options.longitude.empty()
        || !options.zone.empty();
    if ((createOptions && action != "create") || (!options.province.empty() && action != "create" && action != "add"))
        return Error { badUsage, "--province, --offsets, --lat, --lon and --zone belong to cities create (--province also to cities add)" };
    if (!options.country.empty() && action != "add")
        return Error { badUsage, "--country belongs to cities add" };
    if (action == "list")
        return list(out);
    if (action == "search")
        return search(operands[1], out);

    // The list that a change is decided on (the city found, the places it moves between) is read
    // in the change's own transaction: no other writer comes between the reading and the writing.
    auto& db = MyDB::initialize();
    // Kept outside the lambda to tell two failures apart. An error of the change itself is
    // returned with its own code and message, while a transaction that fails around a good change
    // leaves this good and shows in `committed`.
    Result<void> changed;
    auto committed = db.inTransaction([&]() -> Result<void> {
        changed = change(options, action, out);
        return changed;
    });
    if (!changed)
        return changed;
    if (!committed) {
        // change has already written its "added" or "moved" line, which is untrue once the commit
        // has failed.
        out.clear();
        return Error { failed, "could not change your list; nothing was changed: " + committed.error().message };
    }
    // The list has changed: its first city's reminders follow, as when the list screen closes.
    if (auto rescheduled = MyNotification::initialize().update(); !rescheduled)
        return Error { failed, "the list has changed, but the reminders could not be rescheduled: " + rescheduled.error().message };
    return {};
}

namespace {

int runCities(Invocation& invocation)
{
    // Comes before run, which ends a change by rescheduling the reminders.
    TamrilAppDelegate::installNotificationService();
    std::string out;
    auto done = CitiesCommand::run(invocation.options, out);
    return commandOutput::reported(done, out);
}

}

// The help repeats the forms in `usages` and the range checked by readOffsets, so a change to
// either belongs here too.
const ProgramCommand CitiesCommand::command {
    .name = CommandLine::Command::Cities,
    .help = "  cities list          your cities in list order: position, name, province and kind\n"
            "                       (centre, offsets or coordinates), tab-separated\n"
            "  cities add NAME [--country C | --province P]\n"
            "                       add a city of the database or a place of the gazetteer, named as\n"
            "                       the search finds it (a province's name adds its centre); among\n"
            "                       namesakes, the one of country C or province P; several left: the\n"
            "                       candidates are listed and nothing is added (exit 1)\n"
            "  cities create NAME --province P (--offsets a,b,c,d,e,f | --lat X --lon Y [--zone Z])\n"
            "                       create a city of province P, by the minutes its six times differ\n"
            "                       from the centre's (-10 to 10 each), or by its place in decimal\n"
            "                       degrees anywhere on Earth (latitude -90 to 90, longitude -180 to\n"
            "                       180), on the clock of the nearest place of the gazetteer or of\n"
            "                       zone Z; a place outside Iran needs no province\n"
            "  cities remove NAME   take a city out of your list (a city you created is deleted)\n"
            "  cities move NAME N   move a city to position N of your list (1 is the first)\n"
            "  cities search TEXT   the places whose Persian or Latin name holds TEXT: the provinces\n"
            "                       and centres, then Iran's towns, then the world's places by\n"
            "                       population; name with province or country, Latin name, zone,\n"
            "                       latitude and longitude, tab-separated\n",
    .run = runCities,
    .operand = commandOutput::keepOperand,
};

}
