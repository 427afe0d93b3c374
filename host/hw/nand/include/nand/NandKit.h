// The chip kit's NAND controller driver as the board provides it: the calls
// the low-level NAND driver makes, answered by the chip model bound with
// NandSetBoardChip.
//
// Page addresses are byte addresses (page × 2048). Every call returns
// non-zero on success and 0 on failure (as the kit does). The "ECC" page
// calls move the page as stored: the model's controller does not correct
// bits, so single-bit errors reach the software ECC of the block management
// layer, which is the board's ECC policy. The ECC report argument, when
// given, receives four zero bytes. None of these calls blocks or allocates
// system memory; they must be called from code that holds the flash
// volume's lock (the controller has one command register).
#pragma once

#include <cstdint>

int NANDInit();
// Maker code << 8 | device code. Never fails (0 when no chip is bound or it is off).
uint16_t NANDGetDID();
// Whole page: 2048 main bytes into `main`, 64 spare bytes into `spare`.
int NANDReadPageSpareEcc(uint32_t byteAddr, uint8_t* main, uint8_t* spare, uint8_t* eccReport);
// Only the 64 spare bytes of the page.
int NANDReadSpare(uint32_t byteAddr, uint8_t* spare);
// Whole page program of `mainLen` main bytes (2048) and the 64 spare bytes.
int NANDProgramPageSpareEcc(uint32_t byteAddr, uint32_t mainLen, const uint8_t* main,
                            const uint8_t* spare, uint8_t* eccReport);
// Program of the 64 spare bytes alone (bytes left 0xFF stay as they are).
int NANDProgramSpare(uint32_t byteAddr, const uint8_t* spare);
int NANDBlockErase(uint32_t pbn);
// The controller lock shared by every user of the controller.
void NANDLock();
void NANDUnlock();
// Lock state of the chip's blocks (the board's driver does not use these;
// they are here for the lock-range calls of drivers that do).
enum NandBlockLockState : uint8_t { NAND_LOCK_TIGHT = 1, NAND_LOCKED = 2, NAND_UNLOCKED = 4 };
int NANDUnlockRange(uint32_t firstBlock, uint32_t count);
int NANDLockTight();
uint8_t NANDGetLockState(uint32_t block);
