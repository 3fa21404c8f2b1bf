// The yardstick of the start-up benchmark: the least a Qt program does to open a window of the
// program's size and paint it once; it exits after that first paint.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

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
