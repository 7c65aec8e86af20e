// pc/host_files.h: DOS names over the host's files: finding the host file that a
// DOS name means, and the DOS error number of a host error.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_calls.h"

struct HostFile {
    std::string path;    // empty when error is set
    uint16_t error = 0;  // DOS error number
};

// name: code page 850 bytes, "\" between components, an optional drive "C:" (the only
// drive). Each component is looked up case-insensitively in the host directory that the
// components before it lead to; root is both the current directory and the drive's root,
// and ".." never leads above it. The result is an existing file that is not a directory.
HostFile FindHostFile(const std::string& root, std::string_view name);

// reading: the error came from a read, so a device fault is a read fault.
uint16_t DosErrorFromHost(int hostErrno, bool reading);
