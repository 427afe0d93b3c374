// WTLS alerts: the alert each result code maps to, the alert message the
// client builds, and the checks a received alert must pass.
#pragma once

#include "WtlsTypes.h"

// The client builds its alerts here: level, description, checksum.
extern UINT8 gaAlertBuf[WTLS_ALERT_SIZE];

void WtlsMapErrorCode2Alert(UINT8* pAlertLvl, UINT8* pAlertDesc, WTLSResult errorCode);
// Fills gaAlertBuf with the level, the description and the checksum of the
// last record received; *pSize = 6.
WTLSResult WtlsGenerateAlert(UINT32* pSize, UINT8 alertLvl, UINT8 alertDesc,
                             const tagWTLSConnectionState* pCurrentConnection);
// Checks a received alert of fragSize bytes that came in a record of type
// recordType: its level, size, protection and checksum. With ppAlert the
// six bytes come back in a new block.
WTLSResult WtlsDecodeAlert(UINT8** ppAlert, const UINT8* pByteStream, UINT16 fragSize,
                           UINT8 recordType, tagWTLSConnectionState* pCurrentConnection);
void WtlsFreeAlert(UINT8** ppAlert);
