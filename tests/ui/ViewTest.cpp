/*
 * Covers the view base class and labels: tree ownership, hit testing, coordinate conversion,
 * drawing, the text dump, repaint requests and fitting text to a width. Drawing is checked through
 * a painter that records each operation as a line of text, so both the operations and their order
 * count. Most trees here stand alone without a window; the repaint test needs the shared run loop
 * and so sets up a whole screen.
 */
#include "ToolkitScreen.h"

#include "ui/testing/RecordingPainter.h"
#include "ui/views/Button.h"
#include "ui/views/ImageView.h"
#include "ui/views/Label.h"
#include "ui/views/ScrollView.h"

#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

TEST(ViewTree, SubviewsAreOwnedInOrderAndGivenBackOnRemoval)
{
    View root({ 0, 0, 320, 460 });
    auto& a = root.add(std::make_unique<View>(Rect { 0, 0, 10, 10 }));
    auto& c = root.add(std::make_unique<View>(Rect { 0, 0, 10, 10 }));
    // Inserted at index 1, b lands between a and c although it was made last. Index order is what
    // subview() reports.
    auto& b = root.insertSubview(std::make_unique<View>(), 1);
    b.setTag(7);
    EXPECT_EQ(root.subview(0), &a);
    EXPECT_EQ(root.subview(1), &b);
    EXPECT_EQ(root.subview(2), &c);
    EXPECT_EQ(root.viewWithTag(7), &b);
    EXPECT_EQ(b.superview(), &root);

    // Removal hands the ownership to the caller. The reference b stays valid only because owned
    // keeps the view alive.
    std::unique_ptr<View> owned = b.removeFromSuperview();
    EXPECT_EQ(owned.get(), &b);
    EXPECT_EQ(b.superview(), nullptr);
    EXPECT_EQ(root.subviews().size(), 2u);
    EXPECT_EQ(root.viewWithTag(7), nullptr);
    // A view without a superview has nobody to give it back, so the result is null and owned still
    // holds it.
    EXPECT_EQ(owned->removeFromSuperview(), nullptr);

    root.removeAllSubviews();
    EXPECT_TRUE(root.subviews().empty());
}

TEST(ViewTree, HitTestingSkipsHiddenTransparentAndDisabledViews)
{
    View root({ 0, 0, 320, 460 });
    auto& under = root.add(std::make_unique<View>(Rect { 0, 0, 200, 200 }));
    auto& over = root.add(std::make_unique<View>(Rect { 50, 50, 100, 100 }));
    auto& child = over.add(std::make_unique<View>(Rect { 10, 10, 20, 20 }));
    auto& label = over.add(std::make_unique<Label>(Rect { 50, 50, 40, 40 }, "x"));
    auto& button = root.add(std::make_unique<Button>(ButtonType::Custom, Rect { 0, 300, 50, 50 }));

    // over starts at 50 and child 10 further in, so child spans 60 to 80 in the root's coordinates
    // and holds 65. under holds the point too but lies below over.
    EXPECT_EQ(root.hitTest({ 65, 65 }), &child); // the later sibling, then its deepest child
    EXPECT_EQ(root.hitTest({ 110, 110 }), &over); // a label lets touches through
    EXPECT_EQ(root.hitTest({ 20, 20 }), &under);
    EXPECT_EQ(root.hitTest({ 250, 20 }), &root);
    EXPECT_EQ(root.hitTest({ 400, 20 }), nullptr);

    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        { "hidden", [&](bool on) { over.setHidden(on); } },
        { "alpha 0", [&](bool on) { over.setAlpha(on ? 0 : 1); } },
        { "no interaction", [&](bool on) { over.setUserInteractionEnabled(!on); } },
    };
    // Each property takes over out of the test together with its child, and the touch falls to the
    // sibling underneath. It is then set back, so the next case starts from the same tree.
    for (const auto& c : cases) {
        c.set(true);
        EXPECT_EQ(root.hitTest({ 65, 65 }), &under) << c.name;
        c.set(false);
        EXPECT_EQ(root.hitTest({ 65, 65 }), &child) << c.name;
    }
    EXPECT_EQ(root.hitTest({ 25, 325 }), &button);
    // A disabled button does not swallow the touch; the view behind it gets it.
    button.setEnabled(false);
    EXPECT_EQ(root.hitTest({ 25, 325 }), &root);
    (void)label;
}

TEST(ViewTree, ConvertsThroughScrolledContent)
{
    View root({ 0, 0, 320, 460 });
    auto& scroll = root.add(std::make_unique<ScrollView>(Rect { 0, 20, 320, 400 }));
    scroll.setContentSize({ 960, 400 });
    auto& page = scroll.add(std::make_unique<View>(Rect { 320, 0, 320, 400 }));
    scroll.setContentOffset({ 320, 0 });
    // x is 5 + 320 for the page's place, less 320 for the scrolled offset, which gives 5. y is 5 +
    // 20 for the scroll view's top, which gives 25.
    EXPECT_EQ(page.convertToWindow({ 5, 5 }), (Point { 5, 25 }));
    EXPECT_EQ(page.convertFromWindow({ 5, 25 }), (Point { 5, 5 }));
    EXPECT_EQ(page.frameInWindow(), (Rect { 0, 20, 320, 400 }));
    EXPECT_EQ(root.hitTest({ 5, 25 }), &page);
}

TEST(ViewRender, ClipsRoundsTranslatesAndSkipsHiddenViews)
{
    View root({ 0, 0, 320, 460 });
    auto& box = root.add(std::make_unique<View>(Rect { 4, 319, 312, 43 }));
    box.setBackgroundColor(Color::white());
    box.setCornerRadius(7);
    auto& label = box.add(std::make_unique<Label>(Rect { 10, 0, 100, 43 }, "ایجاد شهر جدید"));
    label.setFont({ "Helvetica", 10 });
    auto& faded = root.add(std::make_unique<View>(Rect { 0, 0, 10, 10 }));
    faded.setAlpha(0.5f);
    faded.setBackgroundColor(Color::black());
    faded.add(std::make_unique<View>(Rect { 1, 1, 2, 2 })).setBackgroundColor(Color::red());
    auto& hidden = root.add(std::make_unique<ImageView>(Rect { 0, 0, 320, 460 }, "MainView.png"));
    hidden.setHidden(true);

    RecordingPainter painter;
    root.render(painter);
    // Each view drawn is wrapped in a save and a restore, with its translation relative to its
    // parent, and its children come inside that pair. The clip appears for the box with a corner
    // radius and not for the others. Opacity is set before the fill and stays in force for the
    // child. The hidden image leaves no trace, not even a save.
    EXPECT_EQ(painter.operations(), (std::vector<std::string> {
                                        "save",
                                        "translate (0,0)",
                                        "save",
                                        "translate (4,319)",
                                        "clip (0,0,312,43) radius 7",
                                        "fillRounded (0,0,312,43) radius 7 #ffffffff",
                                        "save",
                                        "translate (10,0)",
                                        "text (0,0,100,43) \"ایجاد شهر جدید\" Helvetica 10 #000000ff left",
                                        "restore",
                                        "restore",
                                        "save",
                                        "translate (0,0)",
                                        "opacity 0.5",
                                        "fill (0,0,10,10) #000000ff",
                                        "save",
                                        "translate (1,1)",
                                        "fill (0,0,2,2) #ff0000ff",
                                        "restore",
                                        "restore",
                                        "restore",
                                    }));
}

TEST(ViewRender, AScrollViewDrawsOnlyThePagesInView)
{
    View root({ 0, 0, 320, 460 });
    auto& scroll = root.add(std::make_unique<ScrollView>(Rect { 0, 0, 320, 460 }));
    scroll.setContentSize({ 320 * 3, 460 });
    for (int i = 0; i < 3; ++i)
        scroll.add(std::make_unique<ImageView>(Rect { 320.f * i, 0, 320, 460 }, "page" + std::to_string(i)));
    // At 640 the view shows 640 to 960, which is page 2. Page 1 ends exactly at 640, and touching
    // the edge does not count as being in view.
    scroll.setContentOffset({ 640, 0 });
    RecordingPainter painter;
    scroll.render(painter);
    std::vector<std::string> images;
    for (auto& op : painter.operations())
        if (op.starts_with("image"))
            images.push_back(op);
    EXPECT_EQ(images, (std::vector<std::string> { "image (0,0,320,460) \"page2\"" }));
    EXPECT_NE(std::find(painter.operations().begin(), painter.operations().end(), "translate (-640,0)"),
        painter.operations().end());
}

TEST(ViewDump, OneIndentedLinePerView)
{
    View root({ 0, 0, 320, 460 });
    auto& label = root.add(std::make_unique<Label>(Rect { 35, 112, 100, 40 }, "٠٥:٠٥"));
    label.setFont({ "Helvetica", 25 });
    auto& button = root.add(std::make_unique<Button>(ButtonType::InfoLight, Rect { 290, 430, 18, 19 }));
    button.setTag(3);
    button.setHidden(true);
    // Each level is indented by two spaces. The tag and the hidden mark are printed for the button
    // that has them and left out for the others.
    EXPECT_EQ(root.dump(), "View (0,0,320,460)\n"
                           "  Label (35,112,100,40) \"٠٥:٠٥\" Helvetica 25 left\n"
                           "  Button (290,430,18,19) info-light tag 3 hidden\n");
}

TEST(ViewRepaint, SettersAskForARepaintOnlyWhenSomethingChanged)
{
    testing::ToolkitScreen screen;
    Label label({ 0, 0, 100, 20 }, "a");
    auto& loop = RunLoop::main();
    int wakes = 0;
    loop.setWakeUp([&] { ++wakes; });
    // Clears whatever request the setup made, so that the flag and the count below come from the
    // setters alone.
    loop.clearNeedsDisplay();
    // These three set the values the label already has, so the loop must stay asleep.
    label.setText("a");
    label.setFrame({ 0, 0, 100, 20 });
    label.setHidden(false);
    EXPECT_FALSE(loop.needsDisplay());
    EXPECT_EQ(wakes, 0);
    label.setText("b");
    EXPECT_TRUE(loop.needsDisplay());
    EXPECT_EQ(wakes, 1);
}

struct TruncationCase {
    std::string text;
    float width;
    std::string shown;
};

// A text exactly as wide as the label fits: 10 code points in 100. Otherwise the ellipsis takes
// its own 10 first: "abcde" in 40 leaves 30, so three letters stay. At 45 the remaining 35 also
// holds three, and the odd 5 is left over. A label of 5 is too narrow even for the ellipsis but
// still shows it, while an empty text stays empty.
TEST(LabelTruncation, CutsWholeCodePointsAndEndsWithAnEllipsis)
{
    // Fixed metrics: each code point is half the size wide (size 20: 10 points).
    const TruncationCase cases[] = {
        { "abcd", 40, "abcd" },
        { "abcde", 40, "abc…" },
        { "تهران بزرگ", 100, "تهران بزرگ" },
        { "تهران بزرگ", 60, "تهران…" },      // the blank before the cut goes too
        { "اختلاف تا مرکز", 45, "اخت…" },
        { "ab", 5, "…" },
        { "", 0, "" },
    };
    for (const auto& c : cases) {
        Label label({ 0, 0, c.width, 40 }, c.text);
        label.setFont({ "Helvetica", 20 });
        EXPECT_EQ(label.displayedText(), c.shown) << c.text << " in " << c.width;
    }
}

// size is the font size expected on display, and shown the text expected at that size.
struct ShrinkCase {
    std::string text;
    float width;
    float size;
    std::string shown;
};

// A label that may shrink is drawn smaller first, down to its minimum, and cut only below it.
TEST(LabelShrinking, DrawsSmallerDownToTheMinimumThenCuts)
{
    // Fixed metrics: each code point is half the size wide. Size 30 and minimum 18.
    const ShrinkCase cases[] = {
        { "تهران", 100, 30, "تهران" },         // 75 points: fits as it is
        { "کرمانشاه", 100, 25, "کرمانشاه" },   // 8 code points: 120 at 30, 100 at 25
        { "بندرعباس", 90, 22, "بندرعباس" },    // 88 at 22
        { "کهگیلویه و بویراحمد", 100, 18, "کهگیلویه و…" }, // 19 code points: 171 at the minimum
        { "", 100, 30, "" },
    };
    // Sizes come out whole: 8 code points would fill 90 at 22.5, and 22 is used. The longest name
    // is still too wide at 18, where a code point takes 9. The ellipsis leaves 91 of the 100, room
    // for 10 code points, and the result is 99 wide.
    for (const auto& c : cases) {
        Label label({ 0, 0, c.width, 40 }, c.text);
        label.setFont({ "Helvetica", 30 });
        label.setAdjustsFontSizeToFitWidth(true);
        label.setMinimumFontSize(18);
        EXPECT_EQ(label.displayedFont(), (Font { "Helvetica", c.size })) << c.text;
        EXPECT_EQ(label.displayedText(), c.shown) << c.text;
        EXPECT_EQ(label.font().size, 30) << "the font asked for stays";
    }

    Label fixed({ 0, 0, 100, 40 }, "کرمانشاه");
    fixed.setFont({ "Helvetica", 30 });
    // At size 30 a code point takes 15. The ellipsis leaves 85, which holds five.
    EXPECT_EQ(fixed.displayedText(), "کرمان…") << "a label that may not shrink is cut at once";

    Label shrunk({ 180, 58, 100, 40 }, "کرمانشاه");
    shrunk.setFont({ "Helvetica", 30 });
    shrunk.setAdjustsFontSizeToFitWidth(true);
    shrunk.setMinimumFontSize(18);
    RecordingPainter painter;
    // Painting the label directly adds no save or translate, and the text is placed from (0,0)
    // whatever the frame's origin. The size drawn is the shrunk 25, not the 30 asked for.
    shrunk.paint(painter);
    EXPECT_EQ(painter.operations(), (std::vector<std::string> { "text (0,0,100,40) \"کرمانشاه\" Helvetica 25 #000000ff left" }));
}

TEST(LabelPaint, DrawsTheCutTextWithItsShadow)
{
    // Five code points of 12.5 make 62.5, so the text fits in 100 and is drawn whole. The shadow
    // belongs to the same text operation and is not a second one.
    Label label({ 35, 112, 100, 40 }, "٠٥:٠٥");
    label.setFont({ "Helvetica", 25 });
    label.setTextColor(Color::white());
    label.setShadowColor(Color::black());
    label.setShadowOffset({ -1, 2 });
    RecordingPainter painter;
    label.paint(painter);
    EXPECT_EQ(painter.operations(),
        (std::vector<std::string> { "text (0,0,100,40) \"٠٥:٠٥\" Helvetica 25 #ffffffff left shadow #000000ff (-1,2)" }));
}

}
}
