/*
 * Computes the fixed command button rectangles for the main window and its scale factor.
 */
#include "frame/CommandButtonLayout.h"

namespace diurna {

QVector<QRect> commandButtonRects(const QString& brandCode) {
    QVector<QRect> rects;
    if (brandCode == QLatin1String("ORB")) {
        const QSize button(158, 86);
        // Centres the row of five: (794 - 790) / 2 = 2; the second row sits at 574 - 86 = 488.
        const int left = (kMainClientSize.width() - 5 * button.width()) / 2;
        for (int i = 0; i < kMainCommandCount; ++i) {
            const int top = i < 5 ? 0 : kMainClientSize.height() - button.height();
            rects.append(QRect(QPoint(left + (i % 5) * button.width(), top), button));
        }
        return rects;
    }
    const QSize button(132, 104);
    // Six equal gaps around five buttons: (574 - 520) / 6 = 9, giving tops 9, 122, 235, 348 and
    // 461; the right column starts at 650.
    const int gap = (kMainClientSize.height() - 5 * button.height()) / 6;
    for (int i = 0; i < kMainCommandCount; ++i) {
        const int left = i < 5 ? 12 : kMainClientSize.width() - 12 - button.width();
        rects.append(QRect(QPoint(left, gap + (i % 5) * (button.height() + gap)), button));
    }
    return rects;
}

double mainWindowScale(int screenWidth) {
    return screenWidth < 800 ? 640.0 / 800.0 : 1.0;
}

} // namespace diurna
