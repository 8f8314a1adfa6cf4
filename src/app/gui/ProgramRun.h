#pragma once

#include "app/gui/CommandHooks.h"
#include "frame/CommandLine.h"
#include "frame/HomeFolder.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace diurna {

class IdentityWindow;
class TDMVesp;
class TVezpult;
struct Session;

// One run of the program by the copy that owns the home folder: configuration, data module,
// language, the first-use identity check, the splash while the windows are created, the main
// window, and the end of the run.
class ProgramRun {
  public:
    // The windows of the other subsystems, made once the session, the data module and the
    // identity window exist (the main window comes right after).
    using HookFactory = std::function<CommandHooks(ProgramRun&)>;

    ProgramRun(HomeFolder home, StartRequest start, HookFactory hooks = {});
    ~ProgramRun();

    // Up to the main window, created but not shown yet. False when the program must end; the
    // reason has been shown in an error box.
    bool start();
    // A second copy handed over its command line: recorded at once, imported by the main window
    // (when it is shown, if it is not yet).
    void handOff(const QString& joinedArguments);
    // The end of the run: the configuration is scrambled back and Init.tin removed.
    void finish();

    Session* session() const { return session_.get(); }
    TDMVesp* data() const { return data_.get(); }
    TVezpult* mainWindow() const { return mainWindow_.get(); }
    IdentityWindow* identityWindow() const { return identity_.get(); }

  private:
    bool startSteps();
    void createWindowsBehindSplash();

    HomeFolder home_;
    StartRequest start_;
    HookFactory hooks_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<TDMVesp> data_;
    std::unique_ptr<IdentityWindow> identity_;
    std::unique_ptr<TVezpult> mainWindow_;
    QStringList pendingHandOffs_;
    bool languageLoaded_ = false;
    bool finished_ = false;
};

} // namespace diurna
