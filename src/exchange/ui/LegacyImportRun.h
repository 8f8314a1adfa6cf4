#pragma once

class QWidget;

namespace diurna {

class TDMVesp;
struct Session;

// The import of older data as the settings window offers it: the import window, modally.
// True when the program must now end (an import ran, or a folder of older tables could not be
// opened); message 158 has then been shown and the caller closes the main window.
bool runLegacyImport(Session& session, TDMVesp& db, QWidget* parent = nullptr);

} // namespace diurna
