#include "frame/ui/CommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace diurna {
namespace {

void person(QPainter& p, QPointF at) {
    p.drawEllipse(at + QPointF(0, -11), 7, 7);
    QPainterPath body;
    body.moveTo(at + QPointF(-13, 16));
    body.cubicTo(at + QPointF(-13, 2), at + QPointF(13, 2), at + QPointF(13, 16));
    p.drawPath(body);
}

void heart(QPainter& p, QPointF at, double size) {
    QPainterPath path;
    path.moveTo(at + QPointF(0, size * 0.9));
    path.cubicTo(at + QPointF(-size * 1.3, 0), at + QPointF(-size * 0.5, -size * 0.9), at);
    path.cubicTo(at + QPointF(size * 0.5, -size * 0.9), at + QPointF(size * 1.3, 0),
                 at + QPointF(0, size * 0.9));
    p.drawPath(path);
}

void monitor(QPainter& p) {
    p.drawRoundedRect(QRectF(11, 26, 26, 17), 3, 3);
    p.drawLine(QPointF(16, 31), QPointF(32, 31));
}

void arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * 6 + n * 5);
    p.drawLine(to, to - d * 6 - n * 5);
}

void gear(QPainter& p) {
    const QPointF c(24, 24);
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        const QPointF dir(std::cos(a), std::sin(a));
        teeth.moveTo(c + dir * 12);
        teeth.lineTo(c + dir * 18);
    }
    p.drawPath(teeth);
    p.drawEllipse(c, 12, 12);
    p.drawEllipse(c, 5, 5);
}

void letterInCircle(QPainter& p, const QString& letter) {
    p.drawEllipse(QPointF(24, 24), 17, 17);
    QFont font = p.font();
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, letter);
}

} // namespace

void drawCommandIcon(QPainter& painter, const QRectF& box, MainCommand command, QColor colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 48.0, box.height() / 48.0);
    painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainter& p = painter;
    switch (command) {
    case MainCommand::Physicians:
        person(p, QPointF(19, 26));
        // The badge with the medical cross.
        p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawRoundedRect(QRectF(31, 4, 14, 14), 3, 3);
        p.drawLine(QPointF(38, 7.5), QPointF(38, 14.5));
        p.drawLine(QPointF(34.5, 11), QPointF(41.5, 11));
        break;
    case MainCommand::Patients:
        person(p, QPointF(19, 26));
        heart(p, QPointF(38, 12), 6);
        break;
    case MainCommand::SendProtocol:
        monitor(p);
        arrow(p, QPointF(24, 3), QPointF(24, 22));
        break;
    case MainCommand::Receive:
        monitor(p);
        arrow(p, QPointF(24, 22), QPointF(24, 3));
        break;
    case MainCommand::Examinations: {
        p.drawRoundedRect(QRectF(8, 6, 32, 38), 3, 3);
        QPainterPath trace;
        trace.moveTo(12, 32);
        trace.lineTo(19, 22);
        trace.lineTo(25, 27);
        trace.lineTo(36, 14);
        p.drawPath(trace);
        p.drawLine(QPointF(12, 39), QPointF(36, 39));
        break;
    }
    case MainCommand::Help:
        letterInCircle(p, QStringLiteral("?"));
        break;
    case MainCommand::Settings:
        gear(p);
        break;
    case MainCommand::About:
        letterInCircle(p, QStringLiteral("i"));
        break;
    case MainCommand::DateTime:
        p.drawEllipse(QPointF(24, 24), 18, 18);
        p.drawLine(QPointF(24, 24), QPointF(24, 12));
        p.drawLine(QPointF(24, 24), QPointF(32, 28));
        break;
    case MainCommand::Exit: {
        QPainterPath ring;
        ring.arcMoveTo(QRectF(8, 9, 32, 32), 60);
        ring.arcTo(QRectF(8, 9, 32, 32), 60, 300 - 60);
        p.drawPath(ring);
        p.drawLine(QPointF(24, 5), QPointF(24, 23));
        break;
    }
    }
    painter.restore();
}

} // namespace diurna
