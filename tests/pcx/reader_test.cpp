// tests/pcx/reader_test.cpp: the buffered reader: how large its buffer gets, where it stops,
// how the bytes come out across fills, and the report when the heap is nearly full.
#include "pcx_fixture.h"

namespace {

// A case prints as its name when a check fails.
template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Byte i of a test file: counting modulo 251, so no 256-byte period can hide a misplaced
// block, and never 0, so a 0 handed out too early shows.
uint8_t FileByte(uint32_t i) { return uint8_t(i % 251 + 1); }

Bytes CountingFile(uint32_t size)
{
    Bytes f(size);
    for (uint32_t i = 0; i < size; ++i) f[i] = FileByte(i);
    return f;
}

class ReaderTest : public PcxTest {
protected:
    // A file of size bytes, opened as ShowPcxImage opens its picture and placed where the
    // reader is to start.
    void OpenFile(uint32_t size, uint32_t heapBytes, int32_t start)
    {
        MachineProfile profile;
        profile.heapBytes = heapBytes;
        Boot(profile, false);
        WriteFile("DATA.BIN", CountingFile(size));
        Assign(ReaderFile, "DATA.BIN"_cp);
        FileMode = 0;
        Reset(ReaderFile, 1);
        ASSERT_EQ(IOResult(), 0);
        Seek(ReaderFile, start);
    }

    // Takes count bytes; the size of every fill made on the way, the first one included.
    std::vector<uint16_t> Take(uint32_t count, Bytes& got)
    {
        std::vector<uint16_t> fills;
        if (!ReadAtEnd) fills.push_back(ReadFill);
        for (uint32_t i = 0; i < count; ++i) {
            got.push_back(ReaderNextByte());
            if (!ReadAtEnd && ReadIndex == 0) fills.push_back(ReadFill);
        }
        return fills;
    }
};

struct SizingCase {
    const char* name;
    uint32_t fileSize, heapBytes;
    int32_t limit;
    uint16_t bufferSize;
    int32_t readLimit;
    std::vector<uint16_t> fills;  // every fill from position 128 up to the limit
};

const SizingCase SizingCases[] = {
    // A picture of 8 bits: the data stop where the 768 palette bytes begin.
    {"SmallFileFitsWhole", 10000, 409600, 10000 - 768, 10000, 9232, {9104}},
    {"LargeFileCappedAt65535", 70000, 100000, -1, 65535, 70000, {65535, 4337}},
    {"HeapSmallerThanFile", 70000, 20000, -1, 20000, 70000, {20000, 20000, 20000, 9872}},
    {"Exactly256FreeBytes", 1000, 256, -1, 256, 1000, {256, 256, 256, 104}},
    {"OtherNegativeLimitMeansFileSize", 1000, 409600, -5, 1000, 1000, {872}},
    // 2128 bytes: the 2000 data bytes end exactly with the second full fill.
    {"LastFillEndsAtTheLimit", 2128, 1000, -1, 1000, 2128, {1000, 1000}},
};

class ReaderSizingTest : public ReaderTest, public testing::WithParamInterface<SizingCase> {};

TEST_P(ReaderSizingTest, SizesTheBufferAndHandsOutEveryByteBeforeTheLimit)
{
    const SizingCase& c = GetParam();
    OpenFile(c.fileSize, c.heapBytes, 128);
    ReaderOpen(c.limit);
    EXPECT_EQ(ReadBufferSize, c.bufferSize);
    EXPECT_EQ(ReadLimit, c.readLimit);

    const uint32_t dataBytes = uint32_t(c.readLimit) - 128;
    Bytes got;
    EXPECT_EQ(Take(dataBytes + 3, got), c.fills);
    for (uint32_t i = 0; i < dataBytes; ++i)
        ASSERT_EQ(got[i], FileByte(128 + i)) << "byte " << i << " of the data";
    // Past the limit, 0 on every call, the palette bytes never among them.
    EXPECT_EQ(Bytes(got.end() - 3, got.end()), Bytes(3, 0));
    EXPECT_EQ(ReadAtEnd, 1);

    const uint32_t before = MemAvail();
    ReaderClose();
    EXPECT_EQ(MemAvail(), before + c.bufferSize);
}

INSTANTIATE_TEST_SUITE_P(Reader, ReaderSizingTest, testing::ValuesIn(SizingCases),
    [](const auto& info) { return std::string(info.param.name); });

// A limit at or before where the file stands leaves nothing to read: no block is read at
// all, and a block read there would end the program at the end of the file.
struct LimitCase {
    const char* name;
    int32_t start, limit;
};
const LimitCase LimitCases[] = {
    {"LimitAtThePosition", 128, 128},
    {"LimitBeforeThePosition", 128, 50},
    {"LimitZeroAtTheEnd", 300, 0},
};

class ReaderLimitTest : public ReaderTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(ReaderLimitTest, GivesOnlyZeros)
{
    const LimitCase& c = GetParam();
    OpenFile(300, 409600, c.start);
    ReaderOpen(c.limit);
    EXPECT_EQ(ReadAtEnd, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReaderNextByte(), 0);
    EXPECT_EQ(FilePos(ReaderFile), c.start);
}

INSTANTIATE_TEST_SUITE_P(Reader, ReaderLimitTest, testing::ValuesIn(LimitCases),
    [](const auto& info) { return std::string(info.param.name); });

struct ShortHeapCase {
    const char* name;
    uint32_t heapBytes;
    const char* missing;
};
const ShortHeapCase ShortHeapCases[] = {
    {"HundredFree", 100, "manque:156 octets"},
    {"OneShort", 255, "manque:1 octets"},
    {"NothingFree", 0, "manque:256 octets"},
};

class ReaderShortHeapTest : public ReaderTest, public testing::WithParamInterface<ShortHeapCase> {};

TEST_P(ReaderShortHeapTest, ReportsWhatIsMissing)
{
    const ShortHeapCase& c = GetParam();
    OpenFile(1000, c.heapBytes, 128);
    const auto end = EndOf([] { ReaderOpen(-1); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::Exit);
    EXPECT_EQ(end->code, 1);
    EXPECT_EQ(ScreenRow(0), Text("Erreur lors de l'allouage du tampon de lecture dans le fichier :"_cp));
    EXPECT_EQ(ScreenRow(1), Text("└> Mémoire libre insuffisante."_cp));
    EXPECT_EQ(ScreenRow(2), "(" + std::string(c.missing) + ")");
    EXPECT_EQ(Attribute(2, 0), 13);
}

INSTANTIATE_TEST_SUITE_P(Reader, ReaderShortHeapTest, testing::ValuesIn(ShortHeapCases),
    [](const auto& info) { return std::string(info.param.name); });

// Enough free bytes in all, but no piece large enough for the buffer: the heap layer ends
// the program, without a report of ours.
TEST_F(ReaderTest, HeapInPiecesEndsWithARunTimeError)
{
    OpenFile(5000, 3000, 128);
    // 1000 free, 1000 held, 900 held, 100 free: 1100 bytes in all, in two pieces.
    const FarPtr first = GetMem(1000);
    GetMem(1000);
    GetMem(900);
    FreeMem(first, 1000);
    ASSERT_EQ(MemAvail(), 1100u);
    const auto end = EndOf([] { ReaderOpen(-1); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::RunTimeError);
    EXPECT_NE(end->code, 0);
    EXPECT_EQ(ScreenRow(0), "");
}

// A disk that stops answering part way: the fill that meets it ends the program at once.
TEST_F(ReaderTest, ReadFaultInALaterFillEndsWithARunTimeError)
{
    MachineProfile profile;
    profile.heapBytes = 1000;
    profile.readFault = 2500;
    Boot(profile, false);
    WriteFile("DATA.BIN", CountingFile(5000));
    Assign(ReaderFile, "DATA.BIN"_cp);
    Reset(ReaderFile, 1);
    ASSERT_EQ(IOResult(), 0);
    ReaderOpen(-1);
    Bytes got;
    const auto end = EndOf([&] { Take(3000, got); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::RunTimeError);
    EXPECT_NE(end->code, 0);
    EXPECT_EQ(got.size(), 1999u);  // the second fill read fine, the third did not
}

}  // namespace
