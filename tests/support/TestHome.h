#pragma once

#include "frame/HomeFolder.h"

#include <QString>
#include <QTemporaryDir>

namespace diurna::test {

// A fresh home folder in a temporary directory, seeded from the build's resources.
class TestHome {
  public:
    TestHome();
    const HomeFolder& home() const { return home_; }
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    HomeFolder home_;
};

// Writes the sender identity the start asks for (name, number, addresses and the exchange folder),
// so that a test's start goes straight to the main window. False when the configuration fails.
bool completeIdentity(const HomeFolder& home);

// The build tree's bin/ folder (for running diurna-cli and the simulator from tests).
QString buildBinDir();

} // namespace diurna::test
