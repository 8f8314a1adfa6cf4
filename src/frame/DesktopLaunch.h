#pragma once

#include "frame/Expected.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace diurna {

// Programs of the desktop that the program hands work to. Each is started detached: it lives on
// when we end.

// Date-and-time settings of the common desktops (GNOME, KDE Plasma, Cinnamon, MATE, Xfce,
// LXQt, Budgie, Unity), most likely first; each a program and its arguments.
QList<QStringList> dateTimeSettingsCandidates();

// Starts `configuredCommand` ([PROGRAM] DateTimeCommand) when set, else or when it fails the
// first candidate that is installed and starts. Fails when none starts.
Outcome startDateTimeSettings(const QString& configuredCommand);

// $VISUAL, else $EDITOR, else the desktop's program for text files.
Outcome openInTextEditor(const QString& path);

// The desktop's program for the file's type (help pages go to the web browser).
Outcome openWithDesktop(const QString& path);

} // namespace diurna
