// The resource compilers: readable sources (text, and PNG pictures for
// bitmaps) compiled into the binary resource files the handset's resource
// manager reads: string files (".rsr"), bitmap files (".rbm"), menu and
// dialog files (".mnu", ".dlg") and the colour table (".rsb"). Each format
// is written field by field, little-endian, as RsrcMgr.h describes it.
//
// Sources (one item a line, "#" starts a comment, blank lines ignored):
//   strings:  "language <id>" opens a language block; "<index> <text>"
//             gives string <index> (missing indexes are empty strings);
//             the text takes the rest of the line, with \n and \\ escapes.
//   bitmaps:  "<id> <picture.png> [16|32] [key RRGGBB]": the picture as
//             RGB565 (16, the default) or ARGB (32), with a chroma key.
//   menus:    "menu <id>", then "item <flags> <string id> <item id>", "end".
//   dialogs:  "dialog <id> <x> <y> <w> <h> <style>", then
//             "control <kind> <id> <border> <x> <y> <w> <h> <bg> <fg> <font>
//             <style> <screen> <parent> [tail values]", "end"; kinds button,
//             check, editarea, editfield, label, radio, scroll, spin.
//   colours:  "scheme <n> <fill>" opens scheme n (0..10) with every colour
//             <fill>; "<index> <colour>" sets one; colours are RGB565 hex.
//   forms:    "module <id> <name>", then "portrait" or "landscape" opens a
//             table; "form <id> <name>" opens a form with "layout <x> <y>
//             <w> <h>", "item <n> <x> <y> <w> <h>", "data8 <n> <8 values>",
//             "data16 <n> <16 values>" lines and "end". A value is a number
//             or a command with its margin: client_w(m), client_h(m),
//             screen_w(m), screen_h(m), left(m), center_x(m), right(m),
//             top(m), center_y(m), bottom(m), nv(item), shape(index).
//             Forms are compiled-in: the compiler writes a C++ source with
//             the tables and an init function that registers them.
//             "portrait <forms> [<ints>]" names the generated tables;
//             "int <id above 0> <name> <value>" inside a table (outside a
//             form) adds a row to that orientation's integer table.
//
// Relies on libpng for the pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rsrcc {

using Bytes = std::vector<uint8_t>;

// ---- Records --------------------------------------------------------------------------
struct StringLanguage {
  int32_t lang = 0;
  std::vector<std::string> strings;  // by index
};

struct BitmapRecord {
  int32_t id = 0;
  int32_t compress = 0;  // 0 none, 5 nine-patch
  int32_t w = 0, h = 0;
  uint8_t bpp = 16;
  uint32_t keyFlag = 0, keyColor = 0;
  Bytes pixels;
};

struct MenuRecord {
  int32_t id = 0;
  struct Item {
    uint32_t flags;
    int32_t stringID;
    int32_t itemID;
  };
  std::vector<Item> items;
};

struct ControlRecord {
  int32_t kind = 0, id = 0;
  int32_t border = 0, x = 0, y = 0, w = 0, h = 0;
  uint16_t bg = 0, fg = 0;
  int32_t font = 0, style = 0, screen = 0, parent = -1;
  std::vector<int32_t> tail;
};

struct DialogRecord {
  int32_t id = 0;
  int32_t x = 0, y = 0, w = 0, h = 0, style = 0;
  std::vector<ControlRecord> controls;
};

constexpr int kColorSchemes = 11;
constexpr int kColorsPerScheme = 571;
using ColorTable = std::array<std::array<uint16_t, kColorsPerScheme>, kColorSchemes>;

struct FormRecord {
  int32_t id = 0;
  std::string name;
  std::vector<int32_t> words;  // the sequence, FORM_END included
};
struct IntRecord {
  int32_t id = 0;
  std::string name;
  int32_t value = 0;
};
struct FormModule {
  int32_t mid = 0;
  std::string name;
  bool hasTable[2] = {false, false};  // portrait, landscape
  std::vector<FormRecord> tables[2];  // in listing order
  std::string formTableName[2];       // given names of the tables; empty: the default
  std::string intTableName[2];
  std::vector<IntRecord> ints[2];  // integer table of each orientation, in listing order
};

// ---- Encoders ---------------------------------------------------------------------------
Bytes EncodeStrings(const std::vector<StringLanguage>& langs);
Bytes EncodeBitmaps(const std::vector<BitmapRecord>& bitmaps);
// Menus and dialogs share the resource file layout; a file may hold both.
Bytes EncodeResourceFile(const std::vector<MenuRecord>& menus,
                         const std::vector<DialogRecord>& dialogs);
Bytes EncodeColorTable(const ColorTable& table);

// ---- Parsers (text sources); FALSE with "line N: reason" -----------------------------------
bool ParseStrings(const std::string& text, std::vector<StringLanguage>* out, std::string* why);
// Pictures are read relative to `baseDir`.
bool ParseBitmaps(const std::string& text, const std::string& baseDir,
                  std::vector<BitmapRecord>* out, std::string* why);
bool ParseMenus(const std::string& text, std::vector<MenuRecord>* out, std::string* why);
bool ParseDialogs(const std::string& text, std::vector<DialogRecord>* out, std::string* why);
bool ParseColors(const std::string& text, ColorTable* out, std::string* why);
bool ParseForms(const std::string& text, FormModule* out, std::string* why);
// The C++ source of a module's forms: the tables `g<Name>FormsPortrait` /
// `g<Name>FormsLandscape` (or the names given), the integer tables
// `g<Name>RIntPortrait` / `g<Name>RIntLandscape` when there are integers,
// and `void <Name>FormInit()` that registers them on the main screen.
std::string FormsSource(const FormModule& m, const std::string& from);

// A PNG as 8-bit RGBA rows.
bool ReadPng(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgba, std::string* why);

// Compiles one source by its name ("X.rsr.txt" -> "X.rsr", likewise .rbm,
// .mnu, .dlg, .rsb; "X.frm.txt" -> the C++ source OUT); FALSE when the name
// has no known kind or the source is bad.
bool CompileFile(const std::string& src, const std::string& out, std::string* why);
// Mirrors a folder tree: sources compiled, other files copied, PNG
// pictures (inputs of bitmap files) left out.
bool CompileTree(const std::string& srcDir, const std::string& outDir, std::string* why);

}  // namespace rsrcc
