// The reader of a learner's table (steps/table_reading.h): text in, cells and notes out, each
// case's expectation written out by hand. A row reads "LINE: cells {row note}", a cell as its
// value ("-8.75"; a region as 1, 2 or 3), "_" when blank, "[note]" when it could not be read,
// and "~text" past the case's columns; rows are joined by " / ", the table's note leads.

#include "steps/table_reading.h"

#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Gets a case's setup by running its tracer with a sink that keeps the setup and ignores the
// steps. The reader needs just the setup to know the columns and ranges. It takes tracers with
// four integers; traceLine has a placement as well and goes through lineSetup.
TraceSetup setupOf(void (*trace)(int, int, int, int, const TraceSink &), int a, int b, int c,
                   int d) {
    TraceSetup setup;
    // The lambdas capture nothing, so they convert to plain function pointers, and the address of
    // the local setup travels as the context. It stays valid because the trace ends before this
    // function returns.
    const TraceSink sink = {
        [](void *context, const TraceSetup &s) { *static_cast<TraceSetup *>(context) = s; },
        [](void *, const TraceStep &) {}, &setup};
    trace(a, b, c, d, sink);
    return setup;
}

// The same capture for a line. Its end points are fixed, so plain and dashed setups differ by the
// placement alone.
TraceSetup lineSetup(PointPlacement placement) {
    TraceSetup setup;
    const TraceSink sink = {
        [](void *context, const TraceSetup &s) { *static_cast<TraceSetup *>(context) = s; },
        [](void *, const TraceStep &) {}, &setup};
    traceLine(20, 10, 30, 18, placement, sink);
    return setup;
}

// The test's own list of cases. A new one needs a branch in setupFor and an entry in
// ColumnsOfEachCase.
enum Case { LINE, DASHED_LINE, CIRCLE, ELLIPSE };

// Traces afresh on each call, so the tests share no setup that one of them could change.
TraceSetup setupFor(Case c) {
    switch (c) {
    case LINE:
        return lineSetup(PLAIN);
    case DASHED_LINE:
        return lineSetup(DASHED);
    case CIRCLE:
        return setupOf(traceCircle, 0, 0, 10, 0);
    case ELLIPSE:
        return setupOf(traceEllipse, 0, 0, 8, 6);
    }
    // Reached by none of the four cases; it gives the function a value on the path after the
    // switch.
    return {};
}

// The test's own writing of a quarter value, independent of the table's.
std::string quarter(int64_t value4) {
    // Indexed by the magnitude modulo 4. For −35 the magnitude is 35, 35 / 4 = 8 and 35 % 4 = 3,
    // which gives -8.75.
    static const char *const PARTS[] = {"", ".25", ".5", ".75"};
    // Negated as unsigned, because negating the lowest int64_t would overflow. The sign is written
    // separately, or −1 would lose it when 1 / 4 gives 0.
    const uint64_t magnitude = value4 < 0 ? 0 - uint64_t(value4) : uint64_t(value4);
    return (value4 < 0 ? "-" : "") + std::to_string(magnitude / 4) + PARTS[magnitude % 4];
}

// Writes a whole table as one line, so each case compares values, notes, line numbers and padding
// at once, and a failure shows the complete reading.
std::string described(const LearnerTable &table) {
    std::string out = table.note.empty() ? "" : "note: " + table.note + " | ";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const LearnerRow &row = table.rows[r];
        out += (r ? " / " : "") + std::to_string(row.line) + ":";
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const LearnerCell &cell = row.cells[c];
            out += " ";
            // Must come first: a cell past the columns has no entry in table.columns, so looking
            // up its column below would read out of range. Its raw text is shown, since it belongs
            // to no column.
            if (c >= table.columns.size()) {
                out += "~" + cell.text;
            } else if (cell.blank) {
                out += "_";
            } else if (!cell.readable) {
                out += "[" + std::string(cell.note) + "]";
            } else {
                // A region is stored as its plain code 1, 2 or 3, and every other column in
                // quarters: x = 20 is held as 80. Writing a region with quarter() would turn 1
                // into 0.25.
                out += table.columns[c] == "region" ? std::to_string(cell.value4)
                                                    : quarter(cell.value4);
            }
        }
        // Comes after the cells, because a row with a note still keeps what could be read.
        out += row.note.empty() ? "" : " {" + row.note + "}";
    }
    return out;
}

// Folds both outcomes into one string: a refused text gives "error: " and its reason, any other
// its description. Data and size are passed separately, so a NUL inside the text reaches the
// reader instead of ending it.
std::string readText(const std::string &text, Case c, bool decimalComma = false) {
    LearnerTable table;
    std::string error;
    if (!readLearnerTable(text.data(), text.size(), setupFor(c), decimalComma, table, error)) {
        return "error: " + error;
    }
    return described(table);
}

std::string repeated(const std::string &text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// One text with the case and decimal mark it is read under.
struct ReadCase {
    // Becomes part of the test's name, so it has to stay unique even after everything but letters
    // and digits has turned into an underscore.
    const char *name;
    Case curve;
    bool decimalComma;
    // A std::string and not a literal pointer, since some cases hold a NUL and others are built at
    // run time.
    std::string text;
    const char *expected;
};

const ReadCase READ_CASES[] = {
    // Formats and separators.
    {"csv with a header", LINE, false, "k,p,x,y\r\n,,20,10\r\n0,6,21,11\r\n",
     "2: _ _ 20 10 / 3: 0 6 21 11"},
    {"csv with spaces after commas", LINE, false, "0, 6, 21, 11", "1: 0 6 21 11"},
    {"spaces, start row without k and p", LINE, false, "20 10\n0 6 21 11\n1   2 22  12",
     "1: _ _ 20 10 / 2: 0 6 21 11 / 3: 1 2 22 12"},
    {"tabs keep empty cells in place", LINE, false, "k\tp\tx\ty\n\t\t20\t10\n0\t6\t21\t11",
     "2: _ _ 20 10 / 3: 0 6 21 11"},
    {"tabs with no-break spaces", LINE, false, "0\t6\u00A0\t 21\t11", "1: 0 6 21 11"},
    {"semicolons", LINE, false, ";;20;10\n0;6;21;11", "1: _ _ 20 10 / 2: 0 6 21 11"},
    {"dashes as blank cells", LINE, false, "- \u2212 20 10\n\u2013 \u2014 20 10",
     "1: _ _ 20 10 / 2: _ _ 20 10"},
    {"line ends CR, a byte order mark", LINE, false,
     "\xEF\xBB\xBF"
     "20 10\r0 6 21 11\r",
     "1: _ _ 20 10 / 2: 0 6 21 11"},
    {"blank lines keep the line numbers", LINE, false, "\n  \n20 10\n\n0 6 21 11\n",
     "3: _ _ 20 10 / 5: 0 6 21 11"},
    {"quotes as RFC 4180 writes them", LINE, false, "\"0\",\" 6 \",\"2\"\"1\",\"1,1\"",
     "1: 0 6 [not a number] [a comma in a number: the decimal mark here is a point]"},
    {"a quote left open", LINE, false, "0,6,\"21,11",
     "1: 0 6 [a comma in a number: the decimal mark here is a point] _ {too few cells: 3 of 4; "
     "a quote is not closed}"},
    // Numbers.
    {"quarters in every form", ELLIPSE, false,
     "k p x y region\n- - 0 6 1\n0 \u2212332 1 6 1\n1 \u221235/4 2 6 1\n2 -8.75 3 5 1\n"
     "3 \u22128\u00BE 4 5 2\n4 \u00BE 5 4 closing\n5 +\u00BD 6 3 CLOSING\n"
     "6 8\u00BC 7 2 3\n7 .5 8 1 2\n8 \u2013\u00BC 8 0 2\n9 -2.500 8 0 2",
     "2: _ _ 0 6 1 / 3: 0 -332 1 6 1 / 4: 1 -8.75 2 6 1 / 5: 2 -8.75 3 5 1 / "
     "6: 3 -8.75 4 5 2 / 7: 4 0.75 5 4 3 / 8: 5 0.5 6 3 3 / 9: 6 8.25 7 2 3 / "
     "10: 7 0.5 8 1 2 / 11: 8 -0.25 8 0 2 / 12: 9 -2.5 8 0 2"},
    {"a decimal comma, spaces between", ELLIPSE, true, "0 \u22128,75 1 6 1\n1 -0,5 2 6 1",
     "1: 0 -8.75 1 6 1 / 2: 1 -0.5 2 6 1"},
    {"a decimal comma in clear csv", LINE, true, "k,p,x,y\n,,20,10\n0,6,21,11",
     "2: _ _ 20 10 / 3: 0 6 21 11"},
    {"a decimal comma in semicolon csv", ELLIPSE, true, "0;-8,75;1;6;1", "1: 0 -8.75 1 6 1"},
    {"a decimal comma in quotes", ELLIPSE, true, "0,\"-8,75\",1,6,1", "1: 0 -8.75 1 6 1"},
    {"a point with a decimal comma", ELLIPSE, true, "0 -8.75 1 6 1\n1 -1.571 2 6 1",
     "1: 0 [a point in a number: the decimal mark here is a comma] 1 6 1 / "
     "2: 1 [a point in a number: the decimal mark here is a comma] 2 6 1"},
    {"a comma without a decimal comma", LINE, false, "0 -1,571 21 11",
     "1: 0 [a comma in a number: the decimal mark here is a point] 21 11"},
    // Bad cells, each noted.
    {"unreadable numbers", LINE, false, "0 six 21 11\n1 5. 2O 12\n2 1/0 22 --3\n3 8 3/4 12",
     "1: 0 [not a number] 21 11 / 2: 1 [not a number] [not a number] 12 / "
     "3: 2 [not a number] 22 [not a number] / 4: 3 8 [not a whole number] 12"},
    {"not a quarter", LINE, false, "0 1/3 21 11\n1 0.1 21.5 11\n2.5 2/8 22 11",
     "1: 0 [not a quarter: p is a whole number or ends in .25, .5 or .75] 21 11 / "
     "2: 1 [not a quarter: p is a whole number or ends in .25, .5 or .75] "
     "[not a whole number] 11 / 3: [not a whole number] 0.25 22 11"},
    {"over the range", LINE, false,
     "0 6 40000 11\n-1 6 -32768 32767\n2147483648 99999999999999999999 1 1\n"
     "3 -1152921504606846976 1 1\n4 -99999999999999999999/99999999999999999999 1 1",
     "1: 0 6 [over the range: \u221232768 to 32767] 11 / 2: [not a step: k counts from 0] 6 "
     "-32768 32767 / 3: [over the range: 0 to 2147483647] [over the range] 1 1 / "
     "4: 3 -1152921504606846976 1 1 / 5: 4 [over the range] 1 1"},
    {"a curve's offsets", CIRCLE, false, "0 -9 92682 -92682\n1 -9 92683 0",
     "1: 0 -9 92682 -92682 / 2: 1 -9 [over the range: \u221292682 to 92682] 0"},
    {"regions", ELLIPSE, false, "0 1 1 6 4\n1 1 1 6 one\n2 1 1 6 1.5\n3 1 1 6 0",
     "1: 0 1 1 6 [not a region: 1, 2 or closing] / 2: 1 1 1 6 [not a region: 1, 2 or closing] "
     "/ 3: 2 1 1 6 [not a region: 1, 2 or closing] / 4: 3 1 1 6 [not a region: 1, 2 or closing]"},
    // Rows with too few or too many cells keep what they have.
    {"too many cells", LINE, false, "0 6 21 11 diagonal 2",
     "1: 0 6 21 11 ~diagonal ~2 {too many cells: 6 of 4}"},
    {"four cells kept past the columns", LINE, false, "0 6 21 11 a b c d e f",
     "1: 0 6 21 11 ~a ~b ~c ~d {too many cells: 10 of 4}"},
    {"too few cells after the first row", LINE, false, "20 10\n0 6 21\n1",
     "1: _ _ 20 10 / 2: 0 6 21 _ {too few cells: 3 of 4} / 3: 1 _ _ _ {too few cells: 1 of 4}"},
    {"a first row one cell short", LINE, false, "6 21 11", "1: 6 21 11 _ {too few cells: 3 of 4}"},
    {"a dashed line's x drawn", DASHED_LINE, false, "20 10 20\n0 6 21 11 21",
     "1: _ _ 20 10 20 / 2: 0 6 21 11 21"},
    // The header row names the columns.
    {"a header in another order", LINE, false, "x,y,k,p\n20,10,,\n21,11,0,6",
     "2: _ _ 20 10 / 3: 0 6 21 11"},
    {"a header's other spellings", ELLIPSE, false, "K  P\u2096  x_k  Y{k+1}  Region\n0 -332 1 6 1",
     "2: 0 -332 1 6 1"},
    {"a header with the command's own columns", LINE, false,
     "k,p,x,y,step,next p\n,,20,10,start,\n0,6,21,11,diagonal,2",
     "note: not checked: the columns step, next p | 2: _ _ 20 10 ~start ~ / "
     "3: 0 6 21 11 ~diagonal ~2"},
    {"a header without p", LINE, false, "k,x,y\n0,21,11",
     "note: the header row has no column p: read as blank | 2: 0 _ 21 11"},
    {"a header and nothing else", LINE, false, "k p x y\n",
     "note: a header row and no rows under it | "},
    {"a title is no header", LINE, false, "my table\n20 10",
     "1: _ _ [not a number] [not a number] / 2: 20 10 _ _ {too few cells: 2 of 4}"},
    // No table at all.
    {"empty", LINE, false, "", "error: no rows: the text is empty"},
    {"blank lines only", LINE, false, " \n\t\r\n", "error: no rows: only blank lines"},
    {"a NUL byte", LINE, false, std::string("20 10\n0 6\0 21 11", 16),
     "error: line 2: a NUL byte: binary data, not a table"},
    {"a byte that is not UTF-8", LINE, false, "20 10\r\n0 \xFF 21 11",
     "error: line 2: not UTF-8 text"},
    {"an overlong form", LINE, false, "\xC0\x80", "error: line 1: not UTF-8 text"},
    {"a surrogate", LINE, false, "1 \xED\xA0\x80", "error: line 1: not UTF-8 text"},
    {"a sequence cut short", LINE, false, "20 10\n\n1 \xE2\x88", "error: line 3: not UTF-8 text"},
    {"more than 150000 rows", LINE, false, repeated("1\n\n", 150002),
     "error: line 300003: more than 150000 rows: longer than any case's table"},
    {"a line over 65536 bytes", LINE, false, "20 10\n" + std::string(65537, '1'),
     "error: line 2: longer than 65536 bytes: not a table"},
};

class ReadTable : public testing::TestWithParam<ReadCase> {};

// One comparison covers accepted and refused texts alike, since readText tells them apart by the
// prefix.
TEST_P(ReadTable, CellsAndNotes) {
    const ReadCase &c = GetParam();
    EXPECT_EQ(readText(c.text, c.curve, c.decimalComma), c.expected);
}

// Names the tests after their cases, so a failure reads "csv_with_a_header" instead of an index,
// and adding a case doesn't rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, ReadTable, testing::ValuesIn(READ_CASES),
                         [](const testing::TestParamInfo<ReadCase> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; ++c) {
                                 // GoogleTest takes letters, digits and underscores in a name. The
                                 // cast is needed because isalnum is undefined for a negative
                                 // char.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(ReadTable, ColumnsOfEachCase) {
    // Lists what a learner is asked for. Columns such as step and next p, which the full table
    // also has, are not among them, and a header naming them gets a note instead.
    const struct {
        Case curve;
        std::vector<std::string> columns;
    } CASES[] = {{LINE, {"k", "p", "x", "y"}},
                 {DASHED_LINE, {"k", "p", "x", "y", "x drawn"}},
                 {CIRCLE, {"k", "p", "x", "y"}},
                 {ELLIPSE, {"k", "p", "x", "y", "region"}}};
    for (const auto &c : CASES) {
        EXPECT_EQ(learnerColumns(setupFor(c.curve)), c.columns);
    }
}

// A cell's text is kept as typed, quotes undone as RFC 4180 writes them, up to 256 bytes and
// then cut at a character's end.
TEST(ReadTable, CellTextIsKeptAsTyped) {
    // The last cell is 255 digits and a two-byte ¾, 257 bytes in all. A cut at byte 256 would
    // split the ¾, so the text has to stop at 255 and end in an ellipsis.
    const std::string text = "\"0 \"\"k\"\"\",\u22126,21," + std::string(255, '1') + "\u00BE";
    LearnerTable table;
    std::string error;
    ASSERT_TRUE(readLearnerTable(text.data(), text.size(), setupFor(LINE), false, table, error));
    // An ASSERT, since the lines below index row 0.
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].cells[0].text, "0 \"k\"");
    // The typographic minus stays in the text, although the number's reading accepts it as a sign.
    EXPECT_EQ(table.rows[0].cells[1].text, "\u22126");
    EXPECT_EQ(table.rows[0].cells[3].text, std::string(255, '1') + "\u2026");
    EXPECT_EQ(table.rows[0].cells[3].note, "over the range");
}

// As many rows as any case's table can have, and some: all read.
TEST(ReadTable, ReadsTheLongestTables) {
    const std::string text = "k p x y\n" + repeated("7 -2 1 1\n\n", 150000);
    LearnerTable table;
    std::string error;
    ASSERT_TRUE(readLearnerTable(text.data(), text.size(), setupFor(LINE), false, table, error))
        << error;
    ASSERT_EQ(table.rows.size(), 150000u);
    EXPECT_EQ(table.rows.back().line, 300000);
    // Values are kept in quarters, so p = −2 is −8.
    EXPECT_EQ(table.rows.back().cells[1].value4, -8);
}

// Any bytes: the reader neither crashes nor drops a line. Every line with something on it
// is a row, and every cell of the case's is blank, read, or noted. Catches a split that loses
// a row or a cell left neither read nor explained.
TEST(ReadTable, AnyBytesKeepEveryLine) {
    // A fixed seed makes the texts the same on each run with the same C library, so a failure can
    // be repeated.
    std::srand(27);
    // Holds the separators, both line ends, the quote, and the bytes of ¾ and − one by one, so
    // texts get whole characters as well as broken UTF-8.
    const char ALPHABET[] = "0123456789 ,;\t\"\n\r-+./\xC2\xBE\xE2\x88\x92kpxy\x01\xFF";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // From 0 to 79 bytes, the empty text included.
        const int length = std::rand() % 80;
        for (int i = 0; i < length; ++i) {
            // The − 1 leaves out the literal's terminator, so no NUL is drawn; that refusal has
            // its own case above.
            text += ALPHABET[std::rand() % (sizeof ALPHABET - 1)];
        }
        for (const Case curve : {LINE, ELLIPSE}) {
            LearnerTable table;
            std::string error;
            // The decimal mark alternates by round, and each text is read under both curves, so it
            // meets four columns and five.
            if (!readLearnerTable(text.data(), text.size(), setupFor(curve), round % 2, table,
                                  error)) {
                // A refusal is a valid outcome for random bytes, but it has to give a reason.
                EXPECT_FALSE(error.empty());
                continue;
            }
            // Counts the lines with something on them independently of the reader. Quotes get no
            // special treatment, because even an open quote ends with its line.
            size_t rowsWanted = 0;
            bool content = false;
            for (size_t i = 0; i <= text.size(); ++i) {
                // The extra turn at text.size() closes a last line without a line end. CR and LF
                // each end a line, and the empty line this makes inside a CRLF adds nothing to the
                // count.
                if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
                    rowsWanted += content;
                    content = false;
                } else if (text[i] != ' ' && text[i] != '\t') {
                    // Spaces and tabs alone leave a line blank, so a line of commas or semicolons
                    // still counts as a row.
                    content = true;
                }
            }
            // At most one line may be missing from the rows, the one taken as a header. If there
            // were more rows than lines, the unsigned difference would wrap to a huge number and
            // fail the same check.
            const size_t header = rowsWanted - table.rows.size();
            EXPECT_LE(header, 1u) << text;
            for (const LearnerRow &row : table.rows) {
                // Short rows must be padded to the case's columns. An ASSERT, because the loop
                // below indexes the cells by column.
                ASSERT_GE(row.cells.size(), table.columns.size());
                for (size_t c = 0; c < table.columns.size(); ++c) {
                    const LearnerCell &cell = row.cells[c];
                    // The three flags must add up to exactly 1. A sum of 0 is a cell lost without
                    // explanation, and 2 or more one that contradicts itself, such as a value that
                    // also carries a note.
                    EXPECT_EQ(int(cell.blank) + int(cell.readable) + int(!cell.note.empty()), 1)
                        << text;
                }
            }
        }
    }
}

} // namespace
