// The still file writer "OMX.zoze.image_writer" (role
// "image_writer.binary"): a sink whose input port takes JPEG pictures and
// writes each buffer it receives, whole, into the file its content URI
// names (replacing the file; a second buffer replaces the first's file).
// A buffer it cannot write goes back with an OMX_EventError: no name
// (OMX_ErrorFormatNotDetected), a file that cannot be opened or closed
// (OMX_ErrorNotImplemented), a picture written short (OMX_ErrorFileWriteFailed).
//
// Relies on the sink base and the board's file calls.
#pragma once

#include "OMX_Image.h"
#include "SVXBaseComp.h"

constexpr OMX_U32 SVX_IMAGE_WRITER_BUFFER = 0x40000;

struct SVXImageWriterPrivate : SVXSinkPrivate {
  OMX_PORT_PARAM_TYPE sImageInit;
  OMX_IMAGE_PARAM_PORTFORMATTYPE sFormat;
  OMX_PARAM_CONTENTURITYPE sContentURI;
  OMX_COMPONENTTYPE sBaseTable;  // the function table as the sink base left it
};

OMX_ERRORTYPE SVXImageWriterCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageWriterDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageWriterSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXImageWriterGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXImageWriterEmptyThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                            OMX_BUFFERHEADERTYPE* pOut);
