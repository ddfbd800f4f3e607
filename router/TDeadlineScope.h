#pragma once

#include <QDeadlineTimer>

#include "TTr64Client.h"

namespace router {

/// Holds a client's exchanges to a deadline while it lives, so that a request under way when
/// an overall time runs out ends with it; afterwards the client has no deadline again.
class TDeadlineScope
{
    Q_DISABLE_COPY_MOVE(TDeadlineScope)

public:
    TDeadlineScope(TTr64Client &aClient, const QDeadlineTimer &aDeadline)
        : fClient(aClient)
    {
        fClient.SetDeadline(aDeadline);
    }
    ~TDeadlineScope() { fClient.SetDeadline(QDeadlineTimer(QDeadlineTimer::Forever)); }

private:
    TTr64Client &fClient;
};

} // namespace router
