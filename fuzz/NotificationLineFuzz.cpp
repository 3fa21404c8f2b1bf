#include "FuzzInput.h"
#include "ui/platform/LocalNotification.h"

#include <cstring>

using tamril::ui::LocalNotification;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A line read from the store writes back to a line that reads the same.
    std::string_view line(reinterpret_cast<const char*>(data), size);
    if (auto read = LocalNotification::fromStoreLine(line)) {
        auto again = LocalNotification::fromStoreLine(read->toStoreLine());
        FUZZ_EXPECT(again && *again == *read);
    }

    // Any notification, whatever its texts hold, is one line that reads back as itself.
    auto pieces = fuzzPieces(data, size, '\x01', 9);
    LocalNotification notification;
    if (pieces[0].size() >= sizeof notification.fireDate)
        std::memcpy(&notification.fireDate, pieces[0].data(), sizeof notification.fireDate);
    pieces.resize(9);
    notification.timeZone = pieces[1];
    notification.alertBody = pieces[2];
    notification.alertAction = pieces[3];
    notification.soundName = pieces[4];
    notification.userInfo[pieces[5]] = pieces[6];
    notification.userInfo[pieces[7]] = pieces[8];
    auto written = notification.toStoreLine();
    FUZZ_EXPECT(written.find('\n') == std::string::npos && written.find('\r') == std::string::npos);
    auto back = LocalNotification::fromStoreLine(written);
    FUZZ_EXPECT(back && *back == notification);
    return 0;
}
