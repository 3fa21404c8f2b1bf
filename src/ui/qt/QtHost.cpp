#include "ui/qt/QtHost.h"

#include "ui/Application.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "ui/qt/QtAppIcon.h"
#include "ui/qt/QtDesktopNotifier.h"
#include "ui/qt/QtFontMetrics.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtPainter.h"
#include "ui/qt/QtRunLoop.h"
#include "ui/qt/QtScreen.h"
#include "ui/qt/QtWindow.h"
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tamril::ui::qt {

namespace {

float screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const double scale = screen->devicePixelRatio() * screen->logicalDotsPerInch() / 96.0;
    // Half steps keep one-point lines on whole pixels more often than not.
    return std::max(1.f, static_cast<float>(std::round(scale * 2) / 2));
}

// Only web and mail addresses go to the desktop's opener; a file or program never does.
bool openURL(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
        return false;
    return QDesktopServices::openUrl(url);
}

}

struct QtHost::Impl {
    std::unique_ptr<QGuiApplication> application;
    float scale { 1 };
    std::unique_ptr<QtFontMetrics> metrics;
    std::unique_ptr<QtDesktopNotifier> notifier;
    std::unique_ptr<QtScreen> screen;
    std::filesystem::path resourcesDirectory;
};

QtHost::QtHost(int& argc, char** argv, HostOptions options)
    : m_impl(std::make_unique<Impl>())
{
    if (options.offscreen)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    m_impl->application = std::make_unique<QGuiApplication>(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tamril"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("تمریل"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tamril"));

    QtFonts::registerFonts();
    m_impl->scale = options.scale > 0 ? options.scale : screenScale();
    m_impl->metrics = std::make_unique<QtFontMetrics>(m_impl->scale);
    FontMetrics::install(m_impl->metrics.get());
    m_impl->resourcesDirectory = options.resourcesDirectory;
    m_impl->notifier = std::make_unique<QtDesktopNotifier>(options.resourcesDirectory);
    m_impl->screen = std::make_unique<QtScreen>(options.resourcesDirectory, std::move(options.statusBarText));

    auto& application = Application::shared();
    application.setDesktopNotifier(m_impl->notifier.get());
    application.setURLOpener(openURL);
}

QtHost::~QtHost()
{
    auto& application = Application::shared();
    application.setDesktopNotifier(nullptr);
    application.setURLOpener({});
    FontMetrics::install(nullptr);
}

int QtHost::run(Window& window)
{
    QtWindow qtWindow(window, *m_impl->screen, m_impl->scale);
    QtRunLoop loop([&qtWindow] { qtWindow.update(); }, QtRunLoop::Watching::Later);
    // Once the first frame is on screen, from the event loop: the frame never waits for it.
    QObject::connect(&qtWindow, &QtWindow::framePainted, &loop, &QtRunLoop::startWatching,
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    QObject::connect(m_impl->application.get(), &QGuiApplication::aboutToQuit, &qtWindow,
        [&qtWindow] { qtWindow.terminateApplication(); });
    QGuiApplication::setWindowIcon(QtAppIcon::icon(m_impl->resourcesDirectory));
    qtWindow.show();
    loop.service();
    return QGuiApplication::exec();
}

int QtHost::runAgent()
{
    // Whatever is due while the application is not active goes to the desktop.
    Application::shared().enterBackground();
    QtRunLoop loop;
    loop.service();
    return QGuiApplication::exec();
}

bool QtHost::screenshot(Window& window, const std::filesystem::path& file, float scale, bool withStatusBar)
{
    const QImage image = m_impl->screen->render(window, scale > 0 ? scale : m_impl->scale, withStatusBar);
    return image.save(QString::fromStdString(file.string()), "PNG");
}

bool QtHost::pdf(const View& page, const std::filesystem::path& file, const std::string& title)
{
    constexpr int dotsPerInch = 288;
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(dotsPerInch);
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QStringLiteral("tamril"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QtPainter pagePainter(painter, dotsPerInch / 72.f, m_impl->screen->images());
    page.render(pagePainter);
    return painter.end();
}

}
