// The EXIF fields a capture carries (OMX_IndexSetEXIFFileProperty): the
// list the recorder collects and hands to the camera or the image encoder,
// its categories with their tag texts, and the one builder that turns a
// list into the "tag=value " text the JPEG side reads.
//
// A list's nodes and their texts come from OMX_OSAL_Malloc; whoever
// receives the list owns it and frees it through the builder.
//
// Relies on the OS layer.
#pragma once

#include "OMX_Types.h"

typedef enum OMX_EXIF_FILE_PROPERTY_CATAGORY_t : OMX_U8 {
  OMX_EXIF_INFO_IMAGEWIDTH = 0,
  OMX_EXIF_INFO_IMAGEHEIGHT = 1,
  OMX_EXIF_INFO_DATETIME = 2,
  OMX_EXIF_INFO_XRESOLUTION = 3,
  OMX_EXIF_INFO_YRESOLUTION = 4,
  OMX_EXIF_INFO_RESOLUTIONUNIT = 5,
  OMX_EXIF_INFO_YCBCRPOSITIONNING = 6,
  OMX_EXIF_INFO_EXIFIFDPOINTER = 7,
  OMX_EXIF_INFO_EXIFVERSION = 8,
  OMX_EXIF_INFO_COMPONENTSCOFIG = 9,
  OMX_EXIF_INFO_FLASHPIXVERSION = 10,
  OMX_EXIF_INFO_COLORSPACE = 11,
  OMX_EXIF_INFO_PIXELXDIMENSION = 12,
  OMX_EXIF_INFO_PIXELYDIMENSION = 13,
  OMX_EXIF_INFO_MAKE = 14,
  OMX_EXIF_INFO_MODEL = 15,
  OMX_EXIF_INFO_DATETIMEORIGINAL = 16,
} OMX_EXIF_FILE_PROPERTY_CATAGORY_t;

struct OMXEXIFFilePropertyListsItem_t {
  OMX_U8 fFilePropertyCat;  // OMX_EXIF_FILE_PROPERTY_CATAGORY_t
  char* fFilePropertyData;  // heap text
  OMXEXIFFilePropertyListsItem_t* fNext;
};

// The tag text of a category ("IFD0.Make="), "" for one without a tag.
const char* SVXExifTagText(OMX_U32 category);
// Appends, for each node in order, its tag text, its value and one space to
// a new heap text of at least (the values' lengths + `extra`) bytes, and
// frees every node with its text; *count gets the number of nodes. Null
// for an empty list or when the text cannot be allocated (the list is
// freed all the same).
char* SVXExifBuildText(OMXEXIFFilePropertyListsItem_t* list, OMX_U32 extra, OMX_U32* count);
