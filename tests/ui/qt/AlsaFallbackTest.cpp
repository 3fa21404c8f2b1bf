// With no sound server, the sound goes to ALSA's default device: here a device of the test's
// own configuration that writes what it gets to a file.
#include "ui/qt/DesktopSoundPlayer.h"
#include "app/TemporaryDirectory.h"
#include "ui/qt/PulseServer.h"
#include "ui/qt/QtTestSupport.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

TEST(AlsaFallbackTest, WithNoServerTheSoundGoesToAlsa)
{
    test::host();
    tamril::test::TemporaryDirectory folder("tamril-alsa");
    const auto output = folder.path() / "device.raw";
    const auto configuration = folder.path() / "asound.conf";
    // The whole configuration: ALSA reads it on the first open, which is this test's.
    std::ofstream(configuration) << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \""
                                 << output.string() << "\"\n  format \"raw\"\n}\n";
    test::setEnvironment("ALSA_CONFIG_PATH", configuration.string());
    test::setEnvironment("PULSE_SERVER", "unix:" + (folder.path() / "no server").string());
    test::writeTone(folder.path() / "660.wav", 660, 0.5);

    {
        DesktopSoundPlayer player(folder.path());
        const auto ticket = player.play({ .file = "660.wav", .fallback = "660.wav" });
        ASSERT_TRUE(test::waitUntil([&] { return !player.isPlaying(ticket); }));
    }
    QFile file(QString::fromStdString(output.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing reached the device";
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(static_cast<size_t>(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    EXPECT_GT(samples.size(), 20000u);
    EXPECT_GT(test::toneShare(samples, 660), 0.8);
}

}
