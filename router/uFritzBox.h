#pragma once

// The router access library: the TCP client, the HTTP/SOAP request and the router object.
#include "TClient.h"
#include "TFritzBox.h"
#include "TFritzBoxRecords.h"
#include "THTTPRequest.h"
#include "TRangeError.h"
