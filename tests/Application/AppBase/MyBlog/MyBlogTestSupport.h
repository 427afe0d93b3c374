// Shared pieces of the blog client's tests: RunBlog runs a body in the host
// kernel with the event, NV and file managers (a RAM volume on "/" with
// "/User"), the blog store emptied, the layout forms ready and the reports
// captured; PutJpeg writes a one-colour JPEG picture; HeapText a
// platform-heap copy of a text (as the HTTP client hands its blocks over);
// PutFile a file of the given bytes; W a UCS-2 copy of an ASCII text and
// Narrow the way back.
//
// Relies on the harness and the capture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SysTypes.h"

namespace myblogtest {

void RunBlog(std::function<void()> body);
void PutJpeg(const char* path, int w, int h);
char* HeapText(const char* s);
void PutFile(const char* path, const std::string& bytes);
std::vector<WCHAR> W(const std::string& s);
std::string Narrow(const WCHAR* w);

}  // namespace myblogtest
