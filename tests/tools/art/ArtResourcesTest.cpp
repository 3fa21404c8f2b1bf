// The drawing tool's own pieces: the font lookup the program shares, and files that a rebuild
// makes byte for byte the same, written whole.
#include "tools/art/ArtResources.h"
#include "tools/art/FontFiles.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace tamril {
namespace {

class ArtResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "ArtResourcesTest";
        static char* argv[] = { name, nullptr };
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    static void TearDownTestSuite() { application.reset(); }
    static inline std::unique_ptr<QGuiApplication> application;
};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST_F(ArtResourcesTest, FindsAndRegistersBothPersianFaces)
{
    auto files = FontFiles::persian();
    ASSERT_EQ(files.size(), 2u) << "fonts-noto-ui-core is a dependency of the program";
    EXPECT_EQ(std::filesystem::path(files[0]).filename(), "NotoSansArabicUI-Regular.ttf");
    EXPECT_EQ(std::filesystem::path(files[1]).filename(), "NotoSansArabicUI-Bold.ttf");
    auto family = FontFiles::registerPersian();
    ASSERT_TRUE(family);
    EXPECT_EQ(*family, FontFiles::persianFamily);
    EXPECT_EQ(FontFiles::registerPersian(), family) << "a second registration changes nothing";
}

TEST_F(ArtResourcesTest, TheBuiltFilesAreWhatTheToolMakesNow)
{
    ASSERT_TRUE(FontFiles::registerPersian());
    auto files = ArtResources::all();
    ASSERT_EQ(files.size(), 5u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::string built = readFile(std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / file.name);
        ASSERT_FALSE(built.empty());
        EXPECT_TRUE(built == file.bytes) << "the same inputs gave other bytes";
    }
}

TEST_F(ArtResourcesTest, WritesEveryFileWholeAndNothingElse)
{
    ASSERT_TRUE(FontFiles::registerPersian());
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    std::string directory = (scratch.path() + "/resources").toStdString();
    ASSERT_TRUE(ArtResources::writeAll(directory));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "0.wav", "1.wav", "2.wav", "MainView.png", "MainView@2x.png" }));
    for (const auto& file : ArtResources::all())
        EXPECT_TRUE(readFile(std::filesystem::path(directory) / file.name) == file.bytes) << file.name;
}

TEST_F(ArtResourcesTest, ReportsAFolderItCannotMake)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    std::string blocker = (scratch.path() + "/file").toStdString();
    std::ofstream(blocker) << "not a folder";
    EXPECT_FALSE(ArtResources::writeAll(blocker + "/resources"));
}

} // namespace
} // namespace tamril
