// host/window/keyzone.cpp: the keyzone executable.
#include "app/program.h"
#include "host/window/window_main.h"

int main(int argc, char** argv) { return WindowMain(argc, argv, KeyzoneProgram()); }
