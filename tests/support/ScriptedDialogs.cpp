#include "ScriptedDialogs.h"

namespace diurna::test {
namespace {

class NoWait : public WaitNotice {};

class NoProgress : public ProgressNotice {
  public:
    void setRange(int, int) override {}
    void setValue(int) override {}
};

} // namespace

ScriptedDialogs::ScriptedDialogs() {
    installDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    installDialogs(nullptr);
}

QStringList ScriptedDialogs::messageTexts() const {
    QStringList texts;
    for (const Message& m : messages)
        texts << (m.lines.isEmpty() ? QString() : m.lines.front());
    return texts;
}

int ScriptedDialogs::message(const QStringList& lines, MessageKind kind, int buttons) {
    messages.append({lines, kind, buttons});
    if (!messageAnswers.isEmpty())
        return messageAnswers.takeFirst();
    if (buttons & DialogButton::Yes)
        return DialogResult::Yes;
    if (buttons & DialogButton::Ok)
        return DialogResult::Ok;
    if (buttons & DialogButton::No)
        return DialogResult::No;
    return DialogResult::Cancel;
}

QString ScriptedDialogs::openFile(const QString&, const QString&, const QString&) {
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogs::saveFile(const QString&, const QString&, const QString&) {
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogs::chooseFolder(const QString&, const QString&) {
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

std::unique_ptr<WaitNotice> ScriptedDialogs::wait(const QString& text) {
    waitTexts << text;
    return std::make_unique<NoWait>();
}

std::unique_ptr<ProgressNotice> ScriptedDialogs::progress() {
    ++progressShown;
    return std::make_unique<NoProgress>();
}

void ScriptedDialogs::about() {
    ++aboutShown;
}

} // namespace diurna::test
