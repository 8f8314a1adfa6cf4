#pragma once

#include "frame/ui/Dialogs.h"

#include <QList>
#include <QStringList>
#include <QVector>

namespace diurna::test {

// A Dialogs service that answers from a script and remembers what it was asked. It installs
// itself for its lifetime.
class ScriptedDialogs : public Dialogs {
  public:
    struct Message {
        QStringList lines;
        MessageKind kind;
        int buttons;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Answers, taken in order; when they run out a message answers with its first button
    // (OK, or Yes) and a chooser with "".
    QList<int> messageAnswers;
    QStringList fileAnswers;
    QStringList folderAnswers;

    // What was asked.
    QVector<Message> messages;
    QStringList waitTexts;
    int progressShown = 0;
    int aboutShown = 0;

    // The first line of every message, in order.
    QStringList messageTexts() const;

    int message(const QStringList& lines, MessageKind kind, int buttons) override;
    QString openFile(const QString& caption, const QString& directory,
                     const QString& filter) override;
    QString saveFile(const QString& caption, const QString& suggestedPath,
                     const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& directory) override;
    std::unique_ptr<WaitNotice> wait(const QString& text) override;
    std::unique_ptr<ProgressNotice> progress() override;
    void about() override;
};

} // namespace diurna::test
