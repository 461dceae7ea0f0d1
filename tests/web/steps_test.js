// steps.html in headless Chromium: the textbook tables read from the page's own table, the
// step controls by mouse, touch and keyboard, the address, a phone and a high-density screen,
// the 65,536-point segment, the CSV copy. The expected values are the textbook's, written
// out here; the page gets its own from the C++ trace, so a fault in raster/ shows here.
//
// usage: node steps_test.js CASE SITE_DIR
// Each case starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const path = require('path');
const url = require('url');
const h = require('./harness');
const {TEXTBOOK_LINE, TEXTBOOK_CIRCLE, TEXTBOOK_ELLIPSE} = require('./textbook');

// The whole case must end within this, below the ctest TIMEOUT of the web tests (120 s).
const CASE_DEADLINE_MS = 100000;

const check = h.check;

const same = h.same;

// The page's colours for what a test looks for on the grid.
const {
    chosen: CHOSEN,
    candidate: CANDIDATE,
    midpoint: MIDPOINT,
    arrow: ARROW,
    drawn: DRAWN,
    handle: HANDLE,
    reflection: REFLECTION
} = require('./parts').pageColours();

// Each address with the k, p, x, y columns its table must show, and any further columns.
const TABLES = [
    // The textbook's worked line.
    ['line=20,10,30,18', TEXTBOOK_LINE],
    // The circle's rows are relative to its centre wherever the centre is.
    ['circle=0,0,10,0', TEXTBOOK_CIRCLE],
    ['circle=-300,200,-300,210', TEXTBOOK_CIRCLE],
    // Region 1 then region 2 of the ellipse, relative to the centre.
    [
        'ellipse=0,0,8,6', TEXTBOOK_ELLIPSE,
        {region: ['', '1', '1', '1', '1', '1', '1', '1', '2', '2', '2']}
    ],
    ['ellipse=40,-7,32,-13', TEXTBOOK_ELLIPSE],
    // The tie: p = 0 takes the diagonal step (a fault that goes straight on p = 0 shows here).
    [
        'line=0,0,4,2',
        [
            ['', '', '0', '0'], ['0', '0', '1', '1'], ['1', '-4', '2', '1'], ['2', '0', '3', '2'],
            ['3', '-4', '4', '2']
        ]
    ],
    // Dashed: the plain positions and, apart, where each loop point is drawn.
    [
        'line=20,10,30,18&dashed', TEXTBOOK_LINE,
        {'x drawn': ['20', '21', '72', '123', '174', '225', '276', '327', '378', '429', '480']}
    ],
    // Drawn from the second end point: the order is part of the table.
    [
        'line=30,18,20,10',
        [
            ['', '', '30', '18'], ['0', '6', '29', '17'], ['1', '2', '28', '16'],
            ['2', '-2', '27', '16'], ['3', '14', '26', '15'], ['4', '10', '25', '14'],
            ['5', '6', '24', '13'], ['6', '2', '23', '12'], ['7', '-2', '22', '12'],
            ['8', '14', '21', '11'], ['9', '10', '20', '10']
        ]
    ],
];

function column(table, name) {
    const i = table.headings.indexOf(name);
    return i < 0 ? null : table.rows.map(row => row[i]);
}

// The page's table gives the textbook's rows: header cells k, p, x, y first, then every row.
async function tables(env) {
    for (const [fragment, expected, more] of TABLES) {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const table = await h.readStepsTable(page);
        check(same(table.headings.slice(0, 4), ['k', 'p', 'x', 'y']),
              `${fragment}: header cells ${JSON.stringify(table.headings)}`);
        const kpxy = table.rows.map(row => row.slice(0, 4));
        check(same(kpxy, expected),
              `${fragment}: rows ${JSON.stringify(kpxy)}, expected ` + JSON.stringify(expected));
        check(table.count === expected.length, `${fragment}: announces ${table.count} rows`);
        for (const [name, cells] of Object.entries(more || {})) {
            check(same(column(table, name), cells),
                  `${fragment}: column "${name}" is ${JSON.stringify(column(table, name))}`);
        }
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    }
}

// The edge rules: each address shows its rule's sentence, with the table the rule implies;
// the textbook line, which meets none of them, shows none.
// [address, the rules it shows, what the rows must be, a part of each rule's sentence with
// the case's own numbers]
const RULES = [
    // A row run leaves its end point out: 5 points for x = 0..4.
    [
        'line=0,0,5,0', ['run-end'], rows => same(rows.map(r => r[2]), ['0', '1', '2', '3', '4']),
        ['along a row needs no decision and stops one point short: the end point (5, 0) is not']
    ],
    [
        'line=7,9,7,5', ['run-end'], rows => same(rows.map(r => r[3]), ['9', '8', '7', '6']),
        ['along a column needs no decision and stops one point short: the end point (7, 5)']
    ],
    // 45 degrees steps along y; a line a pixel off 45 degrees has no tie.
    ['line=0,0,5,5', ['tie-45'], rows => rows.length === 6, ['At 45° (dx = dy = 5)']],
    ['line=0,0,6,7', [], rows => rows.length === 8, []],
    ['line=0,0,7,6', [], rows => rows.length === 8, []],
    ['line=3,3,3,3', ['nothing'], rows => rows.length === 0, ['coincide']],
    [
        'line=20,10,30,18&dashed', ['dashed'], rows => rows.length === 11,
        ['the loop point of step k is drawn 50·k units further right']
    ],
    // A thin ellipse ends in the closing run.
    [
        'ellipse=0,0,10,1', ['closing-run'], rows => rows[rows.length - 1][2] === '10',
        ['Region 1 reached y = 0 at x = 9, short of (rx, 0) = (10, 0)']
    ],
    // r = 1: the step past the diagonal draws nothing.
    [
        'circle=0,0,1,0', ['past-diagonal', 'circle-radius'], rows => rows.length === 2,
        ['went past the diagonal', 'from the centre to (1, 0): r = 1.']
    ],
    ['line=0,0,4,2', ['tie-p'], rows => rows.length === 5, ['p = 0']],
    ['line=20,10,30,18', [], rows => rows.length === 11, []],
];

async function rules(env) {
    for (const [fragment, expected, rowsHold, parts] of RULES) {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const shown = await page.evaluate(() => [...document.querySelectorAll('#rules li')].map(
                                              li => [li.dataset.rule, li.textContent]));
        const names = shown.map(([name]) => name);
        check(same(names, expected), `${fragment}: rules ${JSON.stringify(shown)}`);
        shown.forEach(([name, text], i) => check(text.includes(parts[i]),
                                                 `${fragment}: the ${name} rule says "${text}"`));
        const table = await h.readStepsTable(page);
        check(rowsHold(table.rows), `${fragment}: rows ${JSON.stringify(table.rows)}`);
        await page.close();
    }
}

const colourBox = h.colourBox;

function sentence(page) { return page.$eval('#sentence', e => e.textContent); }

// What the current step shows: its row's cells, its sentence, the chosen pixel's box.
async function stepShown(page) {
    const table = await h.readStepsTable(page);
    return {
        row: table.current,
        sentence: await sentence(page),
        chosen: await colourBox(page, CHOSEN)
    };
}

// The chosen pixel moved by (dx, dy) grid cells; `cell` is a cell's size in CSS pixels.
function movedBy(before, after, dx, dy, cell) {
    return Math.abs(after.chosen.cx - before.chosen.cx - dx * cell) < 1 &&
           Math.abs(after.chosen.cy - before.chosen.cy - dy * cell) < 1;
}

// Buttons and keys step through the textbook line: the highlighted row, the chosen pixel
// and the sentence move together, and the current step shows its candidates and midpoint.
// The textbook line's start sentence, with p's first value worked out.
const TEXTBOOK_START = 'Start: (20, 10) is drawn first; x steps (dx = 10 > dy = 8), and p ' +
                       'starts at 2·dMinor − dMajor = 2·8 − 10 = 6';

async function stepping(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    const start = await stepShown(page);
    check(same(start.row.slice(0, 4), ['', '', '20', '10']), `starts at ${start.row}`);
    check(start.chosen.count > 0, 'no chosen pixel at the start');
    check(start.sentence === TEXTBOOK_START, `the start says "${start.sentence}"`);
    const cell = start.chosen.cell;
    const moves = [
        [
            'the Forward button', () => page.click('#forward'), ['0', '6', '21', '11'], 1, 1,
            'p = 6 ≥ 0: diagonal to (21, 11); p + 16 − 20 = 2'
        ],
        [
            '→', () => page.keyboard.press('ArrowRight'), ['1', '2', '22', '12'], 1, 1,
            'p = 2 ≥ 0: diagonal to (22, 12); p + 16 − 20 = −2'
        ],
        [
            '→', () => page.keyboard.press('ArrowRight'), ['2', '-2', '23', '12'], 1, 0,
            'p = −2 < 0: straight to (23, 12); p + 16 = 14'
        ],
        ['←', () => page.keyboard.press('ArrowLeft'), ['1', '2', '22', '12'], -1, 0, null],
        [
            'End', () => page.keyboard.press('End'), ['9', '10', '30', '18'], 8, 6,
            'p = 10 ≥ 0: diagonal to (30, 18); p + 16 − 20 = 6'
        ],
        [
            'the Back button', () => page.click('#back'), ['8', '14', '29', '17'], -1, -1,
            'p = 14 ≥ 0: diagonal to (29, 17); p + 16 − 20 = 10'
        ],
        ['Home', () => page.keyboard.press('Home'), ['', '', '20', '10'], -9, -7, TEXTBOOK_START],
        ['the To the end button', () => page.click('#last'), ['9', '10', '30', '18'], 10, 8, null],
        [
            'the To the start button', () => page.click('#first'), ['', '', '20', '10'], -10, -8,
            TEXTBOOK_START
        ],
    ];
    let before = start;
    for (const [what, act, row, dx, dy, text] of moves) {
        await act();
        const after = await stepShown(page);
        check(same(after.row.slice(0, 4), row), `after ${what}: the current row is ${after.row}`);
        check(movedBy(before, after, dx, dy, cell),
              `after ${what}: the chosen pixel went from ${JSON.stringify(before.chosen)} to ` +
                  JSON.stringify(after.chosen));
        check(after.sentence !== before.sentence, `after ${what}: the sentence stayed`);
        if (text)
            check(after.sentence === text, `after ${what}: the sentence is "${after.sentence}"`);
        before = after;
    }
    // At k = 2 the loop chose (23, 12) over (23, 13): the other candidate is outlined one
    // cell below the chosen pixel, the midpoint between them.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    const chosen = await colourBox(page, CHOSEN);
    const other = await colourBox(page, CANDIDATE);
    const midpoint = await colourBox(page, MIDPOINT);
    check(other.count > 0 && Math.abs(other.cx - chosen.cx) < 1.5 &&
              Math.abs(other.cy - chosen.cy - cell) < 1.5,
          `the other candidate at ${JSON.stringify(other)}, the chosen pixel at ` +
              JSON.stringify(chosen));
    check(midpoint.count > 0 && Math.abs(midpoint.cx - chosen.cx) < 1.5 &&
              Math.abs(midpoint.cy - (chosen.cy + cell / 2)) < 1.5,
          `the midpoint at ${JSON.stringify(midpoint)}`);
    // A click on a row goes to its step.
    await page.click('#steps tbody tr[data-index="7"]');
    const clicked = await stepShown(page);
    check(same(clicked.row.slice(0, 4), ['6', '2', '27', '16']), `clicked row 7: ${clicked.row}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Two frames of the page: input the browser had queued by then has been handled.
function twoFrames(page) {
    return page.evaluate(
        () => new Promise(
            resolve => { requestAnimationFrame(() => requestAnimationFrame(resolve)); }));
}

// Drags a handle from (x, y) by (dx, dy) CSS pixels in a few moves, with the mouse or a
// finger; `during` runs before the release, once the moves have reached the page.
async function dragHandle(page, how, x, y, dx, dy, during) {
    const moves = 4;
    if (how === 'mouse') {
        await page.mouse.move(x, y);
        await page.mouse.down();
        for (let i = 1; i <= moves; ++i)
            await page.mouse.move(x + dx * i / moves, y + dy * i / moves);
        await twoFrames(page);
        if (during) await during();
        await page.mouse.up();
    } else {
        await page.touchscreen.touchStart(x, y);
        for (let i = 1; i <= moves; ++i) {
            await page.touchscreen.touchMove(x + dx * i / moves, y + dy * i / moves);
        }
        await twoFrames(page);
        if (during) await during();
        await page.touchscreen.touchEnd();
    }
}

function waitForHash(page, hash) {
    return page.waitForFunction(expected => location.hash === expected, {timeout: 5000}, hash)
        .catch(() => {});
}

async function expectHash(page, hash, what) {
    await waitForHash(page, hash);
    const seen = await page.evaluate(() => location.hash);
    check(seen === hash, `${what}: the address is ${seen}, expected ${hash}`);
}

// Handles dragged by `how` change the trace while the drag goes on: the line's end and start
// points, the circle's rim point, the ellipse's corner.
async function drags(env, how, viewport) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18', viewport);
    // The end point's handle sits on the last step's chosen pixel.
    await page.keyboard.press('End');
    let box = await colourBox(page, CHOSEN);
    const cell = box.cell;
    let midway = null, drawnMidway = 0;
    await dragHandle(page, how, box.cx, box.cy, 3 * cell, -2 * cell, async () => {
        midway = await h.readStepsTable(page);
        drawnMidway = Number(await page.$eval('#grid', e => e.dataset.drawn));
    });
    // The view stays while the trace changes under it: every point of the new trace is drawn.
    check(midway.count === 14 && same(midway.current.slice(2, 4), ['33', '16']) &&
              drawnMidway === 14,
          `while dragging the end point: ${midway.count} rows, current ${midway.current}, ` +
              `${drawnMidway} squares drawn`);
    let table = await h.readStepsTable(page);
    check(same(table.rows[table.rows.length - 1].slice(2, 4), ['33', '16']),
          `after dragging the end point the last row is ${table.rows[table.rows.length - 1]}`);
    await expectHash(page, '#line=20,10,33,16&k=12', `${how} drag of the end point`);

    await page.keyboard.press('Home');
    box = await colourBox(page, CHOSEN);
    await dragHandle(page, how, box.cx, box.cy, -2 * cell, cell);
    table = await h.readStepsTable(page);
    check(same(table.rows[0].slice(2, 4), ['18', '11']) && table.count === 16,
          `after dragging the start point: ${table.count} rows, first ${table.rows[0]}`);
    await expectHash(page, '#line=18,11,33,16', `${how} drag of the start point`);

    // The circle's start pixel is its rim point here, (0, r) from the centre.
    await page.evaluate(() => { location.hash = '#circle=0,0,0,10'; });
    await page.waitForFunction(() => document.body.dataset.shown === 'circle=0,0,0,10');
    box = await colourBox(page, CHOSEN);
    const circleCell = box.cell;
    await dragHandle(page, how, box.cx, box.cy, 0, 3 * circleCell);
    table = await h.readStepsTable(page);
    check(same(table.rows[0].slice(2, 4), ['0', '13']),
          `after dragging the rim point the first row is ${table.rows[0]}`);
    await expectHash(page, '#circle=0,0,0,13', `${how} drag of the rim point`);

    // The ellipse's corner is rx to the right of its start pixel and ry below the centre.
    await page.evaluate(() => { location.hash = '#ellipse=0,0,8,6'; });
    await page.waitForFunction(() => document.body.dataset.shown === 'ellipse=0,0,8,6');
    box = await colourBox(page, CHOSEN);
    const ellipseCell = box.cell;
    await dragHandle(page, how, box.cx + 8 * ellipseCell, box.cy, -2 * ellipseCell, -ellipseCell);
    table = await h.readStepsTable(page);
    check(same(table.rows[0].slice(2, 4), ['0', '5']) &&
              same(table.rows[table.rows.length - 1].slice(2, 4), ['6', '0']),
          `after dragging the corner: rows ${JSON.stringify(table.rows)}`);
    await expectHash(page, '#ellipse=0,0,6,5', `${how} drag of the corner`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Each address form opens its case at its step; a change on the page goes into the address,
// and that address opens the same view again.
async function address(env) {
    const forms = [
        ['line=20,10,30,18&k=3', ['3', '14', '24', '13'], 11],
        // k = 0 is the first decision, not the start: the address keeps it.
        ['line=20,10,30,18&k=0', ['0', '6', '21', '11'], 11],
        ['line=20,10,30,18&dashed&k=4', ['4', '10', '25', '14', '225'], 11],
        ['circle=0,0,10,0&k=2', ['2', '-1', '3', '10'], 8],
        ['ellipse=0,0,8,6&k=8', ['8', '361', '8', '1', '2'], 11],
        ['line=5,5,9,5', ['0', '', '5', '5'], 4],
    ];
    for (const [fragment, current, count] of forms) {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const table = await h.readStepsTable(page);
        check(table.count === count && same(table.current.slice(0, current.length), current),
              `${fragment}: ${table.count} rows, current ${table.current}`);
        // The page writes its address at most every 120 ms: past that, it is written.
        await h.sleep(250);
        const written = await page.evaluate(() => [location.hash, document.body.dataset.shown]);
        check(same(written, [`#${fragment}`, fragment]),
              `${fragment}: the address became ${written[0]}, the page says ${written[1]}`);
        await page.close();
    }

    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&k=3');
    await page.click('#forward');
    await expectHash(page, '#line=20,10,30,18&k=4', 'a step forward');
    await page.click('#dashed');
    await expectHash(page, '#line=20,10,30,18&dashed&k=4', 'the dashed switch');
    // Typing into an argument's box.
    const x2 = (await page.$$('#arguments input'))[2];
    await x2.click({clickCount: 3});
    await x2.type('34');
    await expectHash(page, '#line=20,10,34,18&dashed&k=4', 'typing x2');
    await page.click('[data-shape="ellipse"]');
    await expectHash(page, '#ellipse=0,0,8,6', 'the ellipse button');
    await page.click('[data-shape="line"]');
    await expectHash(page, '#line=20,10,34,18', 'back to the line');
    // An address typed in while the page is open.
    await page.evaluate(() => { location.hash = '#circle=3,4,3,14&k=6'; });
    await page.waitForFunction(() => document.body.dataset.shown === 'circle=3,4,3,14&k=6');
    let table = await h.readStepsTable(page);
    check(same(table.current.slice(0, 4), ['6', '5', '7', '7']), `hash change: ${table.current}`);
    // The address the page wrote opens the same view.
    await page.keyboard.press('ArrowLeft');
    await expectHash(page, '#circle=3,4,3,14&k=5', 'a step back on the circle');
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.state === 'ready');
    table = await h.readStepsTable(page);
    check(same(table.current.slice(0, 4), ['5', '8', '6', '8']) && table.count === 8,
          `after a reload: ${table.count} rows, current ${table.current}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Zooming keeps the current step where it is on the grid: at k = 90 of a long line, four
// zooms in leave its pixel in view, under the same spot, and four out bring it back.
async function zooms(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=0,0,100,37&k=90');
    const before = await colourBox(page, CHOSEN);
    check(before.count > 0, 'no chosen pixel before zooming');
    let last = before;
    for (const [button, grows] of [['#zoom-in', true], ['#zoom-out', false]]) {
        for (let i = 0; i < 4; ++i) {
            await page.click(button);
            // The click may have scrolled the button into view: the boxes are read at the top.
            await page.evaluate(() => window.scrollTo(0, 0));
            const now = await colourBox(page, CHOSEN);
            check(now.count > 0 && (grows ? now.cell > last.cell : now.cell < last.cell) &&
                      Math.abs(now.cx - before.cx) <= now.cell &&
                      Math.abs(now.cy - before.cy) <= now.cell,
                  `${button} ${i + 1}: the chosen pixel went from ${JSON.stringify(before)} to ` +
                      JSON.stringify(now));
            last = now;
        }
    }
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// The largest curves reach hundreds of thousands of pixels past the grid; a path that size
// costs the accelerated canvas seconds a frame. The page draws only what is in view: no arc
// or ellipse it strokes is larger than twice the canvas, and the curve is still there.
async function hugeCurves(env) {
    for (const fragment of ['ellipse=0,0,32767,32767', 'circle=0,0,32767,0', 'ellipse=0,0,32767,3',
                            'circle=0,0,10,0']) {
        const page = await env.browser.newPage();
        page.errors = [];
        page.on('pageerror', error => page.errors.push(String(error.message || error)));
        await page.setViewport({width: 1280, height: 900});
        await page.evaluateOnNewDocument(() => {
            window.largestArc = 0;
            const proto = CanvasRenderingContext2D.prototype;
            const arc = proto.arc, ellipse = proto.ellipse;
            proto.arc = function(x, y, r, ...rest) {
                window.largestArc = Math.max(window.largestArc, r);
                return arc.call(this, x, y, r, ...rest);
            };
            proto.ellipse = function(x, y, rx, ry, ...rest) {
                window.largestArc = Math.max(window.largestArc, rx, ry);
                return ellipse.call(this, x, y, rx, ry, ...rest);
            };
        });
        await page.goto(`${env.url}/steps.html#${fragment}`);
        await page.waitForFunction(() => document.body.dataset.state === 'ready');
        await page.keyboard.press('ArrowRight');
        await page.keyboard.press('End');
        await page.keyboard.press('ArrowLeft');
        const seen = await page.evaluate(() => {
            const canvas = document.getElementById('grid');
            const data =
                canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            // The ideal curve: dark grey, blended with what is under it at its edges.
            let ideal = 0;
            for (let i = 0; i < data.length; i += 4) {
                if (data[i] < 120 && Math.abs(data[i] - data[i + 1]) < 8 &&
                    Math.abs(data[i + 1] - data[i + 2]) < 8) {
                    ++ideal;
                }
            }
            return {largest: window.largestArc, size: Math.max(canvas.width, canvas.height), ideal};
        });
        check(seen.largest <= 2 * seen.size && seen.ideal > 20,
              `${fragment}: the largest arc stroked has radius ${seen.largest} on a canvas of ` +
                  `${seen.size}; ${seen.ideal} pixels of the curve`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    }
}

// The grid and the step's sentence both fit the first screen of a laptop and of a phone,
// for a short sentence and for the longest ones.
async function firstScreen(env) {
    const screens = [['1366 x 768', {width: 1366, height: 768}], ['390 x 844', PHONE]];
    const cases = [
        'line=20,10,30,18&k=3', 'ellipse=0,0,8,6', 'line=20,10,30,18&dashed&k=3',
        'ellipse=0,0,10,1&k=13'
    ];
    for (const [name, viewport] of screens) {
        for (const fragment of cases) {
            const page = await h.openSteps(env.browser, env.url, fragment, viewport);
            const seen = await page.evaluate(() => {
                const box = id => document.getElementById(id).getBoundingClientRect();
                return {
                    grid: [box('grid').top, box('grid').bottom],
                    sentence: [box('sentence').top, box('sentence').bottom],
                    text: document.getElementById('sentence').textContent,
                    innerHeight,
                    scrollY
                };
            });
            check(seen.scrollY === 0 && seen.grid[1] - seen.grid[0] >= 200 &&
                      seen.grid[1] <= seen.sentence[0] && seen.sentence[1] <= seen.innerHeight,
                  `${name}, ${fragment}: ${JSON.stringify(seen)}`);
            await page.close();
        }
    }
}

// What a screen reader hears: the live text names the step's k, its sentence and the
// candidate it rejected, and the grid's label says what the grid shows at that step.
async function screenReader(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&k=2');
    const heard = () => page.evaluate(() => {
        const live = document.querySelector('[aria-live]');
        return {
            live: live.textContent,
            count: document.querySelectorAll('[aria-live]').length,
            label: document.getElementById('grid').getAttribute('aria-label')
        };
    });
    const EXPECTED = [
        [
            null,
            'Step k = 2: p = −2 < 0: straight to (23, 12); p + 16 = 14. The other candidate, ' +
                '(23, 13), is not drawn.',
            'The magnified grid at step k = 2: this step\'s pixel (23, 12), the other ' +
                'candidate (23, 13).'
        ],
        [
            'ArrowRight',
            'Step k = 3: p = 14 ≥ 0: diagonal to (24, 13); p + 16 − 20 = 10. The ' +
                'other candidate, (24, 12), is not drawn.',
            'The magnified grid at step k = 3: this step\'s pixel (24, 13), the other ' +
                'candidate (24, 12).'
        ],
        [
            'Home',
            'The start: Start: (20, 10) is drawn first; x steps (dx = 10 > dy = 8), and p ' +
                'starts at 2·dMinor − dMajor = 2·8 − 10 = 6',
            'The magnified grid at the start: this step\'s pixel (20, 10).'
        ],
    ];
    for (const [key, live, label] of EXPECTED) {
        if (key) await page.keyboard.press(key);
        const seen = await heard();
        check(seen.count === 1 && seen.live === live && seen.label === label,
              `after ${key || 'opening'}: ${JSON.stringify(seen)}`);
    }
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Contrast of two sRGB colours, as WCAG defines it.
function contrast(a, b) {
    const luminance = rgb => {
        const [r, g, bl] = rgb.map(v => {
            const c = v / 255;
            return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    };
    const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
}

// The legend names every mark the grid draws.
const LEGEND_WORDS = [
    'drawn so far', 'drawn later', 'hole', 'other candidate', 'S marks', 'D the diagonal',
    'midpoint', 'reflections', 'arrow', '×', 'ideal'
];

// The grid can be read without its colours: the chosen pixel has a shape of its own (a
// hole in its middle, which no other square has), the candidates' letters are clear of the
// midpoint's dot, every coordinate label is text of at least 4.5:1 against the white grid,
// whole inside the canvas and clear of the others, and the legend names every mark.
async function legible(env) {
    const page = await env.browser.newPage();
    await page.setViewport({width: 1280, height: 900});
    await page.evaluateOnNewDocument(() => {
        window.labels = [];
        window.dots = [];
        const arc = CanvasRenderingContext2D.prototype.arc;
        CanvasRenderingContext2D.prototype.arc = function(x, y, r, ...rest) {
            if (this.canvas.id === 'grid') window.dots.push({x, y, r, colour: this.fillStyle});
            return arc.call(this, x, y, r, ...rest);
        };
        const fillText = CanvasRenderingContext2D.prototype.fillText;
        CanvasRenderingContext2D.prototype.fillText = function(text, x, y, ...rest) {
            if (this.canvas.id === 'grid') {
                const m = this.measureText(text);
                window.labels.push({
                    text,
                    colour: this.fillStyle,
                    left: x - m.actualBoundingBoxLeft,
                    right: x + m.actualBoundingBoxRight,
                    top: y - m.actualBoundingBoxAscent,
                    bottom: y + m.actualBoundingBoxDescent
                });
            }
            return fillText.call(this, text, x, y, ...rest);
        };
    });
    await page.goto(`${env.url}/steps.html`);
    await page.waitForFunction(() => document.body.dataset.state === 'ready');
    const legend = await page.$eval('.legend', e => e.textContent.replace(/\s+/g, ' '));
    const missing = LEGEND_WORDS.filter(word => !legend.includes(word));
    check(missing.length === 0, `the legend says nothing of ${missing.join(', ')}: "${legend}"`);
    const cases = ['line=20,10,30,18&k=3', 'line=0,0,100,37&k=50', 'ellipse=0,0,8,6&k=2'];
    for (const fragment of cases) {
        await page.goto(`${env.url}/steps.html#${fragment}`);
        await page.waitForFunction(() => document.body.dataset.state === 'ready');
        await page.evaluate(() => {
            window.labels = [];
            window.dots = [];
        });
        await page.keyboard.press('ArrowRight');
        const chosen = await colourBox(page, CHOSEN);
        const seen = await page.evaluate(([x, y, cell]) => {
            const canvas = document.getElementById('grid');
            const box = canvas.getBoundingClientRect();
            const scale = canvas.width / box.width;
            // Above and below the middle: the ideal line may pass through the middle itself.
            const middle = [-1, 1].map(
                side => Array.from(
                    canvas.getContext('2d')
                        .getImageData(Math.floor((x - box.left) * scale),
                                      Math.floor((y - box.top + side * cell / 8) * scale), 1, 1)
                        .data.slice(0, 3)));
            return {
                middle,
                labels: window.labels,
                dots: window.dots,
                width: canvas.width,
                height: canvas.height
            };
        }, [chosen.cx, chosen.cy, chosen.cell]);
        check(chosen.count > 0 && seen.middle.some(p => same(p, [255, 255, 255])),
              `${fragment}: the chosen pixel's middle is ${JSON.stringify(seen.middle)}`);
        // The candidates' letters clear of the midpoint's dot (a cell too small has none).
        const letters = seen.labels.filter(l => l.text === 'S' || l.text === 'D');
        const rgb = hex => [1, 3, 5].map(i => parseInt(hex.slice(i, i + 2), 16));
        const midpoints = seen.dots.filter(d => same(rgb(d.colour), MIDPOINT));
        check(fragment.startsWith('line=0,0,100') ||
                  (letters.length === 2 && midpoints.length === 1),
              `${fragment}: letters ${JSON.stringify(letters)}, midpoints ${
                  JSON.stringify(midpoints)}`);
        for (const l of letters) {
            for (const d of midpoints) {
                check(l.right <= d.x - d.r || l.left >= d.x + d.r || l.bottom <= d.y - d.r ||
                          l.top >= d.y + d.r,
                      `${fragment}: the midpoint's dot covers "${l.text}": ${
                          JSON.stringify([l, d])}`);
            }
        }
        const numbers = seen.labels.filter(l => /^-?[0-9]+$/.test(l.text));
        check(numbers.length > 4, `${fragment}: ${numbers.length} coordinate labels`);
        for (const l of seen.labels) {
            const rgb = [1, 3, 5].map(i => parseInt(l.colour.slice(i, i + 2), 16));
            check(contrast(rgb, [255, 255, 255]) >= 4.5,
                  `${fragment}: label "${l.text}" in ${l.colour}, ` +
                      `${contrast(rgb, [255, 255, 255]).toFixed(2)}:1`);
        }
        for (const [i, a] of numbers.entries()) {
            check(
                a.left >= 0 && a.top >= 0 && a.right <= seen.width && a.bottom <= seen.height,
                `${fragment}: label "${a.text}" is cut by the canvas's edge: ${JSON.stringify(a)}`);
            for (const b of numbers.slice(i + 1)) {
                const apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                              b.bottom <= a.top;
                check(apart, `${fragment}: labels "${a.text}" and "${b.text}" overlap`);
            }
        }
    }
}

// A handle dragged past the grid's edge stays in view: the line's end point dragged far
// beyond the right edge moves right, and its ring is on the grid, at the edge.
async function dragOff(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    await page.keyboard.press('End');
    const box = await colourBox(page, CHOSEN);
    const grid = await (await page.$('#grid')).boundingBox();
    await dragHandle(page, 'mouse', box.cx, box.cy, grid.x + grid.width + 150 - box.cx, 0);
    await page.waitForFunction(() => location.hash !== '#line=20,10,30,18&k=9', {timeout: 5000})
        .catch(() => {});
    const hash = await page.evaluate(() => location.hash);
    const x2 = Number(hash.split('=')[1].split(',')[2]);
    const ring = await colourBox(page, HANDLE);
    check(x2 > 30 && ring.x1 <= grid.x + grid.width && ring.x1 > grid.x + grid.width - 2 * box.cell,
          `dragged off the grid: the address ${hash}, the handles' rings end at ${ring.x1}, ` +
              `the grid at ${grid.x + grid.width}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// A link to a deep step opens there: the current row in the document, highlighted and in
// view inside the table's box, and the step's pixel on the grid.
async function deepLinks(env) {
    const links = [
        ['line=0,0,100,37&k=99', ['99', '-100', '100', '37']],
        ['line=0,0,100,37&k=50', ['50', '-126', '51', '19']],
        ['line=-32768,-32768,32767,32767&k=65534', ['65534', '65535', '32767', '32767']],
    ];
    for (const [fragment, row] of links) {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const table = await h.readStepsTable(page);
        check(table.current && same(table.current.slice(0, 4), row),
              `${fragment}: the current row is ${table.current}`);
        const seen = await page.evaluate(() => {
            const current = document.querySelector('#steps tr[aria-current="step"]');
            const other = current.previousElementSibling || current.nextElementSibling;
            const box = document.getElementById('table-scroll').getBoundingClientRect();
            const head = document.querySelector('#steps thead').getBoundingClientRect();
            const b = current.getBoundingClientRect();
            return {
                top: b.top,
                bottom: b.bottom,
                boxTop: head.bottom,
                boxBottom: box.bottom,
                colour: getComputedStyle(current.cells[0]).backgroundColor,
                otherColour: getComputedStyle(other.cells[0]).backgroundColor
            };
        });
        check(seen.top >= seen.boxTop - 0.5 && seen.bottom <= seen.boxBottom + 0.5,
              `${fragment}: the current row is out of the table's view: ${JSON.stringify(seen)}`);
        check(seen.colour !== seen.otherColour,
              `${fragment}: the current row is not highlighted: ${JSON.stringify(seen)}`);
        check((await colourBox(page, CHOSEN)).count > 0,
              `${fragment}: no chosen pixel on the grid`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    }
}

// A malformed address opens the textbook line with a note saying what was wrong.
async function malformed(env) {
    const bad = [
        'line=1,2,3', 'line=1,2,3,4,5', 'line=1,2,3,x', 'line=1.5,2,3,4', 'line=1,2,3,40000',
        'line=-32769,0,0,0', 'square=1,2,3,4', 'circle=0,0,10,0&dashed&dashed', 'line=1,2,3,4&k=-1',
        'line=1,2,3,4&colour=red', 'nonsense', 'line=,,,', 'line=%zz', 'line=20,10,30,18&k=2&k=3',
        'line=20,10,30,18&k='
    ];
    for (const fragment of bad) {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const note = await page.$eval('#note', e => (e.hidden ? '' : e.textContent));
        check(note.length > 0, `${fragment}: no note`);
        const table = await h.readStepsTable(page);
        check(same(table.rows.map(row => row.slice(0, 4)), TEXTBOOK_LINE),
              `${fragment}: the table is ${JSON.stringify(table.rows)}`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    }
    // A flag the shape has no use for is dropped with a note; the case is kept. A signed
    // number is read as the command reads it.
    const kept = [
        ['circle=0,0,10,0&dashed', TEXTBOOK_CIRCLE, 'dashed placement moves only a line'],
        ['line=+20,10,+30,18', TEXTBOOK_LINE, ''],
    ];
    for (const [fragment, rows, said] of kept) {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const note = await page.$eval('#note', e => (e.hidden ? '' : e.textContent));
        const table = await h.readStepsTable(page);
        check(same(table.rows.map(row => row.slice(0, 4)), rows) &&
                  (said ? note.includes(said) : note === ''),
              `${fragment}: note "${note}", rows ${JSON.stringify(table.rows)}`);
        await page.close();
    }
    // The note on a malformed address goes once the case is edited.
    {
        const page = await h.openSteps(env.browser, env.url, 'nonsense');
        const x2 = (await page.$$('#arguments input'))[2];
        await x2.click({clickCount: 3});
        await x2.type('34');
        const table = await h.readStepsTable(page);
        check(await page.$eval('#note', e => e.hidden) &&
                  table.rows[table.rows.length - 1][2] === '34',
              `after an edit the note says "${await page.$eval('#note', e => e.textContent)}"`);
        await page.close();
    }
    // A k past the trace keeps the case and says so.
    const page = await h.openSteps(env.browser, env.url, 'line=0,0,5,0&k=5');
    const note = await page.$eval('#note', e => (e.hidden ? '' : e.textContent));
    const table = await h.readStepsTable(page);
    check(note.includes('k = 5') && table.count === 5 &&
              same(table.current.slice(0, 4), ['0', '', '0', '0']),
          `k past the end: note "${note}", ${table.count} rows, current ${table.current}`);
    // A good address clears the note.
    await page.evaluate(() => { location.hash = '#line=0,0,6,0'; });
    await page.waitForFunction(() => document.getElementById('note').hidden, {timeout: 5000})
        .catch(() => {});
    check(await page.$eval('#note', e => e.hidden), 'the note stays after a good address');
}

// What the boxes refuse is said beside them and changes nothing: a number out of range
// (typing 99999 passes 9999 on the way, which is shown, and then says why 99999 is not), a
// speed of 0 or below.
async function inputs(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    const note = id => page.$eval(`#${id}`, e => (e.hidden ? '' : e.textContent));
    const x2 = (await page.$$('#arguments input'))[2];
    await x2.click({clickCount: 3});
    await x2.type('99999');
    await waitForHash(page, '#line=20,10,9999,18');
    const shown = await page.evaluate(() => location.hash);
    const said = await note('argument-note-2');
    check(said.includes('99999 is outside -32768..32767') && said.includes('x2 stays 9999') &&
              shown === '#line=20,10,9999,18',
          `typing 99999: the note says "${said}", the address ${shown}`);
    check(await page.$eval('#arguments input:nth-of-type(1)',
                           e => e.getAttribute('aria-invalid')) !== 'true',
          'x1 is marked invalid');
    await page.keyboard.press('Backspace');
    check(await note('argument-note-2') === '', 'the note stays once x2 is 9999 again');
    const speed = await page.$('#speed');
    for (const typed of ['0', '-3']) {
        await speed.click({clickCount: 3});
        await speed.type(typed);
        const text = await note('speed-note');
        check(text.includes('above 0') && text.includes('playing goes on at 4'),
              `speed ${typed}: the note says "${text}"`);
    }
    await speed.click({clickCount: 3});
    await speed.type('6');
    check(await note('speed-note') === '', 'the speed note stays at 6');
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// What has the keyboard focus: its tag, accessible name and focus outline.
function focused(page) {
    return page.evaluate(() => {
        const e = document.activeElement;
        const style = getComputedStyle(e);
        const label = e.labels && e.labels.length ? e.labels[0].textContent : '';
        return {
            tag: e.tagName,
            id: e.id,
            name: (e.getAttribute('aria-label') || e.textContent || label).trim(),
            outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2
        };
    });
}

// Keyboard alone: Tab reaches every button, each named and with a visible focus ring; on a
// button, ← → Home End step and space presses it; elsewhere space plays and pauses.
async function keyboard(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    const buttons = await page.$$eval(
        'button', list => list.filter(b => !b.disabled).map(b => b.id || b.textContent));
    const reached = new Set();
    // Tab to the next control: it shows its focus, and a button or a box has a name.
    const tab = async () => {
        await page.keyboard.press('Tab');
        const f = await focused(page);
        check(f.outline, `${f.tag} "${f.name}" shows no focus outline`);
        if (f.tag === 'BUTTON' || f.tag === 'INPUT') {
            check(f.name.length > 0, `${f.tag} #${f.id} has no name`);
        }
        if (f.tag === 'BUTTON') reached.add(f.id || f.name);
        return f;
    };
    let forward = false;
    for (let i = 0; i < 40 && !forward; ++i) forward = (await tab()).id === 'forward';
    check(forward, 'Tab never reached the Forward button');
    const keys = [
        ['Enter', ['0', '6', '21', '11']],
        ['ArrowRight', ['1', '2', '22', '12']],
        ['ArrowRight', ['2', '-2', '23', '12']],
        ['ArrowLeft', ['1', '2', '22', '12']],
        ['End', ['9', '10', '30', '18']],
        ['Home', ['', '', '20', '10']],
    ];
    for (const [key, row] of keys) {
        await page.keyboard.press(key);
        const table = await h.readStepsTable(page);
        check(same(table.current.slice(0, 4), row), `after ${key}: current ${table.current}`);
        check((await focused(page)).id === 'forward', `${key} moved the focus`);
    }
    // Space on a focused button presses it, as everywhere: Forward steps once, nothing plays.
    await page.keyboard.press(' ');
    let table = await h.readStepsTable(page);
    check(same(table.current.slice(0, 4), ['0', '6', '21', '11']) &&
              await page.$eval('#play', e => e.textContent) === 'Play',
          `space on Forward: current ${table.current}, ` +
              `play says ${await page.$eval('#play', e => e.textContent)}`);
    check((await focused(page)).id === 'forward', 'space on Forward moved the focus');
    // With no button focused, space plays and pauses.
    await page.$eval('#speed', e => { e.value = '5'; });
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press(' ');
    const played =
        await page
            .waitForFunction(
                () => Number(document.querySelector('#steps tr[aria-current] td').textContent) >= 3,
                {timeout: 5000})
            .then(() => true, () => false);
    check(played, 'space did not play');
    check(await page.$eval('#play', e => e.textContent) === 'Pause', 'the play button says Play');
    await page.keyboard.press(' ');
    const paused = await h.readStepsTable(page);
    await h.sleep(400);
    const later = await h.readStepsTable(page);
    check(same(paused.current, later.current) && Number(later.current[0]) < 9,
          `space did not pause: ${paused.current} then ${later.current}`);
    await page.focus('#forward');
    // Tab on from the step buttons: every remaining button, the table last.
    for (let i = 0; i < 20; ++i) {
        if ((await tab()).id === 'table-scroll') break;
    }
    const missed = buttons.filter(b => !reached.has(b));
    check(missed.length === 0, `Tab never reached: ${missed.join(', ')}`);
    // In an argument's box the arrows, Home and End move the caret: the step stays.
    const before = (await h.readStepsTable(page)).current;
    await page.evaluate(() => document.querySelectorAll('#arguments input')[2].focus());
    for (const key of ['ArrowRight', 'ArrowLeft', 'ArrowLeft', 'End', 'Home']) {
        await page.keyboard.press(key);
        const now = await h.readStepsTable(page);
        check(same(now.current, before) && now.count === 11,
              `${key} in the x2 box: current ${now.current}, before ${before}`);
    }
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

const PHONE = {
    width: 390,
    height: 844,
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true
};

// A phone: 390 CSS pixels wide with nothing to scroll sideways, the table's columns all in
// its box, for every shape; the handles answer a finger (drags).
async function phone(env) {
    for (const fragment of ['line=20,10,30,18', 'line=20,10,30,18&dashed', 'circle=0,0,10,0',
                            'ellipse=0,0,8,6', 'line=-32768,-32768,32767,32767']) {
        const page = await h.openSteps(env.browser, env.url, fragment, PHONE);
        const size = await page.evaluate(
            () => ({
                innerWidth,
                scrollWidth: document.scrollingElement.scrollWidth,
                grid: document.getElementById('grid').getBoundingClientRect().right,
                table: document.getElementById('steps').offsetWidth,
                tableBox: document.getElementById('table-scroll').clientWidth,
            }));
        check(size.innerWidth === 390, `${fragment}: laid out ${size.innerWidth} px wide`);
        check(size.scrollWidth <= size.innerWidth && size.grid <= size.innerWidth,
              `${fragment}: scrolls sideways: ${JSON.stringify(size)}`);
        // Every column of the table in its box, "next p" too.
        check(size.table <= size.tableBox,
              `${fragment}: the table is cut off: ${JSON.stringify(size)}`);
        await page.close();
    }
    await drags(env, 'touch', PHONE);
}

// The 65,536-point segment opens, shows only what is in view, follows its steps and still
// answers a key within the next frame.
async function long(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=-32768,-32768,32767,32767');
    let table = await h.readStepsTable(page);
    check(table.count === 65536, `announces ${table.count} rows`);
    check(table.rows.length > 5 && table.rows.length < 200,
          `${table.rows.length} rows in the document`);
    const drawn = Number(await page.$eval('#grid', e => e.dataset.drawn));
    check(drawn > 0 && drawn < 5000, `${drawn} squares drawn`);
    // The key is handled within the frame after it: the text has changed when that frame's
    // animation callbacks run.
    // (The listener is in place before the key goes out: input and script reach the page by
    // different ways.)
    await page.evaluate(() => {
        window.keyAnswered = new Promise(resolve => {
            const before = document.getElementById('sentence').textContent;
            document.addEventListener(
                'keydown',
                () => requestAnimationFrame(
                    () => { resolve(document.getElementById('sentence').textContent !== before); }),
                {once: true, capture: true});
        });
    });
    await page.keyboard.press('End');
    check(await page.evaluate(() => window.keyAnswered),
          'the sentence had not changed in the frame after the key');
    table = await h.readStepsTable(page);
    check(same(table.current.slice(0, 4), ['65534', '65535', '32767', '32767']),
          `End: current ${table.current}`);
    check(table.rows.length < 200, `${table.rows.length} rows in the document at the end`);
    check((await sentence(page)).includes('(32767, 32767)'), `End: "${await sentence(page)}"`);
    // The grid followed the step across the whole trace and draws the squares it finds there.
    const drawnAtEnd = Number(await page.$eval('#grid', e => e.dataset.drawn));
    check(drawnAtEnd > 0 && drawnAtEnd < 5000, `${drawnAtEnd} squares drawn at the end`);
    await page.keyboard.press('ArrowLeft');
    table = await h.readStepsTable(page);
    check(same(table.current.slice(0, 4), ['65533', '65535', '32766', '32766']),
          `← from the end: current ${table.current}`);
    // Scrolled to the middle by hand, the rows there are in the document.
    await page.$eval('#table-scroll', e => { e.scrollTop = e.scrollHeight / 2; });
    await page
        .waitForFunction(() => document.querySelector('#steps tr[data-index="32768"]'),
                         {timeout: 5000})
        .catch(() => {});
    table = await h.readStepsTable(page);
    const middle = table.rows.find(row => row[0] === '32767');
    check(middle && same(middle.slice(0, 4), ['32767', '65535', '0', '0']),
          `the middle rows: ${JSON.stringify(table.rows.slice(0, 3))}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

const TEXTBOOK_CSV = [
    'k,p,x,y,step,next p',
    ',,20,10,start,',
    '0,6,21,11,diagonal,2',
    '1,2,22,12,diagonal,-2',
    '2,-2,23,12,straight,14',
    '3,14,24,13,diagonal,10',
    '4,10,25,14,diagonal,6',
    '5,6,26,15,diagonal,2',
    '6,2,27,16,diagonal,-2',
    '7,-2,28,16,straight,14',
    '8,14,29,17,diagonal,10',
    '9,10,30,18,diagonal,6',
    '',
].join('\n');

// The copy button puts the table on the clipboard as CSV; where the clipboard is refused,
// a download link carries the same text.
async function csv(env) {
    const context = env.browser.defaultBrowserContext();
    await context.overridePermissions(
        env.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    let page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    await page.click('#copy');
    await page
        .waitForFunction(() => document.getElementById('copy-status').textContent, {timeout: 5000})
        .catch(() => {});
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    check(copied === TEXTBOOK_CSV, `the clipboard holds ${JSON.stringify(copied)}`);
    await page.close();

    // No clipboard at all: the fallback.
    page = await env.browser.newPage();
    await page.evaluateOnNewDocument(
        () => { Object.defineProperty(Navigator.prototype, 'clipboard', {get: () => undefined}); });
    await page.goto(`${env.url}/steps.html#line=-32768,-32768,32767,32767`);
    await page.waitForFunction(() => document.body.dataset.state === 'ready');
    await page.click('#copy');
    await page.waitForFunction(() => !document.getElementById('download').hidden, {timeout: 10000})
        .catch(() => {});
    const fallback = await page.evaluate(async () => {
        const link = document.getElementById('download');
        if (link.hidden) return null;
        return {text: await (await fetch(link.href)).text(), name: link.download};
    });
    check(fallback !== null, 'no download link without a clipboard');
    const lines = fallback.text.split('\n');
    check(lines[0].startsWith('k,p,x,y') && lines.length === 65538 &&
              lines[65536] === '65534,65535,32767,32767,diagonal,65535' &&
              fallback.name.endsWith('.csv'),
          `the download: ${lines.length} lines, first "${lines[0]}", last "${lines[65536]}"`);
}

// At 1.5 device pixels per CSS pixel the grid's squares stay sharp: a backing store of the
// canvas's CSS size times the ratio, and on screen every pixel across a row of squares is one
// of the page's colours, each square as wide as the next.
async function crisp(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=10,10,17,10',
                                   {width: 1001, height: 900, deviceScaleFactor: 1.5});
    const layout = await page.evaluate(() => {
        const canvas = document.getElementById('grid');
        const box = canvas.getBoundingClientRect();
        return {width: canvas.width, height: canvas.height, css: [box.width, box.height]};
    });
    check(Math.abs(layout.width - layout.css[0] * 1.5) < 0.01 &&
              Math.abs(layout.height - layout.css[1] * 1.5) < 0.01,
          `backing store ${layout.width} x ${layout.height} for ${layout.css} CSS pixels`);
    // The run's squares at x = 10..16; the chosen one (the first) gives the row.
    const chosen = await colourBox(page, CHOSEN);
    const shot = await page.screenshot({encoding: 'base64'});
    const scan = await page.evaluate(async (png, box) => {
        const image = new Image();
        image.src = `data:image/png;base64,${png}`;
        await image.decode();
        const copy = document.createElement('canvas');
        copy.width = image.naturalWidth;
        copy.height = image.naturalHeight;
        const g = copy.getContext('2d');
        g.drawImage(image, 0, 0);
        const ratio = devicePixelRatio;
        const cell = box.width * ratio + 2;
        // A screen row a sixth of a cell below the squares' top: clear of the ideal line,
        // the handles and the labels. From the chosen square's left edge to the end of the
        // sixth square after it.
        const y = Math.round(box.y0 * ratio + cell / 6);
        const x0 = Math.round(box.x0 * ratio) - 1, x1 = Math.round(x0 + 7 * cell);
        const data = g.getImageData(x0, y, x1 - x0, 1).data;
        const pixels = [];
        for (let i = 0; i < data.length; i += 4)
            pixels.push(`${data[i]},${data[i + 1]},${data[i + 2]}`);
        return pixels;
    }, shot, chosen);
    const palette =
        new Set(['255,255,255', '217,217,217', '46,158,68', '207,233,210', '255,140,0']);
    const strange = [...new Set(scan.filter(p => !palette.has(p)))];
    check(strange.length === 0, `blended colours across the squares: ${strange.join(' ')}`);
    // Runs of square colour along the row: all of one width.
    const runs = [];
    let run = 0;
    for (const p of [...scan, 'end']) {
        if (p === '207,233,210' || p === '46,158,68' || p === '255,140,0') {
            ++run;
        } else if (run) {
            runs.push(run);
            run = 0;
        }
    }
    check(runs.length === 7 && runs.every(r => r === runs[0]), `square widths ${runs}`);
}

// The columns of the grid where a colour lies, in CSS pixels from the page's left, with
// the number of its pixels in each between page rows y0 and y1. Pixels within `near` of the
// colour in every channel count: the edges of a shape blend with what is under them.
function colourColumns(page, colour, y0, y1, near) {
    return page.evaluate(([r, g, b], y0, y1, near) => {
        const canvas = document.getElementById('grid');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const box = canvas.getBoundingClientRect();
        const scale = box.width / canvas.width;
        const counts = new Map();
        for (let i = 0; i < data.length; i += 4) {
            const x = (i / 4) % canvas.width, y = Math.floor(i / 4 / canvas.width);
            const pageY = box.top + (y + 0.5) * scale;
            if (pageY < y0 || pageY > y1) continue;
            if (Math.abs(data[i] - r) > near || Math.abs(data[i + 1] - g) > near ||
                Math.abs(data[i + 2] - b) > near) {
                continue;
            }
            counts.set(x, (counts.get(x) || 0) + 1);
        }
        return [...counts].map(([x, count]) => [box.left + (x + 0.5) * scale, count]);
    }, colour, y0, y1, near);
}

// The dashed switch shows where the loop points go: arrows on the grid, each from the
// plain position to the drawn square with its head there, and the "x drawn" column; all
// gone again when it is off.
async function dashed(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&k=3');
    const arrows = async () => (await colourBox(page, ARROW)).count;
    check(await arrows() === 0, 'arrows on a plain line');
    await page.click('#dashed');
    let table = await h.readStepsTable(page);
    check(table.headings.includes('x drawn') &&
              same(table.current.slice(0, 5), ['3', '14', '24', '13', '174']),
          `dashed: headings ${table.headings}, current ${table.current}`);
    check(await arrows() > 0, 'no arrows on a dashed line');
    check(await page.$eval('#dashed', e => e.getAttribute('aria-pressed')) === 'true',
          'the switch does not say it is on');

    // At k = 1 the loop point (22, 12) is drawn at x = 72: zoomed out until that square is
    // in view, the arrow's head (its tallest columns, in device pixels: two a CSS pixel
    // here, so the head stands clear of the line) is on it, 50 cells right of the chosen
    // pixel where the loop put it.
    const wide = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&dashed&k=1',
                                   {width: 1280, height: 900, deviceScaleFactor: 2});
    for (let i = 0; i < 8; ++i) {
        if (Number(await wide.$eval('#grid', e => e.dataset.drawn)) >= 3) break;
        await wide.click('#zoom-out');
    }
    table = await h.readStepsTable(wide);
    check(same(table.current.slice(0, 5), ['1', '2', '22', '12', '72']),
          `dashed k = 1: current ${table.current}`);
    const chosen = await colourBox(wide, CHOSEN);
    const drawn = await colourBox(wide, DRAWN);
    // The drawn squares are (20, 10), (21, 11) and (72, 12): the last is the rightmost.
    const drawnCentre = drawn.x1 - chosen.width / 2;
    const cell = chosen.cell;
    // Right of the chosen pixel: the ideal line's blended edges there are grey too.
    const columns =
        (await colourColumns(wide, ARROW, chosen.cy - cell / 2, chosen.cy + cell / 2, 40))
            .filter(([x]) => x > chosen.cx + cell);
    const tallest = Math.max(...columns.map(([, count]) => count));
    const head = columns.filter(([, count]) => count >= tallest - 1).map(([x]) => x);
    check(Math.abs(drawnCentre - chosen.cx - 50 * cell) < cell && tallest >= 7 &&
              head.every(x => Math.abs(x - drawnCentre) < cell),
          `the arrow's head at x = ${head} (${tallest} pixels tall), the drawn square's ` +
              `centre at ${drawnCentre}, the chosen pixel's at ${chosen.cx}, cells ${cell}`);
    // The square the step drew is marked too, outlined, where nothing else is.
    const marked = await colourBox(wide, REFLECTION);
    check(marked.count > 0 && Math.abs(marked.cx - drawnCentre) < cell / 2 &&
              Math.abs(marked.cy - chosen.cy) < cell / 2,
          `the drawn square's mark at ${JSON.stringify(marked)}, the square at ${drawnCentre}`);
    check(wide.errors.length === 0, `errors: ${wide.errors.join(' | ')}`);
    await wide.close();

    await page.click('#dashed');
    table = await h.readStepsTable(page);
    check(!table.headings.includes('x drawn') && await arrows() === 0, 'dashed did not go off');
}

// The page is linked from the index and every program's page, and works opened from a file.
async function links(env) {
    const page = await env.browser.newPage();
    for (const name of ['index', ...Object.keys(h.PROGRAMS)]) {
        await page.goto(`${env.url}/${name}.html`);
        const linked =
            await page.$$eval('a', list => list.some(a => a.getAttribute('href') === 'steps.html'));
        check(linked, `${name}.html has no link to steps.html`);
    }
    await page.goto(`${url.pathToFileURL(path.join(env.site, 'steps.html'))}#circle=0,0,10,0`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', {timeout: 10000})
        .catch(() => {});
    const table = await h.readStepsTable(page);
    check(same(table.rows.map(row => row.slice(0, 4)), TEXTBOOK_CIRCLE),
          `from a file: ${JSON.stringify(table.rows)}`);
}

const CASES = {
    tables,
    rules,
    stepping,
    address,
    malformed,
    keyboard,
    phone,
    long,
    csv,
    crisp,
    dashed,
    links,
    drag_mouse: env => drags(env, 'mouse'),
    deep_links: deepLinks,
    zoom: zooms,
    inputs,
    huge_curves: hugeCurves,
    first_screen: firstScreen,
    screen_reader: screenReader,
    legible,
    drag_off: dragOff,
};

h.runCase('steps_test.js', CASES, CASE_DEADLINE_MS);
