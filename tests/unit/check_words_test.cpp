// The words a checked table is shown with (steps/check_words.h), written out as the page and
// the command must show them.

#include "steps/check_words.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins the exact text of each mark. The std::string wrapping makes the comparison one of
// characters, where two plain char pointers would be compared by address.
TEST(CheckWords, EachMarkHasItsGlyphAndLabel) {
    const struct {
        CellMark mark;
        const char *glyph, *label;
    } CASES[] = {
        {MARK_RIGHT, "\u2713", "right"},
        {MARK_WRONG, "\u2717", "wrong"},
        {MARK_BLANK, "\u2013", "blank, a value is due here"},
        {MARK_UNREAD, "?", "not read"},
    };
    for (const auto &c : CASES) {
        EXPECT_EQ(std::string(markGlyph(c.mark)), c.glyph) << c.label;
        EXPECT_EQ(std::string(markLabel(c.mark)), c.label) << c.label;
    }
}

TEST(CheckWords, TheStartRowAndTheTooLongTable) {
    EXPECT_EQ(std::string(START_ROW_LABEL), "start");
    EXPECT_EQ(std::string(TABLE_TOO_LONG), "This table is too long to keep in the page's address: "
                                           "download it as CSV to send it instead.");
}

// Rows count from 0 and row 0 is the start row, so a later row is named one higher: row 3 reads
// "row 4". The mark's label follows a colon, and a null mark leaves out both.
TEST(CheckWords, ACellIsNamedByColumnRowAndMark) {
    // Named constants, because the cases hold pointers to marks and an enumerator has no address
    // to take.
    const CellMark wrong = MARK_WRONG, right = MARK_RIGHT, blank = MARK_BLANK;
    const struct {
        const char *column;
        int row;
        const CellMark *mark;
        const char *label;
    } CASES[] = {
        {"p", 3, &wrong, "p, row 4: wrong"},
        {"k", 0, nullptr, "k, start"},
        {"x", 0, &right, "x, start: right"},
        {"x drawn", 1, nullptr, "x drawn, row 2"},
        {"region", 11, &blank, "region, row 12: blank, a value is due here"},
    };
    for (const auto &c : CASES) {
        EXPECT_EQ(cellLabel(c.column, c.row, c.mark), c.label);
    }
}

} // namespace
