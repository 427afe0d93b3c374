// A recording multimedia adaptation for the tests of the audio manager's
// tasks: every entry the tasks call is appended to the audio hardware
// model's trace ("ZozeCB(player 3, code 1)", "DtmfCB(player 2)",
// "_AMRCB(57488, 4000)", "Play_Open()", "Play_Pause(5)",
// "GL_MediaPlayer_SetResponse(2, 0)", "OemMmeRecordCB(0xE19A)",
// "Record_RecordPause(1)"), and so is every entry of the motion output
// ("audioDecodeOpen(1, 0)", "audioDecodeFrame(417)", "audioDecodeClose()",
// "videoDisplayResp(8)", "videoCloseResp()"); operations answer 0 and the
// melody owner's play position is the one a test set.
//
// Relies on the audio manager's tasks and the audio hardware model.
#pragma once

#include "haud_msg.h"

namespace haudtest {

// Installs the recording adaptation and the recording motion output.
void InstallRecordingAdaptation();
// Installs only the recording motion output.
void InstallRecordingMotionOutput();
void SetOwnerLaptime(UInt32 ms);

}  // namespace haudtest
