// tests/common/host_dir.h: a host directory of its own for each test (or fixture) that
// touches files, removed with the object so that no run leaves folders behind.
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class HostDir {
public:
    HostDir()
    {
        static std::atomic<int> serial{0};
        base_ = std::filesystem::temp_directory_path() /
                ("keyzone-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_ / "root");
    }
    ~HostDir()
    {
        std::error_code ec;
        std::filesystem::permissions(Root(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(base_, ec);
    }
    HostDir(const HostDir&) = delete;
    HostDir& operator=(const HostDir&) = delete;

    // What DOS sees as its current directory; its parent holds files DOS must never reach.
    std::string Root() const { return (base_ / "root").string(); }
    std::filesystem::path Outside() const { return base_; }

    void File(const std::string& relative, const std::vector<uint8_t>& bytes) const { Write(base_ / "root" / relative, bytes); }
    void Dir(const std::string& relative) const { std::filesystem::create_directories(base_ / "root" / relative); }

    static void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Bytes 0, 1, 2, ... (mod 251, so that no 256-byte period hides a misplaced block).
    static std::vector<uint8_t> Counting(std::size_t n)
    {
        std::vector<uint8_t> v(n);
        for (std::size_t i = 0; i < n; ++i) v[i] = uint8_t(i % 251);
        return v;
    }

private:
    std::filesystem::path base_;
};
