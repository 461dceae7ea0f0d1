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

// The whole case must end within this, below the ctest TIMEOUT of the web tests (120 s).
const CASE_DEADLINE_MS = 100000;

const check = h.check;

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// The page's colours for what a test looks for on the grid.
const CHOSEN = [255, 140, 0];
const CANDIDATE = [21, 101, 192];
const MIDPOINT = [198, 40, 40];
const ARROW = [85, 85, 85];

// Textbook tables as [k, p, x, y] per row ('' where the page leaves a cell empty); curves
// relative to the centre.
const TEXTBOOK_LINE = [
    ['', '', '20', '10'],
    ['0', '6', '21', '11'],
    ['1', '2', '22', '12'],
    ['2', '-2', '23', '12'],
    ['3', '14', '24', '13'],
    ['4', '10', '25', '14'],
    ['5', '6', '26', '15'],
    ['6', '2', '27', '16'],
    ['7', '-2', '28', '16'],
    ['8', '14', '29', '17'],
    ['9', '10', '30', '18'],
];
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
const RULES = [
    // A row run leaves its end point out: 5 points for x = 0..4.
    ['line=0,0,5,0', ['run-end'], rows => same(rows.map(r => r[2]), ['0', '1', '2', '3', '4'])],
    ['line=7,9,7,5', ['run-end'], rows => same(rows.map(r => r[3]), ['9', '8', '7', '6'])],
    // 45 degrees steps along y.
    ['line=0,0,5,5', ['tie-45'], rows => rows.length === 6],
    ['line=3,3,3,3', ['nothing'], rows => rows.length === 0],
    ['line=20,10,30,18&dashed', ['dashed'], rows => rows.length === 11],
    // A thin ellipse ends in the closing run.
    ['ellipse=0,0,10,1', ['closing-run'], rows => rows[rows.length - 1][2] === '10'],
    // r = 1: the step past the diagonal draws nothing.
    ['circle=0,0,1,0', ['past-diagonal', 'circle-radius'], rows => rows.length === 2],
    ['line=0,0,4,2', ['tie-p'], rows => rows.length === 5],
    ['line=20,10,30,18', [], rows => rows.length === 11],
];

async function rules(env) {
    for (const [fragment, expected, rowsHold] of RULES) {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const shown = await page.evaluate(() => [...document.querySelectorAll('#rules li')].map(
                                              li => [li.dataset.rule, li.textContent]));
        const names = shown.map(([name]) => name);
        check(same(names, expected), `${fragment}: rules ${JSON.stringify(shown)}`);
        check(shown.every(([, text]) => text.length > 20), `${fragment}: a rule has no sentence`);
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
async function stepping(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    const start = await stepShown(page);
    check(same(start.row.slice(0, 4), ['', '', '20', '10']), `starts at ${start.row}`);
    check(start.chosen.count > 0, 'no chosen pixel at the start');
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
        ['End', () => page.keyboard.press('End'), ['9', '10', '30', '18'], 8, 6, null],
        ['the Back button', () => page.click('#back'), ['8', '14', '29', '17'], -1, -1, null],
        ['Home', () => page.keyboard.press('Home'), ['', '', '20', '10'], -9, -7, null],
        ['the To the end button', () => page.click('#last'), ['9', '10', '30', '18'], 10, 8, null],
        [
            'the To the start button', () => page.click('#first'), ['', '', '20', '10'], -10, -8,
            null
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
    let midway = null;
    await dragHandle(page, how, box.cx, box.cy, 3 * cell, -2 * cell,
                     async () => { midway = await h.readStepsTable(page); });
    check(midway.count === 14 && same(midway.current.slice(2, 4), ['33', '16']),
          `while dragging the end point: ${midway.count} rows, current ${midway.current}`);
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
        check(await page.evaluate(() => location.hash) === `#${fragment}`,
              `${fragment}: the address became ${await page.evaluate(() => location.hash)}`);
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

// A malformed address opens the textbook line with a note saying what was wrong.
async function malformed(env) {
    const bad = [
        'line=1,2,3', 'line=1,2,3,4,5', 'line=1,2,3,x', 'line=1.5,2,3,4', 'line=1,2,3,40000',
        'line=-32769,0,0,0', 'square=1,2,3,4', 'circle=0,0,10,0&dashed', 'line=1,2,3,4&k=-1',
        'line=1,2,3,4&colour=red', 'nonsense', 'line=,,,', 'line=%zz', 'line=20,10,30,18&k=2&k=3'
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
// button, ← → Home End step and space plays and pauses.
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
    await page.$eval('#speed', e => { e.value = '5'; });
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
    // Tab on from the step buttons: every remaining button, the table last.
    for (let i = 0; i < 20; ++i) {
        if ((await tab()).id === 'table-scroll') break;
    }
    const missed = buttons.filter(b => !reached.has(b));
    check(missed.length === 0, `Tab never reached: ${missed.join(', ')}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

const PHONE = {
    width: 390,
    height: 844,
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true
};

// A phone: 390 CSS pixels wide with nothing to scroll sideways, for every shape; the handles
// answer a finger (drags).
async function phone(env) {
    for (const fragment of ['line=20,10,30,18', 'line=20,10,30,18&dashed', 'circle=0,0,10,0',
                            'ellipse=0,0,8,6', 'line=-32768,-32768,32767,32767']) {
        const page = await h.openSteps(env.browser, env.url, fragment, PHONE);
        const size = await page.evaluate(
            () => ({
                innerWidth,
                scrollWidth: document.scrollingElement.scrollWidth,
                grid: document.getElementById('grid').getBoundingClientRect().right,
            }));
        check(size.innerWidth === 390, `${fragment}: laid out ${size.innerWidth} px wide`);
        check(size.scrollWidth <= size.innerWidth && size.grid <= size.innerWidth,
              `${fragment}: scrolls sideways: ${JSON.stringify(size)}`);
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

// The dashed switch shows where the loop points go: arrows on the grid and the "x drawn"
// column, gone again when it is off.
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
};

h.runCase('steps_test.js', CASES, CASE_DEADLINE_MS);
