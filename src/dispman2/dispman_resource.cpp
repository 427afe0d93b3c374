// Resources of the display manager: an image with its transfer operations,
// a use count (objects requested with it) and a whole-image alpha.
#include <cstring>

#include "display.h"
#include "dispman.h"
#include "vmcs.h"

namespace {
constexpr const char* kFile = "dispman2\\dispman_resource.c";
}

int dispman_resource_create(DISPMAN_RESOURCE_T* resource, const VC_IMAGE_T* image,
                            const DISPMAN_TRANSFER_FUNCS_T* operations) {
  if (resource == nullptr || image == nullptr) {
    vmcs_assert(0, __LINE__, kFile);
    return -1;
  }
  resource->use_count = 0;
  resource->alpha = 255;
  resource->funcs = operations != nullptr ? operations : &resource_local_funcs;
  resource->funcs->init(resource);
  std::memcpy(&resource->image, image, sizeof resource->image);
  resource->funcs->open(resource);
  return 0;
}

int dispman_resource_delete(DISPMAN_RESOURCE_T* resource) {
  if (resource == nullptr || resource->funcs == nullptr) {
    vmcs_assert(0, __LINE__, kFile);
    return -1;
  }
  resource->funcs->close(resource);
  if (resource->use_count != 0) {
    vmcs_assert(0, __LINE__, kFile);
    return -1;
  }
  resource->funcs->destroy(resource);
  return 0;
}

int dispman_resource_set_alpha(DISPMAN_RESOURCE_T* resource, uint8_t alpha) {
  if (resource == nullptr) {
    vmcs_assert(0, __LINE__, kFile);
    return -1;
  }
  resource->alpha = alpha;
  return 0;
}
