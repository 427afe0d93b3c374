// The device manager's answers to the boot manager: every slot of the boot
// manager's device seam (BmDevSeam) filled from the devices, installed by
// the start-up once those devices exist.
//
// Relies on the boot manager's seam and the devices.
#pragma once

// Fills the seam's slots and installs it.
void _DevInstallBootMgrPort();
