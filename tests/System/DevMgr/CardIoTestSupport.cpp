// The card I/O refusal of the device tests (DeviceTestSupport.h), apart
// from the other set-ups: the file manager's neighbour seam names phone
// status items of its own that the device headers define too.
//
// Relies on the file manager's neighbour seam.
#include "FmNeighbours.h"

namespace devtest {

void RefuseCardIo() {
  static FmNeighbourSeam seam;
  seam.mmcIoEnabled = [] { return (BOOL)FALSE; };
  _FmSetNeighbourSeam(&seam);
}

}  // namespace devtest
