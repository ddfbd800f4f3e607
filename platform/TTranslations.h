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

/// The language for a user whose interface languages are aUiLanguages, most wanted first
/// (QLocale::uiLanguages: "de-DE", "en", "C" …). The first entry that is German, English or
/// the C/POSIX locale decides (C speaks German); a list with none of them gets German.
TLanguage ChooseLanguage(const QStringList &aUiLanguages);

/// Installs, into the running application, the translators for aLanguage: the programs' own
/// English texts for English, and Qt's own texts (dialog buttons, context menus) in the same
/// language when the system has them (Debian: qt6-translations-l10n). Replaces the
/// translators an earlier call installed. Returns whether every translation that language
/// needs was found; the programs' own texts are built in, so only Qt's may be missing.
bool InstallTranslations(TLanguage aLanguage);

/// InstallTranslations for the language of the user's interface (QLocale::system()).
TLanguage InstallUserLanguage();

} // namespace platform
