#include "exchange/mail/OutgoingMail.h"

#include "exchange/mail/AddressList.h"

namespace diurna {

Expected<OutgoingMail> outgoingMail(const PreparedLetter& letter, const TextLookup& texts) {
    OutgoingMail mail;
    mail.message.fromName = letter.senderName;
    mail.message.fromAddress = letter.senderAddress.trimmed();
    mail.message.to = deliveryAddresses(letter.to);
    mail.message.cc = deliveryAddresses(letter.cc);
    mail.message.subject = letter.subject;
    mail.message.body = letter.body;
    mail.message.attachments = letter.attachments;
    const auto unusable = [&texts](const QString& address) {
        return Failure{
            texts(1224, "\"%1\" is not an e-mail address that can be used.").arg(address)};
    };
    if (!isUsableAddress(mail.message.fromAddress))
        return unusable(mail.message.fromAddress);
    if (mail.message.to.isEmpty())
        return Failure{texts(515, "Please enter the recipient's e-mail address.")};
    for (const QString& address : mail.message.to + mail.message.cc)
        if (!isUsableAddress(address))
            return unusable(address);
    mail.envelope.from = mail.message.fromAddress;
    mail.envelope.recipients = mail.message.to + mail.message.cc;
    return mail;
}

} // namespace diurna
