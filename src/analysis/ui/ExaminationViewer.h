#pragma once

#include "analysis/ui/ViewerHooks.h"

class QWidget;

namespace diurna {

class TDMVesp;
struct Session;

// Opens the examination viewer on an examination, modally, for the examination list, the
// download and import flows and the main window; returns when the user closes it (QDialog's
// result, Rejected when the examination could not be read).
int openExaminationViewer(Session& session, TDMVesp& data, int vizsAz, const ViewerHooks& hooks,
                          QWidget* parent = nullptr);

// Closes the viewer that is open, if any (a file handed over for import replaces what it shows).
void closeExaminationViewer();

} // namespace diurna
