#include "times/Centres.h"

#include <cstdio>
#include <cstdlib>

namespace tamril {

const char* centresText();

const std::vector<Centre>& Centres::all()
{
    static const std::vector<Centre> centres = [] {
        auto parsed = CentreList::parse(centresText());
        // The build reads the same text to make the shipped table, so it cannot fail here.
        if (!parsed) {
            std::fprintf(stderr, "tamril: the built-in table of centres: %s\n", parsed.error().message.c_str());
            std::abort();
        }
        return std::move(parsed).value();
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
