#include "TError.h"

TError::TError(const QString &aMessage)
    : std::runtime_error(aMessage.toStdString())
    , fMessage(aMessage)
{
}
