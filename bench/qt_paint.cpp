// Painting the busiest screen: a city page of eleven shadowed labels over its background picture.
#include "ui/qt/QtHost.h"
#include "ui/qt/QtScreen.h"
#include "ui/qt/QtWindow.h"
#include "ui/views/ImageView.h"
#include "ui/views/Label.h"
#include "ui/views/ViewController.h"
#include "ui/views/Window.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

using namespace tamril::ui;
using namespace tamril::ui::qt;

namespace {

// The build's background picture, or a stand-in of the same size when it has not been drawn.
std::filesystem::path resources()
{
    const std::filesystem::path built = TAMRIL_TEST_RESOURCES_DIR;
    if (std::filesystem::exists(built / "MainView.png"))
        return built;
    static const auto folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("tamril-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        QImage image(320, 460, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 0, 460);
        gradient.setColorAt(0, QColor(20, 60, 110));
        gradient.setColorAt(1, QColor(5, 15, 40));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        image.save(QString::fromStdString((path / "MainView.png").string()));
        return path;
    }();
    return folder;
}

std::unique_ptr<Window> cityPage()
{
    auto view = std::make_unique<View>(Rect { 0, 0, 320, 460 });
    view->add(std::make_unique<ImageView>(Rect { 0, 0, 320, 460 }, "MainView.png"));
    const auto label = [&](Rect frame, std::string text, Font font, TextAlignment alignment) {
        auto& l = view->add(std::make_unique<Label>(frame, std::move(text)));
        l.setFont(std::move(font));
        l.setTextColor(Color::white());
        l.setShadowColor(Color::black());
        l.setShadowOffset({ 0, 1 });
        l.setTextAlignment(alignment);
    };
    label({ 10, 8, 300, 30 }, "تهران", Font::boldSystemFont(22), TextAlignment::Center);
    label({ 10, 40, 300, 22 }, "سه‌شنبه ۱۰ دی ۱۴۰۵", Font::systemFont(15), TextAlignment::Center);
    label({ 10, 64, 300, 22 }, "۱۰ رجب ۱۴۴۸", Font::systemFont(15), TextAlignment::Center);
    const char* times[] = { "۰۵:۳۹", "۰۷:۰۹", "۱۲:۰۲", "۱۶:۵۵", "۱۷:۱۵", "۲۳:۱۸", "۰۵:۳۹", "۰۷:۰۹" };
    for (int i = 0; i < 8; ++i)
        label({ 30, 110 + 40.f * static_cast<float>(i), 110, 30 }, times[i], Font::boldSystemFont(20), TextAlignment::Left);

    auto controller = std::make_unique<ViewController>();
    controller->setView(std::move(view));
    auto window = std::make_unique<Window>();
    window->setRootViewController(std::move(controller));
    window->makeKeyAndVisible();
    return window;
}

void BM_PaintCityPage(benchmark::State& state)
{
    const float scale = static_cast<float>(state.range(0));
    const auto window = cityPage();
    QtScreen screen(resources(), {});
    QImage image(static_cast<int>(320 * scale), static_cast<int>(460 * scale), QImage::Format_ARGB32_Premultiplied);
    {
        // The first frame loads the picture and the glyphs; a repaint is what is measured.
        QPainter painter(&image);
        screen.paint(painter, *window, scale, false);
    }
    for (auto _ : state) {
        QPainter painter(&image);
        screen.paint(painter, *window, scale, false);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintCityPage)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A whole frame of the window at twice the phone's size: argument 0 of the phone's aspect (drawn
// straight into the window), 1 wider, letterboxed (drawn into a picture, its edges stretched).
void BM_PaintWindowFrame(benchmark::State& state)
{
    const auto window = cityPage();
    QtScreen screen(resources(), {});
    QtWindow qtWindow(*window, screen, 2);
    qtWindow.resize(state.range(0) ? QSize(800, 960) : QSize(640, 960));
    qtWindow.grabFrame();
    for (auto _ : state) {
        const QImage frame = qtWindow.grabFrame();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PaintWindowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    QtHost host(argc, argv, HostOptions { .scale = 1, .offscreen = true, .resourcesDirectory = TAMRIL_TEST_RESOURCES_DIR, .statusBarText = {} });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
