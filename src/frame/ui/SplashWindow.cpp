#include "frame/ui/SplashWindow.h"

#include "frame/BrandPictures.h"
#include "frame/BuildConstants.h"
#include "frame/Session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace diurna {
namespace {

constexpr QSize kSplashSize{500, 375};
constexpr int kRightMargin = 20;

QLabel* rightAlignedLabel(QWidget* parent, const QString& text, const QFont& font, int top) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    label->move(kSplashSize.width() - kRightMargin - label->width(), top);
    return label;
}

} // namespace

SplashWindow::SplashWindow(const Session& session, Mode mode, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      picture_(brandPicture(session.settings.values().brandIndex + 1)),
      gauge_(new QProgressBar(this)), close_(new QPushButton(this)) {
    setObjectName(mode == Mode::About ? QStringLiteral("AboutBox")
                                      : QStringLiteral("SplashWindow"));
    setWindowTitle(session.software());
    setFixedSize(kSplashSize);
    gauge_->setObjectName(QStringLiteral("gauge"));
    gauge_->setTextVisible(false);
    gauge_->setGeometry(20, kSplashSize.height() - 22, kSplashSize.width() - 40, 10);
    gauge_->setRange(0, 44);
    gauge_->setValue(0);
    close_->setObjectName(QStringLiteral("close"));
    close_->setText(session.text(22, "Close"));
    close_->adjustSize();
    close_->move(kSplashSize.width() - close_->width() - 12,
                 kSplashSize.height() - close_->height() - 12);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    placeBrandLabels(session);

    const QString brand = session.settings.values().brandCode;
    gauge_->setVisible(mode == Mode::StartUp && brand == QLatin1String("NOVA"));
    close_->setVisible(mode == Mode::About);
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::placeBrandLabels(const Session& session) {
    const ProgramSettings& settings = session.settings.values();
    const VersionInfo version = versionInfo();
    const QString versionText = session.text(171, "Version") + QLatin1Char(' ') +
                                version.fileVersion + QLatin1Char(' ') + version.internalName;
    const QString dateText = session.text(172, "Release date") + QLatin1Char(' ') +
                             releaseDateForLanguage(version.releaseDate, session.languageFile);

    QFont font(QStringLiteral("HandelGothic BT"));
    font.setPixelSize(15);
    int versionTop = 29, dateTop = 54;
    QFont dateFont = font;
    if (settings.brandCode == QLatin1String("NOVA")) {
        font = QFont();
        font.setPixelSize(15);
        font.setBold(true);
        font.setItalic(true);
        dateFont = QFont();
        dateFont.setPixelSize(15);
        dateFont.setItalic(true);
        versionTop = 13;
        dateTop = 38;
    }
    QLabel* versionLabel = rightAlignedLabel(this, versionText, font, versionTop);
    versionLabel->setObjectName(QStringLiteral("version"));
    QLabel* dateLabel = rightAlignedLabel(this, dateText, dateFont, dateTop);
    dateLabel->setObjectName(QStringLiteral("releaseDate"));
    for (QLabel* label : {versionLabel, dateLabel}) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(colours);
    }

    if (settings.brandCode == QLatin1String("NOVA")) {
        auto* maker = new QLabel(session.text(173, "Manufacturer:"), this);
        maker->move(20, 250);
        maker->adjustSize();
        auto* makerName = new QLabel(session.text(299, "Diurna"), this);
        makerName->adjustSize();
        makerName->move(maker->geometry().right() + 1 + 5, 250);
        auto* address = new QLabel(session.text(175, ""), this);
        address->adjustSize();
        address->move(20, 270);
        auto* email = new QLabel(session.text(300, ""), this);
        email->adjustSize();
        email->move(20, 290);
        auto* small = new QLabel(this);
        small->setPixmap(QPixmap::fromImage(
            programIcon().scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        small->setGeometry(kSplashSize.width() - 68, 250, 48, 48);
    }
    if (settings.brandCode == QLatin1String("ZENT")) {
        auto* server = new QLabel(QStringLiteral("Server Application"), this);
        QFont bold = server->font();
        bold.setBold(true);
        server->setFont(bold);
        server->adjustSize();
        server->move(20, 20);
    }
}

void SplashWindow::setSteps(int steps) {
    gauge_->setRange(0, steps);
}

void SplashWindow::step() {
    gauge_->setValue(gauge_->value() + 1);
    repaint();
}

int SplashWindow::stepsDone() const {
    return gauge_->value();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (picture_.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawImage(rect(), picture_);
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    // The start-up splash is not for closing; the about box closes with Escape or Enter.
    if (!close_->isVisible()) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace diurna
