#pragma once

#include "ui/platform/LocalNotification.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace tamril::ui::qt::test {

// What reached the desktop, with the instant on the toolkit's clock.
class RecordingNotifier : public DesktopNotifier {
public:
    bool show(const LocalNotification& notification) override;
    std::vector<std::pair<LocalNotification, std::int64_t>> shown;
};

// The agent's situation: the application in the background, the store in a data folder of its own.
class BackgroundFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static LocalNotification reminder(std::int64_t fireDate, std::string body);

    std::filesystem::path m_folder;
    RecordingNotifier m_notifier;
};

}
