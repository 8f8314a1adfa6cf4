#include "exchange/ui/LetterForm.h"

#include "exchange/ui/AttachmentList.h"
#include "frame/DesignText.h"

#include <QByteArray>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace diurna {

QHBoxLayout* layOutLetter(const Session& session, QWidget* window, QFormLayout* form,
                          const LetterFields& fields, int captionWidth, QPushButton* send,
                          QPushButton* cancel, QList<QWidget*>& captions) {
    auto addRow = [&](int number, const char* english, QWidget* field, QWidget* buddy) {
        // The design caption reserves the room a translation may take.
        const QByteArray design = QByteArray(english).leftJustified(captionWidth, '_');
        auto* label = new QLabel(windowCaption(session, number, design.constData()), window);
        label->setBuddy(buddy);
        form->addRow(label, field);
        captions << label;
    };
    addRow(500, "To", fields.to, fields.to);
    addRow(501, "CC", fields.cc, fields.cc);
    addRow(503, "Subject", fields.subject, fields.subject);
    addRow(504, "Attachments", fields.attachments, fields.attachments->list());
    addRow(505, "Message", fields.message, fields.message);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    return buttons;
}

} // namespace diurna
