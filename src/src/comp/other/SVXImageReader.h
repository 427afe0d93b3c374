// The still-image file reader "OMX.zoze.image_reader" (role
// "image_reader.binary"): a source whose output port gives the whole file
// its content URI names (JPEG, GIF, PNG, WBMP) as one coded picture, the
// input the image decoder takes. Every buffer re-reads the file from its
// start, at most the buffer's size. As file properties it reports the
// picture's size and, for a JPEG file, the EXIF summary; the URI's ending
// chooses the image codec module that reads them.
//
// Relies on the source base, the image codec modules and the board's file
// calls.
#pragma once

#include "OMX_FileProperty.h"
#include "OMX_Image.h"
#include "SVXBaseComp.h"
#include "SVXImageDecoder.h"

constexpr OMX_U32 SVX_IMAGE_READER_FORMATS = 5;
constexpr OMX_U32 SVX_IMAGE_READER_BUFFER = 0x40000;

struct SVXImageReaderPrivate : SVXSourcePrivate {
  OMX_IMAGE_PARAM_PORTFORMATTYPE sFormats[SVX_IMAGE_READER_FORMATS];
  OMX_PARAM_CONTENTURITYPE sContentURI;
  OMX_PORT_PARAM_TYPE sImageInit;
  int nCodecState;
  void* hCodec;
  const img_dec_func_table_t* pModule;
  OMX_COMPONENTTYPE sBaseTable;  // the function table as the source base left it
};

OMX_ERRORTYPE SVXImageReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageReaderPrivateDeInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageReaderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageReaderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXImageReaderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXImageReaderGetFileProperty(OMX_HANDLETYPE hComponent,
                                            OMX_FILE_PROPERTYTYPE* record);
OMX_ERRORTYPE SVXImageReaderFillThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                           OMX_BUFFERHEADERTYPE* pOut);
