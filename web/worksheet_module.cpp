// The worksheets' side of steps.html's module: the practice case of a seed and a worksheet's
// sheets and keys, every word and cell from steps/worksheet.h, so the page lays them out and
// works out none of them.
//
// Contract
//   worksheetPractice(seed): JSON {"shape": "line" | "circle" | "ellipse", "args": [4
//   integers], "dashed": bool}, the practice case of a 32-bit seed (a negative int is read
//   as the seed of its 32 bits).
//
//   worksheetInput(size): room for `size` bytes of UTF-8 (and a NUL after them) that the page
//   fills before worksheetMake reads them: four lines, the address's mix, octants, size and
//   student values as given ("" for none), then any more lines a pasted list of students,
//   one name a line.
//
//   worksheetMake(seed, count, convention): JSON, {"error": one line} for a mix or count the
//   sheet cannot take, else {"sheets": [...]}: one sheet, or with a pasted list one per name
//   in it, under the convention of that identifier (the programs' own for "own", an unknown
//   one or none; steps/worksheet.h says what follows it), each
//     "title", "keyTitle": "Worksheet: 4 cases from seed 7[, for Ann]", "Answer key: ...";
//     "address", "keyAddress": the fragments (without '#') of the sheet and of its key;
//     "mix": the mix in words; "howTo": the paragraphs the sheet opens with; "keyHowTo";
//     "fillIn": what the sheet says under each case's givens; "convention": what the sheet
//     says of the convention it follows, "" for the programs' own;
//     "cases": [{"title", "givens", "command", "headings": [...], "sheet": rows, "key": rows,
//     "keyNote"}], rows being arrays of plain ASCII cells ('-' for minus).
//   The text answers stay valid until the next call of these.

#include "module_json.h"
#include "steps/worksheet.h"

#include <cstdint>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

static std::string input, answer;

static std::string rows(const std::vector<std::vector<std::string>> &cells) {
    std::string json = "[";
    for (size_t i = 0; i < cells.size(); ++i) {
        json += (i ? ", " : "") + jsonTextList(cells[i]);
    }
    return json + ']';
}

static const char *const SHAPE_NAMES[] = {"line", "circle", "ellipse"};

static std::string sheetJson(uint32_t seed, int count, const WorksheetMix &mix,
                             const std::string &student, StepRule convention) {
    const std::vector<PracticeCase> cases = worksheetCases(seed, count, mix, student);
    const int made = int(cases.size());
    std::string json =
        "{\"title\": " + jsonText(worksheetTitle(seed, made, student, false)) +
        ", \"keyTitle\": " + jsonText(worksheetTitle(seed, made, student, true)) +
        ", \"address\": " + jsonText(worksheetAddress(seed, count, mix, student, false)) +
        ", \"keyAddress\": " + jsonText(worksheetAddress(seed, count, mix, student, true)) +
        ", \"mix\": " + jsonText(mixText(mix)) +
        ", \"howTo\": " + jsonTextList(worksheetHowTo(cases)) +
        ", \"keyHowTo\": " + jsonText(keyHowTo()) + ", \"fillIn\": " + jsonText(fillIn()) +
        ", \"convention\": " + jsonText(worksheetConvention(convention)) + ", \"cases\": [";
    for (int n = 0; n < made; ++n) {
        const SheetCase sheet = sheetCase(cases[size_t(n)], n + 1, convention);
        const PracticeCase &c = sheet.shown;
        json += std::string(n ? ", " : "") + "{\"shape\": " + jsonText(SHAPE_NAMES[c.shape]) +
                ", \"args\": [" + std::to_string(c.args[0]) + ", " + std::to_string(c.args[1]) +
                ", " + std::to_string(c.args[2]) + ", " + std::to_string(c.args[3]) +
                "], \"dashed\": " + (c.dashed ? "true" : "false") +
                ", \"title\": " + jsonText(sheet.title) +
                ", \"givens\": " + jsonText(sheet.givens) +
                ", \"command\": " + jsonText(sheet.command) +
                ", \"headings\": " + jsonTextList(sheet.headings) +
                ", \"sheet\": " + rows(sheet.sheetRows) + ", \"key\": " + rows(sheet.keyRows) +
                ", \"keyNote\": " + jsonText(sheet.keyNote) + "}";
    }
    return json + "]}";
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char *worksheetPractice(int seed) {
    const PracticeCase c = practiceCase(static_cast<uint32_t>(seed));
    answer = "{\"shape\": " + jsonText(SHAPE_NAMES[c.shape]) + ", \"args\": [" +
             std::to_string(c.args[0]) + ", " + std::to_string(c.args[1]) + ", " +
             std::to_string(c.args[2]) + ", " + std::to_string(c.args[3]) + "], \"dashed\": false}";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE char *worksheetInput(int size) {
    input.assign(size_t(size > 0 ? size : 0), '\0');
    return &input[0];
}

EMSCRIPTEN_KEEPALIVE const char *worksheetMake(int seed, int count, const char *conventionId) {
    const RuleInfo *info = conventionId ? findRule(conventionId) : nullptr;
    const StepRule convention = info && info->convention ? info->rule : RULE_OWN;
    // The four address values, then the pasted names.
    std::vector<std::string> values;
    size_t from = 0;
    const std::string text = input.c_str();
    while (values.size() < 4) {
        const size_t end = text.find('\n', from);
        values.push_back(text.substr(from, end == std::string::npos ? end : end - from));
        from = end == std::string::npos ? text.size() : end + 1;
    }
    WorksheetMix mix;
    std::string error;
    if (count < WORKSHEET_MIN_CASES || count > WORKSHEET_MAX_CASES) {
        error = "a worksheet has 1 to 24 cases, not " + std::to_string(count);
    } else {
        readMix(values[0], values[1], values[2], mix, error);
    }
    if (!error.empty()) {
        answer = "{\"error\": " + jsonText(error) + "}";
        return answer.c_str();
    }
    const std::vector<std::string> students = readStudents(text.substr(from));
    const uint32_t sheetSeed = static_cast<uint32_t>(seed);
    answer = "{\"sheets\": [";
    if (students.empty()) {
        answer += sheetJson(sheetSeed, count, mix, values[3], convention);
    }
    for (size_t i = 0; i < students.size(); ++i) {
        answer += (i ? ", " : "") + sheetJson(sheetSeed, count, mix, students[i], convention);
    }
    answer += "]}";
    return answer.c_str();
}

} // extern "C"
