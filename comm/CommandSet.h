#pragma once
// Rules shared by every command: which ids a controller's notification window
// takes, which lines carry a secret, and which texts may go on a line.
#include <QString>
#include <QStringList>
#include <QStringView>

constexpr int CMD_FIRST_ID = 40000;
constexpr int CMD_LAST_ID = 40321;

// True for the 234 command ids that travel as requests; mnemonic-only and
// unassigned ids are false.
bool IsRoutedCommand(int nCommand);

// The copy of a line that may be shown or logged: a line of a command that
// carries a secret (login, registration, mail server, Wi-Fi) keeps its text
// up to the first comma, followed by "********". Every other line is unchanged.
QString MaskSecrets(const QString& strLine);
// The copy of a line received after the command line: masked as MaskSecrets
// does, and also after its first comma when the command reads a secret (mail
// server, Wi-Fi, registration), so a reply that does not repeat the command
// shows no secret either. Replies to the logins ("OK,USER,YES") stay readable.
QString MaskReply(const QString& strCommand, const QString& strReply);
// The texts of a line that must not be shown wherever they stand: everything
// after the first comma of a line that carries a secret, and the secret field
// of a write on its own (the password of a mail account, a Wi-Fi pass phrase).
// Empty for every other line.
QStringList SecretsOf(const QString& strLine);
// The text with every secret replaced by "********" wherever it stands,
// compared without regard to case (a device may echo in capitals).
QString HideSecrets(const QString& strText, const QStringList& secrets);

// False when the text holds a carriage return, a line feed or a NUL, which
// would end the line early or add another.
bool IsLineSafe(QStringView text);
