// Checks and traces of the media-services host. vmcs_assert never stops
// the system: the display services and the data service log a broken rule
// here and return their error, so a bad call from a client costs a trace
// line, not the phone.
//
// Relies on the chip kit's serial trace.
#include <cstdio>

#include "chipkit/KitSerial.h"
#include "vmcs.h"

namespace {

#define VMCS_MESSAGE_NAME_(name, value) #name,
constexpr const char* kMessageNames[] = {VMCS_MESSAGE_LIST(VMCS_MESSAGE_NAME_)};
#undef VMCS_MESSAGE_NAME_
constexpr int kMessageCount = (int)(sizeof kMessageNames / sizeof kMessageNames[0]);
constexpr int kNameWidth = 24;  // a logged name is padded to this width

}  // namespace

void vmcs_assert(int condition, int line, const char* file) {
  if (condition != 0) return;
  SERIAL_TracePrintf("vmcs assert @%d in %s\r\n", line, file != nullptr ? file : "");
}

void vmcs_bkpt(int line, const char* file) {
  SERIAL_TracePrintf("vmcs bkpt @%d in %s\n", line, file != nullptr ? file : "");
}

const char* vmcs_message_name(int type) {
  return type >= 0 && type < kMessageCount ? kMessageNames[type] : kMessageNames[M_ERROR_MSG];
}

void message_handler_logging(const char* name, int type) {
  SERIAL_TracePrintf("%s: %-*s\n\r", name != nullptr ? name : "", kNameWidth,
                     vmcs_message_name(type));
}
