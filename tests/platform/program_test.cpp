// Program start and end: module state and data segment zeroed as a DOS loader leaves them,
// and the one exception that carries the end of a run.
#include <gtest/gtest.h>

#include "platform/far_ptr.h"
#include "platform/machine.h"
#include "platform/module_state.h"
#include "platform/program_data.h"

namespace {

uint8_t SomeModuleByte;
void ClearSomeModule() { SomeModuleByte = 0; }
ModuleStateReset SomeModuleReset{ClearSomeModule};
DataBlock SomeRecord{"TestProgramRecord", 16};

TEST(ProgramStart, ZeroesModuleStateAndDataRecords)
{
    Machine machine;
    SomeModuleByte = 42;
    machine.StartProgram();
    PokeB(SomeRecord.Ptr() + 3, 9);
    SomeModuleByte = 7;
    machine.StartProgram();
    EXPECT_EQ(SomeModuleByte, 0);
    EXPECT_EQ(PeekB(SomeRecord.Ptr() + 3), 0);
}

TEST(ProgramEnd, RunReportsHowTheProgramEnded)
{
    Machine machine;
    const ProgramEnd fell = machine.Run([] {});
    EXPECT_EQ(fell.kind, EndKind::Exit);
    EXPECT_EQ(fell.code, 0);
    const ProgramEnd ended = machine.Run([&] { machine.End(EndKind::RunTimeError, 100, "Runtime error 100"); });
    EXPECT_EQ(ended.kind, EndKind::RunTimeError);
    EXPECT_EQ(ended.code, 100);
}

TEST(ProgramEnd, EndPassesThroughTheProgramsCode)
{
    Machine machine;
    bool after = false;
    const ProgramEnd end = machine.Run([&] {
        machine.End(EndKind::Exit, 3);
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(end.code, 3);
}

TEST(MachineLifetime, TheNewestMachineIsTheCurrentOne)
{
    Machine outer;
    {
        Machine inner;
        EXPECT_EQ(&Machine::Current(), &inner);
    }
    EXPECT_EQ(&Machine::Current(), &outer);
}

}  // namespace
