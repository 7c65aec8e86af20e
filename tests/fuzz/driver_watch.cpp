// tests/fuzz/driver_watch.cpp: the hook, the wrapper and the character line.
#include "tests/fuzz/driver_watch.h"

#include <algorithm>
#include <cstring>

#include "gfx13/font.h"
#include "keyboard/kbd_driver.h"
#include "platform/loader.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Two entries in DOS's low memory that nothing else uses.
constexpr FarPtr HookEntry{0x00C0, 0x0100};
constexpr FarPtr WrapperEntry{0x00C0, 0x0110};
// AH = 25h sets an interrupt vector, AL = 09h names the keyboard's.
constexpr uint16_t SetKeyboardVector = 0x2509;

// Where the viewer shows the last character: its code right-aligned in three cells, its
// glyph in a fourth, 254 on 255.
constexpr int CharLineY = 168;
constexpr int CellX[4] = {104, 112, 120, 160};
constexpr uint8_t Ink = 254, Paper = 255;
// Never drawn by the viewer: a cell that still holds it was not drawn since.
constexpr uint8_t Sentinel = 0x77;

// Same order as the arrays in Read and CheckAgainstModel; the range checks also rely on DeadKey
// being entry 7.
const char* const FlagNames[10] = {"CtrlDown", "AltDown", "UpperCase", "NumLockOn", "ScrollLockOn",
                                   "InsertOn", "KeyOverrun", "DeadKey", "ExtendedPrefix", "PausePrefix"};

uint8_t Pixel(const TestMachine& m, int x, int y) { return m.Vram()[std::size_t(y * 320 + x)]; }

}  // namespace

// Both firmware entries capture this object, so it has to stay alive while the machine can still
// call them.
DriverWatch::DriverWatch(TestMachine& machine) : machine_(machine)
{
    machine_.InstallFirmware(HookEntry, [this](Regs& r) { Hook(r); });
    machine_.InstallFirmware(WrapperEntry, [this](Regs& r) { Interrupt(r); });
    machine_.WriteVector(0x21, HookEntry);
}

DriverWatch::DriverState DriverWatch::Read()
{
    DriverState s;
    std::copy(std::begin(KeyDown), std::end(KeyDown), s.keyDown.begin());
    const uint8_t flags[10] = {CtrlDown, AltDown, UpperCase, NumLockOn, ScrollLockOn,
                               InsertOn, KeyOverrun, DeadKey, ExtendedPrefix, PausePrefix};
    std::copy(std::begin(flags), std::end(flags), s.flags);
    s.count = KeyCount;
    s.buffer.fill(0);
    // The copy is clamped, but count keeps the driver's own value, so that CheckAgainstModel can
    // report one that is too large.
    std::copy(KeyBuffer, KeyBuffer + std::min<int>(KeyCount, KeyBufferSize), s.buffer.begin());
    return s;
}

// Set-vector calls pass on to DOS; the driver's own routine is swapped for the wrapper.
void DriverWatch::Hook(Regs& r)
{
    if (r.AX == SetKeyboardVector) {
        // The segment tells the driver's own routine from a handler elsewhere. Once the wrapper is
        // in, setting vector 9 to another segment counts as the driver's removal.
        if (r.DS == ProgramCodeSegment) {
            if (installed_) FUZZ_FAIL("the driver put its routine on vector 9 twice");
            routine_ = FarPtr{r.DS, r.DX};
            r.DS = WrapperEntry.seg;
            r.DX = WrapperEntry.off;
            installed_ = true;
            // The model starts from the BIOS flag byte at 0040:0017, so both sides begin with the
            // same lock states.
            model_.Install(machine_.Peek(0x417));
            last_ = Read();
            last_.count = 0;  // InstallKeyboard empties the buffer around this call
            PlaceSentinel();
        } else if (installed_) {
            removed_ = true;
        }
    }
    machine_.DosServices().Int21(r);
}

void DriverWatch::CheckAgainstModel(const DriverState& s, const char* when) const
{
    const uint8_t want[10] = {model_.ctrl, model_.alt, model_.upper, model_.numLock, model_.scrollLock,
                              model_.insert, model_.overrun, model_.deadKey, model_.extended, model_.pause};
    for (int i = 0; i < 10; ++i)
        if (s.flags[i] != want[i])
            FUZZ_FAIL("%s byte %llu: %s is %d, expected %d", when, (unsigned long long)bytesTaken_, FlagNames[i],
                      s.flags[i], want[i]);
    for (int i = 0; i < 256; ++i)
        if (s.keyDown[std::size_t(i)] != model_.keyDown[std::size_t(i)])
            FUZZ_FAIL("%s byte %llu: KeyDown[%d] is %d, expected %d", when, (unsigned long long)bytesTaken_, i,
                      s.keyDown[std::size_t(i)], model_.keyDown[std::size_t(i)]);
    // Values a reader of the state may rely on, whatever the model says.
    for (int i = 0; i < 10; ++i)
        if (i != 7 && s.flags[i] > 1) FUZZ_FAIL("%s: %s holds %d", when, FlagNames[i], s.flags[i]);
    // The pending accent is a character code, not a 0 or 1: 94 is the circumflex, 249 the
    // diaeresis and 126 the tilde.
    if (s.flags[7] != 0 && s.flags[7] != 94 && s.flags[7] != 249 && s.flags[7] != 126)
        FUZZ_FAIL("%s: DeadKey holds %d", when, s.flags[7]);
    if (s.count > KeyBufferSize) FUZZ_FAIL("%s: KeyCount is %d", when, s.count);
}

// Between two bytes the viewer may only have taken characters off the front.
void DriverWatch::TakeRemovals(const DriverState& now)
{
    if (now.count > last_.count)
        FUZZ_FAIL("KeyCount grew from %d to %d outside the keyboard interrupt", last_.count, now.count);
    // With "abc" before and "bc" now, one is gone: the two left must equal the old buffer from
    // index 1, and "a" joins taken_.
    const int gone = last_.count - now.count;
    if (!std::equal(now.buffer.begin(), now.buffer.begin() + now.count, last_.buffer.begin() + gone))
        FUZZ_FAIL("the characters left in the buffer moved wrongly when %d were taken", gone);
    for (int i = 0; i < gone; ++i) taken_.push_back(last_.buffer[std::size_t(i)]);
    last_.count = now.count;
    last_.buffer = now.buffer;
    // Removals are booked before the line is scanned, so a character drawn but not yet confirmed
    // can stand beside one just taken.
    if (taken_.size() > 2) FUZZ_FAIL("%zu characters taken off the buffer and not shown", taken_.size());
}

void DriverWatch::Interrupt(Regs& r)
{
    const DriverState before = Read();
    // Removals come before the scan, because ScanCharLine looks for the shown character at the
    // front of taken_.
    TakeRemovals(before);
    ScanCharLine(false);
    CheckAgainstModel(before, "before");

    // The log is kept only while the routine runs: it says which byte the routine read.
    auto& log = machine_.CallLog();
    log.clear();
    machine_.EnableCallLog(true);
    machine_.CallFar(routine_, r);
    machine_.EnableCallLog(false);
    int reads = 0;
    uint8_t b = 0;
    for (const CallRecord& c : log)
        if (c.kind == CallKind::In && c.port == 0x60) {
            ++reads;
            b = uint8_t(c.value);
        }
    // With exactly one read there is no doubt which byte the model must be given.
    if (reads != 1) FUZZ_FAIL("the keyboard routine read port 60h %d times", reads);
    log.clear();

    // Fullness is taken from the state before the routine ran, since its own character may have
    // filled the last place.
    const KeyboardModel::Step step = model_.Byte(b, before.count == KeyBufferSize);
    ++bytesTaken_;
    const DriverState after = Read();
    CheckAgainstModel(after, "after");

    // The expected buffer is built from the earlier one: append the character unless dropped, then
    // empty it on a clear. With 5 characters waiting, a byte that adds one and clears raises
    // added_ by 1 and cleared_ by 6.
    DriverState want = before;
    if (step.character != 0 && !step.dropped) {
        want.buffer[want.count++] = step.character;
        ++added_;
    }
    if (step.character != 0 && step.dropped) ++dropped_;
    if (step.cleared) {
        cleared_ += want.count;
        want.count = 0;
    }
    if (after.count != want.count ||
        !std::equal(after.buffer.begin(), after.buffer.begin() + after.count, want.buffer.begin()))
        FUZZ_FAIL("byte %02Xh left %d characters in the buffer, expected %d", b, after.count, want.count);
    // The next TakeRemovals measures against this state, so the routine's own changes are not
    // mistaken for the viewer's.
    last_ = after;
    if (onByte) onByte();
}

// Fills the four cells, 256 pixels in all, with a colour that is neither Ink nor Paper, so a
// finished drawing leaves none of it.
void DriverWatch::PlaceSentinel()
{
    for (int cell : CellX)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) machine_.Poke(0xA0000u + uint32_t((CharLineY + y) * 320 + cell + x), Sentinel);
}

void DriverWatch::ScanCharLine(bool atFrameStart)
{
    int sentinels = 0;
    for (int cell : CellX)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) sentinels += Pixel(machine_, cell + x, CharLineY + y) == Sentinel;
    // All 256 sentinels still there means nothing was drawn since the last scan.
    if (sentinels == 4 * 64) return;
    if (sentinels != 0) {
        if (atFrameStart) FUZZ_FAIL("the character line is half drawn at a frame start");
        return;
    }

    // Each cell read back against the ROM font the viewer draws with.
    const auto cellIs = [&](int cell, uint8_t c) {
        for (int y = 0; y < 8; ++y) {
            // A glyph is 8 bytes, one per row, with the leftmost pixel in bit 7.
            const uint8_t bits = machine_.Peek(Font8x8.Linear() + 8u * c + unsigned(y));
            for (int x = 0; x < 8; ++x)
                if (Pixel(machine_, cell + x, CharLineY + y) != ((bits & (0x80 >> x)) ? Ink : Paper)) return false;
        }
        return true;
    };
    int code = 0;
    bool digits = false;
    for (int i = 0; i < 3; ++i) {
        int digit = -1;
        for (int d = 0; d <= 9 && digit < 0; ++d)
            if (cellIs(CellX[i], uint8_t('0' + d))) digit = d;
        if (digit >= 0) {
            code = code * 10 + digit;
            // Blanks are accepted only ahead of the first digit: a blank, 6 and 5 read as 65,
            // while 6, blank, 5 is a finding.
            digits = true;
        } else if (digits || !cellIs(CellX[i], ' ')) {
            FUZZ_FAIL("code cell %d of the character line is no digit", i);
        }
    }
    // Three cells can spell up to 999, and three blanks pass the loop, so both are caught here.
    if (!digits || code > 255) FUZZ_FAIL("the character line shows no code of a byte");
    if (!cellIs(CellX[3], uint8_t(code))) FUZZ_FAIL("the character line shows code %d beside another glyph", code);

    if (taken_.empty()) FUZZ_FAIL("character %d shown, but none was taken off the buffer", code);
    if (taken_.front() != code) FUZZ_FAIL("character %d shown where %d was next", code, taken_.front());
    taken_.pop_front();
    ++shown_;
    if (onShown) onShown(uint8_t(code));
    // Refilling the cells lets the same character shown twice in a row count as two drawings.
    PlaceSentinel();
}

void DriverWatch::FrameStarted()
{
    // Outside the driver's time on vector 9 there is no buffer or character line to follow.
    if (!DriverIn()) return;
    TakeRemovals(Read());
    ScanCharLine(true);
}

void DriverWatch::Finish()
{
    // Tests installed_ rather than DriverIn, so the last checks also run when the driver has
    // already been removed.
    if (!installed_) return;
    const DriverState now = Read();
    TakeRemovals(now);
    CheckAgainstModel(now, "at the end");
    ScanCharLine(true);
    if (!taken_.empty()) FUZZ_FAIL("%zu characters taken off the buffer were never shown", taken_.size());
    // Each character added must have been cleared, shown or left in the buffer: 10 added may be 3
    // cleared, 5 shown and 2 left. Dropped ones never entered the buffer and are not part of the
    // sum.
    if (added_ != cleared_ + shown_ + now.count)
        FUZZ_FAIL("%llu characters added, %llu cleared, %llu shown and %d left: some went missing",
                  (unsigned long long)added_, (unsigned long long)cleared_, (unsigned long long)shown_, now.count);
}
