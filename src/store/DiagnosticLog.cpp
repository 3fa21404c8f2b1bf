#include "store/DiagnosticLog.h"

#include <atomic>
#include <cstdio>

namespace tamril {

namespace {

std::atomic<bool>& enabledFlag()
{
    static std::atomic<bool> enabled { true };
    return enabled;
}

}

void DiagnosticLog::line(const std::string& text)
{
    if (enabledFlag().load())
        std::fprintf(stderr, "%s\n", text.c_str());
}

bool DiagnosticLog::enabled()
{
    return enabledFlag().load();
}

void DiagnosticLog::setEnabled(bool enabled)
{
    enabledFlag().store(enabled);
}

}
