// The device manager's answers to the boot manager: the slots of the boot
// manager's device seam (BmDevSeam) filled by the devices built into this
// image, installed by the start-up once those devices exist. Slots of
// devices not built yet stay empty, and the boot manager answers for them
// as its seam documents.
//
// Relies on the boot manager's seam and the devices.
#pragma once

// Fills the slots of the devices built so far and installs the seam.
void _DevInstallBootMgrPort();
