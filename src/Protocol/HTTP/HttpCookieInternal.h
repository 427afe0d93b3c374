// Operations shared by the cookie store and its file, not offered to the
// store's users.
#pragma once

#include "HttpCookie.h"

// The store that HttpInitCookie is opening or HttpExitCookie is closing;
// the file functions work on it.
extern HttpHCookie __gpHttpCookieCurrent;

// Current local time in seconds since 1900.
UINT32 __HttpCookieNow();
// Removes expired cookies, scanning from the tail.
void __HttpCookieRemoveExpired(HttpHCookie h);
// Unlinks and frees one cookie.
void __HttpCookieRemove(HttpHCookie h, _HttpCookieList* c);
// Adds one parsed cookie (texts are copied): the value length limit, removal
// of expired cookies, same-cookie replacement, the count limit and the
// insertion by path depth. FALSE when it was not stored.
BOOL __HttpCookieAdd(HttpHCookie h, const char* domain, const char* path, const char* name,
                     const char* value, INT32 flag, UINT32 expires, UINT32 lastAccessed);
