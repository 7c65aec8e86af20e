// pc/host_files.h: DOS names over the host's files: finding the host file that a
// DOS name means, and the DOS error number of a host error.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The entry of a directory's listing (host names, UTF-8) that one component of a DOS name
// means: the one spelt exactly so if there is one, else the first in byte order of those
// equal but for case, so that the choice never depends on the order the host lists them in.
std::optional<std::string> MatchEntry(const std::vector<std::string>& listing, std::string_view component);

// reading: the error came from a read, so a device fault is a read fault.
uint16_t DosErrorFromHost(int hostErrno, bool reading);
