// The motion sensor's board port (OEM/OemDevGSensor) over the board kit's
// SMB380 accelerometer: wake and sleep, the active mark, raw samples with
// the last one kept, and the polling procedure (nothing while the hard
// stop is set). Operation modes, etiquette, simulation and the face and
// screen status are stubs on this board.
//
// Relies on the driver kit's accelerometer calls.
#pragma once

#include "SysBase.h"

struct OemGSensorData {
  INT16 x, y, z;
};
extern BOOL sensorIsActive;
extern OemGSensorData sensorData;
extern BOOL gbGSensorHardStop;

void OemDevGSensorStart();  // wakes the accelerometer, marks it active
void OemDevGSensorStop();   // puts it to sleep, clears the mark
BOOL OemDevGSensorIsActive();
// Reads the three axes and keeps them as the last sample.
void OemDevGSensorReadRawData(INT16* x, INT16* y, INT16* z);
void OemDevGSensorGetLastestData(INT16* x, INT16* y, INT16* z);
// One sample of the polling timer while the sensor is active and not
// stopped hard.
void OemDevGSensorPollingProc();
// Stubs of this board.
void OemDevGSensorInit();
void OemDevGSensorEnableOpMode(UINT32 opMode);
void OemDevGSensorDisableOpMode(UINT32 opMode);
void OemDevGSensorEnableEtiquette();
void OemDevGSensorDisableEtiquette();
void OemDevGSensorSimulate(int kind);
int OemDevGSensorGetFaceStatus();
int OemDevGSensorGetScreenStatus();
