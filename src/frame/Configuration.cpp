#include "frame/Configuration.h"

#include "frame/AtomicFile.h"
#include "frame/BuildConstants.h"
#include "frame/ConfigKeys.h"
#include "frame/Scrambler.h"

#include <QFile>
#include <QFileInfo>

namespace diurna {

Expected<Configuration> Configuration::load(const HomeFolder& home) {
    const QString path = home.initDat();
    if (!QFileInfo::exists(path))
        return Failure{QStringLiteral("the configuration file %1 is missing").arg(path)};
    auto scrambled = readWholeFile(path);
    if (!scrambled)
        return Failure{QStringLiteral("the configuration file %1 cannot be read: %2")
                           .arg(path, scrambled.error())};
    auto document = IniDocument::parse(xorBytes(*scrambled, build::kConfigurationKey));
    if (!document)
        return Failure{
            QStringLiteral("the configuration file %1 is damaged: %2").arg(path, document.error())};
    return Configuration(home, std::move(*document));
}

QString Configuration::text(const QString& section, const QString& key) const {
    if (auto value = document_.value(section, key))
        return *value;
    if (auto entry = findConfigKey(section, key))
        return QString::fromUtf8(entry->defaultValue);
    return {};
}

int Configuration::integer(const QString& section, const QString& key) const {
    const auto entry = findConfigKey(section, key);
    const int fallback = entry ? QByteArray(entry->defaultValue).toInt() : 0;
    const auto value = document_.value(section, key);
    if (!value)
        return fallback;
    bool ok = false;
    const int number = value->toInt(&ok);
    return ok ? number : fallback;
}

bool Configuration::contains(const QString& section, const QString& key) const {
    return document_.value(section, key).has_value();
}

Outcome Configuration::write(const QString& section, const QString& key, const QString& value) {
    return write(section, ConfigValues{{key, value}});
}

Outcome Configuration::write(const QString& section, const ConfigValues& values) {
    // While the program runs Init.tin is the live copy: service staff edit it by hand and
    // diurna-cli writes into it. Build on what it holds now, or the next write would put an old
    // copy back over their changes. A hand edit that broke the file is not taken in.
    if (QFileInfo::exists(home_.initTin()))
        (void)reloadPlain();
    for (const auto& [key, value] : values)
        document_.setValue(section, key, value);
    return store();
}

Outcome Configuration::write(const QString& section, const QString& key, int value) {
    return write(section, key, QString::number(value));
}

Outcome Configuration::store() const {
    const QByteArray plain = document_.toText();
    // Init.tin first: a start trusts an Init.tin it finds, so a write cut off between the two
    // files must leave the new values there, never an old Init.tin beside a new Init.dat.
    if (sessionOpen_ || QFileInfo::exists(home_.initTin())) {
        if (auto laidOut = writeFileAtomically(home_.initTin(), plain); !laidOut)
            return laidOut;
    }
    return writeFileAtomically(home_.initDat(), xorBytes(plain, build::kConfigurationKey));
}

Outcome Configuration::beginSession() {
    sessionOpen_ = true;
    return writeFileAtomically(home_.initTin(), document_.toText());
}

Outcome Configuration::reloadPlain() {
    auto plain = readWholeFile(home_.initTin());
    if (!plain)
        return Failure{plain.error()};
    auto document = IniDocument::parse(*plain);
    if (!document)
        return Failure{QStringLiteral("%1 is damaged: %2").arg(home_.initTin(), document.error())};
    document_ = std::move(*document);
    return succeeded();
}

Outcome Configuration::endSession() {
    // Hand edits made through the service command count; a file edited into something that is
    // no longer INI is ignored rather than scrambled over the good copy.
    if (QFileInfo::exists(home_.initTin()))
        (void)reloadPlain();
    sessionOpen_ = false;
    const QByteArray plain = document_.toText();
    if (auto stored =
            writeFileAtomically(home_.initDat(), xorBytes(plain, build::kConfigurationKey));
        !stored)
        return stored;
    QFile::remove(home_.initTin());
    return succeeded();
}

} // namespace diurna
