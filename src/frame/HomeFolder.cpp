/*
 * Finds the home folder and fills it from the installed resources. resolve only computes an
 * absolute, cleaned path; prepare creates the folder, writes a scrambled Init.dat from Init.ini on
 * first use, makes Data/ owner-only and refreshes language/, help/ and Pictures/ file by file;
 * openHomeFolder chains the two. Failures to create the folder, find the defaults or copy a file
 * come back as a Failure naming the path, and prepare stops at the first one.
 */
#include "frame/HomeFolder.h"

#include "frame/BuildConstants.h"
#include "frame/Scrambler.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace diurna {
namespace {

constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString runningExecutableDir() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object the directory of the running binary is read from
    // /proc/self/exe.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// Copies every file under `from` into `to` that is missing there or older than the source.
Outcome refreshProgramFiles(const QString& from, const QString& to) {
    if (!QFileInfo(from).isDir())
        return succeeded();
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        const QFileInfo targetInfo(target);
        // A target at least as new as its source is kept, so a newer local edit of a program file
        // survives.
        if (targetInfo.exists() && targetInfo.lastModified() >= it.fileInfo().lastModified())
            continue;
        QDir().mkpath(targetInfo.absolutePath());
        // QFile::copy does not overwrite an existing file, so an outdated target is removed first.
        QFile::remove(target);
        if (!QFile::copy(source, target))
            return Failure{QStringLiteral("cannot copy %1 to %2").arg(source, target)};
        // Copied program files are readable by everyone but writable only by the owner, unlike the
        // private folders.
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    return succeeded();
}

} // namespace

HomeFolder HomeFolder::resolve(const QString& homeArgument) {
    QString path = homeArgument;
    if (path.isEmpty())
        path = qEnvironmentVariable("DIURNA_HOME");
    if (path.isEmpty()) {
        QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        if (dataHome.isEmpty())
            dataHome = QDir::homePath() + QStringLiteral("/.local/share");
        path = dataHome + QStringLiteral("/diurna");
    }
    // A relative --home is taken against the current directory, and "." or ".." parts are
    // resolved.
    return HomeFolder(QDir::cleanPath(QDir(path).absolutePath()));
}

QString HomeFolder::installedResourcesDir() {
    const QString fromEnvironment = qEnvironmentVariable("DIURNA_RESOURCES");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::cleanPath(runningExecutableDir() + QStringLiteral("/../share/diurna"));
}

QString HomeFolder::filePath(const QString& relative) const {
    return path_ + QLatin1Char('/') + relative;
}

Outcome HomeFolder::prepare(const QString& resourcesDir) const {
    // The configuration and the patients' data are the user's alone: a folder made here is
    // closed to other users, and Data/ always is (an older version left it open).
    if (!QFileInfo::exists(path_)) {
        if (!QDir().mkpath(path_))
            return Failure{QStringLiteral("cannot create the home folder %1").arg(path_)};
        QFile::setPermissions(path_, kPrivateFolder);
    }
    // Only a brand-new folder gets the defaults: an existing Data/ without Init.dat is left as it
    // is, and prepare goes on without writing a configuration.
    const bool firstUse = !QFileInfo::exists(initDat()) && !QFileInfo::exists(dataDir());
    if (firstUse) {
        const QString defaults = resourcesDir + QStringLiteral("/Init.ini");
        if (!QFileInfo::exists(defaults))
            return Failure{QStringLiteral("the default configuration %1 is missing").arg(defaults)};
        // Init.dat is written scrambled with the build's configuration key; Init.ini itself is
        // never copied into the home folder.
        if (auto scrambled = scrambleFile(defaults, initDat(), build::kConfigurationKey);
            !scrambled)
            return scrambled;
    }
    QDir().mkpath(dataDir());
    QFile::setPermissions(dataDir(), kPrivateFolder);
    for (const char* folder : {"language", "help", "Pictures"}) {
        const QString name = QLatin1String(folder);
        if (auto copied =
                refreshProgramFiles(resourcesDir + QLatin1Char('/') + name, filePath(name));
            !copied)
            return copied;
    }
    const QString body = filePath(QStringLiteral("body.txt"));
    // body.txt is copied only when absent and never refreshed like the three folders, so a local
    // copy always wins.
    if (!QFileInfo::exists(body) && QFileInfo::exists(resourcesDir + QStringLiteral("/body.txt")))
        QFile::copy(resourcesDir + QStringLiteral("/body.txt"), body);
    return succeeded();
}

Expected<HomeFolder> openHomeFolder(const QString& homeArgument) {
    HomeFolder home = HomeFolder::resolve(homeArgument);
    if (auto prepared = home.prepare(); !prepared)
        return Failure{prepared.error()};
    return home;
}

} // namespace diurna
