// keyboard/kbd_driver.h: the routine on vector 9, the state it keeps and the character
// buffer it fills. The interrupt writes this state; the main flow reads it at any time,
// one byte per access, and takes characters out only through ReadKeyChar.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"

extern uint8_t KeyDown[256];  // by ScanIndex, 1 while held; PauseToggleIndex is the pause toggle
extern uint8_t CtrlDown, AltDown, UpperCase, NumLockOn, ScrollLockOn, InsertOn;
extern uint8_t KeyOverrun;      // set by FFh from the controller, cleared by the next key
extern uint8_t DeadKey;         // 0, 94 (^), 249 (diaeresis) or 126 (~)
extern uint8_t ExtendedPrefix;  // 1 after E0h, until the next key byte
extern uint8_t PausePrefix;     // 1 after E1h, until the C5h that ends Pause

// Pause has no scan index of its own: each press toggles this entry, the index E1h would give.
constexpr uint8_t PauseToggleIndex = 225;

constexpr uint8_t KeyBufferSize = 128;
extern uint8_t KeyBuffer[KeyBufferSize];  // oldest first
extern uint8_t KeyCount;                  // 0 to 128
// Vector 9 as it was before InstallKeyboard; nil while the driver is not installed.
extern FarPtr SavedKeyboardVector;

void InitKeyboardDriver();   // start-up step
void ClearKbdDriverState();  // every variable above back to 0, as at program start

void KeyboardInterrupt();    // on vector 9 only; one controller byte per call
void InstallKeyboard();
void RemoveKeyboard();       // also gives the BIOS its flag byte back as 20h
bool KeyAvailable();         // never waits
uint8_t ReadKeyChar();       // oldest character; idles with hlt while there is none
void AppendKeyChar(uint8_t c);  // dropped when the buffer is full
void ClearKeyState();        // every key up, buffer empty; flags and DeadKey kept
