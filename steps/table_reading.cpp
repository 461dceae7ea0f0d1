// The reader of a learner's typed or pasted table: lines, separators, the header row, then each
// cell as a number of its column (steps/table_reading.h).

#include "steps/table_reading.h"

#include "steps/step_table.h"

#include <string_view>

using std::string_view;

static const size_t LONGEST_LINE = 65536;
static const size_t LONGEST_TEXT = 256;
// Past any case's table (the longest, an ellipse's, has about 131072 rows), so that no text
// makes the table take more memory than a few times its own size.
static const size_t MOST_ROWS = 150000;
// The cells kept past a row's or a header's columns: the rest are counted in the row's note.
static const size_t EXTRA_CELLS_KEPT = 4;
static const size_t MOST_HEADINGS = 64;

// The widest offset from a curve's centre the coordinate range allows: the largest circle's
// radius, the distance across the range's diagonal, rounded up.
static const int64_t CURVE_OFFSET_MAX = 92682;
static const int64_t K_MAX = 2147483647;
// Digits past this are only read to tell a number from anything else: four times it, and a
// quarter, still fit in 64 bits.
static const uint64_t MAGNITUDE_MAX = uint64_t(1) << 60;

std::vector<std::string> learnerColumns(const TraceSetup &setup) {
    std::vector<std::string> columns;
    for (const std::string &heading : tableHeadings(setup)) {
        if (heading == "k" || heading == "p" || heading == "x" || heading == "y" ||
            heading == "x drawn" || heading == "region") {
            columns.push_back(heading);
        }
    }
    return columns;
}

// The length of the UTF-8 sequence at `at` (at most `left` bytes), or 0 where it is not one:
// overlong forms, surrogates and values past U+10FFFF are not.
static size_t utf8Length(const unsigned char *at, size_t left) {
    const unsigned char c = at[0];
    if (c < 0x80) {
        return 1;
    }
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (left < length || at[1] < low || at[1] > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

static std::string lineError(int line, const char *what) {
    return "line " + std::to_string(line) + ": " + what;
}

// One pass over the bytes for what makes the text no table: NUL, bad UTF-8, an endless line.
static bool checkText(const unsigned char *text, size_t size, std::string &error) {
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < size;) {
        const unsigned char c = text[i];
        if (c == '\n' || c == '\r') {
            i += c == '\r' && i + 1 < size && text[i + 1] == '\n' ? 2 : 1;
            ++line;
            lineStart = i;
            continue;
        }
        if (i - lineStart >= LONGEST_LINE) {
            error = lineError(line, "longer than 65536 bytes: not a table");
            return false;
        }
        if (c == 0) {
            error = lineError(line, "a NUL byte: binary data, not a table");
            return false;
        }
        const size_t length = utf8Length(text + i, size - i);
        if (length == 0) {
            error = lineError(line, "not UTF-8 text");
            return false;
        }
        i += length;
    }
    return true;
}

static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Spaces around a cell, the no-break space (U+00A0) a spreadsheet may copy among them.
static string_view trimmed(string_view s) {
    for (;;) {
        if (!s.empty() && isSpace(s.front())) {
            s.remove_prefix(1);
        } else if (s.starts_with("\u00A0")) {
            s.remove_prefix(2);
        } else if (!s.empty() && isSpace(s.back())) {
            s.remove_suffix(1);
        } else if (s.ends_with("\u00A0")) {
            s.remove_suffix(2);
        } else {
            return s;
        }
    }
}

struct TextLine {
    int number;
    string_view text;
};

enum Separation { BY_TAB, BY_SEMICOLON, BY_COMMA, BY_SPACES };

// Decides how the text's cells are separated (see the contract), looking outside quotes.
static Separation separationOf(const std::vector<TextLine> &lines) {
    bool semicolon = false, comma = false, bareSpace = false;
    for (const TextLine &line : lines) {
        const string_view s = line.text;
        // A line with no quote and no space is only looked through for its separators.
        if (s.find_first_of("\" \t\f\v") == string_view::npos) {
            semicolon = semicolon || s.find(';') != string_view::npos;
            comma = comma || s.find(',') != string_view::npos;
            continue;
        }
        bool quoted = false;
        char before = 0; // the last character outside spaces
        size_t spaces = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '"') {
                quoted = !quoted;
            }
            if (quoted) {
                before = c;
                spaces = 0;
                continue;
            }
            if (c == '\t') {
                return BY_TAB; // whatever the other lines hold
            }
            if (isSpace(c)) {
                ++spaces;
                continue;
            }
            semicolon = semicolon || c == ';';
            comma = comma || c == ',';
            // Between two words ("x drawn", "next p") a space separates no numbers.
            if (spaces && before && before != ',' && c != ',' &&
                !(isLetter(before) && isLetter(c))) {
                bareSpace = true;
            }
            before = c;
            spaces = 0;
        }
    }
    if (semicolon) {
        return BY_SEMICOLON;
    }
    if (comma && !bareSpace) {
        return BY_COMMA;
    }
    return BY_SPACES;
}

// A line's cells as text: the first `keep` of them (cells[0..kept)), and how many there
// were. A cell is a view of its line, or of its `unquoted` text where it was quoted; both
// are made once, `keep` long, and reused from row to row.
struct RawRow {
    int line;
    std::vector<string_view> cells;
    std::vector<std::string> unquoted;
    size_t kept, count;
    bool openQuote;
};

static void startRow(RawRow &row, const TextLine &line, size_t keep) {
    row.line = line.number;
    row.kept = row.count = 0;
    row.openQuote = false;
    if (row.cells.size() < keep) {
        row.cells.resize(keep);
        row.unquoted.resize(keep);
    }
}

// The next cell's place in `cells`, or -1 past the `keep` kept.
static int nextCell(RawRow &row, size_t keep) {
    ++row.count;
    if (row.kept >= keep) {
        return -1;
    }
    row.cells[row.kept] = string_view();
    return int(row.kept++);
}

// A line's cells split at `separator`, RFC 4180's quotes undone. A quote opens a cell only at
// its start; text after a closing quote stays in the cell.
static void splitSeparated(const TextLine &line, char separator, size_t keep, RawRow &row) {
    startRow(row, line, keep);
    const string_view s = line.text;
    size_t i = 0;
    for (;;) {
        const int cell = nextCell(row, keep);
        std::string *unquoted = nullptr;
        size_t start = i;
        while (start < s.size() && s[start] == ' ') {
            ++start;
        }
        if (start < s.size() && s[start] == '"') {
            if (cell >= 0) {
                unquoted = &row.unquoted[size_t(cell)];
                unquoted->clear();
            }
            i = start + 1;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        if (unquoted) {
                            *unquoted += '"';
                        }
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (unquoted) {
                    *unquoted += s[i];
                }
                ++i;
            }
            row.openQuote = row.openQuote || !closed;
            start = i;
        } else {
            start = i;
        }
        const size_t end = s.find(separator, start);
        i = end == string_view::npos ? s.size() : end;
        // Text after a closing quote stays in the cell.
        if (unquoted) {
            unquoted->append(s.substr(start, i - start));
            row.cells[size_t(cell)] = *unquoted;
        } else if (cell >= 0) {
            row.cells[size_t(cell)] = s.substr(start, i - start);
        }
        if (i >= s.size()) {
            return;
        }
        ++i; // past the separator
    }
}

static void splitSpaces(const TextLine &line, size_t keep, RawRow &row) {
    startRow(row, line, keep);
    const string_view s = line.text;
    size_t i = 0;
    for (;;) {
        while (i < s.size() && isSpace(s[i])) {
            ++i;
        }
        if (i >= s.size()) {
            return;
        }
        const size_t start = i;
        while (i < s.size() && !isSpace(s[i])) {
            ++i;
        }
        const int cell = nextCell(row, keep);
        if (cell >= 0) {
            row.cells[size_t(cell)] = s.substr(start, i - start);
        }
    }
}

enum NumberRead { READ_BLANK, READ_NUMBER, NOT_NUMBER, NOT_QUARTER, TOO_LARGE, POINT, COMMA };

// Reads a trimmed cell as a number (see the contract's forms) into value4.
static NumberRead readNumber(string_view s, bool decimalComma, int64_t &value4) {
    if (s.empty() || s == "-" || s == "\u2212" || s == "\u2013" || s == "\u2014") {
        return READ_BLANK;
    }
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    } else if (s.starts_with("\u2212") || s.starts_with("\u2013")) {
        negative = true;
        s.remove_prefix(3);
    }
    // The digits at the front of s, taken off it; false past MAGNITUDE_MAX.
    const auto digits = [](string_view &s, uint64_t &value, size_t &count) {
        value = 0;
        count = 0;
        bool small = true;
        while (count < s.size() && s[count] >= '0' && s[count] <= '9') {
            if (small) {
                value = 10 * value + uint64_t(s[count] - '0');
                small = value <= MAGNITUDE_MAX;
            }
            ++count;
        }
        s.remove_prefix(count);
        return small;
    };
    uint64_t whole;
    size_t wholeDigits;
    bool small = digits(s, whole, wholeDigits);
    uint64_t quarters = 0;
    if (s.empty()) {
        if (wholeDigits == 0) {
            return NOT_NUMBER;
        }
    } else if (s[0] == '.' || s[0] == ',') {
        const char mark = s[0];
        s.remove_prefix(1);
        size_t count = 0;
        while (count < s.size() && s[count] >= '0' && s[count] <= '9') {
            ++count;
        }
        if (count == 0 || count != s.size()) {
            return NOT_NUMBER;
        }
        if (mark == (decimalComma ? '.' : ',')) {
            return mark == '.' ? POINT : COMMA;
        }
        while (!s.empty() && s.back() == '0') {
            s.remove_suffix(1);
        }
        if (s.empty() || s == "25" || s == "5" || s == "75") {
            quarters = s.empty() ? 0 : s == "25" ? 1 : s == "5" ? 2 : 3;
        } else {
            return NOT_QUARTER;
        }
    } else if (s[0] == '/') {
        s.remove_prefix(1);
        uint64_t denominator;
        size_t count;
        const bool smallDenominator = digits(s, denominator, count);
        if (wholeDigits == 0 || count == 0 || !s.empty() || (smallDenominator && !denominator)) {
            return NOT_NUMBER;
        }
        if (!small || !smallDenominator) {
            return whole == 0 && small ? READ_NUMBER : TOO_LARGE;
        }
        if (4 * whole % denominator != 0) {
            return NOT_QUARTER;
        }
        const int64_t magnitude = int64_t(4 * whole / denominator);
        value4 = negative ? -magnitude : magnitude;
        return READ_NUMBER;
    } else if (s == "\u00BC" || s == "\u00BD" || s == "\u00BE") {
        quarters = s == "\u00BC" ? 1 : s == "\u00BD" ? 2 : 3;
    } else {
        return NOT_NUMBER;
    }
    if (!small) {
        return TOO_LARGE;
    }
    const int64_t magnitude = int64_t(4 * whole + quarters);
    value4 = negative ? -magnitude : magnitude;
    return READ_NUMBER;
}

enum ColumnKind { COLUMN_K, COLUMN_P, COLUMN_COORDINATE, COLUMN_REGION, COLUMN_EXTRA };

static ColumnKind kindOf(const std::string &column) {
    if (column == "k") {
        return COLUMN_K;
    }
    if (column == "p") {
        return COLUMN_P;
    }
    if (column == "region") {
        return COLUMN_REGION;
    }
    return COLUMN_COORDINATE;
}

static bool equalsWord(string_view s, const char *word) {
    size_t i = 0;
    for (; i < s.size() && word[i]; ++i) {
        const char c = s[i] >= 'A' && s[i] <= 'Z' ? char(s[i] - 'A' + 'a') : s[i];
        if (c != word[i]) {
            return false;
        }
    }
    return i == s.size() && !word[i];
}

// Text kept as typed, cut at a character's end after LONGEST_TEXT bytes.
static std::string keptText(string_view s) {
    if (s.size() <= LONGEST_TEXT) {
        return std::string(s);
    }
    size_t end = LONGEST_TEXT;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(s.substr(0, end)) + "\u2026";
}

static std::string rangeNote(int64_t low, int64_t high) {
    return "over the range: " + integerText(low, "\u2212") + " to " + integerText(high, "\u2212");
}

// The notes on a number past its column's range, made once: a cell's note is a view of them.
static string_view rangeNoteOf(ColumnKind kind, bool curve) {
    static const std::string K_RANGE = rangeNote(0, K_MAX);
    static const std::string LINE_RANGE = rangeNote(COORDINATE_MIN, COORDINATE_MAX);
    static const std::string CURVE_RANGE = rangeNote(-CURVE_OFFSET_MAX, CURVE_OFFSET_MAX);
    return kind == COLUMN_K ? K_RANGE : curve ? CURVE_RANGE : LINE_RANGE;
}

// One cell read as its column's kind, into `cell`.
static void readCell(string_view raw, ColumnKind kind, bool curve, bool decimalComma,
                     LearnerCell &cell) {
    const string_view s = trimmed(raw);
    cell.text = keptText(s);
    cell.blank = cell.readable = false;
    cell.value4 = 0;
    cell.note = "";
    if (kind == COLUMN_REGION && equalsWord(s, "closing")) {
        cell.readable = true;
        cell.value4 = ELLIPSE_CLOSING_RUN;
        return;
    }
    int64_t value4 = 0;
    const NumberRead read = readNumber(s, decimalComma, value4);
    switch (read) {
    case READ_BLANK:
        cell.blank = true;
        return;
    case NOT_NUMBER:
        cell.note = kind == COLUMN_REGION ? "not a region: 1, 2 or closing" : "not a number";
        return;
    case NOT_QUARTER:
        cell.note = kind == COLUMN_P
                        ? "not a quarter: p is a whole number or ends in .25, .5 or .75"
                        : "not a whole number";
        return;
    case TOO_LARGE:
        cell.note = "over the range";
        return;
    case POINT:
        cell.note = "a point in a number: the decimal mark here is a comma";
        return;
    case COMMA:
        cell.note = "a comma in a number: the decimal mark here is a point";
        return;
    case READ_NUMBER:
        break;
    }
    if (kind != COLUMN_P && kind != COLUMN_EXTRA && value4 % 4 != 0) {
        cell.note = kind == COLUMN_REGION ? "not a region: 1, 2 or closing" : "not a whole number";
        return;
    }
    const int64_t value = value4 / 4;
    switch (kind) {
    case COLUMN_K:
        if (value < 0) {
            cell.note = "not a step: k counts from 0";
        } else if (value > K_MAX) {
            cell.note = rangeNoteOf(kind, curve);
        }
        break;
    case COLUMN_COORDINATE: {
        const int64_t low = curve ? -CURVE_OFFSET_MAX : COORDINATE_MIN;
        const int64_t high = curve ? CURVE_OFFSET_MAX : COORDINATE_MAX;
        if (value < low || value > high) {
            cell.note = rangeNoteOf(kind, curve);
        }
        break;
    }
    case COLUMN_REGION:
        if (value < 1 || value > 3) {
            cell.note = "not a region: 1, 2 or closing";
        } else {
            value4 = value;
        }
        break;
    case COLUMN_P:
    case COLUMN_EXTRA:
        break;
    }
    cell.readable = cell.note.empty();
    cell.value4 = cell.readable ? value4 : 0;
}

// The case's column a header cell names, or -1: "p", "P", "p_k", "pₖ", "pk", "xk+1", "x drawn".
static int namedColumn(string_view raw, const std::vector<std::string> &columns) {
    std::string name;
    const string_view s = trimmed(raw);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (s.substr(i).starts_with("\u2096")) { // the subscript k
            name += 'k';
            i += 2;
        } else if (c >= 'A' && c <= 'Z') {
            name += char(c - 'A' + 'a');
        } else if (c != ' ' && c != '_' && c != '{' && c != '}') {
            name += c;
        }
    }
    for (const char *suffix : {"k+1", "k"}) {
        const string_view n = name;
        if (n.size() == 1 + std::char_traits<char>::length(suffix) && n.ends_with(suffix) &&
            (n[0] == 'p' || n[0] == 'x' || n[0] == 'y')) {
            name.resize(1);
        }
    }
    if (name == "xdrawn") {
        name = "x drawn";
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == name) {
            return int(i);
        }
    }
    return -1;
}

static void addNote(std::string &notes, const std::string &note) {
    notes += notes.empty() ? "" : "; ";
    notes += note;
}

static std::string cellCount(const char *what, size_t count, size_t of) {
    return std::string(what) + ": " + std::to_string(count) + " of " + std::to_string(of);
}

bool readLearnerTable(const char *text, size_t size, const TraceSetup &setup, bool decimalComma,
                      LearnerTable &table, std::string &error) {
    table = LearnerTable{};
    table.columns = learnerColumns(setup);
    error.clear();
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        text += 3;
        size -= 3;
        bytes += 3;
    }
    if (!checkText(bytes, size, error)) {
        return false;
    }
    std::vector<TextLine> lines;
    int number = 1;
    for (size_t i = 0; i <= size;) {
        size_t end = i;
        while (end < size && text[end] != '\n' && text[end] != '\r') {
            ++end;
        }
        const string_view line(text + i, end - i);
        if (!trimmed(line).empty()) {
            lines.push_back({number, line});
        }
        if (lines.size() > MOST_ROWS + 1) { // the rows and a header's line
            break;
        }
        if (end >= size) {
            break;
        }
        i = end + (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1);
        ++number;
    }
    if (lines.size() > MOST_ROWS + 1) {
        error = lineError(lines[MOST_ROWS + 1].number,
                          "more than 150000 rows: longer than any case's table");
        return false;
    }
    if (lines.empty()) {
        error = size ? "no rows: only blank lines" : "no rows: the text is empty";
        return false;
    }

    const Separation separation = separationOf(lines);
    static const char SEPARATORS[] = {'\t', ';', ','};
    const auto split = [&](const TextLine &line, size_t keep, RawRow &row) {
        if (separation == BY_SPACES) {
            splitSpaces(line, keep, row);
        } else {
            splitSeparated(line, SEPARATORS[separation], keep, row);
        }
    };

    // Where each of the learner's columns goes among the case's: the case's own order unless
    // a header row names them.
    std::vector<int> place(table.columns.size());
    for (size_t i = 0; i < place.size(); ++i) {
        place[i] = int(i);
    }
    size_t first = 0;
    RawRow head{};
    split(lines[0], MOST_HEADINGS, head);
    head.cells.resize(head.kept);
    bool header = false, anyNumber = false;
    for (const string_view cell : head.cells) {
        int64_t value4;
        const NumberRead read = readNumber(trimmed(cell), decimalComma, value4);
        anyNumber = anyNumber || (read != READ_BLANK && read != NOT_NUMBER);
        header = header || namedColumn(cell, table.columns) >= 0;
    }
    std::vector<std::string> extraNames;
    if (header && !anyNumber) {
        first = 1;
        place.assign(head.cells.size(), -1);
        std::vector<bool> named(table.columns.size(), false);
        for (size_t i = 0; i < head.cells.size(); ++i) {
            const int column = namedColumn(head.cells[i], table.columns);
            if (column >= 0 && !named[size_t(column)]) {
                named[size_t(column)] = true;
                place[i] = column;
            } else if (!trimmed(head.cells[i]).empty()) {
                extraNames.push_back(keptText(trimmed(head.cells[i])));
            }
        }
        std::string missing;
        for (size_t i = 0; i < named.size(); ++i) {
            if (!named[i]) {
                missing += (missing.empty() ? "" : ", ") + table.columns[i];
            }
        }
        if (!missing.empty()) {
            addNote(table.note, "the header row has no column " + missing + ": read as blank");
        }
        if (!extraNames.empty()) {
            std::string names;
            for (const std::string &name : extraNames) {
                names += (names.empty() ? "" : ", ") + name;
            }
            addNote(table.note, "not checked: the column" +
                                    std::string(extraNames.size() > 1 ? "s " : " ") + names);
        }
        if (first == lines.size()) {
            addNote(table.note, "a header row and no rows under it");
        }
    }

    const bool curve = setup.path == PATH_CIRCLE || setup.path == PATH_ELLIPSE;
    const size_t expected = place.size(); // the cells a row should have
    std::vector<ColumnKind> kinds;
    for (const std::string &column : table.columns) {
        kinds.push_back(kindOf(column));
    }
    RawRow raw{};
    table.rows.reserve(lines.size() - first);
    for (size_t r = first; r < lines.size(); ++r) {
        split(lines[r], expected + EXTRA_CELLS_KEPT, raw);
        LearnerRow row{raw.line, {}, ""};
        size_t shift = 0;
        if (r == first && raw.count + 2 == expected) {
            shift = 2; // the start row, without k and p
        } else if (raw.count < expected) {
            addNote(row.note, cellCount("too few cells", raw.count, expected));
        } else if (raw.count > expected) {
            addNote(row.note, cellCount("too many cells", raw.count, expected));
        }
        if (raw.openQuote) {
            addNote(row.note, "a quote is not closed");
        }
        // The row's cells made once: the case's columns, blank until read, then those past
        // them in their order.
        size_t extras = 0;
        for (size_t i = 0; i < raw.kept; ++i) {
            extras += i + shift >= place.size() || place[i + shift] < 0;
        }
        row.cells.assign(table.columns.size() + extras, LearnerCell{"", true, false, 0, ""});
        size_t extra = table.columns.size();
        for (size_t i = 0; i < raw.kept; ++i) {
            const size_t at = i + shift;
            const int column = at < place.size() ? place[at] : -1;
            if (column >= 0) {
                readCell(raw.cells[i], kinds[size_t(column)], curve, decimalComma,
                         row.cells[size_t(column)]);
            } else {
                const string_view text = trimmed(raw.cells[i]);
                row.cells[extra++] = LearnerCell{keptText(text), text.empty(), false, 0, ""};
            }
        }
        table.rows.push_back(std::move(row));
    }
    return true;
}
