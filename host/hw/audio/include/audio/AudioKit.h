// The chip kit's audio side as the handset's audio manager, audio sessions
// and board glue call it: the speaker drivers and DAC of the audio codec,
// the microphone, the DSP's voice links and its command queue, the voice
// volume controls, the tone generator, the calibration block, the external
// amplifier's I2C bus, the audio codec driver (App_audvoc) and the hardware
// abstraction calls (HAL_AUDIO_Ctrl, HAL_FM_Ctrl), the voice processing
// unit (VPU_*), the Bluetooth stack's SBC encoder of the A2DP source
// (bta_av_co_*), and the accessory driver's headset and TTY states.
//
// This is a model of the hardware, not the hardware: every call is recorded
// with its tick in the one trace of AudioHw.h, in the order made; the parts
// whose effect the callers read back (DSP registers, amplifier registers,
// analogue power register, voice parameters per audio mode) keep state, and
// the data paths move PCM and AMR frames between the callers' buffers and
// the sinks and sources of AudioHw.h in virtual time. Driver callbacks run
// in interrupt context (kernel timer routines), as on the target; they may
// post to queues but never block.
//
// Names and argument orders are the kit's as the callers use them; numeric
// values of enumerations the callers never compare (HAL actions, audio ids)
// are this model's.
//
// Relies on the chip kit's types, the host kernel (timers, ticks) and the
// host board's register bus.
#pragma once

#include "chipkit/ChipKit.h"

// ---- Registers on the bus -------------------------------------------------------------
// The audio block's analogue control register: bits 0 to 5 power parts of
// the analogue front end down when set.
constexpr UInt32 AUDIO_ANALOG_POWER_REG = 0x08880080u;
// The GPIO data register (bit 18 reads the headset detect line, bit 20
// drives the microphone selector, bit 27 the FM input selector).
constexpr UInt32 AUDIO_GPIO_DATA_REG = 0x088CE010u;
// Register accesses of the audio code go through these (the board's bus,
// each write recorded in the audio trace as "reg 0x08880080 = 0x0000003e").
UInt32 AUDIO_RegRead32(UInt32 address);
void AUDIO_RegWrite32(UInt32 address, UInt32 value);

// ---- DSP command queue ------------------------------------------------------------------
// Command 12: register a = b. Command 82: register a = (a & ~b) | (c & b).
// Command 113: passed through (recorded only). Others: recorded only.
void post_msg(UInt16 command, UInt32 a, UInt32 b, UInt32 c);

// ---- Speaker drivers, DAC and paths of the audio codec ------------------------------------
void AUDIO_DRV_MuteRightSpk(UInt8 mode);  // 3 mutes, 0 unmutes
void AUDIO_DRV_MuteLeftSpk(UInt8 mode);
void AUDIO_DRV_SelectRightSpkOutput(UInt8 output);  // 0 line/earpiece, 1 headset
void AUDIO_DRV_SelectLeftSpkOutput(UInt8 output);
void AUDIO_DRV_SetRChannelMode(UInt8 mode);
void AUDIO_DRV_SetLChannelMode(UInt8 mode);
void AUDIO_DRV_PowerUpRightSpk();
void AUDIO_DRV_PowerDownRightSpk();
void AUDIO_DRV_PowerUpLeftSpk();
void AUDIO_DRV_PowerDownLeftSpk();
void AUDIO_DRV_SetRightSpkPGA(UInt8 gain);  // analogue gain step of the speaker amplifier
void AUDIO_DRV_SetLeftSpkPGA(UInt8 gain);
void AUDIO_DRV_SetSpkDriverOff(UInt8 driver);
void AUDIO_DRV_MuteAMRPathOnOff(UInt8 mute);
void AUDIO_DRV_SelectMIC(UInt8 mic);   // 0 handset microphone, 1 headset microphone
void AUDIO_DRV_SetPCMOnOff(UInt8 on);  // the Bluetooth PCM interface
void AUDIO_DRV_SetAudioLRChannel(UInt8 left, UInt8 right);
void AUDIO_DRV_SetPolyLRChannel(UInt8 left, UInt8 right);
void AUDIO_DRV_SetPolyPathOn(UInt8 output);
void AUDIO_DRV_SetAudioPathGain(UInt32 left, UInt32 right);
void AUDIO_DRV_SetPolyPathGain(UInt32 left, UInt32 right);
void AUDIO_DRV_SetAudioMixerGain(UInt32 left, UInt32 right);
void AUDIO_DRV_Set_DL_OnOff(UInt8 on);
void AUDIO_DRV_ConnectMicrophoneUplink(UInt8 on);
void AUDIO_DRV_EC_NS_OnOff(UInt8 ec, UInt8 ns);

// ---- Audio ASIC: mode, microphone and speaker stages, tone generator ------------------------
void AUDIO_ASIC_SetAudioMode(UInt8 mode);  // also selects the voice parameters' mode
void AUDIO_ASIC_SetMicrophoneOn(UInt8 which);
void AUDIO_ASIC_SetMicrophoneOff(UInt8 which);
void AUDIO_ASIC_SetSpeakerOn(UInt8 which);
void AUDIO_ASIC_SetSpeakerOff(UInt8 which);
void AUDIO_ASIC_StopPlaytone();
void AUDIO_ASIC_PlayGenericTone(UInt8 superimpose, UInt16 duration, UInt16 freq1, UInt16 freq2,
                                UInt16 freq3);

// ---- Microphone, speaker channel, DSP links ---------------------------------------------------
void MICROPHONE_Mute();
void MICROPHONE_UnMute();
void MICROPHONE_Select(UInt8 mic);
void SPEAKER_SetAudioChnl(UInt8 channel);
void DSPCMD_AudioEnable(UInt8 on);
void DSPCMD_SwitchAudioChnl(UInt8 channel);
void RIPCMDQ_Connect_Uplink(UInt8 on);
void RIPCMDQ_Connect_Downlink(UInt8 on);
void RIPCMDQ_Connect(UInt8 uplink, UInt8 downlink);
void RIPCMDQ_Write(UInt16 address, UInt16 value);

// ---- Voice volumes, echo canceller, compander -------------------------------------------------
void VOLUMECTRL_UnMuteRx();
void VOLUMECTRL_MuteRx();
void VOLUMECTRL_UnMuteTx();
void VOLUMECTRL_SetBasebandVolume(UInt8 volume);
void VOLUMECTRL_SetDigitalTxGain(UInt16 gain);
Int16 ECHO_GetDigitalRxGain();
void ECHO_SetDigitalRxGain(Int16 gain);
void AUDIO_Turn_EC_NS_OnOff(UInt8 ec, UInt8 ns);
void AUDIO_Turn_UL_CompanderOnOff(UInt8 on);

// ---- The kit's audio API ------------------------------------------------------------------------
void AUDIO_SetMicrophoneGain(UInt8 gain);
void AUDIO_SetMicrophoneOn(UInt8 which);
void AUDIO_SetMicrophoneOff(UInt8 which);
void AUDIO_SetSpeakerOn(UInt8 which);
void AUDIO_SetSpeakerOff(UInt8 which);
void AUDIO_SetToneVolume(UInt8 volume);
UInt8 AUDIO_GetSpeakerVol();
void AUDIO_StartTuning();
void AUDIO_StopTuning(UInt8 save);
// The voice tuning parameter `id` of the audio mode in force (the last
// AUDIO_ASIC_SetAudioMode); parameters never set read 0.
Int16 AUDIO_GetAudioParam(UInt16 id);
void AUDIO_SetAudioParam(UInt16 id, Int16 value);
// Tones: a generated tone of one to three frequencies (duration in ms,
// 0xFFFF: until stopped) and a standard tone by the kit's tone id.
void AUDIO_PlayGenericTone_Plus(UInt32 handler, UInt8 superimpose, UInt16 duration, UInt16 freq1,
                                UInt16 freq2, UInt16 freq3);
void AUDIO_PlayTone_Plus(Int32 player, UInt8 toneId, UInt32 duration);
void AUDIO_StopPlaytone();
bool AUDIO_IsInVoiceCall();
void Haud_SetDTMFToneScaleFactor(UInt16 factor);
void program_FIR_IIR_filter(UInt8 set);
void program_coeff(UInt8 set);
void program_poly_coeff(UInt8 set);
void init_polyr_parm();
// The calibration block of the audio parameters: 1024 bytes per audio mode
// from byte 0xEBFA on, 9 modes (zero until a test writes it).
constexpr UInt32 AUDIO_PARM_BLOCK_SIZE = 0xEBFA + 9 * 1024 + 2;
UInt8* SYSPARM_GetAudioParmAccessPtr();

// ---- Neighbours of the audio code on the baseband --------------------------------------------
void CC_SetTTYCall(bool on);         // call control: TTY mode of the call
void STK_GenericDtmfTimerStopReq();  // SIM toolkit: the generic-tone timer ends
// The accessory driver: 1 while a headset (or TTY cable) is plugged in.
extern UInt32 headset_curr_state;
extern UInt32 tty_curr_state;

// ---- I2C ------------------------------------------------------------------------------------
// Writes `length` bytes from `data` to register `reg` of the device with the
// 8-bit write address `devAddress` on bus `bus`; the callback (may be NULL)
// runs when done (here: before the call returns). 1 when the device acked.
typedef void (*I2CCallback_t)(UInt8 result);
UInt8 I2C_Write(UInt8 bus, UInt8 devAddress, UInt8 reg, UInt8 length, const UInt8* data,
                I2CCallback_t callback);

// ---- Hardware abstraction calls ---------------------------------------------------------------
enum HAL_AUDIO_ACTION_en_t : UInt32 {
  ACTION_AUD_EnablePath = 1,
  ACTION_AUD_DisablePath = 2,
  ACTION_AUD_SetVolumeWithPath = 3,
  ACTION_AUD_SetSpeakerVol = 4,
  ACTION_AUD_ConfigCodecParam = 5,
  ACTION_AUD_SetEqualizer = 6,
  ACTION_AUD_SetMixerParam = 19,
};
// Audio ids of the path records.
enum AudioID_t : UInt32 {
  AUDIO_ID_CALL = 1,
  AUDIO_ID_VPU = 2,
  AUDIO_ID_VPU_PLAY = 3,
  AUDIO_ID_VPU_RECORD = 4,
  AUDIO_ID_VPU_TELEPHONY = 5,
  AUDIO_ID_AUDVOC = 9,  // the audio codec's playback
  AUDIO_ID_AMRWB_RECORD = 10,
  AUDIO_ID_FM_RECORD = 16,
  AUDIO_ID_PCM_LOOPBACK = 19,
};
struct HAL_AUDIO_Param_PathCfg_t {
  UInt32 audioID;
  UInt32 outputChnl;
  UInt32 mixerInputPath;
  UInt32 inputMIC;
  UInt32 volumeLevel;
};
struct HAL_AUDIO_Param_CodecCfg_t {
  UInt32 audioID;
  UInt32 format;  // the session's media format
};
struct HAL_AUDIO_Param_Equalizer_t {
  UInt32 mixerInputPath;
  UInt8 gains[10];
};
struct HAL_AUDIO_Param_SpkVol_t {
  UInt32 volume;
};
// The completion callback; the model completes before returning and calls
// it (when given) with the action.
typedef void (*HAL_AUDIO_CB_t)(UInt32 action);
// Records the action and the record's fields; the record's type follows
// the action (path records for enable, disable, volume; CodecCfg, Equalizer,
// SpkVol; 5 raw bytes for the mixer parameter). 1.
UInt32 HAL_AUDIO_Ctrl(UInt32 action, const void* param, HAL_AUDIO_CB_t callback);
void HAL_AUDIO_EnablePath(const HAL_AUDIO_Param_PathCfg_t* path);
void HAL_AUDIO_DisablePath(const HAL_AUDIO_Param_PathCfg_t* path);

// The FM radio's recording: action 22 registers the data callback, 23
// (ACTION_FM_Mp3RecordingSetConfig, a HAL_FM_Mp3RecordingConfig_t) sets up
// an MP3 recording, 24 starts, 25 stops. The callback gets (event, data,
// length): 0 started, 1 data (from the FM source of AudioHw.h, 4608 bytes
// every 24 ms of 48 kHz stereo), 2 stopped. The model records the action
// (and the MP3 set-up's two fields).
constexpr UInt32 ACTION_FM_Mp3RecordingSetConfig = 23;
struct HAL_FM_Mp3RecordingConfig_t {
  UInt32 bitrate;
  UInt32 samplerate;
};
typedef void (*HAL_FM_RecordCB_t)(UInt32 event, UInt8* data, UInt32 length);
UInt32 HAL_FM_Ctrl(UInt32 action, const void* param, HAL_FM_RecordCB_t callback);

// The audio codec interface's path switches ({1, 1}: the polyphonic path;
// {2, 1}: the voice path).
struct AudioCodecPath_t {
  UInt8 path;
  UInt8 on;
};
void configure_path(const AudioCodecPath_t* path);
void enable_path(const AudioCodecPath_t* path);

// ---- The audio codec driver (App_audvoc) -------------------------------------------------------
// Devices: 0xD001 PCM playback, 0xD002 DSP-codec playback, 0xD006 AMR-WB
// recording, 0xD00B FM 48 kHz stereo recording. IOControl codes: 256 rate
// and channels (116-byte record: word 5 rate index, word 6 channel code 1
// mono / 3 stereo, word 3 path), 257, 271, 272, 273, 277 configuration
// (recorded); 261 pause, 262 resume, 264 start playing, 265 stop playback;
// 266 queue a playback block (AudvocBlock_t), 268 data callback
// (AudvocDataCB_t as `input`), 276 PCM counters (AudvocCounters_t into
// `output`), 279 flush the queued blocks; 283 recording format (word 5
// rate, word 6 channels), 284 configuration, 285 queue a record buffer
// (AudvocBlock_t), 286 record callback (AudvocRecordCB_t, or for the FM
// device AudvocFmCB_t), 287 start recording, 288 stop recording.
//
// Playback: the driver plays the queued blocks one after another at the
// configured rate, appending each block's bytes to the codec sink when it
// starts playing it; when a block has played it calls the data callback
// with status 1 (a buffer is free) for a streaming block (type 1) or, after
// the last one (type 0), with status 2 (done). With no block queued it
// waits. Recording: every buffer period the head record buffer is filled
// from the microphone source and the record callback runs.
constexpr UInt32 AUDVOC_DEV_PCM = 0xD001;
constexpr UInt32 AUDVOC_DEV_DSPCODEC = 0xD002;
constexpr UInt32 AUDVOC_DEV_AMRWB_RECORD = 0xD006;
constexpr UInt32 AUDVOC_DEV_FM_RECORD = 0xD00B;
constexpr UInt32 AUDVOC_CONFIG_WORDS = 29;  // the 116-byte configuration records
struct AudvocBlock_t {
  UInt32 flag;
  UInt8* buffer;
  UInt32 length;  // bytes
  UInt32 type;    // 0 the whole data (the last block), 1 a streaming block
  UInt32 bits;    // bits per sample
  UInt32 serial;
};
struct AudvocCounters_t {
  UInt32 PCM_Count_H;     // bytes that began playing, high word
  UInt32 PCM_Count_L;     // low word
  UInt32 Unfilled_Count;  // bytes of the playing block not yet played
};
typedef void (*AudvocDataCB_t)(UInt32 status);
typedef void (*AudvocRecordCB_t)(UInt32 status);
typedef void (*AudvocFmCB_t)(UInt8* data, UInt32 length);
struct AudvocDriver_t {
  UInt32 (*Open)(UInt32 device, UInt32 a, UInt32 b);  // a handle above 0, 0 when busy
  Int32 (*IOControl)(UInt32 handle, UInt32 code, void* input, UInt32 inputLength, void* output,
                     UInt32 outputLength);  // 0 done, -1 refused
  void (*Close)(UInt32 handle);
};
extern const AudvocDriver_t App_audvoc;

// ---- Voice processing unit
// ------------------------------------------------------------------------
// Frames are 36-byte slots: a 16-bit frame-type word, a 16-bit codec-mode
// word, then the frame (an AMR frame with its header byte, or 320 bytes of
// PCM spanning slots for PCM). Each header word holds its value in its high
// byte, so the frame type sits 3 bytes and the codec mode 1 byte before the
// frame (slot bytes 1 and 3). The DSP moves the frame bytes as 16-bit words
// of the other byte order: a frame handed to the VPU has its words swapped,
// and frames it delivers come swapped.
constexpr UInt32 VPU_FRAME_SLOT = 36;
// Playback: every 20 ms the fill callback is asked for one frame into the
// payload of the next slot (`dest` points past the two header words); the
// model takes the slot at the next 20 ms and appends it to the VPU sink.
typedef void (*VPUFillCB_t)(UInt8* dest, UInt32 frames);
// Recording: every 80 ms the dump callback gets four slots (144 bytes) from
// the VPU source.
typedef void (*VPUDumpCB_t)(UInt8* data, UInt32 frames);
typedef void (*VPUTelephonyDumpCB_t)(UInt8* frame, UInt8 amrMode);
void VPU_StartPlaybackMemo(VPUFillCB_t fill, UInt8 speechMode, UInt8 link);
void VPU_StartRecordingMemo(VPUDumpCB_t dump, UInt8 speechMode, UInt8 link, UInt8 param);
void VPU_StopMemo();
void VPU_StartTelephony(VPUTelephonyDumpCB_t dump, UInt8 amrMode, UInt8 a, UInt8 b);
void VPU_StopTelelphony();
// One frame to the far end (appended to the VPU sink).
void VPU_StartMainAMRDecodeEncode(UInt8 mode, const UInt8* frame, UInt32 length, UInt8 amrMode,
                                  UInt8 dtx);
// PCM loop-back: every 20 ms the dump callback gets one 320-byte frame from
// the microphone source, and the fill callback gives one to the loop-back
// sink.
typedef UInt8 (*VPULoopbackCB_t)(UInt8* data, UInt32 frames);
void VPU_StartPCMLoopback(VPULoopbackCB_t fill, VPULoopbackCB_t dump);
void VPU_StopPCMLoopback();

// ---- Bluetooth A2DP source: the SBC encoder
// ---------------------------------------------------------
struct BtaAvCodecInit_t {
  UInt32 id;         // 229
  UInt32 channels;   // 1 or 2
  UInt32 sbcRate;    // 44100 or 48000
  UInt32 inputRate;  // the PCM's rate
};
void bta_av_co_codec_init(UInt32 a, const BtaAvCodecInit_t* init, UInt32 b);
// Bytes of PCM the encoder takes per SBC frame, and SBC frames per packet.
UInt32 bta_av_co_sbc_get_frame_length();
UInt32 bta_av_co_sbc_get_frames_per_packet();
// Frames the encoder may send for the last tick (the pacing credit; 1
// unless a test sets another).
UInt32 bta_av_co_sbc_is_adjusting_timer();
void bta_av_co_sbc_encode_enqueue(const UInt8* pcm, UInt32 length);
void bta_av_co_sbc_send(UInt32 frames);
