// Recording stand-in of the graphics core for tests of the window core:
// every call the window core makes to the graphics core is appended to a
// trace as one line ("name arg,arg,..."), and answers are the ones a
// graphics core with nothing on screen gives. Nothing is drawn.
#pragma once

#include <string>
#include <vector>

namespace wmtest {

std::vector<std::string>& GrpCalls();
// Calls whose line starts with `prefix`.
std::vector<std::string> GrpCallsOf(const std::string& prefix);

}  // namespace wmtest
