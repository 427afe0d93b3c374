// Opening a host library at its first use: the kits that sit over a
// library loaded with dlopen (libavcodec, libmpg123) open it here, so a
// missing library is reported the same way by each.
#pragma once

#include <string>

// The library `name` (a soname), opened with its symbols bound at once and
// kept to itself; nullptr with `*why` saying which library could not be
// loaded and why.
void* HostLibOpen(const char* name, std::string* why);
