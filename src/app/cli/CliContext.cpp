#include "app/cli/CliContext.h"

#include "frame/Session.h"
#include "frame/StartupSteps.h"

#include <optional>

namespace diurna::cli {

Expected<Configuration> CliContext::configuration() const {
    auto folder = home();
    if (!folder)
        return Failure{folder.error()};
    return Configuration::load(*folder);
}

Session languageSession(const HomeFolder& home, Configuration configuration) {
    Settings settings(std::move(configuration));
    const QString language = settings.values().language;
    auto loaded = loadLanguage(home, language);
    if (!loaded)
        return Session{home, std::move(settings), {}, language, {}};
    return Session{home, std::move(settings), std::move(loaded->texts), loaded->languageFile,
                   loaded->helpPage};
}

void printLine(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

int fail(const QString& why) {
    std::fprintf(stderr, "diurna-cli: %s\n", why.toUtf8().constData());
    return kExitFailed;
}

int usage(const QString& text) {
    std::fprintf(stderr, "usage: %s\n", text.toUtf8().constData());
    return kExitUsage;
}

std::optional<QString> takeOption(QStringList& args, const QString& name) {
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    QString value = at + 1 < args.size() ? args[at + 1] : QString();
    args.remove(at, at + 1 < args.size() ? 2 : 1);
    return value;
}

bool takeFlag(QStringList& args, const QString& name) {
    return args.removeAll(name) > 0;
}

} // namespace diurna::cli
