// Tests of the port negotiation between two components: stand-in
// components answer port lists, definitions and format lists from tables,
// and record what was set on them. Covered: the agreed buffer count and
// size, the first shared format chosen in the sender's order, a port found
// by search, a video requirement met by an image port, and the refusals
// (directions, formats, a count a component will not take).
#include <cstring>

#include "MediaTest.h"
#include "SVXCommon.h"

namespace {

struct Fmt {
  OMX_U32 compression;  // or the audio encoding
  OMX_U32 color;
};

struct FakePort {
  OMX_PARAM_PORTDEFINITIONTYPE def{};
  std::vector<Fmt> formats;
  int setFormatIndex = -1;  // the format entry set on the port
};

struct FakeComp {
  OMX_COMPONENTTYPE comp{};
  std::vector<FakePort> ports;
  OMX_U32 maxCount = 0xFFFFFFFFu;  // the largest buffer count the component takes
  int defsSet = 0;
};

FakeComp* Fake(OMX_HANDLETYPE h) {
  return static_cast<FakeComp*>(static_cast<OMX_COMPONENTTYPE*>(h)->pComponentPrivate);
}

OMX_PORTDOMAINTYPE DomainOfInit(OMX_U32 index) {
  switch (index) {
    case OMX_IndexParamAudioInit:
      return OMX_PortDomainAudio;
    case OMX_IndexParamVideoInit:
      return OMX_PortDomainVideo;
    case OMX_IndexParamImageInit:
      return OMX_PortDomainImage;
    default:
      return OMX_PortDomainOther;
  }
}

OMX_ERRORTYPE FakeGet(OMX_HANDLETYPE h, OMX_INDEXTYPE index, OMX_PTR p) {
  FakeComp* f = Fake(h);
  switch (static_cast<OMX_U32>(index)) {
    case OMX_IndexParamAudioInit:
    case OMX_IndexParamVideoInit:
    case OMX_IndexParamImageInit:
    case OMX_IndexParamOtherInit: {
      auto* ports = static_cast<OMX_PORT_PARAM_TYPE*>(p);
      ports->nPorts = 0;
      ports->nStartPortNumber = 0;
      for (OMX_U32 i = 0; i < f->ports.size(); ++i) {
        if (f->ports[i].def.eDomain != DomainOfInit(index)) continue;
        if (ports->nPorts++ == 0) ports->nStartPortNumber = i;
      }
      return OMX_ErrorNone;
    }
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(p);
      if (def->nPortIndex >= f->ports.size()) return OMX_ErrorBadPortIndex;
      *def = f->ports[def->nPortIndex].def;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPortFormat: {
      auto* fmt = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(p);
      const FakePort& port = f->ports.at(fmt->nPortIndex);
      if (fmt->nIndex >= port.formats.size()) return OMX_ErrorNoMore;
      fmt->eEncoding = static_cast<OMX_AUDIO_CODINGTYPE>(port.formats[fmt->nIndex].compression);
      return OMX_ErrorNone;
    }
    case OMX_IndexParamVideoPortFormat: {
      auto* fmt = static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(p);
      const FakePort& port = f->ports.at(fmt->nPortIndex);
      if (fmt->nIndex >= port.formats.size()) return OMX_ErrorNoMore;
      fmt->eCompressionFormat =
          static_cast<OMX_VIDEO_CODINGTYPE>(port.formats[fmt->nIndex].compression);
      fmt->eColorFormat = static_cast<OMX_COLOR_FORMATTYPE>(port.formats[fmt->nIndex].color);
      return OMX_ErrorNone;
    }
    case OMX_IndexParamImagePortFormat: {
      auto* fmt = static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(p);
      const FakePort& port = f->ports.at(fmt->nPortIndex);
      if (fmt->nIndex >= port.formats.size()) return OMX_ErrorNoMore;
      fmt->eCompressionFormat =
          static_cast<OMX_IMAGE_CODINGTYPE>(port.formats[fmt->nIndex].compression);
      fmt->eColorFormat = static_cast<OMX_COLOR_FORMATTYPE>(port.formats[fmt->nIndex].color);
      return OMX_ErrorNone;
    }
    default:
      return OMX_ErrorUnsupportedIndex;
  }
}

OMX_ERRORTYPE FakeSet(OMX_HANDLETYPE h, OMX_INDEXTYPE index, OMX_PTR p) {
  FakeComp* f = Fake(h);
  switch (static_cast<OMX_U32>(index)) {
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(p);
      FakePort& port = f->ports.at(def->nPortIndex);
      OMX_U32 count = def->nBufferCountActual;
      port.def = *def;
      if (count > f->maxCount) port.def.nBufferCountActual = f->maxCount;
      ++f->defsSet;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPortFormat:
      f->ports.at(static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(p)->nPortIndex).setFormatIndex =
          static_cast<int>(static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(p)->nIndex);
      return OMX_ErrorNone;
    case OMX_IndexParamVideoPortFormat:
      f->ports.at(static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(p)->nPortIndex).setFormatIndex =
          static_cast<int>(static_cast<OMX_VIDEO_PARAM_PORTFORMATTYPE*>(p)->nIndex);
      return OMX_ErrorNone;
    case OMX_IndexParamImagePortFormat:
      f->ports.at(static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(p)->nPortIndex).setFormatIndex =
          static_cast<int>(static_cast<OMX_IMAGE_PARAM_PORTFORMATTYPE*>(p)->nIndex);
      return OMX_ErrorNone;
    default:
      return OMX_ErrorUnsupportedIndex;
  }
}

void Init(FakeComp* f) {
  f->comp.pComponentPrivate = f;
  f->comp.GetParameter = FakeGet;
  f->comp.SetParameter = FakeSet;
}

FakePort Port(OMX_U32 index, OMX_DIRTYPE dir, OMX_PORTDOMAINTYPE domain, OMX_U32 min, OMX_U32 size,
              std::vector<Fmt> formats) {
  FakePort p;
  p.def.nSize = sizeof p.def;
  p.def.nPortIndex = index;
  p.def.eDir = dir;
  p.def.eDomain = domain;
  p.def.nBufferCountMin = min;
  p.def.nBufferCountActual = min;
  p.def.nBufferSize = size;
  p.def.bEnabled = OMX_TRUE;
  p.formats = std::move(formats);
  return p;
}

SVXPortConfigData_t Connection(FakeComp* receiver, FakeComp* sender, OMX_INDEXTYPE init) {
  SVXPortConfigData_t c{};
  c.endpoint[0] = {&receiver->comp, OMX_FALSE, OMX_TRUE, 0, OMX_FALSE, init};
  c.endpoint[1] = {&sender->comp, OMX_FALSE, OMX_TRUE, 0, OMX_FALSE, init};
  c.requirement.nSize = sizeof c.requirement;
  return c;
}

// Minimums 2 and 6 with 4 asked for: 6 on both ports and in the
// requirement; the size is the larger port's.
TEST(CommonPortConfig, BufferCountIsTheLargestOfTheMinimumsAndTheRequest) {
  FakeComp enc, muxer;
  Init(&enc);
  Init(&muxer);
  enc.ports = {Port(0, OMX_DirInput, OMX_PortDomainAudio, 1, 100, {{2, 0}}),
               Port(1, OMX_DirOutput, OMX_PortDomainAudio, 2, 320, {{4, 0}})};
  muxer.ports = {Port(0, OMX_DirInput, OMX_PortDomainAudio, 6, 512, {{4, 0}})};
  SVXPortConfigData_t c = Connection(&muxer, &enc, OMX_IndexParamAudioInit);
  c.requirement.eDomain = OMX_PortDomainAudio;
  c.requirement.format.audio.eEncoding = OMX_AUDIO_CodingAMR;
  c.requirement.nBufferCountActual = 4;
  ASSERT_EQ(OMX_ErrorNone, SVXPortConfig(&c));
  EXPECT_EQ(6u, c.requirement.nBufferCountActual);
  EXPECT_EQ(6u, muxer.ports[0].def.nBufferCountActual);
  EXPECT_EQ(6u, enc.ports[1].def.nBufferCountActual);
  EXPECT_EQ(512u, c.requirement.nBufferSize);
  EXPECT_EQ(1u, c.endpoint[1].nPortIndex);  // the search skipped the encoder's input
  EXPECT_EQ(OMX_TRUE, c.endpoint[1].bPortEnabled);
  EXPECT_EQ(0, enc.ports[1].setFormatIndex);
  EXPECT_EQ(OMX_DirOutput, c.requirement.eDir);
}

// Without a format in the requirement, the first (compression, colour)
// pair of the sender's list that the receiver lists too is taken.
TEST(CommonPortConfig, FirstSharedFormatInTheSendersOrderIsChosen) {
  FakeComp dec, render;
  Init(&dec);
  Init(&render);
  dec.ports = {Port(0, OMX_DirOutput, OMX_PortDomainVideo, 1, 0,
                    {{0, OMX_COLOR_FormatYUV420Planar},
                     {0, OMX_COLOR_FormatYUV420SemiPlanar},
                     {0, OMX_COLOR_Format16bitRGB565}})};
  render.ports = {Port(0, OMX_DirInput, OMX_PortDomainVideo, 1, 0,
                       {{0, OMX_COLOR_Format16bitRGB565}, {0, OMX_COLOR_FormatYUV420SemiPlanar}})};
  SVXPortConfigData_t c = Connection(&render, &dec, OMX_IndexParamVideoInit);
  c.requirement.eDomain = OMX_PortDomainVideo;
  c.requirement.format.video.nFrameWidth = 176;
  c.requirement.format.video.nFrameHeight = 144;
  ASSERT_EQ(OMX_ErrorNone, SVXPortConfig(&c));
  EXPECT_EQ(OMX_COLOR_FormatYUV420SemiPlanar, c.requirement.format.video.eColorFormat);
  EXPECT_EQ(1, dec.ports[0].setFormatIndex);
  EXPECT_EQ(1, render.ports[0].setFormatIndex);
  // The size and a stride for the colour format came along.
  EXPECT_EQ(176u, render.ports[0].def.format.video.nFrameWidth);
  EXPECT_EQ(176, render.ports[0].def.format.video.nStride);
}

// A video requirement on an image port: the picture fields are the image
// port's own.
TEST(CommonPortConfig, ImagePortMeetsAVideoRequirement) {
  FakeComp camera, encoder;
  Init(&camera);
  Init(&encoder);
  camera.ports = {Port(0, OMX_DirOutput, OMX_PortDomainVideo, 1, 0, {{0, OMX_COLOR_FormatYCbYCr}})};
  encoder.ports = {Port(0, OMX_DirInput, OMX_PortDomainImage, 1, 0, {{0, OMX_COLOR_FormatYCbYCr}})};
  SVXPortConfigData_t c = Connection(&encoder, &camera, OMX_IndexParamVideoInit);
  c.endpoint[0].nInitIndex = OMX_IndexParamImageInit;
  c.requirement.eDomain = OMX_PortDomainVideo;
  c.requirement.format.video.eColorFormat = OMX_COLOR_FormatYCbYCr;
  c.requirement.format.video.nFrameWidth = 640;
  c.requirement.format.video.nFrameHeight = 480;
  ASSERT_EQ(OMX_ErrorNone, SVXPortConfig(&c));
  EXPECT_EQ(640u, encoder.ports[0].def.format.image.nFrameWidth);
  EXPECT_EQ(1280, encoder.ports[0].def.format.image.nStride);
  EXPECT_EQ(OMX_PortDomainImage, encoder.ports[0].def.eDomain);
}

struct RefusalCase {
  const char* what;
  OMX_DIRTYPE senderDir;
  OMX_U32 senderFormat;
  OMX_U32 maxCount;
  OMX_BOOL setFormat;
  OMX_U32 domain;
};

TEST(CommonPortConfig, IncompatibleConnectionsAreRefused) {
  const RefusalCase cases[] = {
      {"the sender has no output port", OMX_DirInput, OMX_AUDIO_CodingAMR, 99, OMX_TRUE, 0},
      {"the sender does not list the format", OMX_DirOutput, OMX_AUDIO_CodingMP3, 99, OMX_TRUE, 0},
      {"a checked port has another format", OMX_DirOutput, OMX_AUDIO_CodingMP3, 99, OMX_FALSE, 0},
      {"the receiver will not take the count", OMX_DirOutput, OMX_AUDIO_CodingAMR, 2, OMX_TRUE, 0},
      {"a domain outside the four", OMX_DirOutput, OMX_AUDIO_CodingAMR, 99, OMX_TRUE, 7},
  };
  for (const RefusalCase& r : cases) {
    FakeComp a, b;
    Init(&a);
    Init(&b);
    a.ports = {Port(0, OMX_DirInput, OMX_PortDomainAudio, 1, 64, {{OMX_AUDIO_CodingAMR, 0}})};
    a.ports[0].def.format.audio.eEncoding = OMX_AUDIO_CodingAMR;
    a.maxCount = r.maxCount;
    b.ports = {Port(0, r.senderDir, OMX_PortDomainAudio, 1, 64, {{r.senderFormat, 0}})};
    b.ports[0].def.format.audio.eEncoding = static_cast<OMX_AUDIO_CODINGTYPE>(r.senderFormat);
    SVXPortConfigData_t c = Connection(&a, &b, OMX_IndexParamAudioInit);
    c.endpoint[0].bSetFormat = r.setFormat;
    c.endpoint[1].bSetFormat = r.setFormat;
    c.requirement.eDomain = static_cast<OMX_PORTDOMAINTYPE>(r.domain);
    c.requirement.format.audio.eEncoding = OMX_AUDIO_CodingAMR;
    c.requirement.nBufferCountActual = 3;
    EXPECT_EQ(OMX_ErrorPortsNotCompatible, SVXPortConfig(&c)) << r.what;
  }
}

TEST(CommonPortConfig, FormatSearchNeedsTwoDirectionsAndMatchingDomains) {
  FakeComp a, b;
  Init(&a);
  Init(&b);
  a.ports = {Port(0, OMX_DirOutput, OMX_PortDomainAudio, 1, 0, {{OMX_AUDIO_CodingPCM, 0}})};
  b.ports = {Port(0, OMX_DirOutput, OMX_PortDomainAudio, 1, 0, {{OMX_AUDIO_CodingPCM, 0}}),
             Port(1, OMX_DirInput, OMX_PortDomainOther, 1, 0, {})};
  SVXPortFormat_t res{};
  EXPECT_EQ(OMX_ErrorPortsNotCompatible,
            SVXCheckPortFormats(&a.comp, &b.comp, &a.ports[0].def, &b.ports[0].def, &res));
  EXPECT_EQ(OMX_ErrorPortsNotCompatible,
            SVXCheckPortFormats(&a.comp, &b.comp, &a.ports[0].def, &b.ports[1].def, &res));
  b.ports[0].def.eDir = OMX_DirInput;
  EXPECT_EQ(OMX_ErrorNone,
            SVXCheckPortFormats(&a.comp, &b.comp, &a.ports[0].def, &b.ports[0].def, &res));
  EXPECT_EQ(OMX_PortDomainAudio, res.eDomain);
  EXPECT_EQ(static_cast<OMX_U32>(OMX_AUDIO_CodingPCM), res.eFormat);
}

}  // namespace
