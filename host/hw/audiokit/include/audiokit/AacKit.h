// The AAC decoder kit (AAC-LC, HE-AAC and HE-AAC v2, in ADTS or ADIF
// framing or as raw blocks after an AudioSpecificConfig) as the codec
// module sees it: one API entry taking a command, an index and a value.
//
// Use: ask the API size, allocate and initialise it with defaults, set the
// parameters, ask how many memories the decoder needs and for each its
// size and type, hand each in, then put the first bytes in the input
// memory and run the initialisation until it reports done; afterwards
// each execute decodes one frame from the input memory into the output
// memory (16-bit interleaved PCM).
//
// Relies on nothing of the system.
#pragma once

#include <cstdint>

enum AacKitCommand {
  AACKIT_CMD_GET_API_SIZE = 1,  // value: uint32_t* size
  AACKIT_CMD_INIT = 3,          // index: AacKitInit
  AACKIT_CMD_SET_CONFIG = 4,    // index: AacKitParam, value: int32_t*
  AACKIT_CMD_GET_CONFIG = 5,    // index: AacKitParam, value: int32_t*
  AACKIT_CMD_GET_N_MEMTABS = 6,
  AACKIT_CMD_GET_MEM_SIZE = 7,  // index: the memory, value: uint32_t*
  AACKIT_CMD_GET_MEM_TYPE = 8,  // index: the memory, value: uint32_t* (AacKitMemType)
  AACKIT_CMD_SET_MEM_PTR = 9,   // index: the memory, value: the block
  AACKIT_CMD_SET_INPUT_BYTES = 10,
  AACKIT_CMD_GET_CONSUMED = 11,  // bytes taken from the input by the last init or execute
  AACKIT_CMD_EXECUTE = 12,       // index: AACKIT_EXECUTE_DO
  AACKIT_CMD_GET_OUTPUT_BYTES = 13,
};

enum AacKitInit {
  AACKIT_INIT_PROCESS = 1,
  AACKIT_INIT_DONE_QUERY = 2,  // value: int32_t* (1 done)
  AACKIT_INIT_DEFAULTS = 256,
};
constexpr int32_t AACKIT_EXECUTE_DO = 1;

enum AacKitParam {
  AACKIT_PARAM_FRAMED = 7,  // 1: ADTS or raw blocks (the default), 0: ADIF
  AACKIT_PARAM_SAMPLE_RATE = 9,
  AACKIT_PARAM_CHANNELS = 10,
  AACKIT_PARAM_PCM_BITS = 14,  // only 16
};

enum AacKitMemType {
  AACKIT_MEM_PERSIST = 0,
  AACKIT_MEM_SCRATCH = 1,
  AACKIT_MEM_INPUT = 2,
  AACKIT_MEM_OUTPUT = 3,
};
constexpr uint32_t AACKIT_MEMTABS = 4;
constexpr uint32_t AACKIT_INPUT_BYTES = 8192;
constexpr uint32_t AACKIT_OUTPUT_BYTES = 24576;  // 2048 samples of 6 channels

constexpr int32_t AACKIT_OK = 0;
constexpr int32_t AACKIT_ERR_COMMAND = -1;
constexpr int32_t AACKIT_ERR_STATE = -2;
constexpr int32_t AACKIT_ERR_INIT = -3;    // the header did not parse
constexpr int32_t AACKIT_ERR_DECODE = -4;  // the frame did not decode

int32_t ia_enhaacplus_dec_api(void* api, int32_t command, int32_t index, void* value);
// Releases what the decoder holds outside the memories it was given.
void AacKitRelease(void* api);
