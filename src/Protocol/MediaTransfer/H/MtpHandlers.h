// The operation handlers of the responder: device and storage operations,
// object transfer, object properties and references, and the media-player
// synchronisation extensions. The dispatcher calls each with the command in
// the handler record's UsbCommand; each sends exactly one response unless a
// data phase failed (then the phase is DEVICE_PHASE_NOTREADY).
//
// Relies on the containers, the object store and the device model.
#pragma once

#include "Mtp.h"

// Device and storage operations.
void getStorageIDsMtpHandle(SMtpHandler* h);
void getStorageInfoMtpHandle(SMtpHandler* h);
void formatStoreMtpHandle(SMtpHandler* h);
void getDevicePropDescMtpHandle(SMtpHandler* h);
void getDevicePropValueMtpHandle(SMtpHandler* h);
void setDevicePropValueMtpHandle(SMtpHandler* h);
void resetDevicePropValueMtpHandle(SMtpHandler* h);
void powerDownMtpHandle(SMtpHandler* h);
void selfTestMtpHandle(SMtpHandler* h);
void resetDeviceMtpHandle(SMtpHandler* h);
void vendorCommand_1MtpHandle(SMtpHandler* h);

// Object transfer operations.
void getNumObjectsMtpHandle(SMtpHandler* h);
void getObjectHandlesMtpHandle(SMtpHandler* h);
void getObjectInfoMtpHandle(SMtpHandler* h);
void getObjectMtpHandle(SMtpHandler* h);
void getObjectMtpHandleTimerCB(HTimer hTimer, ULONG handle);
void getThumbMtpHandle(SMtpHandler* h);
void getPartialObjectMtpHandle(SMtpHandler* h);
void deleteObjectMtpHandle(SMtpHandler* h);
void sendObjectInfoMtpHandle(SMtpHandler* h);
void sendObjectMtpHandle(SMtpHandler* h);
void copyObjectMtpHandle(SMtpHandler* h);
void moveObjectMtpHandle(SMtpHandler* h);
void setObjectProtectionMtpHandle(SMtpHandler* h);

// Object property and reference operations.
void getObjectPropSupportedMtpHandle(SMtpHandler* h);
void getObjectPropDescMtpHandle(SMtpHandler* h);
void getObjectPropValueMtpHandle(SMtpHandler* h);
void setObjectPropValueMtpHandle(SMtpHandler* h);
void getObjectPropListMtpHandle(SMtpHandler* h);
void setObjectPropListMtpHandle(SMtpHandler* h);
void getObjectPropInterdepConfigMtpHandle(SMtpHandler* h);
void sendObjectPropListMtpHandle(SMtpHandler* h);
void getObjectReferencesMtpHandle(SMtpHandler* h);
void setObjectReferencesMtpHandle(SMtpHandler* h);

// Media-player synchronisation extensions.
void sendWMPMetaData(SMtpHandler* h);
void reportAcquiredContentHandle(SMtpHandler* h);
void sendPlaybackSkip(SMtpHandler* h);
