// host/common/text_screen.cpp: the text screen in UTF-8 for the terminal and the final state.
#include "host/common/text_screen.h"

#include "host/common/screen_state.h"
#include "text/cp850_table.h"
#include "text/utf8.h"

namespace {

uint8_t CharAt(const std::vector<uint8_t>& cells, int row, int column)
{
    // A cell is two bytes, the character and then its attribute, row after row: with 80 columns,
    // row 1 column 2 has its character at (80 + 2) * 2 = 164 and its attribute at 165.
    const std::size_t at = (std::size_t(row) * TextColumns + std::size_t(column)) * 2;
    return at < cells.size() ? cells[at] : 0x20;
}

uint8_t AttributeAt(const std::vector<uint8_t>& cells, int row, int column)
{
    const std::size_t at = (std::size_t(row) * TextColumns + std::size_t(column)) * 2 + 1;
    // Cells past the end of a short buffer read as spaces on black, so an empty buffer is a blank
    // screen.
    return at < cells.size() ? cells[at] : 0x07;
}

bool BlankCell(const std::vector<uint8_t>& cells, int row, int column, bool colour)
{
    const uint8_t ch = CharAt(cells, row, column);
    if (ch != 0x20 && ch != 0x00) return false;
    // Only the background bits count: the foreground of a blank cell does not show.
    return !colour || (AttributeAt(cells, row, column) & 0x70) == 0;
}

// Columns of the row up to its last cell that is not blank; 0 for a blank row.
int UsedColumns(const std::vector<uint8_t>& cells, int row, bool colour)
{
    // Counted from the right, so blanks between glyphs stay.
    int used = TextColumns;
    while (used > 0 && BlankCell(cells, row, used - 1, colour)) --used;
    return used;
}

// The attribute's colours as ANSI's: the PC counts blue as bit 0, ANSI counts red.
int AnsiColour(int pc) { return (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2; }

std::string Sgr(uint8_t attribute)
{
    const int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
    // Attribute 1Eh gives foreground 14, bright, so 90 + 3 = 93, and background 1, so 40 + 4 = 44.
    const int fgCode = (fg & 8 ? 90 : 30) + AnsiColour(fg);
    return "\x1b[0;" + std::to_string(fgCode) + ";" + std::to_string(40 + AnsiColour(bg)) + "m";
}

}  // namespace

std::string Utf8(char32_t c)
{
    // UTF-8 needs at most four bytes; the length is passed on, as no zero ends them.
    char bytes[4];
    return std::string(bytes, EncodeUtf8(c, bytes));
}

std::string TextRowUtf8(const std::vector<uint8_t>& cells, int row)
{
    std::string out;
    for (int column = 0; column < TextColumns; ++column) out += Utf8(Cp850Glyphs[CharAt(cells, row, column)]);
    return out;
}

std::string TextScreenForTerminal(const std::vector<uint8_t>& cells, bool colour)
{
    int rows = TextRows;
    while (rows > 0 && UsedColumns(cells, rows - 1, colour) == 0) --rows;
    std::string out;
    for (int row = 0; row < rows; ++row) {
        const int used = UsedColumns(cells, row, colour);
        // No attribute equals -1, so the first cell of each row sets its colours.
        int current = -1;
        for (int column = 0; column < used; ++column) {
            const uint8_t attribute = AttributeAt(cells, row, column);
            if (colour && attribute != current) {
                out += Sgr(attribute);
                current = attribute;
            }
            out += Utf8(Cp850Glyphs[CharAt(cells, row, column)]);
        }
        // A blank row inside the screen set no colours and is a bare newline.
        if (colour && current >= 0) out += "\x1b[0m";
        out += '\n';
    }
    return out;
}
