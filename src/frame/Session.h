#pragma once

#include "frame/HomeFolder.h"
#include "frame/LanguageTexts.h"
#include "frame/ProgramSettings.h"

#include <QString>

namespace diurna {

// What every window of one run shares: the home folder, the settings and the language.
struct Session {
    HomeFolder home;
    Settings settings;
    LanguageTexts texts;
    QString languageFile; // the file's name, "Eng.msg"
    QString helpPage;     // relative to the home folder

    // Set by the main window when it is created, for the other windows: the date, date-and-time
    // and time formats (messages 236 to 238), the current device letter of the selection row and
    // the prompt that asks the user to connect that device.
    QString dateFormat, dateTimeFormat, timeFormat;
    QChar deviceLetter = QLatin1Char('D');
    QString connectPrompt;

    // Message n; the window's own English text while the language file has none for n.
    QString text(int number, const char* designText) const;
    QString text(int number, const QString& designText) const;
    QString software() const { return settings.values().brand.software; }
};

} // namespace diurna
