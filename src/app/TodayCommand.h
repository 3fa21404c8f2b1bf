#pragma once

#include "app/ProgramCommand.h"

namespace tamril {

// `tamril today`: what each page of the main screen shows, as text (TodayReport).
struct TodayCommand {
    static const ProgramCommand command;
};

}
