/*
 * Holds a stored reminder value in range: 0 stays 0, -10 minutes becomes 5, and 75 becomes 60.
 */
#include "app/SettingRange.h"

#include <algorithm>

namespace tamril {

int SettingRange::clamp(int item, int value)
{
    if (value == 0)
        return 0;
    if (value < 0)
        return item < firstMinuteItem ? 1 : minimumMinutes;
    return std::min(value, maximumMinutes);
}

}
