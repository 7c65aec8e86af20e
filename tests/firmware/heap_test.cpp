// tests/firmware/heap_test.cpp: the heap's free count, its blocks and their release.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "case_name.h"
#include "pc/test_machine.h"
#include "platform/runtime.h"
#include "tests/common/program_run.h"

namespace {

class HeapTest : public testing::Test {
protected:
    // The heap calls take no machine argument, so each test first builds its machine here, with
    // the program already started, and only then calls GetMem, FreeMem or MemAvail.
    void Build(uint32_t bytes)
    {
        MachineProfile p;
        p.heapBytes = bytes;
        machine = std::make_unique<TestMachine>(p);
        machine->StartProgram();
    }
    std::unique_ptr<TestMachine> machine;
};

TEST_F(HeapTest, FreeCountIsTheProfilesHeap)
{
    Build(409600);
    EXPECT_EQ(MemAvail(), 409600u);
}

TEST_F(HeapTest, TheWholeFreeCountCanBeHadInOneBlock)
{
    Build(65535);
    const FarPtr block = GetMem(65535);
    // The first block of a fresh heap starts at 3000:0000, linear 30000h; the other address checks
    // count from there.
    EXPECT_EQ(block, (FarPtr{0x3000, 0}));
    EXPECT_EQ(MemAvail(), 0u);
    EXPECT_EQ(RunTimeErrorOf([] { GetMem(1); }), 203);
}

TEST_F(HeapTest, OneByteMoreThanFreeIsAHeapOverflow)
{
    Build(300);
    EXPECT_EQ(RunTimeErrorOf([] { GetMem(301); }), 203);
}

TEST_F(HeapTest, EmptyHeapGivesNothing)
{
    Build(0);
    EXPECT_EQ(MemAvail(), 0u);
    EXPECT_EQ(RunTimeErrorOf([] { GetMem(256); }), 203);
}

TEST_F(HeapTest, BlocksStartOnParagraphsAndCostOnlyTheirBytes)
{
    Build(1000);
    const FarPtr a = GetMem(5);
    const FarPtr b = GetMem(20);
    EXPECT_EQ(a, (FarPtr{0x3000, 0}));
    // The first 5 bytes end at linear 30005h, so the next paragraph boundary is 30010h, which is
    // 3001:0000.
    EXPECT_EQ(b, (FarPtr{0x3001, 0}));
    // The 11 bytes between the end of a and the start of b stay free and are counted.
    EXPECT_EQ(MemAvail(), 1000u - 5 - 20);
}

TEST_F(HeapTest, LargestHeapStaysBelowTheVideoWindow)
{
    Build(MaxHeapBytes);
    uint32_t end = 0;
    while (MemAvail() > 0) {  // whole paragraphs, so that no block leaves a gap behind it
        // 65520 is 4095 * 16, the largest multiple of 16 that fits in 16 bits. A heap from 30000h
        // to A0000h holds 458752 bytes, so the loop takes seven such blocks and a last one of 112.
        const uint16_t size = uint16_t(std::min<uint32_t>(MemAvail(), 65520));
        const FarPtr block = GetMem(size);
        EXPECT_EQ(block.off, 0);
        end = block.Linear() + size;
    }
    EXPECT_EQ(end, 0xA0000u);
}

// Three blocks given back in every order leave one piece: the whole heap in one block again.
struct ReleaseCase {
    const char* name;
    int order[3];
};
const ReleaseCase ReleaseCases[] = {
    {"InOrder", {0, 1, 2}},
    {"Reversed", {2, 1, 0}},
    {"MiddleLast", {0, 2, 1}},
    {"MiddleFirst", {1, 0, 2}},
};
class HeapReleaseTest : public HeapTest, public testing::WithParamInterface<ReleaseCase> {};

TEST_P(HeapReleaseTest, MergesThePiecesBack)
{
    Build(1000);
    // None of the sizes is a multiple of 16, so gaps of 12, 11 and 4 bytes follow the blocks. The
    // releases have to join these gaps with the freed pieces too.
    const uint16_t sizes[3] = {100, 37, 300};
    FarPtr blocks[3];
    for (int i = 0; i < 3; ++i) blocks[i] = GetMem(sizes[i]);
    for (int i : GetParam().order) FreeMem(blocks[i], sizes[i]);
    EXPECT_EQ(MemAvail(), 1000u);
    // The count would also be 1000 for scattered pieces; a request for everything shows that they
    // are one.
    EXPECT_EQ(GetMem(1000), (FarPtr{0x3000, 0}));
}

INSTANTIATE_TEST_SUITE_P(Heap, HeapReleaseTest, testing::ValuesIn(ReleaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeapTest, FreedBlockIsGivenAgain)
{
    Build(1000);
    const FarPtr a = GetMem(400);
    GetMem(400);
    FreeMem(a, 400);
    // Only 200 bytes remain besides the two blocks, so this request fits nowhere but in the freed
    // one.
    EXPECT_EQ(GetMem(400), a);
}

struct BadReleaseCase {
    const char* name;
    void (*act)(FarPtr block);
};
// Each act is handed a live 100-byte block. The inside case frees its last 84 bytes from offset
// 16, so the paragraph alignment and the end are right and only the start is wrong.
const BadReleaseCase BadReleaseCases[] = {
    {"TwiceTheSameBlock", [](FarPtr b) { FreeMem(b, 100); FreeMem(b, 100); }},
    {"WithAnotherSize", [](FarPtr b) { FreeMem(b, 99); }},
    {"InsideTheBlock", [](FarPtr b) { FreeMem(FarPtr{b.seg, 16}, 84); }},
    {"NeverGiven", [](FarPtr) { FreeMem(FarPtr{0x4000, 0}, 100); }},
    {"Nil", [](FarPtr) { FreeMem(FarPtr{}, 100); }},
};
class HeapBadReleaseTest : public HeapTest, public testing::WithParamInterface<BadReleaseCase> {};

TEST_P(HeapBadReleaseTest, IsAnInvalidPointerOperation)
{
    Build(1000);
    const FarPtr block = GetMem(100);
    EXPECT_EQ(RunTimeErrorOf([&] { GetParam().act(block); }), 204);
}

INSTANTIATE_TEST_SUITE_P(Heap, HeapBadReleaseTest, testing::ValuesIn(BadReleaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeapTest, NextProgramStartsWithTheWholeHeap)
{
    Build(1000);
    GetMem(600);
    machine->StartProgram();
    // The 600 bytes were not given back; had they been carried over, 400 would be left.
    EXPECT_EQ(MemAvail(), 1000u);
}

}  // namespace
