#include "ui/platform/SoundPlayer.h"

#include <charconv>

namespace tamril::ui {

std::optional<Sound> Sound::of(const LocalNotification& notification)
{
    if (notification.soundName.empty())
        return std::nullopt;
    Sound sound;
    sound.file = notification.soundName;
    const auto shipped = notification.userInfo.find("shippedSound");
    sound.fallback = shipped != notification.userInfo.end() ? std::filesystem::path(shipped->second) : sound.file;
    if (notification.isAlarm())
        sound.role = SoundRole::Alarm;
    if (const auto volume = notification.userInfo.find("volume"); volume != notification.userInfo.end()) {
        int value = 0;
        const auto& text = volume->second;
        if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 100)
            sound.volume = value;
    }
    return sound;
}

}
