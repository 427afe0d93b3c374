// State shared by the models of the driver kit (DrvKit.h): the trace lock
// and the reset hooks of the other models.
#pragma once

#include <cstdarg>
#include <string>

std::string DrvKitFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
void UsbKitReset();
void VibeKitReset();
void BootKitReset();
