#include "app/gui/ProgramRun.h"

#include "app/gui/TVezpult.h"
#include "database/DataModule.h"
#include "frame/Session.h"
#include "frame/StartupSteps.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/IdentityWindow.h"
#include "frame/ui/SplashWindow.h"

#include <QApplication>
#include <cstdio>

namespace diurna {
namespace {

void reportFailure(const QString& text) {
    std::fprintf(stderr, "diurna: %s\n", qPrintable(text));
    dialogs().error(text);
}

} // namespace

ProgramRun::ProgramRun(HomeFolder home, StartRequest start, HookFactory hooks)
    : home_(std::move(home)), start_(std::move(start)), hooks_(std::move(hooks)) {}

ProgramRun::~ProgramRun() {
    finish();
}

bool ProgramRun::start() {
    try {
        return startSteps();
    } catch (const std::exception& error) {
        // An unexpected database error while reading the selection: the end, as for any
        // failure to open the database.
        reportFailure(QString::fromUtf8(error.what()));
        return false;
    }
}

bool ProgramRun::startSteps() {
    auto configuration = openConfigurationSession(home_);
    if (!configuration) {
        reportFailure(configuration.error());
        return false;
    }
    // From here on the run has a configuration session, which finish() folds back whatever
    // happens next.
    session_ =
        std::make_unique<Session>(Session{home_, Settings(std::move(*configuration)), {}, {}, {}});

    auto data = TDMVesp::open(home_, session_->settings.values());
    if (!data) {
        reportFailure(data.error());
        return false;
    }
    data_ = std::move(*data);

    auto language = loadLanguage(home_, data_->selection().lastLanguageDrv);
    if (!language) {
        reportFailure(language.error());
        return false;
    }
    session_->texts = std::move(language->texts);
    session_->languageFile = language->languageFile;
    session_->helpPage = language->helpPage;
    languageLoaded_ = true;
    for (const QString& joined : std::exchange(pendingHandOffs_, {}))
        handOff(joined);

    identity_ = std::make_unique<IdentityWindow>(*session_);
    if (identityIncomplete(session_->settings.values().identity))
        identity_->open(IdentityWindow::Purpose::FirstUse);

    createWindowsBehindSplash();
    return true;
}

void ProgramRun::createWindowsBehindSplash() {
    SplashWindow splash(*session_, SplashWindow::Mode::StartUp);
    // One step per window made here; the other subsystems' windows are made on first use.
    const std::function<void()> steps[] = {
        [this] {
            CommandHooks hooks = hooks_ ? hooks_(*this) : CommandHooks{};
            mainWindow_ = std::make_unique<TVezpult>(*session_, *data_, std::move(hooks), start_);
            if (!pendingHandOffs_.isEmpty())
                mainWindow_->importWhenShown();
        },
    };
    splash.setSteps(static_cast<int>(std::size(steps)));
    splash.show();
    splash.repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (const auto& step : steps) {
        step();
        splash.step();
    }
}

void ProgramRun::handOff(const QString& joinedArguments) {
    if (!languageLoaded_) {
        pendingHandOffs_ << joinedArguments;
        return;
    }
    if (auto recorded = recordHandOff(session_->settings, joinedArguments); !recorded)
        std::fprintf(stderr, "diurna: %s\n", qPrintable(recorded.error()));
    if (mainWindow_)
        mainWindow_->takeHandOff();
    else
        pendingHandOffs_ << joinedArguments;
}

void ProgramRun::finish() {
    if (finished_)
        return;
    finished_ = true;
    mainWindow_.reset();
    identity_.reset();
    if (session_) {
        if (auto ended = session_->settings.configuration().endSession(); !ended)
            std::fprintf(stderr, "diurna: %s\n", qPrintable(ended.error()));
    }
    data_.reset();
}

} // namespace diurna
