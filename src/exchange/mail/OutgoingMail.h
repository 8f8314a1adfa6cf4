#pragma once

#include "exchange/ExchangeTexts.h"
#include "exchange/mail/MimeMessage.h"
#include "exchange/mail/PreparedLetter.h"
#include "exchange/mail/SmtpTransfer.h"
#include "frame/Expected.h"

namespace diurna {

// A letter as the own mailer sends it: the message and its envelope.
struct OutgoingMail {
    MailMessage message;
    MailEnvelope envelope;
};

// The sender, every recipient and every copy recipient must be usable addresses; fails naming
// the first that is not. The envelope goes to the recipients and the copy recipients.
Expected<OutgoingMail> outgoingMail(const PreparedLetter& letter, const TextLookup& texts);

} // namespace diurna
