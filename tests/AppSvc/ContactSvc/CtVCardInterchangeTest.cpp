// vCard interchange with other devices, judged by Python's vobject (the
// Debian package python3-vobject, run by Debian's own python3): the cards
// vobject writes (3.0, 4.0, 2.1) and a phone's 2.1 quoted-printable card
// import with the right fields; the cards the service exports read back in
// vobject with the same fields; export, import and export again give the
// same text; and the hostile inputs of received cards, each with its
// result named, in one table. A missing judge fails the test.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CtTestEnv.h"
#include "FmTestFiles.h"
#include "HostTools.h"
#include "MemMgr.h"
#include "vcard/VTypes.h"

using namespace cttest;

// A namespace of its own: the unity build puts this file beside others.
namespace ctvcardinterchange {
namespace {

// Runs a Python program under Debian's python3 with the judge's library;
// its standard output. A missing interpreter or library fails the test.
std::string RunJudge(const std::string& program, const std::string& input = "") {
  std::string py = hosttools::FindTool("/usr/bin/python3");
  if (py.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("/usr/bin/python3");
    // The failure is not fatal here, so the caller goes on with an empty text and its own
    // comparisons fail as well.
    return "";
  }
  hosttools::TempDir dir("ctjudge");
  std::string script = dir.Path("judge.py"), in = dir.Path("in.vcf");
  // The program is copied byte for byte, so the UTF-8 names in the Python sources reach the
  // interpreter unchanged.
  EXPECT_TRUE(
      hosttools::WriteHostFile(script, std::vector<unsigned char>(program.begin(), program.end())));
  EXPECT_TRUE(hosttools::WriteHostFile(in, std::vector<unsigned char>(input.begin(), input.end())));
  // The input file is always written and its path passed as sys.argv[1]; a program that builds its
  // own cards simply does not open it.
  hosttools::CmdResult r = hosttools::RunArgs({py, script, in});
  EXPECT_EQ(0, r.status) << "python3-vobject (tools/deps.sh --tests installs it): " << r.out;
  // The output is returned even after a non-zero exit, so the callers' messages can still show
  // what the judge printed.
  return r.out;
}

// A text as Python's json.dumps(..., ensure_ascii=False) writes it.
std::string Json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += (char)c;
    }
  }
  return out + "\"";
}

// The "key<TAB>json" lines of a judge's output.
std::map<std::string, std::string> Fields(const std::string& out) {
  std::map<std::string, std::string> m;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    // A last line without a line feed still counts as a line.
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    size_t tab = line.find('\t');
    // Lines without a tab are skipped. The value stays JSON-encoded and is compared with Json(); a
    // tab inside a value is written as \t, so the first real tab is always the separator.
    if (tab != std::string::npos) m[line.substr(0, tab)] = line.substr(tab + 1);
    at = end + 1;
  }
  return m;
}

// ---- Cards the judge writes ---------------------------------------------------------------

// What a received card must give.
struct Want {
  // ExpectRecord compares every member, so an empty string, CT_PHONE_INVALID or a date of zeros is
  // a demand as well: the import must leave that field blank.
  const char* last;
  const char* first;
  const char* display;
  const char* number0;
  // The type that the import derives from the TEL parameters, in the service's own numbering.
  int type0;
  const char* number1;
  int type1;
  const char* email0;
  // 1 is what an address marked WORK gives; the rows without an e-mail expect 0.
  int emailType0;
  const char* company;
  const char* title;
  const char* memo;
  const char* street;
  const char* city;
  const char* postal;
  const char* country;
  TmDate birth;
  const char* url;
  const char* nick;
};

struct WrittenCase {
  // Printed with each failed comparison, so it should tell which card is meant.
  const char* name;
  // The fragments run one after another in a single interpreter where sys and vobject are already
  // imported, so variables of one are still there in the next.
  const char* python;  // builds the card, assigns its text to `text`
  Want want;
};

// The bytes are spelled out so that the expected text does not depend on how the compiler reads
// this source.
constexpr const char* kMueller = "M\xC3\xBCller";
constexpr const char* kJuergen = "J\xC3\xBCrgen";

// Numbers lose their punctuation: "+49 30 1234-5" is stored as "+493012345", and ";ext=33" becomes
// "P33". CELL alone gives a private mobile and CELL with WORK a business one, HOME gives a private
// fixed line, WORK with FAX is a fax, and no type at all is CT_PHONE_ETC. The last card has no FN,
// so its display name must be made from N, given name first.
const WrittenCase kWritten[] = {
    {"3.0 by vobject: escapes, structured values, types",
     R"PY(
c = vobject.vCard()
c.add('n').value = vobject.vcard.Name(family='Müller', given='Jürgen')
c.add('fn').value = 'Jürgen Müller'
t = c.add('tel'); t.value = '+49 30 1234-5'; t.type_param = ['CELL', 'VOICE']
t = c.add('tel'); t.value = '+49 30 999'; t.type_param = ['WORK', 'FAX']
e = c.add('email'); e.value = 'j@example.org'; e.type_param = ['INTERNET', 'WORK']
c.add('org').value = ['ACME, Inc.']
c.add('title').value = 'Leiter; Vertrieb'
c.add('note').value = 'Zeile 1\nC:\\new, 100%; Ende'
a = c.add('adr'); a.type_param = 'HOME'
a.value = vobject.vcard.Address(street='Hauptstr. 1; Hinterhaus', city='Berlin', code='10115',
                                country='Deutschland')
c.add('bday').value = '1980-05-07'
c.add('url').value = 'http://example.org/a;b,c'
c.add('nickname').value = 'Jü'
text = c.serialize()
)PY",
     {kMueller,
      kJuergen,
      "J\xC3\xBCrgen M\xC3\xBCller",
      "+493012345",
      CT_PHONE_MOBILE_PRIVATE,
      "+4930999",
      CT_PHONE_FAX,
      "j@example.org",
      1,
      "ACME, Inc.",
      "Leiter; Vertrieb",
      "Zeile 1\nC:\\new, 100%; Ende",
      "Hauptstr. 1; Hinterhaus",
      "Berlin",
      "10115",
      "Deutschland",
      {1980, 5, 7},
      "http://example.org/a;b,c",
      "J\xC3\xBC"}},
    {"4.0 by vobject: Chinese names, a tel: URI, a basic date",
     R"PY(
c = vobject.vCard()
c.add('version').value = '4.0'
c.add('n').value = vobject.vcard.Name(family='张', given='三')
c.add('fn').value = '张三'
t = c.add('tel'); t.value = 'tel:+86-10-1234-5678'; t.params['VALUE'] = ['uri']
t.type_param = ['cell']
c.add('bday').value = '19800507'
c.add('nickname').value = '小张'
text = c.serialize()
)PY",
     {"\xE5\xBC\xA0",
      "\xE4\xB8\x89",
      "\xE5\xBC\xA0\xE4\xB8\x89",
      "+861012345678",
      CT_PHONE_MOBILE_PRIVATE,
      "",
      CT_PHONE_INVALID,
      "",
      0,
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      {1980, 5, 7},
      "",
      "\xE5\xB0\x8F\xE5\xBC\xA0"}},
    {"3.0 by vobject: Cyrillic, Greek and characters beyond U+FFFF",
     R"PY(
c = vobject.vCard()
c.add('n').value = vobject.vcard.Name(family='Петрова', given='Ирина')
c.add('fn').value = 'Ирина 😀'
c.add('org').value = ['Ελληνικά']
c.add('note').value = '🎉 party'
c.add('tel').value = '12345'
text = c.serialize()
)PY",
     {"\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0",
      "\xD0\x98\xD1\x80\xD0\xB8\xD0\xBD\xD0\xB0",
      "\xD0\x98\xD1\x80\xD0\xB8\xD0\xBD\xD0\xB0 \xF0\x9F\x98\x80",
      "12345",
      CT_PHONE_ETC,
      "",
      CT_PHONE_INVALID,
      "",
      0,
      "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",
      "",
      "\xF0\x9F\x8E\x89 party",
      "",
      "",
      "",
      "",
      {0, 0, 0},
      "",
      ""}},
    {"2.1 by vobject with CHARSET=UTF-8: 2.1 escapes",
     R"PY(
c = vobject.vCard()
c.add('version').value = '2.1'
c.add('n').value = vobject.vcard.Name(family='Müller', given='Jürgen')
c.n.params['CHARSET'] = ['UTF-8']
c.add('fn').value = 'Jürgen Müller'
c.fn.params['CHARSET'] = ['UTF-8']
o = c.add('org'); o.value = ['ACME, Inc.']; o.params['CHARSET'] = ['UTF-8']
t = c.add('tel'); t.value = '+49 30 1234'; t.type_param = ['HOME']
text = c.serialize()
)PY",
     {kMueller,
      kJuergen,
      "J\xC3\xBCrgen M\xC3\xBCller",
      "+49301234",
      CT_PHONE_FIXEDLINE_PRIVATE,
      "",
      CT_PHONE_INVALID,
      "",
      0,
      "ACME, Inc.",
      "",
      "",
      "",
      "",
      "",
      "",
      {0, 0, 0},
      "",
      ""}},
    {"2.1 by vobject without CHARSET: UTF-8 names taken as UTF-8, not Latin-1",
     R"PY(
c = vobject.vCard()
c.add('version').value = '2.1'
c.add('n').value = vobject.vcard.Name(family='Müller', given='Jürgen')
c.add('fn').value = 'Jürgen Müller'
c.add('org').value = ['Grün & Co']
t = c.add('tel'); t.value = '+49 30 1234'; t.type_param = ['HOME']
text = c.serialize()
assert 'CHARSET' not in text
)PY",
     {kMueller,
      kJuergen,
      "J\xC3\xBCrgen M\xC3\xBCller",
      "+49301234",
      CT_PHONE_FIXEDLINE_PRIVATE,
      "",
      CT_PHONE_INVALID,
      "",
      0,
      "Gr\xC3\xBCn & Co",
      "",
      "",
      "",
      "",
      "",
      "",
      {0, 0, 0},
      "",
      ""}},
    {"4.0 by vobject: tel: URIs, one with an extension dialled after a pause",
     R"PY(
c = vobject.vCard()
c.add('version').value = '4.0'
c.add('fn').value = 'Desk'
t = c.add('tel'); t.value = 'tel:+1-555-555-0102;ext=33'; t.params['VALUE'] = ['uri']
t.type_param = ['work', 'voice']
t = c.add('tel'); t.value = 'tel:+1-555-555-0199'; t.params['VALUE'] = ['uri']
t.type_param = ['home']
text = c.serialize()
)PY",
     {"",
      "",
      "Desk",
      "+15555550102P33",
      CT_PHONE_FIXEDLINE_BUSINESS,
      "+15555550199",
      CT_PHONE_FIXEDLINE_PRIVATE,
      "",
      0,
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      {0, 0, 0},
      "",
      ""}},
    {"2.1 quoted-printable as phones write it (by hand)",
     R"PY(
text = ('BEGIN:VCARD\r\nVERSION:2.1\r\n'
        'N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n'
        'TEL;CELL;WORK:+49 30 1234\r\n'
        'ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Hauptstr. 1\\; Hinterhaus;Berlin;;10115;DE\r\n'
        'NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Zeile 1=0D=0AZeile 2=\r\n'
        ' mehr=3B Ende\r\n'
        'ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Gr=C3=BCn=3B Co\r\n'
        'END:VCARD\r\n')
# The judge reads the same fields from it.
c = vobject.readOne(text)
assert c.adr.value.street == 'Hauptstr. 1; Hinterhaus'
)PY",
     {kMueller,
      kJuergen,
      "J\xC3\xBCrgen M\xC3\xBCller",
      "+49301234",
      CT_PHONE_MOBILE_BUSINESS,
      "",
      CT_PHONE_INVALID,
      "",
      0,
      "Gr\xC3\xBCn; Co",
      "",
      "Zeile 1\r\nZeile 2 mehr; Ende",
      "Hauptstr. 1; Hinterhaus",
      "Berlin",
      "10115",
      "DE",
      {0, 0, 0},
      "",
      ""}},
};

// The comparisons do not stop at the first difference, so one run shows every wrong field of a
// card. Of the repeated fields only the first two numbers and the first e-mail, address and home
// page are looked at.
void ExpectRecord(const Want& w, const CtRecord& r, const char* name) {
  EXPECT_STREQ(w.last, r.szLastName) << name;
  EXPECT_STREQ(w.first, r.szFirstName) << name;
  EXPECT_STREQ(w.display, r.szDisplayName) << name;
  EXPECT_STREQ(w.number0, r.phoneInfo[0].szNumber) << name;
  EXPECT_EQ(w.type0, r.phoneInfo[0].phoneType) << name;
  EXPECT_STREQ(w.number1, r.phoneInfo[1].szNumber) << name;
  EXPECT_EQ(w.type1, r.phoneInfo[1].phoneType) << name;
  EXPECT_STREQ(w.email0, r.szEMail[0]) << name;
  EXPECT_EQ(w.emailType0, r.emailType[0]) << name;
  EXPECT_STREQ(w.company, r.szCompany) << name;
  EXPECT_STREQ(w.title, r.szJobTitle) << name;
  EXPECT_STREQ(w.memo, r.szMemo) << name;
  EXPECT_STREQ(w.street, r.postalInfo[0].szStreet) << name;
  EXPECT_STREQ(w.city, r.postalInfo[0].szCity) << name;
  EXPECT_STREQ(w.postal, r.postalInfo[0].szPostalCode) << name;
  EXPECT_STREQ(w.country, r.postalInfo[0].szCountry) << name;
  EXPECT_EQ(w.birth.year, r.birthInfo.year) << name;
  EXPECT_EQ(w.birth.month, r.birthInfo.month) << name;
  EXPECT_EQ(w.birth.day, r.birthInfo.day) << name;
  EXPECT_STREQ(w.url, r.szHomePage[0]) << name;
  EXPECT_STREQ(w.nick, r.szNickName) << name;
}

TEST(CtVCardInterchange, CardsTheJudgeWritesImportWithTheirFields) {
  // All cards are written by one interpreter run, as starting one for each card would repeat the
  // import of the library.
  std::string program = "import sys, vobject\n";
  for (size_t k = 0; k < sizeof kWritten / sizeof kWritten[0]; k++) {
    // Resetting text makes a fragment that forgets to assign it fail at the concatenation instead
    // of passing on the previous card.
    program += "text = None\n";
    program += kWritten[k].python;
    // Each card follows a marker line with its number, such as "=== 0". The doubled backslash
    // leaves the line break for Python to interpret.
    program += "sys.stdout.write('=== " + std::to_string(k) + "\\n' + text)\n";
  }
  std::string out = RunJudge(program);
  std::vector<std::string> texts;
  for (size_t at = out.find("=== "); at != std::string::npos;) {
    // The card begins after the marker's line break and runs up to the next marker, or to the end
    // of the output for the last card. A card's text may therefore not contain "=== " itself.
    size_t body = out.find('\n', at) + 1;
    size_t next = out.find("=== ", body);
    texts.push_back(out.substr(body, next == std::string::npos ? std::string::npos : next - body));
    at = next;
  }
  // Checked before the run because texts and kWritten are indexed together below; a judge that
  // stopped halfway would otherwise look like a shorter table.
  ASSERT_EQ(sizeof kWritten / sizeof kWritten[0], texts.size()) << out;
  RunCt([&]() {
    for (size_t k = 0; k < texts.size(); k++) {
      CtRecord r;
      TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(texts[k].c_str(), &r)) << kWritten[k].name);
      ExpectRecord(kWritten[k].want, r, kWritten[k].name);
    }
  });
}

// ---- Cards the service writes -------------------------------------------------------------

CtRecord German() {
  // The values are picked for the characters that a card has to escape or encode: commas,
  // semicolons, a backslash, a percent sign, a line break and umlauts.
  CtRecord r = Phone("J\xC3\xBCrgen M\xC3\xBCller", {"+4930123", "+4930999"});
  std::strcpy(r.szLastName, kMueller);
  std::strcpy(r.szFirstName, kJuergen);
  r.phoneInfo[0].phoneType = CT_PHONE_MOBILE_PRIVATE;
  // The first number must come out as CELL,HOME,VOICE and this one as FAX alone.
  r.phoneInfo[1].phoneType = CT_PHONE_FAX;
  std::strcpy(r.szEMail[0], "j@example.org");
  r.emailType[0] = 1;
  std::strcpy(r.szCompany, "ACME, Inc.");
  std::strcpy(r.szJobTitle, "Leiter; Vertrieb");
  // The text ends in a backslash followed by a semicolon. An exporter that escapes only one of the
  // two would have them read back as a single escaped semicolon.
  std::strcpy(r.szMemo, "Zeile 1\nC:\\new, 100%; Ende \\;");
  std::strcpy(r.postalInfo[0].szStreet, "Hauptstr. 1; Hinterhaus");
  std::strcpy(r.postalInfo[0].szCity, "Berlin");
  std::strcpy(r.postalInfo[0].szPostalCode, "10115");
  std::strcpy(r.postalInfo[0].szCountry, "DE");
  // 0 is the type that an address marked TYPE=home is imported with.
  r.postalType[0] = 0;
  r.birthInfo = TmDate{1980, 5, 7};
  std::strcpy(r.szHomePage[0], "http://example.org/a;b,c");
  std::strcpy(r.szNickName, "J\xC3\xBC");
  return r;
}

CtRecord Chinese() {
  // The emoji is four bytes in UTF-8 and needs a surrogate pair in UTF-16, so it is lost by any
  // step that handles single 16-bit units only.
  CtRecord r = Phone("\xE5\xBC\xA0\xE4\xB8\x89\xF0\x9F\x98\x80", {"13800138000"});
  std::strcpy(r.szLastName, "\xE5\xBC\xA0");
  std::strcpy(r.szFirstName, "\xE4\xB8\x89\xF0\x9F\x98\x80");
  r.phoneInfo[0].phoneType = CT_PHONE_MOBILE_BUSINESS;
  std::strcpy(r.szMemo,
              "\xF0\x9F\x8E\x89 \xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC");
  return r;
}

// Keys start with the card's position, so "1.fn" is the formatted name of the second card. A
// property the card lacks prints no line, and looking it up then gives an empty string, which
// differs from Json of an empty text, a pair of quotes. Types come from TYPE= parameters first and
// then from the bare words that 2.1 allows.
constexpr const char* kReadCards = R"PY(
import sys, json, vobject
def out(k, v):
    sys.stdout.write(k + '\t' + json.dumps(v, ensure_ascii=False) + '\n')
text = open(sys.argv[1], encoding='utf-8').read()
for i, c in enumerate(vobject.readComponents(text)):
    p = str(i) + '.'
    out(p + 'version', c.version.value)
    out(p + 'family', c.n.value.family)
    out(p + 'given', c.n.value.given)
    out(p + 'fn', c.fn.value)
    for j, t in enumerate(c.contents.get('tel', [])):
        out(p + 'tel' + str(j), t.value)
        out(p + 'teltype' + str(j), ','.join(t.params.get('TYPE', []) + t.singletonparams))
    for k in ('email', 'title', 'note', 'url', 'nickname', 'bday'):
        if k in c.contents:
            out(p + k, c.contents[k][0].value)
    if 'org' in c.contents:
        out(p + 'org', c.org.value[0])
    if 'adr' in c.contents:
        a = c.adr.value
        out(p + 'street', a.street)
        out(p + 'city', a.city)
        out(p + 'code', a.code)
        out(p + 'country', a.country)
)PY";

TEST(CtVCardInterchange, ExportedCardsReadBackInTheJudgeWithTheSameFields) {
  std::string text;
  RunCt([&]() {
    // The order fixes the keys used below: German is card 0 and Chinese card 1.
    for (const CtRecord& r : {German(), Chinese()}) {
      char* t = nullptr;
      TASK_ASSERT(ASSERT_TRUE(CtConvertRecord2VCard(&r, &t, 1)));
      text += t;
      // The converter hands over a buffer that the caller releases with CtFreeVcard; the text has
      // been copied by then.
      CtFreeVcard(t);
    }
  });
  // The judge reads both cards from one file, so this also shows that the end of the first card is
  // recognised.
  std::map<std::string, std::string> f = Fields(RunJudge(kReadCards, text));
  EXPECT_EQ(Json("2.1"), f["0.version"]) << text;
  EXPECT_EQ(Json(kMueller), f["0.family"]) << text;
  EXPECT_EQ(Json(kJuergen), f["0.given"]);
  EXPECT_EQ(Json("J\xC3\xBCrgen M\xC3\xBCller"), f["0.fn"]);
  EXPECT_EQ(Json("+4930123"), f["0.tel0"]);
  // The order of the words is compared too, not only the set of types.
  EXPECT_EQ(Json("CELL,HOME,VOICE"), f["0.teltype0"]);
  EXPECT_EQ(Json("FAX"), f["0.teltype1"]);
  EXPECT_EQ(Json("j@example.org"), f["0.email"]);
  EXPECT_EQ(Json("ACME, Inc."), f["0.org"]);
  EXPECT_EQ(Json("Leiter; Vertrieb"), f["0.title"]);
  EXPECT_EQ(Json("Zeile 1\nC:\\new, 100%; Ende \\;"), f["0.note"]);
  EXPECT_EQ(Json("Hauptstr. 1; Hinterhaus"), f["0.street"]);
  EXPECT_EQ(Json("Berlin"), f["0.city"]);
  EXPECT_EQ(Json("10115"), f["0.code"]);
  EXPECT_EQ(Json("DE"), f["0.country"]);
  EXPECT_EQ(Json("http://example.org/a;b,c"), f["0.url"]);
  EXPECT_EQ(Json("J\xC3\xBC"), f["0.nickname"]);
  // Finding the date at position 0, opening quote included, means that the value starts with it;
  // more text may follow, such as a time.
  EXPECT_EQ(0u, f["0.bday"].find("\"1980-05-07"));
  EXPECT_EQ(Json("\xE5\xBC\xA0"), f["1.family"]);
  EXPECT_EQ(Json("\xE4\xB8\x89\xF0\x9F\x98\x80"), f["1.given"]);
  EXPECT_EQ(Json("\xE5\xBC\xA0\xE4\xB8\x89\xF0\x9F\x98\x80"), f["1.fn"]);
  EXPECT_EQ(Json("CELL,WORK,VOICE"), f["1.teltype0"]);
  EXPECT_EQ(
      Json("\xF0\x9F\x8E\x89 \xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC"),
      f["1.note"]);
}

TEST(CtVCardInterchange, ExportImportExportGivesTheSameTextAndFields) {
  RunCt([]() {
    for (const CtRecord& r : {German(), Chinese()}) {
      char* first = nullptr;
      // The first export is the reference for the second one, made further down from the imported
      // copy.
      TASK_ASSERT(ASSERT_TRUE(CtConvertRecord2VCard(&r, &first, 1)));
      CtRecord back;
      TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(first, &back)));
      EXPECT_STREQ(r.szLastName, back.szLastName);
      EXPECT_STREQ(r.szFirstName, back.szFirstName);
      EXPECT_STREQ(r.szDisplayName, back.szDisplayName);
      EXPECT_STREQ(r.szCompany, back.szCompany);
      EXPECT_STREQ(r.szJobTitle, back.szJobTitle);
      EXPECT_STREQ(r.szMemo, back.szMemo);
      EXPECT_STREQ(r.postalInfo[0].szStreet, back.postalInfo[0].szStreet);
      EXPECT_STREQ(r.postalInfo[0].szCountry, back.postalInfo[0].szCountry);
      EXPECT_STREQ(r.szHomePage[0], back.szHomePage[0]);
      // The second number, the city, the postal code and the nickname are not compared one by one;
      // where the export writes them, the comparison of the two texts covers them.
      EXPECT_EQ(r.phoneInfo[0].phoneType, back.phoneInfo[0].phoneType);
      char* second = nullptr;
      TASK_ASSERT(ASSERT_TRUE(CtConvertRecord2VCard(&back, &second, 1)));
      // Equal texts show that nothing is escaped twice: if a backslash were doubled on each pass,
      // the second card would be longer than the first.
      EXPECT_EQ(std::string(first), std::string(second));
      CtFreeVcard(first);
      CtFreeVcard(second);
    }
    // A backup read back and written again is the same text too.
    CtRecord a = German(), b = Chinese();
    // The records are added now because the backup is made from the contacts in the database, not
    // from records handed to it.
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&a)));
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&b)));
    char* backup = nullptr;
    TASK_ASSERT(ASSERT_TRUE(CtConvertAllRecordToBackupVcardPhone(&backup)));
    // The contacts are deleted first, so whatever the second backup holds must have come from the
    // restored text.
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteAll(VIEW_IN_PHONE)));
    TASK_ASSERT(ASSERT_TRUE(CtConvertBackupVcardToAllRecord(&backup)));
    char* again = nullptr;
    TASK_ASSERT(ASSERT_TRUE(CtConvertAllRecordToBackupVcardPhone(&again)));
    // Both texts are copied into strings for the search; the buffers are released at the end.
    std::string one = backup, two = again;
    // The restored own card ("No My NameCard") is a contact now: one card
    // more, the rest as before.
    EXPECT_NE(std::string::npos, two.find(one.substr(one.find("BEGIN:VCARD", 1))));
    CtFreeVcard(backup);
    CtFreeVcard(again);
  });
}

TEST(CtVCardInterchange, NamesBeyondTheBmpKeptAndTheirFilesNamedAfterTheNumber) {
  RunCt([]() {
    // The display name consists of two emoji and nothing else, so no character is left for a file
    // name and the number takes its place.
    CtRecord r = Phone("\xF0\x9F\x98\x80\xF0\x9F\x98\x83", {"+4912345"});
    char path[256];
    TASK_ASSERT(ASSERT_TRUE(CtMakeVcardFile(&r, path)));
    EXPECT_STREQ("/User/Ct/+4912345.vcf", path);
    std::string text = fmfiles::ReadFile(path);
    CtRecord back;
    TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(text.c_str(), &back)));
    EXPECT_STREQ(r.szDisplayName, back.szDisplayName);  // the emoji kept in the card
    // With ordinary letters in front the name is used again: the emoji goes, and so does the space
    // before it, which leaves "Ann".
    std::strcpy(r.szDisplayName, "Ann \xF0\x9F\x98\x80");
    TASK_ASSERT(ASSERT_TRUE(CtMakeVcardFile(&r, path)));
    EXPECT_STREQ("/User/Ct/Ann.vcf", path);
  });
}

// A name beyond the Basic Multilingual Plane, as the judge writes it, is the
// same in every name the phone stores and shows (the display name and the
// last-first name it sorts by), in the card it exports and in its card
// file, which the judge reads back; the file's name leaves out what the
// file system's names cannot hold, and nothing else.
TEST(CtVCardInterchange, ANameBeyondTheBmpIsKeptInTheStoredNamesTheExportAndTheFile) {
  const std::string card = RunJudge(R"PY(
import sys, vobject
c = vobject.vCard()
c.add('version').value = '4.0'
c.add('n').value = vobject.vcard.Name(family="O'Brien", given='Zoë 🦊')
c.add('fn').value = "Zoë 🦊 O'Brien"
t = c.add('tel'); t.value = 'tel:+1-555-555-0102;ext=33'; t.params['VALUE'] = ['uri']
t.type_param = ['cell']
sys.stdout.write(c.serialize())
)PY");
  // The fox takes four bytes in UTF-8 and the ë two, so both lengths of character pass through
  // each step.
  const std::string zoe = "Zo\xC3\xAB \xF0\x9F\xA6\x8A";
  // The sorting name is the family name, a space and the given name, with no comma between them.
  const std::string display = zoe + " O'Brien", lf = "O'Brien " + zoe;
  std::string exported;
  RunCt([&]() {
    CtRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(card.c_str(), &r)) << card);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    CtRecord back;
    // The record is fetched from the database again, so the names checked are the stored ones and
    // not those the import left in r.
    TASK_ASSERT(ASSERT_TRUE(_CtDbCtGetRecord(r.index, CT_RECORD_TYPE_PHONE, &back)));
    EXPECT_EQ(zoe, back.szFirstName);
    EXPECT_EQ(display, back.szDisplayName);
    EXPECT_EQ(lf, back.szLFDisplayName);
    // The extension is already in the stored number as a pause, so the export below has to write
    // "P33" and not an ext parameter.
    EXPECT_STREQ("+15555550102P33", back.phoneInfo[0].szNumber);
    char* text = nullptr;
    TASK_ASSERT(ASSERT_TRUE(CtConvertRecord2VCard(&back, &text, 1)));
    exported = text;
    CtFreeVcard(text);
    char path[256];
    TASK_ASSERT(ASSERT_TRUE(CtMakeVcardFile(&back, path)));
    // Dropping the fox from the display name would leave two spaces in a row; the file name has
    // only one. The ë and the apostrophe are both kept.
    EXPECT_STREQ("/User/Ct/Zo\xC3\xAB O'Brien.vcf", path);
    // The file's card is appended to the exported one, so the judge sees the direct export as card
    // 0 and the file as card 1.
    exported += fmfiles::ReadFile(path);
  });
  std::map<std::string, std::string> f = Fields(RunJudge(kReadCards, exported));
  // Both cards must agree with the same expected values, which shows that the file route loses
  // nothing the direct export keeps.
  for (const char* k : {"0.", "1."}) {
    EXPECT_EQ(Json(display), f[std::string(k) + "fn"]) << exported;
    EXPECT_EQ(Json(zoe), f[std::string(k) + "given"]);
    EXPECT_EQ(Json("O'Brien"), f[std::string(k) + "family"]);
    EXPECT_EQ(Json("+15555550102P33"), f[std::string(k) + "tel0"]);
  }
}

// ---- Hostile input ------------------------------------------------------------------------

std::string Card(const std::string& version, const std::string& body) {
  // The body has to end each of its lines with CR LF itself, because END:VCARD follows it
  // directly.
  return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + body + "END:VCARD\r\n";
}

// Frees a decoded chain: every block is the receiver's (MemFree).
void FreeChain(VTree* t) {
  while (t != nullptr) {
    // The next pointer is read before the node is freed; the sibling and parameter loops below do
    // the same.
    VTree* next = t->pNext;
    for (VObject* o = t->pTop; o != nullptr;) {
      VObject* sibling = o->pSibling;
      // The values are separate blocks and go before the object that holds their pointers.
      for (int i = 0; i < o->valueCount; i++) MemFree(o->pszValue[i]);
      for (VParam* p = o->pParam; p != nullptr;) {
        VParam* n = p->pNext;
        MemFree(p);
        p = n;
      }
      MemFree(o);
      o = sibling;
    }
    MemFree(t);
    t = next;
  }
}

int CardCount(const std::string& text) {
  int n = 0;
  // A null result counts as no cards, and FreeChain accepts it.
  VTree* chain = VCardDecode(text.c_str());
  for (VTree* t = chain; t != nullptr; t = t->pNext) n++;
  FreeChain(chain);
  return n;
}

// U+FFFD, the replacement character, in UTF-8. The repaired names below contain one for each byte
// that could not be used.
constexpr const char* kFffd = "\xEF\xBF\xBD";

TEST(CtVCardHostile, EachReceivedCardGivesItsNamedResult) {
  struct Case {
    // Used as the trace text, so a failed check names the rule that was broken.
    const char* result;  // what the card must give
    std::string text;
    // Gets the imported record and compares only the fields the case is about.
    std::function<void(const CtRecord&)> check;
  };
  // 50,000 times ten characters make a line of about 500,000 bytes. The single WORK at its end
  // shows that the line is read through to the last parameter.
  const std::string heavyTel = [] {
    std::string l = "TEL;";
    for (int k = 0; k < 50000; k++) l += "TYPE=CELL;";
    return l + "WORK:555\r\n";
  }();
  // The checks after the loop pick two entries by position, [11] and [16], so a new case goes
  // behind these or the two numbers change with it.
  const std::vector<Case> cases = {
      {"3.0 without CHARSET is UTF-8: J\xC3\xBCrgen M\xC3\xBCller, not mojibake",
       Card("3.0", "N:M\xC3\xBCller;J\xC3\xBCrgen;;;\r\n"),
       [](const CtRecord& r) {
         EXPECT_STREQ(kMueller, r.szLastName);
         EXPECT_STREQ("J\xC3\xBCrgen M\xC3\xBCller", r.szDisplayName);
       }},
      {"4.0 without CHARSET is UTF-8: a Chinese name as sent",
       Card("4.0", "FN:\xE5\xBC\xA0\xE4\xB8\x89\r\n"),
       [](const CtRecord& r) { EXPECT_STREQ("\xE5\xBC\xA0\xE4\xB8\x89", r.szDisplayName); }},
      {"2.1 without CHARSET stays ISO-8859-1: the byte FC is \xC3\xBC", Card("2.1", "N:\xFC;x\r\n"),
       [](const CtRecord& r) { EXPECT_STREQ("\xC3\xBC", r.szLastName); }},
      {"2.1 without CHARSET holding UTF-8 is UTF-8, value by value",
       Card("2.1", "N:M\xC3\xBCller;J\xC3\xBCrgen\r\nORG:Caf\xE9\r\n"),
       [](const CtRecord& r) {
         // This value is valid UTF-8 and the company is not, as its last byte E9 starts a sequence
         // that never continues. The set is thus decided for each value and not once for the card.
         EXPECT_STREQ("J\xC3\xBCrgen M\xC3\xBCller", r.szDisplayName);
         EXPECT_STREQ("Caf\xC3\xA9", r.szCompany);  // not UTF-8: Latin-1
       }},
      {"2.1 CHARSET=SHIFT_JIS, plain and quoted-printable, converted",
       Card("2.1",
            "N;CHARSET=SHIFT_JIS:\x8E\x52\x93\x63;\x91\xBE\x98\x59\r\n"
            "ORG;CHARSET=Shift_JIS;ENCODING=QUOTED-PRINTABLE:=8ER=93c\r\n"),
       [](const CtRecord& r) {
         EXPECT_STREQ("\xE5\xB1\xB1\xE7\x94\xB0", r.szLastName);
         EXPECT_STREQ("\xE5\xA4\xAA\xE9\x83\x8E", r.szFirstName);
         EXPECT_STREQ("\xE5\xA4\xAA\xE9\x83\x8E \xE5\xB1\xB1\xE7\x94\xB0", r.szDisplayName);
         // "=8ER=93c" stands for the bytes 8E 52 93 63, since R is 52 and c is 63. These are the
         // same bytes as in the plain family name, so the result must be the same too.
         EXPECT_STREQ("\xE5\xB1\xB1\xE7\x94\xB0", r.szCompany);
       }},
      {"an extension is dialled after a pause, never run into the number",
       Card("3.0",
            "TEL;TYPE=CELL:+1 555 555 0102 x33\r\nTEL;TYPE=CELL:+1 (555) 555-0103 (ext. 7)\r\n"
            "TEL;TYPE=CELL:5550104p12# next\r\nTEL;TYPE=CELL:tel:+1-555-555-0105;ext=\r\n"
            "TEL;TYPE=CELL;VALUE=uri:tel:911;phone-context=+1\r\n"),
       [](const CtRecord& r) {
         // "x33", "(ext. 7)" and "p12" are three spellings of one thing, and each becomes a
         // capital P followed by the digits.
         EXPECT_STREQ("+15555550102P33", r.phoneInfo[0].szNumber);
         EXPECT_STREQ("+15555550103P7", r.phoneInfo[1].szNumber);
         // The # is kept because it can be dialled, while the word after it is dropped.
         EXPECT_STREQ("5550104P12#", r.phoneInfo[2].szNumber);
         // An ext parameter without digits adds no pause.
         EXPECT_STREQ("+15555550105", r.phoneInfo[3].szNumber);
         // The phone-context parameter is not an extension, and its digits must not end up in the
         // number.
         EXPECT_STREQ("911", r.phoneInfo[4].szNumber);
       }},
      {"3.0 escapes undone: a company 'ACME, Inc.', a memo with a backslash and a line break",
       Card("3.0", "ORG:ACME\\, Inc.\r\nNOTE:C:\\\\new\\nline\\; end\r\n"),
       [](const CtRecord& r) {
         EXPECT_STREQ("ACME, Inc.", r.szCompany);
         // The card holds two backslashes and then "new". Reading from left to right, the pair
         // gives one backslash and the n stays a letter; only the later single backslash before n
         // is a line break.
         EXPECT_STREQ("C:\\new\nline; end", r.szMemo);
       }},
      {"2.1 keeps a backslash before a letter (a path), undoes \\; \\, \\\\",
       Card("2.1", "NOTE:C:\\new \\\\ a\\,b\\;c\r\n"),
       [](const CtRecord& r) { EXPECT_STREQ("C:\\new \\ a,b;c", r.szMemo); }},
      {"2.1 ';' inside a component: =3B and \\; both stay in the street",
       Card("2.1",
            "ADR;ENCODING=QUOTED-PRINTABLE:;;Hauptstr. 1=3B Hinterhaus\\; hinten;Berlin;;;DE\r\n"),
       [](const CtRecord& r) {
         // The components have to be separated before either form is turned into a semicolon, or
         // the street would break into several fields and push "Berlin" out of the city.
         EXPECT_STREQ("Hauptstr. 1; Hinterhaus; hinten", r.postalInfo[0].szStreet);
         EXPECT_STREQ("Berlin", r.postalInfo[0].szCity);
         EXPECT_STREQ("DE", r.postalInfo[0].szCountry);
       }},
      {"invalid UTF-8 marked UTF-8 is repaired with U+FFFD, never stored raw",
       Card("2.1",
            "N;CHARSET=UTF-8:A\xFF\xC3"
            "B;\xED\xA0\x80x\r\n"),
       [](const CtRecord& r) {
         // FF can never occur in UTF-8, and C3 lacks its second byte because B follows. Each gives
         // one replacement character, and the B survives.
         EXPECT_EQ(std::string("A") + kFffd + kFffd + "B", r.szLastName);
         // ED A0 80 is the three-byte form of a surrogate, which UTF-8 does not allow, so each of
         // the three bytes is replaced.
         EXPECT_EQ(std::string(kFffd) + kFffd + kFffd + "x", r.szFirstName);
       }},
      {"invalid UTF-8 in a 3.0 card without CHARSET is repaired too",
       Card("3.0", "FN:Ann\xC0\xAF\r\n"),
       [](const CtRecord& r) { EXPECT_EQ(std::string("Ann") + kFffd + kFffd, r.szDisplayName); }},
      {"a soft break right before END:VCARD ends the note, not the card",
       Card("2.1", "NOTE;ENCODING=QUOTED-PRINTABLE:abc=\r\n") + Card("2.1", "FN:Second\r\n"),
       [](const CtRecord& r) {
         // The equals sign at the end of the line would join the next line to the note, and that
         // line is END:VCARD. The note must stop at "abc", and the empty display name shows that
         // the second card's FN was not taken into this one.
         EXPECT_STREQ("abc", r.szMemo);
         EXPECT_STREQ("", r.szDisplayName);
       }},
      {"a NUL byte (quoted-printable =00) is dropped, the value kept whole",
       Card("2.1", "NOTE;ENCODING=QUOTED-PRINTABLE:ab=00cd\r\nFN:x=00y\r\n"),
       [](const CtRecord& r) {
         // Dropping the byte matters because the fields are C strings: kept, it would cut the memo
         // to "ab".
         EXPECT_STREQ("abcd", r.szMemo);
         EXPECT_STREQ("x=00y", r.szDisplayName);  // not quoted-printable: as written
       }},
      {"BDAY:19800230 is no date: refused, not stored as 30 February",
       Card("2.1", "BDAY:19800230\r\nREV:20090431T120000Z\r\n"),
       [](const CtRecord& r) {
         // Both dates have the right shape but name days that do not exist, 30 February and 31
         // April. Each field stays 0, as if the line were absent.
         EXPECT_EQ(0, r.birthInfo.year);
         EXPECT_EQ(0u, r.saveTime);
       }},
      {"a leap day is a date", Card("3.0", "BDAY:2008-02-29\r\n"),
       [](const CtRecord& r) { EXPECT_EQ(29, r.birthInfo.day); }},
      {"CR-only line ends are lines", "BEGIN:VCARD\rVERSION:2.1\rN:Lee;Ann\rTEL:123\rEND:VCARD\r",
       [](const CtRecord& r) {
         // The card has no line feed at all, so a reader that splits at line feeds only would see
         // a single long line.
         EXPECT_STREQ("Ann Lee", r.szDisplayName);
         EXPECT_STREQ("123", r.phoneInfo[0].szNumber);
       }},
      {"a nested card (AGENT) stays apart: the outer card goes on after it",
       Card("2.1",
            "N:Boss;Big\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Assist;Ant\r\nTEL:111\r\nEND:VCARD\r\n"
            "TEL:222\r\nNOTE:after\r\n"),
       [](const CtRecord& r) {
         EXPECT_STREQ("Boss", r.szLastName);
         // The 111 belongs to the nested card. The outer card's own number comes after it and must
         // still land in the first slot, with the second one empty.
         EXPECT_STREQ("222", r.phoneInfo[0].szNumber);
         EXPECT_STREQ("", r.phoneInfo[1].szNumber);
         EXPECT_STREQ("after", r.szMemo);
       }},
      {"a TEL line of 50,000 parameters: one number, cell and work", Card("2.1", heavyTel),
       [](const CtRecord& r) {
         EXPECT_STREQ("555", r.phoneInfo[0].szNumber);
         // Repeating CELL changes nothing, and together with the final WORK it makes a business
         // mobile.
         EXPECT_EQ(CT_PHONE_MOBILE_BUSINESS, r.phoneInfo[0].phoneType);
       }},
      {"characters beyond U+FFFF are kept in UTF-8 fields",
       Card("2.1", "N;CHARSET=UTF-8:\xF0\x9F\x98\x80;\xF0\x9F\x90\xB1\r\n"),
       [](const CtRecord& r) {
         EXPECT_STREQ("\xF0\x9F\x98\x80", r.szLastName);
         // There is no FN, so the display name is joined from N, given name first.
         EXPECT_STREQ("\xF0\x9F\x90\xB1 \xF0\x9F\x98\x80", r.szDisplayName);
       }},
      {"4.0 quoted parameter holding a colon does not end the name",
       Card("4.0", "ADR;LABEL=\"Hauptstr. 1:\\nBerlin\";TYPE=home:;;Hauptstr. 1;Berlin;;;DE\r\n"),
       [](const CtRecord& r) {
         // The quoted label contains a colon. Taken as the end of the name, it would make the
         // street come out of the label's text.
         EXPECT_STREQ("Hauptstr. 1", r.postalInfo[0].szStreet);
         // TYPE=home stands after the quoted label, so it is found only if the label was skipped
         // as a whole.
         EXPECT_EQ(0, r.postalType[0]);
       }},
  };
  RunCt([&]() {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.result);
      // The record is passed without CtDbInitCtRecord, so the checks for empty fields also depend
      // on the import filling in the rest.
      CtRecord r;
      EXPECT_TRUE(CtConvertVCard2Record(c.text.c_str(), &r));
      c.check(r);
    }
    // A text in a character set that is not read is refused with its
    // reason, never stored as another set's characters: a set the codec
    // has no conversion for, and bytes that are not text of the set named.
    for (const std::string& text : {Card("2.1", "TEL:123\r\nN;CHARSET=X-UNKNOWN:\x8E\x52;x\r\n"),
                                    Card("2.1", "TEL:123\r\nFN;CHARSET=SHIFT_JIS:A\x81\r\n")}) {
      // In the second card 81 is the first byte of a two-byte Shift_JIS character, but the value
      // ends there.
      SCOPED_TRACE(text);
      CtRecord r;
      // The pattern shows up any write. The good TEL line stands before the unreadable name in
      // both cards, so a number already read must not have reached the record either.
      std::memset(&r, 0x5A, sizeof r);
      // The last error is cleared so that a code left by an earlier call cannot satisfy the check
      // below.
      SysSetLastError(0);
      EXPECT_FALSE(CtConvertVCard2Record(text.c_str(), &r));
      // The error word has the reason in its upper 16 bits and the module in the lower ones.
      EXPECT_EQ(((UINT32)CT_ERR_CHARSET_NOT_READ << 16) | MID_CTSVC, SysGetLastError());
      EXPECT_EQ(0x5A, r.szLastName[0]);  // the record untouched
    }
    // The text after the swallowed-END case holds two cards, the nested one
    // makes none of its own.
    EXPECT_EQ(2, CardCount(cases[11].text));
    EXPECT_EQ(1, CardCount(cases[16].text));
    // A NUL byte in a file is skipped: the second card behind it is seen.
    TASK_ASSERT(ASSERT_TRUE(WriteBytes(
        "/User/nul.vcf", Card("2.1", std::string("NOTE:a\0b\r\n", 10)) + Card("2.1", "FN:B\r\n"))));
    // The answer is no because the file holds two cards. If reading stopped at the NUL byte, only
    // the first would be seen. The length of 10 is given because a string made from the bare
    // literal would end at that byte.
    EXPECT_FALSE(CtIsVcfToDetailValid("/User/nul.vcf"));
  });
}

// Text in a set of two-byte characters whose second byte may be an ASCII
// byte (Shift_JIS 表 is 95 5C, Big5 許 is B3 5C, ISO-2022-JP 了 is 4E 3B
// inside its two-byte mode) is split and unescaped between its characters
// only; a number's extension parameter is dialled after a pause in the
// plain form too; UTF-16 text is read, and refused with its reason when its
// length is odd. Each card that reads also comes back whole from its export.
TEST(CtVCardHostile, MultiByteTextAndExtensionsReadAsWrittenAndSurviveTheirExport) {
  struct Case {
    // Shown as the trace for the check on the imported card as well as for the one on its
    // re-imported export.
    const char* result;
    std::string text;
    std::function<void(const CtRecord&)> check;
  };
  // Each check runs twice, so it may only demand what also holds after an export.
  const std::vector<Case> cases = {
      {"Shift_JIS 95 5C right before the ';' of N",
       Card("2.1", "N;CHARSET=SHIFT_JIS:\x95\x5C;\x91\xBE\x98\x59\r\n"),
       [](const CtRecord& r) {
         // 5C is the code of the backslash. Read byte by byte, the card seems to hold an escaped
         // semicolon and both names would run together; read by character, 95 5C is one sign and
         // the semicolon separates.
         EXPECT_STREQ("\xE8\xA1\xA8", r.szLastName);               // 表
         EXPECT_STREQ("\xE5\xA4\xAA\xE9\x83\x8E", r.szFirstName);  // 太郎
       }},
      {"Shift_JIS 95 5C before a ';' of a NOTE, which keeps it",
       Card("2.1", "NOTE;CHARSET=SHIFT_JIS:\x97\x5C\x92\xE8\x95\x5C;\x89\xEF\x8B\x63\r\n"),
       [](const CtRecord& r) {
         // A note has no components, so its semicolon is plain text and has to stay, and the 5C
         // before it must not be taken away as an escape.
         EXPECT_STREQ("\xE4\xBA\x88\xE5\xAE\x9A\xE8\xA1\xA8;\xE4\xBC\x9A\xE8\xAD\xB0",
                      r.szMemo);  // 予定表;会議
       }},
      {"Shift_JIS ソ (83 5C) at the end of a component and of the line",
       Card("2.1", "N;CHARSET=SHIFT_JIS:\x83\x5C;\x83\x5C\r\n"),
       [](const CtRecord& r) {
         // The second 83 5C ends the line, so the 5C there has nothing behind it that it could
         // escape.
         EXPECT_STREQ("\xE3\x82\xBD", r.szLastName);
         EXPECT_STREQ("\xE3\x82\xBD", r.szFirstName);
       }},
      {"Shift_JIS: the same characters inside a field, as before",
       Card("2.1", "N;CHARSET=SHIFT_JIS:\x95\x5Cx;y\x83\x5C\r\n"),
       [](const CtRecord& r) {
         // Here the 5C is followed by a letter or the line end instead of a separator, and the
         // neighbouring letters must stay as they are.
         EXPECT_STREQ("\xE8\xA1\xA8x", r.szLastName);
         EXPECT_STREQ("y\xE3\x82\xBD", r.szFirstName);
       }},
      {"Shift_JIS: a lone backslash still escapes the ';' after it",
       Card("2.1", "NOTE;CHARSET=SHIFT_JIS:a\\;b\r\n"),
       [](const CtRecord& r) { EXPECT_STREQ("a;b", r.szMemo); }},
      {"Big5 B3 5C before a ';'", Card("2.1", "N;CHARSET=BIG5:\xB3\x5C;\xA5\x5C\r\n"),
       [](const CtRecord& r) {
         // Big5 has the same overlap, and A5 5C tests it at the end of the line.
         EXPECT_STREQ("\xE8\xA8\xB1", r.szLastName);   // 許
         EXPECT_STREQ("\xE5\x8A\x9F", r.szFirstName);  // 功
       }},
      {"ISO-2022-JP: 4E 3B and 50 5C inside the two-byte mode",
       Card("2.1", "N;CHARSET=ISO-2022-JP:\x1B$BN;\x1B(B;\x1B$BP\\\x1B(B\r\n"),
       [](const CtRecord& r) {
         // ESC $ B switches to two-byte characters and ESC ( B back to ASCII. The 3B between them
         // is half of a character, and only the semicolon after the switch back separates the
         // names.
         EXPECT_STREQ("\xE4\xBA\x86", r.szLastName);   // 了
         EXPECT_STREQ("\xE4\xBF\x91", r.szFirstName);  // 俑
       }},
      {"Shift_JIS quoted-printable with the 5C written as itself",
       Card("2.1", "N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=95\\;=91=BE=98Y\r\n"),
       [](const CtRecord& r) {
         // The escape =95 supplies the first byte and the backslash written as itself the second,
         // so characters can be told apart only after the quoted-printable text is decoded. In the
         // same way "=98Y" is 98 59.
         EXPECT_STREQ("\xE8\xA1\xA8", r.szLastName);
         EXPECT_STREQ("\xE5\xA4\xAA\xE9\x83\x8E", r.szFirstName);
       }},
      {"an extension parameter of a plain number",
       Card("2.1", "TEL:+1-555-0100;ext=33\r\nTEL:555 0101;EXT=7\r\nTEL:555;ext=\r\n"),
       [](const CtRecord& r) {
         // The digits after "ext=" follow a P. The second number shows that capital EXT works too,
         // and the third that an empty one adds nothing.
         EXPECT_STREQ("+15550100P33", r.phoneInfo[0].szNumber);
         EXPECT_STREQ("5550101P7", r.phoneInfo[1].szNumber);
         EXPECT_STREQ("555", r.phoneInfo[2].szNumber);
       }},
      {"the tel: URI's extension, as before",
       Card("4.0", "TEL;VALUE=uri:tel:+1-555-0100;ext=33\r\n"),
       [](const CtRecord& r) { EXPECT_STREQ("+15550100P33", r.phoneInfo[0].szNumber); }},
      {"UTF-16 text of an even length, base64 and quoted-printable",
       Card("2.1",
            "N;CHARSET=UTF-16;ENCODING=BASE64:AEwAZQBl\r\n"
            "ORG;CHARSET=UTF-16;ENCODING=QUOTED-PRINTABLE:=67N\r\n"),
       [](const CtRecord& r) {
         // The base64 text decodes to 00 4C 00 65 00 65, which is "Lee" with the high byte first
         // and no byte order mark.
         EXPECT_STREQ("Lee", r.szLastName);
         // "=67N" is 67 4E, the code U+674E in the same byte order.
         EXPECT_STREQ("\xE6\x9D\x8E", r.szCompany);  // 李
       }},
  };
  RunCt([&]() {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.result);
      CtRecord r;
      TASK_ASSERT(ASSERT_TRUE(CtConvertVCard2Record(c.text.c_str(), &r)));
      c.check(r);
      char* exported = nullptr;
      TASK_ASSERT(ASSERT_TRUE(CtConvertRecord2VCard(&r, &exported, 1)));
      CtRecord back;
      // The result is kept so that the exported text is freed before the assertion can leave the
      // body.
      const BOOL read = CtConvertVCard2Record(exported, &back);
      CtFreeVcard(exported);
      TASK_ASSERT(ASSERT_TRUE(read));
      // The same check on the second import shows that the export wrote these characters in a form
      // that the reader takes back unchanged.
      c.check(back);
    }
    // A UTF-16 text of an odd length is no text of the set: refused with
    // its reason, the record untouched.
    for (const std::string& text :
         {Card("2.1", "TEL:123\r\nN;CHARSET=UTF-16;ENCODING=BASE64:AEwAZQA=\r\n"),
          Card("2.1", "TEL:123\r\nFN;CHARSET=UTF-16;ENCODING=QUOTED-PRINTABLE:=00L=00\r\n")}) {
      // The base64 text gives five bytes, 00 4C 00 65 00, and the quoted-printable one three, so
      // both stop in the middle of a character.
      SCOPED_TRACE(text);
      CtRecord r;
      // The pattern and the cleared error serve as in the test above: they show that the record
      // was left alone and that the reason comes from this call.
      std::memset(&r, 0x5A, sizeof r);
      SysSetLastError(0);
      EXPECT_FALSE(CtConvertVCard2Record(text.c_str(), &r));
      EXPECT_EQ(((UINT32)CT_ERR_CHARSET_NOT_READ << 16) | MID_CTSVC, SysGetLastError());
      EXPECT_EQ(0x5A, r.szLastName[0]);
    }
  });
}

// The decoder's work grows with the length of a parameter-heavy line, not
// with its square: twice the parameters, about twice the steps, and the
// same blocks of the heap (the repeated TYPE folds into one parameter).
TEST(CtVCardHostile, ParameterHeavyLineCostsWorkInProportionToItsLength) {
  // Bare CELL and TYPE=VOICE alternate, so both spellings have to fold into one parameter. They
  // average eight characters, which makes about 200,000 for 25,000 parameters.
  auto line = [](int params) {
    std::string l = "BEGIN:VCARD\r\nTEL;";
    for (int k = 0; k < params; k++) l += k % 2 == 0 ? "CELL;" : "TYPE=VOICE;";
    return l + "HOME:555\r\nEND:VCARD\r\n";
  };
  RunCt([&]() {
    unsigned long long steps[3] = {};
    UINT32 blocks[3] = {};
    // Each size is double the one before, so the ratio of neighbouring step counts shows directly
    // how the work grows.
    const int sizes[3] = {25000, 50000, 100000};
    for (int k = 0; k < 3; k++) {
      std::string text = line(sizes[k]);
      // Both counters keep running, so they are read before and after the decoding and subtracted.
      unsigned long long s0 = VCodecSteps();
      UINT32 a0 = MemGetStatEx(0)->allocCount;
      VTree* t = VCardDecode(text.c_str());
      // The blocks are counted before the tree is freed.
      blocks[k] = MemGetStatEx(0)->allocCount - a0;
      steps[k] = VCodecSteps() - s0;
      TASK_ASSERT(ASSERT_NE(nullptr, t));
      TASK_ASSERT(ASSERT_NE(nullptr, t->pTop));
      EXPECT_EQ(nullptr, t->pTop->pParam->pNext);  // one TYPE parameter
      // The value is a set of flags, and HOME from the end of the line has to be in it beside the
      // two repeated types.
      EXPECT_EQ(VCARD_TYPE_CELL | VCARD_TYPE_VOICE | VCARD_TYPE_HOME, t->pTop->pParam->paramValue);
      FreeChain(t);
    }
    for (int k = 1; k < 3; k++) {
      double ratio = (double)steps[k] / (double)steps[k - 1];
      // Work in proportion to the length gives a ratio near 2, work that grows with the square one
      // near 4. The lower limit also catches a step counter that does not count the parameters.
      EXPECT_GT(ratio, 1.8) << steps[k - 1] << " " << steps[k];
      EXPECT_LT(ratio, 2.2) << steps[k - 1] << " " << steps[k];
      // The number of blocks must be equal for all sizes; one allocation per parameter would make
      // it grow with the line.
      EXPECT_EQ(blocks[0], blocks[k]);
    }
  });
}

}  // namespace
}  // namespace ctvcardinterchange
