// host/common/final_state_json.h: the machine's state when a run ended, as keyzone-sim's
// --final-state writes it.
#pragma once
#include <string>

#include "platform/program_end.h"

class Machine;

// One JSON object: end ("exit", "run-time-error", "stopped" or "fault"), exit_code (null
// when stopped or after a fault), message (null unless the end gave one), frame, mode,
// cursor, hardware_cursor, text, attributes, vector9, vector9_bios, bios_flags, dac.
std::string FinalStateJson(const Machine& machine, const ProgramEnd& end);
// "exit", "run-time-error", "stopped" or "fault", as the final state names an end.
const char* EndName(EndKind kind);
// s as a JSON string literal, quotes included; s is UTF-8.
std::string JsonString(const std::string& s);
