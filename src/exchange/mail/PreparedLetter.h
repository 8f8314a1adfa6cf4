#pragma once

#include "frame/Expected.h"
#include "frame/ProgramSettings.h"

#include <QString>
#include <QStringList>

namespace diurna {

class HomeFolder;

// The letter that carries an examination, the same whichever way it leaves: sender, recipient,
// copy recipient, subject, the attachments and the body.
struct PreparedLetter {
    QString senderName, senderAddress;
    QString to, cc;
    QString subject;
    QStringList attachments; // full paths
    QString body;            // body.txt; the desktop mail client gets none
};

// What one examination adds to the letter.
struct LetterParts {
    QString patientText;   // as the viewer's patient field shows it
    int examinationNumber; // the examination's number within its patient (VizsNev)
    QString exchangeFile;  // empty: not attached
    QString reportFile;    // empty: not attached
    QString body;
};

// The letter goes back to whoever sent the last imported exchange file; without one, to the
// configured recipient.
QString letterRecipient(const ProgramSettings& settings);

// `subjectWord` is the language's word for the subject (message 514): the subject is it, " <",
// the recipient, ">-", the patient text, "-Test <", the examination number and ">".
PreparedLetter prepareLetter(const ProgramSettings& settings, const QString& subjectWord,
                             const LetterParts& parts);

// The text of body.txt in the home folder (UTF-8).
Expected<QString> readLetterBody(const HomeFolder& home);

} // namespace diurna
