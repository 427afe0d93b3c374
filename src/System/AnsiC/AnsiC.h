// Umbrella header of the standard-library layer: bounded strings and memory,
// formatted output and input, number conversion, character classes, wide
// strings and collation, string utilities, and the layer's component.
#pragma once

#include "AcComponent.h"
