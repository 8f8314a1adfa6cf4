#include "frame/StartupSteps.h"

#include <QFileInfo>

namespace diurna {

Expected<Configuration> openConfigurationSession(const HomeFolder& home) {
    auto configuration = Configuration::load(home);
    if (!configuration)
        return configuration;
    if (QFileInfo::exists(home.initTin()))
        (void)configuration->reloadPlain();
    if (auto begun = configuration->beginSession(); !begun)
        return Failure{begun.error()};
    return configuration;
}

Outcome recordHandOff(Settings& settings, const QString& joinedArguments) {
    (void)settings.configuration().reloadPlain();
    return settings.write(QStringLiteral("IMPORT"), QStringLiteral("StartFile"), joinedArguments);
}

Expected<LoadedLanguage> loadLanguage(const HomeFolder& home, const QString& lastLanguageDrv) {
    const LanguageChoice choice = chooseLanguage(home.languageDir(), lastLanguageDrv);
    auto texts = LanguageTexts::load(choice.languageFile);
    if (!texts)
        return Failure{texts.error()};
    return LoadedLanguage{std::move(*texts), QFileInfo(choice.languageFile).fileName(),
                          choice.helpPage};
}

} // namespace diurna
