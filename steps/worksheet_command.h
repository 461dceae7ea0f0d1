// torvenne-steps worksheet: a worksheet's answer key in a terminal, for the sheet itself or
// for each student of a list, the same cases and tables as the page's (steps/worksheet.h).
//
// Contract
//   worksheetCommand(argc, argv, out, err) takes the arguments after "worksheet":
//     --seed N [--count C] [--mix KINDS] [--octants LIST] [--size LO-HI]
//     [--student NAME | --students FILE] [--help]
//   N is a whole number 0..4294967295 (required), C 1..24 (default 4); the mix's values are
//   the address's (readMix). FILE holds one name a line ("-" reads standard input). It prints
//   the key: for each sheet its title, mix, address and, for each case, its title, givens,
//   command and whole table in aligned columns, the never-used next p marked and explained.
//   Bad input: one line on `err` saying what was wrong, then the usage, and status 2; a write
//   error: status 1; else 0.
#pragma once

#include <cstdio>

extern const char *const WORKSHEET_USAGE;

int worksheetCommand(int argc, const char *const *argv, std::FILE *out, std::FILE *err);
