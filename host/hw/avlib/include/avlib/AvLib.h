// The calls of libavcodec and libavutil that the codec kits make, reached
// through a table filled when the first kit asks for it: the libraries are
// opened then (by their sonames of the headers built against), not when
// the program starts. A kit asks at its open and fails that open when the
// libraries cannot be loaded; the reason is written to stderr once.
//
// The table's slots carry the libraries' own names and types, so a call
// reads `av->avcodec_open2(ctx, codec, nullptr)`.
#ifndef AVLIB_AVLIB_H
#define AVLIB_AVLIB_H

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

// Every call a kit makes: X(library, name). The library is the one that
// exports it (codec: libavcodec, util: libavutil).
#define AVLIB_CALLS(X)                   \
  X(codec, avcodec_alloc_context3)       \
  X(codec, avcodec_find_decoder)         \
  X(codec, avcodec_find_encoder)         \
  X(codec, avcodec_find_encoder_by_name) \
  X(codec, avcodec_flush_buffers)        \
  X(codec, avcodec_free_context)         \
  X(codec, avcodec_open2)                \
  X(codec, avcodec_receive_frame)        \
  X(codec, avcodec_receive_packet)       \
  X(codec, avcodec_send_frame)           \
  X(codec, avcodec_send_packet)          \
  X(codec, av_new_packet)                \
  X(codec, av_packet_alloc)              \
  X(codec, av_packet_free)               \
  X(codec, av_packet_unref)              \
  X(util, av_channel_layout_copy)        \
  X(util, av_channel_layout_default)     \
  X(util, av_frame_alloc)                \
  X(util, av_frame_free)                 \
  X(util, av_frame_get_buffer)           \
  X(util, av_frame_make_writable)        \
  X(util, av_frame_unref)                \
  X(util, av_log_set_level)              \
  X(util, av_mallocz)                    \
  X(util, av_opt_set)                    \
  X(util, av_opt_set_int)

struct AvLib {
#define AVLIB_SLOT(lib, name) decltype(&::name) name;
  AVLIB_CALLS(AVLIB_SLOT)
#undef AVLIB_SLOT
};

// The filled table, or null when either library or one of its calls is
// missing (then every later ask gives null too, without a second try).
// Thread-safe; the first ask loads the libraries.
const AvLib* AvLibGet();

#endif  // AVLIB_AVLIB_H
