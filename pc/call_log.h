// pc/call_log.h: what the program did at the platform boundary, in order, for tests that
// check order. The machine keeps it only while a test has it switched on.
#pragma once
#include <cstdint>

enum class CallKind { In, Out, OutW, Cli, Sti, Hlt, IrqEnter, IrqLeave, Int, FarCall };

struct CallRecord {
    CallKind kind;
    uint16_t port;   // port, vector or IRQ number
    uint16_t value;  // value read or written; AX for Int and FarCall
};
