// torvenne-steps check: learners' own worked tables, each file checked against the case's
// table (steps/step_check.h), for marking.
//
// Contract
//   checkCommand(argc, argv, out, err) runs the subcommand on its arguments (those after
//   "check"):
//     CASE FILE... [--dashed] [--convention ID] [--decimal-comma] [--csv | --summary]
//   CASE is as for printing (line X1 Y1 X2 Y2, circle XC YC XR YR, ellipse XC YC XE YE);
//   options go anywhere, "--" ends them, and a FILE "-" is standard input. --convention
//   names a convention a course teaches (steps/step_rules.h), which the table is then
//   checked against; --decimal-comma reads "8,75" as a number (steps/table_reading.h).
//   - Each file, in order, is read as the page reads a pasted table and checked. Without
//     --csv or --summary, a file's result is a line "FILE: right." or "FILE: wrong." with
//     the check's summary (rows right, and rows right given the learner's own previous
//     row), then for each row that is not right a line with its line number, its first cell
//     that is not right, the named rules the row follows (identifiers, "no named rule", or
//     "carried forward" for a row right given the learner's own previous row) and the
//     check's sentence, then the check's notes on the table, a line each.
//   - --csv: a header line and one line per file, RFC 4180 quoted: file, status (right,
//     wrong or unread), rows expected, rows right, rows right given own, first wrong line,
//     first wrong cell, the mistakes named (identifiers, space separated), error.
//   - --summary: one line of counts over the files, then a line for each named rule, how
//     many files show it, the most first, and how many wrong files have a row no rule names.
//   - Bad input gets a message on `err` naming the file, and the line where there is one:
//     a file that cannot be read (missing, a directory, over 16 MiB) or is no table (empty,
//     binary, not UTF-8, a line over 65536 bytes; steps/table_reading.h), reported and not
//     checked; a cell or row the reader noted (at most 20 messages a file), reported and the
//     file still checked. The other files are checked either way.
//   It returns the exit status: 0 when every file is right, 1 when any is wrong, 2 when any
//   input was bad or the arguments were (a line saying what was wrong, then the usage, on
//   `err`), or output could not be written.
#pragma once

#include <cstdio>

extern const char *const CHECK_USAGE;

int checkCommand(int argc, const char *const *argv, std::FILE *out, std::FILE *err);
