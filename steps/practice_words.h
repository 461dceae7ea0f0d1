// What "Your turn" says to a learner who answers a step: the p they typed read as they may
// write it, the reply to an answer, what Enter alone is told, and the tally. In UTF-8; p
// written with a true minus, as the page shows the table's cells.
//
// Contract
//   readTypedP(text) reads a typed p: spaces around it, a sign (+, - or U+2212), digits, and
//   a decimal point or comma. A comma followed by exactly three digits and nothing else
//   ("-1,571") could be a thousands separator or a decimal comma, so it is refused with a
//   note saying both readings; separators grouping by threes with a different decimal mark
//   after them ("1,571.5", "1.571,5") or of one kind repeated ("12,345,678") are read as
//   thousands. An empty text is no p (given false). A number that is not a whole number of
//   quarters is read (read true, quarter false): it is a p, and no step's.
//
//   practiceReply(step, sentence, choice, typed, mistake) answers the decided step `step`
//   (its sentence `sentence`) for `choice`: PRACTICE_STRAIGHT or PRACTICE_DIAGONAL, or
//   PRACTICE_NO_WAY for Enter, which answers nothing and says what is needed. `typed` is the
//   learner's text, quoted as typed; an unreadable one answers nothing either. `mistake` is a
//   sentence naming the wrong rule the answer follows, "" for none. answered says whether the
//   answer counts, right whether it was right (the way, and p where one was typed).
//
//   practiceTally(right, asked): "3 of 5 answers right".
//   practiceShownNote(shown, rows): what a printout or a copy of the table says while
//   practice holds back the rows after the question.
#pragma once

#include "raster/trace.h"

#include <cstdint>
#include <string>

struct TypedP {
    bool given = false;   // something was typed
    bool read = false;    // it is a number
    bool quarter = false; // a whole number of quarters, p4 four times it
    int64_t p4 = 0;
    std::string note; // why it was not read, "" when it was
};

TypedP readTypedP(const std::string &text);

enum PracticeChoice { PRACTICE_NO_WAY, PRACTICE_STRAIGHT, PRACTICE_DIAGONAL };

struct PracticeReply {
    bool answered = false;
    bool right = false;
    std::string text;
};

PracticeReply practiceReply(const TraceStep &step, const std::string &sentence,
                            PracticeChoice choice, const std::string &typed,
                            const std::string &mistake);

std::string practiceTally(int right, int asked);

std::string practiceShownNote(int64_t shown, int64_t rows);
