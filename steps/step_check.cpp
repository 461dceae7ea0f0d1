// The checker: the rule's table made once, each learner row matched to its row by k, every
// cell compared, then each row that is not right tried against the other rules' tables (each
// run once, from the start) and against the row each rule gives after the learner's own
// previous row.

#include "steps/step_check.h"

#include "steps/number_text.h"
#include "steps/step_parts.h"

#include <algorithm>
#include <cstdint>

static_assert(RULE_COUNT <= 64, "a row's rules are kept as bits of a 64-bit mask");

// What a learner's column holds.
enum Field { FIELD_K, FIELD_P, FIELD_X, FIELD_Y, FIELD_X_DRAWN, FIELD_REGION, FIELD_NONE };

static Field fieldOf(const std::string &column) {
    if (column == "k") {
        return FIELD_K;
    }
    if (column == "p") {
        return FIELD_P;
    }
    if (column == "x") {
        return FIELD_X;
    }
    if (column == "y") {
        return FIELD_Y;
    }
    if (column == "x drawn") {
        return FIELD_X_DRAWN;
    }
    return column == "region" ? FIELD_REGION : FIELD_NONE;
}

// A column's name as the sentences write it.
static const char *fieldName(Field field) {
    static const char *const NAMES[] = {"k", "p", "x", "y", "x drawn", "region", ""};
    return NAMES[field];
}

static WorkedRow workedOf(const TraceSetup &setup, const TraceStep &step) {
    WorkedRow row;
    row.start = step.kind == STEP_START;
    row.k = step.k;
    row.hasP = isDecided(step);
    row.p4 = row.hasP ? step.value4 : 0;
    row.x = step.at.x;
    row.y = step.at.y;
    row.xDrawn =
        isDashedLine(setup) && step.pointCount ? static_cast<int>(step.points[0].x) : step.at.x;
    row.region = step.region;
    return row;
}

// A cell of a worked row as the learner would write it: blank, or four times its number (a
// region as 1, 2 or 3).
static bool expectedCell(const WorkedRow &row, Field field, int64_t &value4) {
    switch (field) {
    case FIELD_K:
        value4 = 4 * row.k;
        return !row.start;
    case FIELD_P:
        value4 = row.p4;
        return row.hasP;
    case FIELD_X:
        value4 = 4 * int64_t(row.x);
        return true;
    case FIELD_Y:
        value4 = 4 * int64_t(row.y);
        return true;
    case FIELD_X_DRAWN:
        value4 = 4 * int64_t(row.xDrawn);
        return true;
    case FIELD_REGION:
        value4 = row.region;
        return row.region != NO_REGION;
    case FIELD_NONE:
        break;
    }
    return false;
}

// Whether two worked rows are the same row of the case's table.
static bool sameWorked(const TraceSetup &setup, const WorkedRow &a, const WorkedRow &b) {
    return a.start == b.start && a.k == b.k && a.hasP == b.hasP && (!a.hasP || a.p4 == b.p4) &&
           a.x == b.x && a.y == b.y && (!isDashedLine(setup) || a.xDrawn == b.xDrawn) &&
           a.region == b.region;
}

static CellMark markOf(const LearnerCell &cell, const WorkedRow &row, Field field) {
    int64_t value4 = 0;
    const bool has = expectedCell(row, field, value4);
    if (cell.blank) {
        return has ? MARK_BLANK : MARK_RIGHT;
    }
    if (!cell.readable) {
        return MARK_UNREAD;
    }
    return has && cell.value4 == value4 ? MARK_RIGHT : MARK_WRONG;
}

// Whether every cell of the case's columns equals the worked row's.
static bool sameRow(const std::vector<Field> &fields, const LearnerRow &learner,
                    const WorkedRow &row) {
    for (size_t i = 0; i < fields.size() && i < learner.cells.size(); ++i) {
        if (fields[i] != FIELD_NONE && markOf(learner.cells[i], row, fields[i]) != MARK_RIGHT) {
            return false;
        }
    }
    return true;
}

static const LearnerCell *cellOf(const std::vector<Field> &fields, const LearnerRow &row,
                                 Field field) {
    for (size_t i = 0; i < fields.size() && i < row.cells.size(); ++i) {
        if (fields[i] == field) {
            return &row.cells[i];
        }
    }
    return nullptr;
}

// What the checker knows of one learner row beside its marks.
struct RowState {
    int64_t index;    // in the rule's table (the start is 0 where there is one)
    bool first;       // the first learner row of its index
    bool usable;      // read as a worked row, for the row after it
    WorkedRow worked; // the learner's row as the loop would pick it up
    bool hasGivenOwn; // givenOwn is the rule's row after the learner's previous row
    WorkedRow givenOwn;
    uint64_t fromStart;  // rules whose own table has this row and every learner row before
    uint64_t fromPrev;   // rules that give this row after the learner's previous row
    WorkedRow startPrev; // the first such rule's row before it, for its sentence
};

// The learner's row as a worked row at `index` of the rule's table; false where a cell the
// loop would pick up is blank or unreadable.
static bool learnerWorked(const TraceSetup &setup, const std::vector<Field> &fields,
                          const LearnerRow &row, int64_t index, bool hasStart, bool wantsP,
                          WorkedRow &worked) {
    worked = WorkedRow();
    worked.start = hasStart && index == 0;
    worked.k = worked.start ? -1 : index - (hasStart ? 1 : 0);
    const auto read = [&](Field field, int64_t &value4) {
        const LearnerCell *cell = cellOf(fields, row, field);
        if (!cell || !cell->readable) {
            return false;
        }
        value4 = cell->value4;
        return true;
    };
    int64_t x4 = 0, y4 = 0, p4 = 0, drawn4 = 0, region = 0;
    if (!read(FIELD_X, x4) || !read(FIELD_Y, y4)) {
        return false;
    }
    worked.x = static_cast<int>(x4 / 4);
    worked.y = static_cast<int>(y4 / 4);
    worked.xDrawn = read(FIELD_X_DRAWN, drawn4) ? static_cast<int>(drawn4 / 4) : worked.x;
    if (!worked.start) {
        worked.hasP = read(FIELD_P, p4);
        worked.p4 = p4;
        if (wantsP && !worked.hasP) {
            return false;
        }
        if (setup.path == PATH_ELLIPSE) {
            if (!read(FIELD_REGION, region)) {
                return false;
            }
            worked.region = static_cast<TraceRegion>(region);
        }
    }
    return true;
}

// Sentences

// "k = 3, p = −2, (23, 12)", with the region and the dashed line's drawn x where the case has
// them; the start as "the start, (20, 10)". The classic circle's value is d, as its table
// heads it.
static std::string rowWords(const TraceSetup &setup, StepRule convention, const WorkedRow &row) {
    if (row.start) {
        return "the start, " + point({row.x, row.y});
    }
    std::string text = "k = " + number(row.k) + ", ";
    if (row.hasP) {
        text += std::string(convention == RULE_THREE_MINUS_2R ? "d" : "p") + " = " +
                quarterText(row.p4, MINUS) + ", ";
    }
    text += point({row.x, row.y});
    if (isDashedLine(setup)) {
        text += " drawn at x = " + number(row.xDrawn);
    }
    if (row.region == ELLIPSE_CLOSING_RUN) {
        text += ", the closing run";
    } else if (row.region != NO_REGION) {
        text += ", region " + number(row.region);
    }
    return text;
}

static bool endsWithStop(const std::string &text) { return !text.empty() && text.back() == '.'; }

static std::string sentenceEnd(std::string text) { return endsWithStop(text) ? text : text + "."; }

// The named rule's own words for the row it gives after `previous`: a convention's say too
// that the table (or the answer) follows it, and that declared it checks as right; the
// programs' own rule, that it is not the declared convention.
static std::string ruleWords(StepRule rule, StepRule declared, const TraceSetup &setup,
                             const WorkedRow &previous, const WorkedRow &row, bool practice) {
    const RuleInfo &info = ruleInfo(rule);
    const std::string whose = practice ? "your answer" : "your table";
    if (rule == RULE_OWN) {
        return std::string(practice ? "Your answer" : "This row") + " follows " + info.brief +
               ", not the declared convention " + ruleInfo(declared).id + ".";
    }
    std::string said = ruleSentence(rule, setup, previous, row);
    if (!info.convention) {
        return sentenceEnd(said);
    }
    if (!said.empty() && said.back() == '.') {
        said.pop_back();
    }
    return said + (said.empty() ? "Y" + whose.substr(1) : "; " + whose) + " follows the " +
           info.id + " convention (" + info.brief + "): declare it and " +
           (practice ? "practice follows it." : "the table checks as right.");
}

static int ruleCount(uint64_t rules) {
    int count = 0;
    for (; rules; rules &= rules - 1) {
        ++count;
    }
    return count;
}

// Rule names joined: "tie-straight (…) and start-unscaled (…)".
static std::string ruleList(uint64_t rules) {
    std::string text;
    int count = 0;
    const int total = ruleCount(rules);
    for (int r = 0; r < RULE_COUNT; ++r) {
        if (rules >> r & 1) {
            const RuleInfo &info = ruleInfo(static_cast<StepRule>(r));
            ++count;
            text += count == 1 ? "" : count == total ? " and " : ", ";
            text += std::string(info.id) + " (" + info.brief + ")";
        }
    }
    return text;
}

static int firstRule(uint64_t rules) {
    for (int r = 0; r < RULE_COUNT; ++r) {
        if (rules >> r & 1) {
            return r;
        }
    }
    return -1;
}

// The page's words for the case

// Rules worth naming for a case: those that apply to it, less the declared one.
static uint64_t candidateRules(const TraceSetup &setup, StepRule convention) {
    uint64_t rules = 0;
    for (int r = 0; r < RULE_COUNT; ++r) {
        const StepRule rule = static_cast<StepRule>(r);
        if (rule != convention && ruleAppliesTo(rule, setup) && (isLine(setup) || isCurve(setup))) {
            rules |= uint64_t(1) << r;
        }
    }
    return rules;
}

// A rule's table walked once, each row handed to `onRow` with its index.
template <typename OnRow>
static void walkRule(StepRule rule, const TraceSetup &setup, OnRow onRow) {
    struct Context {
        const TraceSetup *setup;
        OnRow *onRow;
        int64_t index;
    } context = {&setup, &onRow, 0};
    const TraceSink sink = {[](void *, const TraceSetup &) {},
                            [](void *c, const TraceStep &step) {
                                Context &context = *static_cast<Context *>(c);
                                (*context.onRow)(context.index++, step);
                            },
                            &context};
    traceByRule(rule, setup, sink);
}

// The parts of a check, in order

struct Check {
    int outOfOrder; // rows whose k comes before the row above's
    const TraceSetup &setup;
    StepRule convention;
    const LearnerTable &table;
    std::vector<Field> fields;
    std::vector<WorkedRow> steps; // the rule's table
    // The step sentences the rows' words need, by index in the table, sorted: made by one
    // more walk of the rule's loop once the rows are known, so no step is kept.
    std::vector<int64_t> explained;
    std::vector<std::string> explanations;
    bool hasStart;
    std::vector<RowState> state; // one per learner row
    std::vector<int> firstAt;    // the first learner row of each index, -1 for none
    CheckReport report;
};

static void makeTable(Check &check) {
    walkRule(check.convention, check.setup, [&](int64_t, const TraceStep &step) {
        check.steps.push_back(workedOf(check.setup, step));
    });
    check.hasStart = !check.steps.empty() && check.steps[0].start;
}

// Each row's index in the rule's table: by its k, or the one after the row before it.
static void matchRows(Check &check) {
    const std::vector<LearnerRow> &rows = check.table.rows;
    const int64_t n = static_cast<int64_t>(check.steps.size());
    check.firstAt.assign(size_t(n) + rows.size() + 2, -1);
    check.state.reserve(rows.size());
    int64_t previous = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LearnerCell *k = cellOf(check.fields, rows[i], FIELD_K);
        int64_t index = previous + 1;
        if (k && k->readable) {
            index = k->value4 / 4 + (check.hasStart ? 1 : 0);
        }
        RowState state = {};
        state.index = index;
        if (index < int64_t(check.firstAt.size()) && check.firstAt[size_t(index)] < 0) {
            check.firstAt[size_t(index)] = static_cast<int>(i);
            state.first = true;
        }
        const bool wantsP = index < n && check.steps[size_t(index)].hasP;
        state.usable = learnerWorked(check.setup, check.fields, rows[i], index, check.hasStart,
                                     wantsP, state.worked);
        check.state.push_back(state);
        previous = index;
    }
}

static const RowState *previousOf(const Check &check, const RowState &state) {
    if (state.index < 1 || state.index > int64_t(check.firstAt.size())) {
        return nullptr;
    }
    const int at = check.firstAt[size_t(state.index - 1)];
    return at < 0 ? nullptr : &check.state[size_t(at)];
}

static void markRows(Check &check) {
    const std::vector<LearnerRow> &rows = check.table.rows;
    const size_t n = check.steps.size();
    check.report.rows.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        RowState &state = check.state[i];
        CheckedRow checked;
        checked.line = rows[i].line;
        checked.marks.reserve(rows[i].cells.size());
        const bool inTable = state.index < int64_t(n);
        static const WorkedRow NONE;
        const WorkedRow &expected = inTable ? check.steps[size_t(state.index)] : NONE;
        bool right = inTable && state.first;
        for (size_t c = 0; c < rows[i].cells.size(); ++c) {
            const LearnerCell &cell = rows[i].cells[c];
            CellMark mark = MARK_UNREAD;
            if (c < check.fields.size() && check.fields[c] != FIELD_NONE) {
                if (inTable) {
                    mark = markOf(cell, expected, check.fields[c]);
                } else {
                    mark = cell.blank ? MARK_BLANK : cell.readable ? MARK_WRONG : MARK_UNREAD;
                }
                right = right && mark == MARK_RIGHT;
            }
            checked.marks.push_back(mark);
        }
        checked.right = right;
        // Credit carried forward: the rule's row after the learner's own.
        const RowState *previous = previousOf(check, state);
        if (!right && state.first && previous && previous->usable) {
            state.hasGivenOwn =
                nextWorkedRow(check.convention, check.setup, previous->worked, state.givenOwn);
        }
        checked.rightGivenOwn =
            right || (state.hasGivenOwn && sameRow(check.fields, rows[i], state.givenOwn));
        check.report.rows.push_back(std::move(checked));
    }
}

// Which other rules give each row that is not right: their tables from the start, each walked
// once, and their rows after the learner's previous row.
static void diagnose(Check &check) {
    const std::vector<LearnerRow> &rows = check.table.rows;
    // A row right given the learner's previous one names nothing: only the others are tried.
    bool anyWrong = false;
    for (const CheckedRow &row : check.report.rows) {
        anyWrong = anyWrong || !row.rightGivenOwn;
    }
    if (!anyWrong) {
        return;
    }
    const uint64_t candidates = candidateRules(check.setup, check.convention);
    // Where a convention is declared the programs' own rule is a candidate, and a mistake
    // that gives the row it gives names nothing more: its rows, for that.
    const bool ownCandidate = candidates & 1;
    std::vector<WorkedRow> ownRows;
    for (int r = 0; r < RULE_COUNT; ++r) {
        if (!(candidates >> r & 1)) {
            continue;
        }
        const StepRule rule = static_cast<StepRule>(r);
        WorkedRow before;
        // The rule's table must agree with every learner row from the start: a rule whose
        // row only happens to equal one of the learner's is not the one they ran.
        bool agrees = true;
        walkRule(rule, check.setup, [&](int64_t index, const TraceStep &step) {
            if (!agrees && rule != RULE_OWN) {
                return;
            }
            const WorkedRow worked = workedOf(check.setup, step);
            if (rule == RULE_OWN) {
                ownRows.push_back(worked);
            }
            const int at =
                agrees && index < int64_t(check.firstAt.size()) ? check.firstAt[size_t(index)] : -1;
            if (at >= 0) {
                agrees = sameRow(check.fields, rows[size_t(at)], worked);
                const bool asOwn = rule != RULE_OWN && index < int64_t(ownRows.size()) &&
                                   sameWorked(check.setup, ownRows[size_t(index)], worked);
                if (agrees && !check.report.rows[size_t(at)].rightGivenOwn && !asOwn) {
                    RowState &state = check.state[size_t(at)];
                    if (!state.fromStart) {
                        state.startPrev = before;
                    }
                    state.fromStart |= uint64_t(1) << r;
                }
            }
            before = worked;
        });
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        RowState &state = check.state[i];
        const CheckedRow &checked = check.report.rows[i];
        const RowState *previous = previousOf(check, state);
        if (checked.rightGivenOwn || !state.first || !previous || !previous->usable) {
            continue;
        }
        WorkedRow own;
        const bool hasOwn =
            ownCandidate && nextWorkedRow(RULE_OWN, check.setup, previous->worked, own);
        for (int r = 0; r < RULE_COUNT; ++r) {
            WorkedRow next;
            if (candidates >> r & 1 &&
                nextWorkedRow(static_cast<StepRule>(r), check.setup, previous->worked, next) &&
                sameRow(check.fields, rows[i], next) &&
                (r == RULE_OWN || !hasOwn || !sameWorked(check.setup, own, next))) {
                state.fromPrev |= uint64_t(1) << r;
            }
        }
    }
}

// The rules a row is said to follow: those whose own tables have it, the variant the whole
// table follows; else those that give it after the learner's previous row. A row right given
// that previous row follows the convention from there, and names nothing.
static uint64_t followsOf(const CheckedRow &checked, const RowState &state) {
    if (checked.rightGivenOwn) {
        return 0;
    }
    return state.fromStart ? state.fromStart : state.fromPrev;
}

// "The p cell is blank." and "The x cell could not be read: not a number.", for the row's
// sentence; "" for none.
static std::string cellTrouble(const Check &check, size_t i) {
    const LearnerRow &row = check.table.rows[i];
    const CheckedRow &checked = check.report.rows[i];
    std::vector<std::string> blank;
    std::string text;
    for (size_t c = 0; c < checked.marks.size() && c < check.fields.size(); ++c) {
        const std::string name = fieldName(check.fields[c]);
        if (checked.marks[c] == MARK_BLANK) {
            blank.push_back(name);
        } else if (checked.marks[c] == MARK_UNREAD && check.fields[c] != FIELD_NONE) {
            text +=
                "The " + name + " cell could not be read: " + std::string(row.cells[c].note) + ". ";
        }
    }
    if (!blank.empty()) {
        std::string names;
        for (size_t b = 0; b < blank.size(); ++b) {
            names += (b == 0 ? "" : b + 1 == blank.size() ? " and " : ", ") + blank[b];
        }
        text = "The " + names + (blank.size() == 1 ? " cell is" : " cells are") + " blank. " + text;
    }
    return text;
}

// Whether a row's words give the rule's step in its own words: where the learner's previous
// row is the rule's (the first wrong row), or the row after it cannot be told.
static bool wantsExplained(const Check &check, const RowState &state) {
    const RowState *previous = previousOf(check, state);
    const bool previousRight =
        !previous || check.report.rows[size_t(previous - check.state.data())].right;
    return state.index < int64_t(check.steps.size()) && (previousRight || !state.hasGivenOwn);
}

// The step sentences of the rows that want them, from one walk of the rule's loop with the
// steps either side of each.
static void explainSteps(Check &check) {
    for (size_t i = 0; i < check.state.size(); ++i) {
        if (!check.report.rows[i].right && check.state[i].first &&
            wantsExplained(check, check.state[i])) {
            check.explained.push_back(check.state[i].index);
        }
    }
    if (check.explained.empty()) {
        return;
    }
    std::sort(check.explained.begin(), check.explained.end());
    check.explained.erase(std::unique(check.explained.begin(), check.explained.end()),
                          check.explained.end());
    check.explanations.resize(check.explained.size());
    TraceStep window[3] = {};
    size_t wanted = 0;
    const auto explain = [&](int64_t index, const TraceStep *before, const TraceStep *after) {
        if (wanted < check.explained.size() && check.explained[wanted] == index) {
            check.explanations[wanted++] =
                explainStep(check.setup, window[1], before, after, check.convention);
        }
    };
    int64_t count = 0;
    walkRule(check.convention, check.setup, [&](int64_t index, const TraceStep &step) {
        window[0] = window[1];
        window[1] = window[2];
        window[2] = step;
        if (index > 0) {
            explain(index - 1, index > 1 ? &window[0] : nullptr, &window[2]);
        }
        count = index + 1;
    });
    if (count > 0) {
        window[0] = window[1];
        window[1] = window[2];
        explain(count - 1, count > 1 ? &window[0] : nullptr, nullptr);
    }
}

// The right rule's row, in the step's own words where the learner's previous row is the
// rule's (the first wrong row), else as the row after the learner's own.
static std::string rightWords(const Check &check, const RowState &state) {
    const RowState *previous = previousOf(check, state);
    if (wantsExplained(check, state)) {
        const auto at =
            std::lower_bound(check.explained.begin(), check.explained.end(), state.index);
        return check.explanations[size_t(at - check.explained.begin())];
    }
    if (state.hasGivenOwn) {
        return "after your row (" + rowWords(check.setup, check.convention, previous->worked) +
               ") it is " + rowWords(check.setup, check.convention, state.givenOwn);
    }
    return "";
}

static std::string rowSentence(const Check &check, size_t i) {
    const RowState &state = check.state[i];
    const CheckedRow &checked = check.report.rows[i];
    const size_t n = check.steps.size();
    const std::string trouble = cellTrouble(check, i);
    const std::string lead = checked.rightGivenOwn ? std::string() : trouble;
    if (state.index >= int64_t(n)) {
        std::string text = lead + "An extra row: ";
        if (n == 0) {
            text += "this case has no steps at all.";
        } else {
            const WorkedRow last = check.steps.back();
            text += "the loop ends with " + rowWords(check.setup, check.convention, last) + ".";
        }
        if (const uint64_t follows = followsOf(checked, state)) {
            text += " It is consistent with " + ruleList(follows) + ".";
        }
        return text;
    }
    const WorkedRow &expected = check.steps[size_t(state.index)];
    if (!state.first) {
        return lead + "This row repeats " +
               (expected.start ? "the start" : "k = " + number(expected.k)) +
               "; only the first row for it is checked.";
    }
    if (checked.rightGivenOwn) {
        return lead +
               "Right given your own previous row (the credit carried forward); from the "
               "start this row is " +
               rowWords(check.setup, check.convention, expected) + ".";
    }
    const std::string right = rightWords(check, state);
    const uint64_t follows = followsOf(checked, state);
    const int only = firstRule(follows);
    if (follows && (follows & (follows - 1)) == 0) {
        const StepRule rule = static_cast<StepRule>(only);
        const RowState *previous = previousOf(check, state);
        const bool byPrevious = state.fromPrev >> only & 1;
        const WorkedRow &before = byPrevious ? previous->worked : state.startPrev;
        return lead +
               sentenceEnd(
                   ruleWords(rule, check.convention, check.setup, before, state.worked, false)) +
               " The right one: " + sentenceEnd(right);
    }
    if (follows) {
        return lead + "This row is consistent with " +
               (ruleCount(follows) == 2 ? "both " : "each of ") + ruleList(follows) +
               ". The right one: " + sentenceEnd(right);
    }
    if (!trouble.empty()) {
        return lead + "The right row: " + sentenceEnd(right);
    }
    return "This row follows no rule the page knows; the right one is " + sentenceEnd(right);
}

// "k = 4", "k = 4 to 7", or the start, for the notes.
static std::string indexRange(const Check &check, int64_t from, int64_t to) {
    const int64_t shift = check.hasStart ? 1 : 0;
    std::string text;
    if (check.hasStart && from == 0) {
        text = "the start";
        if (to == 0) {
            return text;
        }
        text += " and ";
        from = 1;
    }
    text += "k = " + number(from - shift);
    return to > from ? text + " to " + number(to - shift) : text;
}

// Rows of the rule's table that no learner row has; the end left out is named.
static void noteMissing(Check &check) {
    const int64_t n = static_cast<int64_t>(check.steps.size());
    for (int64_t at = 0; at < n;) {
        if (check.firstAt[size_t(at)] >= 0) {
            ++at;
            continue;
        }
        int64_t end = at;
        while (end + 1 < n && check.firstAt[size_t(end + 1)] < 0) {
            ++end;
        }
        const bool one = end == at;
        std::string text = std::string(one ? "The row for " : "The rows for ") +
                           indexRange(check, at, end) + (one ? " is" : " are") + " missing";
        if (end == n - 1) {
            const WorkedRow last = check.steps.back();
            text += ": the loop ends with " + rowWords(check.setup, check.convention, last);
            const int before = at > 0 ? check.firstAt[size_t(at - 1)] : -1;
            if (one && before >= 0 && check.report.rows[size_t(before)].rightGivenOwn &&
                ruleAppliesTo(RULE_END_LEFT_OUT, check.setup) &&
                check.convention != RULE_END_LEFT_OUT) {
                text += ", the end point, and your table stops one step short (" +
                        std::string(ruleInfo(RULE_END_LEFT_OUT).id) + ")";
                check.report.mistakes.push_back(RULE_END_LEFT_OUT);
            }
        }
        check.report.tableNotes.push_back(text + ".");
        at = end + 1;
    }
}

// At most this many notes of one kind name their rows; the rest are counted.
static const int NOTES_OF_A_KIND = 20;

static void noteRows(Check &check) {
    const std::vector<LearnerRow> &rows = check.table.rows;
    const int64_t n = static_cast<int64_t>(check.steps.size());
    int extra = 0, twice = 0, firstExtraLine = 0;
    std::string orderNote, twiceNote;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RowState &state = check.state[i];
        if (state.index >= n) {
            firstExtraLine = extra++ ? firstExtraLine : rows[i].line;
        } else if (!state.first) {
            if (!twice++) {
                const int at = check.firstAt[size_t(state.index)];
                twiceNote = "The row for " + indexRange(check, state.index, state.index) +
                            " is written twice, on lines " + number(rows[size_t(at)].line) +
                            " and " + number(rows[i].line);
            }
        }
        if (i > 0 && state.index < check.state[i - 1].index && state.first) {
            if (!check.outOfOrder++) {
                orderNote = "Rows out of order: " + indexRange(check, state.index, state.index) +
                            " on line " + number(rows[i].line) + " comes after " +
                            indexRange(check, check.state[i - 1].index, check.state[i - 1].index);
            }
        }
    }
    if (extra) {
        const std::string end = n ? rowWords(check.setup, check.convention, check.steps.back())
                                  : std::string("no step at all");
        check.report.tableNotes.push_back(
            (extra == 1 ? "An extra row, on line " + number(firstExtraLine)
                        : number(extra) + " extra rows, from line " + number(firstExtraLine)) +
            ": the loop ends with " + end + ".");
    }
    if (check.outOfOrder) {
        check.report.tableNotes.push_back(
            orderNote +
            (check.outOfOrder > 1
                 ? "; " + number(check.outOfOrder) + " rows in all come after a later k"
                 : "") +
            ".");
    }
    if (twice) {
        check.report.tableNotes.push_back(
            twiceNote + (twice > 1 ? "; " + number(twice) + " rows in all repeat a k" : "") + ".");
    }
}

// Blank and unreadable cells, row by row, and the reader's notes.
static void noteCells(Check &check) {
    const std::vector<LearnerRow> &rows = check.table.rows;
    int blankRows = 0, unreadCells = 0;
    std::vector<std::string> unreadNotes;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CheckedRow &checked = check.report.rows[i];
        std::vector<std::string> blank;
        for (size_t c = 0; c < checked.marks.size() && c < check.fields.size(); ++c) {
            const Field field = check.fields[c];
            if (checked.marks[c] == MARK_BLANK) {
                blank.push_back(fieldName(field));
            } else if (checked.marks[c] == MARK_UNREAD && field != FIELD_NONE &&
                       unreadCells++ < NOTES_OF_A_KIND) {
                unreadNotes.push_back(
                    "Line " + number(rows[i].line) + ": the " + fieldName(field) + " cell, \u201c" +
                    rows[i].cells[c].text +
                    "\u201d, could not be read: " + std::string(rows[i].cells[c].note) + ".");
            }
        }
        if (!blank.empty() && !checked.rightGivenOwn && blankRows++ < NOTES_OF_A_KIND) {
            std::string names;
            for (size_t b = 0; b < blank.size(); ++b) {
                names += (b == 0 ? "" : b + 1 == blank.size() ? " and " : ", ") + blank[b];
            }
            check.report.tableNotes.push_back("Line " + number(rows[i].line) + ": " + names +
                                              (blank.size() == 1 ? " is" : " are") + " blank.");
        }
    }
    if (blankRows > NOTES_OF_A_KIND) {
        check.report.tableNotes.push_back(number(blankRows - NOTES_OF_A_KIND) +
                                          " more rows have blank cells.");
    }
    for (std::string &note : unreadNotes) {
        check.report.tableNotes.push_back(note);
    }
    if (unreadCells > NOTES_OF_A_KIND) {
        check.report.tableNotes.push_back(number(unreadCells - NOTES_OF_A_KIND) +
                                          " more cells could not be read.");
    }
    int rowNotes = 0;
    for (const LearnerRow &row : rows) {
        if (!row.note.empty() && rowNotes++ < NOTES_OF_A_KIND) {
            check.report.tableNotes.push_back("Line " + number(row.line) + ": " +
                                              sentenceEnd(row.note));
        }
    }
    if (rowNotes > NOTES_OF_A_KIND) {
        check.report.tableNotes.push_back(number(rowNotes - NOTES_OF_A_KIND) +
                                          " more rows have notes.");
    }
    if (!check.table.note.empty()) {
        check.report.tableNotes.push_back(sentenceEnd(check.table.note));
    }
}

// A convention declared for another shape leaves the programs' own rule.
static StepRule conventionFor(const TraceSetup &setup, StepRule convention) {
    return ruleAppliesTo(convention, setup) ? convention : RULE_OWN;
}

CheckReport checkTable(const TraceSetup &setup, StepRule declared, const LearnerTable &table) {
    const StepRule convention = conventionFor(setup, declared);
    Check check = {0, setup, convention, table, {}, {}, {}, {}, false, {}, {}, {}};
    for (const std::string &column : table.columns) {
        check.fields.push_back(fieldOf(column));
    }
    CheckReport &report = check.report;
    report.convention = convention;
    makeTable(check);
    matchRows(check);
    markRows(check);
    diagnose(check);
    explainSteps(check);

    report.expectedRows = static_cast<int>(check.steps.size());
    report.rowsRight = report.rowsRightGivenOwn = 0;
    report.firstWrongRow = report.firstWrongCell = -1;
    uint64_t named = 0;
    for (size_t i = 0; i < report.rows.size(); ++i) {
        CheckedRow &row = report.rows[i];
        const RowState &state = check.state[i];
        report.rowsRight += row.right;
        report.rowsRightGivenOwn +=
            row.rightGivenOwn && state.first && state.index < report.expectedRows;
        if (row.right) {
            continue;
        }
        if (report.firstWrongRow < 0) {
            report.firstWrongRow = static_cast<int>(i);
            report.firstWrongCell = 0;
            for (size_t c = 0; c < row.marks.size() && c < check.fields.size(); ++c) {
                if (row.marks[c] != MARK_RIGHT) {
                    report.firstWrongCell = static_cast<int>(c);
                    break;
                }
            }
        }
        const uint64_t follows = followsOf(row, state);
        for (int r = 0; r < RULE_COUNT; ++r) {
            if (follows >> r & 1) {
                row.follows.push_back(static_cast<StepRule>(r));
            }
        }
        named |= follows;
        row.sentence = rowSentence(check, i);
    }
    noteMissing(check);
    noteRows(check);
    noteCells(check);
    for (StepRule rule : report.mistakes) {
        named |= uint64_t(1) << rule;
    }
    report.mistakes.clear();
    for (int r = 0; r < RULE_COUNT; ++r) {
        if (named >> r & 1) {
            report.mistakes.push_back(static_cast<StepRule>(r));
        }
    }
    report.right = report.rowsRight == report.expectedRows &&
                   report.rows.size() == size_t(report.expectedRows) && !check.outOfOrder;
    const std::string of = " of " + number(report.expectedRows);
    report.summary = number(report.rowsRight) + of + " rows right; " +
                     number(report.rowsRightGivenOwn) + of + " right given your own previous row.";
    return std::move(report); // the check's own, not copied
}

// Practice

// A step goes diagonal where both coordinates change.
static bool diagonalFrom(const WorkedRow &before, const WorkedRow &row) {
    return row.x != before.x && row.y != before.y;
}

std::string practiceMistake(const TraceSetup &setup, StepRule declared, int64_t k,
                            bool tookDiagonal, bool hasP, int64_t p4) {
    const StepRule convention = conventionFor(setup, declared);
    // The rule's rows k - 1 (or the start) and k, from its table.
    WorkedRow before, right;
    bool hasBefore = false, hasRight = false, hasStart = false;
    walkRule(convention, setup, [&](int64_t index, const TraceStep &step) {
        hasStart = hasStart || (index == 0 && step.kind == STEP_START);
        const int64_t at = index - (hasStart ? 1 : 0);
        if (at == k - 1 || (at == -1 && k == 0)) {
            before = workedOf(setup, step);
            hasBefore = true;
        } else if (at == k) {
            right = workedOf(setup, step);
            hasRight = true;
        }
    });
    if (!hasBefore || !hasRight || !right.hasP) {
        return "";
    }
    const auto answers = [&](const WorkedRow &row) {
        return diagonalFrom(before, row) == tookDiagonal && (!hasP || row.p4 == p4);
    };
    if (answers(right)) {
        return "";
    }
    const uint64_t candidates = candidateRules(setup, convention);
    for (int r = 0; r < RULE_COUNT; ++r) {
        WorkedRow next;
        const StepRule rule = static_cast<StepRule>(r);
        if (candidates >> r & 1 && nextWorkedRow(rule, setup, before, next) && next.k == k &&
            answers(next)) {
            return ruleWords(rule, convention, setup, before, next, true);
        }
    }
    return "";
}
