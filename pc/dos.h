// pc/dos.h: DOS (INT 21h): set vector, the file services over the host's files,
// end of program.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/interrupts.h"

class Pc;

class Dos {
public:
    // FILES=20: handles 0 to 4 are the standard devices, so a program has 15 files.
    static constexpr int Handles = 20;
    static constexpr FarPtr Entry{0x00C0, 0x0000};  // INT 21h, in DOS's low memory
    static constexpr int NameBytes = 128;          // a name with no NUL within is refused

    explicit Dos(Pc& machine);
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    void PowerOn();           // INT 21h's vector, no file open
    void Int21(Regs& r);
    // As for a newly loaded program: every file closed, the read-fault count from zero.
    void LoadProgram();

private:
    void Open(Regs& r);
    uint16_t ForcedOpenError() const;
    void Close(Regs& r);
    void Read(Regs& r);
    void Seek(Regs& r);
    void CloseAll();

    Pc& machine_;
    int host_[Handles];             // host descriptor; Free, or Device for 0 to 4
    uint64_t bytesDelivered_ = 0;   // by file reads, for the read-fault profile
    std::vector<uint8_t> readBuffer_;
};
