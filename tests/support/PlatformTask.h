// Test set-up of the platform under the kernel harness: the system base,
// the OS layer and the memory manager created and the main test task
// "TestMain" registered, in the order the handset's start-up uses. Call it
// first in the body given to RunInKernel; a failure ends the run.
//
// Relies on: the harness, the system base, the OS layer, the memory manager.
#pragma once

void StartTestMainTask();
