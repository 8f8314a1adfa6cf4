#include "frame/ui/PictureButton.h"

#include "frame/ui/CommandIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace diurna {

PictureButton::PictureButton(MainCommand command, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), command_(command) {
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void PictureButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(3, 3, -3, -3);
    QColor fill(0, 0, 0, isDown() ? 120 : hovered_ ? 40 : 70);
    if (hovered_ && !isDown())
        fill = QColor(255, 255, 255, 46);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(panel, 10, 10);
    // The keyboard's place must be plain to see on the busy picture: a solid ring with a dark
    // edge that stands out on light and dark parts alike.
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 150), 4.5));
        p.drawRoundedRect(panel.adjusted(1, 1, -1, -1), 9, 9);
        p.setPen(QPen(QColor(255, 255, 255), 2.5));
        p.drawRoundedRect(panel.adjusted(1, 1, -1, -1), 9, 9);
    }

    const bool tall = height() > width() * 0.7;
    const int iconSize = tall ? 52 : 40;
    const int captionHeight = 20;
    const int top = (height() - iconSize - captionHeight - 4) / 2 + (isDown() ? 1 : 0);
    const QRectF iconBox((width() - iconSize) / 2.0, top, iconSize, iconSize);
    drawCommandIcon(p, iconBox, command_, QColor(255, 255, 255, isEnabled() ? 240 : 110));

    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, isEnabled() ? 245 : 120));
    const QRectF captionBox(6, iconBox.bottom() + 4, width() - 12, captionHeight);
    p.drawText(captionBox, Qt::AlignCenter,
               p.fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(width() - 12)));
}

} // namespace diurna
