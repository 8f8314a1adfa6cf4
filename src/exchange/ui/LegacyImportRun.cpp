#include "exchange/ui/LegacyImportRun.h"

#include "exchange/ui/TfrmImport.h"

namespace diurna {

bool runLegacyImport(Session& session, TDMVesp& db, QWidget* parent) {
    TfrmImport window(session, db, parent);
    window.exec();
    return window.programMustEnd();
}

} // namespace diurna
