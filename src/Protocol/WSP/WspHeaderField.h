// The field table of the session layer's header codec: one row per
// well-known field code (WspHeaderField.inc) with the field's name, the rule
// that decodes its received value and the rule that encodes its value given
// as text, and the rules themselves. The decoder and the encoder both walk
// this table (WspLDecodeHeader, WspLEncodeHeader); the rules are theirs:
// the decoding rules live in WspHeaderDecode.cpp, the encoding rules in
// WspHeaderEncode.cpp.
#pragma once

#include <string>

#include "WspHeader.h"

// The kinds of a received value by its first octet.
enum class WspValueKind { Short, Bytes, Text };

// One received value: a Short-integer octet, a run of octets with its
// length, or a text (without its NUL), lying in the header block.
struct WspHeaderValue {
  WspValueKind kind;
  UINT8 octet;     // a Short-integer's octet
  const UINT8* p;  // the value's octets (a text's first character)
  UINT32 n;        // their count (a text's length)
};

// A decoding rule: the text of value v of the field code (contentsLength:
// the length of the body behind the headers); false when the value is
// malformed, which refuses the whole block.
typedef bool (*WspFieldDecoder)(UINT8 code, const WspHeaderValue& v, UINT32 contentsLength,
                                std::string* out);
// An encoding rule: appends the field code's encoding of value (the text
// after the field's colon, blanks cut) to *out, field code included.
typedef void (*WspFieldEncoder)(std::string* out, UINT8 code, const std::string& value);

struct WspHeaderField {
  UINT8 code;
  const char* name;
  WspFieldDecoder decode;
  WspFieldEncoder encode;  // NULL: the field goes as text (Application-header)
};

// Row n holds field code n.
extern const WspHeaderField wspHeaderField[WSP_HEADER_FIELD_COUNT];

// ---- Decoding rules (WspHeaderDecode.cpp) -----------------------------------

// A content type by code or text, and its first parameter.
bool WspFieldDecodeContentType(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A charset by number or text (Any-charset "*"), then a q-value.
bool WspFieldDecodeCharset(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A language's English name by number, or its text, then a q-value.
bool WspFieldDecodeLanguage(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A content coding by token ("Gzip", "Compress", "Deflate") or text.
bool WspFieldDecodeCoding(UINT8, const WspHeaderValue&, UINT32, std::string*);
// The same, or "*", with a q-value after it (the later Accept-Encoding).
bool WspFieldDecodeCodingWithQ(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeAcceptRanges(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeConnection(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeTransferEncoding(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A disposition by token or text, and its first parameter.
bool WspFieldDecodeContentDisposition(UINT8, const WspHeaderValue&, UINT32, std::string*);
// An integer in decimal, or a text.
bool WspFieldDecodeInteger(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A date in the configured output form, or a text.
bool WspFieldDecodeDate(UINT8, const WspHeaderValue&, UINT32, std::string*);
// An absolute date or relative seconds.
bool WspFieldDecodeRetryAfter(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A method's name by code, or a text.
bool WspFieldDecodeMethod(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A credential and a challenge (basic, or a scheme with parameters).
bool WspFieldDecodeCredentials(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeChallenge(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A cache directive, with its field or seconds, or an extension.
bool WspFieldDecodeCacheControl(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodePragma(UINT8, const WspHeaderValue&, UINT32, std::string*);
// The value's octets as they stand.
bool WspFieldDecodeOctets(UINT8, const WspHeaderValue&, UINT32, std::string*);
// " bytes first-last/length", the last byte from the body's length; the
// open form also takes an unknown entity length ("*").
bool WspFieldDecodeContentRange(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeContentRangeOpen(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeRange(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A field's name by code, or a text.
bool WspFieldDecodeFieldName(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeWarning(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A push application's name by number, or a text.
bool WspFieldDecodeApplicationId(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeAcceptApplication(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeProfileWarning(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeExpect(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeTe(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeSetCookie(UINT8, const WspHeaderValue&, UINT32, std::string*);
bool WspFieldDecodeCookie(UINT8, const WspHeaderValue&, UINT32, std::string*);
// A version, or a code page and its version.
bool WspFieldDecodeEncodingVersion(UINT8, const WspHeaderValue&, UINT32, std::string*);
// The fields whose values are texts (a URI, an entity tag, a name).
bool WspFieldDecodeText(UINT8, const WspHeaderValue&, UINT32, std::string*);

// ---- Encoding rules (WspHeaderEncode.cpp) -----------------------------------
// "Per item": the value is split at ", " and each item becomes a field of
// its own, the code repeated.

// Per item: a content type (code or text), with one parameter in the
// general form.
void WspFieldEncodeContentTypes(std::string*, UINT8, const std::string&);
// Per item: a charset (one octet as it is, else in the general form).
void WspFieldEncodeCharsets(std::string*, UINT8, const std::string&);
// Per item: a language by number or text, with a q-value.
void WspFieldEncodeLanguages(std::string*, UINT8, const std::string&);
// Per item: the token of the field's group, or the item as text.
void WspFieldEncodeCodings(std::string*, UINT8, const std::string&);
void WspFieldEncodeAcceptRanges(std::string*, UINT8, const std::string&);
void WspFieldEncodeConnection(std::string*, UINT8, const std::string&);
void WspFieldEncodeTransferEncoding(std::string*, UINT8, const std::string&);
void WspFieldEncodeContentDisposition(std::string*, UINT8, const std::string&);
// Per item: the item as text.
void WspFieldEncodeTexts(std::string*, UINT8, const std::string&);
// The decimal value, or the date, as an integer.
void WspFieldEncodeInteger(std::string*, UINT8, const std::string&);
void WspFieldEncodeDate(std::string*, UINT8, const std::string&);
// Per item: a method's code, or the item as text.
void WspFieldEncodeMethods(std::string*, UINT8, const std::string&);
void WspFieldEncodeCredentials(std::string*, UINT8, const std::string&);
void WspFieldEncodeChallenge(std::string*, UINT8, const std::string&);
// Per item: a cache directive.
void WspFieldEncodeCacheControls(std::string*, UINT8, const std::string&);
// One length octet and the text as it stands.
void WspFieldEncodeContentMd5(std::string*, UINT8, const std::string&);
void WspFieldEncodeContentRange(std::string*, UINT8, const std::string&);
// Per item: a byte range.
void WspFieldEncodeRanges(std::string*, UINT8, const std::string&);
void WspFieldEncodeRetryAfter(std::string*, UINT8, const std::string&);
// Per item: a field's code, or its name as text.
void WspFieldEncodeFieldNames(std::string*, UINT8, const std::string&);
// Per item: a warning code, agent and text.
void WspFieldEncodeWarnings(std::string*, UINT8, const std::string&);
// Per item: No-cache, or a parameter.
void WspFieldEncodePragma(std::string*, UINT8, const std::string&);
// A number as integer, else per item a text.
void WspFieldEncodeApplicationId(std::string*, UINT8, const std::string&);
void WspFieldEncodeAcceptApplication(std::string*, UINT8, const std::string&);
// The field as text (an Application-header) under the row's name.
void WspFieldEncodeNamedText(std::string*, UINT8, const std::string&);
// The rows whose fields go as text under the name the text gives.
constexpr WspFieldEncoder WspFieldEncodeNone = nullptr;
