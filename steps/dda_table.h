// The DDA's table and sentences (raster/dda.h): what torvenne-steps dda prints and the page
// shows, cell by cell, from the DDA's own trace. Private to steps/ and the page's module.
//
// Contract
//   The choices' words, as the command's options and the page's address take them:
//   arithmetic exact | double | single, rounding half-up | half-even | half-away | truncate.
//   find* gives false for a word that is none of them.
//
//   DDA_HEADINGS name the table's columns: k; x and y, the exact values; "x double",
//   "y double", "x float", "y float", the values those types accumulate; px and py, the pixel
//   drawn (the chosen arithmetic's, under the chosen rounding). putDdaCell writes a cell in
//   plain ASCII ('-' for minus): k and the pixel as integers, the exact values whole or as a
//   fraction in lowest terms (237/2, -3/2), the floating ones as the shortest decimal that
//   reads back as the same double or float (0.4999999999999999, 326.5). ddaRow gives a row's
//   cells in the headings' order.
//
//   ddaStepSentence says in one line, in UTF-8, what a step did: the value, the rounding
//   with its numbers, the pixel, and where the arithmetic held something else than the
//   exact value, what it held and where the exact value would have gone.
#pragma once

#include "raster/dda.h"

#include <string>
#include <vector>

extern const char *const DDA_ARITHMETIC_IDS[3]; // by DdaArithmetic
extern const char *const DDA_ROUNDING_IDS[4];   // by DdaRounding
bool findDdaArithmetic(const char *id, DdaArithmetic &arithmetic);
bool findDdaRounding(const char *id, DdaRounding &rounding);

const int DDA_COLUMNS = 9;
extern const char *const DDA_HEADINGS[DDA_COLUMNS];
// Room for any cell putDdaCell writes.
const int DDA_CELL_SIZE = 48;

char *putDdaCell(int column, const DdaStep &step, char *at);
std::vector<std::string> ddaRow(const DdaStep &step);

// A row's cells one after the other at `at`, each followed by `separator`, with each cell's
// length in `lengths`: what putDdaCell writes, with the work that cells share (a whole value
// in several columns) done once, since a long table is mostly this. Returns the end.
char *putDdaCells(const DdaStep &step, char separator, char *at, size_t lengths[DDA_COLUMNS]);

// A floating value as the shortest decimal that reads back as the same double or float,
// '-' for minus ("0.4999999999999999", "326.5", "1.5259022e-05"), at `at` (room for
// DDA_CELL_SIZE bytes); returns its end.
char *putShortest(char *at, double v);
char *putShortest(char *at, float v);

// An exact value num / den (den > 0) as the cells write it, minus as `minus`: 7, 237/2.
std::string exactText(int64_t num, int64_t den, const char *minus = "-");

// An exact value for a sentence: "14", "237/2 = 118.5", "115254/353 ≈ 326.499" (U+2212
// for minus).
std::string exactWords(int64_t num, int64_t den);
// The same value in a formula: as a decimal where it ends, as a fraction where not: 118.5,
// 115254/353.
std::string exactShort(int64_t num, int64_t den);

// How a rounding is said with its numbers, for value text `v` and its result `rounded`:
// "⌊118.5 + ½⌋ = 119", "118.5 rounded half to even is 118", ...
std::string roundingWords(DdaRounding rounding, const std::string &v, int64_t rounded);

std::string ddaStepSentence(const TraceSetup &setup, const DdaStep &step, DdaArithmetic arithmetic,
                            DdaRounding rounding);
