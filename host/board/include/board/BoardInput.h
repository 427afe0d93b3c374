// The input script of the host board: what a user does to the phone, at
// virtual times, so that the tests and the handset program drive the phone
// the same way. Each step moves the board's keys (BoardKeypad.h), headset
// button, slide switch (the level of GPIO 30, BoardGpio.h) or touch panel
// (BoardTouch.h) in interrupt context at its time; the kit's drivers then
// report it to the handset as they would on the phone.
//
// A script is text, one step a line; '#' starts a comment, blank lines are
// skipped. A line is a time in milliseconds since power-on (the kernel's
// clock, 1,024 ticks a second; a time converts to ms x 1024 / 1000 ticks,
// rounded down), a kind and its arguments, separated by blanks:
//
//   <ms> down KEY          a key of the keypad goes down
//   <ms> up KEY            ... and comes up
//   <ms> press KEY [MS]    down, then up MS later (default 100); held for
//                          the keypad driver's long-press time (1,000 ms)
//                          or more it is a long press
//   <ms> touch X Y         the pen goes down at screen point (X, Y)
//   <ms> move X Y          the pen moves to (X, Y)
//   <ms> lift              the pen comes up
//   <ms> tap X Y [MS]      touch, then lift MS later (default 50)
//   <ms> slide up|down     the slide switch opens or closes (GPIO 30 high or low)
//   <ms> slide bounce      one contact bounce of the slide switch (an
//                          interrupt without a change of level)
//   <ms> headset down|up   the headset button
//   <ms> shot NAME         a picture of the screen is asked for (the handset
//                          program writes NAME.png in its board directory)
//
// '#' as a key name is the key, not a comment.
// KEY is a key position of the matrix as "p" and a decimal number (p0 to
// p255), or the name printed on the key: 0-9, *, #, +, the letters of the QWERTY keys, SPACE, FN,
// SYM, CAPS, ENTER, CLEAR, COMMA, POINT, MAIL, UP, DOWN, LEFT, RIGHT, SEND, END, CAMERA, VOLUP,
// VOLDOWN, VOICEREC, HOLD, RIGHTEASY; or a soft key of the bar at the screen's bottom, LSK, OK or
// RSK, which is a touch of that button (its down and up are the pen's, a press is a tap held MS;
// the left and right keys of a two- or three-key bar, the middle one of a three-key bar). Names are
// matched without regard to case. X is 0 to 239, Y 0 to 319; times are 0 to 4,000,000,000 and need
// not be in order (steps of equal time keep their order).
//
// Relies on the board's keypad, touch and GPIO models and the host kernel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The slide switch's line.
constexpr int BOARD_SLIDE_GPIO = 30;

enum BoardInputKind : int {
  BOARD_INPUT_KEY_DOWN,
  BOARD_INPUT_KEY_UP,
  BOARD_INPUT_TOUCH,
  BOARD_INPUT_MOVE,
  BOARD_INPUT_LIFT,
  BOARD_INPUT_SLIDE_UP,
  BOARD_INPUT_SLIDE_DOWN,
  BOARD_INPUT_SLIDE_BOUNCE,
  BOARD_INPUT_HEADSET_DOWN,
  BOARD_INPUT_HEADSET_UP,
  BOARD_INPUT_SHOT,
};

struct BoardInputStep {
  uint32_t ms;  // milliseconds since power-on
  BoardInputKind kind;
  int a = 0, b = 0;  // key position, or point
  std::string name;  // picture name of a shot
};

// Parses a script; on an error returns false with "line N: reason" in *why
// (the words of the line quoted with every byte that is not printable
// ASCII shown as \xHH). press and tap become their two steps.
bool BoardInputParse(const std::string& text, std::vector<BoardInputStep>* steps, std::string* why);
// Reads and parses a script file; a file that cannot be opened or read,
// and a directory, is refused with "cannot read PATH: reason".
bool BoardInputParseFile(const std::string& path, std::vector<BoardInputStep>* steps,
                         std::string* why);
// The key position of a key name or "p<number>", -1 when there is none
// (the soft keys have no position).
int BoardInputKeyPosition(const std::string& key);
// Every key name a script may use, blank-separated, the soft keys last.
std::string BoardInputKeyNames();

// Schedules the steps at their times from now on (steps whose time has
// passed happen at once, in order). From a task of a running kernel.
void BoardInputStart(const std::vector<BoardInputStep>& steps);
// The handler of shot steps (interrupt context; NULL: shots are ignored).
typedef void (*BoardInputShotFn)(const std::string& name);
void BoardInputSetShotHandler(BoardInputShotFn fn);
// Performs one step now (task or interrupt context).
void BoardInputApply(const BoardInputStep& step);
// Milliseconds to kernel ticks (rounded down).
uint32_t BoardInputMsToTicks(uint32_t ms);
