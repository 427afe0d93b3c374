// The argument check of the LCD drawing layer: a violated condition is an
// "ASSERTION_ASSERT" report with the expression as written, and the
// operation returns FALSE (NULL for the copies out) without writing, so a
// report that returns (debug level 0) never lets a write land outside the
// buffer. Private to the LCD device's files.
#pragma once

#include "SysBase.h"

#define LCD_CHECK(cond, text)                       \
  do {                                              \
    if (!ASSERT_TEXT((cond), (text))) return FALSE; \
  } while (0)
#define LCD_CHECK_NULL(cond, text)                    \
  do {                                                \
    if (!ASSERT_TEXT((cond), (text))) return nullptr; \
  } while (0)
