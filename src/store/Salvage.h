#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tamril {

// What the user made, carried from a broken working copy into a fresh one as far as it can be
// read: the broken file is read from memory (a damaged header mended there first, the file
// itself untouched), table by table, and where a table breaks off it is read again from its
// other end, so the rows on both sides of a bad page are kept.
class Salvage {
public:
    struct Table {
        std::string name;
        bool present { false }; // found in the broken copy's schema
        bool complete { false }; // read to its end without an error
        int rows { 0 };          // rows carried into the fresh copy
    };
    struct Report {
        std::vector<Table> tables; // in the order of the carried tables
        std::vector<std::string> cities;          // created cities carried, by name
        std::vector<std::string> citiesWithoutOffsets; // carried with neither offsets nor a place
        int selectionDropped { 0 };               // selected cities whose city was not carried
        bool readable { false };                  // the broken copy could be opened at all
        bool failed { false };                    // what was read could not be written
        std::string failure;                      // why, when it failed
    };

    // Reads `broken` and writes what it finds into `fresh` (a copy of the shipped file, not yet
    // in use), in one transaction.
    static Report carry(const std::filesystem::path& broken, const std::filesystem::path& fresh);
};

}
