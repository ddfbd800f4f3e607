#pragma once

#include <QString>

namespace boxcmd {

/// Longest wait for the person at the terminal to type a secret.
inline constexpr int kPromptTimeoutMs = 5 * 60 * 1000;

/// Writes aPrompt to the controlling terminal (/dev/tty), reads one line from it with echo
/// off (restored afterwards) and returns it without its line end in aSecret. False, with the
/// reason in aReason (translated), when the process has no terminal, when nothing came within
/// aTimeoutMs or when the line cannot be read.
bool AskOnTerminal(const QString &aPrompt, QString &aSecret, QString &aReason, int aTimeoutMs = kPromptTimeoutMs);

/// Why --save refuses aPath: there is a file of that name, and --save never writes over one.
QString TakenText(const QString &aPath);

/// Where `calls --save aFile` writes the table: aFile with ".csv" in place of a final ".xml"
/// (any letter case), else aFile with ".csv" appended.
QString CsvPathFor(const QString &aFile);

} // namespace boxcmd
