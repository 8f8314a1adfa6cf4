#include "frame/ui/ProgressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace diurna {

ProgressWindow::ProgressWindow(const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(bar_);
    setFixedSize(380, 80);
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ProgressWindow::setRange(int minimum, int maximum) {
    bar_->setRange(minimum, maximum);
}

void ProgressWindow::setValue(int value) {
    bar_->setValue(value);
    repaint();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace diurna
