// Stepping through steps.html in headless Chromium: the buttons, the keys and a click on a
// row move the highlighted row, the chosen pixel and the sentence together; the keyboard
// alone reaches every control; a screen reader hears each step. The expected values are the
// textbook's, written out here.
//
// usage: node steps_stepping_test.js CASE SITE_DIR
// Each case starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const h = require('./harness');

const check = h.check;
const same = h.same;
const colourBox = h.colourBox;

// The page's colours for what a test looks for on the grid.
const CHOSEN = h.STEPS_COLOURS.chosen;
const CANDIDATE = h.STEPS_COLOURS.candidate;
const MIDPOINT = h.STEPS_COLOURS.midpoint;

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

// The current step's two candidates on the grid, each as [right, down] in cells from the
// chosen pixel: the straight one lettered S, the diagonal one D, and the one not taken
// outlined. [address, the keys that reach the step, S, D, the outlined one]
const CANDIDATES = [
    // The textbook line at k = 2 goes straight to (23, 12); at k = 3 diagonal to (24, 13).
    ['line=20,10,30,18&k=1', ['ArrowRight'], [0, 0], [0, 1], [0, 1]],
    ['line=20,10,30,18&k=2', ['ArrowRight'], [0, -1], [0, 0], [0, -1]],
    // Along y: straight keeps x. Drawn right to left: the diagonal goes left; drawn back
    // up, the straight candidate lies below.
    ['line=0,0,3,10', ['ArrowRight'], [0, 0], [1, 0], [1, 0]],
    ['line=3,0,0,10&k=1', ['ArrowRight'], [0, 0], [-1, 0], [-1, 0]],
    ['line=30,18,20,10&k=2', ['ArrowRight'], [0, 1], [0, 0], [0, 1]],
    // The circle's k = 2 drops y to (3, 4); the ellipse's region 2 at k = 8 keeps x at 8.
    ['circle=0,0,5,0&k=1', ['ArrowRight'], [0, 1], [0, 0], [0, 1]],
    ['ellipse=0,0,8,6&k=7', ['ArrowRight'], [0, 0], [1, 0], [1, 0]],
];

// The grid letters each candidate with its own letter and outlines the one the step left,
// not the chosen pixel, on straight and diagonal steps alike.
async function candidates(env) {
    await h.everyRow(CANDIDATES, async ([fragment, keys, straight, diagonal, other]) => {
        const page = await h.openStepsRecordingTexts(env.browser, env.url, fragment);
        for (const key of keys) await page.keyboard.press(key);
        const chosen = await colourBox(page, CHOSEN);
        const outlined = await colourBox(page, CANDIDATE);
        const letters = (await h.gridTexts(page)).filter(t => t.text === 'S' || t.text === 'D');
        const seen = {
            S: letters.filter(t => t.text === 'S').map(t => h.cellsFrom(chosen, t)),
            D: letters.filter(t => t.text === 'D').map(t => h.cellsFrom(chosen, t)),
            outlined: outlined.count ? h.cellsFrom(chosen, outlined) : null,
        };
        check(same(seen, {S: [straight], D: [diagonal], outlined: other}),
              `${fragment} then ${keys}: S at ${JSON.stringify(seen.S)}, D at ` +
                  `${JSON.stringify(seen.D)}, the outline at ${JSON.stringify(seen.outlined)}; ` +
                  `expected S at ${JSON.stringify(straight)}, D at ${JSON.stringify(diagonal)}, ` +
                  `the outline at ${JSON.stringify(other)}`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    });
}

// What a screen reader hears: the live text names the step's k, its sentence and the
// candidate it rejected, the grid's label says what the grid shows at that step, and the
// table's rows are counted from the headings' row.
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
            'Start: (20, 10) is drawn first; x steps (dx = 10 > dy = 8), and p ' +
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
    // The table's rows as a screen reader counts them: the headings are row 1 of 12, the
    // start row 2, k = 0 row 3, and so on.
    const indices = await page.evaluate(() => {
        const table = document.getElementById('steps');
        const rows = [...table.tBodies[0].rows].filter(row => !row.classList.contains('spacer'));
        return {
            count: table.getAttribute('aria-rowcount'),
            heading: table.tHead.rows[0].getAttribute('aria-rowindex') || '1',
            rows: rows.map(row => [row.getAttribute('aria-rowindex'), row.cells[0].textContent]),
        };
    });
    const rows = [['2', ''], ...[...Array(10).keys()].map(k => [String(k + 3), String(k)])];
    check(same(indices, {count: '12', heading: '1', rows}),
          `the rows as announced: ${JSON.stringify(indices)}`);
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
    // Tab on from the step buttons: every remaining button, the table, and last the button
    // that opens the learner's own table below it.
    for (let i = 0; i < 20; ++i) {
        if ((await tab()).id === 'check-open') break;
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

const CASES = {
    stepping,
    candidates,
    keyboard,
    screen_reader: screenReader,
};

h.runCase('steps_stepping_test.js', CASES);
