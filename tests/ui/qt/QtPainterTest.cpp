/*
 * Draws views and shapes through QtPainter into images in memory and judges the pixels: where the
 * ink lies, which glyphs and pictures were used, and whether shapes equal those that QPainter
 * draws directly. The base fixture's render makes an image of the view's size times the scale,
 * fills it white and lets the view draw itself, so whatever is not white is ink. The alignment and
 * image tests build on that fixture, the latter with picture files of its own in a temporary
 * folder. Sizes are given in points and multiplied by the scale to get pixels.
 */
#include "ui/views/ImageView.h"
#include "app/TemporaryDirectory.h"
#include "ui/views/Label.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtImageCache.h"
#include "ui/qt/QtPainter.h"
#include "ui/qt/QtTestSupport.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <filesystem>
#include <iterator>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

const QRgb white = qRgb(255, 255, 255);

class QtPainterTest : public ::testing::Test {
protected:
    void SetUp() override { test::host(); }

    // The view drawn alone on white at the scale.
    QImage render(const View& view, float scale, QSize points = { 320, 60 })
    {
        QImage image(static_cast<int>(points.width() * scale), static_cast<int>(points.height() * scale),
            QImage::Format_ARGB32_Premultiplied);
        image.fill(white);
        QPainter painter(&image);
        QtPainter qtPainter(painter, scale, m_images);
        view.render(qtPainter);
        // The painter has to let go of the image before it is returned and read.
        painter.end();
        return image;
    }

    // Ink width of one line drawn with the painter itself.
    int inkWidth(const std::string& text)
    {
        // The label is wide enough for the short texts measured here, so the ink's width is that
        // of the text and not of the frame.
        Label label({ 0, 0, 320, 60 }, text);
        label.setFont(Font::systemFont(24));
        return test::inkBounds(render(label, 1), white).width();
    }

    QtImageCache m_images { TAMRIL_TEST_RESOURCES_DIR };
};

struct AlignmentCase {
    const char* text;
    TextAlignment alignment;
};

void PrintTo(const AlignmentCase& c, std::ostream* out)
{
    // Indexed by the enum's value, so the order here has to follow that of TextAlignment.
    const char* names[] = { "Left", "Center", "Right" };
    *out << '"' << c.text << "\" " << names[static_cast<int>(c.alignment)];
}

class QtPainterAlignmentTest : public QtPainterTest, public ::testing::WithParamInterface<AlignmentCase> { };

// Qt would mirror Left and Right for a right-to-left paragraph; the edge must be the one named.
TEST_P(QtPainterAlignmentTest, InkLiesInsideTheFrameOnTheNamedEdge)
{
    const auto& param = GetParam();
    const Rect frame { 20, 10, 280, 40 };
    for (float scale : { 1.f, 2.f }) {
        SCOPED_TRACE(scale);
        Label label(frame, param.text);
        label.setFont(Font::systemFont(17));
        label.setTextAlignment(param.alignment);
        const QImage image = render(label, scale);
        const QRect ink = test::inkBounds(image, white);
        ASSERT_FALSE(ink.isEmpty()) << "no ink";

        // The frame in pixels: at scale 2 it starts at 40, 20 and is 560 by 80.
        const QRectF pixels(frame.x * scale, frame.y * scale, frame.width * scale, frame.height * scale);
        EXPECT_GE(ink.left(), pixels.left());
        // QRect's right is the last pixel inside, while QRectF's is the edge itself: at scale 1
        // the frame ends at 300 and the last pixel within it is 299.
        EXPECT_LE(ink.right(), pixels.right());
        EXPECT_GE(ink.top(), pixels.top());
        EXPECT_LE(ink.bottom(), pixels.bottom());

        // Glyphs have some empty room at their sides, so ink may stay up to 4 points off the edge,
        // which is 8 pixels at scale 2.
        const double slack = 4 * scale;
        switch (param.alignment) {
        case TextAlignment::Left:
            EXPECT_LE(ink.left() - pixels.left(), slack);
            break;
        case TextAlignment::Right:
            EXPECT_LE(pixels.right() - ink.right(), slack);
            break;
        case TextAlignment::Center:
            EXPECT_NEAR((ink.left() + ink.right()) / 2.0, pixels.center().x(), slack);
            break;
        }
        // Vertically centred: as much room above the ink as below, within the font's descent.
        EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, pixels.center().y(), 6 * scale);
    }
}

// The telling cases are those where the named edge is not the one the script starts from: Persian
// to the left and Latin to the right.
INSTANTIATE_TEST_SUITE_P(Texts, QtPainterAlignmentTest,
    ::testing::Values(AlignmentCase { "اذان صبح", TextAlignment::Right },
        AlignmentCase { "اذان صبح", TextAlignment::Left },
        AlignmentCase { "اذان صبح", TextAlignment::Center },
        AlignmentCase { "۰۴:۵۲ اذان صبح", TextAlignment::Right },
        AlignmentCase { "Dawn 04:52", TextAlignment::Right },
        AlignmentCase { "Dawn 04:52", TextAlignment::Left }));

TEST_F(QtPainterTest, PersianLettersJoinAndUseThePersianFont)
{
    // Joined, ص and ب take their narrow initial and medial forms.
    const int joined = inkWidth("صبح");
    // A letter alone takes its isolated form, so the sum is the width the word would have if its
    // letters didn't join.
    const int isolated = inkWidth("ص") + inkWidth("ب") + inkWidth("ح");
    EXPECT_LT(joined, isolated * 0.85) << "joined " << joined << ", isolated " << isolated;

    // The fallback that "Helvetica" names takes the Persian letters, not a font without them.
    QTextLayout layout(QString::fromUtf8("اذان صبح"), QtFonts::font(Font::systemFont(17), 1));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool persianFont = false;
    // One run in the Persian face is enough: the font is asked for without a text and so names the
    // pair, which leaves Qt to pick a face for each part.
    for (const auto& run : layout.glyphRuns())
        persianFont |= run.rawFont().familyName() == QStringLiteral("Noto Sans Arabic UI");
    EXPECT_TRUE(persianFont);
}

// The texts hold Arabic-Indic digits; the font's Arabic ٤ ٥ ٦ differ from the Persian ۴ ۵ ۶
// that Persian readers expect, and the painter draws those.
TEST_F(QtPainterTest, ArabicIndicDigitsAreDrawnInTheirPersianShapes)
{
    // The text drawn straight with the font, as the painter would without the Persian shapes.
    const auto drawnByTheFont = [](const char* utf8, QSize size, float scale) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(white);
        QPainter painter(&image);
        const QString text = QString::fromUtf8(utf8);
        painter.setFont(QtFonts::font(Font::systemFont(30), scale, text));
        // Uses the painter's own text option, so direction and placing are the same and only the
        // digits' shapes can differ.
        painter.drawText(QRectF(0, 0, size.width(), size.height()), text,
            QtPainter::textOption(text, TextAlignment::Left, Qt::AlignVCenter));
        return image;
    };
    const std::pair<const char*, const char*> cases[] = { { "٤", "۴" }, { "٥", "۵" }, { "٦", "۶" },
        { "٠٤:٥٦", "۰۴:۵۶" } };
    for (float scale : { 1.f, 2.f }) {
        for (const auto& [arabic, persian] : cases) {
            SCOPED_TRACE(std::string(arabic) + " at scale " + std::to_string(scale));
            Label arabicLabel({ 0, 0, 320, 60 }, arabic);
            Label persianLabel({ 0, 0, 320, 60 }, persian);
            for (Label* label : { &arabicLabel, &persianLabel })
                label->setFont(Font::systemFont(30));
            // The image must have ink before it is compared, as two blank images would be equal as
            // well.
            const QImage drawn = render(arabicLabel, scale);
            ASSERT_FALSE(test::inkBounds(drawn, white).isEmpty());
            EXPECT_TRUE(drawn == render(persianLabel, scale));
            EXPECT_EQ(arabicLabel.text(), arabic); // the model's text keeps its code points
            // The probe tells the shapes apart: the font's own Arabic digits look otherwise.
            EXPECT_FALSE(drawnByTheFont(arabic, drawn.size(), scale) == drawnByTheFont(persian, drawn.size(), scale));
        }
    }
}

// Pixel sizes are points times scale: 17 at 2 gives 34, and 12 at 1.5 gives 18.
TEST_F(QtPainterTest, BoldNamesTheBoldFaceAndSizesScale)
{
    const QFont regular = QtFonts::font(Font::systemFont(17), 2);
    const QFont bold = QtFonts::font(Font::boldSystemFont(12), 1.5f);
    EXPECT_EQ(regular.pixelSize(), 34);
    EXPECT_FALSE(regular.bold());
    EXPECT_EQ(bold.pixelSize(), 18);
    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(regular.families(), (QStringList { "Noto Sans", "Noto Sans Arabic UI" }));
}

TEST_F(QtPainterTest, ShadowLiesUnderTheText)
{
    Label label({ 0, 0, 320, 60 }, "اذان ظهر ۱۲:۰۵");
    // Mid-grey counts neither as white nor as black below, so the two counts see the text and the
    // shadow and not the background.
    label.setBackgroundColor({ 128, 128, 128, 255 });
    label.setTextColor(Color::white());
    label.setFont(Font::boldSystemFont(24));
    const auto isWhite = [](QRgb p) { return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240; };
    const auto isBlack = [](QRgb p) { return qRed(p) < 15 && qGreen(p) < 15 && qBlue(p) < 15; };

    // Counted before the shadow is set, on the same label, so the shadow is the one difference
    // between the two images.
    const int whiteAlone = test::countPixels(render(label, 2), isWhite);
    label.setShadowColor(Color::black());
    label.setShadowOffset({ 0, 1 });
    const QImage shadowed = render(label, 2);
    // Drawn first, the shadow leaves the text whole; drawn after, it would cover much of it.
    EXPECT_GT(test::countPixels(shadowed, isWhite), whiteAlone * 0.95);
    EXPECT_GT(test::countPixels(shadowed, isBlack), 0);
}

// Rounded rectangles across the screen, the next time's band among them, come out as Qt draws
// them in one go, wherever they lie, whatever the clip and scale; and painting them starts no
// thread (other threads of the process, such as the fonts' start-ahead, may end meanwhile).
TEST_F(QtPainterTest, RoundedRectanglesAreQtsOwnPixelsAndStartNoThread)
{
    // The rectangles are in points, before the shift of 20 that both ways of drawing apply.
    struct Case {
        Rect rect;
        float radius;
        float scale;
        float lineWidth; // 0: filled
        bool clipped;
    };
    // Fractional positions and a fractional scale put edges between pixels, where antialiasing
    // would show the smallest difference.
    const Case cases[] = {
        { { 18, 211, 284, 35 }, 8, 2, 0, false },
        { { 18, 211, 284, 35 }, 8, 2, 1, false },
        { { 18.25f, 100.5f, 284, 35.3f }, 8, 2, 0, true },
        { { 18.25f, 100.5f, 284, 35.3f }, 8, 2, 1, true },
        { { 10, 10, 300, 200 }, 20, 1, 2, false },
        { { 10, 10, 300, 200 }, 20, 1.5f, 0, true },
        { { 40, 30, 120, 5 }, 2, 3, 1, false },
    };
    // Wide enough for 320 points at scale 3, the largest used here.
    const QSize size(960, 1000);
    QImage background(size, QImage::Format_ARGB32_Premultiplied);
    // The pattern changes from pixel to pixel, so a translucent colour blended wrongly, or drawn
    // in the wrong place, can't pass unseen as it might on a plain ground.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            background.setPixel(x, y, qRgb(x % 211, y % 157, (x + y) % 256));
    // Both colours are translucent, so a pixel painted twice, as where two pieces overlap, would
    // come out different from one painted once.
    const Color fill = Color::white().withAlpha(46);
    const Color stroke { 255, 214, 140, 150 };

    std::vector<QImage> painted;
    // All cases are painted first and the threads looked at right after; the comparison drawings
    // come later, so that threads they might start are not counted here.
    const auto threadsBefore = test::threadIds();
    for (const Case& c : cases) {
        QImage image = background.copy();
        QPainter painter(&image);
        QtPainter qtPainter(painter, c.scale, m_images);
        // Under the status bar, as the screen draws its content.
        qtPainter.translate(0, 20);
        // Cuts the shape at half its height. For the rectangle at 100.5 with height 35.3 the clip
        // ends at 118.15, in the middle of a pixel row. It is set after the shift and so moves
        // with it.
        if (c.clipped)
            qtPainter.clip({ 0, 0, 320, c.rect.y + c.rect.height / 2 }, 0);
        if (c.lineWidth > 0)
            qtPainter.strokeRoundedRect(c.rect, c.radius, stroke, c.lineWidth);
        else
            qtPainter.fillRoundedRect(c.rect, c.radius, fill);
        painter.end();
        painted.push_back(image);
    }
    EXPECT_EQ(test::threadsStartedSince(threadsBefore), "");

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        QImage expected = background.copy();
        QPainter painter(&expected);
        painter.setRenderHints(QPainter::Antialiasing);
        // This painter works in pixels, so the shift of 20 points is multiplied by the scale here,
        // as is each length below.
        painter.translate(0, 20 * c.scale);
        if (c.clipped)
            painter.setClipRect(QRectF(0, 0, 320 * c.scale, (c.rect.y + c.rect.height / 2) * c.scale));
        // The stroke lies wholly inside the rectangle, so its middle line is half a line width in.
        // For the second case, with line width 1 at scale 2, the path starts at 37, 423, is 566 by
        // 68 and has a radius of 15, drawn with a pen of 2 pixels. For a fill the inset is 0.
        const float inset = c.lineWidth / 2;
        const QRectF r((c.rect.x + inset) * c.scale, (c.rect.y + inset) * c.scale, (c.rect.width - c.lineWidth) * c.scale,
            (c.rect.height - c.lineWidth) * c.scale);
        if (c.lineWidth > 0) {
            painter.setPen(QPen(QColor(stroke.r, stroke.g, stroke.b, stroke.a), c.lineWidth * c.scale, Qt::SolidLine,
                Qt::FlatCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(fill.r, fill.g, fill.b, fill.a));
        }
        painter.drawRoundedRect(r, (c.radius - inset) * c.scale, (c.radius - inset) * c.scale);
        painter.end();
        EXPECT_TRUE(painted[i] == expected);
        // Two images left untouched would also be equal, so the shape must have changed the
        // background.
        EXPECT_FALSE(painted[i] == background) << "something was drawn";
    }
}

// Writes a red Pic.png with a blue @2x partner, a green Plain.png without one, and a green file
// outside the resources folder, so the colour drawn tells which file was taken.
class QtImageTest : public QtPainterTest {
protected:
    void SetUp() override
    {
        // This override replaces the base's SetUp, which has to be called by name to set up the
        // host before images are used.
        QtPainterTest::SetUp();
        m_root = tamril::test::makeTemporaryFolder("tamril-qt-images");
        m_folder = m_root / "resources";
        std::filesystem::create_directories(m_folder);
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(QString::fromStdString((m_folder / "Pic.png").string()));
        QImage blue(8, 8, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        blue.save(QString::fromStdString((m_folder / "Pic@2x.png").string()));
        QImage green(4, 4, QImage::Format_RGB32);
        green.fill(Qt::green);
        green.save(QString::fromStdString((m_folder / "Plain.png").string()));
        green.save(QString::fromStdString((m_root / "Outside.png").string()));
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // Draws the view alone and returns the pixel at its centre: the frame runs from 10 to 50
    // points, so the centre is at 30, which is pixel 60 at scale 2. White means that no picture
    // was drawn. The cache is new for each call, so an earlier look-up can't supply the answer.
    QRgb centreOf(const std::string& name, float scale)
    {
        QtImageCache cache(m_folder);
        ImageView view({ 10, 10, 40, 40 }, name);
        QImage image(static_cast<int>(60 * scale), static_cast<int>(60 * scale), QImage::Format_ARGB32_Premultiplied);
        image.fill(white);
        QPainter painter(&image);
        QtPainter qtPainter(painter, scale, cache);
        view.render(qtPainter);
        painter.end();
        return image.pixel(static_cast<int>(30 * scale), static_cast<int>(30 * scale));
    }

    std::filesystem::path m_root;
    std::filesystem::path m_folder;
};

TEST_F(QtImageTest, NamedImagesComeFromTheResourcesAtTheScreensResolution)
{
    EXPECT_EQ(centreOf("Pic.png", 1), qRgb(255, 0, 0));
    EXPECT_EQ(centreOf("Pic.png", 2), qRgb(0, 0, 255));
    EXPECT_EQ(centreOf("Plain.png", 2), qRgb(0, 255, 0)) << "no @2x file: the plain one, scaled";
    // A picture that isn't there leaves the background as it was.
    EXPECT_EQ(centreOf("Missing.png", 1), white);
    EXPECT_EQ(centreOf("../Outside.png", 1), white) << "a name never leads out of the folder";
}

}
