#include "ui/platform/Application.h"
#include "ui/platform/RunLoop.h"
#include "ui/qt/QtScreen.h"
#include "ui/qt/QtTestSupport.h"
#include "ui/qt/QtWindow.h"
#include "ui/views/Window.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

// Counts how often the view tree is drawn.
class CountingView : public View {
public:
    using View::View;
    void paint(Painter&) const override { ++paints; }
    mutable int paints { 0 };
};

class QtWindowClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::freshToolkit();
        auto view = std::make_unique<CountingView>(Rect { 0, 0, 320, 460 });
        m_view = view.get();
        test::showAlone(m_window, std::move(view));
    }
    void TearDown() override
    {
        Application::shared().reset();
        RunLoop::main().reset();
    }

    // The status bar of the screen with this clock text, at scale 2.
    QImage statusBar(const std::string& text)
    {
        QtScreen screen(TAMRIL_TEST_RESOURCES_DIR, [text] { return text; });
        return screen.render(m_window, 2).copy(0, 0, 640, 40);
    }

    Window m_window;
    CountingView* m_view { nullptr };
};

// Every difference two times of day make lies inside the clock's area, so repainting that area
// alone keeps the status bar right.
TEST_F(QtWindowClockTest, TheClocksAreaHoldsAllThatATimeChanges)
{
    const QRect area = QRectF(QtScreen::clockArea.x * 2, QtScreen::clockArea.y * 2, QtScreen::clockArea.width * 2,
        QtScreen::clockArea.height * 2).toAlignedRect();
    const QImage base = statusBar("٠٧:٠٠");
    for (const char* other : { "٢٣:٥٩", "١٢:٣٤", "٠٠:٠٠", "" }) {
        SCOPED_TRACE(other);
        const QImage changed = statusBar(other);
        QRect differs;
        for (int y = 0; y < base.height(); ++y)
            for (int x = 0; x < base.width(); ++x)
                if (base.pixel(x, y) != changed.pixel(x, y))
                    differs |= QRect(x, y, 1, 1);
        EXPECT_FALSE(differs.isEmpty());
        EXPECT_TRUE(area.contains(differs)) << differs.x() << "," << differs.y() << " " << differs.width() << "×"
                                             << differs.height();
    }
}

// The repaint of the clock draws the status bar, and not the view tree under it.
TEST_F(QtWindowClockTest, RepaintingTheClockLeavesTheViewTreeAlone)
{
    int clockPaints = 0;
    QtScreen screen(TAMRIL_TEST_RESOURCES_DIR, [&clockPaints] {
        ++clockPaints;
        return std::string("٠٧:٠٠");
    });
    QtWindow window(m_window, screen, 2);
    // Twice the phone's size, larger than the offscreen screen it would start fitting.
    window.resize(640, 960);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return m_view->paints > 0 && clockPaints > 0; }));
    const int viewPaints = m_view->paints;
    const int before = clockPaints;
    const qreal units = 2 / window.devicePixelRatio();
    window.update(QRectF(QtScreen::clockArea.x * units, QtScreen::clockArea.y * units,
        QtScreen::clockArea.width * units, QtScreen::clockArea.height * units).toAlignedRect());
    ASSERT_TRUE(test::waitUntil([&] { return clockPaints > before; }));
    EXPECT_EQ(m_view->paints, viewPaints);

    window.update();
    ASSERT_TRUE(test::waitUntil([&] { return m_view->paints > viewPaints; })) << "a whole repaint draws the tree";
}

}
