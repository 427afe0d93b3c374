// The OEM telephony network-text port: the short-message and broadcast
// requests of the telephony service (TapiFuncTable slots) and the way
// received messages, broadcast pages, send results and memory states go
// up to the service.
//
// Relies on the telephony service and the short-message adaptation.
#pragma once

#include "SysBase.h"
#include "telsvc/TapiService.h"

// ---- Requests (TapiFuncTable slots) -------------------------------------------------------------
BOOL OemTapiSendNetText(TapiNetText* pNetText);
BOOL OemTapiNetTextConnectDTC();
BOOL OemTapiNetTextDisconnectDTC();
BOOL OemTapiNetTextAutoDisconnectDTC();
BOOL OemTapiSetNetTextMemoryAvailable(BOOL bAvailable);
BOOL OemTapiRefreshNetTextSimMemory(TapiNetTextRefreshOperationType operation, INT32 index);
BOOL OemTapiSetNetTextCBSetting(TapiNetTextCBSetting* pSetting);
BOOL OemTapiDeleteNetTextCB(TapiNetTextDeleteCBParam* pParam);
BOOL OemTapiNetTextSIMFullInd(INT32 condition);

// ---- To the service
// ------------------------------------------------------------------------------- One received
// message; refused while the phone powers off.
BOOL OemTapiNetTextIncom(TapiNetText* pNetText);
// One broadcast page; complete messages are stored and delivered.
BOOL OemTapiNetTextCBIncom(TapiNetTextCBPage* pPage);
BOOL OemTapiNetTextSendCallback(HNetText hNetText, INT32 dwError);
BOOL OemTapiNetTextMemoryStatusInd(HNetText hNetText, TapiNetTextMemoryStatusType memStatus);
BOOL OemTapiNetTextConnectDTCCnf(TapiNetTextDtcResult result);
