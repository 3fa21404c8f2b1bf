// Which faces draw a text: one alone when it covers the text, the pair otherwise.
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtTestSupport.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

const QString latin = QStringLiteral("Noto Sans");
const QString persian = QStringLiteral("Noto Sans Arabic UI");

// The expected families in order. Their number matters too: a single one means that font merging
// must be off.
struct FacesCase {
    const char* text;
    QStringList families;
};

// GoogleTest finds this by argument lookup and names a failing case by its text; without it the
// struct would be printed as raw bytes.
void PrintTo(const FacesCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class QtFontsTest : public ::testing::Test {
protected:
    void SetUp() override { test::host(); }
};

class QtFontsFacesTest : public QtFontsTest, public ::testing::WithParamInterface<FacesCase> { };

// Runs each text with a regular and a bold font at scale 2, so 17 points must come out as 34
// pixels and 12 as 24, whichever faces were chosen.
TEST_P(QtFontsFacesTest, OneFaceAloneWhenItCoversTheText)
{
    const auto& param = GetParam();
    for (const Font& font : { Font::systemFont(17), Font::boldSystemFont(12) }) {
        SCOPED_TRACE(font.name);
        const QFont chosen = QtFonts::font(font, 2, QString::fromUtf8(param.text));
        EXPECT_EQ(chosen.families(), param.families);
        EXPECT_EQ(chosen.pixelSize(), static_cast<int>(font.size * 2));
        EXPECT_EQ(chosen.bold(), font.isBold());
        // A lone face never falls back to a system font; the pair does.
        EXPECT_EQ((chosen.styleStrategy() & QFont::NoFontMerging) != 0, param.families.size() == 1);
    }
}

// A colon and a space are in both faces and decide nothing; the letters and digits do. The empty
// text gives no reason to choose one face and gets the pair.
INSTANTIATE_TEST_SUITE_P(Texts, QtFontsFacesTest,
    ::testing::Values(FacesCase { "اذان صبح", { persian } },
        FacesCase { "٠٣:٥٤", { persian } },
        FacesCase { "۰۴:۵۲ اذان صبح", { persian } },
        FacesCase { "نیمه‌شب", { persian } }, // with a zero-width non-joiner
        FacesCase { "Dawn 04:52", { latin } },
        FacesCase { "12:05", { latin } },
        FacesCase { "اذان 12:05", { latin, persian } }, // Latin digits stay Noto Sans's
        FacesCase { "اذان صبح…", { latin, persian } }, // no ellipsis in Arabic UI
        FacesCase { "Tehran تهران", { latin, persian } },
        FacesCase { "", { latin, persian } }));

// Canvas, colours and placing are fixed, so two images differ only if the fonts draw the text
// differently.
QImage draw(const QString& text, const QFont& font)
{
    QImage image(300, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    return image;
}

// Without a text QtFonts::font gives the pair. Choosing the lone face must not change a single
// pixel of a text that it covers.
TEST_F(QtFontsTest, LatinTextAloneLooksAsWithThePair)
{
    const QString text = QStringLiteral("Dawn 04:52");
    const Font font = Font::systemFont(20);
    EXPECT_TRUE(draw(text, QtFonts::font(font, 1, text)) == draw(text, QtFonts::font(font, 1)));
}

TEST_F(QtFontsTest, PersianTextIsShapedByArabicUIAlone)
{
    const QString text = QString::fromUtf8("اذان صبح ٠٣:٥٤");
    QTextLayout layout(text, QtFonts::font(Font::systemFont(17), 1, text));
    // A layout has no glyph runs until a line has been made. No width is set, since the glyphs
    // matter here and not where they lie.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    // With no runs the loop below would pass without checking anything.
    ASSERT_FALSE(runs.isEmpty());
    for (const auto& run : runs) {
        EXPECT_EQ(run.rawFont().familyName(), persian);
        // Glyph 0 is what a font gives for a character it lacks.
        for (quint32 glyph : run.glyphIndexes())
            EXPECT_NE(glyph, 0u) << "a missing glyph";
    }
}

}
