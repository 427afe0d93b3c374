// The EXIF field list's tag texts and its text builder (OMX_ExifZV.h).
//
// Relies on the OS layer.
#include <cstring>
#include <iterator>

#include "OMX_ExifZV.h"
#include "OMX_OSAL.h"

namespace {

constexpr const char* kTags[] = {
    "IFD0.ImageWidth=",
    "IFD0.ImageHeight=",
    "IFD0.DateTime=",
    "IFD0.XResolution=",
    "IFD0.YResolution=",
    "IFD0.ResolutionUnit=",
    "IFD0.YCbCrPositioning=",
    "IFD0.ExifOffset=",
    "EXIF.ExifVersion=",
    "EXIF.ComponentsConfiguration=",
    "EXIF.FlashPixVersion=",
    "EXIF.ColorSpace=",
    "EXIF.PixelXDimension=",
    "EXIF.PixelYDimension=",
    "IFD0.Make=",
    "IFD0.Model=",
    "IFD0.DateTimeOriginal=",
};

size_t Length(const char* s) { return s != nullptr ? std::strlen(s) : 0; }

}  // namespace

const char* SVXExifTagText(OMX_U32 category) {
  return category < std::size(kTags) ? kTags[category] : "";
}

char* SVXExifBuildText(OMXEXIFFilePropertyListsItem_t* list, OMX_U32 extra, OMX_U32* count) {
  *count = 0;
  // The buffer holds the values and `extra` bytes as asked, and never less
  // than the text needs: a long list of tags must not run past it.
  size_t values = 0, need = 1;
  for (const OMXEXIFFilePropertyListsItem_t* n = list; n != nullptr; n = n->fNext) {
    values += Length(n->fFilePropertyData);
    need += std::strlen(SVXExifTagText(n->fFilePropertyCat)) + Length(n->fFilePropertyData) + 1;
  }
  const size_t size = values + extra > need ? values + extra : need;
  char* text =
      list != nullptr ? static_cast<char*>(OMX_OSAL_Malloc(static_cast<OMX_U32>(size))) : nullptr;
  size_t at = 0;
  while (list != nullptr) {
    OMXEXIFFilePropertyListsItem_t* next = list->fNext;
    if (text != nullptr) {
      const char* parts[] = {SVXExifTagText(list->fFilePropertyCat), list->fFilePropertyData, " "};
      for (const char* part : parts) {
        const size_t n = Length(part);
        std::memcpy(text + at, part, n);
        at += n;
      }
      ++*count;
    }
    OMX_OSAL_Free(list->fFilePropertyData);
    OMX_OSAL_Free(list);
    list = next;
  }
  if (text != nullptr) text[at] = 0;
  return text;
}
