// The multipart body codec of the session layer, offered to the users
// through the service table: a linked list of parts, each with its header
// text and body, to and from the multipart form (the number of parts, then
// per part the headers length, the data length, the headers with the
// content type first and the data).
#include <cstring>

#include "MemMgr.h"
#include "WspHeader.h"

namespace {

// Converts between a linked list of parts and one contiguous multipart body. The encoder walks the
// list three times: to count and check, to encode the headers and add up the size, and to write
// into a block of exactly that size. The decoder reads with a single cursor that never passes the
// data, and gives up the whole list at the first bad entry. Both return heap memory that passes to
// the caller.
constexpr UINT32 WSP_MP_DEBUG_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_WSP);
constexpr UINT32 WSP_MP_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_WSP);
// The handles the header decoder is given for multipart headers: no
// session, no transaction.
constexpr INT32 WSP_MP_SESSION = 255;
constexpr INT32 WSP_MP_TRANSACTION = 71;

// Takes pNext before the entry is freed. It also accepts null and partly filled entries, as the
// decoder's error paths need.
void __WspMpFreeList(MultipartEntry* first) {
  while (first != nullptr) {
    MultipartEntry* next = first->pNext;
    if (first->headers != nullptr) MemFree(first->headers);
    if (first->pData != nullptr) MemFree(first->pData);
    MemFree(first);
    first = next;
  }
}

void __WspMpPut(UINT8* out, UINT32* pAt, const UINT8* p, UINT32 n) {
  if (n != 0) std::memcpy(out + *pAt, p, n);
  *pAt += n;
}

}  // namespace

// An empty list is valid and gives a single octet 0. One part with 1 byte of encoded headers and 3
// bytes of data takes 1 + 1 + 1 + 1 + 3 = 7 bytes.
UINT8* WspSEncodeMultipart(const MultipartEntry* first, UINT32* pEncodedLen) {
  if (pEncodedLen != nullptr) *pEncodedLen = 0;
  UINT32 count = 0;
  for (const MultipartEntry* e = first; e != nullptr; e = e->pNext) {
    // The limit must hold before the next pass, because the header arrays have
    // WSP_MULTIPART_MAX_ENTRY places and are indexed by part.
    if (++count > WSP_MULTIPART_MAX_ENTRY) {
      SysDebugPrintf(WSP_MP_DEBUG_ERR, "WspSEncodeMultipart: more than %u entries\n",
                     static_cast<unsigned>(WSP_MULTIPART_MAX_ENTRY));
      return nullptr;
    }
    if (e->dataLen != 0 && e->pData == nullptr) return nullptr;
  }
  UINT8* headers[WSP_MULTIPART_MAX_ENTRY] = {};
  UINT32 headersLen[WSP_MULTIPART_MAX_ENTRY] = {};
  const EncodedData countField = WspLEncodeUintvar(count);
  // Summed in 64 bits, because part sizes can add up past 32 bits: two parts of 0x80000000 bytes
  // would wrap to a tiny allocation. Such a total gives a null result instead.
  UINT64 total = countField.length;
  UINT32 i = 0;
  for (const MultipartEntry* e = first; e != nullptr; e = e->pNext, ++i) {
    headers[i] = WspLEncodeHeader(e->headers, &headersLen[i], TRUE);
    total += WspLEncodeUintvar(headersLen[i]).length + WspLEncodeUintvar(e->dataLen).length +
             headersLen[i] + e->dataLen;
  }
  UINT8* out = nullptr;
  if (total <= 0xFFFFFFFFull) out = static_cast<UINT8*>(WspLMemAlloc(static_cast<UINT32>(total)));
  if (out != nullptr) {
    UINT32 at = 0;
    __WspMpPut(out, &at, countField.data, countField.length);
    i = 0;
    for (const MultipartEntry* e = first; e != nullptr; e = e->pNext, ++i) {
      const EncodedData hl = WspLEncodeUintvar(headersLen[i]);
      const EncodedData dl = WspLEncodeUintvar(e->dataLen);
      __WspMpPut(out, &at, hl.data, hl.length);
      __WspMpPut(out, &at, dl.data, dl.length);
      __WspMpPut(out, &at, headers[i], headersLen[i]);
      __WspMpPut(out, &at, e->pData, e->dataLen);
    }
    if (pEncodedLen != nullptr) *pEncodedLen = at;
  }
  // Runs on success and failure alike, as the encoded headers are only intermediate copies.
  for (UINT32 k = 0; k < count; ++k)
    if (headers[k] != nullptr) MemFree(headers[k]);
  return out;
}

// Null stands for malformed data and lack of memory, but also for a valid count of 0. Bytes after
// the last counted part are ignored.
MultipartEntry* WspSDecodeMultipart(const UINT8* multipartData, UINT32 dataLen) {
  if (multipartData == nullptr || dataLen == 0) return nullptr;
  UINT32 cur = 0;
  UINT32 count = 0;
  if (!WspLRetriveUintvarBounded(multipartData, dataLen, &cur, &count)) return nullptr;
  MultipartEntry* first = nullptr;
  MultipartEntry** link = &first;
  // A huge count cannot keep the loop going, since each part uses at least two length octets and
  // the first read past the data ends it.
  for (UINT32 i = 0; i < count; ++i) {
    UINT32 headersLen = 0;
    UINT32 bodyLen = 0;
    // The lengths are compared with what remains, not added to the cursor, so large values cannot
    // wrap. With 20 bytes, cur at 3 and headersLen 5, the body may have at most 12.
    if (!WspLRetriveUintvarBounded(multipartData, dataLen, &cur, &headersLen) ||
        !WspLRetriveUintvarBounded(multipartData, dataLen, &cur, &bodyLen) ||
        headersLen > dataLen - cur || bodyLen > dataLen - cur - headersLen) {
      SysDebugPrintf(WSP_MP_DEBUG_ERR, "WspSDecodeMultipart: entry %u runs past the body\n",
                     static_cast<unsigned>(i));
      __WspMpFreeList(first);
      return nullptr;
    }
    auto* e = static_cast<MultipartEntry*>(WspLMemAlloc(sizeof(MultipartEntry)));
    if (e == nullptr) {
      __WspMpFreeList(first);
      return nullptr;
    }
    // Zeroing comes before linking, so that a failure further down frees a well-formed list with
    // null for whatever is not yet filled.
    std::memset(e, 0, sizeof *e);
    *link = e;
    link = &e->pNext;
    if (headersLen != 0) {
      e->headers = WspLDecodeHeader(multipartData + cur, headersLen, WSP_MP_SESSION,
                                    WSP_MP_TRANSACTION, 0, TRUE);
      if (e->headers == nullptr) {
        SysDebugPrintf(WSP_MP_DEBUG_ERR, "WspSDecodeMultipart: headers of entry %u\n",
                       static_cast<unsigned>(i));
        __WspMpFreeList(first);
        return nullptr;
      }
    }
    cur += headersLen;
    if (bodyLen == 0) {
      SysDebugPrintf(WSP_MP_DEBUG_INFO, "WspSDecodeMultipart: Body size is 0 \n");
    } else {
      e->pData = static_cast<UINT8*>(WspLMemAlloc(bodyLen));
      if (e->pData == nullptr) {
        __WspMpFreeList(first);
        return nullptr;
      }
      std::memcpy(e->pData, multipartData + cur, bodyLen);
      e->dataLen = bodyLen;
    }
    cur += bodyLen;
  }
  return first;
}
