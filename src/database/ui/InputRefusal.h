#pragma once

class QWidget;

namespace diurna {

class InputRefused;
struct Session;

// Tells the user why the input was refused (the condition's message) and gives the focus back
// to the field.
void showRefusal(const Session& session, const InputRefused& refused, QWidget* field);

} // namespace diurna
