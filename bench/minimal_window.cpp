// The yardstick of the start-up benchmark: the least a Qt program does to open a window of the
// program's size and paint it once; it prints the instant of that first paint (the monotonic
// clock, in nanoseconds) and exits.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

#include <chrono>
#include <cstdio>

namespace {

class Window final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), QColor(9, 17, 36));
        painter.setPen(Qt::white);
        painter.drawText(QRect(QPoint(0, 0), size()), Qt::AlignCenter, QStringLiteral("تمریل"));
        painter.end();
        std::printf("%lld\n", static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
};

}

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    Window window;
    window.resize(320, 480);
    window.show();
    return QGuiApplication::exec();
}
