// The registry of the media framework's components: the 30 rows in
// OMX_ComponentNameEnum order, and the roles table the rows index into.
//
// Every row's thread priority is 29; readers, demuxers, the audio renderer
// and the MP4 muxer get 13312-byte stacks, the others 8192. Every row of
// this image has its create function; the core refuses a row left without
// one as not found rather than call it.
//
// Relies on the components' create functions.
#include "SVXAudioCapture.h"
#include "SVXAudioDecoder.h"
#include "SVXAudioEncoder.h"
#include "SVXAudioReader.h"
#include "SVXAudioRender.h"
#include "SVXAudioWriter.h"
#include "SVXCamera.h"
#include "SVXClockComp.h"
#include "SVXCore.h"
#include "SVXDemuxReaders.h"
#include "SVXDisplay.h"
#include "SVXFileReader.h"
#include "SVXImageDecoder.h"
#include "SVXImageEncoder.h"
#include "SVXImageReader.h"
#include "SVXImageWriter.h"
#include "SVXMP4Muxer.h"
#include "SVXPolyringerReader.h"
#include "SVXPostProcessor.h"
#include "SVXVideoDecoder.h"
#include "SVXVideoEncoder.h"
#include "SVXVideoRender.h"

// Holds two tables joined by position: each component row lists byte indexes into the role
// strings, and OMX_Init copies the rows into the core's slots. Inserting or removing a role in the
// middle therefore shifts the meaning of every later index; a new one belongs at the end, with
// SVX_ROLE_COUNT raised to match. A role string does not identify one component:
// "audio_reader.binary" stands at six indexes, used by five different readers, and the MP4 and
// RTSP demuxers both list 15 and 26. Only the component name tells such rows apart.
const char* const cpRoles[SVX_ROLE_COUNT] = {
    "video_decoder.mpeg4",      // 0
    "video_decoder.h263",       // 1
    "video_decoder.rv",         // 2
    "video_decoder.wmv",        // 3
    "video_decoder.avc",        // 4
    "audio_decoder.mp3",        // 5
    "audio_decoder.aac",        // 6
    "audio_decoder.wma",        // 7
    "audio_decoder.amrnb",      // 8
    "image_decoder.jpeg",       // 9
    "container_demuxer.asf",    // 10
    "image_encoder.jpeg",       // 11
    "video_encoder.mpeg4",      // 12
    "video_encoder.h263",       // 13
    "video_encoder.avc",        // 14
    "container_demuxer.3gp",    // 15
    "container_muxer.3gp",      // 16
    "clock.binary",             // 17
    "iv_renderer.rgb.overlay",  // 18
    "image_reader.binary",      // 19
    "image_writer.binary",      // 20
    "container_demuxer.real",   // 21
    "audio_decoder.ra",         // 22
    "audio_reader.binary",      // 23
    "audio_reader.binary",      // 24
    "camera.yuv",               // 25
    "container_demuxer.mp4",    // 26
    "container_muxer.mp4",      // 27
    "audio_reader.binary",      // 28
    "audio_decoder.midi",       // 29
    "iv_processor.yuv",         // 30
    "iv_processor.rgb",         // 31
    "image_decoder.gif",        // 32
    "image_decoder.bmp",        // 33
    "image_decoder.png",        // 34
    "image_decoder.exif",       // 35
    "audio_capturer.pcm",       // 36
    "audio_encoder.amrnb",      // 37
    "audio_renderer.pcm",       // 38
    "video_reader.yuv",         // 39
    "iv_renderer.display",      // 40
    "audio_reader.binary",      // 41
    "audio_decoder.wav",        // 42
    "audio_reader.binary",      // 43
    "audio_writer.binary",      // 44
    "audio_writer.binary",      // 45
    "audio_writer.binary",      // 46
    "AUDIO_VT_ROLE",            // 47: no component lists it
    "audio_decoder.adpcm",      // 48
    "audio_reader.binary",      // 49
    "audio_writer.binary",      // 50
};

namespace {
// Fills the priority column of each row. The rows are initialised by position, in the order name,
// create function, priority, stack size, role count and role indexes. Priority and stack size have
// the same type, so swapping P with D or R would still compile and would give a component a
// priority of 8192 or 13312.
constexpr OMX_U32 P = SVX_COMPONENT_PRIORITY;
// The larger stack, in bytes. The choice is made row by row and does not follow from the name: the
// audio and video readers take it, while the image reader uses D. A component whose thread comes
// to need deeper calls or larger local buffers has to have its row changed here.
constexpr OMX_U32 R = SVX_STACK_READER;
// The smaller stack, in bytes. After it each row gives its role count, which must equal the number
// of indexes in the braces. Unlisted index bytes are zero, and zero is a valid role, so a row with
// {18} and a count of 2 would also claim "video_decoder.mpeg4". A count may not pass
// SVX_MAX_ROLES, 10, although the row has 12 index bytes; the audio decoder, with 8, is the
// longest.
constexpr OMX_U32 D = SVX_STACK_DEFAULT;
}  // namespace

// clang-format off
SVXCompRegInfo cpInfo[SVX_REGISTRY_ROWS] = {
    {"OMX.zoze.video_decoder",           SVXVideoDecoderCreate, P, D, 5, {0, 1, 2, 3, 4}},
    {"OMX.zoze.container_demuxer.mp4",   SVXMP4DemuxReaderCreate, P, R, 2, {15, 26}},
    {"OMX.zoze.video_encoder",           SVXVideoEncoderCreate, P, D, 3, {12, 13, 14}},
    {"OMX.zoze.iv_processor",            SVXPostProcessorCreate, P, D, 2, {30, 31}},
    {"OMX.zoze.iv_renderer",             SVXVideoRenderCreate, P, D, 1, {18}},
    {"OMX.zoze.audio_renderer",          SVXAudioRenderCreate, P, R, 1, {38}},
    {"OMX.zoze.container_muxer.mp4",     SVXMP4MuxerCreate, P, R, 2, {16, 27}},
    {"OMX.zoze.image_decoder",           SVXImageDecoderCreate, P, D, 5, {9, 32, 33, 34, 35}},
    {"OMX.zoze.clock.binary",            SVXClockCompCreate, P, D, 1, {17}},
    {"OMX.zoze.container_demuxer.asf",   SVXASFDemuxReaderCreate, P, R, 1, {10}},
    {"OMX.zoze.image_reader",            SVXImageReaderCreate, P, D, 1, {19}},
    {"OMX.zoze.audio_encoder",           SVXAudioEncoderCreate, P, D, 1, {37}},
    {"OMX.zoze.audio_capturer",          SVXAudioCaptureCreate, P, D, 1, {36}},
    {"OMX.zoze.audio_reader.mp3",        SVXMP3ReaderCreate, P, R, 1, {23}},
    {"OMX.zoze.audio_reader.wav",        SVXWAVReaderCreate, P, R, 2, {41, 49}},
    {"OMX.zoze.audio_reader.amr",        SVXAMRReaderCreate, P, R, 1, {43}},
    {"OMX.zoze.image_encoder",           SVXImageEncoderCreate, P, D, 1, {11}},
    {"OMX.zoze.image_writer",            SVXImageWriterCreate, P, D, 1, {20}},
    {"OMX.zoze.video_reader.yuv",        SVXFileReaderCreate, P, R, 1, {39}},
    {"OMX.zoze.audio_reader.polyringer", SVXPolyringerReaderCreate, P, R, 1, {28}},
    {"OMX.zoze.audio_reader.aac",        SVXAACReaderCreate, P, R, 1, {24}},
    {"OMX.zoze.audio_decoder",           SVXAudioDecoderCreate, P, D, 8, {5, 6, 7, 8, 22, 29, 42, 48}},
    {"OMX.zoze.display",                 SVXDisplayCreate,   P, D, 1, {40}},
    {"OMX.zoze.container_demuxer.real",  SVXREALDemuxReaderCreate, P, R, 1, {21}},
    {"OMX.zoze.camera",                  SVXCameraCreate,    P, D, 1, {25}},
    {"OMX.zoze.container_demuxer.rtsp",  SVXRTSPDemuxReaderCreate, P, R, 2, {15, 26}},
    {"OMX.zoze.audio_writer.amr",        SVXAMRWriterCreate, P, D, 1, {44}},
    {"OMX.zoze.audio_writer.aac",        SVXAACWriterCreate, P, D, 1, {45}},
    {"OMX.zoze.audio_writer.wav",        SVXWAVWriterCreate, P, D, 1, {46}},
    {"OMX.zoze.audio_writer.mp3",        SVXMP3WriterCreate, P, D, 1, {50}},
};
// clang-format on
