#pragma once

#include "times/CentreList.h"

#include <vector>

namespace tamril {

// The provincial centres of the shipped table with their places, as the program carries them.
class Centres {
public:
    static const std::vector<Centre>& all();
    // The centre whose StateID this is, or nothing.
    static const Centre* find(int stateId);
};

}
