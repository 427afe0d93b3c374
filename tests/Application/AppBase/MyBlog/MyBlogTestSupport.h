// Shared pieces of the blog client's tests: RunBlog runs a body in the host
// kernel with the event, NV and file managers (a RAM volume on "/" with
// "/User"), the blog store emptied and the reports captured; PutJpeg writes
// a one-colour JPEG picture; HeapText a platform-heap copy of a text (as
// the HTTP client hands its blocks over).
//
// Relies on the harness and the capture.
#pragma once

#include <functional>

namespace myblogtest {

void RunBlog(std::function<void()> body);
void PutJpeg(const char* path, int w, int h);
char* HeapText(const char* s);

}  // namespace myblogtest
