// The textbook's worked cases, written out: what the page's tables and printout must show.
// The page gets its own from the C++ trace, so a fault in raster/ shows against these.

'use strict';

const {readFixture, fixtureCells} = require('../fixtures/fixtures');

// Textbook tables as [k, p, x, y] per row ('' where the page leaves a cell empty); curves
// relative to the centre. The line's is the one in tests/fixtures.
const TEXTBOOK_LINE = fixtureCells(readFixture('textbook_line.csv'), ['k', 'p', 'x', 'y']);
const TEXTBOOK_CIRCLE = [
    ['', '', '0', '10'],
    ['0', '-9', '1', '10'],
    ['1', '-6', '2', '10'],
    ['2', '-1', '3', '10'],
    ['3', '6', '4', '9'],
    ['4', '-3', '5', '9'],
    ['5', '8', '6', '8'],
    ['6', '5', '7', '7'],
];
const TEXTBOOK_ELLIPSE = [
    ['', '', '0', '6'],
    ['0', '-332', '1', '6'],
    ['1', '-224', '2', '6'],
    ['2', '-44', '3', '6'],
    ['3', '208', '4', '5'],
    ['4', '-108', '5', '5'],
    ['5', '288', '6', '4'],
    ['6', '244', '7', '3'],
    ['7', '-23', '8', '2'],
    ['8', '361', '8', '1'],
    ['9', '297', '8', '0'],
];

module.exports = {
    TEXTBOOK_LINE,
    TEXTBOOK_CIRCLE,
    TEXTBOOK_ELLIPSE
};
