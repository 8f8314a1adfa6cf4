#include "analysis/ui/ExaminationViewer.h"

#include "analysis/ui/TVizsDayMegj.h"

#include <QPointer>

namespace diurna {
namespace {

// The one viewer open at a time.
QPointer<TVizsDayMegj>& openViewer() {
    static QPointer<TVizsDayMegj> viewer;
    return viewer;
}

} // namespace

int openExaminationViewer(Session& session, TDMVesp& data, int vizsAz, const ViewerHooks& hooks,
                          QWidget* parent) {
    TVizsDayMegj viewer(session, data, hooks, parent);
    openViewer() = &viewer;
    const int result = viewer.showModal(vizsAz);
    openViewer() = nullptr;
    return result;
}

void closeExaminationViewer() {
    if (TVizsDayMegj* viewer = openViewer())
        viewer->reject();
}

} // namespace diurna
