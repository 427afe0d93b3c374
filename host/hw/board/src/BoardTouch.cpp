// The board's touch panel and the kit's controller driver
// (board/BoardTouch.h). The pen and the driver's state are touched only by
// the kernel's running thread; the call record has a mutex because tests
// read it from the host thread.
#include "board/BoardTouch.h"

#include <cstdint>
#include <mutex>

#include "BoardDriverTask.h"
#include "panel/Panel.h"

namespace {

constexpr int kScreenW = 240;
constexpr int kScreenH = 320;
constexpr int kDriverPriority = 30;
// The longest the controller keeps an unsampled contact down (a pen-down
// that the handset filtered, and so never reads, still ends).
constexpr uint32_t kUnsampledHoldMs = 500;
constexpr int kLiftWork = 1;  // driver work kind of that bound

struct Calibration {
  int left, right, top, bottom;
};
constexpr Calibration kBuiltIn = {
    BOARD_TOUCH_RAW_LEFT, BOARD_TOUCH_RAW_LEFT + BOARD_TOUCH_RAW_STEP_X*(kScreenW - 1),
    BOARD_TOUCH_RAW_TOP, BOARD_TOUCH_RAW_TOP + BOARD_TOUCH_RAW_STEP_Y*(kScreenH - 1)};

struct TouchModel {
  TspIndication_t penDown = nullptr;
  TspIndication_t penUp = nullptr;
  bool down = false;
  int x = 0, y = 0;
  bool upOwed = false;  // a pen-down was reported and its pen-up not yet
  // The controller latches a contact until the handset has read its
  // position once: a pen lifted before that stays down until the read.
  bool unsampled = false;
  bool liftOwed = false;
  int failReads = 0;
  Calibration cal = kBuiltIn;
  BoardDriverTask task{"TSPDRV", kDriverPriority};
};

std::mutex gCallsLock;
std::vector<std::string>* gCalls;
TouchModel* gModel;

TouchModel& Model() {
  if (gModel == nullptr) gModel = new TouchModel();
  return *gModel;
}

void Record(const std::string& line) {
  std::lock_guard<std::mutex> lk(gCallsLock);
  if (gCalls == nullptr) gCalls = new std::vector<std::string>();
  gCalls->push_back(line);
}

// Driver task: the pen-up owed for the last reported pen-down.
void ReportUp() {
  TouchModel& m = Model();
  if (!m.upOwed) return;
  m.upOwed = false;
  Record("tsp up");
  if (m.penUp != nullptr) m.penUp();
}

// Driver task: the pen is (still) down; report it once per touch.
void ReportDown() {
  TouchModel& m = Model();
  if (!m.down || m.upOwed) return;
  m.upOwed = true;
  Record("tsp down");
  if (m.penDown != nullptr) m.penDown();
}

// The pen comes up: the driver reports it on its task.
void Lift() {
  TouchModel& m = Model();
  m.down = m.unsampled = m.liftOwed = false;
  m.task.Cancel(kLiftWork);
  m.task.Post(ReportUp);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Rounded linear map of raw onto 0..size-1 between the two edge readings.
// Counted in 64 bits: a stored calibration can hold any int edges, whose
// distance does not fit an int.
int Convert(int raw, int lo, int hi, int size) {
  const int64_t span = static_cast<int64_t>(hi) - lo;
  const int64_t num = (static_cast<int64_t>(raw) - lo) * (size - 1);
  int64_t v = num >= 0 ? (2 * num + span) / (2 * span) : -((-2 * num + span) / (2 * span));
  return v < 0 ? 0 : v > size - 1 ? size - 1 : static_cast<int>(v);
}

}  // namespace

void TSP_DRV_BindIndications(TspIndication_t penDown, TspIndication_t penUp) {
  Model().penDown = penDown;
  Model().penUp = penUp;
  Model().task.Start();
}

int touch_screen_is_pressed() { return Model().down ? 1 : 0; }

int touch_screen_read_raw(uint16_t* pRawX, uint16_t* pRawY) {
  TouchModel& m = Model();
  if (!m.down) return 0;
  if (m.failReads > 0) {
    --m.failReads;
    return 0;
  }
  if (pRawX != nullptr)
    *pRawX = static_cast<uint16_t>(BOARD_TOUCH_RAW_LEFT + BOARD_TOUCH_RAW_STEP_X * m.x);
  if (pRawY != nullptr)
    *pRawY = static_cast<uint16_t>(BOARD_TOUCH_RAW_TOP + BOARD_TOUCH_RAW_STEP_Y * m.y);
  m.unsampled = false;
  if (m.liftOwed) Lift();  // the contact was seen: the lift held back takes effect
  return 1;
}

void touch_screen_release() { Model().task.Post(ReportUp); }

// The calibrated point on the glass, then as the screen is turned: the
// panel's controller shows the pictures turned by its scan rotation, and a
// touch is a point of the picture the user sees.
static void ScreenPoint(int rawX, int rawY, int* pX, int* pY) {
  const Calibration& c = Model().cal;
  PanelPictureAt(Convert(rawX, c.left, c.right, kScreenW), Convert(rawY, c.top, c.bottom, kScreenH),
                 pX, pY);
}

int DevTouchConvertX(int rawX, int rawY) {
  int x = 0, y = 0;
  ScreenPoint(rawX, rawY, &x, &y);
  return x;
}

int DevTouchConvertY(int rawX, int rawY) {
  int x = 0, y = 0;
  ScreenPoint(rawX, rawY, &x, &y);
  return y;
}

void update_touch_cal_data(int avgLeft, int avgRight, int avgTop, int avgBottom) {
  Record("tsp cal " + std::to_string(avgLeft) + " " + std::to_string(avgRight) + " " +
         std::to_string(avgTop) + " " + std::to_string(avgBottom));
  if (avgRight <= avgLeft || avgBottom <= avgTop) return;
  Model().cal = Calibration{avgLeft, avgRight, avgTop, avgBottom};
}

void Reset_touch_cal_data() {
  Record("tsp cal reset");
  Model().cal = kBuiltIn;
}

void BoardTouchDown(int x, int y) {
  TouchModel& m = Model();
  if (m.down) return;
  m.down = true;
  m.unsampled = true;
  m.x = Clamp(x, 0, kScreenW - 1);
  m.y = Clamp(y, 0, kScreenH - 1);
  m.task.Post(ReportDown);
}

void BoardTouchMove(int x, int y) {
  TouchModel& m = Model();
  m.x = Clamp(x, 0, kScreenW - 1);
  m.y = Clamp(y, 0, kScreenH - 1);
}

void BoardTouchUp() {
  TouchModel& m = Model();
  if (!m.down || m.liftOwed) return;
  if (!m.unsampled) {
    Lift();
    return;
  }
  // Not read yet: the lift waits for the read, or for the bound.
  m.liftOwed = true;
  m.task.RunAt(
      KnGetTicks() + static_cast<KnTick>(uint64_t(kUnsampledHoldMs) * KN_TICKS_PER_SECOND / 1000),
      [] {
        if (Model().liftOwed) Lift();
      },
      kLiftWork);
}

void BoardTouchFailReads(int count) { Model().failReads = count; }

std::vector<int> BoardTouchCalibration() {
  const Calibration& c = Model().cal;
  return {c.left, c.right, c.top, c.bottom};
}

std::vector<std::string> BoardTouchCalls() {
  std::lock_guard<std::mutex> lk(gCallsLock);
  return gCalls != nullptr ? *gCalls : std::vector<std::string>();
}

void BoardTouchReset() {
  TouchModel& m = Model();
  m.penDown = m.penUp = nullptr;
  m.down = m.upOwed = m.unsampled = m.liftOwed = false;
  m.x = m.y = 0;
  m.failReads = 0;
  m.cal = kBuiltIn;
  std::lock_guard<std::mutex> lk(gCallsLock);
  if (gCalls != nullptr) gCalls->clear();
}
