#pragma once

namespace tamril {

// A key only T can make: a member that takes a Badge<T> is callable by T alone, without
// opening the whole class to it as a friend would.
template<typename T> class Badge {
    friend T;
    constexpr Badge() = default;

public:
    Badge(const Badge&) = delete;
    Badge& operator=(const Badge&) = delete;
};

}
