#pragma once

#include "exchange/mail/PreparedLetter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace diurna {

// A program of the desktop and its arguments, started without a shell.
struct MailCommand {
    QString program;
    QStringList arguments;
};

// The letter for the desktop's mail client through xdg-email: subject, copy recipients,
// attachments, the recipient, and the body when asked for.
MailCommand xdgEmailCommand(const PreparedLetter& letter, bool withBody);

// Finds a program on the PATH (empty when there is none); tests put their own in its place.
using ProgramLookup = std::function<QString(const QString& name)>;
ProgramLookup pathLookup();

// The compose command of an installed mail client that takes attachments from its command
// line (Thunderbird, Evolution, KMail, in this order), else xdg-email with the body; nullopt
// when neither is installed. `letter` is what the compose window holds.
std::optional<MailCommand> composeCommand(const PreparedLetter& letter,
                                          const ProgramLookup& lookup = pathLookup());

// The message number that tells the user why xdg-email ended with `exitCode` (0: none).
int xdgEmailFailureMessage(int exitCode);

// Every recipient and copy recipient of the letter can be handed to a mail client as it stands.
bool recipientsUsable(const PreparedLetter& letter);

} // namespace diurna
