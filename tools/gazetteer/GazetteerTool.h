#pragma once

#include "places/Place.h"
#include "times/CentreList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamril {

// gazetteer <cities1000.txt> <centres.tsv> <output file>: GeoNames' places with their Persian
// names, Iran's with their provinces, written as the file that the program maps (places/Gazetteer).
class GazetteerTool {
public:
    static int main(int argc, char** argv);

    // The places of cities1000's text, ranked as the file keeps them, each centre of the table
    // marked by its province in `centres` (in the places' order). Iran's places take the
    // province of the centre that lies in the same first-level division; a division without a
    // centre, or a centre that is not one of GeoNames' seats, is an error.
    struct Result {
        std::vector<Place> places;
        std::vector<int> centres;
    };
    static std::optional<Result> read(std::string_view cities1000, const std::vector<Centre>& table, std::string& error);
    static bool write(const Result& result, const std::string& file, std::string& error);
};

}
