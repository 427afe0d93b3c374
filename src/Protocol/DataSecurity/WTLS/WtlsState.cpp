// The WTLS client's shared state: the key information and the session table.
#include "WtlsTypes.h"

tagWTLSKeyInfo* gpKeyInfo = nullptr;
tagWTLSSessionList aSession[WTLS_SESSION_NUM];
