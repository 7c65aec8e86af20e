// tests/e2e/window_testprog.cpp: keyzone around the key echo test program.
#include "host/window/window_main.h"
#include "tests/e2e/test_programs.h"

int main(int argc, char** argv) { return WindowMain(argc, argv, KeyEcho()); }
