// The textbook's worked cases, written out: what the page's tables and printout must show.
// The page gets its own from the C++ trace, so a fault in raster/ shows against these.

'use strict';

const {readFixture, fixtureCells} = require('../fixtures/fixtures');

// Textbook tables as [k, p, x, y] per row ('' where the page leaves a cell empty); curves
// relative to the centre. They are written out in tests/fixtures.
const textbook = name => fixtureCells(readFixture(`textbook_${name}.csv`), ['k', 'p', 'x', 'y']);
const TEXTBOOK_LINE = textbook('line');
const TEXTBOOK_CIRCLE = textbook('circle');
const TEXTBOOK_ELLIPSE = textbook('ellipse');

module.exports = {
    TEXTBOOK_LINE,
    TEXTBOOK_CIRCLE,
    TEXTBOOK_ELLIPSE
};
