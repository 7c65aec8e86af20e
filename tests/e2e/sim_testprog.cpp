// tests/e2e/sim_testprog.cpp: keyzone-sim around the scripted test program.
#include "host/sim/sim_main.h"
#include "tests/e2e/test_programs.h"

int main(int argc, char** argv) { return SimMain(argc, argv, ScriptedTest()); }
