#pragma once

#include <QImage>

namespace diurna {

// The brand pictures KEP1 ... KEP12 compiled into the program: for brand index b, KEP<b> is the
// main window background, KEP<b+1> the splash and about picture, KEP<b+2> and KEP<b+3> the
// report header pictures. A number without a picture gives a null image.
QImage brandPicture(int number);

// The program's icon (also installed for the desktop).
QImage programIcon();

} // namespace diurna
