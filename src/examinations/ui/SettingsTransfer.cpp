#include "examinations/ui/SettingsTransfer.h"

#include "device/ui/TVS_IOForm.h"
#include "examinations/SettingsProgramming.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"

namespace diurna {

bool sendSettingsToMonitor(Session& session, const MonitorSettings& settings, bool setClock,
                           QWidget* parent, TransferPorts ports) {
    const TransferResult result = TVS_IOForm::run(
        session, TransferRequest::programming(settingsOnlyRequest(settings, setClock)), parent,
        std::move(ports));
    if (!result.succeeded())
        dialogs().error(session.text(234, "The data transfer with the monitor failed."));
    return result.succeeded();
}

} // namespace diurna
