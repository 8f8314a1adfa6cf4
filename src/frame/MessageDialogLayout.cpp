#include "frame/MessageDialogLayout.h"

#include <algorithm>

namespace diurna {

MessageDialogLayout layOutMessageDialog(int lineCount, int widestLine, int buttons) {
    MessageDialogLayout layout;
    const int height = kMessageLineHeight * std::max(lineCount - 1, 0) + 57 + 60;
    int width = widestLine + 128;
    layout.picture = QPoint(8, 4);
    for (int i = 0; i < lineCount; ++i)
        layout.lines.append(QPoint(64, 8 + kMessageLineHeight * i));
    // Each button keeps its own place; OK, which never comes with Yes, takes the place of Yes.
    const struct {
        int button;
        int left;
    } places[] = {{DialogButton::Yes, 8},
                  {DialogButton::No, 88},
                  {DialogButton::Ok, 8},
                  {DialogButton::Cancel, 168}};
    for (const auto& place : places) {
        if (!(buttons & place.button))
            continue;
        const QRect rect(place.left, height - 40, kMessageButtonWidth, kMessageButtonHeight);
        layout.buttons.append(rect);
        width = std::max(width, rect.right() + 1 + 8);
    }
    layout.size = QSize(width, height);
    return layout;
}

} // namespace diurna
