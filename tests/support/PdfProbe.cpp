#include "PdfProbe.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace diurna::test {
namespace {

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

int PdfProbe::pageCount(const QString& path) {
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    const auto match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

namespace {

QString pdfText(const QString& path, int page, QStringList arguments) {
    arguments << QStringLiteral("-enc") << QStringLiteral("UTF-8");
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << path << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), arguments));
}

} // namespace

QString PdfProbe::text(const QString& path, int page) {
    return pdfText(path, page, {});
}

QString PdfProbe::layoutText(const QString& path, int page) {
    return pdfText(path, page, {QStringLiteral("-layout")});
}

QStringList PdfProbe::words(const QString& path, int page) {
    return text(path, page).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QImage PdfProbe::page(const QString& path, int page, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
         QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
         QStringLiteral("-png"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QString keptPicturePath(const QString& fallbackDir, const QString& name) {
    const QString kept = qEnvironmentVariable("DIURNA_TEST_PICTURES");
    if (kept.isEmpty())
        return QDir(fallbackDir).filePath(name);
    QDir().mkpath(kept);
    return QDir(kept).filePath(name);
}

} // namespace diurna::test
