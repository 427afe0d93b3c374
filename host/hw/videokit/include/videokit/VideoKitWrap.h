// The video codec kit's hardware wrapper layers as multimedia power drives
// them: the decoder's (DWL) and the encoder's (EWL) start and end. Each
// start creates the layer's interrupt semaphore and its deferred interrupt
// handler; each end destroys them. Calls are recorded in order for tests.
//
// Relies on the chip kit (semaphores, HISRs).
#pragma once

#include <string>
#include <vector>

void InitializeDWL();
void InitializeEWL();
void DeinitializeDWL();
void DeinitializeEWL();
// True while the layer is started.
bool VideoKitDwlActive();
bool VideoKitEwlActive();
// "InitializeDWL", "DeinitializeEWL", ... in call order.
std::vector<std::string> VideoKitWrapCalls();
void VideoKitWrapClear();
