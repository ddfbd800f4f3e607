#pragma once

#include <QHash>
#include <QObject>
#include <QTimer>

#include "TSecretStore.h"

/// A keyring in memory: answers each request later, through the context's event loop, as
/// the desktop's does; nothing for a context that is gone.
class TMemorySecrets : public platform::TSecretStore
{
public:
    void Read(const QString &aKey, QObject *aContext, TDone aDone) override
    {
        platform::TSecretResult result;
        if (fSecrets.contains(aKey))
            result.Secret = fSecrets.value(aKey);
        else
            result = {platform::TSecretError::NotFound, QString(), QStringLiteral("kein Eintrag")};
        Answer(aContext, std::move(aDone), result);
    }
    void Write(const QString &aKey, const QString &aSecret, QObject *aContext, TDone aDone) override
    {
        fSecrets.insert(aKey, aSecret);
        Answer(aContext, std::move(aDone), {});
    }
    void Remove(const QString &aKey, QObject *aContext, TDone aDone) override
    {
        fSecrets.remove(aKey);
        Answer(aContext, std::move(aDone), {});
    }

    QHash<QString, QString> fSecrets;

private:
    static void Answer(QObject *aContext, TDone aDone, const platform::TSecretResult &aResult)
    {
        QTimer::singleShot(0, aContext, [done = std::move(aDone), aResult] { done(aResult); });
    }
};
