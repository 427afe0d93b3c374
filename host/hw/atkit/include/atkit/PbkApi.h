// The baseband kit's phonebook client for the SIM's own files as the
// handset's AT commands for them use it: the MSISDN file (the card's own
// numbers), the USIM's additional-number and grouping alpha strings (EF AAS
// and EF GAS), the USIM phonebook's hidden key, the card's alternate line
// service and the kit's phonebook-ready indication; and the small card
// model behind them that tests and the host program script.
//
// Requests return a Result_t at once: RESULT_OK when accepted, RESULT_ERROR
// while the phonebook is not ready. The answer is handed to the callback
// given with the request as a kit message carrying the request's client id
// (the AT layer passes its channel and the AT command task's post, so an
// answer is handled after the handler that asked has returned). A read of
// entries answers with one message per used entry of the range, in index
// order, the last one marked; a range without a used entry answers with one
// message saying so. When the phonebook becomes ready the kit posts
// MSG_PBK_READY_IND (no payload) to the AT command task.
//
// The model: a card without files, phonebook not ready, alternate line
// service off, until a test sets them (PbkSim...). Entry writes are checked
// as the card would (an index beyond the file, a number longer than 20
// digits, an alpha longer than the file's alpha field) unless a test sets
// the result of the next write. Every request is recorded, one line each.
//
// Relies on the chip kit's messages, the baseband's shared types and the AT
// command task (AtKit.h).
#pragma once

#include <string>
#include <vector>

#include "simmodem/BasebandTypes.h"

// ---- Phonebooks and entries ----------------------------------------------------------------
typedef UInt8 PBK_Id_t;
constexpr PBK_Id_t PBK_SIM_BOOK_MSISDN = 6;  // EF MSISDN, the card's own numbers

constexpr int PBK_NUMBER_SIZE = 42;  // a leading '+', up to 40 digits, NUL
constexpr int PBK_ALPHA_SIZE = 41;   // UTF-8 text of the entry's alpha, NUL

// Message ids of the phonebook client's answers and indication.
constexpr MsgType_t MSG_PBK_INFO_RSP = static_cast<MsgType_t>(0x0E00);
constexpr MsgType_t MSG_PBK_ENTRY_DATA_RSP = static_cast<MsgType_t>(0x0E01);
constexpr MsgType_t MSG_PBK_WRITE_ENTRY_RSP = static_cast<MsgType_t>(0x0E02);
constexpr MsgType_t MSG_PBK_READY_IND = static_cast<MsgType_t>(0x0E03);
constexpr MsgType_t MSG_PBK_USIM_ALPHA_INFO_RSP = static_cast<MsgType_t>(0x0E10);
constexpr MsgType_t MSG_PBK_USIM_ALPHA_ENTRY_RSP = static_cast<MsgType_t>(0x0E11);
constexpr MsgType_t MSG_PBK_USIM_ALPHA_UPDATE_RSP = static_cast<MsgType_t>(0x0E12);
constexpr MsgType_t MSG_PBK_USIM_HDK_ENTRY_RSP = static_cast<MsgType_t>(0x0E13);
constexpr MsgType_t MSG_PBK_USIM_HDK_UPDATE_RSP = static_cast<MsgType_t>(0x0E14);

struct PBK_INFO_RSP_t {  // MSG_PBK_INFO_RSP
  Boolean result;        // the file could be read
  PBK_Id_t pbk_id;
  UInt16 total_entries;  // records of the file
  UInt16 free_entries;
  UInt8 max_number_len;  // digits
  UInt8 max_alpha_len;   // bytes
};

enum PBK_EntryDataResult_t : UInt8 {
  PBK_ENTRY_VALID_NOT_LAST = 0,  // an entry, more follow
  PBK_ENTRY_VALID_IS_LAST = 1,   // the last entry of the range
  PBK_ENTRY_NOT_EXISTED = 2,     // the range holds no used entry
  PBK_ENTRY_NOT_ACCESSIBLE = 3,  // the file cannot be read
};

struct PBK_ENTRY_DATA_RSP_t {  // MSG_PBK_ENTRY_DATA_RSP
  PBK_EntryDataResult_t data_result;
  PBK_Id_t pbk_id;
  UInt16 index;  // record from 0
  UInt8 ton;     // type of address (129, 145 international)
  char number[PBK_NUMBER_SIZE];
  char alpha[PBK_ALPHA_SIZE];
};

enum PBK_WriteResult_t : UInt8 {
  PBK_WRITE_SUCCESS = 0,
  PBK_WRITE_NEED_PIN2 = 1,
  PBK_WRITE_NOT_ALLOWED = 2,
  PBK_WRITE_INVALID_INDEX = 3,
  PBK_WRITE_INVALID_TEXT = 4,
  PBK_WRITE_NUMBER_TOO_LONG = 5,
  PBK_WRITE_NEED_PUK2 = 6,
  PBK_WRITE_FAILURE = 7,
};

struct PBK_WRITE_ENTRY_RSP_t {  // MSG_PBK_WRITE_ENTRY_RSP
  PBK_WriteResult_t write_result;
  PBK_Id_t pbk_id;
  UInt16 index;
};

// ---- USIM alpha strings and hidden key -----------------------------------------------------
enum USIM_PBK_ALPHA_t : UInt8 {
  USIM_PBK_AAS = 0,  // additional-number alpha strings
  USIM_PBK_GAS = 1,  // grouping alpha strings
};
constexpr int USIM_PBK_ALPHA_SIZE = 64;      // bytes of one alpha string at most
constexpr int USIM_PBK_ALPHA_INFO_MAX = 32;  // in-use records one information answer lists
constexpr int USIM_PBK_HDK_SIZE = 9;         // up to 8 digits, NUL

struct USIM_PBK_ALPHA_INFO_ITEM_t {
  UInt8 record;  // from 1
  UInt8 length;  // bytes of its alpha string
};
struct USIM_PBK_ALPHA_INFO_RSP_t {  // MSG_PBK_USIM_ALPHA_INFO_RSP
  Boolean result;                   // the file is there
  USIM_PBK_ALPHA_t type;
  UInt8 total;  // records of the file
  UInt8 count;  // records in use, listed in item[] in record order
  USIM_PBK_ALPHA_INFO_ITEM_t item[USIM_PBK_ALPHA_INFO_MAX];
};
// One alpha string in the card's coding (TS 11.11 annex B: the default
// alphabet one code a byte, or a UCS-2 form led by 0x80, 0x81 or 0x82).
struct USIM_PBK_ALPHA_ENTRY_RSP_t {  // MSG_PBK_USIM_ALPHA_ENTRY_RSP
  Boolean result;
  USIM_PBK_ALPHA_t type;
  UInt8 index;  // record from 0
  UInt8 alpha_len;
  UInt8 alpha[USIM_PBK_ALPHA_SIZE];
};
struct USIM_PBK_ALPHA_UPDATE_RSP_t {  // MSG_PBK_USIM_ALPHA_UPDATE_RSP
  Boolean result;
  USIM_PBK_ALPHA_t type;
  UInt8 index;
};
struct USIM_PBK_HDK_ENTRY_RSP_t {  // MSG_PBK_USIM_HDK_ENTRY_RSP
  Boolean result;
  char hidden_key[USIM_PBK_HDK_SIZE];
};
struct USIM_PBK_HDK_UPDATE_RSP_t {  // MSG_PBK_USIM_HDK_UPDATE_RSP
  Boolean result;
};

// ---- Requests ------------------------------------------------------------------------------
// The kit has read the card's phonebook files.
Boolean PBK_IsReady();
// The card offers the alternate line service (a second voice line).
Boolean SIM_IsALSEnabled();

Result_t PBK_SendInfoReq(UInt8 clientID, PBK_Id_t pbk, CallbackFunc_t callback);
// Entries first to last (from 0; last beyond the file reads to its end).
Result_t PBK_SendReadEntryReq(UInt8 clientID, PBK_Id_t pbk, UInt16 first, UInt16 last,
                              CallbackFunc_t callback);
// Writes entry `index`; an empty number frees it. `alpha` NULL: none.
Result_t PBK_SendWriteEntryReq(UInt8 clientID, PBK_Id_t pbk, UInt16 index, UInt8 ton,
                               const char* number, const char* alpha, CallbackFunc_t callback);
Result_t PBK_SendUsimAlphaInfoReq(UInt8 clientID, USIM_PBK_ALPHA_t type, CallbackFunc_t callback);
// Record `index` from 0.
Result_t PBK_SendUsimAlphaReadReq(UInt8 clientID, USIM_PBK_ALPHA_t type, UInt8 index,
                                  CallbackFunc_t callback);
// Writes record `index` (from 0) with `length` bytes in the card's coding;
// 0 bytes empty the record.
Result_t PBK_SendUsimAlphaWriteReq(UInt8 clientID, USIM_PBK_ALPHA_t type, UInt8 index,
                                   const UInt8* alpha, UInt8 length, CallbackFunc_t callback);
Result_t PBK_SendUsimHdkReadReq(UInt8 clientID, CallbackFunc_t callback);
// Writes the hidden key (digits; empty clears it).
Result_t PBK_SendUsimHdkWriteReq(UInt8 clientID, const char* key, CallbackFunc_t callback);

// ---- The card model ------------------------------------------------------------------------
// Back to a card without files, not ready, alternate line service off, no
// recorded request (ATC_Reset calls it).
void PbkSimReset();
// The phonebook becomes ready (MSG_PBK_READY_IND to the AT command task) or
// not ready again.
void PbkSimSetReady(bool ready);
void PbkSimSetAls(bool on);

struct PbkSimEntry {
  std::string number;  // empty: the entry is free
  UInt8 ton = 129;
  std::string alpha;
};
// EF MSISDN of `records` free entries (0: the card has none).
void PbkSimSetMsisdnFile(UInt16 records);
void PbkSimSetMsisdn(UInt16 index, const PbkSimEntry& entry);
PbkSimEntry PbkSimMsisdn(UInt16 index);

// EF AAS or EF GAS of `records` empty records (0: none, as on a GSM card).
void PbkSimSetUsimAlphaFile(USIM_PBK_ALPHA_t type, UInt8 records);
void PbkSimSetUsimAlpha(USIM_PBK_ALPHA_t type, UInt8 index, const std::vector<UInt8>& alpha);
std::vector<UInt8> PbkSimUsimAlpha(USIM_PBK_ALPHA_t type, UInt8 index);
// The hidden-key file (absent on a GSM card) and its key.
void PbkSimSetHiddenKeyFile(bool present, const std::string& key = "");
std::string PbkSimHiddenKey();

// The next entry write answers `result` and changes nothing.
void PbkSimSetNextWriteResult(PBK_WriteResult_t result);

// The requests made, one line each: "info 6", "read 6 0-32766",
// "write 6 1 145 \"+4912\" \"Voice L2\"" (alpha "<none>" when NULL),
// "alpha info 0", "alpha read 1 4", "alpha write 0 2 <5 bytes>",
// "hdk read", "hdk write \"1234\"".
std::vector<std::string> PbkSimCalls();
