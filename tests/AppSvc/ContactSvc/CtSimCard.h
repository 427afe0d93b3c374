// Phonebook files of the host's simulated SIM card for the SIM phonebook's
// tests: record bytes as 3GPP TS 51.011 and TS 31.102 lay them out, the
// files of a GSM card and of a USIM with its telecom phonebook (EF PBR and
// the files it names), the loading of the phonebook through the contacts
// service's start request, and the event pump that lets virtual time run
// while the card answers.
//
// A test inserts the card (InsertSimCard, CtTestEnv.h), sets the files it
// needs (the default card already has EF ADN of 10 and EF FDN of 5 empty
// 28-byte records), then loads or edits and runs the events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CtSim.h"
#include "CtTestEnv.h"
#include "simmodem/SimNet.h"

namespace cttest {

using Bytes = std::vector<UInt8>;

// ---- Record bytes ------------------------------------------------------------------------------
// A dialling-number record (ADN, FDN, SDN, MSISDN) of `len` bytes: the
// alpha bytes as given (a text: its ASCII in the default alphabet), the BCD number
// (up to 20 digits), the type of number 0x91 when `intl` (else 0x81), the
// capability byte 0xFF and the extension record id.
Bytes Xdn(const Bytes& alpha, const std::string& number, int len = 28, bool intl = false,
          UInt8 ext = 0xFF);
Bytes Xdn(const char* name, const std::string& number, int len = 28, bool intl = false,
          UInt8 ext = 0xFF);
// An extension record (13 bytes) holding `digits` as additional data.
Bytes Ext(const std::string& digits, UInt8 next = 0xFF);
// An additional-number record: the number type id, the number, and for a
// type 2 file the ADN short file id and record number.
Bytes Anr(UInt8 aasId, const std::string& number, int len = 15, bool intl = false, UInt8 sfi = 0,
          UInt8 adnRecord = 0);
// A text record (SNE, EMAIL, GAS, AAS) of `len` bytes, the ASCII text in
// the default alphabet; a type 2 record ends
// with the ADN short file id and record number.
Bytes Text(const std::string& text, int len, bool typeTwo = false, UInt8 sfi = 0,
           UInt8 adnRecord = 0);
// A file of `count` records of `len` bytes, the given ones first, the rest
// 0xFF (`fill`).
Bytes File(int count, int len, const std::vector<Bytes>& records = {}, UInt8 fill = 0xFF);
// The bytes of record n (from 1) of a card file.
Bytes Record(UInt16 efid, int len, int n);

// A cleared SIM record of `file` in use with a name and a number, no
// extension record.
CtSimRecord SimCardRecord(CtSimFileID file, const char* name, const char* number);

// A read answer of the SIM device for `fileID` carrying `dataLen` bytes,
// cleared, on the heap as the device hands it (the phonebook's event
// callback frees it).
SimReadFileCnfData* ReadAnswer(UINT16 fileID, UINT32 dataLen);

// ---- Card files ----------------------------------------------------------------------------
constexpr UInt16 kEfAdn = 0x6F3A, kEfFdn = 0x6F3B, kEfMsisdn = 0x6F40, kEfSdn = 0x6F49,
                 kEfExt1 = 0x6F4A, kEfExt2 = 0x6F4B, kEfExt3 = 0x6F4C;
void SetRecordFile(UInt16 efid, int len, const Bytes& bytes, UInt8 readAcl = 1,
                   UInt8 updateAcl = 1);

// One file object of a USIM's EF PBR: its tag (0xC0 ADN ... 0xCB CCP1), the
// card's file id and short file id.
struct PbrFile {
  UInt8 tag;
  UInt16 fid;
  UInt8 sfi;
};
// One EF PBR record from its type 1 (0xA8), type 2 (0xA9) and type 3 (0xAA) objects.
Bytes Pbr(const std::vector<PbrFile>& a8, const std::vector<PbrFile>& a9,
          const std::vector<PbrFile>& aa, int len = 64);
constexpr UInt16 kEfPbr = 0x4F30;

// A USIM (3G card without PIN) with the given ICCID's last byte.
SimNetCard Usim(UInt8 iccidLast = 0x01);
// A GSM card without PIN; SST services for ADN, FDN, MSISDN, EXT1, EXT2
// and (when `sdn`) SDN and EXT3.
SimNetCard GsmCard(UInt8 iccidLast = 0x01, bool sdn = false);

// ---- What the card was asked --------------------------------------------------------------
// The record reads and the record updates asked of the card from call
// `from` of SimModemCalls() on, as "4F3A rec 5" (file id, record number).
std::vector<std::string> RecordReads(size_t from = 0);
std::vector<std::string> RecordUpdates(size_t from = 0);
// The record reads of the given files only.
std::vector<std::string> ReadsOf(std::initializer_list<UInt16> files, size_t from = 0);

// ---- Running -------------------------------------------------------------------------------
// Processes the task's events until `done` holds or `maxMs` of virtual
// time passed; whether `done` held.
bool SimRunUntil(const std::function<bool()>& done, int maxMs = 120000);
// Processes events until none arrives for `quietMs`.
void SimRunQuiet(int quietMs = 400);
// Starts the SIM phonebook (CtSimLoadData) and runs it until loading has
// ended and the card is quiet; the loading status.
int LoadPhonebook();
// The notifications the event handler "Contact" received (its ids).
std::vector<UINT16>& ContactNotifications();
// Creates the event handler "Contact" that records them.
void CreateContactHandler();

// A callback for the contacts database's operations recording the results.
std::vector<int>& DbResults();
void RecordDbResult(void* pUserData, CtDbOpRet result);

}  // namespace cttest
