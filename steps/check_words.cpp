// The words a checked table is shown with (steps/check_words.h).

#include "steps/check_words.h"

// Turns cell marks into the words and glyphs shown, both looked up by the mark's own value as an
// index, so a mark must be one of the enumerators this table covers. The spoken cell name takes
// its mark words from the same lookup.
struct MarkWords {
    const char *glyph;
    const char *label;
};

// By CellMark, in its order.
static const MarkWords MARK_WORDS[] = {
    {"\u2713", "right"},
    {"\u2717", "wrong"},
    {"\u2013", "blank, a value is due here"},
    {"?", "not read"},
};

const char *markGlyph(CellMark mark) { return MARK_WORDS[mark].glyph; }

const char *markLabel(CellMark mark) { return MARK_WORDS[mark].label; }

const char *const START_ROW_LABEL = "start";

const char *const TABLE_TOO_LONG = "This table is too long to keep in the page's address: "
                                   "download it as CSV to send it instead.";

std::string cellLabel(const std::string &column, int row, const CellMark *mark) {
    std::string label = column + ", ";
    // Rows count from 0 with the start row first, so row 3 is spoken as "row 4".
    label += row == 0 ? std::string(START_ROW_LABEL) : "row " + std::to_string(row + 1);
    if (mark) {
        label += std::string(": ") + markLabel(*mark);
    }
    return label;
}
