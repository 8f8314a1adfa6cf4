#pragma once

#include "frame/Expected.h"
#include "frame/HomeFolder.h"
#include "frame/IniDocument.h"

#include <QString>
#include <utility>
#include <vector>

namespace diurna {

// Key → value pairs of one section, written together.
using ConfigValues = std::vector<std::pair<QString, QString>>;

// The configuration of one home folder. Init.dat (scrambled) is the lasting copy; while the
// program runs, Init.tin holds the plain text for service staff. Every write reaches both
// files at once, each through a temporary file and a rename, with owner-only permissions:
// Init.tin first, because a start that finds it trusts it over Init.dat.
class Configuration {
  public:
    // Reads Init.dat; a missing, unreadable or non-INI file fails with its name. Nothing is
    // written.
    static Expected<Configuration> load(const HomeFolder& home);

    // The trimmed value, or the key table's default, or empty for an unknown missing key.
    QString text(const QString& section, const QString& key) const;
    // The value as a whole number; a missing or malformed one gives the table's default.
    int integer(const QString& section, const QString& key) const;
    bool contains(const QString& section, const QString& key) const;

    Outcome write(const QString& section, const QString& key, const QString& value);
    Outcome write(const QString& section, const QString& key, int value);
    // Several keys of one section in one write: all of them reach the files or none.
    Outcome write(const QString& section, const ConfigValues& values);

    // Start of a run: Init.tin is laid out in plain text.
    Outcome beginSession();
    // Takes in what was written to Init.tin by others (a second copy's hand-off, a hand edit).
    Outcome reloadPlain();
    // End of a run: Init.tin (hand edits included, when it is still valid) becomes Init.dat and
    // is removed.
    Outcome endSession();

    const HomeFolder& home() const { return home_; }
    const IniDocument& document() const { return document_; }

  private:
    Configuration(HomeFolder home, IniDocument document)
        : home_(std::move(home)), document_(std::move(document)) {}
    Outcome store() const;

    HomeFolder home_;
    IniDocument document_;
    bool sessionOpen_ = false;
};

} // namespace diurna
