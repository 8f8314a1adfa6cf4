#include "frame/ui/WidgetDialogs.h"

#include "frame/Session.h"
#include "frame/ui/MessageDialog.h"
#include "frame/ui/ProgressWindow.h"
#include "frame/ui/SplashWindow.h"
#include "frame/ui/WaitWindow.h"

#include <QApplication>
#include <QFileDialog>

namespace diurna {
namespace {

QWidget* activeParent() {
    return QApplication::activeWindow();
}

class ShownWait : public WaitNotice {
  public:
    ShownWait(const QString& caption, const QString& text) : window_(caption) {
        window_.showText(text);
    }

  private:
    WaitWindow window_;
};

class ShownProgress : public ProgressNotice {
  public:
    explicit ShownProgress(const QString& caption) : window_(caption) { window_.show(); }
    void setRange(int minimum, int maximum) override { window_.setRange(minimum, maximum); }
    void setValue(int value) override { window_.setValue(value); }

  private:
    ProgressWindow window_;
};

} // namespace

int WidgetDialogs::message(const QStringList& lines, MessageKind kind, int buttons) {
    MessageDialog dialog(session_, lines, kind, buttons, activeParent());
    return dialog.ask();
}

QString WidgetDialogs::openFile(const QString& caption, const QString& directory,
                                const QString& filter) {
    return QFileDialog::getOpenFileName(activeParent(), caption, directory, filter);
}

QString WidgetDialogs::saveFile(const QString& caption, const QString& suggestedPath,
                                const QString& filter) {
    return QFileDialog::getSaveFileName(activeParent(), caption, suggestedPath, filter);
}

QString WidgetDialogs::chooseFolder(const QString& caption, const QString& directory) {
    return QFileDialog::getExistingDirectory(activeParent(), caption, directory);
}

std::unique_ptr<WaitNotice> WidgetDialogs::wait(const QString& text) {
    return std::make_unique<ShownWait>(session_ ? session_->software() : QString(), text);
}

std::unique_ptr<ProgressNotice> WidgetDialogs::progress() {
    return std::make_unique<ShownProgress>(session_ ? session_->text(318, "Importing examination")
                                                    : QString());
}

void WidgetDialogs::about() {
    if (!session_)
        return;
    SplashWindow box(*session_, SplashWindow::Mode::About, activeParent());
    box.exec();
}

} // namespace diurna
