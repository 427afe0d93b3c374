// The host board's models: board directory, debug UART, power and reset,
// retained words, the power record. See board/Board.h. State is kept in
// plain statics that touch nothing at construction; the mutex guards the
// UART because a host thread may print while the kernel runs (only the
// capture is shared). The retained words are atomic and read without the
// mutex: the debug print and every heap free read the debug level word.
// Relies on the host kernel and the board's real-time clock (kept at each
// power event).
#include "board/Board.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "board/BoardRtc.h"
#include "kernel/Kernel.h"

namespace {

std::mutex gBoardLock;
std::string gDir;
std::vector<std::string> gUartLines;
std::string gUartPending;
bool gUartMuted = false;
BoardPowerEvent gPowerEvent = BOARD_POWER_NONE;
std::string gPowerReason;
std::atomic<uint32_t> gRetained[BOARD_RETAINED_WORD_COUNT];

const char* kRetainedFile = "retained.bin";
const char* kPowerFile = "power.txt";

// Replaces the board file `name` whole: the text goes into a new file,
// which is synced and renamed over the old one, and the directory is
// synced. A run that ends at any instant (killed, a crash, the host's
// power) leaves the old file or the new one, never a part of either.
bool ReplaceFileLocked(const char* name, const std::string& text) {
  const std::string path = gDir + "/" + name;
  const std::string next = path + ".new";
  const int fd = open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  const bool written = done == text.size() && fsync(fd) == 0;
  if (close(fd) != 0 || !written || rename(next.c_str(), path.c_str()) != 0) {
    unlink(next.c_str());
    return false;
  }
  const int dir = open(gDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool synced = fsync(dir) == 0;
  close(dir);
  return synced;
}

void SaveRetainedLocked() {
  if (gDir.empty()) return;
  std::vector<uint8_t> bytes = BoardEncodeRetained();
  std::ofstream f(gDir + "/" + kRetainedFile, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void LoadRetainedLocked() {
  for (auto& w : gRetained) w = 0;
  std::ifstream f(gDir + "/" + kRetainedFile, std::ios::binary);
  uint8_t bytes[BOARD_RETAINED_WORD_COUNT * 4] = {};
  if (!f.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return;  // absent or short: defaults
  for (int i = 0; i < BOARD_RETAINED_WORD_COUNT; ++i) {
    gRetained[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 |
                   uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24;
  }
}

void RecordPower(BoardPowerEvent ev, const char* reason) {
  {
    std::lock_guard<std::mutex> g(gBoardLock);
    gPowerEvent = ev;
    gPowerReason = reason ? reason : "";
    // Complete a pending UART line so the last output is not lost.
    if (!gUartPending.empty()) {
      if (!gUartMuted) std::printf("%s\n", gUartPending.c_str());
      gUartLines.push_back(gUartPending);
      gUartPending.clear();
    }
    std::fflush(stdout);
    if (gDir.empty()) return;
    SaveRetainedLocked();
  }
  // The real-time clock runs on through a power-off or reset: its reading
  // now is where the next run's clock goes on (it takes the board lock).
  BoardRtcSave();
}

}  // namespace

std::string BoardDefaultDirectory() { return "var/board"; }

bool BoardLockDirectory(const std::string& dir, int* holder, std::string* why) {
  *holder = 0;
  const std::string path = dir + "/board.lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *why = "cannot open the board's lock file " + path + ": " + std::strerror(errno);
    return false;
  }
  // A holder that lets go between the refused try and the question who
  // holds it leaves no one to name; the lock is then tried again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) == 0) return true;  // fd stays open while the process lives
    if (errno != EACCES && errno != EAGAIN) {
      *why = "cannot lock the board " + dir + ": " + std::strerror(errno);
      close(fd);
      return false;
    }
    struct flock held = {};
    held.l_type = F_WRLCK;
    held.l_whence = SEEK_SET;
    if (fcntl(fd, F_GETLK, &held) == 0 && held.l_type != F_UNLCK) {
      *holder = static_cast<int>(held.l_pid);
      close(fd);
      return false;
    }
  }
  *why = "the board " + dir + " is in use by another run; nothing was changed";
  close(fd);
  return false;
}

bool BoardOpen(const std::string& dir) {
  std::lock_guard<std::mutex> g(gBoardLock);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) return false;
  gDir = dir;
  LoadRetainedLocked();
  return true;
}

void BoardClose() {
  std::lock_guard<std::mutex> g(gBoardLock);
  gDir.clear();
  gUartLines.clear();
  gUartPending.clear();
  gUartMuted = false;
  gPowerEvent = BOARD_POWER_NONE;
  gPowerReason.clear();
  for (auto& w : gRetained) w = 0;
}

std::string BoardDirectory() {
  std::lock_guard<std::mutex> g(gBoardLock);
  return gDir;
}

std::string BoardPath(const std::string& name) {
  std::lock_guard<std::mutex> g(gBoardLock);
  if (gDir.empty()) return "";
  std::string rel = name;
  while (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
  return gDir + "/" + rel;
}

void BoardUartWrite(const char* text) {
  if (text == nullptr) return;
  std::lock_guard<std::mutex> g(gBoardLock);
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      if (!gUartMuted) std::printf("%s\n", gUartPending.c_str());
      gUartLines.push_back(gUartPending);
      gUartPending.clear();
    } else {
      gUartPending.push_back(*p);
    }
  }
}

void BoardUartSetMuted(bool muted) {
  std::lock_guard<std::mutex> g(gBoardLock);
  gUartMuted = muted;
}

bool BoardUartMuted() {
  std::lock_guard<std::mutex> g(gBoardLock);
  return gUartMuted;
}

std::vector<std::string> BoardUartLines() {
  std::lock_guard<std::mutex> g(gBoardLock);
  return gUartLines;
}

std::string BoardUartLastLine() {
  std::lock_guard<std::mutex> g(gBoardLock);
  return gUartLines.empty() ? std::string() : gUartLines.back();
}

std::string BoardUartPending() {
  std::lock_guard<std::mutex> g(gBoardLock);
  return gUartPending;
}

void BoardUartClearCapture() {
  std::lock_guard<std::mutex> g(gBoardLock);
  gUartLines.clear();
  gUartPending.clear();
}

namespace {
std::map<int, std::vector<std::vector<uint8_t>>> gUartClientWrites;
}  // namespace

void BoardUartClientWrite(int device, const uint8_t* data, size_t len) {
  std::lock_guard<std::mutex> g(gBoardLock);
  gUartClientWrites[device].emplace_back(data, data + (data != nullptr ? len : 0));
}

std::vector<std::vector<uint8_t>> BoardUartClientWrites(int device) {
  std::lock_guard<std::mutex> g(gBoardLock);
  auto it = gUartClientWrites.find(device);
  return it == gUartClientWrites.end() ? std::vector<std::vector<uint8_t>>{} : it->second;
}

void BoardUartClearClientWrites() {
  std::lock_guard<std::mutex> g(gBoardLock);
  gUartClientWrites.clear();
}

void BoardPowerOff(const char* reason) {
  RecordPower(BOARD_POWER_OFF, reason);
  KnStop(KN_STOP_POWER_OFF, reason ? reason : "");
}

void BoardReset(const char* reason) {
  RecordPower(BOARD_RESET, reason);
  KnStop(KN_STOP_RESET, reason ? reason : "");
}

BoardPowerEvent BoardLastPowerEvent() {
  std::lock_guard<std::mutex> g(gBoardLock);
  return gPowerEvent;
}

std::string BoardLastPowerReason() {
  std::lock_guard<std::mutex> g(gBoardLock);
  return gPowerReason;
}

bool BoardWritePowerRecord(const std::string& state, const std::string& reason, bool normalBoot) {
  std::lock_guard<std::mutex> g(gBoardLock);
  if (gDir.empty()) return false;
  // A reason is one line: a line feed in it would shift the record's lines.
  std::string line = reason;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  const std::string text =
      state + "\n" + line + "\nnormal boot: " + (normalBoot ? "yes" : "no") + "\n";
  return ReplaceFileLocked(kPowerFile, text);
}

std::string BoardReadPowerRecordState() {
  std::lock_guard<std::mutex> g(gBoardLock);
  if (gDir.empty()) return "";
  std::ifstream f(gDir + "/" + kPowerFile);
  std::string line;
  if (!std::getline(f, line)) return "";
  return line;
}

uint32_t BoardGetRetainedWord(int index) {
  if (index < 0 || index >= BOARD_RETAINED_WORD_COUNT) return 0;
  return gRetained[index].load(std::memory_order_relaxed);
}

void BoardSetRetainedWord(int index, uint32_t value) {
  if (index < 0 || index >= BOARD_RETAINED_WORD_COUNT) return;
  std::lock_guard<std::mutex> g(gBoardLock);
  gRetained[index] = value;
  SaveRetainedLocked();
}

std::vector<uint8_t> BoardEncodeRetained() {
  std::vector<uint8_t> bytes(BOARD_RETAINED_WORD_COUNT * 4);
  for (int i = 0; i < BOARD_RETAINED_WORD_COUNT; ++i) {
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = uint8_t(gRetained[i] >> (8 * b));
  }
  return bytes;
}
