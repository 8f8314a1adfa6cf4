#include "examinations/ui/ExaminationWindows.h"

#include "examinations/ui/ReceiveCommand.h"
#include "examinations/ui/VizsDay.h"

#include <QApplication>

namespace diurna {

ExaminationWindows::ExaminationWindows(Session& session, TDMVesp& data, TransferPorts ports)
    : session_(session), data_(data), ports_(std::move(ports)),
      vizsDay_(std::make_unique<VizsDay>(session, data)) {
    vizsDay_->setOpenHook([this](const ExaminationToOpen& examination) {
        if (viewer_)
            viewer_(examination);
    });
}

ExaminationWindows::~ExaminationWindows() = default;

void ExaminationWindows::receive() {
    const std::optional<ExaminationToOpen> stored =
        receiveFromMonitor(session_, data_, QApplication::activeWindow(), ports_);
    if (stored && viewer_)
        viewer_(*stored);
}

void ExaminationWindows::examinationList() {
    vizsDay_->showModal();
}

void ExaminationWindows::setViewerHook(std::function<void(const ExaminationToOpen&)> hook) {
    viewer_ = std::move(hook);
}

} // namespace diurna
