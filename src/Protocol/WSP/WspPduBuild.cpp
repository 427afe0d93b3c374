// The builders of the PDUs the session layer sends: Suspend, Resume and
// Disconnect of a session, the method requests, and the Reply (kept for the
// server role). Each encodes its variable parts apart, adds up the length,
// takes the place WspLAllocateMemory gives and copies the parts in PDU
// order, so that a PDU up to one buffer ends at the end of a send-pool
// buffer and the layers below put their headers in front without copying.
#include <cstring>

#include "MemMgr.h"
#include "WspHeader.h"
#include "WspSession.h"

namespace {

// One part of a PDU being built.
struct WspPduPart {
  const UINT8* p;
  UINT32 n;
};

constexpr UINT32 WSP_BUILD_MAX_PARTS = 8;

// Places the parts one after the other in a new PDU.
EncodedPData __WspPlaceParts(const WspPduPart* parts, UINT32 count) {
  EncodedPData pdu = {nullptr, 0};
  UINT64 total = 0;
  for (UINT32 i = 0; i < count; ++i) total += parts[i].n;
  if (total == 0 || total > 0xFFFFFFFFull) return pdu;
  BOOL memType = FALSE;
  UINT8* place = WspLAllocateMemory(static_cast<UINT32>(total), &memType);
  if (place == nullptr) return pdu;
  UINT32 at = 0;
  for (UINT32 i = 0; i < count; ++i) {
    if (parts[i].n != 0) std::memcpy(place + at, parts[i].p, parts[i].n);
    at += parts[i].n;
  }
  pdu.data = place;
  pdu.length = at;
  return pdu;
}

// A PDU of the type octet and the session's id.
EncodedPData __WspSessionIdPdu(UINT8 type, SessionHandle sessionHandle) {
  if (!WspLCheckParam(sessionHandle)) return EncodedPData{nullptr, 0};
  const EncodedData id = WspLEncodeUintvar(sessionState[sessionHandle].sessionId);
  const WspPduPart parts[] = {{&type, 1}, {id.data, id.length}};
  return __WspPlaceParts(parts, 2);
}

bool __WspIsMethod(UINT8 method) {
  return (method >= METHOD_GET && method <= METHOD_TRACE) || method == METHOD_POST ||
         method == METHOD_PUT;
}

}  // namespace

EncodedPData WspLMakeSuspendPDU(SessionHandle sessionHandle) {
  return __WspSessionIdPdu(WSP_PDUSUSPEND_TYPE, sessionHandle);
}

EncodedPData WspLEncodeDisconnectPDU(SessionHandle sessionHandle) {
  return __WspSessionIdPdu(WSP_PDUDISCONNECT_TYPE, sessionHandle);
}

EncodedPData WspLMakeResumePDU(SessionHandle sessionHandle, const char* clientHeaders) {
  if (!WspLCheckParam(sessionHandle)) return EncodedPData{nullptr, 0};
  const UINT8 type = WSP_PDURESUME_TYPE;
  const UINT8 noCapabilities = 0;
  const EncodedData id = WspLEncodeUintvar(sessionState[sessionHandle].sessionId);
  UINT32 headersLen = 0;
  UINT8* headers = WspLEncodeHeader(clientHeaders, &headersLen, FALSE);
  const WspPduPart parts[] = {
      {&type, 1}, {id.data, id.length}, {&noCapabilities, 1}, {headers, headersLen}};
  EncodedPData pdu = __WspPlaceParts(parts, 4);
  if (headers != nullptr) MemFree(headers);
  return pdu;
}

EncodedPData WspLMakeConnectPDU(UINT8 version, const UINT8* pCapabilities, UINT32 capabilitiesLen,
                                const UINT8* pHeaders, UINT32 headersLen) {
  const UINT8 type = WSP_PDUCONNECT_TYPE;
  const EncodedData capLenField = WspLEncodeUintvar(capabilitiesLen);
  const EncodedData headersLenField = WspLEncodeUintvar(headersLen);
  const WspPduPart parts[] = {{&type, 1},
                              {&version, 1},
                              {capLenField.data, capLenField.length},
                              {headersLenField.data, headersLenField.length},
                              {pCapabilities, capabilitiesLen},
                              {pHeaders, headersLen}};
  return __WspPlaceParts(parts, 6);
}

EncodedPData WspLEncodeMethodPDU(UINT8 method, const char* headers, const char* requestURI,
                                 const UINT8* pRequestBody, UINT32 requestBodyLen, UINT8 tId,
                                 BOOL fTId, UINT8 version) {
  (void)version;
  if (!__WspIsMethod(method)) return EncodedPData{nullptr, 0};
  const bool withBody = method == METHOD_POST || method == METHOD_PUT;
  const UINT32 uriLen = requestURI != nullptr ? static_cast<UINT32>(std::strlen(requestURI)) : 0;
  const EncodedData uriLenField = WspLEncodeUintvar(uriLen);
  UINT32 headersLen = 0;
  UINT8* encoded = WspLEncodeHeader(headers, &headersLen, withBody ? TRUE : FALSE);
  const EncodedData headersLenField = WspLEncodeUintvar(headersLen);
  const UINT32 bodyLen = (withBody && pRequestBody != nullptr) ? requestBodyLen : 0;

  WspPduPart parts[WSP_BUILD_MAX_PARTS];
  UINT32 n = 0;
  if (fTId) parts[n++] = {&tId, 1};
  parts[n++] = {&method, 1};
  parts[n++] = {uriLenField.data, uriLenField.length};
  if (withBody) parts[n++] = {headersLenField.data, headersLenField.length};
  parts[n++] = {reinterpret_cast<const UINT8*>(requestURI), uriLen};
  parts[n++] = {encoded, headersLen};
  parts[n++] = {pRequestBody, bodyLen};
  EncodedPData pdu = __WspPlaceParts(parts, n);
  if (encoded != nullptr) MemFree(encoded);
  return pdu;
}

EncodedPData WspLEncodeMethodReplyPDU(UINT8 status, const char* headers, UINT8* pUserData,
                                      UINT32 length, UINT8 tId, BOOL fTId) {
  const UINT8 type = WSP_PDUREPLY_TYPE;
  UINT32 headersLen = 0;
  UINT8* encoded = WspLEncodeHeader(headers, &headersLen, TRUE);
  const EncodedData headersLenField = WspLEncodeUintvar(headersLen);
  WspPduPart parts[WSP_BUILD_MAX_PARTS];
  UINT32 n = 0;
  if (fTId) parts[n++] = {&tId, 1};
  parts[n++] = {&type, 1};
  parts[n++] = {&status, 1};
  parts[n++] = {headersLenField.data, headersLenField.length};
  parts[n++] = {encoded, headersLen};
  parts[n++] = {pUserData, pUserData != nullptr ? length : 0};
  EncodedPData pdu = __WspPlaceParts(parts, n);
  if (encoded != nullptr) MemFree(encoded);
  if (pUserData != nullptr) MemFree(pUserData);
  return pdu;
}
