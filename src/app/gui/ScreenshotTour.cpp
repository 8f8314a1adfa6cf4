/*
 * Saves pictures of a first start's windows as PNG files in a given folder. The constructor
 * creates the folder and installs an event filter on the whole application. The filter waits for a
 * top-level window named IdentityWindow or AboutBox to be shown, pictures it after a short pause,
 * and rejects it. mainWindowShown pictures the main window after the same pause, opens the about
 * box, which the filter then pictures and rejects, and closes the main window.
 */
#include "app/gui/ScreenshotTour.h"

#include "frame/ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace diurna {
namespace {

// Pause between a window being shown and its picture being taken, so the window has been laid out
// and painted.
constexpr int kSettleMs = 600;
constexpr int kCaptionHeight = 30;

// Without a window manager (a virtual display) a window has no frame; the picture gets a plain
// caption bar with the window's own caption, so the caption can be checked too.
QPixmap withCaption(const QPixmap& content, QWidget* window) {
    // The picture is one caption bar taller than the content, with the content drawn below the
    // bar. For example, a 400×300 grab becomes 400×330.
    QPixmap framed(content.width(), content.height() + kCaptionHeight);
    framed.fill(QColor(0x2b, 0x2f, 0x33));
    QPainter painter(&framed);
    painter.drawPixmap(0, kCaptionHeight, content);
    const QIcon icon = window->windowIcon();
    // The 16-pixel icon is centred in the 30-pixel bar: 7 above, 16 for the icon, 7 below. The
    // title text starts at x=32, to the right of the icon.
    painter.drawPixmap(8, 7, icon.pixmap(16, 16));
    painter.setPen(QColor(0xee, 0xee, 0xee));
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.drawText(QRect(32, 0, framed.width() - 40, kCaptionHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
    return framed;
}

} // namespace

ScreenshotTour::ScreenshotTour(QString directory, QObject* parent)
    : QObject(parent), directory_(std::move(directory)) {
    QDir().mkpath(directory_);
    qApp->installEventFilter(this);
}

void ScreenshotTour::save(QWidget* window, const QString& name) {
    const QString path = directory_ + QLatin1Char('/') + name + QStringLiteral(".png");
    // The screen's own pixels when there is a real display (window frame and all), else the
    // widget's rendering.
    QPixmap picture;
    // The offscreen platform has no screen pixels to grab. Otherwise the screen area under the
    // frame geometry is grabbed, so the result includes the frame and anything lying over the
    // window.
    if (QScreen* screen = window->screen(); screen && qApp->platformName() != "offscreen")
        picture =
            screen->grabWindow(0, window->frameGeometry().x(), window->frameGeometry().y(),
                               window->frameGeometry().width(), window->frameGeometry().height());
    // Taken when there is no screen, on the offscreen platform, or when the grab returned nothing.
    if (picture.isNull())
        picture = window->grab();
    // Frameless windows are saved as they are. Every other window gets the drawn caption bar.
    const bool framed = !(window->windowFlags() & Qt::FramelessWindowHint);
    (framed ? withCaption(picture, window) : picture).save(path);
    // Each saved path goes to stdout and is flushed at once, so a process reading the output sees
    // it without waiting for the buffer.
    std::printf("screenshot %s\n", qPrintable(path));
    std::fflush(stdout);
}

bool ScreenshotTour::eventFilter(QObject* watched, QEvent* event) {
    // Only Show events of widgets are of interest. Every path returns false, so the event always
    // continues to the window.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow())
        return false;
    const QString name = widget->objectName();
    if (name == QLatin1String("IdentityWindow") || name == QLatin1String("AboutBox")) {
        // The widget is the timer's context, so the callback is dropped if the window is destroyed
        // before the pause ends.
        QTimer::singleShot(kSettleMs, widget, [this, widget, name] {
            save(widget, name == QLatin1String("AboutBox") ? QStringLiteral("about")
                                                           : QStringLiteral("identity"));
            // Rejecting closes the window as Cancel would.
            static_cast<QDialog*>(widget)->reject();
        });
    }
    return false;
}

void ScreenshotTour::mainWindowShown(QWidget* mainWindow) {
    // Once the main window is closed and the about box shown here has been dealt with, no window
    // of the tour is left open.
    QTimer::singleShot(kSettleMs, mainWindow, [this, mainWindow] {
        save(mainWindow, QStringLiteral("main"));
        dialogs().about();
        mainWindow->close();
    });
}

} // namespace diurna
