// A stand-in for the keyboard picture: 320x200, every pixel one palette index, written
// run-length coded into a fresh folder that the machine's DOS takes as its own.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

inline std::string PlainPictureFolder(uint8_t index)
{
    namespace fs = std::filesystem;
    static int made = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("keyzone-app-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    fs::create_directories(dir);
    std::vector<uint8_t> file(128, 0);
    file[0] = 10;  // Manufacturer
    file[1] = 5;   // Version
    file[2] = 1;   // run-length coded
    file[3] = 8;   // bits per pixel
    file[8] = 319 & 0xFF, file[9] = 319 >> 8;  // Xmax
    file[10] = 199;                            // Ymax
    file[65] = 1;                              // planes
    file[66] = 320 & 0xFF, file[67] = 320 >> 8;
    for (int row = 0; row < 200; ++row)
        for (int left = 320; left > 0; left -= 63) {
            file.push_back(uint8_t(0xC0 | (left > 63 ? 63 : left)));
            file.push_back(index);
        }
    file.push_back(0x0C);
    for (int i = 0; i < 768; ++i) file.push_back(uint8_t(i));
    std::ofstream(dir / "KEYZONE.PCX", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                 static_cast<std::streamsize>(file.size()));
    return dir.string();
}
