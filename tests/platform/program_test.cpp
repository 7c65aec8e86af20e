// Program start and end: module state and data segment zeroed as a DOS loader leaves them,
// and the one exception that carries the end of a run.
#include <gtest/gtest.h>

#include "pc/test_machine.h"
#include "platform/far_ptr.h"
#include "platform/program_data.h"

namespace {

// Runs small programs on a test machine and checks what a start clears and what a run reports at
// its end. A program is a clearing step and a body, or a body alone. The module byte and the data
// record stand for the two kinds of state that must be zero when the body begins.
uint8_t SomeModuleByte;
void ClearSomeModule() { SomeModuleByte = 0; }
DataBlock SomeRecord{"TestProgramRecord", 16};

TEST(ProgramStart, RunsTheClearingStepAndZeroesTheDataSegmentBeforeTheBody)
{
    TestMachine machine;
    SomeModuleByte = 42;
    // 99 is neither the expected 0 nor a value written elsewhere, so a body that never ran would
    // fail the checks.
    uint8_t seenByte = 99, seenRecord = 99;
    const Program program{ClearSomeModule, [&] {
                              seenByte = SomeModuleByte;
                              seenRecord = PeekB(SomeRecord.Ptr() + 3);
                              // Leaves both kinds of state dirty, so the second run has something
                              // to clear.
                              SomeModuleByte = 7;
                              PokeB(SomeRecord.Ptr() + 3, 9);
                          }};
    machine.Run(program);
    EXPECT_EQ(seenByte, 0);
    EXPECT_EQ(seenRecord, 0);
    machine.Run(program);
    EXPECT_EQ(seenByte, 0) << "the second start clears what the first run left";
    EXPECT_EQ(seenRecord, 0);
}

TEST(ProgramEnd, RunReportsHowTheProgramEnded)
{
    TestMachine machine;
    // A body that simply returns counts as a normal exit with code 0.
    const ProgramEnd fell = machine.Run([] {});
    EXPECT_EQ(fell.kind, EndKind::Exit);
    EXPECT_EQ(fell.code, 0);
    const ProgramEnd ended = machine.Run([&] { machine.End(EndKind::RunTimeError, 100, "Runtime error 100"); });
    EXPECT_EQ(ended.kind, EndKind::RunTimeError);
    EXPECT_EQ(ended.code, 100);
}

TEST(ProgramEnd, EndPassesThroughTheProgramsCode)
{
    TestMachine machine;
    bool after = false;
    const ProgramEnd end = machine.Run([&] {
        machine.End(EndKind::Exit, 3);
        // Reached only if End returned to the body; the flag must stay false.
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(end.code, 3);
}

TEST(MachineLifetime, TheNewestMachineIsTheOneTheProgramTouches)
{
    TestMachine outer;
    {
        TestMachine inner;
        // PokeB names no machine: it acts on the current one, here inner, and outer's byte at the
        // same address stays 0.
        PokeB(FarPtr{0x5000, 0}, 0x11);
        EXPECT_EQ(inner.Peek(0x50000), 0x11);
        EXPECT_EQ(outer.Peek(0x50000), 0x00);
    }
    PokeB(FarPtr{0x5000, 0}, 0x22);
    EXPECT_EQ(outer.Peek(0x50000), 0x22) << "the outer machine is back once the inner one is gone";
}

}  // namespace
