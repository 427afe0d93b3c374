// The board's input script (board/BoardInput.h): reading the file, the
// table of step kinds with their parsers, the key names of the matrix, and
// the steps scheduled as injected interrupts.
#include "board/BoardInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "board/BoardGpio.h"
#include "board/BoardKeypad.h"
#include "board/BoardPower.h"
#include "board/BoardTouch.h"
#include "kernel/Kernel.h"
#include "panel/Panel.h"
#include "simmodem/GsmText.h"
#include "simmodem/SimNetBoard.h"

namespace {

// The name printed on each key of the matrix, by position. Position 46 is
// a second "3" key; its name finds position 10, its number finds it. The
// names are held in the table itself, not as pointers to literals that the
// linker merges with the program's other strings all over its read-only
// data: the usage lists them all, and a start that prints it then touches
// the table's page or two instead of a page for every name.
struct KeyName {
  char name[10];
  int position;
};
constexpr KeyName kKeyNames[] = {
    {"G", 0},         {"C", 1},     {"SPACE", 2}, {"9", 3},          {"5", 4},        {"FN", 5},
    {"RIGHT", 6},     {"6", 7},     {"S", 8},     {"2", 9},          {"3", 10},       {"4", 11},
    {"V", 12},        {"B", 13},    {"*", 14},    {"LEFT", 15},      {"UP", 16},      {"+", 17},
    {"X", 18},        {"#", 19},    {"F", 20},    {"H", 21},         {"0", 22},       {"N", 23},
    {"M", 24},        {"SYM", 25},  {"MAIL", 26}, {"COMMA", 27},     {"7", 28},       {"POINT", 29},
    {"K", 30},        {"DOWN", 31}, {"8", 32},    {"L", 33},         {"1", 34},       {"CLEAR", 35},
    {"ENTER", 36},    {"CAPS", 37}, {"A", 38},    {"CAMERA", 39},    {"VOLDOWN", 40}, {"VOLUP", 41},
    {"VOICEREC", 42}, {"HOLD", 43}, {"SEND", 44}, {"RIGHTEASY", 45}, {"END", 81},
};

// The soft keys: buttons of the soft-key bar at the bottom of the screen,
// not keys of the matrix. A soft-key step touches the button at this point
// of its layout (the left and right keys of a two- or three-key bar, the
// middle key of a three-key bar).
struct SoftKeyName {
  char name[4];  // held in the table, as the keys' names are
  int x, y;
};
constexpr SoftKeyName kSoftKeys[] = {{"LSK", 40, 300}, {"OK", 120, 300}, {"RSK", 200, 300}};

const SoftKeyName* SoftKeyOf(const std::string& key) {
  std::string up;
  for (char c : key) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const SoftKeyName& k : kSoftKeys)
    if (up == k.name) return &k;
  return nullptr;
}

constexpr uint32_t kMaxMs = 4000000000u;
constexpr int kScreenW = 240;
constexpr int kScreenH = 320;

BoardInputShotFn gShot = nullptr;
BoardInputStepFn gStepHandler = nullptr;
// Every schedule made, kept for the whole program: their injections point
// into them, and a run may end before they are due.
std::vector<std::vector<BoardInputStep>*>* gBatches;

bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t* out) {
  if (text.empty() || text.size() > 12) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint64_t(c - '0');
  }
  if (v > max) return false;
  *out = v;
  return true;
}

// A word of a line as a message quotes it: printable ASCII as it is, a
// quote or backslash escaped, any other byte (a NUL, a control character,
// a byte of another encoding) as \xHH, so the message shows every byte.
std::string Quoted(const std::string& word) {
  std::string q = "\"";
  for (char ch : word) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      q += '\\';
      q += ch;
    } else if (c >= 0x20 && c < 0x7F) {
      q += ch;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      q += hex;
    }
  }
  return q + "\"";
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// ---- The kinds of step ----------------------------------------------------------------------

// One line being parsed: its time, its words from the kind on (w[0] is the
// kind) and, for a kind whose last argument runs to the end of the line,
// that text.
struct Line {
  uint32_t ms;
  std::vector<std::string> w;
  std::string rest;
};

// The parser of one kind: appends its steps (at least one) or gives the
// reason it cannot.
typedef bool (*KindParser)(const Line& l, std::vector<BoardInputStep>* out, std::string* why);

bool ParseNumberArg(const std::string& text, uint64_t max, int* out) {
  uint64_t v = 0;
  if (!ParseUnsigned(text, max, &v)) return false;
  *out = int(v);
  return true;
}

bool Key(const std::string& text, int* pos, std::string* why) {
  *pos = BoardInputKeyPosition(text);
  if (*pos >= 0) return true;
  *why = Quoted(text) + " is not a key (the keys: " + BoardInputKeyNames() + ")";
  return false;
}

bool Point(const Line& l, size_t at, int* x, int* y, std::string* why) {
  uint64_t vx = 0, vy = 0;
  if (!ParseUnsigned(l.w[at], kScreenW - 1, &vx) ||
      !ParseUnsigned(l.w[at + 1], kScreenH - 1, &vy)) {
    *why = Quoted(l.w[at] + " " + l.w[at + 1]) + " is not a point of the screen (0..239 0..319)";
    return false;
  }
  *x = int(vx);
  *y = int(vy);
  return true;
}

// An optional duration at w[at]: `def` when absent; a duration that ends
// after the last time is refused.
bool Duration(const Line& l, size_t at, uint64_t def, uint64_t* d, std::string* why) {
  *d = def;
  if (l.w.size() <= at) return true;
  if (ParseUnsigned(l.w[at], kMaxMs, d) && l.ms + *d <= kMaxMs) return true;
  *why = Quoted(l.w[at]) + " is not a duration in milliseconds";
  return false;
}

// One of the words of `choices` (blank-separated) at w[1]; its index.
bool Choice(const Line& l, const char* choices, int* index, std::string* why) {
  std::istringstream in(choices);
  std::string c;
  for (int i = 0; in >> c; ++i)
    if (c == l.w[1]) {
      *index = i;
      return true;
    }
  *why = Quoted(l.w[0] + " " + l.w[1]) + " is not a step";
  return false;
}

BoardInputStep At(const Line& l, BoardInputKind kind) {
  BoardInputStep s;
  s.ms = l.ms;
  s.kind = kind;
  return s;
}

// A number of a call or message: "+" and up to 20 digits, or digits alone.
bool CallerNumber(const std::string& n, std::string* why) {
  const size_t start = !n.empty() && n[0] == '+' ? 1 : 0;
  bool ok = n.size() > start && n.size() - start <= 20;
  for (size_t i = start; ok && i < n.size(); ++i) ok = n[i] >= '0' && n[i] <= '9';
  if (!ok) *why = Quoted(n) + " is not a phone number (\"+\" and up to 20 digits, or digits)";
  return ok;
}

// A soft key's down, up or press is the pen's on its button.
bool SoftKey(const Line& l, const SoftKeyName* soft, std::vector<BoardInputStep>* out,
             std::string* why) {
  uint64_t hold = 0;
  if (l.w[0] == "press" && !Duration(l, 2, 100, &hold, why)) return false;
  BoardInputStep s = At(l, l.w[0] == "up" ? BOARD_INPUT_LIFT : BOARD_INPUT_TOUCH);
  s.a = soft->x;
  s.b = soft->y;
  s.softKey = true;
  out->push_back(s);
  if (l.w[0] == "press") {
    s.kind = BOARD_INPUT_LIFT;
    s.ms = uint32_t(l.ms + hold);
    out->push_back(s);
  }
  return true;
}

bool ParseDownUp(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  if (const SoftKeyName* soft = SoftKeyOf(l.w[1])) return SoftKey(l, soft, out, why);
  BoardInputStep s = At(l, l.w[0] == "down" ? BOARD_INPUT_KEY_DOWN : BOARD_INPUT_KEY_UP);
  if (!Key(l.w[1], &s.a, why)) return false;
  out->push_back(s);
  return true;
}

bool ParsePress(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  if (const SoftKeyName* soft = SoftKeyOf(l.w[1])) return SoftKey(l, soft, out, why);
  uint64_t hold = 0;
  BoardInputStep s = At(l, BOARD_INPUT_KEY_DOWN);
  if (!Key(l.w[1], &s.a, why) || !Duration(l, 2, 100, &hold, why)) return false;
  out->push_back(s);
  s.kind = BOARD_INPUT_KEY_UP;
  s.ms = uint32_t(l.ms + hold);
  out->push_back(s);
  return true;
}

bool ParseTouchMove(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  BoardInputStep s = At(l, l.w[0] == "touch" ? BOARD_INPUT_TOUCH : BOARD_INPUT_MOVE);
  if (!Point(l, 1, &s.a, &s.b, why)) return false;
  out->push_back(s);
  return true;
}

bool ParseLift(const Line& l, std::vector<BoardInputStep>* out, std::string*) {
  out->push_back(At(l, BOARD_INPUT_LIFT));
  return true;
}

bool ParseTap(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  uint64_t hold = 0;
  BoardInputStep s = At(l, BOARD_INPUT_TOUCH);
  if (!Point(l, 1, &s.a, &s.b, why) || !Duration(l, 3, 50, &hold, why)) return false;
  out->push_back(s);
  s.kind = BOARD_INPUT_LIFT;
  s.ms = uint32_t(l.ms + hold);
  out->push_back(s);
  return true;
}

bool ParseSlide(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  static constexpr BoardInputKind kKinds[] = {BOARD_INPUT_SLIDE_UP, BOARD_INPUT_SLIDE_DOWN,
                                              BOARD_INPUT_SLIDE_BOUNCE};
  int i = 0;
  if (!Choice(l, "up down bounce", &i, why)) return false;
  out->push_back(At(l, kKinds[i]));
  return true;
}

bool ParseHeadset(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  int i = 0;
  if (!Choice(l, "down up", &i, why)) return false;
  out->push_back(At(l, i == 0 ? BOARD_INPUT_HEADSET_DOWN : BOARD_INPUT_HEADSET_UP));
  return true;
}

bool ParseShot(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  const std::string& n = l.w[1];
  const bool plain = std::all_of(n.begin(), n.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
  if (n.empty() || n.size() > 64 || !plain) {
    *why = Quoted(n) + " is not a picture name (letters, digits, '-' and '_', at most 64)";
    return false;
  }
  BoardInputStep s = At(l, BOARD_INPUT_SHOT);
  s.name = n;
  out->push_back(s);
  return true;
}

bool ParseBattery(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  BoardInputStep s = At(l, BOARD_INPUT_BATTERY);
  if (!ParseNumberArg(l.w[1], 100, &s.a)) {
    *why = Quoted(l.w[1]) + " is not a battery charge in per cent (0 to 100)";
    return false;
  }
  out->push_back(s);
  return true;
}

// "on" or "off" into a.
bool ParseOnOff(const Line& l, BoardInputKind kind, const char* choices,
                std::vector<BoardInputStep>* out, std::string* why) {
  int i = 0;
  if (!Choice(l, choices, &i, why)) return false;
  BoardInputStep s = At(l, kind);
  s.a = i == 0 ? 1 : 0;
  out->push_back(s);
  return true;
}

bool ParseCharger(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  return ParseOnOff(l, BOARD_INPUT_CHARGER, "on off", out, why);
}

bool ParseNetwork(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  return ParseOnOff(l, BOARD_INPUT_NETWORK, "on off", out, why);
}

bool ParseSim(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  return ParseOnOff(l, BOARD_INPUT_SIM, "in out", out, why);
}

bool ParseCall(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  if (!CallerNumber(l.w[1], why)) return false;
  if (l.w.size() > 2 && l.w[2] != "hidden") {
    *why = Quoted(l.w[2]) + " is not \"hidden\"";
    return false;
  }
  BoardInputStep s = At(l, BOARD_INPUT_CALL);
  s.a = l.w.size() > 2 ? 1 : 0;
  // A withheld number does not reach the phone.
  if (s.a == 0) s.name = l.w[1];
  out->push_back(s);
  return true;
}

bool ParseHangup(const Line& l, std::vector<BoardInputStep>* out, std::string*) {
  out->push_back(At(l, BOARD_INPUT_HANGUP));
  return true;
}

bool ParseSms(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  if (!CallerNumber(l.w[1], why)) return false;
  std::vector<uint8_t> septets;
  size_t bad = 0;
  if (!GsmTextToSeptets(l.rest, &septets, &bad)) {
    size_t end = bad + 1;
    while (end < l.rest.size() && (static_cast<unsigned char>(l.rest[end]) & 0xC0) == 0x80) ++end;
    *why = "the text's character " + Quoted(l.rest.substr(bad, end - bad)) +
           " is not of the GSM 7-bit alphabet";
    return false;
  }
  const size_t parts =
      septets.size() <= SIMNET_SMS_SEPTETS
          ? 1
          : (septets.size() + SIMNET_SMS_PART_SEPTETS - 1) / SIMNET_SMS_PART_SEPTETS;
  if (SimNetSmsDeliverPdus(l.w[1], septets, SimNetTime{2000, 1, 1, 0, 0, 0}, 1).empty()) {
    *why = "the text is longer than " + std::to_string(SIMNET_SMS_PARTS_MAX) +
           " parts of a concatenated message (" + std::to_string(parts) + " parts)";
    return false;
  }
  BoardInputStep s = At(l, BOARD_INPUT_SMS);
  s.name = l.w[1];
  s.text = l.rest;
  out->push_back(s);
  return true;
}

bool ParseSignal(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  BoardInputStep s = At(l, BOARD_INPUT_SIGNAL);
  if (!ParseNumberArg(l.w[1], 5, &s.a)) {
    *why = Quoted(l.w[1]) + " is not a signal level (0 to 5)";
    return false;
  }
  out->push_back(s);
  return true;
}

bool ParseCallee(const Line& l, std::vector<BoardInputStep>* out, std::string* why) {
  const std::string& n = l.w[1];
  bool ok = !n.empty() && n.size() <= 40;
  for (char c : n) ok = ok && ((c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+');
  if (!ok) {
    *why = Quoted(n) + " is not a dialled number (digits, '*', '#' and '+', at most 40)";
    return false;
  }
  static constexpr const char* kRules[] = {"answer", "busy", "noanswer", "unreachable"};
  int rule = -1;
  for (int i = 0; i < 4; ++i)
    if (l.w[2] == kRules[i]) rule = i;
  if (rule < 0) {
    *why = Quoted(l.w[2]) + " is not answer, busy, noanswer or unreachable";
    return false;
  }
  BoardInputStep s = At(l, BOARD_INPUT_CALLEE);
  s.name = n;
  s.a = rule;
  uint64_t delay = 2000;
  if (rule != BOARD_CALLEE_ANSWER && l.w.size() > 3) {
    *why = Quoted(l.w[2]) + " takes no delay";
    return false;
  }
  if (l.w.size() > 3 && (!ParseUnsigned(l.w[3], 3600000, &delay) || delay == 0)) {
    *why = Quoted(l.w[3]) + " is not a delay in milliseconds (1 to 3600000)";
    return false;
  }
  s.b = int(delay);
  out->push_back(s);
  return true;
}

// Every kind of step: its name, how many arguments it takes (maxArgs -1:
// the last runs to the end of the line), its usage and its parser.
struct StepKind {
  const char* name;
  int minArgs, maxArgs;
  const char* usage;
  KindParser parse;
};
constexpr StepKind kSteps[] = {
    {"down", 1, 1, "down KEY", ParseDownUp},
    {"up", 1, 1, "up KEY", ParseDownUp},
    {"press", 1, 2, "press KEY [MS]", ParsePress},
    {"touch", 2, 2, "touch X Y", ParseTouchMove},
    {"move", 2, 2, "move X Y", ParseTouchMove},
    {"lift", 0, 0, "lift", ParseLift},
    {"tap", 2, 3, "tap X Y [MS]", ParseTap},
    {"slide", 1, 1, "slide up|down|bounce", ParseSlide},
    {"headset", 1, 1, "headset down|up", ParseHeadset},
    {"shot", 1, 1, "shot NAME", ParseShot},
    {"battery", 1, 1, "battery PERCENT", ParseBattery},
    {"charger", 1, 1, "charger on|off", ParseCharger},
    {"call", 1, 2, "call NUMBER [hidden]", ParseCall},
    {"hangup", 0, 0, "hangup", ParseHangup},
    {"sms", 2, -1, "sms NUMBER TEXT", ParseSms},
    {"signal", 1, 1, "signal 0..5", ParseSignal},
    {"network", 1, 1, "network on|off", ParseNetwork},
    {"sim", 1, 1, "sim in|out", ParseSim},
    {"callee", 2, 3, "callee NUMBER answer [MS]|busy|noanswer|unreachable", ParseCallee},
};

const StepKind* KindOf(const std::string& name) {
  for (const StepKind& k : kSteps)
    if (name == k.name) return &k;
  return nullptr;
}

// A word of a line and where it starts.
struct Word {
  std::string text;
  size_t at;
};

std::vector<Word> Words(const std::string& line) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(Word{line.substr(start, i - start), start});
  }
  return words;
}

// Parses one line into steps (none for a blank or comment line); false
// with the reason.
bool ParseLine(const std::string& line, std::vector<BoardInputStep>* out, std::string* why) {
  const std::vector<Word> all = Words(line);
  const StepKind* kind = all.size() > 1 ? KindOf(all[1].text) : nullptr;
  const bool toEnd = kind != nullptr && kind->maxArgs < 0;
  // A word that begins with '#' starts a comment, except the key name "#"
  // right after a key step's kind, and in a text that runs to the line's
  // end.
  std::vector<Word> words;
  for (size_t i = 0; i < all.size(); ++i) {
    const bool keyName = all[i].text == "#" && i == 2 &&
                         (all[1].text == "down" || all[1].text == "up" || all[1].text == "press");
    const bool inText = toEnd && i >= 2 + static_cast<size_t>(kind->minArgs - 1);
    if (all[i].text[0] == '#' && !keyName && !inText) break;
    words.push_back(all[i]);
  }
  if (words.empty()) return true;
  uint64_t ms = 0;
  if (!ParseUnsigned(words[0].text, kMaxMs, &ms)) {
    *why = Quoted(words[0].text) + " is not a time in milliseconds (0 to 4000000000)";
    return false;
  }
  if (words.size() < 2) {
    *why = "a kind is missing after the time";
    return false;
  }
  if (kind == nullptr) {
    *why = Quoted(words[1].text) + " is not a kind of step";
    return false;
  }
  Line l;
  l.ms = uint32_t(ms);
  for (size_t i = 1; i < words.size(); ++i) l.w.push_back(words[i].text);
  const size_t n = l.w.size() - 1;
  if (toEnd) {
    // The last argument is the rest of the line, blanks at its end left out.
    if (n < static_cast<size_t>(kind->minArgs)) {
      *why = Quoted(kind->name) + " takes " + std::to_string(kind->minArgs - 1) +
             " argument(s) and a text";
      return false;
    }
    const size_t from = words[1 + static_cast<size_t>(kind->minArgs)].at;
    size_t to = line.size();
    while (to > from && std::isspace(static_cast<unsigned char>(line[to - 1]))) --to;
    l.rest = line.substr(from, to - from);
    l.w.resize(static_cast<size_t>(kind->minArgs));
  } else if (n < static_cast<size_t>(kind->minArgs) || n > static_cast<size_t>(kind->maxArgs)) {
    *why = Quoted(kind->name) + " takes " +
           (kind->minArgs == kind->maxArgs
                ? std::to_string(kind->minArgs)
                : std::to_string(kind->minArgs) + " or " + std::to_string(kind->maxArgs)) +
           " argument(s)";
    return false;
  }
  return kind->parse(l, out, why);
}

// Interrupt context: one scheduled step.
void StepIsr(void* arg) { BoardInputApply(*static_cast<const BoardInputStep*>(arg)); }

}  // namespace

std::string BoardInputKeyNames() {
  // The one-character names first, then the words, each in order (the
  // table's own names sorted in place of copies: the usage text builds this
  // at every start that prints it).
  constexpr size_t kKeys = std::size(kKeyNames);
  const char* sorted[kKeys];
  size_t length = 0;
  for (size_t i = 0; i < kKeys; ++i) {
    sorted[i] = kKeyNames[i].name;
    length += std::strlen(sorted[i]) + 1;
  }
  std::sort(sorted, sorted + kKeys, [](const char* a, const char* b) {
    const size_t la = std::strlen(a), lb = std::strlen(b);
    return la != lb ? la < lb : std::strcmp(a, b) < 0;
  });
  std::string names;
  names.reserve(length + 4 * std::size(kSoftKeys) + 10);
  for (const char* n : sorted) {
    if (!names.empty()) names += ' ';
    names += n;
  }
  for (const SoftKeyName& k : kSoftKeys) names.append(" ").append(k.name);
  return names.append(" p0-p255");
}

int BoardInputKeyPosition(const std::string& key) {
  uint64_t v = 0;
  if (key.size() > 1 && (key[0] == 'p' || key[0] == 'P') && ParseUnsigned(key.substr(1), 255, &v))
    return int(v);
  const std::string up = Upper(key);
  for (const KeyName& k : kKeyNames)
    if (up == k.name) return k.position;
  return -1;
}

bool BoardInputParse(const std::string& text, std::vector<BoardInputStep>* steps,
                     std::string* why) {
  std::vector<BoardInputStep> out;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  // The time of the last line with a step: a line may not go back before it.
  uint32_t last = 0;
  while (std::getline(in, line)) {
    ++n;
    std::string reason;
    const size_t before = out.size();
    if (!ParseLine(line, &out, &reason)) {
      if (why != nullptr) *why = "line " + std::to_string(n) + ": " + reason;
      return false;
    }
    if (out.size() == before) continue;
    if (out[before].ms < last) {
      if (why != nullptr)
        *why = "line " + std::to_string(n) + ": " + std::to_string(out[before].ms) + " is before " +
               std::to_string(last) +
               ", the time of the step above it (the steps go in time order)";
      return false;
    }
    last = out[before].ms;
  }
  // A press's or tap's second step may come after the lines that follow.
  std::stable_sort(out.begin(), out.end(),
                   [](const BoardInputStep& a, const BoardInputStep& b) { return a.ms < b.ms; });
  *steps = std::move(out);
  return true;
}

std::string BoardInputStepUsage() {
  std::string usage;
  for (const StepKind& k : kSteps) usage.append("<ms> ").append(k.usage).append("\n");
  return usage;
}

bool BoardInputParseFile(const std::string& path, std::vector<BoardInputStep>* steps,
                         std::string* why) {
  // Read with the system's own calls, so that a directory (which a stream
  // opens and reads as empty) and a failed read are refused with their
  // reason instead of passing for an empty script.
  auto refuse = [&](int err) {
    if (why != nullptr) *why = "cannot read " + path + ": " + std::strerror(err);
    return false;
  };
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return refuse(errno);
  struct stat st;
  const int err = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (err != 0) {
    close(fd);
    return refuse(err);
  }
  std::string text;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int readErr = errno;
      close(fd);
      return refuse(readErr);
    }
    text.append(buf, size_t(n));
  }
  close(fd);
  return BoardInputParse(text, steps, why);
}

uint32_t BoardInputMsToTicks(uint32_t ms) {
  return static_cast<uint32_t>(static_cast<uint64_t>(ms) * KN_TICKS_PER_SECOND / 1000);
}

void BoardInputStart(const std::vector<BoardInputStep>& steps) {
  if (gBatches == nullptr) gBatches = new std::vector<std::vector<BoardInputStep>*>();
  std::vector<BoardInputStep>* batch = new std::vector<BoardInputStep>(steps);
  gBatches->push_back(batch);
  const KnTick now = KnGetTicks();
  for (BoardInputStep& s : *batch) {
    KnTick at = BoardInputMsToTicks(s.ms);
    if (static_cast<int32_t>(at - now) < 0) at = now;
    KnInject(at, StepIsr, &s);
  }
}

// A soft key's point of the portrait bar on the glass as the panel turns
// the screen: the same place of the turned screen's bar.
static void SoftKeyOnTheGlass(int* x, int* y) {
  const int rotation = PanelGetRotation();
  if (rotation == 0) return;
  const bool side = rotation % 180 != 0;
  const int w = side ? kScreenH : kScreenW, h = side ? kScreenW : kScreenH;
  const int tx = *x * w / kScreenW, ty = h - (kScreenH - *y);
  switch (rotation) {
    case 90:
      *x = kScreenW - 1 - ty;
      *y = tx;
      break;
    case 180:
      *x = kScreenW - 1 - tx;
      *y = kScreenH - 1 - ty;
      break;
    default:  // 270
      *x = ty;
      *y = kScreenH - 1 - tx;
      break;
  }
}

void BoardInputSetShotHandler(BoardInputShotFn fn) { gShot = fn; }
void BoardInputSetStepHandler(BoardInputStepFn fn) { gStepHandler = fn; }

void BoardInputApply(const BoardInputStep& s) {
  switch (s.kind) {
    case BOARD_INPUT_KEY_DOWN:
      BoardKeyDown(s.a);
      break;
    case BOARD_INPUT_KEY_UP:
      BoardKeyUp(s.a);
      break;
    case BOARD_INPUT_TOUCH:
      if (s.softKey) {
        int x = s.a, y = s.b;
        SoftKeyOnTheGlass(&x, &y);
        BoardTouchDown(x, y);
      } else {
        BoardTouchDown(s.a, s.b);
      }
      break;
    case BOARD_INPUT_MOVE:
      BoardTouchMove(s.a, s.b);
      break;
    case BOARD_INPUT_LIFT:
      BoardTouchUp();
      break;
    case BOARD_INPUT_SLIDE_UP:
      BoardGpioSetLevel(BOARD_SLIDE_GPIO, 1);
      break;
    case BOARD_INPUT_SLIDE_DOWN:
      BoardGpioSetLevel(BOARD_SLIDE_GPIO, 0);
      break;
    case BOARD_INPUT_SLIDE_BOUNCE:
      BoardGpioGlitch(BOARD_SLIDE_GPIO);
      break;
    case BOARD_INPUT_HEADSET_DOWN:
      BoardHeadsetButton(true);
      break;
    case BOARD_INPUT_HEADSET_UP:
      BoardHeadsetButton(false);
      break;
    case BOARD_INPUT_SHOT:
      if (gShot != nullptr) gShot(s.name);
      break;
    case BOARD_INPUT_BATTERY: {
      BoardBatteryInfo b = BoardGetBatteryInfo();
      b.barPercent = s.a;
      BoardSetBatteryInfo(b);
      if (gStepHandler != nullptr) gStepHandler(s);
      break;
    }
    case BOARD_INPUT_CHARGER:
      BoardSetChargerPlugged(false, s.a != 0);
      if (gStepHandler != nullptr) gStepHandler(s);
      break;
    case BOARD_INPUT_CALL:
    case BOARD_INPUT_HANGUP:
    case BOARD_INPUT_SMS:
    case BOARD_INPUT_SIGNAL:
    case BOARD_INPUT_NETWORK:
    case BOARD_INPUT_SIM:
    case BOARD_INPUT_CALLEE:
      if (gStepHandler != nullptr) gStepHandler(s);
      break;
  }
}
