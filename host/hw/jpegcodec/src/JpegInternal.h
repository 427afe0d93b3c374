// Private part of the JPEG codec kit: the libjpeg error manager that turns
// fatal errors into a result code (setjmp/longjmp, kept inside plain C-style
// functions of the kit with no objects that need destruction on the way
// out), the memory and stream sources, and the counters of the simulation.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h uses FILE and size_t without including their headers, so it
// must come after <cstdio> and <cstddef>; the formatter would sort it first.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "jpegcodec/JpegCodec.h"

struct JpegErrorMgr {
  jpeg_error_mgr pub;
  jmp_buf jump;
  int code;  // JPEG_* result of the fatal error
};

// Installs the error manager (silent warnings, fatal errors jump) and the
// scan limit of progressive pictures.
void JpegSetupErrors(j_common_ptr cinfo, JpegErrorMgr* err);
void JpegSetupProgress(j_decompress_ptr cinfo, jpeg_progress_mgr* progress);

// Source of a decompressor: the whole picture in memory, or the caller's
// stream read from position 0 (the source record is allocated in libjpeg's
// pool and goes with the decompressor).
void JpegSetupSource(j_decompress_ptr cinfo, const JPEG_INPUT_T* pIn);
bool JpegInputValid(const JPEG_INPUT_T* pIn);

// Reads the header and checks what the kit supports: JPEG_OK, or a result.
int JpegCheckHeader(j_decompress_ptr cinfo);

extern JpegCodecStats gJpegStats;
