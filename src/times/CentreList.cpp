/*
 * Turns tab-separated text into checked Centre records. read loads a file whole and hands it to
 * parse, which stops at the first bad line, so a caller gets either the full table or one error.
 * Records keep the order of the lines.
 */
#include "times/CentreList.h"

#include "calendar/Utility.h"
#include "times/TabFields.h"

#include <fstream>
#include <set>
#include <sstream>

namespace tamril {

namespace {

// The search folds what the user types, so a stored name must already be in the folded forms.
bool isFolded(const std::string& name)
{
    // Folding must leave an already folded name unchanged, so comparing the two is the whole test.
    return !name.empty() && Utility::GetProperString(name) == name;
}

}

Result<std::vector<Centre>> CentreList::read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error { 0, "cannot read " + file.string() };
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

Result<std::vector<Centre>> CentreList::parse(const std::string& text)
{
    std::vector<Centre> centres;
    std::set<int> ids;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line being read when it is
    // called.
    auto fail = [&](const std::string& why) { return Error { 0, "line " + std::to_string(lineNumber) + ": " + why }; };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string_view> parts = tabFields(line);
        if (parts.size() != 6)
            return fail("expected 6 tab-separated fields");
        Centre centre;
        centre.province = std::string(parts[2]);
        centre.name = std::string(parts[3]);
        if (!readNumber(parts[0], centre.provinceId) || !readNumber(parts[1], centre.centreId))
            return fail("bad StateID");
        if (!readNumber(parts[4], centre.latitude) || !readNumber(parts[5], centre.longitude))
            return fail("bad coordinates");
        if (centre.latitude < -60 || centre.latitude > 60 || centre.longitude < -180 || centre.longitude > 180)
            return fail("coordinates out of range");
        // Shipped places keep StateIDs up to 62; a centre's key follows its province's.
        if (centre.provinceId < 1 || centre.centreId > 62 || centre.centreId <= centre.provinceId)
            return fail("StateIDs must satisfy 1 <= province < centre <= 62");
        // One set holds both kinds of StateID: after a line with 3 and 7, a line with 7 and 9 is
        // refused. Within a line the two already differ, by the check above.
        if (!ids.insert(centre.provinceId).second || !ids.insert(centre.centreId).second)
            return fail("StateID used twice");
        if (!isFolded(centre.province) || !isFolded(centre.name))
            return fail("name empty or not in the folded letter forms");
        centres.push_back(std::move(centre));
    }
    // Text with nothing but comments and blank lines is an error too, one without a line number.
    if (centres.empty())
        return Error { 0, "no centres" };
    return centres;
}

}
