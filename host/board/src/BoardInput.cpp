// The board's input script (board/BoardInput.h): reading the file,
// parsing, the key names of the matrix, and the steps scheduled as injected
// interrupts.
#include "board/BoardInput.h"

#include <fcntl.h>
#include <kernel/Kernel.h>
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
#include "board/BoardTouch.h"

namespace {

// The name printed on each key of the matrix, by position. Position 46 is
// a second "3" key; its name finds position 10, its number finds it.
struct KeyName {
  const char* name;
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
  const char* name;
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

// Parses one line into steps; false with the reason.
bool ParseLine(const std::vector<std::string>& w, std::vector<BoardInputStep>* out,
               std::string* why) {
  uint64_t ms = 0;
  if (!ParseUnsigned(w[0], kMaxMs, &ms)) {
    *why = Quoted(w[0]) + " is not a time in milliseconds (0 to 4000000000)";
    return false;
  }
  if (w.size() < 2) {
    *why = "a kind is missing after the time";
    return false;
  }
  const std::string kind = w[1];
  auto args = [&](size_t lo, size_t hi) {
    if (w.size() - 2 >= lo && w.size() - 2 <= hi) return true;
    *why = Quoted(kind) + " takes " +
           (lo == hi ? std::to_string(lo) : std::to_string(lo) + " or " + std::to_string(hi)) +
           " argument(s)";
    return false;
  };
  auto key = [&](const std::string& text, int* pos) {
    *pos = BoardInputKeyPosition(text);
    if (*pos >= 0) return true;
    *why = Quoted(text) + " is not a key";
    return false;
  };
  auto point = [&](size_t at, int* x, int* y) {
    uint64_t vx = 0, vy = 0;
    if (!ParseUnsigned(w[at], kScreenW - 1, &vx) || !ParseUnsigned(w[at + 1], kScreenH - 1, &vy)) {
      *why = Quoted(w[at] + " " + w[at + 1]) + " is not a point of the screen (0..239 0..319)";
      return false;
    }
    *x = int(vx);
    *y = int(vy);
    return true;
  };
  auto duration = [&](size_t at, uint64_t def, uint64_t* d) {
    *d = def;
    if (w.size() <= at) return true;
    if (ParseUnsigned(w[at], kMaxMs, d) && ms + *d <= kMaxMs) return true;
    *why = Quoted(w[at]) + " is not a duration in milliseconds";
    return false;
  };
  BoardInputStep s;
  s.ms = uint32_t(ms);
  // A soft key is a touch of its button: down, up and press are the pen's.
  const SoftKeyName* soft = (kind == "down" || kind == "up" || kind == "press") && w.size() > 2
                                ? SoftKeyOf(w[2])
                                : nullptr;
  if (soft != nullptr) {
    uint64_t hold = 0;
    if (!args(1, kind == "press" ? 2 : 1) || !duration(3, 100, &hold)) return false;
    s.a = soft->x;
    s.b = soft->y;
    s.kind = kind == "up" ? BOARD_INPUT_LIFT : BOARD_INPUT_TOUCH;
    out->push_back(s);
    if (kind == "press") {
      s.kind = BOARD_INPUT_LIFT;
      s.ms = uint32_t(ms + hold);
      out->push_back(s);
    }
  } else if (kind == "down" || kind == "up") {
    if (!args(1, 1) || !key(w[2], &s.a)) return false;
    s.kind = kind == "down" ? BOARD_INPUT_KEY_DOWN : BOARD_INPUT_KEY_UP;
    out->push_back(s);
  } else if (kind == "press") {
    uint64_t hold = 0;
    if (!args(1, 2) || !key(w[2], &s.a) || !duration(3, 100, &hold)) return false;
    s.kind = BOARD_INPUT_KEY_DOWN;
    out->push_back(s);
    s.kind = BOARD_INPUT_KEY_UP;
    s.ms = uint32_t(ms + hold);
    out->push_back(s);
  } else if (kind == "touch" || kind == "move") {
    if (!args(2, 2) || !point(2, &s.a, &s.b)) return false;
    s.kind = kind == "touch" ? BOARD_INPUT_TOUCH : BOARD_INPUT_MOVE;
    out->push_back(s);
  } else if (kind == "lift") {
    if (!args(0, 0)) return false;
    s.kind = BOARD_INPUT_LIFT;
    out->push_back(s);
  } else if (kind == "tap") {
    uint64_t hold = 0;
    if (!args(2, 3) || !point(2, &s.a, &s.b) || !duration(4, 50, &hold)) return false;
    s.kind = BOARD_INPUT_TOUCH;
    out->push_back(s);
    s.kind = BOARD_INPUT_LIFT;
    s.ms = uint32_t(ms + hold);
    out->push_back(s);
  } else if (kind == "slide" || kind == "headset") {
    if (!args(1, 1)) return false;
    const std::string& v = w[2];
    if (kind == "slide" && v == "up") {
      s.kind = BOARD_INPUT_SLIDE_UP;
    } else if (kind == "slide" && v == "down") {
      s.kind = BOARD_INPUT_SLIDE_DOWN;
    } else if (kind == "slide" && v == "bounce") {
      s.kind = BOARD_INPUT_SLIDE_BOUNCE;
    } else if (kind == "headset" && (v == "down" || v == "up")) {
      s.kind = v == "down" ? BOARD_INPUT_HEADSET_DOWN : BOARD_INPUT_HEADSET_UP;
    } else {
      *why = Quoted(kind + " " + v) + " is not a step";
      return false;
    }
    out->push_back(s);
  } else if (kind == "shot") {
    if (!args(1, 1)) return false;
    const std::string& n = w[2];
    const bool plain = std::all_of(n.begin(), n.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
    if (n.empty() || n.size() > 64 || !plain) {
      *why = Quoted(n) + " is not a picture name (letters, digits, '-' and '_', at most 64)";
      return false;
    }
    s.kind = BOARD_INPUT_SHOT;
    s.name = n;
    out->push_back(s);
  } else {
    *why = Quoted(kind) + " is not a kind of step";
    return false;
  }
  return true;
}

// Interrupt context: one scheduled step.
void StepIsr(void* arg) { BoardInputApply(*static_cast<const BoardInputStep*>(arg)); }

}  // namespace

std::string BoardInputKeyNames() {
  // The one-character names first, then the words, each in order.
  std::vector<std::string> sorted;
  for (const KeyName& k : kKeyNames) sorted.emplace_back(k.name);
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  std::string names;
  for (const std::string& n : sorted) {
    if (!names.empty()) names += ' ';
    names += n;
  }
  for (const SoftKeyName& k : kSoftKeys) names.append(" ").append(k.name);
  return names;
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
  while (std::getline(in, line)) {
    ++n;
    // A word that begins with '#' starts a comment, except the key name "#"
    // right after a key step's kind.
    std::vector<std::string> words;
    std::istringstream ws(line);
    std::string w;
    while (ws >> w) {
      const bool keyName = w == "#" && words.size() == 2 &&
                           (words[1] == "down" || words[1] == "up" || words[1] == "press");
      if (w[0] == '#' && !keyName) break;
      words.push_back(w);
    }
    if (words.empty()) continue;
    std::string reason;
    if (!ParseLine(words, &out, &reason)) {
      if (why != nullptr) *why = "line " + std::to_string(n) + ": " + reason;
      return false;
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const BoardInputStep& a, const BoardInputStep& b) { return a.ms < b.ms; });
  *steps = std::move(out);
  return true;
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

void BoardInputSetShotHandler(BoardInputShotFn fn) { gShot = fn; }

void BoardInputApply(const BoardInputStep& s) {
  switch (s.kind) {
    case BOARD_INPUT_KEY_DOWN:
      BoardKeyDown(s.a);
      break;
    case BOARD_INPUT_KEY_UP:
      BoardKeyUp(s.a);
      break;
    case BOARD_INPUT_TOUCH:
      BoardTouchDown(s.a, s.b);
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
  }
}
