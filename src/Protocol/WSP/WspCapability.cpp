// Session capabilities: the default record and the two session records,
// the encoding of a client's offer for the Connect PDU (which also lowers
// the requested values to the defaults), the decoding of the server's
// answer into the session's negotiated values, and the copies of the
// default that users read and replace.
//
// On the wire every capability is its length (uintvar, counting the
// identifier and the value), the identifier octet 0x80 | id and the value.
#include <cstring>

#include "MemMgr.h"
#include "WspSession.h"

Capabilities capabilities[WSP_MAX_SESSION];
Capabilities defCapability;

namespace {

constexpr UINT32 WSP_CAPA_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_WSP);
constexpr UINT32 WSP_CAPA_BLOCK = 255;  // first size of the offer's block
constexpr UINT8 WSP_ADDR_BEARER_FLAG = 0x80;
constexpr UINT8 WSP_ADDR_PORT_FLAG = 0x40;
constexpr UINT8 WSP_ADDR_LEN_MASK = 0x3F;

// A text of length characters in a new block with its NUL; NULL for none.
char* __WspCapaCopyText(const char* text, UINT32 length) {
  if (length == 0 || text == nullptr) return nullptr;
  char* copy = static_cast<char*>(WspLMemAlloc(length + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

void __WspCapaFreeText(char** pText, UINT32* pLength) {
  if (*pLength != 0 && *pText != nullptr) MemFree(*pText);
  *pText = nullptr;
  *pLength = 0;
}

// The three texts a record owns.
void __WspCapaFreeTexts(Capabilities* c) {
  __WspCapaFreeText(&c->pAddressAliases, &c->addressAliasesLen);
  __WspCapaFreeText(&c->pHeaderCodePage, &c->headerCodePageLen);
  __WspCapaFreeText(&c->pExtendedMethod, &c->extendedMethodLen);
}

// The offer being built: a heap block that grows as capabilities go in.
struct WspCapaOut {
  UINT8* data;
  UINT32 length;
  UINT32 size;
  bool failed;
};

bool __WspCapaRoom(WspCapaOut* out, UINT32 n) {
  if (out->failed) return false;
  if (out->length + n <= out->size) return true;
  UINT32 grown = out->size * 2;
  while (grown < out->length + n) grown *= 2;
  auto* bigger = static_cast<UINT8*>(WspLMemAlloc(grown));
  if (bigger == nullptr) {
    out->failed = true;
    return false;
  }
  std::memcpy(bigger, out->data, out->length);
  MemFree(out->data);
  out->data = bigger;
  out->size = grown;
  return true;
}

void __WspCapaPut(WspCapaOut* out, const UINT8* p, UINT32 n) {
  if (!__WspCapaRoom(out, n)) return;
  std::memcpy(out->data + out->length, p, n);
  out->length += n;
}

// One capability: its length, its identifier and the value.
void __WspCapaPutCapability(WspCapaOut* out, UINT8 id, const UINT8* value, UINT32 valueLen) {
  const EncodedData len = WspLEncodeUintvar(valueLen + 1);
  const UINT8 ident = static_cast<UINT8>(0x80 | id);
  __WspCapaPut(out, len.data, len.length);
  __WspCapaPut(out, &ident, 1);
  __WspCapaPut(out, value, valueLen);
}

// The smaller of the requested and the default value, which the requested
// one is lowered to.
template <typename T>
T __WspCapaLower(T* pRequested, T def) {
  if (*pRequested > def) *pRequested = def;
  return *pRequested;
}

void __WspCapaPutByte(WspCapaOut* out, UINT8 id, UINT8 value) {
  __WspCapaPutCapability(out, id, &value, 1);
}

void __WspCapaPutUintvar(WspCapaOut* out, UINT8 id, UINT32 value) {
  const EncodedData v = WspLEncodeUintvar(value);
  __WspCapaPutCapability(out, id, v.data, v.length);
}

// The next entry of a "name code " list: *pName/*pNameLen the name, *pCode
// the code character. FALSE at the end of the list.
bool __WspCapaNextEntry(const char** pCur, const char* end, const char** pName, UINT32* pNameLen,
                        UINT8* pCode) {
  const char* p = *pCur;
  while (p < end && *p == ' ') ++p;
  if (p >= end) return false;
  const char* name = p;
  while (p < end && *p != ' ') ++p;
  if (p + 1 >= end) return false;  // no code after the name
  *pName = name;
  *pNameLen = static_cast<UINT32>(p - name);
  *pCode = static_cast<UINT8>(p[1]);
  *pCur = p + 2;
  return true;
}

}  // namespace

// ---- The per-capability encoders ------------------------------------------

namespace {

void WspLEncodeCapaAliases(WspCapaOut* out, SessionHandle sessionHandle, const Capabilities* c) {
  if (c->addressAliasesLen == 0 || c->pAddressAliases == nullptr) return;
  char* text = __WspCapaCopyText(c->pAddressAliases, c->addressAliasesLen);
  if (text == nullptr) {
    out->failed = true;
    return;
  }
  const Port clientPort = sessionState[sessionHandle].clientSocket.port;
  // Up to 9 octets per address: flags and length, bearer, port, address.
  const UINT32 room = (c->addressAliasesLen / 2 + 1) * 9;
  auto* value = static_cast<UINT8*>(WspLMemAlloc(room));
  if (value == nullptr) {
    out->failed = true;
    MemFree(text);
    return;
  }
  UINT32 n = 0;
  for (char *save = nullptr, *tok = strtok_r(text, " ", &save); tok != nullptr;
       tok = strtok_r(nullptr, " ", &save)) {
    const Socket s = WspLGetAddrPort(tok);
    if (s.type != ANY_ANY_IPV4 || (s.address.ipv4 == 0 && s.port == 0)) {
      SysDebugPrintf(WSP_CAPA_DEBUG_ERR, "WspLEncodeCapaAliases: %s is no address\n", tok);
      continue;
    }
    const bool withPort = s.port != clientPort;
    value[n++] =
        withPort ? (WSP_ADDR_BEARER_FLAG | WSP_ADDR_PORT_FLAG | 4) : (WSP_ADDR_BEARER_FLAG | 4);
    value[n++] = ANY_ANY_IPV4;
    if (withPort) {
      value[n++] = static_cast<UINT8>(s.port >> 8);
      value[n++] = static_cast<UINT8>(s.port);
    }
    for (int shift = 24; shift >= 0; shift -= 8)
      value[n++] = static_cast<UINT8>(s.address.ipv4 >> shift);
  }
  if (n != 0) __WspCapaPutCapability(out, WSP_CAPABILITY_ALIASES_ID, value, n);
  MemFree(value);
  MemFree(text);
}

void WspLEncodeCapaMOMR(WspCapaOut* out, Capabilities* c) {
  __WspCapaPutByte(out, WSP_CAPABILITY_MOMR_ID, __WspCapaLower(&c->MOMR, defCapability.MOMR));
}

void WspLEncodeCapaMOPR(WspCapaOut* out, Capabilities* c) {
  __WspCapaPutByte(out, WSP_CAPABILITY_MOPR_ID, __WspCapaLower(&c->MOPR, defCapability.MOPR));
}

void WspLEncodeCapaServerSDUSize(WspCapaOut* out, Capabilities* c) {
  __WspCapaPutUintvar(out, WSP_CAPABILITY_SERVER_SDU_SIZE_ID,
                      __WspCapaLower(&c->serverSDUSize, defCapability.serverSDUSize));
}

void WspLEncodeCapaClientSDUSize(WspCapaOut* out, Capabilities* c) {
  __WspCapaPutUintvar(out, WSP_CAPABILITY_CLIENT_SDU_SIZE_ID,
                      __WspCapaLower(&c->clientSDUSize, defCapability.clientSDUSize));
}

void WspLEncodeCapaOptionsFlag(WspCapaOut* out, Capabilities* c) {
  __WspCapaPutByte(out, WSP_CAPABILITY_PROTOCOL_OPTIONS_ID,
                   static_cast<UINT8>(c->protocolOptions & defCapability.protocolOptions));
  // The four option bits are all a session can hold.
  c->protocolOptions &= 0xF0;
}

// Extended methods and header code pages: per entry the code octet, then
// (withNames) the name and its NUL.
void __WspCapaPutCodeList(WspCapaOut* out, UINT8 id, const char* text, UINT32 length,
                          bool withNames) {
  if (length == 0 || text == nullptr) return;
  auto* value = static_cast<UINT8*>(WspLMemAlloc(length + 1));
  if (value == nullptr) {
    out->failed = true;
    return;
  }
  UINT32 n = 0;
  const char* cur = text;
  const char* name = nullptr;
  UINT32 nameLen = 0;
  UINT8 code = 0;
  while (__WspCapaNextEntry(&cur, text + length, &name, &nameLen, &code)) {
    value[n++] = code;
    if (withNames) {
      std::memcpy(value + n, name, nameLen);
      n += nameLen;
      value[n++] = 0;
    }
  }
  if (n != 0) __WspCapaPutCapability(out, id, value, n);
  MemFree(value);
}

void WspLEncodeCapaExtendedMethod(WspCapaOut* out, const Capabilities* c, bool withNames) {
  __WspCapaPutCodeList(out, WSP_CAPABILITY_EXTENDED_METHODS_ID, c->pExtendedMethod,
                       c->extendedMethodLen, withNames);
}

void WspLEncodeCapaHeaderCodePage(WspCapaOut* out, const Capabilities* c, bool withNames) {
  __WspCapaPutCodeList(out, WSP_CAPABILITY_HEADER_CODE_PAGES_ID, c->pHeaderCodePage,
                       c->headerCodePageLen, withNames);
}

bool __WspCapaSameText(const char* a, UINT32 aLen, const char* b, UINT32 bLen) {
  if (aLen != bLen) return false;
  return aLen == 0 || (a != nullptr && b != nullptr && std::memcmp(a, b, aLen) == 0);
}

// A server's offer: only what differs from the session's record.
void __WspCapaServerOffer(WspCapaOut* out, SessionHandle sessionHandle, const Capabilities* c) {
  const Capabilities& s = capabilities[sessionHandle];
  if (!__WspCapaSameText(c->pAddressAliases, c->addressAliasesLen, s.pAddressAliases,
                         s.addressAliasesLen))
    WspLEncodeCapaAliases(out, sessionHandle, c);
  if (c->MOMR != s.MOMR) __WspCapaPutByte(out, WSP_CAPABILITY_MOMR_ID, c->MOMR);
  if (c->MOPR != s.MOPR) __WspCapaPutByte(out, WSP_CAPABILITY_MOPR_ID, c->MOPR);
  if (c->serverSDUSize != s.serverSDUSize)
    __WspCapaPutUintvar(out, WSP_CAPABILITY_SERVER_SDU_SIZE_ID, c->serverSDUSize);
  if (c->clientSDUSize != s.clientSDUSize)
    __WspCapaPutUintvar(out, WSP_CAPABILITY_CLIENT_SDU_SIZE_ID, c->clientSDUSize);
  if (c->protocolOptions != s.protocolOptions)
    __WspCapaPutByte(out, WSP_CAPABILITY_PROTOCOL_OPTIONS_ID, c->protocolOptions);
  if (!__WspCapaSameText(c->pExtendedMethod, c->extendedMethodLen, s.pExtendedMethod,
                         s.extendedMethodLen))
    WspLEncodeCapaExtendedMethod(out, c, false);
  if (!__WspCapaSameText(c->pHeaderCodePage, c->headerCodePageLen, s.pHeaderCodePage,
                         s.headerCodePageLen))
    WspLEncodeCapaHeaderCodePage(out, c, false);
}

// ---- Decoding the answer ----------------------------------------------------

// A uintvar that fills the whole value.
bool __WspCapaValueUintvar(const UINT8* value, UINT32 valueLen, UINT32* pValue) {
  UINT32 cur = 0;
  return WspLRetriveUintvarBounded(value, valueLen, &cur, pValue) && cur == valueLen;
}

// (code octet, NUL-terminated name) pairs as "name code " entries in a new
// text; *pText NULL for an empty list. FALSE for a malformed list or when
// the heap has no room.
bool __WspCapaDecodeCodeList(const UINT8* value, UINT32 valueLen, char** pText, UINT32* pTextLen) {
  *pText = nullptr;
  *pTextLen = 0;
  // A pair of a code and a name of n characters becomes n + 3 characters.
  UINT32 need = 0;
  for (UINT32 cur = 0; cur < valueLen;) {
    if (valueLen - cur < 2) return false;  // no room for a name's NUL
    const UINT8* name = value + cur + 1;
    const void* nul = std::memchr(name, 0, valueLen - cur - 1);
    if (nul == nullptr) return false;
    const UINT32 nameLen = static_cast<UINT32>(static_cast<const UINT8*>(nul) - name);
    need += nameLen + 3;
    cur += nameLen + 2;
  }
  if (need == 0) return true;
  char* text = static_cast<char*>(WspLMemAlloc(need + 1));
  if (text == nullptr) return false;
  UINT32 n = 0;
  for (UINT32 cur = 0; cur < valueLen;) {
    const UINT8 code = value[cur];
    const char* name = reinterpret_cast<const char*>(value + cur + 1);
    const UINT32 nameLen = static_cast<UINT32>(std::strlen(name));
    std::memcpy(text + n, name, nameLen);
    n += nameLen;
    text[n++] = ' ';
    text[n++] = static_cast<char>(code);
    text[n++] = ' ';
    cur += nameLen + 2;
  }
  text[n] = '\0';
  *pText = text;
  *pTextLen = n;
  return true;
}

// The addresses of an aliases capability as "a.b.c.d:port" texts joined by
// a blank. An address without a port has the session's own client port
// (the offer leaves it out exactly then); addresses of another bearer or
// shorter than IPv4 are skipped.
bool __WspCapaDecodeAliases(SessionHandle sessionHandle, const UINT8* value, UINT32 valueLen,
                            char** pText, UINT32* pTextLen) {
  *pText = nullptr;
  *pTextLen = 0;
  // "255.255.255.255:65535" and a blank for every 5 octets at least.
  const UINT32 need = (valueLen / 5 + 1) * 22 + 1;
  char* text = static_cast<char*>(WspLMemAlloc(need));
  if (text == nullptr) return false;
  UINT32 n = 0;
  for (UINT32 cur = 0; cur < valueLen;) {
    const UINT8 flags = value[cur];
    const UINT32 addrLen = flags & WSP_ADDR_LEN_MASK;
    const UINT32 bearerLen = (flags & WSP_ADDR_BEARER_FLAG) ? 1 : 0;
    const UINT32 portLen = (flags & WSP_ADDR_PORT_FLAG) ? 2 : 0;
    const UINT32 entryLen = 1 + bearerLen + portLen + addrLen;
    if (entryLen > valueLen - cur) {
      MemFree(text);
      return false;
    }
    const UINT8* e = value + cur + 1;
    const UINT8 bearer = bearerLen != 0 ? e[0] : static_cast<UINT8>(ANY_ANY_IPV4);
    Port port = sessionState[sessionHandle].clientSocket.port;
    if (portLen != 0) port = static_cast<Port>((e[bearerLen] << 8) | e[bearerLen + 1]);
    const UINT8* a = e + bearerLen + portLen;
    if (bearer == ANY_ANY_IPV4 && addrLen >= 4) {
      Socket s = {};
      s.type = ANY_ANY_IPV4;
      s.address.ipv4 = (static_cast<UINT32>(a[0]) << 24) | (static_cast<UINT32>(a[1]) << 16) |
                       (static_cast<UINT32>(a[2]) << 8) | a[3];
      s.port = port;
      char* one = WspLMakeAddress(&s);
      if (one == nullptr) {
        MemFree(text);
        return false;
      }
      if (n != 0) text[n++] = ' ';
      const UINT32 len = static_cast<UINT32>(std::strlen(one));
      std::memcpy(text + n, one, len);
      n += len;
      MemFree(one);
    }
    cur += entryLen;
  }
  text[n] = '\0';
  if (n == 0) {
    MemFree(text);
    return true;
  }
  *pText = text;
  *pTextLen = n;
  return true;
}

// Replaces one text of the record when the new one could be built.
void __WspCapaReplaceText(char** pText, UINT32* pLength, bool built, char* text, UINT32 length) {
  if (!built) return;
  __WspCapaFreeText(pText, pLength);
  *pText = text;
  *pLength = length;
}

}  // namespace

void WspLSetDefaultCapability() {
  __WspCapaFreeTexts(&defCapability);
  defCapability.MOPR = WSP_DEF_MOPR;
  defCapability.MOMR = WSP_DEF_MOMR;
  defCapability.protocolOptions = WSP_DEF_PROTOCOL_OPTIONS;
  defCapability.serverSDUSize = WSP_DEF_SERVER_SDU_SIZE;
  defCapability.clientSDUSize = WSP_DEF_CLIENT_SDU_SIZE;
}

void ClearCapability(UINT32 iCapability) {
  if (iCapability >= WSP_MAX_SESSION) return;
  __WspCapaFreeTexts(&capabilities[iCapability]);
}

EncodedPData WspLEncodeCapability(SessionHandle sessionHandle, BOOL isServer,
                                  Capabilities* pRequestedCapabilities) {
  EncodedPData result = {nullptr, 0};
  if (!WspLCheckParam(sessionHandle) || pRequestedCapabilities == nullptr) return result;
  WspCapaOut out = {static_cast<UINT8*>(WspLMemAlloc(WSP_CAPA_BLOCK)), 0, WSP_CAPA_BLOCK, false};
  if (out.data == nullptr) return result;
  Capabilities* c = pRequestedCapabilities;
  if (isServer) {
    __WspCapaServerOffer(&out, sessionHandle, c);
  } else {
    WspLEncodeCapaAliases(&out, sessionHandle, c);
    WspLEncodeCapaMOMR(&out, c);
    WspLEncodeCapaMOPR(&out, c);
    WspLEncodeCapaServerSDUSize(&out, c);
    WspLEncodeCapaClientSDUSize(&out, c);
    WspLEncodeCapaOptionsFlag(&out, c);
    WspLEncodeCapaExtendedMethod(&out, c, true);
    WspLEncodeCapaHeaderCodePage(&out, c, true);
  }
  if (out.failed) {
    MemFree(out.data);
    return result;
  }
  result.data = out.data;
  result.length = out.length;
  return result;
}

Capabilities WspLDecodeCapability(SessionHandle sessionHandle, BOOL isServer,
                                  const UINT8* encodedCapability, UINT32 encodedCapabilityLen) {
  (void)isServer;
  if (!WspLCheckParam(sessionHandle)) return Capabilities{};
  Capabilities& c = capabilities[sessionHandle];
  if (encodedCapability == nullptr) return c;
  UINT32 cur = 0;
  while (cur < encodedCapabilityLen) {
    UINT32 capLen = 0;
    if (!WspLRetriveUintvarBounded(encodedCapability, encodedCapabilityLen, &cur, &capLen) ||
        capLen > encodedCapabilityLen - cur) {
      SysDebugPrintf(WSP_CAPA_DEBUG_ERR, "WspLDecodeCapability: capability runs past at %u\n",
                     static_cast<unsigned>(cur));
      break;
    }
    const UINT8* cap = encodedCapability + cur;
    cur += capLen;
    // A capability named by a text identifier is not one of ours.
    if (capLen == 0 || (cap[0] & 0x80) == 0) continue;
    const UINT8 id = cap[0] & 0x7F;
    const UINT8* value = cap + 1;
    const UINT32 valueLen = capLen - 1;
    UINT32 v = 0;
    char* text = nullptr;
    UINT32 textLen = 0;
    switch (id) {
      case WSP_CAPABILITY_CLIENT_SDU_SIZE_ID:
        if (__WspCapaValueUintvar(value, valueLen, &v) && v < defCapability.clientSDUSize)
          c.clientSDUSize = v;
        break;
      case WSP_CAPABILITY_SERVER_SDU_SIZE_ID:
        if (__WspCapaValueUintvar(value, valueLen, &v) && v < defCapability.serverSDUSize)
          c.serverSDUSize = v;
        break;
      case WSP_CAPABILITY_PROTOCOL_OPTIONS_ID:
        if (valueLen >= 1) c.protocolOptions &= value[0];
        break;
      // The two counts are one octet each, as the offer sends them.
      case WSP_CAPABILITY_MOMR_ID:
        if (valueLen == 1 && value[0] < defCapability.MOMR) c.MOMR = value[0];
        break;
      case WSP_CAPABILITY_MOPR_ID:
        if (valueLen == 1 && value[0] < defCapability.MOPR) c.MOPR = value[0];
        break;
      case WSP_CAPABILITY_EXTENDED_METHODS_ID: {
        const bool built = __WspCapaDecodeCodeList(value, valueLen, &text, &textLen);
        __WspCapaReplaceText(&c.pExtendedMethod, &c.extendedMethodLen, built, text, textLen);
        break;
      }
      case WSP_CAPABILITY_HEADER_CODE_PAGES_ID: {
        const bool built = __WspCapaDecodeCodeList(value, valueLen, &text, &textLen);
        __WspCapaReplaceText(&c.pHeaderCodePage, &c.headerCodePageLen, built, text, textLen);
        break;
      }
      case WSP_CAPABILITY_ALIASES_ID: {
        const bool built = __WspCapaDecodeAliases(sessionHandle, value, valueLen, &text, &textLen);
        __WspCapaReplaceText(&c.pAddressAliases, &c.addressAliasesLen, built, text, textLen);
        break;
      }
      default:  // identifiers of later versions
        break;
    }
  }
  return c;
}

Capabilities* WspSGetDefCapability() {
  auto* copy = static_cast<Capabilities*>(WspLMemAlloc(sizeof(Capabilities)));
  if (copy == nullptr) return nullptr;
  *copy = defCapability;
  copy->pAddressAliases =
      __WspCapaCopyText(defCapability.pAddressAliases, defCapability.addressAliasesLen);
  copy->pHeaderCodePage =
      __WspCapaCopyText(defCapability.pHeaderCodePage, defCapability.headerCodePageLen);
  copy->pExtendedMethod =
      __WspCapaCopyText(defCapability.pExtendedMethod, defCapability.extendedMethodLen);
  if ((copy->addressAliasesLen != 0 && copy->pAddressAliases == nullptr) ||
      (copy->headerCodePageLen != 0 && copy->pHeaderCodePage == nullptr) ||
      (copy->extendedMethodLen != 0 && copy->pExtendedMethod == nullptr)) {
    if (copy->pAddressAliases != nullptr) MemFree(copy->pAddressAliases);
    if (copy->pHeaderCodePage != nullptr) MemFree(copy->pHeaderCodePage);
    if (copy->pExtendedMethod != nullptr) MemFree(copy->pExtendedMethod);
    MemFree(copy);
    return nullptr;
  }
  return copy;
}

void WspSSetDefCapability(const Capabilities* pCapa) {
  if (pCapa == nullptr) return;
  __WspCapaFreeTexts(&defCapability);
  defCapability = *pCapa;
}
