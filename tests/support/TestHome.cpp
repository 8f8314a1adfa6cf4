#include "TestHome.h"

#include "frame/Configuration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace diurna::test {
namespace {

HomeFolder preparedHome(const QString& path) {
    HomeFolder home = HomeFolder::resolve(path);
    if (auto prepared = home.prepare(QStringLiteral(DIURNA_TEST_SHARE_DIR)); !prepared)
        throw std::runtime_error(prepared.error().toStdString());
    return home;
}

} // namespace

TestHome::TestHome() : home_(preparedHome(dir_.path())) {}

bool completeIdentity(const HomeFolder& home) {
    auto configuration = Configuration::load(home);
    if (!configuration)
        return false;
    const std::pair<const char*, QString> keys[] = {
        {"Name", QStringLiteral("Kiss Anna")},
        {"ID", QStringLiteral("42")},
        {"Email", QStringLiteral("anna@clinic.example")},
        {"EmailTo", QStringLiteral("centre@clinic.example")},
        {"EmailCC", QStringLiteral("copy@clinic.example")},
        {"VSFDir", home.path() + QLatin1Char('/')},
    };
    for (const auto& [key, value] : keys) {
        if (!configuration->write(QStringLiteral("ID"), QLatin1String(key), value))
            return false;
    }
    return true;
}

QString buildBinDir() {
    return QStringLiteral(DIURNA_TEST_BIN_DIR);
}

} // namespace diurna::test
