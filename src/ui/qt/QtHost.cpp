#include "ui/qt/QtHost.h"
#include "ui/graphics/Style.h"

#include "ui/platform/Application.h"
#include "ui/views/View.h"
#include "ui/views/Window.h"
#include "ui/qt/DesktopSoundPlayer.h"
#include "ui/qt/DisplayCheck.h"
#include "ui/qt/PngFile.h"
#include "ui/qt/QtAppIcon.h"
#include "ui/qt/QtColorScheme.h"
#include "ui/qt/QtDesktopNotifier.h"
#include "ui/qt/QtDocumentSaver.h"
#include "ui/qt/QtGeoClue.h"
#include "ui/qt/QtFontMetrics.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtPainter.h"
#include "ui/qt/QtRunLoop.h"
#include "ui/qt/QtScreen.h"
#include "ui/qt/QtSingleInstance.h"
#include "ui/qt/QtTray.h"
#include "ui/qt/QtURLOpener.h"
#include "ui/qt/QtWindow.h"
#include <QBuffer>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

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

void raise(QWindow& window)
{
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.requestActivate();
}

}

struct QtHost::Impl {
    std::filesystem::path dataDirectory;
    std::function<std::vector<std::string>()> windowArguments;
    std::unique_ptr<QGuiApplication> application;
    bool fontsAhead { false };
    std::optional<ColorScheme> colorScheme;
    float scale { 1 };
    std::unique_ptr<QtFontMetrics> metrics;
    std::unique_ptr<DesktopSoundPlayer> soundPlayer;
    std::unique_ptr<QtDesktopNotifier> notifier;
    std::unique_ptr<QtDocumentSaver> documentSaver;
    std::unique_ptr<QtGeoClue> geoclue;
    std::unique_ptr<QtScreen> screen;
    std::filesystem::path resourcesDirectory;
    std::function<TrayContent()> trayContent;
    // QT_QPA_PLATFORM as the process found it, before an offscreen host set it.
    std::optional<std::string> platformBefore;
    // Made after the application: a watcher made before it has no event loop to report to.
    std::unique_ptr<QFileSystemWatcher> watcher;
    std::vector<std::pair<QString, std::function<void()>>> watched;

    bool watch(const std::filesystem::path& file, std::function<void()> changed)
    {
        const QString path = QString::fromStdString(file.string());
        if (!watcher->files().contains(path) && !watcher->directories().contains(path) && !watcher->addPath(path))
            return false;
        auto same = std::find_if(watched.begin(), watched.end(), [&path](const auto& entry) { return entry.first == path; });
        if (same != watched.end())
            same->second = std::move(changed);
        else
            watched.emplace_back(path, std::move(changed));
        return true;
    }
    void changed(const QString& path)
    {
        // A file replaced by a rename leaves the watch: watch its new self again.
        if (!watcher->files().contains(path) && !watcher->directories().contains(path))
            watcher->addPath(path);
        for (const auto& [file, callback] : watched)
            if (file == path)
                callback();
    }
    // The window of the data folder, raised if it runs, else started.
    void openWindow()
    {
        if (QtSingleInstance::raiseRunning(dataDirectory))
            return;
        QStringList arguments;
        for (const auto& argument : windowArguments ? windowArguments() : std::vector<std::string> {})
            arguments << QString::fromStdString(argument);
        // On the platform the agent was started with, not the offscreen one it runs on itself:
        // else the window would start where nobody sees it.
        auto environment = QProcessEnvironment::systemEnvironment();
        if (platformBefore)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromStdString(*platformBefore));
        else
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess window;
        window.setProgram(QCoreApplication::applicationFilePath());
        window.setArguments(arguments);
        window.setProcessEnvironment(environment);
        window.startDetached();
    }
    // Quitting from the tray ends the program, the other of window and agent too: else that one
    // would show the item again at once.
    std::unique_ptr<QtTray> makeTray(QtSingleInstance::Role other, std::function<void()> showWindow)
    {
        if (!trayContent)
            return nullptr;
        auto quit = [this, other] {
            QtSingleInstance::quitRunning(other, dataDirectory);
            QCoreApplication::quit();
        };
        auto tray = std::make_unique<QtTray>(dataDirectory, resourcesDirectory, trayContent,
            QtTray::Actions { std::move(showWindow), std::move(quit) });
        tray->start();
        return tray;
    }
};

QtHost::QtHost(int& argc, char** argv, HostOptions options)
    : m_impl(std::make_unique<Impl>())
{
    // Before any thread of ours starts: fontconfig's reads the environment, and a setenv beside
    // a getenv on another thread is undefined.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"))
        m_impl->platformBefore = platform;
    if (options.offscreen)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    m_impl->fontsAhead = options.fontsAhead;
    m_impl->colorScheme = options.colorScheme;
    QtFonts::prepareAhead(options.fontsAhead);
    m_impl->screen = std::make_unique<QtScreen>(options.resourcesDirectory, std::move(options.statusBarText));
    if (options.scale > 0)
        for (const auto& name : options.firstImages)
            m_impl->screen->images().prefetch(name, options.scale);
    if (!options.offscreen)
        DisplayCheck::installFatalHandler();
    m_impl->application = std::make_unique<QGuiApplication>(argc, argv);
    if (m_impl->fontsAhead)
        QtFonts::applicationMade();
    if (!options.offscreen)
        DisplayCheck::removeFatalHandler();
    QGuiApplication::setApplicationName(QStringLiteral("tamril"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("تمریل"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tamril"));

    m_impl->scale = options.scale > 0 ? options.scale : screenScale();
    // Without a scale given, which pictures are wanted is known once the screen is.
    if (options.scale <= 0)
        for (const auto& name : options.firstImages)
            m_impl->screen->images().prefetch(name, m_impl->scale);
    m_impl->metrics = std::make_unique<QtFontMetrics>(m_impl->scale);
    FontMetrics::install(m_impl->metrics.get());
    m_impl->resourcesDirectory = options.resourcesDirectory;
    m_impl->trayContent = std::move(options.trayContent);
    m_impl->soundPlayer = std::make_unique<DesktopSoundPlayer>(options.resourcesDirectory);
    m_impl->notifier = std::make_unique<QtDesktopNotifier>(options.resourcesDirectory, *m_impl->soundPlayer);

    auto& application = Application::shared();
    application.setDesktopNotifier(m_impl->notifier.get());
    application.setSoundPlayer(m_impl->soundPlayer.get());
    m_impl->documentSaver = std::make_unique<QtDocumentSaver>(
        [this](const View& page, const std::string& title) { return pdf(page, title); });
    application.setDocumentSaver(m_impl->documentSaver.get());
    // The system bus is connected to when a search first asks where the computer is.
    m_impl->geoclue = std::make_unique<QtGeoClue>();
    application.setLocationProvider(m_impl->geoclue.get());
    application.setURLOpener([](const std::string& address) { return QtURLOpener::open(address); });
    Impl* impl = m_impl.get();
    impl->watcher = std::make_unique<QFileSystemWatcher>();
    QObject::connect(impl->watcher.get(), &QFileSystemWatcher::fileChanged, [impl](const QString& path) { impl->changed(path); });
    QObject::connect(impl->watcher.get(), &QFileSystemWatcher::directoryChanged, [impl](const QString& path) { impl->changed(path); });
    application.setFileWatcher([impl](const std::filesystem::path& file, std::function<void()> changed) {
        return impl->watch(file, std::move(changed));
    });
}

QtHost::~QtHost()
{
    // The fonts' thread may still be registering with the application about to go.
    if (m_impl->fontsAhead)
        QtFonts::registerFonts();
    auto& application = Application::shared();
    application.setDesktopNotifier(nullptr);
    application.setSoundPlayer(nullptr);
    application.setDocumentSaver(nullptr);
    application.setLocationProvider(nullptr);
    application.setURLOpener({});
    application.setFileWatcher({});
    FontMetrics::install(nullptr);
}

void QtHost::setDataDirectory(std::filesystem::path dataDirectory, std::function<std::vector<std::string>()> windowArguments)
{
    m_impl->dataDirectory = std::move(dataDirectory);
    m_impl->windowArguments = std::move(windowArguments);
}

namespace {

struct WindowClaim {
    std::filesystem::path dataDirectory;
    std::unique_ptr<QtSingleInstance> instance;
};

WindowClaim& windowClaim()
{
    static WindowClaim claim;
    return claim;
}

}

bool QtHost::claimWindow(const std::filesystem::path& dataDirectory)
{
    WindowClaim& claim = windowClaim();
    if (!claim.instance || claim.dataDirectory != dataDirectory)
        claim = { dataDirectory, QtSingleInstance::claimed(QtSingleInstance::Role::Window, dataDirectory) };
    return claim.instance != nullptr;
}

int QtHost::run(Window& window)
{
    std::unique_ptr<QtSingleInstance> claimed;
    if (windowClaim().dataDirectory == m_impl->dataDirectory)
        claimed = std::move(windowClaim().instance);
    if (!claimed)
        claimed = QtSingleInstance::claimed(QtSingleInstance::Role::Window, m_impl->dataDirectory);
    if (!claimed) {
        const bool raised = QtSingleInstance::raiseRunning(m_impl->dataDirectory);
        std::fprintf(stderr, "tamril: the window is already open%s\n", raised ? "; raised it" : "");
        return 0;
    }
    QtWindow qtWindow(window, *m_impl->screen, m_impl->scale);
    if (!m_impl->dataDirectory.empty())
        qtWindow.rememberSizeIn(m_impl->dataDirectory / "window-size");
    QtRunLoop loop([&qtWindow] { qtWindow.update(); }, QtRunLoop::Watching::Later);
    if (m_impl->colorScheme)
        Style::setScheme(*m_impl->colorScheme);
    std::unique_ptr<QtColorScheme> desktopScheme;
    m_impl->notifier->setOpenWindow([&qtWindow] { raise(qtWindow); });
    QObject::connect(m_impl->notifier.get(), &QtDesktopNotifier::serverAppeared, &loop, &QtRunLoop::service);
    QObject::connect(m_impl->application.get(), &QGuiApplication::aboutToQuit, &qtWindow,
        [&qtWindow] { qtWindow.terminateApplication(); });
    // What the first frame does not need runs once it is on screen, from the event loop, or a
    // little later if no frame comes (nothing to paint on some platforms): the application's
    // deferred work, then what waits for the session and system buses, which cost milliseconds.
    auto& application = Application::shared();
    std::vector<std::function<void()>> deferred;
    bool shown = false;
    application.setFirstFrameDeferral([&deferred](std::function<void()> work) { deferred.push_back(std::move(work)); });
    std::unique_ptr<QtTray> tray;
    Impl* impl = m_impl.get();
    auto afterFirstFrame = [&] {
        if (std::exchange(shown, true))
            return;
        application.setFirstFrameDeferral({});
        for (auto& work : std::exchange(deferred, {}))
            work();
        // Whatever that work scheduled is delivered on time.
        loop.service();
        claimed->publish([&qtWindow] { raise(qtWindow); });
        // The desktop's colours come from the session bus too, a moment after the first frame.
        if (!impl->colorScheme)
            desktopScheme = std::make_unique<QtColorScheme>(QtColorScheme::show);
        tray = impl->makeTray(QtSingleInstance::Role::Agent, [&qtWindow] { raise(qtWindow); });
    };
    QObject::connect(&qtWindow, &QtWindow::framePainted, claimed.get(), afterFirstFrame,
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(500, claimed.get(), afterFirstFrame);
    QObject::connect(&qtWindow, &QtWindow::framePainted, &loop, &QtRunLoop::startWatching,
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    // Decoding the icon's sizes took a fifth of the time to the first frame; the window manager
    // takes it as well a moment later.
    const auto resources = m_impl->resourcesDirectory;
    QObject::connect(&qtWindow, &QtWindow::framePainted, m_impl->application.get(),
        [resources] { QGuiApplication::setWindowIcon(QtAppIcon::icon(resources)); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    qtWindow.show();
    loop.service();
    const int status = QGuiApplication::exec();
    application.setFirstFrameDeferral({});
    tray.reset();
    m_impl->notifier->setOpenWindow({});
    return status;
}

int QtHost::runAgent()
{
    QtSingleInstance instance(QtSingleInstance::Role::Agent, m_impl->dataDirectory);
    if (!instance.claim()) {
        std::fprintf(stderr, "tamril: an agent is already running for %s\n", m_impl->dataDirectory.c_str());
        return 0;
    }
    instance.publish();
    // Nothing is drawn here; registering now says at once when a font is missing.
    QtFonts::registerFonts();
    QtRunLoop loop;
    Impl* impl = m_impl.get();
    m_impl->notifier->setOpenWindow([impl] { impl->openWindow(); });
    QObject::connect(m_impl->notifier.get(), &QtDesktopNotifier::serverAppeared, &loop, &QtRunLoop::service);
    // Whatever is due while the application is not active goes to the desktop.
    Application::shared().launchInBackground();
    loop.service();
    auto tray = impl->makeTray(QtSingleInstance::Role::Window, [impl] { impl->openWindow(); });
    const int status = QGuiApplication::exec();
    tray.reset();
    m_impl->notifier->setOpenWindow({});
    return status;
}

bool QtHost::screenshot(Window& window, const std::filesystem::path& file, float scale, bool withStatusBar)
{
    QtFonts::registerFonts();
    const QImage image = m_impl->screen->render(window, scale > 0 ? scale : m_impl->scale, withStatusBar);
    return PngFile::write(image, file);
}

std::optional<std::string> QtHost::pdf(const View& page, const std::string& title)
{
    constexpr int dotsPerInch = 288;
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    QPdfWriter writer(&document);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(dotsPerInch);
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QStringLiteral("tamril"));
    QtFonts::registerFonts();
    QPainter painter;
    if (!painter.begin(&writer))
        return std::nullopt;
    QtPainter pagePainter(painter, dotsPerInch / 72.f, m_impl->screen->images());
    page.render(pagePainter);
    if (!painter.end())
        return std::nullopt;
    return document.data().toStdString();
}

}
