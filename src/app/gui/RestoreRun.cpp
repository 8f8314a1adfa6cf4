#include "app/gui/RestoreRun.h"

#include "database/backup/DatabaseRestore.h"
#include "frame/Configuration.h"
#include "frame/Session.h"
#include "frame/StartupSteps.h"
#include "frame/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <optional>

namespace diurna {
namespace {

// The texts of the language the configuration names; English when it cannot be read.
LanguageTexts languageOf(const HomeFolder& home) {
    auto configuration = Configuration::load(home);
    const QString language =
        configuration ? configuration->text(QStringLiteral("Language"), QStringLiteral("Lang"))
                      : QString();
    auto loaded = loadLanguage(home, language);
    return loaded ? std::move(loaded->texts) : LanguageTexts();
}

QString textOf(const LanguageTexts& texts, int number, const char* english) {
    const QString translated = texts.message(number);
    return translated.isEmpty() ? QString::fromUtf8(english) : translated;
}

} // namespace

Outcome startRestoringCopy(const HomeFolder& home, const QString& archive) {
    const QStringList arguments = {QStringLiteral("--home"), home.path(),
                                   QStringLiteral("--restore"), archive};
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments))
        return Failure{
            QStringLiteral("%1 cannot be started.").arg(QCoreApplication::applicationFilePath())};
    return succeeded();
}

bool restoreAtStart(const HomeFolder& home, const QString& archive) {
    const LanguageTexts texts = languageOf(home);
    std::optional<Expected<RestoreDone>> outcome;
    {
        auto progress = dialogs().progress();
        // The bar moves while the archive is checked and the database copied out of it; a
        // server's restore cannot be counted, and the bar then waits at the copy's end.
        progress->setRange(0, 100);
        progress->setValue(0);
        QEventLoop loop;
        ProgressNotice* bar = progress.get();
        const RestoreProgress told = [&loop, bar](int percent) {
            // Called on the restoring thread: the bar is the window's, on this one.
            QMetaObject::invokeMethod(
                &loop, [bar, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
        };
        QThread* worker =
            QThread::create([&] { outcome = restoreBackup(home, archive, OpenOptions{}, told); });
        QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        worker->wait();
        delete worker;
    }
    const QString shown = QDir::toNativeSeparators(archive);
    if (!outcome || !outcome->hasValue()) {
        const QString why = outcome ? outcome->error() : QString();
        std::fprintf(stderr, "diurna: %s\n", qPrintable(why));
        dialogs().error(textOf(texts, 1140, "Nothing was restored from %1: %2").arg(shown, why));
        return false;
    }
    dialogs().inform(textOf(texts, 1139,
                            "The data was restored from %1. The earlier data was "
                            "kept as %2.")
                         .arg(shown, QDir::toNativeSeparators((*outcome)->keptDatabase)));
    return true;
}

} // namespace diurna
