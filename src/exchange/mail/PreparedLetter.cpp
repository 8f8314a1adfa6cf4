#include "exchange/mail/PreparedLetter.h"

#include "frame/AtomicFile.h"
#include "frame/HomeFolder.h"

namespace diurna {

QString letterRecipient(const ProgramSettings& settings) {
    return settings.lastData.clientUserName.isEmpty() ? settings.identity.emailTo
                                                      : settings.lastData.clientUserEmail;
}

PreparedLetter prepareLetter(const ProgramSettings& settings, const QString& subjectWord,
                             const LetterParts& parts) {
    PreparedLetter letter;
    letter.senderName = settings.identity.name;
    letter.senderAddress = settings.identity.email;
    letter.to = letterRecipient(settings);
    letter.cc = settings.identity.emailCC;
    // One pass: a "%1" in a patient's name stays as it is.
    letter.subject = QStringLiteral("%1 <%2>-%3-Test <%4>")
                         .arg(subjectWord, letter.to, parts.patientText,
                              QString::number(parts.examinationNumber));
    for (const QString& file : {parts.exchangeFile, parts.reportFile})
        if (!file.isEmpty())
            letter.attachments << file;
    letter.body = parts.body;
    return letter;
}

Expected<QString> readLetterBody(const HomeFolder& home) {
    auto bytes = readWholeFile(home.filePath(QStringLiteral("body.txt")));
    if (!bytes)
        return Failure{bytes.error()};
    return QString::fromUtf8(*bytes);
}

} // namespace diurna
