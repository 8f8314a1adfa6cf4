/*
 * Starts desktop programs for the date-and-time settings and for opening files. Every command goes
 * through startDetached, which looks the program up on PATH and does not wait for it.
 * startDateTimeSettings tries the configured command, then the candidate list in order;
 * openInTextEditor tries $VISUAL, then $EDITOR, then the desktop's opener. The first program that
 * starts wins, and how it later exits is never seen.
 */
#include "frame/DesktopLaunch.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace diurna {
namespace {

bool startDetached(const QStringList& command) {
    if (command.isEmpty())
        return false;
    const QString program = QStandardPaths::findExecutable(command.front());
    // A name not found on PATH fails, but a word holding "/" is passed on as given, so
    // "/opt/editor" or "./edit" still gets its chance.
    if (program.isEmpty() && !command.front().contains(QLatin1Char('/')))
        return false;
    return QProcess::startDetached(program.isEmpty() ? command.front() : program, command.mid(1));
}

QStringList commandFromEnvironment(const char* variable) {
    // Splits shell-style, so VISUAL="code --wait" gives code plus --wait; an unset variable gives
    // an empty list and is skipped.
    return QProcess::splitCommand(qEnvironmentVariable(variable));
}

} // namespace

QList<QStringList> dateTimeSettingsCandidates() {
    auto command = [](std::initializer_list<const char*> words) {
        QStringList list;
        for (const char* word : words)
            list << QString::fromLatin1(word);
        return list;
    };
    return {command({"gnome-control-center", "datetime"}),
            command({"systemsettings", "kcm_clock"}),
            command({"kcmshell6", "kcm_clock"}),
            command({"kcmshell5", "clock"}),
            command({"cinnamon-settings", "calendar"}),
            command({"budgie-control-center", "datetime"}),
            command({"unity-control-center", "datetime"}),
            command({"mate-time-admin"}),
            command({"time-admin"}),
            command({"xfce4-datetime-settings"}),
            command({"lxqt-admin-time"})};
}

Outcome startDateTimeSettings(const QString& configuredCommand) {
    // A blank or failing configured command falls through to the candidates.
    if (!configuredCommand.trimmed().isEmpty() &&
        startDetached(QProcess::splitCommand(configuredCommand)))
        return succeeded();
    for (const QStringList& candidate : dateTimeSettingsCandidates())
        if (startDetached(candidate))
            return succeeded();
    return Failure{QStringLiteral("no date and time settings program could be started")};
}

Outcome openInTextEditor(const QString& path) {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        QStringList command = commandFromEnvironment(variable);
        if (command.isEmpty())
            continue;
        // The file path becomes the last argument, after any the variable supplied.
        if (startDetached(command << path))
            return succeeded();
    }
    return openWithDesktop(path);
}

Outcome openWithDesktop(const QString& path) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return succeeded();
    return Failure{QStringLiteral("no program of the desktop opens %1").arg(path)};
}

} // namespace diurna
