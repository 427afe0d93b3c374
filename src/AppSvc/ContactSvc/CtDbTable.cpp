// The contacts database's schema: the five tables "contact", "fdn_contact",
// "groups", "speeddial" and "phoneline" with their columns in order, their
// 53 indexes and the two id serials, created and dropped unit by unit.
//
// The column lists are data; the create statements are built from them in
// the service's statement buffer. Relies on the SQL layer.
#include <cstring>

#include "CtInternal.h"

const char* const gszCtTableName[2] = {"contact", "fdn_contact"};

namespace {

struct ColumnDef {
  const char* name;
  const char* type;  // SQL type and default
};

// "contact", positions 0 to 100.
constexpr ColumnDef kContact[] = {
    {"id", "smallint"},
    {"devtype", "tinyint default 0"},
    {"sfirst_name", "nvarchar(50)"},
    {"slast_name", "nvarchar(50)"},
    {"sdisplay_name", "nvarchar(300)"},
    {"sLFdisplay_name", "nvarchar(300)"},
    {"snum0", "char(10)"},
    {"snum1", "char(10)"},
    {"snum2", "char(10)"},
    {"snum3", "char(10)"},
    {"snum4", "char(10)"},
    {"has_ph_num", "tinyint default 0"},
    {"has_email", "tinyint default 0"},
    {"has_ph_num_email", "tinyint default 0"},
    {"has_homepage", "tinyint default 0"},
    {"has_postal_address", "tinyint default 0"},
    {"first_name", "varchar(150)"},
    {"last_name", "varchar(150)"},
    {"display_name", "varchar(150)"},
    {"LFdisplay_name", "varchar(150)"},
    {"nick_name", "varchar(150)"},
    {"job_title", "varchar(150)"},
    {"company", "varchar(150)"},
    {"dtmf", "varchar(40) default NULL"},
    {"ph_num0", "varchar(41)"},
    {"ph_type0", "tinyint default -1"},
    {"ph_num1", "varchar(41)"},
    {"ph_type1", "tinyint default -1"},
    {"ph_num2", "varchar(41)"},
    {"ph_type2", "tinyint default -1"},
    {"ph_num3", "varchar(41)"},
    {"ph_type3", "tinyint default -1"},
    {"ph_num4", "varchar(41)"},
    {"ph_type4", "tinyint default -1"},
    {"ph_defaultindex", "tinyint default 0"},
    {"ph_default", "varchar(41)"},
    {"email0", "varchar(300)"},
    {"email0_type", "tinyint default -1"},
    {"email1", "varchar(300)"},
    {"email1_type", "tinyint default -1"},
    {"email2", "varchar(300)"},
    {"email2_type", "tinyint default -1"},
    {"email3", "varchar(300)"},
    {"email3_type", "tinyint default -1"},
    {"homepage0", "varchar(300)"},
    {"homepage0_type", "tinyint default -1"},
    {"homepage1", "varchar(300)"},
    {"homepage1_type", "tinyint default -1"},
    {"memo", "varchar(300)"},
    {"ringtone", "varchar(300) default NULL"},
    {"msgtone", "varchar(300) default NULL"},
    {"vibration", "varchar(300) default NULL"},
    {"image", "varchar(300) default NULL"},
    {"savetime", "bigint"},
    {"birthInfo", "datetime"},
    {"postal_0_ainfo", "varchar(150)"},
    {"postal_0_street", "varchar(150)"},
    {"postal_0_pcode", "varchar(60)"},
    {"postal_0_city", "varchar(150)"},
    {"postal_0_state", "varchar(150)"},
    {"postal_0_country", "varchar(60)"},
    {"postal_0_type", "tinyint default -1"},
    {"postal_1_ainfo", "varchar(150)"},
    {"postal_1_street", "varchar(150)"},
    {"postal_1_pcode", "varchar(60)"},
    {"postal_1_city", "varchar(150)"},
    {"postal_1_state", "varchar(150)"},
    {"postal_1_country", "varchar(60)"},
    {"postal_1_type", "tinyint default -1"},
    {"group0", "tinyint default 0"},
    {"group1", "tinyint default 0"},
    {"group2", "tinyint default 0"},
    {"group3", "tinyint default 0"},
    {"group4", "tinyint default 0"},
    {"group5", "tinyint default 0"},
    {"group6", "tinyint default 0"},
    {"group7", "tinyint default 0"},
    {"group8", "tinyint default 0"},
    {"group9", "tinyint default 0"},
    {"group_defaultindex", "tinyint default NULL"},
    {"userid0", "varchar(384) NULL"},
    {"userid1", "varchar(384) NULL"},
    {"userid2", "varchar(384) NULL"},
    {"userid3", "varchar(384) NULL"},
    {"userid4", "varchar(384) NULL"},
    {"communityindex0", "tinyint default -1"},
    {"communityindex1", "tinyint default -1"},
    {"communityindex2", "tinyint default -1"},
    {"communityindex3", "tinyint default -1"},
    {"communityindex4", "tinyint default -1"},
    {"vcall_defaultindex", "tinyint default 0"},
    {"mms_defaultindex", "tinyint default 0"},
    {"email_defaultindex", "tinyint default 11"},
    {"postcard_defaultindex", "tinyint default 21"},
    {"msgtone_type", "tinyint default 0"},
    {"uid", "bigint"},
    {"javaUid", "varchar(14) NULL"},
    {"readonly", "tinyint default 0"},
    {"birthday_type", "tinyint default -1"},
    {"pinyinSpell", "varchar(300)"},
    {"last_pinyinSpell", "varchar(300)"},
};
static_assert(sizeof kContact / sizeof kContact[0] == 101);
constexpr int kGroupDefaultPos = 79;

// "fdn_contact" from position 80 on: the positions in kContact in the
// table's own order.
constexpr int kFdnTail[] = {90, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89,
                            91, 92, 93, 94, 96, 95, 97, 98, 99, 100};
static_assert(kGroupDefaultPos + 1 + sizeof kFdnTail / sizeof kFdnTail[0] == 101);

constexpr ColumnDef kGroups[] = {
    {"id", "int"},
    {"devtype", "tinyint default 0"},
    {"sname", "nvarchar(20)"},
    {"name", "varchar(60)"},
    {"members", "int default 0"},
    {"members_has_phone", "int default 0"},
    {"members_has_email", "int default 0"},
    {"members_has_phone_email", "int default 0"},
    {"members_has_homepage", "int default 0"},
    {"members_has_postal_address", "int default 0"},
    {"ringtone", "varchar(300) default NULL"},
    {"image", "varchar(300) default NULL"},
    {"vibration", "varchar(300) default NULL"},
};
constexpr ColumnDef kSpeedDial[] = {{"id", "int primary key"},
                                    {"devtype", "tinyint default 0"},
                                    {"cid", "smallint"},
                                    {"pnumidx", "smallint"}};
constexpr ColumnDef kPhoneLine[] = {{"cid", "smallint"},
                                    {"devtype", "tinyint default 0"},
                                    {"ph_num_last", "varchar(4)"},
                                    {"ph_num", "varchar(41)"}};

// Index statements, in creation order: 1 to 49 with the contact tables,
// 50 and 51 with "groups", 52 and 53 with "phoneline".
constexpr const char* kContactIndexes[] = {
    "create unique index contact_idx1 on contact (id, devtype)",
    "create unique index fdn_contact_idx1 on fdn_contact (id, devtype)",
    "create index contact_idx2 on contact (sdisplay_name, sLFdisplay_name, devtype, id)",
    "create index fdn_contact_idx2 on fdn_contact (sdisplay_name, sLFdisplay_name, devtype, id)",
    "create index contact_idx4 on contact (has_ph_num, sdisplay_name, sLFdisplay_name, devtype, "
    "id)",
    "create index fdn_contact_idx4 on fdn_contact (sdisplay_name, sLFdisplay_name, has_ph_num, "
    "devtype, id)",
    "create index contact_idx5 on contact (sdisplay_name, sLFdisplay_name, has_email, devtype, id)",
    "create index fdn_contact_idx5 on fdn_contact (sdisplay_name, sLFdisplay_name, has_email, "
    "devtype, id)",
    "create index contact_idx6 on contact (has_ph_num_email, sdisplay_name, sLFdisplay_name, "
    "devtype, id)",
    "create index fdn_contact_idx6 on fdn_contact (sdisplay_name, sLFdisplay_name, "
    "has_ph_num_email, devtype, id)",
    "create index contact_idx7 on contact (sdisplay_name, sLFdisplay_name, has_postal_address, "
    "devtype, id)",
    "create index fdn_contact_idx7 on fdn_contact (sdisplay_name, sLFdisplay_name, "
    "has_postal_address, devtype, id)",
    "create index contact_idx8 on contact (ringtone)",
    "create index contact_idx9 on contact (msgtone)",
    "create index contact_idx10 on contact (vibration)",
    "create index contact_idx11 on contact (image)",
    "create index contact_idx12 on contact (snum0, devtype, id)",
    "create index fdn_contact_idx12 on fdn_contact (snum0, devtype, id)",
    "create index contact_idx13 on contact (snum1, devtype, id)",
    "create index fdn_contact_idx13 on fdn_contact (snum1, devtype, id)",
    "create index contact_idx14 on contact (snum2, devtype, id)",
    "create index fdn_contact_idx14 on fdn_contact (snum2, devtype, id)",
    "create index contact_idx15 on contact (snum3, devtype, id)",
    "create index fdn_contact_idx15 on fdn_contact (snum3, devtype, id)",
    "create index contact_idx16 on contact (snum4, devtype, id)",
    "create index fdn_contact_idx16 on fdn_contact (snum4, devtype, id)",
    "create index contact_idx17 on contact (email0, devtype, id)",
    "create index contact_idx18 on contact (email1, devtype, id)",
    "create index contact_idx19 on contact (email2, devtype, id)",
    "create index contact_idx20 on contact (email3, devtype, id)",
    "create index contact_indx21 on contact (birthday_type)",
    "create index contact_indx22 on contact (dtmf, devtype)",
    "create index contact_idx23 on contact (userid0, communityindex0)",
    "create index contact_idx24 on contact (userid1, communityindex1)",
    "create index contact_idx25 on contact (userid2, communityindex2)",
    "create index contact_idx26 on contact (userid3, communityindex3)",
    "create index contact_idx27 on contact (userid4, communityindex4)",
    "create index contact_idx28 on contact (devtype, id)",
    "create index contact_idx29 on contact (readonly)",
    "create index contact_idx30 on contact (has_postal_address, id)",
    "create index readonly_contact_idx2 on contact (readonly, sdisplay_name, sLFdisplay_name, "
    "devtype, id)",
    "create index readonly_contact_idx4 on contact (readonly, has_ph_num, sdisplay_name, "
    "sLFdisplay_name, devtype, id)",
    "create index readonly_contact_idx5 on contact (readonly, has_email, sdisplay_name, "
    "sLFdisplay_name, devtype, id)",
    "create index readonly_contact_idx6 on contact (readonly, has_ph_num_email, sdisplay_name, "
    "sLFdisplay_name, devtype, id)",
    "create index readonly_contact_idx7 on contact (readonly, has_postal_address, sdisplay_name, "
    "sLFdisplay_name, devtype, id)",
    "create index contact_idx31 on contact (pinyinSpell)",
    "create index fdn_contact_idx31 on fdn_contact (pinyinSpell)",
    "create index contact_idx32 on contact (last_pinyinSpell)",
    "create index fdn_contact_idx32 on fdn_contact (last_pinyinSpell)",
};
static_assert(sizeof kContactIndexes / sizeof kContactIndexes[0] == 49);
constexpr const char* kGroupIndexes[] = {
    "create unique index groups_idx0 on groups (id, devtype)",
    "create index groups_idx1 on groups (sname, devtype, id)",
};
constexpr const char* kPhoneLineIndexes[] = {
    "create index phoneline_idx1 on phoneline (ph_num_last)",
    "create index phoneline_idx2 on phoneline (ph_num)",
};

// Builds "create table T (col type, ...)" from column positions of `cols`.
BOOL CreateTable(const char* table, const ColumnDef* cols, const int* order, int count) {
  CtQueryBegin("create table ");
  CtQueryAppend("%s (", table);
  for (int k = 0; k < count; k++) {
    const ColumnDef& c = cols[order != nullptr ? order[k] : k];
    CtQueryAppend("%s %s%s", c.name, c.type, k + 1 < count ? ", " : ")");
  }
  return CtQueryRun() >= 0;
}

template <size_t N>
BOOL CreateTable(const char* table, const ColumnDef (&cols)[N]) {
  return CreateTable(table, cols, nullptr, (int)N);
}

template <size_t N>
BOOL RunAll(const char* const (&statements)[N]) {
  for (const char* s : statements)
    if (CtQueryRunText(s) < 0) return FALSE;
  return TRUE;
}

}  // namespace

BOOL __CtDbCreateTable(CtDbTableID id) {
  switch (id) {
    case CT_DB_TID_CONTACT: {
      if (!CreateTable("contact", kContact)) return FALSE;
      int order[101];
      for (int k = 0; k <= kGroupDefaultPos; k++) order[k] = k;
      for (size_t k = 0; k < sizeof kFdnTail / sizeof kFdnTail[0]; k++)
        order[kGroupDefaultPos + 1 + k] = kFdnTail[k];
      if (!CreateTable("fdn_contact", kContact, order, 101)) return FALSE;
      if (!RunAll(kContactIndexes)) return FALSE;
      return EDBMakeSerial("contact", 0, CT_RECORD_CNT_MAX - 1) != 0;
    }
    case CT_DB_TID_GROUP:
      return CreateTable("groups", kGroups) && RunAll(kGroupIndexes) &&
             EDBMakeSerial("groups", 0, 9) != 0;
    case CT_DB_TID_SPEEDDIAL:
      return CreateTable("speeddial", kSpeedDial);
    case CT_DB_TID_PHONELINE:
      return CreateTable("phoneline", kPhoneLine) && RunAll(kPhoneLineIndexes);
    default:
      return FALSE;
  }
}

BOOL __CtDbDropTable(CtDbTableID id) {
  switch (id) {
    case CT_DB_TID_CONTACT:
      return CtQueryRunText("drop table contact") >= 0 &&
             CtQueryRunText("drop table fdn_contact") >= 0 && EDBDestroySerial("contact") != 0;
    case CT_DB_TID_GROUP:
      return CtQueryRunText("drop table groups") >= 0 && EDBDestroySerial("groups") != 0;
    case CT_DB_TID_SPEEDDIAL:
      return CtQueryRunText("drop table speeddial") >= 0;
    case CT_DB_TID_PHONELINE:
      return CtQueryRunText("drop table phoneline") >= 0;
    default:
      return FALSE;
  }
}

BOOL CtDbTableCreate() {
  for (CtDbTableID id :
       {CT_DB_TID_CONTACT, CT_DB_TID_GROUP, CT_DB_TID_SPEEDDIAL, CT_DB_TID_PHONELINE})
    if (!__CtDbCreateTable(id)) return FALSE;
  return TRUE;
}

BOOL CtDbTableDestroy() {
  for (CtDbTableID id :
       {CT_DB_TID_CONTACT, CT_DB_TID_GROUP, CT_DB_TID_SPEEDDIAL, CT_DB_TID_PHONELINE})
    if (!__CtDbDropTable(id)) return FALSE;
  return TRUE;
}
