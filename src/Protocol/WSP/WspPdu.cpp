// PDU placement, the uintvar codec, address strings and the redirect
// address list of the session layer.
#include "WspPdu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MemMgr.h"

namespace {

// Turns numbers and transport addresses into wire or text form and back, and places PDUs in send
// buffers. The string parsers work on a zeroed socket and fill it only when every field has
// passed, so a failed parse never shows as a half-filled address. Received data goes through
// readers that compare each length with the bytes left. This table holds the weight of each
// uintvar octet counted from the last, the powers of 128.
constexpr UINT32 wspUintvarDecodeTable[WSP_UINTVAR_MAX_OCTETS] = {1, 128, 16384, 2097152,
                                                                  268435456};

constexpr UINT32 WSP_IPV4_TEXT_SIZE = 22;    // "255.255.255.255:65535" and NUL
constexpr UINT32 WSP_MSISDN_TEXT_SIZE = 57;  // number, ':', port and NUL
constexpr UINT32 WSP_ADDR_LIST_START = 255;  // first block of a redirect list

constexpr UINT32 WSP_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_WSP);

// A decimal number of 1 to maxDigits digits that ends at end; FALSE for an
// empty field, other characters or a value above maxValue.
BOOL __WspParseDecimal(const char* p, const char* end, int maxDigits, UINT32 maxValue,
                       UINT32* pValue) {
  // The digit limit also protects the sum: callers allow at most 5 digits, so v reaches 99999 at
  // most before it is compared with maxValue.
  if (p == end || end - p > maxDigits) return FALSE;
  UINT32 v = 0;
  for (; p < end; ++p) {
    if (*p < '0' || *p > '9') return FALSE;
    v = v * 10 + static_cast<UINT32>(*p - '0');
  }
  if (v > maxValue) return FALSE;
  *pValue = v;
  return TRUE;
}

// The whole rest of the string must be the number, so "80/x" and an empty port both fail, as does
// 70000.
BOOL __WspParsePort(const char* p, Port* pPort) {
  UINT32 v = 0;
  if (!__WspParseDecimal(p, p + std::strlen(p), 5, 0xFFFF, &v)) return FALSE;
  *pPort = static_cast<Port>(v);
  return TRUE;
}

bool __WspIsIpv4Bearer(ProtoNBA type) {
  // The range test relies on the order of the ProtoNBA values: whatever lies between
  // IS95CDMA_CSD_IPV4 and PDC_PACKET_IPV4 counts as IPv4.
  return type == ANY_ANY_IPV4 || (type >= IS95CDMA_CSD_IPV4 && type <= PDC_PACKET_IPV4) ||
         type == IDEN_CSD_IPV4 || type == IDEN_PACKET_IPV4 || type == PHS_CSD_IPV4 ||
         type == TETRA_PACKET_IPV4;
}

void __WspFormatIpv4(char* out, UINT32 size, IPV4Addr a, Port port) {
  std::snprintf(out, size, "%u.%u.%u.%u:%u", static_cast<unsigned>(a >> 24),
                static_cast<unsigned>((a >> 16) & 0xFF), static_cast<unsigned>((a >> 8) & 0xFF),
                static_cast<unsigned>(a & 0xFF), static_cast<unsigned>(port));
}

}  // namespace

void* WspLMemAlloc(UINT32 size) {
  void* p = MemAlloc(size);
  // The failure is reported, yet null is still returned, so callers must test the result.
  if (p == nullptr) WapFatalError(0, "WSP Memory Alloc Failed", 24);
  return p;
}

// ---- PDU placement ------------------------------------------------------

UINT8* WspLAllocateMemory(UINT32 length, BOOL* pMemType) {
  if (pMemType == nullptr || length == 0) return nullptr;
  if (length <= static_cast<UINT32>(WAP_BUFFER_SIZE)) {
    *pMemType = TRUE;
    // *pMemType is already TRUE if the pool turns out to be empty, so only the returned pointer
    // tells success.
    UINT8* buf = WapAllocateBuffer(&gWAPSendBuffersPool);
    if (buf == nullptr) return nullptr;
    return WspLGetStartPointer(buf, length);
  }
  *pMemType = FALSE;
  // Uses MemAlloc directly, so a failure here is not reported through WapFatalError.
  return static_cast<UINT8*>(MemAlloc(length));
}

// The PDU ends exactly at the end of the data area: 100 bytes start at WAP_BUFFER_SIZE - 100. A
// dataLength above WAP_BUFFER_SIZE would point in front of the buffer.
UINT8* WspLGetStartPointer(UINT8* current, UINT32 dataLength) {
  return current + WAP_BUFFER_SIZE - dataLength;
}

// ---- Uintvar ------------------------------------------------------------

EncodedData WspLEncodeUintvar(UINT32 integer) {
  EncodedData e;
  std::memset(&e, 0, sizeof e);
  UINT32 octets;
  if (integer < 0x80)
    octets = 1;
  else if (integer <= 0x3FFF)
    octets = 2;
  else if (integer <= 0x1FFFFF)
    octets = 3;
  else if (integer <= 0x8FFFFFF)
    octets = 4;
  else
    octets = 5;
  // Seven bits per octet, highest group first, with the top bit set on all but the last. For 300
  // the groups are 2 and 0x2C, which gives the octets 0x82 0x2C.
  for (UINT32 i = 0; i < octets; ++i) {
    UINT32 shift = 7 * (octets - 1 - i);
    UINT8 group = static_cast<UINT8>((integer >> shift) & 0x7F);
    e.data[i] = static_cast<UINT8>(i + 1 < octets ? group | 0x80 : group);
  }
  e.length = octets;
  return e;
}

UINT32 WspLDecodeUintvar(UINT32 length, const UINT8* data) {
  if (data == nullptr || length == 0 || length > static_cast<UINT32>(WSP_UINTVAR_MAX_OCTETS))
    return 0;
  UINT32 value = 0;
  // Works from the last octet back: 0x82 0x2C gives 44 * 1 + 2 * 128 = 300. The continuation bits
  // are masked off, so the length passed in decides alone where the value ends.
  for (UINT32 i = 0; i < length; ++i)
    value += static_cast<UINT32>(data[length - 1 - i] & 0x7F) * wspUintvarDecodeTable[i];
  return value;
}

// Has no data length to check against, so the caller must guarantee that the octets up to the end
// of the value can be read.
UINT32 WspLRetriveUintvarNDecode(const UINT8* sourceData, UINT32* pCurrentPointer) {
  const UINT8* p = sourceData + *pCurrentPointer;
  UINT32 length = 1;
  while (length < static_cast<UINT32>(WSP_UINTVAR_MAX_OCTETS) && (p[length - 1] & 0x80) != 0)
    ++length;
  *pCurrentPointer += length;
  return WspLDecodeUintvar(length, p);
}

BOOL WspLRetriveUintvarBounded(const UINT8* sourceData, UINT32 dataLen, UINT32* pCurrentPointer,
                               UINT32* pValue) {
  UINT32 cur = *pCurrentPointer;
  UINT32 length = 0;
  for (;;) {
    // Tested before each octet is read, so nothing at or beyond dataLen is touched.
    if (cur + length >= dataLen) return FALSE;  // runs past the data
    ++length;
    if ((sourceData[cur + length - 1] & 0x80) == 0) break;
    if (length == static_cast<UINT32>(WSP_UINTVAR_MAX_OCTETS)) return FALSE;  // too long
  }
  *pValue = WspLDecodeUintvar(length, sourceData + cur);
  *pCurrentPointer = cur + length;
  return TRUE;
}

// ---- Addresses ----------------------------------------------------------

Socket WspLGetAddrPort(const char* address) {
  Socket s;
  std::memset(&s, 0, sizeof s);
  if (address == nullptr) return s;
  const char* colon = std::strchr(address, ':');
  if (colon == nullptr) {
    SysDebugPrintf(WSP_DEBUG_ERR, "WspLGetAddrPort: Address conversion failed. No Port part.\n");
    return s;
  }
  IPV4Addr value = 0;
  const char* field = address;
  for (int i = 0; i < 4; ++i) {
    // The search for a dot stops at the colon, and the fourth field runs up to the colon. An
    // address with five fields therefore fails, because its fourth field would contain a dot.
    const char* end =
        i < 3 ? static_cast<const char*>(std::memchr(field, '.', colon - field)) : colon;
    if (end == nullptr) return s;  // fewer than four fields
    if (end - field > 4) {
      SysDebugPrintf(WSP_DEBUG_ERR,
                     "WspLGetAddrPort: Address conversion failed. IP part is more than 4.\n");
      return s;
    }
    // A field of up to four characters may carry leading zeros ("0010").
    UINT32 byte = 0;
    if (!__WspParseDecimal(field, end, 4, 255, &byte)) return s;
    value = (value << 8) | byte;
    field = end + 1;
  }
  Port port = 0;
  if (!__WspParsePort(colon + 1, &port)) return s;
  s.type = ANY_ANY_IPV4;
  s.address.ipv4 = value;
  s.port = port;
  return s;
}

Socket WspLGetMSISDNPort(const char* address) {
  Socket s;
  std::memset(&s, 0, sizeof s);
  if (address == nullptr) return s;
  const char* colon = std::strchr(address, ':');
  if (colon == nullptr) return s;
  // The number and its NUL must fit the address field.
  size_t n = static_cast<size_t>(colon - address);
  if (n >= sizeof s.address.msisdn) return s;
  Port port = 0;
  if (!__WspParsePort(colon + 1, &port)) return s;
  s.type = GSM_SMS_MSISDN;
  std::memcpy(s.address.msisdn, address, n);
  s.port = port;
  return s;
}

// WSP_RESULT_NO_ERROR says only that the bearer type is handled. Whether each string converted
// must be seen from the sockets, whose type is set only on success.
WspResult WspLMakeSendAddress(Socket* serverSocket, const char* serverAddr, Socket* clientSocket,
                              const char* clientAddr, ProtoNBA addressType) {
  if (serverSocket == nullptr || clientSocket == nullptr) return WSP_RESULT_WRONG_PARAM;
  if (WapIsMsisdnBearer(addressType)) {
    *serverSocket = WspLGetMSISDNPort(serverAddr);
    *clientSocket = WspLGetMSISDNPort(clientAddr);
    return WSP_RESULT_NO_ERROR;
  }
  if (__WspIsIpv4Bearer(addressType)) {
    *serverSocket = WspLGetAddrPort(serverAddr);
    *clientSocket = WspLGetAddrPort(clientAddr);
    return WSP_RESULT_NO_ERROR;
  }
  return WSP_RESULT_NOT_SUITABLE;
}

// Reads the IPv4 member whatever socket->type says, so the caller must pass an IPv4 socket.
char* WspLMakeAddress(const Socket* socket) {
  if (socket == nullptr) return nullptr;
  char* text = static_cast<char*>(WspLMemAlloc(WSP_IPV4_TEXT_SIZE));
  if (text == nullptr) return nullptr;
  __WspFormatIpv4(text, WSP_IPV4_TEXT_SIZE, socket->address.ipv4, socket->port);
  return text;
}

char* WspLMakeMSISDNAddress(const Socket* socket) {
  if (socket == nullptr) return nullptr;
  char* text = static_cast<char*>(WspLMemAlloc(WSP_MSISDN_TEXT_SIZE));
  if (text == nullptr) return nullptr;
  // The number is read only within its field, terminated or not.
  int n = static_cast<int>(strnlen(reinterpret_cast<const char*>(socket->address.msisdn),
                                   sizeof socket->address.msisdn));
  std::snprintf(text, WSP_MSISDN_TEXT_SIZE, "%.*s:%u", n,
                reinterpret_cast<const char*>(socket->address.msisdn),
                static_cast<unsigned>(socket->port));
  return text;
}

// An empty list gives an empty string, not null. A bad entry anywhere discards the entries already
// converted.
char* WspLDecodeAddr(const UINT8* pPDUTypeData, UINT32 dataLen) {
  if (pPDUTypeData == nullptr && dataLen != 0) return nullptr;
  UINT32 capacity = WSP_ADDR_LIST_START;
  char* text = static_cast<char*>(WspLMemAlloc(capacity));
  if (text == nullptr) return nullptr;
  text[0] = '\0';
  UINT32 used = 0;
  UINT32 cur = 0;
  while (cur < dataLen) {
    // Length octet, bearer type, two port octets, then the address.
    UINT32 addrLen = pPDUTypeData[cur] & 0x3F;
    // addrLen is at most 63 after the mask, so addrLen + 4 cannot wrap. An IPv4 entry takes 4 + 4
    // = 8 bytes; of a longer address only the first four octets are used and the rest is skipped.
    if (addrLen < 4 || dataLen - cur < addrLen + 4) {
      SysDebugPrintf(WSP_DEBUG_ERR, "WspLDecodeAddr: malformed address at %u.\n",
                     static_cast<unsigned>(cur));
      MemFree(text);
      return nullptr;
    }
    const UINT8* e = pPDUTypeData + cur;
    Port port = static_cast<Port>((e[2] << 8) | e[3]);
    IPV4Addr a = (static_cast<UINT32>(e[4]) << 24) | (static_cast<UINT32>(e[5]) << 16) |
                 (static_cast<UINT32>(e[6]) << 8) | e[7];
    char one[WSP_IPV4_TEXT_SIZE];
    __WspFormatIpv4(one, sizeof one, a, port);
    // Room for the old text, the separator unless this is the first address, the new text and the
    // NUL. With 13 characters present and 13 more to add, that is 13 + 2 + 13 + 1 = 29.
    UINT32 need = used + (used != 0 ? 2 : 0) + static_cast<UINT32>(std::strlen(one)) + 1;
    if (need > capacity) {
      UINT32 grown = capacity + addrLen + 3;
      // The growth step depends on the size of the wire address, not of its text, so it is raised
      // when the text needs more.
      if (grown < need) grown = need;
      char* bigger = static_cast<char*>(MemAlloc(grown));
      if (bigger == nullptr) {
        SysDebugPrintf(WSP_DEBUG_ERR, "WspLDecodeAddr:Mem Realloc failed\n");
        MemFree(text);
        return nullptr;
      }
      // One byte more than used, so that the NUL moves along.
      std::memcpy(bigger, text, used + 1);
      MemFree(text);
      text = bigger;
      capacity = grown;
    }
    if (used != 0) {
      std::memcpy(text + used, " ;", 2);
      used += 2;
    }
    std::memcpy(text + used, one, std::strlen(one) + 1);
    used += static_cast<UINT32>(std::strlen(one));
    cur += addrLen + 4;
  }
  return text;
}
