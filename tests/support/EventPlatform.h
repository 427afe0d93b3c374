// Shared set-up of the tests that run the platform up to the event manager
// inside the host kernel: the boot steps in the handset's start-up order,
// the resolver that gives test modules no static base of their own,
// platform tasks whose bodies are lambdas, and the loop step that processes
// every event the calling task has queued.
//
// Relies on the test harness (harness::RunBody), the system base, the OS
// layer and the event manager.
#pragma once

#include <functional>

#include "EventMgr.h"
#include "OsAL.h"

namespace evplatform {

// Creates the system base, the OS layer (with the event manager's timer
// callback), marks the OS layer initialised and creates the event manager.
// Call first in the kernel.
void BootEventPlatform();

// The static-base resolver of modules built into the test image: none has
// data of its own.
BOOL AnyModuleHasNoOwnData(DID did, ULONG* pSb);
// Installs AnyModuleHasNoOwnData as the system base's resolver.
void ResolveNoOwnData();

// Creates and starts a platform task that runs `body` (64 KiB of stack);
// the task ends when the body returns, and the run ends normally only once
// it has (see harness::RunBody). Platform priority: higher runs first.
HTask SpawnTask(const char* name, int priority, std::function<void()> body);

// Receives and processes every event the calling task has now; returns how
// many.
int DrainEvents();

}  // namespace evplatform
