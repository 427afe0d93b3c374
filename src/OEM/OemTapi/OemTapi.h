// The OEM telephony ports of the telephony adaptation: the call port with
// the filling of the service's TapiFuncTable, and the network,
// network-text, supplementary-service and AT hand-over ports.
//
// Relies on the telephony service and the modem adaptation.
#pragma once

#include "OemTapiAT.h"
#include "OemTapiCall.h"
#include "OemTapiNetText.h"
#include "OemTapiNetwork.h"
#include "OemTapiSS.h"
