// The pure parts of steps.html in Node, without a browser: the module's layout as the page
// reads it, the trace read through it against the module's own table text, the address's
// parsing and writing, the grid's geometry, and the case notes and the grid's marks as the
// page reads them from the module. The parts are the page's own files (web/steps/), joined
// here as the build joins them, with the built module.
//
// usage: node steps_parts_test.js SITE_DIR
// Exit status 0 when every check holds; each failure is printed.

'use strict';

// The parts that touch no page when loaded, and what the checks call in them.
const PURE_PARTS = ['state', 'trace', 'address', 'layout'];
const NAMES = [
    'DEFAULT_CASE', 'readLayout', 'runTrace', 'stepField', 'stepPosition', 'stepPoint', 'rowCells',
    'formatCase', 'parseCase', 'wholeLayoutSize', 'mapping', 'worldInView', 'clipSegment',
    'labelSpacing', 'fitBox', 'isDecided', 'caseModel', 'stepModel'
];

const {check, same, runParts} = require('./parts');

// Every step read through the layout gives the cells the module's table writes for it: a
// field at a wrong offset or of a wrong type, or a set-up read wrongly, fails here.
const TRACED = [
    {shape: 'line', args: [20, 10, 30, 18], dashed: false},
    {shape: 'line', args: [20, 10, 30, 18], dashed: true},
    {shape: 'line', args: [30, 18, 20, 10], dashed: false},
    {shape: 'line', args: [7, 9, 7, 5], dashed: false},
    {shape: 'line', args: [-32768, -32768, 32767, 32767], dashed: false},
    {shape: 'circle', args: [-300, 200, -300, 210], dashed: false},
    {shape: 'ellipse', args: [40, -7, 32, -13], dashed: false},
    {shape: 'ellipse', args: [0, 0, 10, 1], dashed: false},
    // Values past 32 bits.
    {shape: 'ellipse', args: [0, 0, 3000, 2000], dashed: false},
];

function quarter(value4) { return String(value4 / 4); }

function checkTraces(p, wasm, layout) {
    for (const c of TRACED) {
        const t = p.runTrace(wasm, layout, c);
        const name = `${c.shape}=${c.args}${c.dashed ? ' dashed' : ''}`;
        check(same([t.from, t.to], [{x: c.args[0], y: c.args[1]}, {x: c.args[2], y: c.args[3]}]),
              `${name}: set-up from ${JSON.stringify(t.from)} to ${JSON.stringify(t.to)}`);
        const heading = n => t.headings.indexOf(n);
        // Every row of a long trace costs a module call: its first and last hundred.
        const rows = [...Array(t.count).keys()].filter(i => i < 100 || i >= t.count - 100);
        for (const i of rows) {
            const cells = p.rowCells(t, i);
            const k = p.stepField(t, i, 'k');
            const decided =
                cells[heading('step')] === 'straight' || cells[heading('step')] === 'diagonal';
            const at = p.stepPosition(t, i, 'at');
            const read = [
                k < 0 ? '' : String(k), decided ? quarter(p.stepField(t, i, 'value4')) : '',
                String(at.x - t.origin.x), String(at.y - t.origin.y)
            ];
            if (decided) read.push(quarter(p.stepField(t, i, 'next4')));
            const written = cells.slice(0, 4);
            if (decided) written.push(cells[heading('next p')]);
            check(same(read, written), `${name} row ${i}: read ${read}, the table says ${written}`);
            if (c.dashed && heading('x drawn') >= 0) {
                const drawn = String(p.stepPoint(t, i, 0).x);
                check(drawn === cells[heading('x drawn')],
                      `${name} row ${i}: drawn at x = ${drawn}, the table says ` +
                          cells[heading('x drawn')]);
            }
            if (heading('points') >= 0) {
                const count = String(p.stepField(t, i, 'pointCount'));
                check(count === cells[heading('points')],
                      `${name} row ${i}: ${count} points, the table says ${
                          cells[heading('points')]}`);
            }
        }
    }
}

// A layout that lacks a name the page reads is refused, naming it.
function checkLayoutRefused(p, wasm) {
    const given = JSON.parse(wasm.UTF8ToString(wasm._stepsLayout()));
    for (const [table, name] of [['step', 'at.x'], ['paths', 'circle'], ['range', 'highest']]) {
        const doctored = JSON.parse(JSON.stringify(given));
        delete doctored[table][name];
        const fake = {
            HEAP32: wasm.HEAP32,
            UTF8ToString: () => JSON.stringify(doctored),
            _stepsLayout: () => 0
        };
        let message = null;
        try {
            p.readLayout(fake);
        } catch (error) {
            message = error.message;
        }
        check(message !== null && message.includes(name),
              `a layout without ${table}.${name}: ${message === null ? 'accepted' : message}`);
    }
}

const RANGE = {
    lowest: -32768,
    highest: 32767
};

// Addresses the page writes, each read back to the same case and written again unchanged.
const ROUND_TRIPS = [
    'line=20,10,30,18',
    'line=20,10,30,18&k=0',
    'line=20,10,30,18&k=3',
    'line=20,10,30,18&dashed&k=4',
    'circle=0,0,10,0&k=2',
    'ellipse=0,0,8,6&k=8',
    'line=-32768,-32768,32767,32767&k=65534',
    'line=20,10,30,18&k=3&embed',
    'circle=0,0,10,0&embed',
];

// Addresses the page refuses, with a word the reason must hold.
const REFUSED = [
    ['line=1,2,3', '4 numbers'],
    ['line=1,2,3,4,5', '4 numbers'],
    ['line=1,2,3,x', '“x”'],
    ['line=1.5,2,3,4', '“1.5”'],
    ['line=1,2,3,32768', 'outside -32768..32767'],
    ['line=-32769,0,0,0', 'outside'],
    ['square=1,2,3,4', '“square”'],
    ['nonsense', 'no shape'],
    ['circle=0,0,10,0&dashed&dashed', '“dashed”'],
    ['line=1,2,3,4&dashed&dashed', '“dashed”'],
    ['line=1,2,3,4&embed&embed', '“embed”'],
    ['line=,,,', '“”'],
];

function checkAddresses(p) {
    for (const fragment of ROUND_TRIPS) {
        const parsed = p.parseCase(fragment, RANGE);
        const again = parsed.case ? p.formatCase(parsed.case, parsed.case.k) : parsed.error;
        check(again === fragment, `${fragment}: written back as ${again}`);
    }
    for (const [fragment, reason] of REFUSED) {
        const parsed = p.parseCase(fragment, RANGE);
        check(parsed.error && parsed.error.includes(reason),
              `${fragment}: ${parsed.error ? `refused: ${parsed.error}` : 'accepted'}`);
    }
    // Read, with a note, or written differently from how they came.
    const READ = [
        [
            'circle=0,0,10,0&dashed',
            {shape: 'circle', args: [0, 0, 10, 0], dashed: false, k: null},
            'dashed placement moves only a line\'s points, so the circle is drawn as it is'
        ],
        [
            'ellipse=0,0,8,6&dashed&k=2',
            {shape: 'ellipse', args: [0, 0, 8, 6], dashed: false, k: 2},
            'dashed placement moves only a line\'s points, so the ellipse is drawn as it is'
        ],
        [
            'line=+20,10,+30,-18', {shape: 'line', args: [20, 10, 30, -18], dashed: false, k: null},
            undefined
        ],
    ];
    for (const [fragment, expected, note] of READ) {
        const parsed = p.parseCase(fragment, RANGE);
        check(same(parsed.case, expected) && parsed.note === note,
              `${fragment}: read as ${JSON.stringify(parsed)}`);
    }
    // A k that cannot be read keeps the case, with a note quoting it.
    for (const [fragment, quoted] of [['line=1,2,3,4&k=-1', '“k=-1”'], ['line=1,2,3,4&k=', '“k=”'],
                                      ['line=1,2,3,4&k=2&k=3', 'k=2, k=3']]) {
        const parsed = p.parseCase(fragment, RANGE);
        check(parsed.case && same(parsed.case.args, [1, 2, 3, 4]) && parsed.case.k === null &&
                  parsed.kNote.includes(quoted),
              `${fragment}: read as ${JSON.stringify(parsed)}`);
    }
    const empty = p.parseCase('', RANGE);
    check(same(empty.case, p.DEFAULT_CASE), `the empty address: ${JSON.stringify(empty)}`);
    const read = p.parseCase('line=-5,6,7,-8&dashed&k=12', RANGE).case;
    check(same(read, {shape: 'line', args: [-5, 6, 7, -8], dashed: true, k: 12}),
          `a dashed line read as ${JSON.stringify(read)}`);
    // A null k is written as no k at all.
    check(p.formatCase({shape: 'circle', args: [1, 2, 3, 4], dashed: false}, null) ===
              'circle=1,2,3,4',
          'a case without k');
}

function checkGeometry(p) {
    // [device pixels, ratio, the largest size at most that whose CSS size is whole 64ths]
    for (const [pixels, ratio, size] of [[800, 1, 800], [1001, 1.5, 999], [1000, 3, 999],
                                         [700, 2, 700], [5, 1.5, 3]]) {
        const got = p.wholeLayoutSize(pixels, ratio);
        check(got === size, `wholeLayoutSize(${pixels}, ${ratio}) = ${got}, expected ${size}`);
    }
    // The view's centre pixel sits in the middle of the canvas, whole device pixels a cell.
    const size = {width: 800, height: 480, ratio: 2};
    const map = p.mapping({cx: 25, cy: 14, cell: 16.4}, size);
    check(same(map, {cellPx: 33, ox: -441, oy: -238}), `mapping: ${JSON.stringify(map)}`);
    const world = p.worldInView(map, size);
    check(same(world, {x0: 13, x1: 38, y0: 7, y1: 22}), `in view: ${JSON.stringify(world)}`);
    // [segment, its part inside a 100 x 50 box]
    const CLIPS = [
        [[10, 10, 90, 40], [10, 10, 90, 40]],
        [[-50, 25, 150, 25], [0, 25, 100, 25]],
        [[50, -50, 50, 100], [50, 0, 50, 50]],
        [[-10, -10, -1, 60], null],
        [[0, 60, 100, 60], null],
        [[-100, 0, 100, 50], [0, 25, 100, 50]],
    ];
    for (const [segment, inside] of CLIPS) {
        const got = p.clipSegment(...segment, 100, 50);
        check(same(got, inside), `clip ${segment}: ${JSON.stringify(got)}`);
    }
    for (const [cell, every] of [[48, 1], [34, 1], [33.9, 2], [16, 5], [4, 10], [0.002, 20000]]) {
        check(p.labelSpacing(cell) === every,
              `labels at ${cell} px a cell: ${p.labelSpacing(cell)}`);
    }
    // [world box, CSS canvas, the view that fits it or null]
    const FITS = [
        [{x0: 20, y0: 10, x1: 30, y1: 18}, [800, 480], {cell: 43, cx: 25, cy: 14}],
        [{x0: 0, y0: 0, x1: 1, y1: 1}, [800, 480], {cell: 48, cx: 0.5, cy: 0.5}],
        [{x0: -90, y0: 0, x1: 90, y1: 10}, [800, 480], {cell: 4, cx: 0, cy: 5}],
        [{x0: -400, y0: 0, x1: 400, y1: 10}, [800, 480], null],
    ];
    for (const [box, [w, h], view] of FITS) {
        const got = p.fitBox(box, {width: 2 * w, height: 2 * h, ratio: 2});
        check(same(got, view), `fit ${JSON.stringify(box)}: ${JSON.stringify(got)}`);
    }
}

// [case, the rules it shows as [name, sentence]]: every rule, and cases near each that
// must not show it.
const RULES = [
    [{shape: 'line', args: [20, 10, 30, 18]}, []],
    [
        {shape: 'line', args: [3, 3, 3, 3]}, [[
            'nothing', 'The two end points coincide: drawLine draws nothing at all, so the table ' +
                           'has no rows.'
        ]]
    ],
    [
        {shape: 'line', args: [0, 0, 5, 0]}, [[
            'run-end', 'A run along a row needs no decision and stops one point short: the end ' +
                           'point (5, 0) is not drawn (marked ×).'
        ]]
    ],
    [
        {shape: 'line', args: [7, 9, 7, 5]}, [[
            'run-end',
            'A run along a column needs no decision and stops one point short: the end ' +
                'point (7, 5) is not drawn (marked ×).'
        ]]
    ],
    [
        {shape: 'line', args: [0, 0, 5, 5]}, [[
            'tie-45',
            'At 45° (dx = dy = 5) neither axis is longer; the tie goes to y, so the loop ' +
                'steps along y.'
        ]]
    ],
    [
        {shape: 'line', args: [0, 0, -5, 5]}, [[
            'tie-45',
            'At 45° (dx = dy = 5) neither axis is longer; the tie goes to y, so the loop ' +
                'steps along y.'
        ]]
    ],
    // Steep and shallow lines near 45° step along y and x with no tie.
    [{shape: 'line', args: [0, 0, 6, 7]}, []],
    [{shape: 'line', args: [0, 0, 7, 6]}, []],
    [
        {shape: 'line', args: [20, 10, 30, 18], dashed: true}, [[
            'dashed', 'Dashed placement (kelvash): the loop point of step k is drawn 50·k units ' +
                          'further right than the loop put it (the arrows go from the plain ' +
                          'position, outlined, to the drawn one); the start point stays put.'
        ]]
    ],
    [
        {shape: 'line', args: [0, 0, 4, 2]}, [[
            'tie-p',
            'Some step meets p = 0, the ideal line exactly through the midpoint: the tie ' +
                'takes the diagonal step.'
        ]]
    ],
    [
        {shape: 'ellipse', args: [0, 0, 10, 1]}, [[
            'closing-run', 'Region 1 reached y = 0 at x = 9, short of (rx, 0) = (10, 0), leaving ' +
                               'region 2 nothing to do: the closing run draws the rest of the ' +
                               'row with no decision.'
        ]]
    ],
    [{shape: 'ellipse', args: [0, 0, 8, 6]}, []],
    [
        {shape: 'circle', args: [0, 0, 1, 0]},
        [
            [
                'past-diagonal',
                'The last step went past the diagonal to a point that mirrors one ' +
                    'drawn already: it draws nothing, and the octant ends there.'
            ],
            [
                'circle-radius',
                'The radius is the whole number nearest the distance from the centre ' +
                    'to (1, 0): r = 1. Only the first octant is walked; each step ' +
                    'draws its point with its reflections.'
            ]
        ]
    ],
];

// Every decided step's marks, as the page reads them from the module, hold together: the
// midpoint halfway between the candidates, the crossing on the line through them and on the
// ideal line or curve, the offset bar from the midpoint to the crossing, and p rebuilt from
// them; a step that decides nothing has none.
function checkWhy(p, wasm, layout) {
    const close = (a, b, scale) => Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(scale));
    for (const c of TRACED) {
        const t = p.runTrace(wasm, layout, c);
        const name = `${c.shape}=${c.args}${c.dashed ? ' dashed' : ''}`;
        const rows = [...Array(t.count).keys()].filter(i => i < 100 || i >= t.count - 100);
        for (const i of rows) {
            const marks = p.stepModel(t, i).marks;
            const at = p.stepPosition(t, i, 'at');
            if (!p.isDecided(t, i)) {
                const none = [
                    'straight', 'diagonal', 'midpoint', 'crossing', 'offsetFrom', 'offsetTo'
                ].every(mark => marks[mark] === null);
                check(none && same(marks.at, at),
                      `${name} row ${i}: marks ${JSON.stringify(marks)} for no decision`);
                continue;
            }
            const s = p.stepPosition(t, i, 'straight'), d = p.stepPosition(t, i, 'diagonal');
            const {midpoint: mid, crossing: cross, offsetFrom: from, offsetTo: to} = marks;
            const alongY = s.x === d.x;
            const towards = alongY ? d.y - s.y : d.x - s.x;
            const value = p.stepField(t, i, 'value4') / 4;
            const [dx, dy] = [cross.x - t.origin.x, cross.y - t.origin.y];
            const [mx, my] = [mid.x - t.origin.x, mid.y - t.origin.y];
            const offset = (alongY ? to.y - from.y : to.x - from.x) * towards;
            let onIdeal, rebuilt;
            if (c.shape === 'line') {
                const ideal = (cross.x - t.from.x) * (t.to.y - t.from.y) -
                              (cross.y - t.from.y) * (t.to.x - t.from.x);
                onIdeal = close(ideal, 0, t.dMajor * t.dMajor);
                rebuilt = close(2 * t.dMajor * offset, value, value);
            } else if (c.shape === 'circle') {
                onIdeal = close(dx * dx + dy * dy, t.radius * t.radius, t.radius * t.radius);
                rebuilt = mx * mx + my * my - t.radius * t.radius - 0.25 === value;
            } else {
                const a2 = t.rx * t.rx, b2 = t.ry * t.ry;
                onIdeal = close(b2 * dx * dx + a2 * dy * dy, a2 * b2, a2 * b2);
                rebuilt = b2 * mx * mx + a2 * my * my - a2 * b2 === value;
            }
            const holds = same(marks.at, at) && same(marks.straight, s) &&
                          same(marks.diagonal, d) && mid.x === (s.x + d.x) / 2 &&
                          mid.y === (s.y + d.y) / 2 &&
                          (alongY ? cross.x === mid.x : cross.y === mid.y) && same(from, mid) &&
                          close(to.x, cross.x, cross.x) && close(to.y, cross.y, cross.y) &&
                          onIdeal && rebuilt;
            check(holds, `${name} row ${i}: marks ${JSON.stringify(marks)} for p = ${value}, ` +
                             `candidates ${JSON.stringify([s, d])}`);
            // One row a case says what is wrong.
            if (!holds) break;
        }
    }
}

function checkRules(p, wasm, layout) {
    for (const [c, expected] of RULES) {
        const shown = {dashed: false, ...c};
        const got = p.caseModel(p.runTrace(wasm, layout, shown)).notes.map(n => [n.name, n.text]);
        check(same(got, expected),
              `${shown.shape}=${shown.args}${shown.dashed ? ' dashed' : ''}: ` +
                  `rules ${JSON.stringify(got)}`);
    }
}

runParts('steps parts', PURE_PARTS, NAMES, (p, wasm, layout) => {
    check(same(layout.range, RANGE) && layout.dashSpacing === 50,
          `range ${JSON.stringify(layout.range)}, dash spacing ${layout.dashSpacing}`);
    checkLayoutRefused(p, wasm);
    checkTraces(p, wasm, layout);
    checkAddresses(p);
    checkGeometry(p);
    checkRules(p, wasm, layout);
    checkWhy(p, wasm, layout);
});
