// pc/pic.h: the master interrupt controller, as far as the keyboard line needs it.
// A raised line is delivered once; the controller raises nothing of equal or lower
// priority until the end-of-interrupt (20h to port 20h) has cleared the line in service.
#pragma once
#include <cstdint>

class Pic {
public:
    void Reset();
    void Raise(int irq);                 // edge: latches the request
    // Asked at every platform call; nearly always nothing is requested.
    bool HasDeliverable() const { return (irr_ & ~imr_) != 0 && LowestRequestBeatsService(); }
    int Acknowledge();                   // request to in-service; returns the IRQ number
    void WriteCommand(uint8_t value);    // port 20h
    void WriteMask(uint8_t value);       // port 21h
    uint8_t ReadMask() const { return imr_; }
    bool InService(int irq) const { return (isr_ >> irq) & 1; }
    bool Requested(int irq) const { return (irr_ >> irq) & 1; }

private:
    bool LowestRequestBeatsService() const;

    uint8_t irr_ = 0, isr_ = 0, imr_ = 0;
};
