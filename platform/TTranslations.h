#pragma once

#include <QStringList>

namespace platform {

/// The languages the programs speak. German is the language the texts are written in; the
/// others come from a translation built into the programs.
enum class TLanguage
{
    German,
    English
};

/// The language for a user whose locale for messages is aMessagesLocale (the first set of
/// LC_ALL, LC_MESSAGES and LANG) and whose interface languages are aUiLanguages, most wanted
/// first (QLocale::uiLanguages: "de-DE", "en", …). The C/POSIX locale, or none, speaks German
/// whatever LANGUAGE says, as gettext has it. Otherwise the first entry that is German or
/// English decides; a list with neither gets German.
TLanguage ChooseLanguage(const QString &aMessagesLocale, const QStringList &aUiLanguages);

/// Installs, into the running application, the translators for aLanguage: the programs' own
/// English texts for English, and Qt's own texts (dialog buttons, context menus) in the same
/// language when the system has them (Debian: qt6-translations-l10n). Replaces the
/// translators an earlier call installed. Returns whether every translation that language
/// needs was found; the programs' own texts are built in, so only Qt's may be missing.
bool InstallTranslations(TLanguage aLanguage);

/// InstallTranslations for the language of the user's interface (the environment and
/// QLocale::system()).
TLanguage InstallUserLanguage();

} // namespace platform
