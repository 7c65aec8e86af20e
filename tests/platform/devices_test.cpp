// The devices behind the ports: the DAC's auto-increment, the CRT controller pair, the
// keyboard's buffer and its overrun byte.
#include <gtest/gtest.h>

#include "pc/test_machine.h"
#include "platform/ports.h"

namespace {

class DeviceTest : public testing::Test {
protected:
    void SetUp() override { machine.StartProgram(); }
    TestMachine machine;
};

TEST_F(DeviceTest, DacStepsAfterEachBlueAndWrapsAt255)
{
    outb(0x3C8, 254);
    for (uint8_t v : {1, 2, 3, 4, 5, 6, 7, 8, 9}) outb(0x3C9, v);
    const uint8_t* dac = machine.VgaState().Dac();
    EXPECT_EQ(dac[254 * 3], 1);
    EXPECT_EQ(dac[255 * 3 + 2], 6);
    EXPECT_EQ(dac[0], 7);
    EXPECT_EQ(dac[2], 9);
}

TEST_F(DeviceTest, DacKeepsSixBitsAndTheWriteIndexRestartsTheTriple)
{
    outb(0x3C8, 10);
    outb(0x3C9, 0xFF);
    outb(0x3C8, 20);  // a new index starts again at red
    outb(0x3C9, 0x21);
    EXPECT_EQ(machine.VgaState().Dac()[30], 0x3F);
    EXPECT_EQ(machine.VgaState().Dac()[60], 0x21);
}

TEST_F(DeviceTest, OutwOnTheCrtcIndexWritesTheRegisterThroughTheDataPort)
{
    outw(0x3D4, 0x070E);
    outw(0x3D4, 0xD00F);
    EXPECT_EQ(machine.VgaState().CursorIndex(), 0x07D0);
    EXPECT_EQ(inb(0x3D4), 0x0F);  // the index register keeps the last register number
}

TEST_F(DeviceTest, FullKeyboardBufferEndsInTheOverrunByte)
{
    cli();  // nobody reads: the keyboard's own buffer fills up
    for (int i = 0; i < 20; ++i) machine.SendKeyByte(uint8_t(0x10 + i));
    std::vector<uint8_t> out;
    for (int i = 0; i < 16; ++i) {
        inb(0x61);  // lets the controller take the next byte
        out.push_back(inb(0x60));
        outb(0x20, 0x20);
    }
    // The keyboard kept 16 bytes, the last of them replaced by FFh when the 17th came.
    EXPECT_EQ(out[0], 0x10);
    EXPECT_EQ(out[14], 0x1E);
    EXPECT_EQ(out[15], 0xFF);
}

}  // namespace
