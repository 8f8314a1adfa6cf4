#pragma once

#include "ScriptedDialogs.h"
#include "TestHome.h"
#include "database/DataModule.h"
#include "frame/Session.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

class QWidget;

namespace diurna::test {

// A practice in one language with a physician, a patient with one medication, both current.
struct OfficeClinic {
    explicit OfficeClinic(const QString& language);

    int post(const char* table, const QList<std::pair<const char*, QVariant>>& values);

    TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> data;
    ScriptedDialogs dialogs;
    int doctor = -1;
    int patient = -1;
};

// Shows every landed window of the office part in turn (the modal ones inside their exec(),
// the composer on an examination of its own) and hands each, shown and active, to `visit`,
// which turns their pages itself. Returns the windows that did not come up.
QStringList visitOfficeWindows(OfficeClinic& clinic, const std::function<void(QWidget&)>& visit);

} // namespace diurna::test
