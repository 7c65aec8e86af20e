// host/common/final_state_json.cpp: writing the final state by hand: the layout is fixed and
// small, and a tool reading it needs nothing but a JSON parser.
#include "host/common/final_state_json.h"

#include <algorithm>

#include "host/common/screen_state.h"
#include "host/common/text_screen.h"
#include "pc/machine.h"
#include "support/hex_text.h"

// Builds the JSON text of the machine's final state by appending to one string from top to bottom,
// so the order of the appends is the order of the keys. FinalStateJson reads the machine and the
// ProgramEnd; EndName gives the word for the end, TextCells a copy of text memory of fixed size,
// and JsonString quotes the strings whose content varies. Nothing here changes the machine.
const char* EndName(EndKind kind)
{
    switch (kind) {
    case EndKind::Exit: return "exit";
    case EndKind::RunTimeError: return "run-time-error";
    case EndKind::Stopped: return "stopped";
    case EndKind::Fault: return "fault";
    }
    // Reached when kind holds a value outside the four cases; it then reads as a fault.
    return "fault";
}

namespace {

// Cuts or zero-pads the copy to exactly TextCellBytes, so that indexing by row and column stays in
// range when text memory is shorter.
std::vector<uint8_t> TextCells(const Machine& machine)
{
    const std::span<const uint8_t> text = machine.TextMemory();
    std::vector<uint8_t> cells(text.begin(), text.begin() + std::min<std::ptrdiff_t>(TextCellBytes, std::ptrdiff_t(text.size())));
    cells.resize(TextCellBytes, 0);
    return cells;
}

}  // namespace

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            out += "\\u" + HexText(c, 4);
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string FinalStateJson(const Machine& machine, const ProgramEnd& end)
{
    const bool hasCode = end.kind == EndKind::Exit || end.kind == EndKind::RunTimeError;
    const bool hasMessage = end.kind == EndKind::RunTimeError || end.kind == EndKind::Fault;
    const std::vector<uint8_t> cells = TextCells(machine);
    const FarPtr vector9 = machine.Vector9();
    const BiosCursor cursor = machine.Cursor();
    std::string j = "{\n";
    j += "  \"end\": \"" + std::string(EndName(end.kind)) + "\",\n";
    j += "  \"exit_code\": " + (hasCode ? std::to_string(end.code) : std::string("null")) + ",\n";
    j += "  \"message\": " + (hasMessage ? JsonString(end.message) : std::string("null")) + ",\n";
    j += "  \"frame\": " + std::to_string(machine.Frame()) + ",\n";
    j += "  \"mode\": " + std::to_string(machine.VideoMode()) + ",\n";
    j += "  \"cursor\": [" + std::to_string(cursor.column) + ", " + std::to_string(cursor.row) + "],\n";
    j += "  \"hardware_cursor\": " + std::to_string(machine.HardwareCursor()) + ",\n";
    j += "  \"text\": [\n";
    for (int row = 0; row < TextRows; ++row)
        j += "    " + JsonString(TextRowUtf8(cells, row)) + (row + 1 < TextRows ? ",\n" : "\n");
    j += "  ],\n  \"attributes\": [\n";
    for (int row = 0; row < TextRows; ++row) {
        std::string hex;
        // A cell is two bytes with the attribute second, hence the + 1: with 80 columns, row 1,
        // column 2 reads byte (80 + 2) * 2 + 1 = 165.
        for (int column = 0; column < TextColumns; ++column)
            hex += HexText(cells[std::size_t(row * TextColumns + column) * 2 + 1], 2);
        j += "    \"" + hex + (row + 1 < TextRows ? "\",\n" : "\"\n");
    }
    j += "  ],\n";
    j += "  \"vector9\": \"" + HexText(vector9.seg, 4) + ":" + HexText(vector9.off, 4) + "\",\n";
    j += "  \"vector9_bios\": " + std::string(machine.Vector9IsBios() ? "true" : "false") + ",\n";
    j += "  \"bios_flags\": " + std::to_string(machine.BiosKeyboardFlags()) + ",\n";
    j += "  \"dac\": [";
    const auto dac = machine.Dac();
    for (int i = 0; i < 256; ++i) {
        // Starts a new line at entries 0, 8, 16 and so on. Entry 255 gets no comma, since JSON
        // allows none after the last element.
        j += (i % 8 == 0 ? "\n    [" : " [") + std::to_string(dac[i * 3]) + ", " + std::to_string(dac[i * 3 + 1]) + ", " +
             std::to_string(dac[i * 3 + 2]) + (i + 1 < 256 ? "]," : "]");
    }
    j += "\n  ]\n}\n";
    return j;
}
