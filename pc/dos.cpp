// pc/dos.cpp: the DOS services the program calls. Files are the host's, opened
// for the access the program asks so that a refusal shows as DOS would give it; nothing
// here ever writes to a host file.
#include "pc/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "pc/host_files.h"
#include "pc/pc.h"
#include "platform/dos_calls.h"

namespace {

constexpr int Free = -1, Device = -2;
constexpr int StandardDevices = 5;

void Succeed(Regs& r) { r.flags &= uint16_t(~CarryFlag); }

void Fail(Regs& r, uint16_t dosError)
{
    r.AX = dosError;
    r.flags |= CarryFlag;
}

}  // namespace

Dos::Dos(Pc& machine) : machine_(machine)
{
    for (int& h : host_) h = Free;
}

Dos::~Dos() { CloseAll(); }

void Dos::CloseAll()
{
    for (int& h : host_) {
        if (h >= 0) ::close(h);
        h = Free;
    }
}

void Dos::LoadProgram()
{
    CloseAll();
    for (int i = 0; i < StandardDevices; ++i) host_[i] = Device;
    bytesDelivered_ = 0;
}

void Dos::PowerOn()
{
    LoadProgram();
    machine_.InstallFirmware(Entry, [this](Regs& r) { Int21(r); });
    machine_.WriteVector(DosInterrupt, Entry);
}

void Dos::Int21(Regs& r)
{
    switch (Hi(r.AX)) {
    case DosSetVector:
        machine_.WriteVector(Lo(r.AX), FarPtr{r.DS, r.DX});
        break;
    case DosGetVector: {
        const FarPtr v = machine_.Vector(Lo(r.AX));
        r.ES = v.seg;
        r.BX = v.off;
        break;
    }
    case DosOpen: Open(r); break;
    case DosClose: Close(r); break;
    case DosRead: Read(r); break;
    case DosSeek: Seek(r); break;
    case DosExit:
        CloseAll();
        machine_.End(EndKind::Exit, Lo(r.AX));
    default:
        Fail(r, DosInvalidFunction);
        break;
    }
}

// The open-error profile gives an I/O result; DOS answers with the error that the run-time
// library turns into it. Device faults come back as 19 plus their critical-error number,
// which the library reports as 150 plus that number.
uint16_t Dos::ForcedOpenError() const
{
    const uint8_t result = *machine_.Profile().openError;
    if (result >= 150 && result - 150 <= DosGeneralFailure - DosFirstDeviceError)
        return uint16_t(DosFirstDeviceError + (result - 150));
    return result;
}

void Dos::Open(Regs& r)
{
    if (machine_.Profile().openError) return Fail(r, ForcedOpenError());
    std::string name;
    for (int i = 0;; ++i) {
        if (i == NameBytes) return Fail(r, DosPathNotFound);
        const uint8_t b = machine_.Bus().Read((FarPtr{r.DS, r.DX} + uint32_t(i)).Linear());
        if (b == 0) break;
        name.push_back(char(b));
    }
    const uint8_t access = Lo(r.AX) & 0x07;  // the sharing bits above are all allowed
    if (access > 2) return Fail(r, DosInvalidAccess);
    const HostFile file = FindHostFile(machine_.Profile().directory, name);
    if (file.error) return Fail(r, file.error);
    int handle = 0;
    while (handle < Handles && host_[handle] != Free) ++handle;
    if (handle == Handles) return Fail(r, DosNoHandle);
    const int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
    // O_NONBLOCK: should the file have turned into a pipe since it was found, opening it
    // must not wait for a writer.
    const int fd = ::open(file.path.c_str(), flags[access] | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return Fail(r, DosErrorFromHost(errno, false));
    host_[handle] = fd;
    r.AX = uint16_t(handle);
    Succeed(r);
}

void Dos::Close(Regs& r)
{
    if (r.BX >= Handles || host_[r.BX] == Free) return Fail(r, DosInvalidHandle);
    if (host_[r.BX] >= 0) ::close(host_[r.BX]);
    host_[r.BX] = Free;
    Succeed(r);
}

// With the read-fault profile the disk goes bad after its first N bytes of the run: a read
// that would deliver a byte beyond them passes on the bytes up to N, then fails.
void Dos::Read(Regs& r)
{
    if (r.BX >= Handles || host_[r.BX] == Free) return Fail(r, DosInvalidHandle);
    const int fd = host_[r.BX];
    if (fd == Device) {  // no console input: the standard devices are at their end
        r.AX = 0;
        return Succeed(r);
    }
    uint32_t take = r.CX;
    bool fault = false;
    if (const auto& readable = machine_.Profile().readFault) {
        struct stat st {};
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (::fstat(fd, &st) != 0 || at < 0) return Fail(r, DosErrorFromHost(errno, true));
        const uint64_t inFile = st.st_size > at ? uint64_t(st.st_size - at) : 0;
        const uint64_t left = *readable > bytesDelivered_ ? *readable - bytesDelivered_ : 0;
        if (std::min<uint64_t>(take, inFile) > left) {
            take = uint32_t(left);
            fault = true;
        }
    }
    // Into a buffer first: a read that fails leaves memory as it was.
    if (readBuffer_.size() < take) readBuffer_.resize(take);
    uint8_t* const data = readBuffer_.data();
    uint32_t got = 0;
    while (got < take) {
        const ssize_t n = ::read(fd, data + got, take - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(r, DosErrorFromHost(errno, true));
        if (n == 0) break;
        got += uint32_t(n);
    }
    // Through the bus, so that a read into the A000h window lands in the bank it shows.
    machine_.Bus().WriteBlock(r.DS, r.DX, data, got);
    bytesDelivered_ += got;
    if (fault) return Fail(r, DosReadFault);
    r.AX = uint16_t(got);
    Succeed(r);
}

// Positions are 32-bit and wrap as DOS keeps them; one past the end of the file is no
// error, a read there simply gives nothing.
void Dos::Seek(Regs& r)
{
    if (r.BX >= Handles || host_[r.BX] == Free) return Fail(r, DosInvalidHandle);
    const int fd = host_[r.BX];
    const uint8_t from = Lo(r.AX);
    if (from > SeekFromEnd) return Fail(r, DosInvalidFunction);
    uint32_t position = 0;
    if (fd != Device) {
        int64_t base = 0;
        if (from == SeekFromHere) base = ::lseek(fd, 0, SEEK_CUR);
        if (from == SeekFromEnd) {
            struct stat st {};
            base = ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : -1;
        }
        if (base < 0) return Fail(r, DosErrorFromHost(errno, false));
        const auto offset = int32_t(uint32_t(r.CX) << 16 | r.DX);
        position = uint32_t(base + offset);
        if (::lseek(fd, off_t(position), SEEK_SET) < 0) return Fail(r, DosErrorFromHost(errno, false));
    }
    r.DX = uint16_t(position >> 16);
    r.AX = uint16_t(position);
    Succeed(r);
}
