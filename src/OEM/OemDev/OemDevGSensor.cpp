// The motion sensor's board port (OemDevGSensor.h).
//
// Relies on the driver kit's accelerometer calls.
#include "OemDevGSensor.h"

#include "drvkit/DrvKit.h"

BOOL sensorIsActive = FALSE;
OemGSensorData sensorData = {0, 0, 0};
BOOL gbGSensorHardStop = FALSE;

void OemDevGSensorStart() {
  SMB380_Wakeup();
  sensorIsActive = TRUE;
}

void OemDevGSensorStop() {
  SMB380_Sleep();
  sensorIsActive = FALSE;
}

BOOL OemDevGSensorIsActive() { return sensorIsActive; }

void OemDevGSensorReadRawData(INT16* x, INT16* y, INT16* z) {
  int16_t ax = 0, ay = 0, az = 0;
  SMB380_ReadXYZ(&ax, &ay, &az);
  sensorData = OemGSensorData{ax, ay, az};
  if (x != nullptr) *x = ax;
  if (y != nullptr) *y = ay;
  if (z != nullptr) *z = az;
}

void OemDevGSensorGetLastestData(INT16* x, INT16* y, INT16* z) {
  if (x != nullptr) *x = sensorData.x;
  if (y != nullptr) *y = sensorData.y;
  if (z != nullptr) *z = sensorData.z;
}

void OemDevGSensorPollingProc() {
  if (gbGSensorHardStop || !sensorIsActive) return;
  OemDevGSensorReadRawData(nullptr, nullptr, nullptr);
}

void OemDevGSensorInit() {}
void OemDevGSensorEnableOpMode(UINT32) {}
void OemDevGSensorDisableOpMode(UINT32) {}
void OemDevGSensorEnableEtiquette() {}
void OemDevGSensorDisableEtiquette() {}
void OemDevGSensorSimulate(int) {}
int OemDevGSensorGetFaceStatus() { return 0x202; }
int OemDevGSensorGetScreenStatus() { return 0; }
