// What "Your turn" says: the typed p read, the reply, the tally (steps/practice_words.h).

#include "steps/practice_words.h"

#include "steps/number_text.h"
#include "steps/step_parts.h"

#include <cctype>
#include <vector>

// Digits past which a typed p is no p of this page's range, whatever it says.
static const size_t MOST_WHOLE_DIGITS = 15, MOST_FRACTION_DIGITS = 6;

// The cast to unsigned char matters because the bytes of a UTF-8 minus or quote can be negative as
// char, which isspace does not accept. Text that is all spaces comes back empty.
static std::string trimmed(const std::string &text) {
    size_t first = 0, end = text.size();
    while (first < end && std::isspace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    while (end > first && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(first, end - first);
}

static std::string quotedText(const std::string &typed) { return "\u201c" + typed + "\u201d"; }

// Leaves read false with given true, the pair by which practiceReply knows to show the note
// instead of judging an answer.
static TypedP refused(const std::string &typed, const std::string &why) {
    TypedP p;
    p.given = true;
    p.note = quotedText(typed) + why;
    return p;
}

static TypedP notANumber(const std::string &typed) {
    return refused(typed, " is not a number: type p as the table writes it (\u22122, 14, "
                          "\u22125.75), or leave it empty.");
}

// The digits of `body` between its separators, and the separators in order.
static bool splitDigits(const std::string &body, std::vector<std::string> &groups,
                        std::string &separators) {
    // Starts with one empty group and opens another at each separator, so on success there is one
    // more group than there are separators. readTypedP indexes both by that rule.
    groups.assign(1, "");
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            groups.back() += c;
        } else if (c == '.' || c == ',') {
            separators += c;
            groups.emplace_back();
        } else {
            return false;
        }
    }
    // An empty group means a separator at either end or two in a row, so ".5", "5." and "1..2" are
    // all refused.
    for (const std::string &group : groups) {
        if (group.empty()) {
            return false;
        }
    }
    return true;
}

// Whether groups first..end-1 group a whole number by threes: 1 to 3 digits, then threes.
static bool byThrees(const std::vector<std::string> &groups, size_t end) {
    // The first group may be shorter than three digits but not empty, which splitDigits has
    // already ruled out.
    if (groups[0].size() > 3) {
        return false;
    }
    for (size_t i = 1; i < end; ++i) {
        if (groups[i].size() != 3) {
            return false;
        }
    }
    return true;
}

// Works in stages: trim, take off one sign, split at the separators, decide which groups are whole
// digits and which are decimals, then compute. Each refusal quotes the trimmed text, sign
// included.
TypedP readTypedP(const std::string &text) {
    const std::string typed = trimmed(text);
    if (typed.empty()) {
        return TypedP();
    }
    std::string body = typed;
    bool negative = false;
    // U+2212 is three bytes in UTF-8, hence the 3 here and in the erase. Just one sign is removed;
    // a second one, or a space after the sign, reaches splitDigits and is refused.
    if (body.compare(0, 3, MINUS) == 0) {
        negative = true;
        body.erase(0, 3);
    } else if (body[0] == '-' || body[0] == '+') {
        negative = body[0] == '-';
        body.erase(0, 1);
    }
    std::vector<std::string> groups;
    std::string separators;
    if (body.empty() || !splitDigits(body, groups, separators)) {
        return notANumber(typed);
    }
    // Which groups are the whole number's: all, or all but a decimal part after the last
    // separator.
    size_t whole = groups.size();
    const size_t count = separators.size();
    // Applies to a comma alone: "1.571" has a point and goes on as a decimal, while "1,571" stops
    // here because both readings are plausible.
    if (count == 1 && separators[0] == ',' && groups[1].size() == 3) {
        const std::string sign = negative ? MINUS : "";
        return refused(typed, " could be read two ways: as " + sign + groups[0] + groups[1] +
                                  " or as " + sign + groups[0] + "." + groups[1] +
                                  ". Type p without a thousands separator, or with a decimal "
                                  "point.");
    }
    // A single separator left at this point is a decimal mark whatever the number of digits after
    // it, so "5,75" is 5 and 75.
    if (count == 1) {
        whole = 1;
    } else if (count > 1) {
        const char last = separators[count - 1];
        const bool allSame = separators.find_first_not_of(last) == std::string::npos;
        // One kind repeated groups thousands; another kind before a last one is its decimal mark.
        const bool lastIsDecimal =
            !allSame && separators.substr(0, count - 1).find(last) == std::string::npos;
        // "1,571.5" has a last mark not seen before it, so the groups 1 and 571 are whole and 5 is
        // the decimal part. "12,345,678" repeats one mark, so all three groups are whole.
        // "1,2.3,4" fits neither pattern and is refused below.
        whole = lastIsDecimal ? groups.size() - 1 : groups.size();
        if ((!allSame && !lastIsDecimal) || !byThrees(groups, whole)) {
            return refused(typed, " is not a number as written: a thousands separator comes "
                                  "every three digits, and a decimal mark once. Type p "
                                  "as the table writes it (\u22122, 14, \u22125.75).");
        }
    }
    std::string digits;
    for (size_t i = 0; i < whole; ++i) {
        digits += groups[i];
    }
    const std::string fraction = whole < groups.size() ? groups.back() : "";
    // These limits also keep the arithmetic below within 64 bits: four times a 15-digit number is
    // far from overflowing. Leading zeros count as digits.
    if (digits.size() > MOST_WHOLE_DIGITS || fraction.size() > MOST_FRACTION_DIGITS) {
        return refused(typed, " has more digits than any p here: type p as the table writes "
                              "it (\u22122, 14, \u22125.75).");
    }
    TypedP p;
    p.given = true;
    p.read = true;
    int64_t units = 0, scale = 1;
    for (char c : digits) {
        units = units * 10 + (c - '0');
    }
    int64_t part = 0;
    for (char c : fraction) {
        part = part * 10 + (c - '0');
        scale *= 10;
    }
    // Four times the fraction is whole only for a number of quarters.
    p.quarter = part * 4 % scale == 0;
    p.p4 = (units * 4 + part * 4 / scale) * (negative ? -1 : 1);
    return p;
}

PracticeReply practiceReply(const TraceStep &step, const std::string &sentence,
                            PracticeChoice choice, const std::string &typed,
                            const std::string &mistake) {
    PracticeReply reply;
    // A step that decides nothing has no right answer, so the reply stays empty and unanswered.
    if (!isDecided(step)) {
        return reply;
    }
    const TypedP p = readTypedP(typed);
    // Comes before the choice is looked at, so an unreadable p does not cost the learner an answer
    // even when a way was chosen.
    if (p.given && !p.read) {
        reply.text = p.note;
        return reply;
    }
    const std::string shown = trimmed(typed);
    if (choice == PRACTICE_NO_WAY) {
        reply.text = p.given ? "p = " + shown +
                                   " is kept: now press S or D, or tap S or D on the grid, for "
                                   "the way the step goes."
                             : "Enter alone does not say which way the step goes: press S for "
                               "straight or D for diagonal, or tap S or D on the grid.";
        return reply;
    }
    // From here on the answer counts; every return above leaves answered false.
    reply.answered = true;
    const bool diagonal = step.kind == STEP_DIAGONAL;
    // The choice is straight or diagonal by now, so comparing whether each side is diagonal is
    // enough.
    const bool rightWay = (choice == PRACTICE_DIAGONAL) == diagonal;
    // Leaving p empty is not held against the answer. The quarter test keeps a typed 1.3, whose p4
    // is cut to 5, from passing for 1.25.
    const bool rightP = !p.given || (p.quarter && p.p4 == step.value4);
    reply.right = rightWay && rightP;
    const std::string way = diagonal ? "diagonal" : "straight";
    const std::string other = diagonal ? "straight" : "diagonal";
    const std::string value = quarterText(step.value4, MINUS);
    std::string text;
    if (reply.right) {
        text = "Right.";
    } else if (rightWay) {
        // With the way right and the reply still wrong, a p must have been typed and be wrong, so
        // quoting it is sound.
        text = "Not this time. " + std::string(diagonal ? "Diagonal" : "Straight") +
               " is the right way, but you typed p = " + shown + "; p is " + value + ".";
    } else if (p.given && rightP) {
        text = "Not this time. p = " + value + " is right, but the step goes " + way + ", not " +
               other + ".";
    } else if (p.given) {
        text = "Not this time. The step goes " + way + ", not " + other +
               ", and you typed p = " + shown + "; p is " + value + ".";
    } else {
        // No p was typed, so the reply corrects the way alone.
        text = "Not this time. The step goes " + way + ", not " + other + ".";
    }
    // The named mistake goes between the verdict and the step's own sentence, which closes every
    // counted reply.
    if (!mistake.empty()) {
        text += " " + mistake;
    }
    reply.text = text + " " + sentence;
    return reply;
}

std::string practiceTally(int right, int asked) {
    // Singular or plural follows the number asked, not the number right: "0 of 1 answer right", "1
    // of 2 answers right".
    return plain(int64_t(right)) + " of " + plain(int64_t(asked)) +
           (asked == 1 ? " answer right" : " answers right");
}

std::string practiceShownNote(int64_t shown, int64_t rows) {
    return "Your turn is on: only the " + plain(shown) +
           (shown == 1 ? " row shown so far is here" : " rows shown so far are here") + ", of " +
           plain(rows) + "; the rest stay hidden until they are answered.";
}
