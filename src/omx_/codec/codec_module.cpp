// What the codec modules share: the use count of the kit-backed modules.
#include "codec_module.h"

#include "OMX_OSAL.h"

int codec_module_ref(int* count, int delta) {
  if (delta < 0) {
    OMX_ASSERT(*count > 0);  // more closes than opens
    if (*count > 0) --*count;
    return 0;
  }
  ++*count;
  return 1;
}
