// The host sets QT_QPA_PLATFORM for the offscreen commands. setenv beside a getenv on another
// thread is undefined, and the host starts threads (fontconfig's reads the environment), so the
// variable must be set while the process still has only the thread it started with. This test's
// setenv stands before the C library's and notes which threads had started by that moment.
#include "ui/qt/QtHost.h"
#include "ui/qt/QtTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <dlfcn.h>

namespace {

// The threads at the test's start, and those started by the moment the variable was set.
std::set<pid_t> threadsBefore;
std::optional<std::string> startedAtPlatformSet;

}

extern "C" int setenv(const char* name, const char* value, int overwrite)
{
    using Setenv = int (*)(const char*, const char*, int);
    static const auto real = reinterpret_cast<Setenv>(dlsym(RTLD_NEXT, "setenv"));
    if (std::string_view(name) == "QT_QPA_PLATFORM" && !threadsBefore.empty())
        startedAtPlatformSet = tamril::ui::qt::test::threadsStartedSince(threadsBefore);
    return real(name, value, overwrite);
}

namespace tamril::ui::qt {
namespace {

TEST(QtHostEnvironmentTest, TheOffscreenPlatformIsSetBeforeTheHostStartsAThread)
{
    threadsBefore = test::threadIds();
    static int argc = 1;
    static char name[] = "QtHostEnvironmentTest";
    static char* argv[] = { name, nullptr };
    QtHost host(argc, argv, HostOptions { .scale = 1, .offscreen = true, .resourcesDirectory = TAMRIL_TEST_RESOURCES_DIR, .statusBarText = {} });
    EXPECT_EQ(startedAtPlatformSet, std::optional<std::string>("")) << "set after a thread started, or never";
}

}
}
