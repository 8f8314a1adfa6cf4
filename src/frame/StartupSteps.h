#pragma once

#include "frame/Configuration.h"
#include "frame/Expected.h"
#include "frame/HomeFolder.h"
#include "frame/LanguageTexts.h"
#include "frame/ProgramSettings.h"

#include <QString>

namespace diurna {

// The configuration of a run: Init.dat read and laid out as Init.tin. An Init.tin left behind by
// a run that crashed holds that run's last state, hand edits included (every program write also
// reached Init.dat), so it is taken in when it is still valid.
Expected<Configuration> openConfigurationSession(const HomeFolder& home);

// A second copy handed over its command line: take in Init.tin (where the second copy wrote it)
// and make sure [IMPORT] StartFile holds what arrived, whoever wrote last.
Outcome recordHandOff(Settings& settings, const QString& joinedArguments);

struct LoadedLanguage {
    LanguageTexts texts;
    QString languageFile; // name only, "Eng.msg"
    QString helpPage;     // relative to the home folder
};

// The language named in the current-selection row, else English; fails with the
// "Language driver error !" text when the file cannot be read.
Expected<LoadedLanguage> loadLanguage(const HomeFolder& home, const QString& lastLanguageDrv);

} // namespace diurna
