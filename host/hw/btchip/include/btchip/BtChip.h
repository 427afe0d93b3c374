// The Bluetooth/FM chip's test interface as the factory test reaches it:
// the chip's RF test mode (device under test: the radio answers a tester's
// test commands and no profile runs), a continuous transmit carrier at an
// offset from 2,400 MHz, the chip's register peek and poke, and the FM
// receiver's volume, de-emphasis and configuration block, the stack's own
// quality-threshold test screen, and the chip's version texts and patch
// file.
//
// The model keeps the chip's state (test mode, carrier, a sparse register
// file, the FM settings) and records every call, in order, as one line of
// BtChipCalls, so a test reads what the system asked of the chip. Calls
// never block and may come from any task.
//
// Relies on nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- RF test mode ----------------------------------------------------------------------------
// Powers the radio in its test mode with the device address (six bytes,
// least significant first): "rf-test on AA:BB:CC:DD:EE:FF" (most significant
// first). False when the chip refuses (BtChipRefuseNext).
bool BTC_EnableRfTestMode(const uint8_t bdAddr[6]);
// "rf-test off"; false when the chip is not in its test mode.
bool BTC_DisableRfTestMode();
bool BTC_IsRfTestMode();
// "tx-carrier N": a continuous carrier at 2400 + N MHz.
void BTC_SetTxCarrierFreq(uint8_t offset);

// ---- Registers -------------------------------------------------------------------------------
// "peek A" and "poke A V"; a register never written reads 0.
uint32_t BTC_super_peek(uint32_t address);
void BTC_super_poke(uint32_t address, uint32_t value);

// ---- Identity --------------------------------------------------------------------------------
// The chip's hardware and software version texts and the name of the patch
// (configuration) file loaded into it, copied with their zero into `out`
// (cut to size - 1 characters); empty until the board sets them.
void BTC_GetHwVersion(char* out, size_t size);
void BTC_GetSwVersion(char* out, size_t size);
void BTC_GetPatchFileName(char* out, size_t size);

// ---- FM receiver -----------------------------------------------------------------------------
// "fm-volume N" (0 to 256).
void BTA_FmVolumeControl(uint16_t volume);
// "fm-deemphasis N": 0 for 50 us, 64 for 75 us.
constexpr uint8_t BTA_FM_DEEMPHA_50U = 0;
constexpr uint8_t BTA_FM_DEEMPHA_75U = 64;
void BTA_FmConfigDeemphasis(uint8_t deemphasis);
// The FM part of the stack's control block: thresholds of the search and
// the blend and soft-mute settings the chip reads when it tunes.
struct BtaFmConfig {
  uint8_t fm_snr_thresh;
  uint8_t fm_pscan_qual_thresh;
  uint8_t start_snr;
  uint8_t stop_snr;
  int8_t start_rssi;
  int8_t stop_rssi;
  uint8_t start_mute;
  int8_t stop_atten;
  uint8_t mute_rate;
  int8_t snr40;
  int8_t rssi_thresh_audio;  // the RSSI at or above which audio is on
};
extern BtaFmConfig bta_fm_cfg;

// The stack's own test screen of the FM search's quality threshold
// ("fm-qual-screen"): its lines, from line 0, through `show` (the
// caller's window); the number of lines.
typedef void (*BtaScreenLine)(int line, const char* text);
int BTA_FmQualThreshTestScreen(BtaScreenLine show);

// ---- The board's side (tests) ----------------------------------------------------------------
std::vector<std::string> BtChipCalls();
// The next enable of the RF test mode is refused once.
void BtChipRefuseNext();
// The carrier offset last set, -1 when none; the FM volume and de-emphasis
// last set (-1 none).
int BtChipCarrierOffset();
int BtChipFmVolume();
int BtChipFmDeemphasis();
// Sets the version texts and the patch file name (NULL: empty).
void BtChipSetIdentity(const char* hw, const char* sw, const char* patch);
// Back to power-on (the identity stays): test mode off, no carrier, registers 0, the FM block's
// defaults, the trace empty.
void BtChipReset();
