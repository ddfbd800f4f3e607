#include "TTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// The translators this module installed, so that a second call replaces them. They belong to
// the application object and end with it.
QPointer<QTranslator> gOwnTexts;
QPointer<QTranslator> gQtTexts;

void Remove(QPointer<QTranslator> &aTranslator)
{
    if (aTranslator) {
        QCoreApplication::removeTranslator(aTranslator);
        delete aTranslator;
    }
}

bool Install(QPointer<QTranslator> &aSlot, const QString &aFile, const QString &aFolder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(aFile, aFolder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    aSlot = translator;
    return true;
}

} // namespace

namespace platform {

TLanguage ChooseLanguage(const QString &aMessagesLocale, const QStringList &aUiLanguages)
{
    // "C", "C.UTF-8", "POSIX"; Qt would still follow LANGUAGE there
    const QString locale = aMessagesLocale.section(u'.', 0, 0).section(u'@', 0, 0);
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX")
        return TLanguage::German;
    for (const QString &entry : aUiLanguages) {
        const QString language = entry.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (language == u"de")
            return TLanguage::German;
        if (language == u"en")
            return TLanguage::English;
    }
    return TLanguage::German;
}

bool InstallTranslations(TLanguage aLanguage)
{
    Remove(gOwnTexts);
    Remove(gQtTexts);
    if (QCoreApplication::instance() == nullptr)
        return false;
    // Qt's own texts are written in English: German needs Debian's qtbase_de, English nothing
    if (aLanguage == TLanguage::German)
        return Install(gQtTexts, QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return Install(gOwnTexts, QStringLiteral("tonwacht_en"), QStringLiteral(":/i18n"));
}

TLanguage InstallUserLanguage()
{
    QString messages;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = qEnvironmentVariable(name);
        if (!messages.isEmpty())
            break;
    }
    const TLanguage language = ChooseLanguage(messages, QLocale::system().uiLanguages());
    InstallTranslations(language);
    return language;
}

} // namespace platform
