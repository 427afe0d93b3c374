// The handset maker's rows of the kit's AT command table (atCmdTbl): the
// factory and service commands appended after the kit's own rows, and the
// maker's handlers placed in the kit's phonebook rows. Every maker row is
// an extended command (type 2) with the options 3 ("+PROF": 5).
//
// AT_CsTeamInit registers the table with the kit's interpreter and the
// maker's answer handler with the AT command task, and builds the
// phonebook's storage table; the AT start-up calls it once.
//
// Relies on the kit's AT interpreter (atkit/AtKit.h) and the handlers'
// own headers.
#pragma once

#include "atkit/AtKit.h"

extern AT_Cmd_t atCmdTbl[];
// Rows of atCmdTbl, the closing all-zero row not counted.
int AT_CmdTblRows();

void AT_CsTeamInit();
