// Private pieces of the contacts service shared by its files: the service
// state (record counts, speed-dial cache, group working data, statement
// buffer, before-image record, SIM-write flag, the SIM phonebook's state
// record), the quotation record, the
// debug codes, the statement builder and runner, the registry access order
// and small text helpers.
//
// Relies on the system base, the SQL layer and the registry.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "CtDbApi.h"
#include "CtSvc.h"
#include "CtSvcPorts.h"
#include "DevPhoneStatus.h"
#include "Registry.h"
#include "dbkit/Db2Sql.h"

// ---- Debug codes --------------------------------------------------------------------------
constexpr UINT32 CT_CODE = SYS_DEBUG_CODE(DEBUG_INFO, MID_CTSVC);    // progress
constexpr UINT32 CT_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_EXCEPTION);  // failures
constexpr UINT32 CT_TIME = SYS_DEBUG_CODE(DEBUG_INFO, MID_USER1);    // timings

constexpr int CT_QUERY_SIZE = 10240;
constexpr int CT_HEAP = 0;
#define CT_ALLOC(n) MemAllocTraceEx(CT_HEAP, (n), __FILE__, __LINE__)
#define CT_FREE(p) MemFreeTraceMultiHeap((p), __FILE__, __LINE__)

// ---- Service state ---------------------------------------------------------------------------
enum CtCountIndex : int {
  CT_CNT_PHONE = 0,
  CT_CNT_SIM = 1,
  CT_CNT_FDN = 2,
  CT_CNT_PHONE_GRP = 3,
  CT_CNT_SIM_GRP = 4,
};
struct CtGrpBatch {
  int group;
  CtDbNotifyCallback callback;
  void* pUserData;
  CtDeviceType devtype;
  int nextId;
  int running;
  HTimer hTimer;
};
struct CtSvcInfo {
  int recordCount[5];
  CtSpeedDialRecord SpeedDial[CT_SPEEDDIAL_SLOT_MAX + 1];
  UINT8 grpMarks[CT_RECORD_CNT_MAX];
  int singleContact;
  int simGroupInWork;
  CtGrpBatch grpBatch;
  char szQuery[CT_QUERY_SIZE];
  CtRecord beforeImage;
  int fdnOnly;
  UINT8 simWriteFlag;
  int startupWord;
  BOOL bEnabledFDN;         // fixed dialling on, as CtSimIsFdnMode last read it
  CtSimStateInfo simState;  // the SIM phonebook's state (pCtSimState)
};
extern CtSvcInfo gCtSvcInfo;
extern CtAnnivCallback gCtAnnivCallback;

// ---- Quotation record: every text field of a record with ' and % doubled ----
struct _CtRecordQuotation {
  char szFirstName[301], szLastName[301], szDisplayName[301], szLFDisplayName[301];
  char szNickName[301], szJobTitle[301], szCompany[301];
  char szNumber[CT_PHONE_COUNT_MAX][83];
  char szEMail[CT_EMAIL_COUNT_MAX][601];
  char szHomePage[CT_HOMEPAGE_COUNT_MAX][601];
  char szMemo[601], szRingTone[513], szMsgTone[513], szVibration[513], szImage[513];
  struct {
    char szAdditionalInfo[303], szStreet[303], szPostalCode[123], szCity[303], szStateProvince[303],
        szCountry[123];
  } postal[CT_POSTAL_COUNT_MAX];
  char szDTMF[83];
  char szUserID[CT_USER_ID_CNT_MAX][769];
  char szJavaUid[29];
};
extern _CtRecordQuotation gCtQuotation;
BOOL __CtDbUtilPaseCtRecordQuotation(const CtRecord* pIn, _CtRecordQuotation* pOut);

// ---- Statements ----------------------------------------------------------------------------
// The statement buffer of the service: cleared, then appended to. An append
// that does not fit marks the statement as cut; a cut statement is never
// run (a cut UPDATE could lose its WHERE clause).
void CtQueryBegin(const char* text);
void CtQueryAppend(const char* format, ...) SYS_PRINTF_FORMAT(1, 2);
BOOL CtQueryIsCut();
// Runs the statement buffer as the SQL layer's format text. Refused (a
// negative kit code) when the text was cut or holds a conversion other than
// "%%", so that no text from a record can act as a format.
int CtQueryRun();
int CtQueryRunText(const char* text);
// Value of a column of the current row as an integer (0 for NULL).
int CtColInt(int position);
// Copies a column of the current row into a field of `size` bytes, cut.
void CtColText(int position, char* dest, int size);

// ---- Text helpers --------------------------------------------------------------------------
// Copies at most size - 1 bytes of src and terminates (never splits nothing;
// bytes are bytes). src NULL gives an empty text.
void CtCopy(char* dest, int size, const char* src);
// Same, never cutting inside a UTF-8 character.
void CtCopyUtf8(char* dest, int size, const char* src);
// A name in the record's text form: at most maxChars characters and
// size - 1 bytes of text, each character as its UCS-2 form gives it back
// (a stray byte its Latin-1 character), except that a character beyond
// U+FFFF, which UCS-2 has no unit for, is kept as it is.
void CtNameText(char* dest, int size, const char* text, int maxChars);
BOOL CtIsEmpty(const char* s);
void CtWCopy(WCHAR* dest, int units, const WCHAR* src);
int CtWLen(const WCHAR* s);
// Doubles every apostrophe (for values handed to the SQL layer as format
// arguments, whose percent signs stay single).
void CtQuoteApostrophes(const char* src, char* dest, int size);
// The escape character of the like patterns built from a caller's text.
constexpr char CT_LIKE_ESCAPE = '\\';
// Same, for a text that goes into a like pattern to be matched as written:
// its wildcards ("%", "_") and CT_LIKE_ESCAPE are escaped too, for a
// statement that names CT_LIKE_ESCAPE in its escape clause. Never cuts
// between a character and its escape or doubled apostrophe. bQuote FALSE
// leaves apostrophes single, for a pattern bound as a parameter.
void CtQuoteLikeLiteral(const char* src, char* dest, int size, BOOL bQuote = TRUE);
void CtPrintQueryError(const char* fn, int rc);

// ---- Registry access (load with creation when missing, unload) -----------------------------
constexpr const char* CT_SET_FILE = "CtSet.ini";
constexpr const char* CT_OWN_NUMBER_FILE = "CtOwnNumber.ini";
constexpr const char* CT_FACTORY_SET_FILE = "/Settings/Default/Registry/CtSet.ini";
constexpr const char* CT_REGISTRY_FOLDER = "/Registry";
// Loads a settings file (a plain name is one of the registry folder): an
// absent file is created empty, so that it exists from its first use on.
// -1 when the file cannot be had, with the registry's last error kept:
// `errLine` is printed with that error when the file is there but cannot
// be loaded (not a registry file, no free handle), `failLine` with the
// handle -1 when an absent file cannot be created, and also in the first
// case when there is no `errLine`.
HReg CtRegLoad(const char* name, const char* failLine = nullptr, const char* errLine = nullptr);
INT32 CtRegGetInt(HReg h, const char* section, const char* key, INT32 def);
void CtRegGetString(HReg h, const char* section, const char* key, char* buf, int size);
BOOL CtRegFlushUnload(HReg h);

// ---- Shared steps of the writers -----------------------------------------------------------
void CtCallCtCallbacks(const CtRecord* pRecord, const CtRecord* pOther, CtManipulateType type);
void CtCallSdCallbacks(const CtSpeedDialRecord* pRecord, const CtSpeedDialRecord* pOther,
                       CtSpeedDialManipulateType type);
BOOL CtIsEmptyRecord(const CtRecord* r);
void CtMakeNumberKey(const char* quotedNumber, char key[22]);
// 1 when the SyncML change log takes a change now.
BOOL CtSmlReady(const char* whoNotReady);
BOOL __CtAppSetAnnivInfo(const CtRecord* pRecord, CtAnnivInfo* pInfo);
BOOL __CtDbCtGetBeforeImage(int key, CtRecordType type);
// Lowers the counters of a contact's groups without committing.
BOOL CtDbCtLowerGroupCounters(CtRecord* pRecord);
BOOL __CtDbCtDeleteClogName(const CtRecord* pDeleted, const CtRecord* pUnused);
void __contact4dbapi2ctrecord(const void* in, CtRecord* out);
BOOL CtDbAddPinyinInitStringByDBApi(void* image);
BOOL CtDbCtFillPhoneUsedIdxQuery(char* pCheck, const char* errQuery, const char* errRow);
struct _VTree;
BOOL __CtFreeVcard(_VTree** ppVCard);
BOOL __CtFreeVcards(_VTree** ppVCard);
BOOL __CtOneRecord2OneVTree(const CtRecord* pContact, _VTree** ppVTree);
BOOL __CtOneVTree2OneRecord(_VTree* pVTreeCard, CtRecord* pContact);

// ---- Row images of "contact" (layout of the kit's row image)
// ------------------------------------- Byte offsets of the columns the service reads and writes
// directly.
namespace ctimg {
constexpr int ID = 0, DEVTYPE = 2, SFIRST = 4, SLAST = 106, SDISPLAY = 208, SLFDISPLAY = 810,
              SNUM0 = 1412, HAS = 1462, NAMES = 1467, DTMF = 2524, PHONES = 2565, PH_DEFIDX = 2780,
              PH_DEFAULT = 2781, EMAILS = 2823, HOMEPAGES = 4031, MEMO = 4635, FILES = 4936,
              SAVETIME = 6144, BIRTH = 6152, POSTAL0 = 6160, POSTAL1 = 6887, GROUPS = 7614,
              USERIDS = 7625, COMMUNITY = 9550, DEFIDX = 9555, UID = 9560, JAVAUID = 9568,
              READONLY = 9583, PINYIN = 9585, END = 10187;
constexpr int POSTAL_SIZES[7] = {151, 151, 61, 151, 151, 61, 1};
constexpr int POSTAL_TYPE = 726;  // offset of the type in an address
constexpr int EMAIL_STRIDE = 302, PHONE_STRIDE = 43, USERID_STRIDE = 385, NAME_STRIDE = 151;
}  // namespace ctimg
// Writes text into a column of `width` bytes (at most width - 1 bytes, never
// cutting a UTF-8 character; the rest stays as it is).
void CtImgPutText(unsigned char* img, int off, int width, const char* text);
// Writes the n low bytes of v, little-endian.
void CtImgPutLe(unsigned char* p, int n, int64_t v);
