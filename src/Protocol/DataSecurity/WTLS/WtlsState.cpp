// The WTLS client's shared state: the key information, the configured key
// exchange list, the user's certificate answer and the session table.
#include "WtlsTypes.h"

tagWTLSKeyInfo* gpKeyInfo = nullptr;
tagWTLSSessionList aSession[WTLS_SESSION_NUM];
UINT8 gaKeyXSuite[WTLS_KEYX_LIST_SIZE];
UINT8 gaParamIdx[WTLS_KEYX_LIST_SIZE];
UINT8 gaKexXIdentifier[WTLS_KEYX_LIST_SIZE];
UINT16 gCertTrue = 1;
