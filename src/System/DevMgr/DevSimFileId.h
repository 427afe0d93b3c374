// File identifiers of the SIM device (SimFileID) and the phonebook file
// mapping learned from the card's phonebook reference file (EF PBR).
//
// Most ids are the card's own elementary-file ids (3GPP TS 51.011,
// TS 31.102, CPHS). Three families are the platform's own: the USIM
// application's twins of GSM files (high byte 0x6A instead of 0x6F), the
// USIM-application phonebook (0xEF01..0xEF20) and the telecom phonebook
// (0xFF01..0xFF8F), whose card ids differ from card to card and are
// resolved through the tables below once EF PBR has been decoded.
//
// Relies on the system base's types and debug output.
#pragma once

#include "SysBase.h"

// (name, value) of every file id; names print in debug lines.
// clang-format off
#define SIM_FILE_ID_LIST(X)                           \
  X(SIM_EFILE_DIR, 0x2F00)                            \
  X(SIM_EFILE_ICCID, 0x2FE2)                          \
  X(SIM_EFILE_ADN, 0x6F3A)                            \
  X(SIM_EFILE_FDN, 0x6F3B)                            \
  X(SIM_EFILE_SMS, 0x6F3C)                            \
  X(SIM_EFILE_CCP, 0x6F3D)                            \
  X(SIM_EFILE_IMSI, 0x6F07)                           \
  X(SIM_EFILE_SST, 0x6F38)                            \
  X(SIM_EFILE_ACM, 0x6F39)                            \
  X(SIM_EFILE_MSISDN, 0x6F40)                         \
  X(SIM_EFILE_EXT5, 0x6F4E)                           \
  X(SIM_EFILE_SMSP, 0x6F42)                           \
  X(SIM_EFILE_SMSS, 0x6F43)                           \
  X(SIM_EFILE_EXT1, 0x6F4A)                           \
  X(SIM_EFILE_EXT2, 0x6F4B)                           \
  X(SIM_EFILE_LP, 0x6F05)                             \
  X(SIM_EFILE_ACM_MAX, 0x6F37)                        \
  X(SIM_EFILE_PUCT, 0x6F41)                           \
  X(SIM_EFILE_CBMI, 0x6F45)                           \
  X(SIM_EFILE_PHASE, 0x6FAE)                          \
  X(SIM_EFILE_SDN, 0x6F49)                            \
  X(SIM_EFILE_EXT3, 0x6F4C)                           \
  X(SIM_EFILE_BDN, 0x6F4D)                            \
  X(SIM_EFILE_EXT4, 0x6F4E)                           \
  X(SIM_EFILE_ECC, 0x6FB7)                            \
  X(SIM_EFILE_SPN, 0x6F46)                            \
  X(SIM_EFILE_PLMNSEL, 0x6F30)                        \
  X(SIM_EFILE_UPLMNwAct, 0x6F60)                      \
  X(SIM_EFILE_OPLMNwAct, 0x6F61)                      \
  X(SIM_EFILE_MBDN, 0x6FC7)                           \
  X(SIM_EFILE_EXT6, 0x6FC8)                           \
  X(SIM_EFILE_MBI, 0x6FC9)                            \
  X(SIM_EFILE_MWIS, 0x6FCA)                           \
  X(SIM_EFILE_CFIS, 0x6FCB)                           \
  X(SIM_EFILE_EXT7, 0x6FCC)                           \
  X(SIM_EFILE_ISIM_IMPI, 0x6F02)                      \
  X(SIM_EFILE_ISIM_DOMAIN, 0x6F03)                    \
  X(SIM_EFILE_ISIM_IMPU, 0x6F04)                      \
  X(SIM_EFILE_ISIM_AD, 0x6FAD)                        \
  X(SIM_EFILE_ISIM_ARR, 0x6F06)                       \
  X(SIM_EFILE_ISIM_KEYS, 0x6F08)                      \
  X(SIM_EFILE_ISIM_IST, 0x6FFF)                       \
  X(SIM_EFILE_ISIM_PCSCF, 0x6F09)                     \
  X(SIM_EFILE_ISIM_GBABP, 0x6FD5)                     \
  X(SIM_EFILE_USIM_LI, 0x6A05)                        \
  X(SIM_EFILE_USIM_IMSI, 0x6A07)                      \
  X(SIM_EFILE_USIM_ACM_MAX, 0x6A37)                   \
  X(SIM_EFILE_USIM_UST, 0x6A38)                       \
  X(SIM_EFILE_USIM_ACM, 0x6A39)                       \
  X(SIM_EFILE_USIM_SPN, 0x6A46)                       \
  X(SIM_EFILE_USIM_PUCT, 0x6A41)                      \
  X(SIM_EFILE_USIM_CBMI, 0x6A45)                      \
  X(SIM_EFILE_USIM_ECC, 0x6AB7)                       \
  X(SIM_EFILE_USIM_FDN, 0x6A3B)                       \
  X(SIM_EFILE_USIM_SMS, 0x6A3C)                       \
  X(SIM_EFILE_USIM_MSISDN, 0x6A40)                    \
  X(SIM_EFILE_USIM_SMSP, 0x6A42)                      \
  X(SIM_EFILE_USIM_SMSS, 0x6A43)                      \
  X(SIM_EFILE_USIM_SDN, 0x6A49)                       \
  X(SIM_EFILE_USIM_EXT2, 0x6A4B)                      \
  X(SIM_EFILE_USIM_EXT3, 0x6A4C)                      \
  X(SIM_EFILE_USIM_EXT4, 0x6A55)                      \
  X(SIM_EFILE_USIM_EXT5, 0x6A4E)                      \
  X(SIM_EFILE_USIM_CCP2, 0x6A4F)                      \
  X(SIM_EFILE_USIM_HIDDEN_KEY, 0x6AC3)                \
  X(SIM_EFILE_USIM_BDN, 0x6A4D)                       \
  X(SIM_EFILE_USIM_CMI, 0x6A58)                       \
  X(SIM_EFILE_USIM_EST, 0x6A56)                       \
  X(SIM_EFILE_USIM_ACL, 0x6A57)                       \
  X(SIM_EFILE_USIM_MBDN, 0x6AC7)                      \
  X(SIM_EFILE_USIM_EXT6, 0x6AC8)                      \
  X(SIM_EFILE_USIM_MBI, 0x6AC9)                       \
  X(SIM_EFILE_USIM_MWIS, 0x6ACA)                      \
  X(SIM_EFILE_USIM_CFIS, 0x6ACB)                      \
  X(SIM_EFILE_USIM_EXT7, 0x6ACC)                      \
  X(SIM_CPHS_USIM_DYNAMICFLAGS, 0x6A9F)               \
  X(SIM_EFILE_USIM_RAT, 0x4F36)                       \
  X(SIM_EFILE_USIM_IMG, 0x4F20)                       \
  X(SIM_CPHS_VOICE_MSG_WAITING, 0x6F11)               \
  X(SIM_CPHS_SERVICE_STRING_TABLE, 0x6F12)            \
  X(SIM_CPHS_CALL_FORWARD_FLAGS, 0x6F13)              \
  X(SIM_CPHS_OPERATOR_NAME_STRING, 0x6F14)            \
  X(SIM_CPHS_CUSTOMER_SERVICE_PROFILE, 0x6F15)        \
  X(SIM_CPHS_CPHS_INFO, 0x6F16)                       \
  X(SIM_CPHS_MAILBOX_NUMBERS, 0x6F17)                 \
  X(SIM_CPHS_OPERATOR_NAME_SHORT_FORM_STRING, 0x6F18) \
  X(SIM_CPHS_INFORMATION_NUMBERS, 0x6F19)             \
  X(SIM_CPHS_DYNAMICFLAGS, 0x6F9F)                    \
  X(SIM_CPHS_DYNAMIC2FLAG, 0x6F92)                    \
  X(SIM_CPHS_CUSTOMER_SERVICE_PROFILE_LINE2, 0x6F98)  \
  X(SIM_EFILE_MExEST, 0x4F40)                         \
  X(SIM_EFILE_ORPK, 0x4F41)                           \
  X(SIM_EFILE_ARPK, 0x4F42)                           \
  X(SIM_EFILE_TPRPK, 0x4F43)                          \
  X(SIM_EFILE_ODF, 0x5031)                            \
  X(SIM_EFILE_TOKEN_INFO, 0x5032)                     \
  X(SIM_EFILE_CDF_TRUSTED, 0x4404)                    \
  X(SIM_EFILE_TRUSTED_CERT1, 0x4424)                  \
  X(SIM_EFILE_TRUSTED_CERT2, 0x4425)                  \
  X(SIM_EFILE_TRUSTED_CERT3, 0x4426)                  \
  X(SIM_EFILE_DODF_PROV, 0x4407)                      \
  X(SIM_EFILE_BOOTSTRAP, 0x4440)                      \
  X(SIM_EFILE_CONFIG1, 0x4441)                        \
  X(SIM_EFILE_USIM_PHONEBOOK_PBR, 0xEF01)             \
  X(SIM_EFILE_USIM_PHONEBOOK_CCP1, 0xEF02)            \
  X(SIM_EFILE_USIM_PHONEBOOK_UID, 0xEF03)             \
  X(SIM_EFILE_USIM_PHONEBOOK_PSC, 0xEF04)             \
  X(SIM_EFILE_USIM_PHONEBOOK_CC, 0xEF05)              \
  X(SIM_EFILE_USIM_PHONEBOOK_PUID, 0xEF06)            \
  X(SIM_EFILE_USIM_PHONEBOOK_ADN, 0xEF07)             \
  X(SIM_EFILE_USIM_PHONEBOOK_IAP, 0xEF08)             \
  X(SIM_EFILE_USIM_PHONEBOOK_PBC, 0xEF09)             \
  X(SIM_EFILE_USIM_PHONEBOOK_EXT1, 0xEF0A)            \
  X(SIM_EFILE_USIM_PHONEBOOK_GRP, 0xEF0B)             \
  X(SIM_EFILE_USIM_PHONEBOOK_AAS, 0xEF0C)             \
  X(SIM_EFILE_USIM_PHONEBOOK_AAS1, 0xEF0D)            \
  X(SIM_EFILE_USIM_PHONEBOOK_GAS, 0xEF0E)             \
  X(SIM_EFILE_USIM_PHONEBOOK_GAS1, 0xEF0F)            \
  X(SIM_EFILE_USIM_PHONEBOOK_ANR, 0xEF10)             \
  X(SIM_EFILE_USIM_PHONEBOOK_SNE, 0xEF11)             \
  X(SIM_EFILE_USIM_PHONEBOOK_EMAIL, 0xEF12)           \
  X(SIM_EFILE_USIM_PHONEBOOK_ANRA, 0xEF13)            \
  X(SIM_EFILE_USIM_PHONEBOOK_ANRB, 0xEF14)            \
  X(SIM_EFILE_USIM_PHONEBOOK_ANRC, 0xEF15)            \
  X(SIM_EFILE_USIM_PHONEBOOK_ANR1, 0xEF16)            \
  X(SIM_EFILE_USIM_PHONEBOOK_ANRA1, 0xEF17)           \
  X(SIM_EFILE_USIM_PHONEBOOK_ANRB1, 0xEF18)           \
  X(SIM_EFILE_USIM_PHONEBOOK_ANRC1, 0xEF19)           \
  X(SIM_EFILE_USIM_PHONEBOOK_ADN1, 0xEF1A)            \
  X(SIM_EFILE_USIM_PHONEBOOK_PBC1, 0xEF1B)            \
  X(SIM_EFILE_USIM_PHONEBOOK_GRP1, 0xEF1C)            \
  X(SIM_EFILE_USIM_PHONEBOOK_SNE1, 0xEF1D)            \
  X(SIM_EFILE_USIM_PHONEBOOK_UID1, 0xEF1E)            \
  X(SIM_EFILE_USIM_PHONEBOOK_EMAIL1, 0xEF1F)          \
  X(SIM_EFILE_USIM_PHONEBOOK_IAP1, 0xEF20)            \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PBR, 0xFF01)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_CCP1, 0xFF02)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_UID, 0xFF03)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PSC, 0xFF04)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_CC, 0xFF05)           \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PUID, 0xFF06)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ADN, 0xFF07)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_IAP, 0xFF08)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PBC, 0xFF09)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EXT1, 0xFF0A)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_GRP, 0xFF0B)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_AAS, 0xFF0C)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_GAS, 0xFF0E)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANR, 0xFF10)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_SNE, 0xFF11)          \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAIL, 0xFF12)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRA, 0xFF13)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRB, 0xFF14)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRC, 0xFF15)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANR1, 0xFF16)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRA1, 0xFF17)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRB1, 0xFF18)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRC1, 0xFF19)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ADN1, 0xFF1A)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PBC1, 0xFF1B)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_GRP1, 0xFF1C)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_SNE1, 0xFF1D)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_UID1, 0xFF1E)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAIL1, 0xFF1F)       \
  X(SIM_EFILE_TELECOM_PHONEBOOK_IAP1, 0xFF20)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ADN2, 0xFF30)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_IAP2, 0xFF31)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PBC2, 0xFF32)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_GRP2, 0xFF33)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANR2, 0xFF34)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_SNE2, 0xFF35)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAIL2, 0xFF36)       \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRA2, 0xFF37)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRB2, 0xFF38)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_UID2, 0xFF39)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ADN3, 0xFF3A)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_IAP3, 0xFF3B)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PBC3, 0xFF3C)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_GRP3, 0xFF3D)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANR3, 0xFF3E)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_SNE3, 0xFF3F)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAIL3, 0xFF40)       \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRA3, 0xFF41)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRB3, 0xFF42)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_UID3, 0xFF43)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAILA, 0xFF44)       \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAILA1, 0xFF45)      \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAILA2, 0xFF46)      \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAILA3, 0xFF47)      \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRC2, 0xFF50)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRC3, 0xFF51)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ADN4, 0xFF60)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_IAP4, 0xFF61)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PBC4, 0xFF62)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_GRP4, 0xFF63)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANR4, 0xFF64)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_SNE4, 0xFF65)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAIL4, 0xFF66)       \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAILA4, 0xFF67)      \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRA4, 0xFF68)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRB4, 0xFF69)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRC4, 0xFF6A)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_UID4, 0xFF6B)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ADN5, 0xFF6C)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_IAP5, 0xFF6D)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PBC5, 0xFF6E)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_GRP5, 0xFF6F)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANR5, 0xFF70)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_SNE5, 0xFF71)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAIL5, 0xFF72)       \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAILA5, 0xFF73)      \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRA5, 0xFF74)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRB5, 0xFF75)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRC5, 0xFF76)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_UID5, 0xFF77)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ADN6, 0xFF78)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_IAP6, 0xFF79)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PBC6, 0xFF7A)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_GRP6, 0xFF7B)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANR6, 0xFF7C)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_SNE6, 0xFF7D)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAIL6, 0xFF7E)       \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAILA6, 0xFF7F)      \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRA6, 0xFF80)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRB6, 0xFF81)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRC6, 0xFF82)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_UID6, 0xFF83)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ADN7, 0xFF84)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_IAP7, 0xFF85)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_PBC7, 0xFF86)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_GRP7, 0xFF87)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANR7, 0xFF88)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_SNE7, 0xFF89)         \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAIL7, 0xFF8A)       \
  X(SIM_EFILE_TELECOM_PHONEBOOK_EMAILA7, 0xFF8B)      \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRA7, 0xFF8C)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRB7, 0xFF8D)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_ANRC7, 0xFF8E)        \
  X(SIM_EFILE_TELECOM_PHONEBOOK_UID7, 0xFF8F)         \
  X(SIM_EFILE_INVALID, 0xFFFF)
// clang-format on

#define SIM_FILE_ID_ENUM_(name, value) name = value,
enum SimFileID : UINT16 { SIM_FILE_ID_LIST(SIM_FILE_ID_ENUM_) };
#undef SIM_FILE_ID_ENUM_

// Enumerator name of a file id ("SIM_EFILE_ADN"); NULL for a value that is
// none. Where two names share a value the first listed is given.
const char* SimFileIdName(UINT32 fileID);

// ---- Phonebook reference file ---------------------------------------------------------------
constexpr int SIM_PBR_ENTRY_MAX = 20;  // file objects kept of one PBR record
constexpr int SIM_PBR_SET_MAX = 8;     // phonebook sets (PBR records) kept

enum SimPBookEntryType : UINT8 {
  SIM_PBOOK_ENTRY_ADN = 0xC0,
  SIM_PBOOK_ENTRY_IAP = 0xC1,
  SIM_PBOOK_ENTRY_EXT1 = 0xC2,
  SIM_PBOOK_ENTRY_SNE = 0xC3,
  SIM_PBOOK_ENTRY_ANR = 0xC4,
  SIM_PBOOK_ENTRY_PBC = 0xC5,
  SIM_PBOOK_ENTRY_GRP = 0xC6,
  SIM_PBOOK_ENTRY_AAS = 0xC7,
  SIM_PBOOK_ENTRY_GAS = 0xC8,
  SIM_PBOOK_ENTRY_UID = 0xC9,
  SIM_PBOOK_ENTRY_EMAIL = 0xCA,
  SIM_PBOOK_ENTRY_CCP1 = 0xCB,
};

enum SimPBookLinkType : UINT8 {
  SIM_PBOOK_LINK_BY_RECORD = 0xA8,  // type 1
  SIM_PBOOK_LINK_BY_INDEX = 0xA9,   // type 2
  SIM_PBOOK_LINK_BY_TLV = 0xAA,     // type 3
};

struct SimPBookEntryInfo {
  UINT8 entryType;  // SimPBookEntryType
  UINT8 linkType;   // SimPBookLinkType
  UINT16 fileID;    // card id, replaced by the platform id once numbered
  BOOL bSFIPresent;
  UINT8 shortFileID;
};

struct SimPBookPBRInfo {
  BOOL bUsed;
  UINT8 totalEntryCount;
  SimPBookEntryInfo entry[SIM_PBR_ENTRY_MAX];
};

struct SimPbookPbrSetInfo {
  SimPBookPBRInfo pbr[SIM_PBR_SET_MAX];
};

// The same EF PBR entries in the local form of the phonebook client: link
// type, file kind and file id per entry.
struct SimPhBookPBREntry {
  UINT8 linkType;  // SimPBookLinkType
  UINT8 efType;    // SimPBookEntryType
  UINT16 fileIdent;
};

struct TSimPBookLocalPBRInfo {
  SimPhBookPBREntry entry[SIM_PBR_ENTRY_MAX];
};

struct PbrEntryFidInfo {
  UINT16 Fid;  // the card's file id
  UINT8 Sfi;   // not filled
};

struct UsimPbrSet {
  PbrEntryFidInfo Adn, Iap, Sne;
  PbrEntryFidInfo Anr[4];  // ANR, ANRA, ANRB, ANRC
  PbrEntryFidInfo Pbc, Grp, Uid, Email;
};

struct UsimPhoneBookPBR {
  BOOL bUsed;
  UINT8 totalEntryCount;
  UsimPbrSet Pbr[SIM_PBR_SET_MAX];
  PbrEntryFidInfo Ext1, Aas, Gas, Ccp1;
};

// Entry 0 the telecom phonebook, entry 1 the USIM-application phonebook.
extern UsimPhoneBookPBR UsimPhoneBookPBRInfo[2];
extern SimPbookPbrSetInfo _pbrInfo;

// Decodes one EF PBR record and numbers it as the next phonebook set.
// pbrType SIM_EFILE_USIM_PHONEBOOK_PBR for the USIM-application phonebook,
// any other value for the telecom phonebook.
BOOL SimUtilDecodePBR(SimPBookPBRInfo* pPbr, const UINT8* pPacket, UINT32 packetLen,
                      UINT32 pbrType);
// The card's file id of a platform phonebook id; 0xFFFF when none.
UINT16 SimGetRealFID(UINT32 SimFID);
void __SimUtilSetLocalPBRInfo(SimPBookPBRInfo* pPbr, UINT32 recordCount, UINT32 pbrType);
void __SimAssignPBRSimFileID(SimPBookPBRInfo* pPbr, UINT32 pbrType, UINT32 phoneBookSet);
BOOL __SimIsPresentFileID(const SimPBookPBRInfo* pPbr, UINT16 fileID, int indexFileID);
BOOL __SimUtilIsPresentEfA9Type(UINT8 linkType, UINT16 fileId);
void __SimPrintPbrFileId(char* pDump, UINT32 fileID);
// Clears the tables and the PBR record counter (module start).
void _SimUtilResetPBRInfo();

// What a platform phonebook id names: its SimPBookEntryType (0xC0..0xCB,
// every set of the USIM-application and telecom phonebooks; the telecom
// EMAILA files count as EMAIL), or one of the kinds below; 0 for any other
// id (the USIM-application ANRC and AAS1/GAS1 files among them).
constexpr UINT8 SIM_PBOOK_KIND_PBR = 0x01;
constexpr UINT8 SIM_PBOOK_KIND_PSC = 0x02;
constexpr UINT8 SIM_PBOOK_KIND_CC = 0x03;
constexpr UINT8 SIM_PBOOK_KIND_PUID = 0x04;
UINT8 SimPhonebookKindOf(UINT32 fileID);
