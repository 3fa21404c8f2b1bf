// A sound that cannot get a thread to play on is said and dropped; the caller (the desktop
// notifier, on the event loop) goes on.
#include "ui/qt/DesktopSoundPlayer.h"

#include <gtest/gtest.h>

#include <pthread.h>

namespace tamril::ui::qt {
namespace {

// New threads' stacks as large as no machine can map: every thread creation fails.
class NoThreadsToSpare {
public:
    NoThreadsToSpare()
    {
        pthread_getattr_default_np(&m_saved);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, size_t(1) << 40);
        m_set = pthread_setattr_default_np(&huge) == 0;
        pthread_attr_destroy(&huge);
    }
    ~NoThreadsToSpare()
    {
        pthread_setattr_default_np(&m_saved);
        pthread_attr_destroy(&m_saved);
    }
    bool set() const { return m_set; }

private:
    pthread_attr_t m_saved {};
    bool m_set { false };
};

TEST(SoundThreadTest, WithoutAThreadToPlayOnTheSoundIsSaidAndDropped)
{
    DesktopSoundPlayer player(TAMRIL_TEST_RESOURCES_DIR);
    testing::internal::CaptureStderr();
    {
        NoThreadsToSpare limit;
        ASSERT_TRUE(limit.set());
        SoundPlayer::Ticket first = 0;
        EXPECT_NO_THROW(first = player.play({ .file = "0.wav", .fallback = "0.wav" }));
        EXPECT_FALSE(player.isPlaying(first));
        EXPECT_NO_THROW(player.play({ .file = "1.wav", .fallback = "1.wav" }));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no thread to play the sound on"), std::string::npos) << log;
}

}
}
