// host/sim/keyzone_sim.cpp: the keyzone-sim executable.
#include "app/program.h"
#include "host/sim/sim_main.h"

int main(int argc, char** argv) { return SimMain(argc, argv, KeyzoneProgram()); }
