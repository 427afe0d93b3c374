// Tests of the polyphonic ringer reader through the OpenMAX core on the RAM
// volume: the file properties of ringtones, memory blocks and files it
// refuses, with the content support they leave; the one buffer that holds
// the whole melody and the empty ones after it; an iMelody handed out as a
// standard MIDI file; a memory block lent in place and never written or
// freed; and the announcement of the format at Executing.
#include <algorithm>
#include <cstring>
#include <string>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "OMX_Core.h"
#include "OMX_FileProperty.h"
#include "OMX_ZV.h"
#include "SVXPolyringerReader.h"
#include "audio_api.h"

namespace {

using audiofix::Bytes;

constexpr const char* kName = "OMX.zoze.audio_reader.polyringer";

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Three notes at 120 beats a minute, in CR LF lines. No length in milliseconds is written down
// here: the tests get it from the audio library, through DurationByLibrary.
const std::string kIMelody =
    "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nBEAT:120\r\nMELODY:c2d2e2\r\n"
    "END:IMELODY\r\n";

// A4 for one second.
Bytes OneNoteMidi() { return audiofix::SmfOneNote(69, 1000); }

// Takes the bytes by value, so the caller's copy keeps its length. A size below the current one
// would cut the data instead of padding it; the callers here pass larger sizes.
Bytes Padded(Bytes b, size_t size) {
  b.resize(size, 0);
  return b;
}

std::string Locator(const Bytes& block) {
  return "buffer://ring.mid " + std::to_string(reinterpret_cast<uintptr_t>(block.data())) + " " +
         std::to_string(block.size());
}

// Has to run while the component is Loaded, since the reader refuses a URI in Idle. A URI longer
// than contentURI would be cut short by snprintf without an error.
void SetUri(OMX_HANDLETYPE h, const std::string& uri) {
  OMX_PARAM_CONTENTURITYPE u = {};
  u.nSize = sizeof u;
  std::snprintf(reinterpret_cast<char*>(u.contentURI), sizeof u.contentURI, "%s", uri.c_str());
  EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamContentURI, &u));
}

// The return value is ignored, so bytes the library does not recognise may simply give 0. A test
// that compares against this should first make sure it is not 0, or two failures could look like a
// match.
OMX_U32 DurationByLibrary(const Bytes& b) {
  UInt32 ms = 0;
  Audio_GetInfo(b.data(), UInt32(b.size()), &ms);
  return ms;
}

// Compares whole lines, so the caller must give the exact text of the log entry, numbers included.
bool Has(const CallbackLog& log, const std::string& line) {
  for (const std::string& l : log.Lines())
    if (l == line) return true;
  return false;
}

// A reader taken to Executing with one buffer of its size on its port.
struct Running {
  // The component is given the address of this log, so a Running must stay in place from Start
  // until Stop has freed the handle.
  CallbackLog log;
  OMX_HANDLETYPE h = nullptr;
  // The header from OMX_AllocateBuffer. Its pBuffer can point at a lent memory block after a Fill,
  // so a test that needs the header's own memory must save the pointer right after Start.
  OMX_BUFFERHEADERTYPE* b = nullptr;

  // The URI goes in first, while the component is still Loaded. The move to Idle completes only
  // once the enabled port has its buffer, so the allocation follows the Idle command and comes
  // before Executing. Start does not wait for what the reader does at Executing; callers run
  // KnWaitUntilIdle before they look at the log.
  void Start(const std::string& uri) {
    TASK_ASSERT(ASSERT_EQ(OMX_ErrorNone,
                          OMX_GetHandle(&h, const_cast<char*>(kName), &log, log.Callbacks())));
    SetUri(h, uri);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b, 0, nullptr, SVX_POLYRINGER_BUFFER));
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
  }
  // Hands the buffer over and waits for it to come back.
  OMX_BUFFERHEADERTYPE* Fill() {
    // Counted before the call, so a callback that arrives during OMX_FillThisBuffer itself is not
    // missed.
    const size_t seen = log.filled.size();
    // A length that is not 0 and flags that are clear: a later 0 length or EOS flag must then have
    // been written by the reader in this round, not left from the one before.
    b->nFilledLen = 123;
    b->nFlags = 0;
    EXPECT_EQ(OMX_ErrorNone, OMX_FillThisBuffer(h, b));
    KnWaitUntilIdle();
    // Exactly one more: a buffer returned twice fails here as well as one not returned.
    EXPECT_EQ(seen + 1, log.filled.size());
    return b;
  }
  // The reverse of Start. The move to Loaded completes only when the port's buffer is freed, so
  // OMX_FreeBuffer comes after that command, and the handle goes last. It may be called while the
  // header still points at a lent block.
  void Stop() {
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeBuffer(h, 0, b));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }
};

TEST(PolyringerReader, FilePropertiesOfRingtonesAndOfWhatItRefuses) {
  const Bytes midi = OneNoteMidi();
  const Bytes block = Padded(OneNoteMidi(), 4096);  // a memory block with room behind the file
  const Bytes imelody = Text(kIMelody);
  // The two RIFF files differ only in their length, 20480 and 8192 bytes, so the different results
  // expected for them below come from the size alone.
  const Bytes riff = Padded(Text("RIFF"), 20 * 1024);
  const Bytes smallRiff = Padded(Text("RIFF"), 8 * 1024);
  const Bytes emelody = Text("BEGIN:EMELODY\r\nVERSION:1.0\r\nMELODY:c2\r\nEND:EMELODY\r\n");
  // The outer chunk length 32 plus its 8-byte header makes the 40 bytes the data is padded to.
  const Bytes smaf = Padded({'M', 'M', 'M', 'D', 0, 0, 0, 32, 'C', 'N', 'T', 'I', 0, 0, 0, 5}, 40);
  const Bytes bigMidi = Padded(OneNoteMidi(), 12 * 1024);  // beyond the size checked by its head
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/ring.mid", midi));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/tune.imy", imelody));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/wave.mid", riff));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/small.mid", smallRiff));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/e.emy", emelody));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/big.mid", bigMidi));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/ring.mmf", smaf));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    // Checked to be above 0 because the iMelody case would otherwise also pass with a reader that
    // reports no duration.
    const OMX_U32 imelodyMs = DurationByLibrary(imelody);
    TASK_ASSERT(ASSERT_GT(imelodyMs, 0u));
    struct Case {
      const char* what;
      std::string uri;
      OMX_ERRORTYPE result;
      OMX_FM_INDEX kind;
      // The type and the duration are compared only in cases whose kind is OMX_MIDI_FILE.
      OMX_FM_MIDITYPE_t midiType;
      OMX_U32 duration;
      OMX_U32 flags;  // content support after the probe
      OMX_U32 codec;
    };
    // The cases share one handle, so the order matters: "large riff" expects no flags right after
    // cases that left an I/O error, which shows that a new probe clears the old result. The null
    // and the empty block each spoil one field, address 0 with size 4096 and address 4096 with
    // size 0. The large MIDI must still last 1000 ms despite the zeros behind it.
    const Case cases[] = {
        {"midi", "file:///Media/ring.mid", OMX_ErrorNone, OMX_MIDI_FILE, MIDI, 1000, 0,
         OMX_AUDIO_CodingMIDI},
        {"imelody", "/Media/tune.imy", OMX_ErrorNone, OMX_MIDI_FILE, MIDI, imelodyMs, 0,
         OMX_AUDIO_CodingMIDI},
        {"large midi", "/Media/big.mid", OMX_ErrorNone, OMX_MIDI_FILE, MIDI, 1000, 0,
         OMX_AUDIO_CodingMIDI},
        {"memory block", Locator(block), OMX_ErrorNone, OMX_MIDI_FILE, MIDI, 1000, 0,
         OMX_AUDIO_CodingMIDI},
        {"smaf", "/Media/ring.mmf", OMX_ErrorNone, OMX_MIDI_FILE, SMAF, 0, 0, OMX_AUDIO_CodingMIDI},
        {"emelody", "/Media/e.emy", OMX_ErrorNone, OMX_MIDI_FILE, UNKN_MIDITYPE, 0, 0,
         OMX_AUDIO_CodingMIDI},
        {"null block", "buffer://ring.mid 0 4096", OMX_ErrorBadParameter, OMX_MIDI_FILE,
         UNKN_MIDITYPE, 0, OMX_CONTENT_FILE_IO_ERROR, OMX_AUDIO_CodingMIDI},
        {"empty block", "buffer://ring.mid 4096 0", OMX_ErrorBadParameter, OMX_MIDI_FILE,
         UNKN_MIDITYPE, 0, OMX_CONTENT_FILE_IO_ERROR, OMX_AUDIO_CodingMIDI},
        {"missing file", "/Media/none.mid", OMX_ErrorNotImplemented, OMX_MIDI_FILE, UNKN_MIDITYPE,
         0, OMX_CONTENT_FILE_IO_ERROR, OMX_AUDIO_CodingMIDI},
        {"empty uri", "", OMX_ErrorFormatNotDetected, OMX_MIDI_FILE, UNKN_MIDITYPE, 0,
         OMX_CONTENT_FILE_IO_ERROR, OMX_AUDIO_CodingMIDI},
        // A large file refused by its head is not read.
        {"large riff", "/Media/wave.mid", OMX_ErrorFormatNotDetected, OMX_UNKNO_FILE, UNKN_MIDITYPE,
         0, 0, OMX_AUDIO_CodingMIDI},
        // A small one goes to the format probe, which names another format.
        {"small riff", "/Media/small.mid", OMX_ErrorFormatNotDetected, OMX_UNKNO_FILE,
         UNKN_MIDITYPE, 0, OMX_CONTENT_UNSUPPORTED_AUDIO_FORMAT, OMX_AUDIO_CodingUnused},
    };
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>(kName), &log, log.Callbacks()));
    for (const Case& c : cases) {
      SetUri(h, c.uri);
      OMX_FILE_PROPERTYTYPE props = {};
      // Filled with a pattern so that an expected duration of 0 has to be written by the reader; a
      // field left alone would read 0x5A5A5A5A.
      std::memset(&props.props, 0x5A, sizeof props.props);
      EXPECT_EQ(c.result, OMX_GetParameter(h, OMX_IndexGetFileProperty, &props)) << c.what;
      EXPECT_EQ(c.kind, props.propertyIndex) << c.what;
      if (c.kind == OMX_MIDI_FILE) {
        EXPECT_EQ(c.midiType, props.props.midiProps.midi_type) << c.what;
        EXPECT_EQ(c.duration, props.props.midiProps.duration) << c.what;
      }
      // Read after OMX_IndexGetFileProperty, because that probe is what sets the flags and the
      // codec compared here.
      OMX_CONFIG_CONTENTSUPPORTINFOZV info = {};
      info.nSize = sizeof info;
      info.nPortIndex = OMX_ALL;
      EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(h, OMX_IndexConfigContentSupportInfo, &info));
      EXPECT_EQ(c.flags, info.nFlag) << c.what;
      EXPECT_EQ(c.codec, info.audio.nCodec) << c.what;
    }
    // Starts as OMX_TRUE so that the OMX_FALSE expected below must come from the reader.
    OMX_PARAM_SEEKABLETYPEZV seek = {sizeof seek, {}, 0, OMX_TRUE};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamSeekable, &seek));
    EXPECT_EQ(OMX_FALSE, seek.bSeekable);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    OMX_Deinit();
  });
}

TEST(PolyringerReader, PortAcceptsOnlyMidiAndOnlyWhileLoaded) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>(kName), &log, log.Callbacks()));
    OMX_PORT_PARAM_TYPE ports = {};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamAudioInit, &ports));
    EXPECT_EQ(1u, ports.nPorts);
    EXPECT_EQ(0u, ports.nStartPortNumber);
    OMX_PARAM_PORTDEFINITIONTYPE def = {};
    def.nSize = sizeof def;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
    EXPECT_EQ(OMX_DirOutput, def.eDir);
    EXPECT_EQ(OMX_PortDomainAudio, def.eDomain);
    EXPECT_EQ(1u, def.nBufferCountActual);
    EXPECT_EQ(SVX_POLYRINGER_BUFFER, def.nBufferSize);
    EXPECT_STREQ("MIDI", def.format.audio.cMIMEType);
    EXPECT_EQ(OMX_AUDIO_CodingMIDI, def.format.audio.eEncoding);
    // The changes below start from copies of def, each with one field altered, so an error can be
    // put down to that field.
    OMX_PARAM_PORTDEFINITIONTYPE other = def;
    other.nPortIndex = 1;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &other));
    OMX_PARAM_PORTDEFINITIONTYPE mp3 = def;
    mp3.format.audio.eEncoding = OMX_AUDIO_CodingMP3;
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &mp3));
    OMX_PARAM_PORTDEFINITIONTYPE input = def;
    input.eDir = OMX_DirInput;
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &input));
    OMX_PARAM_PORTDEFINITIONTYPE bigger = def;
    bigger.nBufferSize = 2 * SVX_POLYRINGER_BUFFER;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &bigger));
    // Read back to show that the larger size was kept and that the MIME type survived the change.
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
    EXPECT_EQ(2 * SVX_POLYRINGER_BUFFER, def.nBufferSize);
    EXPECT_STREQ("MIDI", def.format.audio.cMIMEType);

    // Starts as Unused, so the MIDI coding must be filled in by the reader, and that same record
    // is then accepted when set.
    OMX_AUDIO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 0, 0, OMX_AUDIO_CodingUnused};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamAudioPortFormat, &f));
    EXPECT_EQ(OMX_AUDIO_CodingMIDI, f.eEncoding);
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &f));
    f.eEncoding = OMX_AUDIO_CodingAAC;
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &f));
    // MIDI at index 0 is the whole list, so index 1 is already past its end.
    f.nIndex = 1;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(h, OMX_IndexParamAudioPortFormat, &f));

    // With its only port disabled the component can reach Idle without a buffer.
    OMX_SendCommand(h, OMX_CommandPortDisable, 0, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    KnWaitUntilIdle();
    OMX_PARAM_CONTENTURITYPE u = {};
    u.nSize = sizeof u;
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, OMX_SetParameter(h, OMX_IndexParamContentURI, &u));
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    OMX_Deinit();
  });
}

TEST(PolyringerReader, OneBufferCarriesTheWholeFileThenTheyComeBackEmpty) {
  const Bytes midi = OneNoteMidi();
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/ring.mid", midi));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    // Taken after the file is written and OMX_Init has run, so the comparison after Stop covers
    // what the reader itself took and gave back.
    KitCounts before = KitCountsNow();
    Running r;
    r.Start("file:///Media/ring.mid");
    KnWaitUntilIdle();
    EXPECT_TRUE(Has(r.log, "Event(8, 0, 0)"));  // the format found at Executing
    OMX_BUFFERHEADERTYPE* b = r.Fill();
    EXPECT_EQ(midi.size(), b->nFilledLen);
    EXPECT_EQ(0u, b->nOffset);
    EXPECT_EQ(OMX_BUFFERFLAG_EOS | OMX_BUFFERFLAG_STARTTIME, b->nFlags);
    EXPECT_EQ(midi, Bytes(b->pBuffer, b->pBuffer + b->nFilledLen));
    // The event carries the port and then the flags: EOS is 1 and STARTTIME is 2, which together
    // make 3.
    EXPECT_TRUE(Has(r.log, "BufferFlag(0, 3)"));
    for (int i = 0; i < 2; ++i) {
      b = r.Fill();
      EXPECT_EQ(0u, b->nFilledLen) << i;
      EXPECT_TRUE(b->nFlags & OMX_BUFFERFLAG_EOS) << i;
    }
    r.Stop();
    ExpectNoLeaks(before);

    // A missing file is reported when the reader reaches Executing.
    Running missing;
    missing.Start("/Media/none.mid");
    KnWaitUntilIdle();
    // OMX_IndexGetFileProperty answers OMX_ErrorNotImplemented for this same path; at Executing
    // the client hears a different error. The buffer handed over afterwards still comes back, with
    // nothing in it.
    EXPECT_TRUE(Has(missing.log, "Error(FormatNotDetected, 0)"));
    EXPECT_FALSE(Has(missing.log, "Event(8, 0, 0)"));
    EXPECT_EQ(0u, missing.Fill()->nFilledLen);
    missing.Stop();
    OMX_Deinit();
  });
}

// The standard MIDI file an iMelody becomes: its header, the programme
// change to the instrument, and the melody's duration.
void ExpectConvertedIMelody(const OMX_BUFFERHEADERTYPE* b, OMX_U32 melodyMs) {
  const Bytes got(b->pBuffer, b->pBuffer + b->nFilledLen);
  // A standard MIDI file has a 14-byte header chunk and then an 8-byte track header, so anything
  // with events in it is longer than 22 bytes.
  ASSERT_GT(got.size(), 22u);
  EXPECT_EQ(0, std::memcmp(got.data(), "MThd", 4));
  // The status byte 0xC0 is a programme change on the first channel. The pair is searched for in
  // the whole file, so its place among the events does not matter.
  const unsigned char programme[] = {0xC0, SVX_POLYRINGER_IMELODY_INSTRUMENT};
  EXPECT_NE(got.end(), std::search(got.begin(), got.end(), programme, programme + 2));
  UInt32 ms = 0;
  EXPECT_EQ((UInt32)MEDIA_MIDI, Audio_GetInfo(got.data(), UInt32(got.size()), &ms));
  EXPECT_EQ(melodyMs, ms);
  EXPECT_EQ(OMX_BUFFERFLAG_EOS | OMX_BUFFERFLAG_STARTTIME, b->nFlags);
}

TEST(PolyringerReader, AnIMelodyIsHandedOutAsAStandardMidiFile) {
  const Bytes imelody = Text(kIMelody);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/tune.imy", imelody));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    // Measured on the iMelody text, then compared with what the library reads from the converted
    // file: the conversion must keep the length.
    const OMX_U32 melodyMs = DurationByLibrary(imelody);
    KitCounts before = KitCountsNow();
    Running r;
    r.Start("/Media/tune.imy");
    ExpectConvertedIMelody(r.Fill(), melodyMs);
    r.Stop();
    ExpectNoLeaks(before);

    // From a memory block the converted file goes into the buffer's own
    // memory: the caller's block is left as it was.
    Bytes block = imelody;
    Running m;
    m.Start(Locator(block));
    // Saved before Fill, which can change pBuffer. A MIDI block would be lent and the pointer
    // would move; here it must stay.
    OMX_U8* own = m.b->pBuffer;
    const OMX_BUFFERHEADERTYPE* b = m.Fill();
    EXPECT_EQ(own, b->pBuffer);
    ExpectConvertedIMelody(b, melodyMs);
    EXPECT_EQ(imelody, block);
    m.Stop();
    OMX_Deinit();
  });
}

TEST(PolyringerReader, AMemoryBlockIsLentInPlaceAndGivenBack) {
  Bytes block = Padded(OneNoteMidi(), 4096);
  const Bytes copy = block;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    KitCounts before = KitCountsNow();
    Running r;
    r.Start(Locator(block));
    OMX_U8* own = r.b->pBuffer;
    OMX_BUFFERHEADERTYPE* b = r.Fill();
    EXPECT_EQ(block.data(), b->pBuffer);
    // The whole block is handed out, with the padding behind the melody, because the length comes
    // from the locator and not from the MIDI data.
    EXPECT_EQ(4096u, b->nFilledLen);
    EXPECT_EQ(OMX_BUFFERFLAG_EOS | OMX_BUFFERFLAG_STARTTIME, b->nFlags);
    // Back with the reader, the header has its own memory again.
    b = r.Fill();
    EXPECT_EQ(own, b->pBuffer);
    // The length goes back together with the pointer; were it left at the block's 4096, it would
    // not describe the header's own memory.
    EXPECT_EQ(SVX_POLYRINGER_BUFFER, b->nAllocLen);
    EXPECT_EQ(0u, b->nFilledLen);
    r.Stop();

    // Freed while lent, the header's own memory is freed, not the block.
    Running s;
    s.Start(Locator(block));
    EXPECT_EQ(block.data(), s.Fill()->pBuffer);
    // No second Fill takes place here, so the header still points at the block when it is freed.
    // The comparison with copy then shows the block unchanged, and the counts show that the
    // header's own memory was released.
    s.Stop();
    EXPECT_EQ(copy, block);
    ExpectNoLeaks(before);
    OMX_Deinit();
  });
}

}  // namespace
