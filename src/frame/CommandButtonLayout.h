#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

namespace diurna {

// The main window's ten commands, in the order of its command button list.
enum class MainCommand {
    Physicians,
    Patients,
    SendProtocol,
    Receive,
    Examinations,
    Help,
    Settings,
    About,
    DateTime,
    Exit,
};
inline constexpr int kMainCommandCount = 10;

inline constexpr QSize kMainClientSize{794, 574};

// Where the ten command buttons sit in the 794 x 574 client area: the compact set of brand
// "ORB" is two rows of five 158 x 86 buttons along the top and bottom edges; the other brands
// get large picture buttons in two columns at the sides.
QVector<QRect> commandButtonRects(const QString& brandCode);

// Screens narrower than 800 pixels get the window scaled by 640/800.
double mainWindowScale(int screenWidth);

} // namespace diurna
