/*
 * Maps brand codes to picture indices, reads the version texts built into the program and reorders
 * the release date for display.
 */
#include "frame/BuildConstants.h"

#include "frame/BuildInfo.h"

#include <QRegularExpression>

namespace diurna {

// Indices step by four because each brand uses four consecutive pictures from its index on; ORB,
// for example, takes KEP5 to KEP8.
int brandIndexFor(const QString& brandCode) {
    if (brandCode == QLatin1String("NOVA"))
        return 1;
    if (brandCode == QLatin1String("ORB"))
        return 5;
    if (brandCode == QLatin1String("ZENT"))
        return 9;
    return 0;
}

VersionInfo versionInfo() {
    VersionInfo info;
    info.fileVersion = QString::fromLatin1(build::kFileVersion);
    info.fileDescription = QString::fromLatin1(build::kFileDescription);
    info.internalName = QString::fromLatin1(build::kInternalName);
    // The first yyyy.mm.dd run found in the description becomes the release date; without one it
    // stays empty.
    static const QRegularExpression date(QStringLiteral("(\\d{4}\\.\\d{2}\\.\\d{2})"));
    const auto match = date.match(info.fileDescription);
    info.releaseDate = match.hasMatch() ? match.captured(1) : QString();
    return info;
}

QString releaseDateForLanguage(const QString& releaseDate, const QString& languageFile) {
    const QStringList parts = releaseDate.split(QLatin1Char('.'));
    if (parts.size() != 3 ||
        languageFile.compare(QLatin1String("Hun.msg"), Qt::CaseInsensitive) == 0)
        return releaseDate;
    return parts[2] + QLatin1Char('.') + parts[1] + QLatin1Char('.') + parts[0];
}

} // namespace diurna
