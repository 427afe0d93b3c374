// The vNote codec (see VNoteTypes.h): the names of vNote 1.1 and its one
// BEGIN/END component over the codecs' shared engine (VCodec.h).
//
// Relies on the memory manager (heap 0 of the traced allocator).
#include <string>

#include "VCodec.h"
#include "vcard/VNoteTypes.h"

namespace {

using vcodec::Code;

constexpr const char* kProperties[VNOTE_TYPE_NUM] = {
    "BEGIN", "BODY",          "CATEGORIES", "CLASS",   "DCREATED",
    "END",   "LAST-MODIFIED", "SUMMARY",    "VERSION", "X-IRMC-LUID"};

constexpr Code kParams[] = {{"CHARSET", VNOTE_PARAM_CHARSET},   {"CONTEXT", VNOTE_PARAM_CONTEXT},
                            {"ENCODING", VNOTE_PARAM_ENCODING}, {"LANGUAGE", VNOTE_PARAM_LANGUAGE},
                            {"TYPE", VNOTE_PARAM_TYPE},         {"VALUE", VNOTE_PARAM_VALUE}};
constexpr Code kCharsets[] = {{"UTF-8", VNOTE_CHARSET_UTF_8},
                              {"UTF-16", VNOTE_CHARSET_UTF_16},
                              {"KS_C_5601-1987", VNOTE_CHARSET_KS_C_5601_1987}};
constexpr Code kEncodings[] = {{"B", VNOTE_ENC_B},
                               {"BASE64", VNOTE_ENC_BASE64},
                               {"QUOTED-PRINTABLE", VNOTE_ENC_QUOTED_PRINTABLE},
                               {"7BIT", VNOTE_ENC_7BIT},
                               {"8BIT", VNOTE_ENC_8BIT}};

const Code* ValuesOf(int parameter, int* count) {
  switch (parameter) {
    case VNOTE_PARAM_CHARSET:
      *count = (int)(sizeof kCharsets / sizeof kCharsets[0]);
      return kCharsets;
    case VNOTE_PARAM_ENCODING:
      *count = (int)(sizeof kEncodings / sizeof kEncodings[0]);
      return kEncodings;
    default:
      *count = 0;
      return nullptr;
  }
}

constexpr const char* kDropped[] = {"BEGIN", "END", "VERSION"};

const vcodec::Profile kProfile = {
    kProperties,         VNOTE_TYPE_NUM, kParams, 6,       ValuesOf, -1, VNOTE_PARAM_ENCODING,
    VNOTE_PARAM_CHARSET, nullptr,        nullptr, nullptr, kDropped, 3};

// vNote 1.1 text as it has always been read here: no escapes, quoted-
// printable where a value needs it.
constexpr vcodec::Dialect kNote = {vcodec::Escapes::kNone, false, false};

}  // namespace

VTree* VNoteDecode(const char* text) {
  if (text == nullptr) return nullptr;
  VTree* note = nullptr;
  bool inside = false, done = false;
  for (const std::string& l : vcodec::LogicalLines(text)) {
    std::string u = vcodec::Upper(vcodec::Trim(l));
    // A BEGIN inside the note opens no second note: the first one is read
    // on to its END.
    if (u == "BEGIN:VNOTE" && !done && !inside) {
      note = static_cast<VTree*>(vcodec::Alloc(sizeof(VTree)));
      if (note == nullptr) return nullptr;
      note->treeType = VNOTE_TREE_VNOTE;
      inside = true;
      continue;
    }
    if (u == "END:VNOTE" && inside) {
      inside = false;
      done = true;
      continue;
    }
    if (inside && !vcodec::DecodeLine(kProfile, kNote, note, l)) {
      vcodec::FreeChain(note);
      return nullptr;
    }
  }
  return note;
}

char* VNoteEncode(VTree* note) {
  if (note == nullptr) return nullptr;
  std::string out = "BEGIN:VNOTE\r\nVERSION:1.1\r\n";
  for (const VObject* o = note->pTop; o != nullptr; o = o->pSibling)
    vcodec::EncodeObject(kProfile, kNote, o, true, false, &out);
  out += "END:VNOTE\r\n";
  return vcodec::Dup(out);
}
