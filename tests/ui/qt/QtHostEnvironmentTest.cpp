// The host sets QT_QPA_PLATFORM for the offscreen commands. setenv beside a getenv on another
// thread is undefined, and the host starts threads (fontconfig's reads the environment), so the
// variable must be set while the process still has only the thread it started with. This test's
// setenv stands before the C library's and notes how many threads ran at that moment.
#include "ui/qt/QtHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string_view>

#include <dlfcn.h>

namespace {

std::atomic<int> threadsAtPlatformSet { -1 };

int runningThreads()
{
    std::error_code error;
    int count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error); !error && it != std::filesystem::directory_iterator();
         it.increment(error))
        ++count;
    return count;
}

}

extern "C" int setenv(const char* name, const char* value, int overwrite)
{
    using Setenv = int (*)(const char*, const char*, int);
    static const auto real = reinterpret_cast<Setenv>(dlsym(RTLD_NEXT, "setenv"));
    if (std::string_view(name) == "QT_QPA_PLATFORM")
        threadsAtPlatformSet = runningThreads();
    return real(name, value, overwrite);
}

namespace tamril::ui::qt {
namespace {

TEST(QtHostEnvironmentTest, TheOffscreenPlatformIsSetBeforeTheHostStartsAThread)
{
    const int before = runningThreads();
    static int argc = 1;
    static char name[] = "QtHostEnvironmentTest";
    static char* argv[] = { name, nullptr };
    QtHost host(argc, argv, HostOptions { .scale = 1, .offscreen = true, .resourcesDirectory = TAMRIL_TEST_RESOURCES_DIR, .statusBarText = {} });
    EXPECT_EQ(threadsAtPlatformSet.load(), before);
}

}
}
