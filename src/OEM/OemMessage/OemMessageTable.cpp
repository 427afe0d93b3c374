// The OEM message task's table of this image (OemMessageHandler.h): the rows
// of VAZIZEZ_MESSAGE_ROWS whose handler is built, in the table's order.
//
// Relies on the handlers' components (their headers join the includes here
// as their rows turn from LATER to ROW).
#include "ModemNimb.h"
#include "ModemNimbNetText.h"
#include "ModemNimbNetwork.h"
#include "ModemNimbSS.h"
#include "ModemNimbSat.h"
#include "ModemNimbSim.h"
#include "OemDevKeypad.h"
#include "OemDevPhoneStatus.h"
#include "OemDevSound.h"
#include "OemDev_PB.h"
#include "OemMessageHandler.h"
#include "OemProtoMgr.h"
#include "OemSocket.h"

#define VZ_COUNT_(...) +1
static_assert(0 VAZIZEZ_MESSAGE_ROWS(VZ_COUNT_, VZ_COUNT_) == VAZIZEZ_MESSAGE_TABLE_ROWS,
              "the table has 117 rows");
#undef VZ_COUNT_

#define VZ_ROW_(id, handler, component) {(UINT32)(UINT16)(id), handler},
#define VZ_LATER_(id, handler, component)
// The closing row keeps the array non-empty while no component with a row
// is built; it lies beyond the scan bound.
const OemEventMapTable vaziZezMessageTable[] = {
    VAZIZEZ_MESSAGE_ROWS(VZ_ROW_, VZ_LATER_){0, nullptr}};
#undef VZ_ROW_
#undef VZ_LATER_

const UINT32 vaziZezMessageTableRows =
    sizeof(vaziZezMessageTable) / sizeof(vaziZezMessageTable[0]) - 1;
