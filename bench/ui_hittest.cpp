#include "ui/views/Button.h"
#include "ui/views/ImageView.h"
#include "ui/views/Label.h"
#include "ui/views/PageControl.h"
#include "ui/views/ScrollView.h"
#include "ui/views/ViewController.h"
#include "ui/views/Window.h"

#include <benchmark/benchmark.h>

using namespace tamril::ui;

namespace {

// The main screen as it stands with ten cities: ten pages of eleven labels, the dots, the button.
std::unique_ptr<Window> mainScreen(bool everythingInteractive = false)
{
    auto window = std::make_unique<Window>();
    window->setRootViewController(std::make_unique<ViewController>());
    window->makeKeyAndVisible();
    View& view = window->rootViewController()->view();
    auto& scroll = view.add(std::make_unique<ScrollView>(Rect { 0, 0, 320, 460 }));
    scroll.setPagingEnabled(true);
    scroll.setContentSize({ 3200, 460 });
    for (int i = 0; i < 10; ++i) {
        auto& page = scroll.add(std::make_unique<ImageView>(Rect { 320.f * i, 0, 320, 460 }, "MainView.png"));
        page.add(std::make_unique<Label>(Rect { 180, 58, 100, 40 }, "تهران"));
        page.add(std::make_unique<Label>(Rect { 30, 45, 160, 40 }, ""));
        page.add(std::make_unique<Label>(Rect { 30, 75, 160, 40 }, "۰۱ فروردین ۱۴۰۵"));
        for (int k = 0; k < 8; ++k)
            page.add(std::make_unique<Label>(Rect { 35, 112 + 38.f * k, 100, 40 }, "٠٥:٠٥"));
    }
    if (everythingInteractive) {
        std::vector<View*> all;
        scroll.findAll<View>(all);
        for (View* v : all)
            v->setUserInteractionEnabled(true);
    }
    scroll.setContentOffset({ 2880, 0 });
    auto& dots = view.add(std::make_unique<PageControl>(Rect { 0, 425, 320, 36 }));
    dots.setNumberOfPages(10);
    view.add(std::make_unique<Button>(ButtonType::InfoLight, Rect { 290, 430, 18, 19 }));
    return window;
}

void BM_HitTestMainScreen(benchmark::State& state)
{
    auto window = mainScreen(state.range(0) != 0);
    // A spread of touches: on labels, on the picture, on the dots and on the info button.
    const Point points[] = { { 60, 130 }, { 200, 70 }, { 160, 300 }, { 100, 440 }, { 299, 439 }, { 10, 10 }, { 80, 390 }, { 300, 200 } };
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(window->hitTest(points[i]));
        i = (i + 1) % std::size(points);
    }
}
// 0: as the screen is (labels and pictures let touches through); 1: the worst case, every view
// taking part in the search.
BENCHMARK(BM_HitTestMainScreen)->Arg(0)->Arg(1);

}

BENCHMARK_MAIN();
