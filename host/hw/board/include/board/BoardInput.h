// The input script of the host board: what a user does to the phone, and
// what the world around it does, at virtual times, so that the tests, the
// handset program (and its console) drive the phone the same way. Each
// board step moves the board's keys (BoardKeypad.h), headset button, slide
// switch (the level of GPIO 30, BoardGpio.h), touch panel (BoardTouch.h),
// battery or charger (BoardPower.h) in interrupt context at its time; the
// kit's drivers then report it to the handset as they would on the phone.
// Network-side steps, and the kit's reports of the battery and charger
// steps, go to the step handler the program installs
// (BoardInputSetStepHandler): the simulated network and the kit.
//
// A script is text, one step a line; '#' starts a comment, blank lines are
// skipped. A line is a time in milliseconds since power-on (the kernel's
// clock, 1,024 ticks a second; a time converts to ms x 1024 / 1000 ticks,
// rounded down), a kind and its arguments, separated by blanks. The kinds
// are one table (kSteps in BoardInput.cpp), which the parser, its messages
// and the usage text walk:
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
//   <ms> battery PERCENT   the battery's charge becomes PERCENT (0 to 100)
//   <ms> charger on|off    the charger is plugged in or pulled out
//   <ms> call NUMBER       a call comes in from NUMBER
//   <ms> call NUMBER hidden   ... a call whose caller withholds the number
//   <ms> hangup            the far end ends the call (every call)
//   <ms> sms NUMBER TEXT   a short message from NUMBER arrives: TEXT is the
//                          rest of the line ('#' included), GSM 7-bit
//                          characters; longer than 160 it comes as a
//                          concatenated message (at most 8 parts)
//   <ms> signal 0..5       the signal the phone measures, none to full
//   <ms> network on|off    the network's coverage comes or goes
//   <ms> sim in|out        the SIM card goes into the slot or comes out
//   <ms> callee NUMBER answer [MS]|busy|noanswer|unreachable
//                          how the network treats calls to NUMBER (as
//                          dialled) from then on: answered MS after it
//                          alerts (default 2,000), busy, never answered,
//                          not reached
//
// A NUMBER of a call or message is "+" and up to 20 digits, or digits
// alone; a callee's NUMBER is a dialled string (digits, *, #, +, up to 40).
// '#' as a key name is the key, not a comment.
// KEY is a key position of the matrix as "p" and a decimal number (p0 to
// p255), or the name printed on the key: 0-9, *, #, +, the letters of the QWERTY keys, SPACE, FN,
// SYM, CAPS, ENTER, CLEAR, COMMA, POINT, MAIL, UP, DOWN, LEFT, RIGHT, SEND, END, CAMERA, VOLUP,
// VOLDOWN, VOICEREC, HOLD, RIGHTEASY; or a soft key of the bar at the screen's bottom, LSK, OK or
// RSK, which is a touch of that button (its down and up are the pen's, a press is a tap held MS;
// the left and right keys of a two- or three-key bar, the middle one of a three-key bar; with the
// screen turned by the panel, the button's place on the turned bar). Names are
// matched without regard to case. X is 0 to 239, Y 0 to 319; times are 0 to 4,000,000,000, each
// line's no earlier than the line's above it (steps of equal time keep their order; the up of a
// press or the lift of a tap may come after the lines below it).
//
// Relies on the board's keypad, touch, GPIO and power models, the host
// kernel and the GSM alphabet of the simulated network (to check a
// message's text).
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
  BOARD_INPUT_BATTERY,  // a: percent
  BOARD_INPUT_CHARGER,  // a: 1 plugged in, 0 pulled out
  // Network-side steps: the step handler's alone.
  BOARD_INPUT_CALL,  // name: the caller's number, "" when it is withheld
  BOARD_INPUT_HANGUP,
  BOARD_INPUT_SMS,      // name: the sender's number; text: the message (UTF-8)
  BOARD_INPUT_SIGNAL,   // a: 0 to 5
  BOARD_INPUT_NETWORK,  // a: 1 coverage, 0 none
  BOARD_INPUT_SIM,      // a: 1 in, 0 out
  BOARD_INPUT_CALLEE,   // name: the number; a: BoardInputCallee; b: answer delay in ms
};

// How the network treats the calls to a callee (BOARD_INPUT_CALLEE).
enum BoardInputCallee : int {
  BOARD_CALLEE_ANSWER,
  BOARD_CALLEE_BUSY,
  BOARD_CALLEE_NO_ANSWER,
  BOARD_CALLEE_UNREACHABLE,
};

struct BoardInputStep {
  uint32_t ms;  // milliseconds since power-on
  BoardInputKind kind;
  int a = 0, b = 0;      // key position, point, value
  std::string name;      // picture name of a shot, number of a call, message or callee
  std::string text;      // text of a message
  bool softKey = false;  // a soft key's touch: its point follows the turned screen
};

// Parses a script; on an error returns false with "line N: reason" in *why
// (the words of the line quoted with every byte that is not printable
// ASCII shown as \xHH; a line whose time is before the line's above it is
// refused too, and a name that is not a key with the names there are).
// press and tap become their two steps, the steps sorted by time.
bool BoardInputParse(const std::string& text, std::vector<BoardInputStep>* steps, std::string* why);
// Reads and parses a script file; a file that cannot be opened or read,
// and a directory, is refused with "cannot read PATH: reason".
bool BoardInputParseFile(const std::string& path, std::vector<BoardInputStep>* steps,
                         std::string* why);
// The key position of a key name or "p<number>", -1 when there is none
// (the soft keys have no position).
int BoardInputKeyPosition(const std::string& key);
// Every key name a script may use, blank-separated, the soft keys after the
// matrix's names and "p0-p255" (the positions) last.
std::string BoardInputKeyNames();

// Schedules the steps at their times from now on (steps whose time has
// passed happen at once, in order). From a task of a running kernel.
void BoardInputStart(const std::vector<BoardInputStep>& steps);
// The handler of shot steps (interrupt context; NULL: shots are ignored).
typedef void (*BoardInputShotFn)(const std::string& name);
void BoardInputSetShotHandler(BoardInputShotFn fn);
// The handler of the steps that go beyond the board: every network-side
// step, and the battery and charger steps once the board's model took them
// (for the kit's report). Interrupt context; it must not block. NULL: the
// network-side steps are ignored and the battery and charger only change
// the board's model.
typedef void (*BoardInputStepFn)(const BoardInputStep& step);
void BoardInputSetStepHandler(BoardInputStepFn fn);
// The kinds of step and their arguments, one a line as the usage shows them.
std::string BoardInputStepUsage();
// Performs one step now (task or interrupt context).
void BoardInputApply(const BoardInputStep& step);
// Milliseconds to kernel ticks (rounded down).
uint32_t BoardInputMsToTicks(uint32_t ms);
