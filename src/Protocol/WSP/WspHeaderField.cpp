// The header field table and the field-name table of the session layer's
// header codec, both made from the rows of WspHeaderField.inc; the rules
// the table names are the decoder's and the encoder's (WspHeaderField.h).
#include "WspHeaderField.h"

#include "WspHeaderField.inc"

#define WSP_FIELD_NAME(code, name, decoder, encoder) name,
const char* const wspHeaderFieldName[WSP_HEADER_FIELD_COUNT] = {
    WSP_HEADER_FIELD_TABLE(WSP_FIELD_NAME)};
#undef WSP_FIELD_NAME

#define WSP_FIELD_ROW(code, name, decoder, encoder) \
  {code, name, WspFieldDecode##decoder, WspFieldEncode##encoder},
const WspHeaderField wspHeaderField[WSP_HEADER_FIELD_COUNT] = {
    WSP_HEADER_FIELD_TABLE(WSP_FIELD_ROW)};
#undef WSP_FIELD_ROW
