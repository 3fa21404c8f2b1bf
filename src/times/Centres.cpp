#include "times/Centres.h"

#include <cstdio>
#include <cstdlib>

namespace tamril {

const char* centresText();

const std::vector<Centre>& Centres::all()
{
    static const std::vector<Centre> centres = [] {
        std::string error;
        auto parsed = CentreList::parse(centresText(), error);
        // The build reads the same text to make the shipped table, so it cannot fail here.
        if (!parsed) {
            std::fprintf(stderr, "tamril: the built-in table of centres: %s\n", error.c_str());
            std::abort();
        }
        return *parsed;
    }();
    return centres;
}

const Centre* Centres::find(int stateId)
{
    for (const Centre& centre : all()) {
        if (centre.centreId == stateId)
            return &centre;
    }
    return nullptr;
}

}
