#pragma once

#include "TError.h"

/// A value outside the range its use allows, such as a TCP port outside 0..65535.
class TRangeError : public TError
{
public:
    using TError::TError;
};
