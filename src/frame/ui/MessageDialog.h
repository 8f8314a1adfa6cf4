#pragma once

#include "frame/MessageDialogLayout.h"

#include <QDialog>
#include <QStringList>

class QPushButton;

namespace diurna {

struct Session;

// The program's message dialog: its lines as labels, a picture for its kind and the chosen
// buttons, laid out as layOutMessageDialog() says. Created for one call.
class MessageDialog : public QDialog {
    Q_OBJECT

  public:
    // `session` gives the captions; without one (start-up failures) they are English.
    MessageDialog(const Session* session, const QStringList& lines, MessageKind kind, int buttons,
                  QWidget* parent = nullptr);

    // Shows the dialog modally; the DialogResult of the button pressed. Escape and the close
    // box answer Cancel, else No, else OK.
    int ask();

  protected:
    void reject() override;

  private:
    void addButton(int button, int result, const QString& caption, const QRect& place);

    int result_ = DialogResult::Cancel;
    int escapeResult_ = DialogResult::Cancel;
};

} // namespace diurna
