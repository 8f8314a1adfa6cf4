#pragma once

#include "frame/Expected.h"

#include <QString>

namespace diurna {

// The program directory: configuration, Data/, language/, help/, Pictures/ and body.txt.
class HomeFolder {
  public:
    // `--home DIR` when given, else $DIURNA_HOME, else $XDG_DATA_HOME/diurna
    // (~/.local/share/diurna). Nothing is created.
    static HomeFolder resolve(const QString& homeArgument = QString());

    // Creates the folder when needed and seeds it from the installed resources: the default
    // configuration on first use only (no Init.dat and no Data/ yet), program files (language,
    // help, pictures, body.txt) whenever they are missing or older than the installed ones.
    Outcome prepare(const QString& resourcesDir = installedResourcesDir()) const;

    // $DIURNA_RESOURCES, else ../share/diurna from the running executable.
    static QString installedResourcesDir();

    const QString& path() const { return path_; }
    QString filePath(const QString& relative) const;

    QString initDat() const { return filePath(QStringLiteral("Init.dat")); }
    QString initTin() const { return filePath(QStringLiteral("Init.tin")); }
    QString tmpTmp() const { return filePath(QStringLiteral("Tmp.tmp")); }
    QString dataDir() const { return filePath(QStringLiteral("Data")); }
    QString languageDir() const { return filePath(QStringLiteral("language")); }
    QString helpDir() const { return filePath(QStringLiteral("help")); }
    QString picturesDir() const { return filePath(QStringLiteral("Pictures")); }

  private:
    explicit HomeFolder(QString path) : path_(std::move(path)) {}
    QString path_;
};

// resolve() then prepare(): what every entry point does first.
Expected<HomeFolder> openHomeFolder(const QString& homeArgument = QString());

} // namespace diurna
