#pragma once

#include <QList>

class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace diurna {

class AttachmentList;
struct Session;

// The fields of a letter that both compose windows show.
struct LetterFields {
    QLineEdit* to;
    QLineEdit* cc;
    QLineEdit* subject;
    AttachmentList* attachments;
    QPlainTextEdit* message;
};

// Lays the letter out the same way in both compose windows: To, CC, Subject, Attachments and
// Message in `form`, each with its caption (fitted to a design of `captionWidth` characters),
// and Send and Cancel at the right of the returned line. `captions` receives the caption labels
// in their order, for the mnemonics.
QHBoxLayout* layOutLetter(const Session& session, QWidget* window, QFormLayout* form,
                          const LetterFields& fields, int captionWidth, QPushButton* send,
                          QPushButton* cancel, QList<QWidget*>& captions);

} // namespace diurna
