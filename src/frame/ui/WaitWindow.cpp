#include "frame/ui/WaitWindow.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace diurna {

WaitWindow::WaitWindow(const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      text_(new QLabel(this)) {
    setObjectName(QStringLiteral("WaitWindow"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    QFont font = text_->font();
    font.setPointSize(font.pointSize() + 2);
    text_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(text_);
    setFixedSize(360, 120);
}

void WaitWindow::showText(const QString& text) {
    text_->setText(text);
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    // Paint now: the caller is about to keep the event loop busy.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace diurna
