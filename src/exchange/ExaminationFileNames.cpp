#include "exchange/ExaminationFileNames.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace diurna {
namespace {

// Two texts of this length, the time and a " (99)" still fit the 255 bytes of a file name in
// any script.
constexpr qsizetype kNamePartLength = 50;
constexpr int kMostCopies = 999;

} // namespace

QString fileNamePart(const QString& text) {
    QString part;
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            continue;
        part += c;
    }
    if (part.size() > kNamePartLength) {
        part.truncate(kNamePartLength);
        if (part.back().isHighSurrogate())
            part.chop(1);
    }
    return part;
}

QString examinationFileStem(const QString& physicianText, const QString& patientText,
                            const QDateTime& when) {
    return QStringLiteral("(%1)(%2)(%3)")
        .arg(fileNamePart(physicianText), fileNamePart(patientText),
             when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
}

Expected<QString> claimFreshFile(const QString& folder, const QString& stem,
                                 const QString& extension, const TextLookup& texts) {
    const QDir dir(folder);
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const QString name =
            copy == 1 ? QStringLiteral("%1.%2").arg(stem, extension)
                      : QStringLiteral("%1 (%2).%3").arg(stem, QString::number(copy), extension);
        const QString path = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            return Failure{texts(1219, "%1 cannot be created: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno)))};
    }
    return Failure{texts(1219, "%1 cannot be created: %2")
                       .arg(dir.filePath(stem + QLatin1Char('.') + extension),
                            QString::fromLocal8Bit(std::strerror(EEXIST)))};
}

} // namespace diurna
