// Integer sine and cosine of whole degrees for drawing and effects.
//
// Each degree 0..90 has a fraction dividend/divider within 1.3e-7 of its
// sine; other angles are reduced by symmetry. Relies only on SysTypes.h.
#pragma once

#include "SysTypes.h"

// multiplier x sin(degrees), truncated toward zero; any degrees.
int AcMultiSin(int multiplier, int degrees);
// multiplier x cos(degrees) = AcMultiSin(multiplier, degrees + 90).
int AcMultiCos(int multiplier, int degrees);
