// The binary header codec of the session layer: the code tables shared by
// the encoder and the decoder, and the encoder that turns HTTP-style header
// text into well-known field codes and binary values. Only the default code
// page is produced.
#pragma once

#include "WapDef.h"
#include "WspPdu.h"

// ---- Tables -------------------------------------------------------------

constexpr UINT32 WSP_HEADER_FIELD_COUNT = 68;  // codes 0x00 to 0x43
constexpr UINT32 WSP_CONTENTS_TYPE_COUNT = 53;
constexpr UINT32 WSP_CHARSET_COUNT = 16;  // with the end row
constexpr UINT32 WSP_CHARSET_ENCODE_ROWS = 14;
constexpr UINT32 WSP_PARAMETER_COUNT = 15;
constexpr UINT32 WSP_CACHE_CONTROL_COUNT = 11;
constexpr UINT32 WSP_METHOD_COUNT = 7;

struct WspCodeName {
  const char* name;
  UINT16 code;
};

extern const char* const wspHeaderFieldName[WSP_HEADER_FIELD_COUNT];
extern const char* const wspContentsType[WSP_CONTENTS_TYPE_COUNT];
extern const WspCodeName wspCharset[WSP_CHARSET_COUNT];
extern const WspCodeName wspHeaderParameter[WSP_PARAMETER_COUNT];
extern const char* const wspCacheControl[WSP_CACHE_CONTROL_COUNT];
extern const WspCodeName wspMethodType[WSP_METHOD_COUNT];
// Languages: English names and two-letter codes with their numbers.
extern const WspCodeName wspLanguage[];
extern const UINT32 wspLanguageCount;
extern const char* const wspWeek[7];
extern const char* const wspWeekDay[7];
extern const char* const wspMonth[12];

// ---- Encoder ------------------------------------------------------------

// Encodes "Name: value" lines (CR LF separated) into a new heap block
// (MemFree) and sets *pEncodedLen. With fContentType TRUE a Content-Type
// value goes first without its field code; with FALSE it still goes first,
// with its code. NULL and length 0 for a NULL or empty text or when the
// heap has no room.
UINT8* WspLEncodeHeader(const char* headers, UINT32* pEncodedLen, BOOL fContentType);

// Value primitives. Texts longer than an EncodedData holds give length 0.
EncodedData WspLHeaderEncodeInteger(UINT32 value);
EncodedData WspLHeaderEncodeValueLength(UINT32 length);
EncodedData WspLHeaderEncodeVersion(const char* version);
EncodedData WspLHeaderEncodeQValue(const char* qvalue);
EncodedData WspLHeaderEncodeCharset(const char* charset);
EncodedData WspLHeaderEncodeParameter(const char* parameter);
// The code of a content type's first word (0x00 to 0x34); -1 when unknown.
INT32 WspLFindContentsType(const char* text);
// Seconds since 1970-01-01 00:00 of a date in RFC 1123, asctime or RFC 850
// form; 0 when the text holds none of them.
UINT32 wspLHeaderTimeStringToTime(const char* text);

// ---- Decoder ------------------------------------------------------------

// Content types of the registry after the well-known ones (code 255 ends
// the table), the unregistered ones with 16-bit codes, the push
// application ids, the security types of the SEC parameter and the
// content codings by token.
extern const WspCodeName wspExtendedContentsType[];
extern const WspCodeName wspUnregisterContentsType[3];
extern const WspCodeName wspHeaderApplId[18];
extern const char* const wspSecurityType[4];
extern const char* const wspEncodeMethod[3];

// The output form of decoded dates: 0 asctime order (the default), 1 RFC 850
// order, 2 RFC 1123 order; any other value gives empty dates.
WspResult WspSSetOutputDateType(UINT8 dateType);  // WSP_RESULT_NO_ERROR
UINT8 WspSGetOutputDateType();

// Decodes a binary header block into "Name: value" lines ended by CR LF, in
// a new heap text (MemFree). Consecutive fields with one code share a line,
// their values joined by ", ". contentsLength is the length of the body
// that follows (for Content-Range); with fContentType TRUE the block starts
// with a content-type value without its field code. NULL when a field code
// lies above the known ones, when a field or value runs past the block, or
// when the heap has no room. The handles only name the block to the
// exception hook.
char* WspLDecodeHeader(const UINT8* sEncodedHeader, UINT32 encodedHeaderLen, INT32 sessionHandle,
                       INT32 transactionId, UINT32 contentsLength, BOOL fContentType);
// The name of an extended content type's code; NULL when unknown.
const char* WspLExtendedDecodeType(UINT32 code);
// Called for fields without a decoding rule; it does nothing.
void WspLMakeDecodeException(INT32 sessionHandle, INT32 transactionId, UINT8 fieldCode,
                             const UINT8* fieldValue);

// Single-value decoders, each the rule the block decoder uses: the value
// starts at data (its first octet: a Short-integer, a length, a text) and
// lies within length octets; the result is a new heap text (MemFree), or
// NULL when the value runs past length, is not of the kind the decoder
// reads, or the heap has no room.
// A Short-integer or Long-integer (up to 4 octets) in decimal.
char* WspLHeaderDecodeInteger(const UINT8* data, UINT32 length);
// The length octets of an integer without its length octet: one octet
// gives its low 7 bits, more (up to 4) a big-endian number.
char* WspLHeaderDecodeIntegerByLength(const UINT8* data, UINT32 length);
// "charset=" and the charset's name by number, or its text.
char* WspLHeaderDecodeCharset(const UINT8* data, UINT32 length);
// A Q-value (uintvar) as "; q=0.5", "; q=0.11" or "; q=0.333".
char* WspLHeaderDecodeQValue(const UINT8* data, UINT32 length);
// A Version-value: "level=1.2" (or "level=1") from its octet, else its text.
char* WspLHeaderDecodeVersion(const UINT8* data, UINT32 length);
// One parameter, typed or untyped ("Name=value", "q=0.5", "charset=utf-8").
char* WspLHeaderDecodeParameter(const UINT8* data, UINT32 length);
// A Cache-Control value, an Authorization credential, a challenge.
char* WspLHeaderDecodeCacheControl(const UINT8* data, UINT32 length);
char* WspLHeaderDecodeAuth(const UINT8* data, UINT32 length);
char* WspLHeaderDecodeChallenge(const UINT8* data, UINT32 length);
// A Date-value in the configured output form (WspSSetOutputDateType).
char* WspLHeaderDecodeDateValue(const UINT8* data, UINT32 length);
// Appends decoded to the heap text *pOutput (NULL: none yet), which is
// replaced by a grown copy; FALSE (and *pOutput unchanged) when the heap has
// no room.
BOOL WspLHeaderCopyDecodedString(char** pOutput, const char* decoded);
