// A recording multimedia adaptation for the tests of the audio manager's
// tasks: every entry the tasks call is appended to the audio hardware
// model's trace ("ZozeCB(player 3, code 1)", "DtmfCB(player 2)",
// "_AMRCB(57488, 4000)", "Play_Open()", "Play_Pause(5)",
// "GL_MediaPlayer_SetResponse(2, 0)", "OemMmeRecordCB(0xE19A)",
// "Record_RecordPause(1)"); operations answer 0 and the melody
// owner's play position is the one a test set.
//
// Relies on the audio manager's tasks and the audio hardware model.
#pragma once

#include "haud_msg.h"

namespace haudtest {

void InstallRecordingAdaptation();
void SetOwnerLaptime(UInt32 ms);

}  // namespace haudtest
