// platform/video_bios.cpp: placeholder until the video BIOS lands.
#include "platform/video_bios.h"

void VideoBios::PowerOn() {}
void VideoBios::Int10(Regs&) {}
void VideoBios::WindowFunction(Regs&) {}
