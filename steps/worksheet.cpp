// The practice cases, the worksheets' cases and mix, and the sheet's and key's words.

#include "steps/worksheet.h"

#include "steps/convention_words.h"
#include "steps/number_text.h"
#include "steps/step_sentences.h"
#include "steps/step_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Where a practice case starts, and each kind's sizes unless the mix gives them.
static const int ORIGIN_LOW = 0, ORIGIN_HIGH = 30;
// Each pair is an inclusive low and high, as between() takes them. practiceCase uses these ranges
// as they stand; the worksheet draws use them only where the mix gives no sizes.
static const int LINE_STEPS[2] = {5, 15}, RADIUS[2] = {4, 12}, RADII[2] = {3, 10};
// CLOSING_RX[0] is also the floor readMix holds a closing mix's upper size to. CLOSING_RY is the
// top of a range from 1 that the mix's sizes do not touch.
static const int CLOSING_RX[2] = {8, 20}, CLOSING_RY = 2;
// A kind with a property to find (a tie, a closing run) draws again until a case has it.
static const int MOST_DRAWS = 2000;

// The order must be that of CaseKind: readMix turns an index found here into a kind by a cast, and
// mixAddress indexes by the kind. A kind added or moved in one place must move in the others too.
static const char *const KIND_IDS[KIND_COUNT] = {"line",   "tie",     "45",     "dashed",
                                                 "circle", "ellipse", "closing"};
// Indexed by CaseKind like KIND_IDS, so the two arrays keep one order.
static const char *const KIND_WORDS[KIND_COUNT] = {"slanted lines",
                                                   "lines with a p = 0 tie",
                                                   "45\u00b0 lines",
                                                   "dashed lines (kelvash's placement)",
                                                   "circles",
                                                   "ellipses with both regions",
                                                   "ellipses with a closing run"};

// Numbers in [0, 1) from a 32-bit state (mulberry32), exactly as JavaScript's Math.imul and
// >>> compute them: the page drew the practice cases this way before they moved here.
static double nextRandom(uint32_t &a) {
    // The unsigned sums and products wrap modulo 2^32, which the generator depends on. Each call
    // moves the state on once, so adding, dropping or reordering a draw anywhere changes every
    // later number from the same seed.
    a += 0x6d2b79f5u;
    uint32_t t = (a ^ (a >> 15)) * (a | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    // Dividing by 2^32 keeps the largest value, 4294967295, just under 1, and a double holds every
    // 32-bit number exactly.
    return double(t ^ (t >> 14)) / 4294967296.0;
}

// A whole number in low..high.
static int between(uint32_t &a, int low, int high) {
    // Both ends can come up: for 5..15 the factor is 11, so 0.5 gives 5 + int(5.5) = 10 and a draw
    // just under 1 gives 15. One number is drawn even when low equals high, so the stream moves on
    // by the same amount.
    return low + int(nextRandom(a) * double(high - low + 1));
}

// Takes one draw from the stream; values below one half give -1, the rest 1.
static int sign(uint32_t &a) { return nextRandom(a) < 0.5 ? -1 : 1; }

// The seed is the whole state, so one seed gives one case. The order of the draws below is part of
// that result.
PracticeCase practiceCase(uint32_t seed) {
    uint32_t a = seed;
    // Four equal chances: 0 and 1 are both lines, so half the cases are lines, a quarter circles
    // and a quarter ellipses.
    const int kind = int(nextRandom(a) * 4);
    // x is drawn before y because declarators are evaluated in order. As two arguments of one call
    // their order would be unspecified, and a case could differ between compilers.
    const int x = between(a, ORIGIN_LOW, ORIGIN_HIGH), y = between(a, ORIGIN_LOW, ORIGIN_HIGH);
    PracticeCase c = {kind < 2    ? CASE_LINE
                      : kind == 2 ? CASE_CIRCLE
                                  : CASE_ELLIPSE,
                      {x, y, 0, 0},
                      false};
    if (kind < 2) {
        const int major = between(a, LINE_STEPS[0], LINE_STEPS[1]);
        // From 1 to major - 1, so a practice line is neither level, upright nor at 45 degrees.
        const int minor = between(a, 1, major - 1);
        const bool xMajor = nextRandom(a) < 0.5;
        const int sx = sign(a), sy = sign(a);
        // args holds absolute points, so the steps are added to the start. With major 9, minor 4,
        // xMajor true, sx -1 and sy 1, a start of (10, 20) ends at (1, 24).
        c.args[2] = x + sx * (xMajor ? major : minor);
        c.args[3] = y + sy * (xMajor ? minor : major);
    } else if (kind == 2) {
        // The rim point on an axis, so the radius is exactly its distance.
        const int r = between(a, RADIUS[0], RADIUS[1]);
        const bool alongX = nextRandom(a) < 0.5;
        const int s = sign(a);
        c.args[2] = alongX ? x + s * r : x;
        c.args[3] = alongX ? y : y + s * r;
    } else {
        const int rx = between(a, RADII[0], RADII[1]), ry = between(a, RADII[0], RADII[1]);
        const int sx = sign(a), sy = sign(a);
        // The second point lies rx across and ry along y from the centre; the random signs only
        // choose which corner of the surrounding box it is.
        c.args[2] = x + sx * rx;
        c.args[3] = y + sy * ry;
    }
    return c;
}

bool sameCase(const PracticeCase &a, const PracticeCase &b) {
    // Compares the points as given, not the shape they draw: the same circle with its rim point on
    // another side counts as a different case.
    return a.shape == b.shape && a.dashed == b.dashed && std::equal(a.args, a.args + 4, b.args);
}

// The context must be the very pair type traceCase builds, since the cast from void * checks
// nothing.
static void onSetup(void *context, const TraceSetup &setup) {
    *static_cast<std::pair<TraceSetup *, std::vector<TraceStep> *> *>(context)->first = setup;
}

static void onStep(void *context, const TraceStep &step) {
    static_cast<std::pair<TraceSetup *, std::vector<TraceStep> *> *>(context)->second->push_back(
        step);
}

// Runs the tracer for the case's shape and collects what it reports through the sink: onSetup
// fills `setup`, onStep appends to `steps`. The sink points at the local pair, so it is good only
// during this call.
void traceCase(const PracticeCase &c, TraceSetup &setup, std::vector<TraceStep> &steps,
               StepRule convention) {
    // Callers may pass a vector already in use; its old steps must not mix with the new ones.
    steps.clear();
    std::pair<TraceSetup *, std::vector<TraceStep> *> into(&setup, &steps);
    const TraceSink sink = {onSetup, onStep, &into};
    const int *v = c.args;
    if (c.shape == CASE_CIRCLE) {
        traceCircle(v[0], v[1], v[2], v[3], sink);
    } else if (c.shape == CASE_ELLIPSE) {
        traceEllipse(v[0], v[1], v[2], v[3], sink);
    } else {
        traceLine(v[0], v[1], v[2], v[3], c.dashed ? DASHED : PLAIN, sink);
    }
    // The case is first traced by its own rule whatever the convention, because ruleAppliesTo
    // needs the setup which that run fills in. Where the rule does not apply, the first run's
    // steps stay.
    if (convention != RULE_OWN && ruleAppliesTo(convention, setup)) {
        // A copy, because the sink still points at `setup` and onSetup can write over it while
        // traceByRule reads its argument.
        const TraceSetup own = setup;
        // Drops the first run's steps, or the list would hold both runs one after the other.
        steps.clear();
        traceByRule(convention, own, sink);
    }
}

// ---- The mix ----

static std::vector<std::string> splitCommas(const std::string &text) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        // At the last part comma is npos and the length comes out huge, which substr cuts to the
        // end of the text. Empty parts are kept, so "a,,b" gives three, and the callers then
        // refuse the empty one.
        parts.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos) {
            return parts;
        }
        from = comma + 1;
    }
}

// A whole number of up to four digits, or -1.
static int smallNumber(const std::string &text) {
    // The length is checked before atoi, so the value is at most 9999 and fits an int. Signs and
    // spaces are refused, while leading zeros pass: "08" is 8.
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::atoi(text.c_str());
}

// An empty argument leaves its part of the mix at the default. On false, `error` says why and
// `result` may be partly filled, so callers should use it only on true.
bool readMix(const std::string &mix, const std::string &octants, const std::string &size,
             WorksheetMix &result, std::string &error) {
    result = WorksheetMix();
    if (!mix.empty()) {
        for (const std::string &id : splitCommas(mix)) {
            const char *const *found = std::find_if(KIND_IDS, KIND_IDS + KIND_COUNT,
                                                    [&](const char *kind) { return id == kind; });
            if (found == KIND_IDS + KIND_COUNT) {
                error = "\u201c" + id +
                        "\u201d is no kind of case: the mix takes line, tie, 45, dashed, "
                        "circle, ellipse and closing";
                return false;
            }
            // The position in KIND_IDS is the kind. Repeats are kept and count: "line,line,circle"
            // gives two lines for each circle, as drawCase goes round the list.
            result.kinds.push_back(CaseKind(found - KIND_IDS));
        }
    }
    if (!octants.empty()) {
        for (const std::string &text : splitCommas(octants)) {
            const int octant = smallNumber(text);
            if (octant < 1 || octant > 8) {
                error = "\u201c" + text + "\u201d is no octant: they are 1 to 8";
                return false;
            }
            // Octant n is bit n - 1, so "1,8" gives 0x81. Order and repeats are lost here, unlike
            // in the kinds.
            result.octants |= 1u << (octant - 1);
        }
    }
    if (!size.empty()) {
        const size_t dash = size.find('-');
        // Without a dash, substr(0, npos) is the whole text, so "8" gives low and high 8. "-8",
        // "5-" and "5-6-7" each leave a part that is not a plain number, hence -1.
        const int low = smallNumber(size.substr(0, dash));
        const int high = dash == std::string::npos ? low : smallNumber(size.substr(dash + 1));
        if (low < 0 || high < 0) {
            error = "\u201c" + size + "\u201d is no size: write one as 5-15 or 8";
            return false;
        }
        if (low < CASE_SIZE_MIN || high > CASE_SIZE_MAX || low > high) {
            error = "sizes go from " + plain(CASE_SIZE_MIN) + " to " + plain(CASE_SIZE_MAX) +
                    ", low to high, not " + size;
            return false;
        }
        // Relies on the kinds having been read above. Without a size no check is needed, as the
        // closing range then starts at CLOSING_RX[0].
        const bool closing =
            std::find(result.kinds.begin(), result.kinds.end(), KIND_CLOSING) != result.kinds.end();
        // Only the upper size is held to the limit: 5-15 is accepted with a closing run, and
        // drawCase draws again when a small rx gives none.
        if (closing && high < CLOSING_RX[0]) {
            error = "a closing run needs an ellipse of rx " + plain(CLOSING_RX[0]) +
                    " or more: the sizes go up to " + plain(high);
            return false;
        }
        result.sizeLow = low;
        result.sizeHigh = high;
    }
    return true;
}

// Lists the set bits as octants 1 to 8 in rising order, so a mix typed as "8,1" is written back as
// "1,8". No bits give an empty list.
static std::vector<int> octantList(unsigned octants) {
    std::vector<int> list;
    for (int o = 1; o <= 8; ++o) {
        if (octants & (1u << (o - 1))) {
            list.push_back(o);
        }
    }
    return list;
}

// Writes the mix in the form readMix takes, leaving out what was not given. Each part brings its
// own "&", so the result can be appended to an address that already has a value.
std::string mixAddress(const WorksheetMix &mix) {
    std::string address;
    for (size_t i = 0; i < mix.kinds.size(); ++i) {
        address += (i ? "," : "&mix=") + std::string(KIND_IDS[mix.kinds[i]]);
    }
    const std::vector<int> octants = octantList(mix.octants);
    for (size_t i = 0; i < octants.size(); ++i) {
        address += (i ? "," : "&octants=") + plain(octants[i]);
    }
    // A sizeLow of 0 stands for no sizes given, here and in sizes() and mixText. Equal ends are
    // written once, as "8" rather than "8-8".
    if (mix.sizeLow) {
        address += "&size=" + plain(mix.sizeLow) +
                   (mix.sizeHigh == mix.sizeLow ? "" : "-" + plain(mix.sizeHigh));
    }
    return address;
}

// An address's value: what is not a letter, digit or -._~ as %XX of its UTF-8.
static std::string addressValue(const std::string &text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string value;
    for (const char c : text) {
        // Made unsigned before the shift: where char is signed, a byte of 0x80 or more would be
        // negative and index outside HEX. An "é" in UTF-8 comes out as %C3%A9.
        const unsigned char byte = static_cast<unsigned char>(c);
        // strchr also finds the string's closing NUL, so a zero byte is excluded first and becomes
        // %00.
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || (byte && std::strchr("-._~", byte))) {
            value += c;
        } else {
            value += '%';
            value += HEX[byte >> 4];
            value += HEX[byte & 15];
        }
    }
    return value;
}

std::string worksheetAddress(uint32_t seed, int count, const WorksheetMix &mix,
                             const std::string &student, bool key) {
    // Holds everything worksheetCases draws from, so the address gives the same cases again. The
    // student belongs in it because the name feeds the stream; the key flag changes no case.
    return "worksheet&seed=" + std::to_string(seed) + "&count=" + plain(count) + mixAddress(mix) +
           (student.empty() ? "" : "&student=" + addressValue(student)) + (key ? "&key" : "");
}

// "a", "a and b", "a, b and c".
static std::string listed(const std::vector<std::string> &items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

std::string mixText(const WorksheetMix &mix) {
    std::string text = "Mix: ";
    // Matches drawCase, which falls back to practice's proportions when no kinds are given.
    if (mix.kinds.empty()) {
        text += "lines, circles and ellipses, as practice draws them";
    } else {
        for (size_t i = 0; i < mix.kinds.size(); ++i) {
            text += (i ? ", then " : "") + std::string(KIND_WORDS[mix.kinds[i]]);
        }
        if (mix.kinds.size() > 1) {
            text += ", in turn";
        }
    }
    const std::vector<int> octants = octantList(mix.octants);
    if (!octants.empty()) {
        std::vector<std::string> numbers;
        for (int o : octants) {
            numbers.push_back(plain(o));
        }
        text += octants.size() == 1 ? "; lines in octant " : "; lines in octants ";
        text += listed(numbers);
    }
    if (mix.sizeLow) {
        text += mix.sizeLow == mix.sizeHigh
                    ? "; size " + plain(mix.sizeLow)
                    : "; sizes " + plain(mix.sizeLow) + " to " + plain(mix.sizeHigh);
        text += " (a line's steps, a circle's radius, an ellipse's radii)";
    }
    return text + ".";
}

// ---- A worksheet's cases ----

// FNV-1a over the bytes given, from `hash`.
static uint32_t hashBytes(uint32_t hash, const void *bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        // The byte goes in before the multiplication, as FNV-1a has it, and the product wraps
        // modulo 2^32. Calls chain: passing one result in as the next `hash` equals hashing the
        // pieces joined.
        hash = (hash ^ static_cast<const unsigned char *>(bytes)[i]) * 16777619u;
    }
    return hash;
}

// The start of a worksheet's stream: its own, not a practice seed, and a student's own.
static uint32_t sheetStream(uint32_t seed, const std::string &student) {
    static const char SALT[] = "torvenne worksheet";
    // The - 1 leaves out the array's closing NUL.
    uint32_t hash = hashBytes(2166136261u, SALT, sizeof SALT - 1);
    // Split by shifts, lowest byte first, so the hash does not depend on the machine's byte order.
    // Hashing the seed's memory directly would.
    const unsigned char seedBytes[4] = {
        static_cast<unsigned char>(seed), static_cast<unsigned char>(seed >> 8),
        static_cast<unsigned char>(seed >> 16), static_cast<unsigned char>(seed >> 24)};
    hash = hashBytes(hash, seedBytes, sizeof seedBytes);
    // An empty name adds no bytes, which gives the sheet shared by everyone without a name. The
    // name's exact bytes count, so a different spelling or capital starts another stream.
    return hashBytes(hash, student.data(), student.size());
}

// A kind's sizes: the mix's where it gives them.
static void sizes(const WorksheetMix &mix, const int own[2], int &low, int &high) {
    // sizeLow decides for both ends, so the mix's range and the kind's own are not blended.
    low = mix.sizeLow ? mix.sizeLow : own[0];
    high = mix.sizeLow ? mix.sizeHigh : own[1];
}

// A line of kind `kind` (line, tie's candidate, 45, dashed) in one of the mix's octants.
static PracticeCase drawLine(uint32_t &a, const WorksheetMix &mix, CaseKind kind) {
    // No octants given means all eight, hence the 0xff. The list is thus never empty and the index
    // drawn below has something to pick from.
    const std::vector<int> allowed = octantList(mix.octants ? mix.octants : 0xffu);
    const int octant = allowed[size_t(between(a, 0, int(allowed.size()) - 1))];
    const int x = between(a, ORIGIN_LOW, ORIGIN_HIGH), y = between(a, ORIGIN_LOW, ORIGIN_HIGH);
    int low, high;
    sizes(mix, LINE_STEPS, low, high);
    const int major = between(a, low, high);
    // A 45-degree line takes no draw for minor, while the other kinds take one and stay strictly
    // under major.
    const int minor = kind == KIND_45 ? major : between(a, 1, major - 1);
    // Octants anticlockwise from +x: which axis is longer, and each one's sign.
    static const int AXES[8][3] = {{1, 1, 1},   {0, 1, 1},   {0, -1, 1}, {1, -1, 1},
                                   {1, -1, -1}, {0, -1, -1}, {0, 1, -1}, {1, 1, -1}};
    // Each row says whether x is the longer axis, then the signs of x and y. Octant 3 is {0, -1,
    // 1}: with major 8 and minor 3, dx is 3 and dy is 8, so the line ends at (x - 3, y + 8).
    const int *axes = AXES[octant - 1];
    const int dx = axes[0] ? major : minor, dy = axes[0] ? minor : major;
    return {CASE_LINE, {x, y, x + axes[1] * dx, y + axes[2] * dy}, kind == KIND_DASHED};
}

static PracticeCase drawCurve(uint32_t &a, const WorksheetMix &mix, CaseKind kind) {
    const int x = between(a, ORIGIN_LOW, ORIGIN_HIGH), y = between(a, ORIGIN_LOW, ORIGIN_HIGH);
    int low, high;
    if (kind == KIND_CIRCLE) {
        sizes(mix, RADIUS, low, high);
        const int r = between(a, low, high);
        const bool alongX = nextRandom(a) < 0.5;
        const int s = sign(a);
        // The rim point lies on an axis through the centre, so its distance is the whole number r.
        return {CASE_CIRCLE, {x, y, alongX ? x + s * r : x, alongX ? y : y + s * r}, false};
    }
    // Only a thin ellipse has a closing run: ry 1 or 2 under an rx of 8 or more.
    sizes(mix, kind == KIND_CLOSING ? CLOSING_RX : RADII, low, high);
    const int rx = between(a, low, high);
    // For a closing run the mix's sizes govern rx alone; ry stays 1 or 2 whatever they say.
    const int ry = kind == KIND_CLOSING ? between(a, 1, CLOSING_RY) : between(a, low, high);
    const int sx = sign(a), sy = sign(a);
    return {CASE_ELLIPSE, {x, y, x + sx * rx, y + sy * ry}, false};
}

// Whether case c's trace has what its kind asks for.
static bool hasKind(const PracticeCase &c, CaseKind kind) {
    // The other kinds have their property from the way they are drawn, so they are not traced.
    if (kind != KIND_TIE && kind != KIND_ELLIPSE && kind != KIND_CLOSING) {
        return true;
    }
    TraceSetup setup;
    std::vector<TraceStep> steps;
    traceCase(c, setup, steps);
    bool tie = false, region1 = false, region2 = false, closing = false;
    for (const TraceStep &step : steps) {
        // Only straight and diagonal steps choose by p. Without this test a value of 0 on the
        // start row could pass for a tie, or a start row for a decision in its region.
        const bool decided = step.kind == STEP_STRAIGHT || step.kind == STEP_DIAGONAL;
        tie |= decided && step.value4 == 0;
        region1 |= decided && step.region == ELLIPSE_REGION_1;
        region2 |= decided && step.region == ELLIPSE_REGION_2;
        closing |= step.region == ELLIPSE_CLOSING_RUN;
    }
    // An ellipse needs at least one decision in each region. A tie needs a single decision at
    // exactly p = 0.
    return kind == KIND_TIE ? tie : kind == KIND_CLOSING ? closing : region1 && region2;
}

// The next case of kind `kind` from the stream; the practice mix's kinds come as practice's do.
static PracticeCase drawCase(uint32_t &a, const WorksheetMix &mix, int turn) {
    CaseKind kind;
    if (mix.kinds.empty()) {
        // Takes its number from the stream before the case itself is drawn, and only in the
        // practice mix; a mix with kinds spends no draw on choosing.
        const int practiceKind = int(nextRandom(a) * 4);
        kind = practiceKind < 2 ? KIND_LINE : practiceKind == 2 ? KIND_CIRCLE : KIND_ELLIPSE;
    } else {
        // `turn` is the number of cases already on the sheet, so kinds go round in the order
        // typed: with line, tie and circle, turn 4 is a tie.
        kind = mix.kinds[size_t(turn) % mix.kinds.size()];
    }
    PracticeCase c = {};
    // The kind stays fixed while cases are drawn again, so a hard kind does not give way to an
    // easy one. If every draw fails the test, the last one is returned as it is.
    for (int draw = 0; draw < MOST_DRAWS; ++draw) {
        c = kind == KIND_CIRCLE || kind == KIND_ELLIPSE || kind == KIND_CLOSING
                ? drawCurve(a, mix, kind)
                : drawLine(a, mix, kind);
        // The practice mix's ellipses, too, have decisions in both regions.
        if (hasKind(c, kind)) {
            break;
        }
    }
    return c;
}

std::vector<PracticeCase> worksheetCases(uint32_t seed, int count, const WorksheetMix &mix,
                                         const std::string &student) {
    uint32_t a = sheetStream(seed, student);
    std::vector<PracticeCase> cases;
    // The limit on draws ends the loop when too few different cases exist, so the list can be
    // shorter than `count`. The stream does not depend on `count`: a sheet of 10 starts with the
    // cases of the sheet of 5 from the same seed, mix and student.
    for (int draw = 0; int(cases.size()) < count && draw < count * MOST_DRAWS; ++draw) {
        // Passing the size rather than `draw` means a repeated case is replaced by another of the
        // same kind, and the turns stay in step.
        const PracticeCase c = drawCase(a, mix, int(cases.size()));
        const bool repeated = std::any_of(cases.begin(), cases.end(),
                                          [&](const PracticeCase &b) { return sameCase(b, c); });
        if (!repeated) {
            cases.push_back(c);
        }
    }
    return cases;
}

// ---- The sheet's words ----

static const char *const UNUSED_MARK = " *";

// Builds the blank sheet and its key from one trace, so their rows match one for one.
SheetCase sheetCase(const PracticeCase &c, int number, StepRule convention) {
    TraceSetup setup;
    std::vector<TraceStep> steps;
    traceCase(c, setup, steps, convention);
    // Must follow traceCase, which fills `setup`. The command then names a convention only if the
    // steps above really followed it.
    const StepRule followed = ruleAppliesTo(convention, setup) ? convention : RULE_OWN;
    SheetCase sheet;
    sheet.shown = c;
    sheet.title = "Case " + plain(number) + ": " + drawingCall(setup) +
                  (c.dashed ? ", dashed placement" : "");
    sheet.givens = caseGivens(setup);
    sheet.command = commandLine(setup) + conventionOption(followed);
    sheet.headings = tableHeadings(setup);
    // Gives the heading's position, or the number of headings when there is none. "k" is taken to
    // be present; "next p" is tested against the row before use.
    const auto column = [&](const char *name) {
        return size_t(std::find(sheet.headings.begin(), sheet.headings.end(), name) -
                      sheet.headings.begin());
    };
    const size_t kColumn = column("k"), nextColumn = column("next p");
    // The last region-1 step whose next p the loop computes and region 2 never reads.
    size_t unused = steps.size();
    // Written as i + 1 < size because size - 1 would wrap round for an empty list. With regions 1,
    // 1, 1, 2, 2 the step found is index 2.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i].region == ELLIPSE_REGION_1 && steps[i + 1].region != ELLIPSE_REGION_1) {
            unused = i;
        }
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        std::vector<std::string> cells = tableRow(setup, steps[i]);
        if (steps[i].kind == STEP_START) {
            cells[kColumn] = "start";
        }
        if (i == unused && nextColumn < cells.size()) {
            cells[nextColumn] += UNUSED_MARK;
        }
        // The learner's row has as many cells as the key's but keeps only the k column, so the
        // sheet shows how many steps there are and which row is the start.
        std::vector<std::string> blank(cells.size());
        blank[kColumn] = cells[kColumn];
        sheet.sheetRows.push_back(blank);
        sheet.keyRows.push_back(cells);
    }
    if (unused < steps.size()) {
        sheet.keyNote = "* Never used: the loop works out this next p, but region 2 starts p "
                        "afresh from its own start value (and a closing run decides nothing), "
                        "so no step reads it.";
    }
    return sheet;
}

std::string worksheetConvention(StepRule convention) { return conventionDeclared(convention); }

std::string worksheetTitle(uint32_t seed, int count, const std::string &student, bool key) {
    return std::string(key ? "Answer key: " : "Worksheet: ") + plain(count) +
           (count == 1 ? " case" : " cases") + " from seed " + std::to_string(seed) +
           (student.empty() ? "" : ", for " + student);
}

// Gathers what the cases contain first, so each explanation appears at most once and only when
// some case needs it. An ellipse sets both curve and ellipse and brings both paragraphs.
std::vector<std::string> worksheetHowTo(const std::vector<PracticeCase> &cases) {
    bool curve = false, ellipse = false, dashed = false;
    for (const PracticeCase &c : cases) {
        curve |= c.shape != CASE_LINE;
        ellipse |= c.shape == CASE_ELLIPSE;
        dashed |= c.dashed;
    }
    std::vector<std::string> howTo = {
        "For each case, fill in the table the way the rasteriser works it: one row per step, "
        "p before the step, where the step goes, and p after its update.",
        "The first row, marked start in the k column, is where the loop begins: write its x "
        "and y (and points); it has no k and no p, as nothing is decided there."};
    if (curve) {
        howTo.push_back("For a circle or an ellipse, x and y are relative to the centre, as the "
                        "textbook lists them: (3, 9) is 3 right of the centre and 9 from it "
                        "along y. The points column counts the pixels the step draws: the point "
                        "and its reflections about the centre (a circle's eight, an ellipse's "
                        "four, fewer where two fall on one pixel).");
    }
    if (ellipse) {
        howTo.push_back("The region column says which part of the ellipse the step is in: 1 "
                        "while x steps every time, 2 once y steps every time, closing for the "
                        "run along the axis at the end, which decides nothing. The last "
                        "region-1 row's next p is never used: region 2 starts p afresh from "
                        "its own start value.");
    }
    if (dashed) {
        howTo.push_back("For a dashed line, x drawn is where kelvash draws the point, which the "
                        "dashed placement moves away from the loop's x.");
    }
    return howTo;
}

std::string keyHowTo() {
    return "Each case's whole table, as the rasteriser works it, and the torvenne-steps command "
           "that prints the same table in a terminal.";
}

std::string fillIn() { return "Fill in one row per step."; }

std::vector<std::string> readStudents(const std::string &text) {
    std::vector<std::string> students;
    size_t from = 0;
    // The <= lets the text after a final newline be looked at once, as an empty line that adds
    // nothing. At the last line end is the text's size, so from goes one past it and the loop
    // stops.
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(from, end - from);
        // The carriage return is among the trimmed characters, so "a\r\nb" gives "a" and "b". One
        // left on a name would change its bytes and so the student's cases. Lines with only spaces
        // are dropped, while order and repeats are kept.
        const size_t first = line.find_first_not_of(" \t\r\f\v");
        if (first != std::string::npos) {
            const size_t last = line.find_last_not_of(" \t\r\f\v");
            students.push_back(line.substr(first, last - first + 1));
        }
        from = end + 1;
    }
    return students;
}
