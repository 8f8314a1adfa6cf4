#pragma once

#include "TestHome.h"
#include "frame/Session.h"
#include "frame/StartupSteps.h"

#include <QTest>
#include <memory>

namespace diurna::test {

// A session of a run on a fresh test home folder, in the given language.
inline std::unique_ptr<Session> makeSession(const TestHome& home,
                                            const QString& language = QStringLiteral("Eng.msg")) {
    auto configuration = openConfigurationSession(home.home());
    if (!configuration)
        qFatal("%s", qPrintable(configuration.error()));
    auto loaded = loadLanguage(home.home(), language);
    if (!loaded)
        qFatal("%s", qPrintable(loaded.error()));
    return std::make_unique<Session>(Session{home.home(), Settings(std::move(*configuration)),
                                             std::move(loaded->texts), loaded->languageFile,
                                             loaded->helpPage});
}

} // namespace diurna::test
