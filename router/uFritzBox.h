#pragma once

// The router access library: the TCP client and the HTTP/SOAP request.
#include "TClient.h"
#include "THTTPRequest.h"
#include "TRangeError.h"
