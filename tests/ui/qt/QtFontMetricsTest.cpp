// Widths as Qt draws the text, remembered per text, font and size without mixing them up.
#include "ui/qt/QtFontMetrics.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtTestSupport.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

class QtFontMetricsTest : public ::testing::Test {
protected:
    void SetUp() override { test::host(); }
};

float qtWidth(const std::string& text, const Font& font, float scale)
{
    const QString string = QString::fromStdString(text);
    return static_cast<float>(QFontMetricsF(QtFonts::font(font, scale, string)).horizontalAdvance(string) / scale);
}

TEST_F(QtFontMetricsTest, EachTextFontAndSizeHasItsOwnWidth)
{
    const QtFontMetrics metrics(2);
    // Arabic-Indic digits are measured as they are drawn, in their Persian shapes.
    const std::pair<std::string, std::string> texts[] = { { "اذان صبح", "اذان صبح" }, { "اذان صبح ", "اذان صبح " },
        { "Dawn 04:52", "Dawn 04:52" }, { "١٢:٠٥", "۱۲:۰۵" }, { "٢٠ مرداد ١٤٠٥", "۲۰ مرداد ۱۴۰۵" } };
    const Font fonts[] = { Font::systemFont(17), Font::systemFont(24), Font::boldSystemFont(17) };
    // Twice round: the second answers come from what the first remembered.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [text, drawn] : texts) {
            for (const auto& font : fonts) {
                SCOPED_TRACE(text + " " + font.name + " " + std::to_string(font.size));
                EXPECT_FLOAT_EQ(metrics.width(text, font), qtWidth(drawn, font, 2));
            }
        }
    }
    EXPECT_GT(metrics.width("اذان صبح", Font::systemFont(24)), metrics.width("اذان صبح", Font::systemFont(17)));
}

}
