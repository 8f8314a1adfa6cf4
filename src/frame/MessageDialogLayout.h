#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

namespace diurna {

// Message dialog kinds and the buttons it can show, with the results it returns.
enum class MessageKind { Warning = 0, Error = 1, Information = 2, Question = 3 };

namespace DialogButton {
inline constexpr int Yes = 1;
inline constexpr int No = 2;
inline constexpr int Ok = 4;
inline constexpr int Cancel = 8;
} // namespace DialogButton

namespace DialogResult {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace DialogResult

// Where everything of a message dialog sits, in pixels of its client area.
struct MessageDialogLayout {
    QSize size;
    QPoint picture;
    QVector<QPoint> lines;  // top left of each text line
    QVector<QRect> buttons; // of those shown, in the order Yes, No, Ok, Cancel
};

inline constexpr int kMessageLineHeight = 17;
inline constexpr int kMessageButtonWidth = 75;
inline constexpr int kMessageButtonHeight = 25;

// Lines from left 64, top 8, 17 apart; as wide as the widest line plus 128 and, for n lines,
// 17 * (n - 1) + 57 + 60 high. The buttons sit at left 8, 88, 168 and 40 pixels above the bottom;
// the window is widened when a short text would cut the last button off.
MessageDialogLayout layOutMessageDialog(int lineCount, int widestLine, int buttons);

} // namespace diurna
