#include "TestHome.h"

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

QString buildBinDir() {
    return QStringLiteral(DIURNA_TEST_BIN_DIR);
}

} // namespace diurna::test
