/*
 * Follows view controllers through loading, showing, modal presentation and dismissal. Probes
 * write each event to a shared journal, and the tests compare the order of those events with the
 * state of the window and its layers. journal.take() empties the journal, so an expectation sees
 * just what happened since the last one. Animations move when the driver steps or settles, which
 * lets a test look at the state before, during and after a transition.
 */
#include "ControllerJournal.h"

#include "ui/testing/RecordingPainter.h"
#include "ui/views/Button.h"
#include "ui/views/InterfaceFile.h"
#include "ui/views/WindowLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tamril::ui {
namespace {

using testing::Journal;
using testing::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ViewControllerTest : public testing::ControllerTest {
protected:
    // A window showing a root probe; the test acts on it through the driver.
    Probe& showRoot() { return show(std::make_unique<Probe>("root", journal)); }
};

TEST_F(ViewControllerTest, ViewLoadsOnceFromItsInterfaceFileOrAsAPlainView)
{
    View* outlet = nullptr;
    InterfaceFile::registerFile("ProbeScreen", [&outlet](ViewController& owner) {
        auto root = std::make_unique<View>(Rect { 0, 0, 320, 460 });
        root->setTag(7);
        outlet = &root->addSubview(std::make_unique<View>(Rect { 10, 10, 50, 50 }));
        owner.setView(std::move(root));
    });
    Probe fromFile("file", journal, "ProbeScreen");
    // Making the controller loads nothing; the first view() call does. The three view() calls
    // below therefore leave a single didLoad in the journal.
    EXPECT_FALSE(fromFile.isViewLoaded());
    EXPECT_EQ(fromFile.view().tag(), 7);
    EXPECT_EQ(fromFile.view().subview(0), outlet);
    fromFile.view();
    EXPECT_THAT(journal.take(), ElementsAre("file.didLoad"));

    // A name with nothing registered is no error for the controller: view() falls back to a plain
    // white view. InterfaceFile::load() itself reports the missing file by returning false.
    Probe plain("plain", journal, "NoSuchFile");
    EXPECT_EQ(plain.view().frame(), (Rect { 0, 0, 320, 460 }));
    EXPECT_EQ(plain.view().backgroundColor().resolved(), Color::white());
    EXPECT_THAT(journal.take(), ElementsAre("plain.didLoad"));
    EXPECT_FALSE(InterfaceFile::load("NoSuchFile", plain));
}

TEST_F(ViewControllerTest, AControllerWithoutAFileNameLoadsTheFileNamedAfterItsClass)
{
    InterfaceFile::registerFile("Probe", [](ViewController& owner) {
        auto root = std::make_unique<View>(Rect { 0, 0, 320, 460 });
        root->setTag(42);
        owner.setView(std::move(root));
    });
    Probe probe("probe", journal);
    EXPECT_EQ(probe.view().tag(), 42);
    // Replaces the entry with an empty one, so that other tests' probes made without a file name
    // do not get the view tagged 42.
    InterfaceFile::registerFile("Probe", {});
}

TEST_F(ViewControllerTest, FirstShowLoadsTheRootAndSendsItsAppearance)
{
    window.setRootViewController(std::make_unique<Probe>("root", journal));
    // Setting the root controller alone does not load its view. That waits until the window is
    // shown.
    EXPECT_THAT(journal.events, IsEmpty());
    window.makeKeyAndVisible();
    EXPECT_EQ(Application::shared().keyWindow(), &window);
    EXPECT_THAT(journal.take(), ElementsAre("root.didLoad", "root.willAppear", "root.didAppear"));
    EXPECT_TRUE(window.rootViewController()->view().isDescendantOf(window.rootView()));
    EXPECT_EQ(window.rootViewController()->view().frame(), (Rect { 0, 0, 320, 460 }));
    // Showing a window that is already visible must not send the appearance events a second time.
    window.makeKeyAndVisible();
    EXPECT_THAT(journal.events, IsEmpty());
}

// One way of presenting. The name becomes the end of the generated test's name, so it has to be
// unique and hold only letters, digits and underscores.
struct TransitionCase {
    const char* name;
    ModalTransitionStyle style;
    bool animated;
};

class ModalTransitionTest : public ViewControllerTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(ModalTransitionTest, PresentAndDismissSendAppearanceAfterTheAnimation)
{
    const TransitionCase& param = GetParam();
    Probe& root = showRoot();
    auto presented = std::make_unique<Probe>("modal", journal);
    presented->setModalTransitionStyle(param.style);
    Probe& modal = *presented;

    root.presentModalViewController(std::move(presented), param.animated);
    EXPECT_EQ(root.modalViewController(), &modal);
    EXPECT_EQ(modal.presentingViewController(), &root);
    EXPECT_EQ(window.topViewController(), &modal);
    // An animated cover starts a full screen height down, at y 460. The other styles, and a cover
    // without animation, are in place at y 0 from the start.
    EXPECT_EQ(modal.view().frameInWindow(), (Rect { 0, 0, 320, 460 }).translated(0, param.animated && param.style == ModalTransitionStyle::CoverVertical ? 460 : 0));
    if (param.animated) {
        // The load and both "will" events are sent inside the present call, the one leaving before
        // the one arriving. The "did" events wait for the animation to end.
        EXPECT_THAT(journal.take(), ElementsAre("modal.didLoad", "root.willDisappear", "modal.willAppear"));
        // 150 is short of the end for each of the three animated styles, so no event may have come
        // yet.
        driver.step(150);
        EXPECT_THAT(journal.events, IsEmpty());
        driver.settle();
        EXPECT_THAT(journal.take(), ElementsAre("root.didDisappear", "modal.didAppear"));
    } else {
        EXPECT_THAT(journal.take(), ElementsAre("modal.didLoad", "root.willDisappear", "modal.willAppear",
                                        "root.didDisappear", "modal.didAppear"));
    }
    EXPECT_EQ(modal.view().frameInWindow(), (Rect { 0, 0, 320, 460 }));

    root.dismissModalViewControllerAnimated(param.animated);
    // The presenter lets go of its modal controller at once, even though the object itself lives
    // on until the transition is over.
    EXPECT_EQ(root.modalViewController(), nullptr);
    if (param.animated) {
        EXPECT_THAT(journal.take(), ElementsAre("modal.willDisappear", "root.willAppear"));
        driver.step(150);
        EXPECT_THAT(journal.events, IsEmpty()) << "the dismissed one lives until its animation ends";
        driver.settle();
        EXPECT_THAT(journal.take(), ElementsAre("modal.didDisappear", "modal.destroyed", "root.didAppear"));
    } else {
        // Without animation the four appearance events come inside the call, but the destruction
        // does not. It waits for the next step of the loop, so a controller that dismisses itself
        // is not deleted while its own code still runs.
        EXPECT_THAT(journal.take(), ElementsAre("modal.willDisappear", "root.willAppear", "modal.didDisappear",
                                        "root.didAppear"));
        driver.step(1);
        EXPECT_THAT(journal.take(), ElementsAre("modal.destroyed"));
    }
    EXPECT_EQ(window.topViewController(), &root);
    EXPECT_TRUE(root.view().isDescendantOf(window.rootView()));
}

INSTANTIATE_TEST_SUITE_P(Styles, ModalTransitionTest,
    ::testing::Values(TransitionCase { "CoverAnimated", ModalTransitionStyle::CoverVertical, true },
        TransitionCase { "FlipAnimated", ModalTransitionStyle::FlipHorizontal, true },
        TransitionCase { "DissolveAnimated", ModalTransitionStyle::CrossDissolve, true },
        TransitionCase { "CoverImmediate", ModalTransitionStyle::CoverVertical, false },
        TransitionCase { "FlipImmediate", ModalTransitionStyle::FlipHorizontal, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewControllerTest, CoverVerticalSlidesUpFromTheBottom)
{
    Probe& root = showRoot();
    root.presentModalViewController(std::make_unique<Probe>("modal", journal), true);
    View& modalView = root.modalViewController()->view();
    float last = modalView.frameInWindow().y;
    EXPECT_EQ(last, 460);
    // Each step has to move the view further up. A slide that had reached 0 by the third step, at
    // 240, would leave the fourth nothing to move and fail.
    for (int i = 0; i < 4; ++i) {
        driver.step(80);
        const float y = modalView.frameInWindow().y;
        EXPECT_LT(y, last);
        last = y;
    }
    driver.settle();
    EXPECT_EQ(modalView.frameInWindow().y, 0);
}

TEST_F(ViewControllerTest, FlipShowsTheOldFaceSqueezingThenTheNewOneOverADarkBackdrop)
{
    Probe& root = showRoot();
    auto presented = std::make_unique<Probe>("modal", journal);
    presented->setModalTransitionStyle(ModalTransitionStyle::FlipHorizontal);
    root.presentModalViewController(std::move(presented), true);
    // The window's root view holds one layer per screen: 0 is the root controller's and 1 the
    // presented one's. The casts are asserted because the rest of the test reads through both
    // pointers.
    auto* rootLayer = dynamic_cast<WindowLayer*>(window.rootView().subview(0));
    auto* modalLayer = dynamic_cast<WindowLayer*>(window.rootView().subview(1));
    ASSERT_NE(rootLayer, nullptr);
    ASSERT_NE(modalLayer, nullptr);

    // The two faces take turns and are not seen together. At 100 the old one is partly squeezed
    // and the new one still has no width; at 300 it is the other way round.
    driver.step(100);
    EXPECT_GT(rootLayer->scaleX(), 0);
    EXPECT_LT(rootLayer->scaleX(), 1);
    EXPECT_EQ(modalLayer->scaleX(), 0);
    RecordingPainter painter;
    window.render(painter);
    // The backdrop must be the first thing drawn, or it would cover the layers. It fills the whole
    // window, since a squeezed face leaves its sides bare.
    EXPECT_EQ(painter.operations().front(), "fill (0,0,320,460) #000000ff") << "the backdrop";
    EXPECT_THAT(painter.operations(), ::testing::Contains(::testing::StartsWith("scale ")));

    driver.step(200);
    EXPECT_EQ(rootLayer->scaleX(), 0);
    EXPECT_GT(modalLayer->scaleX(), 0);
    EXPECT_LT(modalLayer->scaleX(), 1);

    driver.settle();
    EXPECT_EQ(modalLayer->scaleX(), 1);
    EXPECT_TRUE(rootLayer->isHidden()) << "the covered screen is neither drawn nor touched";
}

TEST_F(ViewControllerTest, DismissalPlaysThePresentationBackwards)
{
    Probe& root = showRoot();
    auto* rootLayer = dynamic_cast<WindowLayer*>(window.rootView().subview(0));
    ASSERT_NE(rootLayer, nullptr);

    auto flipped = std::make_unique<Probe>("flip", journal);
    flipped->setModalTransitionStyle(ModalTransitionStyle::FlipHorizontal);
    root.presentModalViewController(std::move(flipped), true);
    driver.settle();
    // This layer exists only once the screen is presented, so it is looked up here and not with
    // the root's. It goes with the dismissed screen, so it is not read after the next settle.
    auto* modalLayer = dynamic_cast<WindowLayer*>(window.rootView().subview(1));
    ASSERT_NE(modalLayer, nullptr);
    root.dismissModalViewControllerAnimated(true);
    driver.step(100);
    EXPECT_GT(modalLayer->scaleX(), 0) << "the new face turns away first";
    EXPECT_LT(modalLayer->scaleX(), 1);
    EXPECT_EQ(rootLayer->scaleX(), 0);
    driver.step(200);
    EXPECT_EQ(modalLayer->scaleX(), 0);
    EXPECT_GT(rootLayer->scaleX(), 0);
    EXPECT_LT(rootLayer->scaleX(), 1);
    driver.settle();
    // Both effects of the presentation have to be undone, the scale and the hiding, or the root
    // would stay invisible or out of reach of touches.
    EXPECT_EQ(rootLayer->scaleX(), 1);
    EXPECT_FALSE(rootLayer->isHidden());

    root.presentModalViewController(std::make_unique<Probe>("cover", journal), true);
    driver.settle();
    // The view is taken before the dismissal, because modalViewController() is null right after
    // it. The reference holds through the steps below, as the dismissed screen lives until its
    // animation ends, and it is not used after the settle.
    View& coverView = root.modalViewController()->view();
    root.dismissModalViewControllerAnimated(true);
    float last = coverView.frameInWindow().y;
    EXPECT_EQ(last, 0);
    for (int i = 0; i < 4; ++i) {
        driver.step(80);
        const float y = coverView.frameInWindow().y;
        EXPECT_GT(y, last) << "it slides back down";
        last = y;
    }
    driver.settle();
    EXPECT_EQ(root.modalViewController(), nullptr);
}

// A screen whose own button closes it, as the options screen's Done does.
class SelfClosing : public Probe {
public:
    SelfClosing(Journal& journal, bool animated)
        : Probe("modal", journal)
        , m_animated(animated)
    {
    }
    void viewDidLoad() override
    {
        Probe::viewDidLoad();
        auto button = std::make_unique<Button>(ButtonType::RoundedRect, Rect { 100, 200, 120, 40 });
        // The dismissal runs inside the action of a button that the dismissed controller's own
        // view owns. Destroying the controller there would delete the button in the middle of its
        // callback.
        button->addTarget([this](Control&) { dismissModalViewControllerAnimated(m_animated); }, ControlEvent::TouchUpInside);
        closeButton = &view().add(std::move(button));
    }
    // Points into the view and owns nothing; null until the view has loaded.
    Button* closeButton { nullptr };

private:
    bool m_animated;
};

TEST_F(ViewControllerTest, DismissFromThePresentedControllersOwnActionKeepsItAliveUntilDone)
{
    for (bool animated : { true, false }) {
        SCOPED_TRACE(animated ? "animated" : "immediate");
        Probe& root = showRoot();
        auto presented = std::make_unique<SelfClosing>(journal, animated);
        SelfClosing& modal = *presented;
        // Presented without animation, so the view is loaded, closeButton is set and the screen is
        // in place before the tap.
        root.presentModalViewController(std::move(presented), false);
        journal.take();

        driver.tap(*modal.closeButton);
        EXPECT_EQ(root.modalViewController(), nullptr);
        if (animated) {
            EXPECT_THAT(journal.events, ::testing::Not(::testing::Contains("modal.destroyed")));
        }
        // The settle finishes the animated dismissal. The step after it lets the loop carry out
        // the destruction that an immediate dismissal puts off.
        driver.settle();
        driver.step(1);
        auto events = journal.take();
        EXPECT_THAT(events, ::testing::Contains("modal.destroyed"));
        // The order differs by kind. An animated dismissal destroys the modal before the root's
        // didAppear; an immediate one sends didAppear within the call and destroys afterwards.
        EXPECT_EQ(events.back(), animated ? "root.didAppear" : "modal.destroyed");
        EXPECT_EQ(window.topViewController(), &root);
    }
}

TEST_F(ViewControllerTest, APresentedControllerPresentsAgainAndGoesWithItsPresenter)
{
    Probe& root = showRoot();
    root.presentModalViewController(std::make_unique<Probe>("first", journal), false);
    auto* first = root.modalViewController();
    first->presentModalViewController(std::make_unique<Probe>("second", journal), false);
    EXPECT_EQ(window.topViewController(), first->modalViewController());
    journal.take();

    // Called on the top one, it closes only itself.
    first->modalViewController()->dismissModalViewControllerAnimated(false);
    EXPECT_THAT(journal.take(), ElementsAre("second.willDisappear", "first.willAppear", "second.didDisappear", "first.didAppear"));
    driver.step(1);
    EXPECT_THAT(journal.take(), ElementsAre("second.destroyed"));

    // Builds the chain root, first, third. Dismissing from the root then has to close both screens
    // above it, not just the nearest.
    first->presentModalViewController(std::make_unique<Probe>("third", journal), false);
    journal.take();
    root.dismissModalViewControllerAnimated(true);
    driver.settle();
    EXPECT_EQ(window.topViewController(), &root);
    auto events = journal.take();
    EXPECT_THAT(events, ::testing::Contains("third.destroyed"));
    EXPECT_THAT(events, ::testing::Contains("first.destroyed"));
    EXPECT_EQ(events.back(), "root.didAppear");
    EXPECT_EQ(window.rootView().subviews().size(), 2u) << "the root's layer and the alerts' only";
}

TEST_F(ViewControllerTest, ThePresentedScreenTakesTheTouchesOfTheScreenBelow)
{
    Probe& root = showRoot();
    int taps = 0;
    auto& button = root.view().add(std::make_unique<Button>(ButtonType::RoundedRect, Rect { 100, 200, 120, 40 }));
    button.addTarget([&taps](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    driver.tap(button);
    EXPECT_EQ(taps, 1);
    root.presentModalViewController(std::make_unique<Probe>("modal", journal), false);
    // The tap goes to a point, the middle of the button: 100 + 60 and 200 + 20. The modal screen
    // covers it, so the count stays at 1 until the dismissal uncovers the button again.
    driver.tap({ 160, 220 });
    EXPECT_EQ(taps, 1);
    root.dismissModalViewControllerAnimated(false);
    driver.tap({ 160, 220 });
    EXPECT_EQ(taps, 2);
}

TEST_F(ViewControllerTest, TitleIsTheNavigationItemsTitle)
{
    Probe probe("probe", journal);
    probe.setTitle("شهرها");
    EXPECT_EQ(probe.title(), "شهرها");
    EXPECT_EQ(probe.navigationItem().title(), "شهرها");
}

}
}
