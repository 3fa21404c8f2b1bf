/*
 * Two independent atomic switches decide whether ordinary and debug lines reach stderr; both kinds
 * pass through one helper, and a switch may be flipped on one thread while another writes.
 */
#include "store/DiagnosticLog.h"

#include <atomic>
#include <cstdio>

namespace tamril {

namespace {

// Until a setter runs, ordinary lines are printed and debug lines dropped.
std::atomic<bool> linesWanted { true };
std::atomic<bool> debugWanted { false };

void write(const std::atomic<bool>& wanted, const std::string& text)
{
    if (wanted.load())
        std::fprintf(stderr, "%s\n", text.c_str());
}

}

void DiagnosticLog::line(const std::string& text) { write(linesWanted, text); }
bool DiagnosticLog::enabled() { return linesWanted.load(); }
void DiagnosticLog::setEnabled(bool enabled) { linesWanted.store(enabled); }

void DiagnosticLog::debug(const std::string& text) { write(debugWanted, text); }
bool DiagnosticLog::debugEnabled() { return debugWanted.load(); }
void DiagnosticLog::setDebugEnabled(bool enabled) { debugWanted.store(enabled); }

}
