// pc/pic.cpp: the master 8259, reduced to what a keyboard program meets: edge
// requests, one level in service at a time, the non-specific end-of-interrupt, the mask.
#include "pc/pic.h"

namespace {

int LowestBit(uint8_t bits)
{
    for (int i = 0; i < 8; ++i)
        if ((bits >> i) & 1) return i;
    return 8;
}

}  // namespace

void Pic::Reset()
{
    irr_ = isr_ = imr_ = 0;
}

void Pic::Raise(int irq)
{
    irr_ = static_cast<uint8_t>(irr_ | 1u << irq);
}

bool Pic::LowestRequestBeatsService() const
{
    const int pending = LowestBit(static_cast<uint8_t>(irr_ & ~imr_));
    // A line in service holds back itself and every line of lower priority.
    return pending < 8 && pending < LowestBit(isr_);
}

int Pic::Acknowledge()
{
    const int irq = LowestBit(static_cast<uint8_t>(irr_ & ~imr_));
    irr_ = static_cast<uint8_t>(irr_ & ~(1u << irq));
    isr_ = static_cast<uint8_t>(isr_ | 1u << irq);
    return irq;
}

void Pic::WriteCommand(uint8_t value)
{
    if (value == 0x20) {  // non-specific EOI: the highest-priority line in service
        const int irq = LowestBit(isr_);
        if (irq < 8) isr_ = static_cast<uint8_t>(isr_ & ~(1u << irq));
    } else if ((value & 0xF8) == 0x60) {  // specific EOI
        isr_ = static_cast<uint8_t>(isr_ & ~(1u << (value & 7)));
    }
}

void Pic::WriteMask(uint8_t value)
{
    imr_ = value;
}
