// The browser's data account (see BrSvc.h).
#include "brsvc/BrSvc.h"

namespace {

HProtoAccount gBrAccount = -1;

}  // namespace

HProtoAccount BrSvcGetAccountHandle() { return gBrAccount; }

void BrSvcSetAccountHandle(HProtoAccount hProtoAccount) { gBrAccount = hProtoAccount; }
