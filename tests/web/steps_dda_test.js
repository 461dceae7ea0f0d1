// The DDA on steps.html in headless Chromium: stepping its points with the buttons, the
// table, the sentence and the loop following; its arithmetic and rounding chosen on the page
// and in the address; addresses it refuses. The expected rows and words are worked out by
// hand (y = 120 − 3k/8 on (10, 120)-(18, 117); 342 · 337/353 = 326.4986 on (0, 0)-(353, 337),
// which a float holds as 326.5) and written out here.
//
// usage: node steps_dda_test.js CASE SITE_DIR
// Each case starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const h = require('./harness');

const check = h.check;
const same = h.same;

const CHOSEN = h.STEPS_COLOURS.chosen;

const HEADINGS = ['k', 'x', 'y', 'x double', 'y double', 'x float', 'y float', 'px', 'py'];
// (10, 120)-(18, 117): k, x, y exactly, and the pixel, ⌊v + ½⌋.
const ROWS = [
    ['0', '10', '120', '10', '120'], ['1', '11', '957/8', '11', '120'],
    ['2', '12', '477/4', '12', '119'], ['3', '13', '951/8', '13', '119'],
    ['4', '14', '237/2', '14', '119'], ['5', '15', '945/8', '15', '118'],
    ['6', '16', '471/4', '16', '118'], ['7', '17', '939/8', '17', '117'],
    ['8', '18', '117', '18', '117']
];
const exactAndPixel = row => [row[0], row[1], row[2], row[7], row[8]];

function shown(page) {
    return page.evaluate(() => ({
        position: document.getElementById('position').textContent,
        sentence: document.getElementById('sentence').textContent,
        loop: [...document.querySelectorAll('#loop-lines li.current')].map(li => li.textContent),
        watched: [...document.querySelectorAll('#loop-watched dt')].map(
            dt => `${dt.textContent} = ${dt.nextElementSibling.textContent}`),
        choices: document.getElementById('dda-choices').hidden ?
                     null :
                     [document.getElementById('dda-float').value,
                      document.getElementById('dda-round').value],
    }));
}

// The DDA's points stepped with Forward and →: the row, the position line, the sentence, the
// loop's line and values, and the chosen pixel one cell on each time, up or down as y goes.
async function stepping(env) {
    const page = await h.openSteps(env.browser, env.url, 'dda=10,120,18,117');
    const table = await h.readStepsTable(page);
    check(same(table.headings, HEADINGS), `headings ${JSON.stringify(table.headings)}`);
    check(same(table.rows.map(exactAndPixel), ROWS), `rows ${JSON.stringify(table.rows)}`);
    check((await h.colourBox(page, CHOSEN)).count > 0, 'no chosen pixel at k = 0');
    // The pixel's y from one row to the next, in cells (the grid's y grows downwards, as the
    // window's does), from k = 1 to k = 7: at k = 0 and 8 the end points' handles cover part
    // of it.
    const yMoves = [0, 0, -1, 0, 0, -1, 0, -1, 0];
    let before = {cx: NaN, cy: NaN};
    for (let k = 1; k <= 8; ++k) {
        if (k % 2)
            await page.click('#forward');
        else
            await page.keyboard.press('ArrowRight');
        await h.twoFrames(page);
        const row = (await h.readStepsTable(page)).current;
        check(same(exactAndPixel(row), ROWS[k]), `k = ${k}: the row is ${row}`);
        const after = await h.colourBox(page, CHOSEN);
        const cell = after.cell;
        check(k < 2 || k > 7 ||
                  (Math.abs(after.cx - before.cx - cell) < 1 &&
                   Math.abs(after.cy - before.cy - yMoves[k] * cell) < 1),
              `k = ${k}: the chosen pixel moved from (${before.cx}, ${before.cy}) to (${
                  after.cx}, ${after.cy}), a cell is ${cell}`);
        before = after;
        if (k === 4) {
            const s = await shown(page);
            check(s.position === 'Step k = 4 (k runs from 0 to 8)', `position “${s.position}”`);
            check(s.sentence === 'x = 14, y = 120 + 4 × (−3/8) = 237/2 = 118.5; ⌊118.5 + ½⌋ = ' +
                                     '119: the pixel (14, 119).',
                  `k = 4 says “${s.sentence}”`);
            check(same(s.loop, ['plot(round(x), round(y))']), `the loop's line ${s.loop}`);
            check(same(s.watched,
                       [
                           'k = 4', 'x = 14', 'y = 237/2', 'x_inc = 1', 'y_inc = −3/8',
                           'pixel = (14, 119)'
                       ]),
                  `watched ${JSON.stringify(s.watched)}`);
            check(same(s.choices, ['exact', 'half-up']), `choices ${s.choices}`);
            await h.expectHash(page, '#dda=10,120,18,117&k=4', 'stepping to k = 4');
        }
    }
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// A float holds 115254/353 as 326.5 at x = 342: the address's &float=single draws (342, 327)
// where the exact value gives (342, 326); the choices on the page go into the address.
async function choices(env) {
    const page = await h.openSteps(env.browser, env.url, 'dda=0,0,353,337&float=single&k=342');
    let s = await shown(page);
    check(same(s.choices, ['single', 'half-up']), `choices ${s.choices}`);
    check(s.sentence === 'x = 342, y = 0 + 342 × 337/353 = 115254/353 ≈ 326.499; the float ' +
                             'holds 326.5: ⌊326.5 + ½⌋ = 327, the pixel (342, 327), where the ' +
                             'exact value gives (342, 326).',
          `single says “${s.sentence}”`);
    let row = (await h.readStepsTable(page)).current;
    check(same([row[0], row[6], row[7], row[8]], ['342', '326.5', '342', '327']),
          `single: the row is ${row}`);
    await page.select('#dda-float', 'exact');
    await h.expectHash(page, '#dda=0,0,353,337&k=342', 'choosing exact');
    s = await shown(page);
    row = (await h.readStepsTable(page)).current;
    check(same([row[0], row[2], row[7], row[8]], ['342', '115254/353', '342', '326']),
          `exact: the row is ${row}`);
    check(s.sentence.endsWith('the pixel (342, 326).'), `exact says “${s.sentence}”`);
    await page.select('#dda-round', 'truncate');
    await h.expectHash(page, '#dda=0,0,353,337&round=truncate&k=342', 'choosing truncate');
    // 10 − 3k/8 truncated at k = 1: 9.625 is cut to 9.
    await page.evaluate(() => { location.hash = 'dda=10,10,18,7&round=truncate&k=1'; });
    await h.waitForHash(page, '#dda=10,10,18,7&round=truncate&k=1');
    await h.twoFrames(page);
    row = (await h.readStepsTable(page)).current;
    check(same(exactAndPixel(row), ['1', '11', '77/8', '11', '9']), `truncate: the row is ${row}`);
    check(same((await shown(page)).choices, ['exact', 'truncate']), 'the choices do not follow');
    // The line's button hides the choices; the DDA button opens the DDA's last case with the
    // textbook's choices again.
    await page.click('[data-shape="line"]');
    await h.twoFrames(page);
    check((await shown(page)).choices === null, 'the choices show for a line');
    await page.click('[data-shape="dda"]');
    await h.expectHash(page, '#dda=10,10,18,7', 'the DDA button');
    check(same((await shown(page)).choices, ['exact', 'half-up']), 'the DDA button kept a choice');
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Choices the DDA does not have, or twice, or on another shape: the textbook line with a note.
async function refused(env) {
    const bad = [
        'dda=0,0,4,2&float=quad', 'dda=0,0,4,2&round=up', 'dda=0,0,4,2&float=single&float=double',
        'line=0,0,4,2&float=single', 'dda=0,0,4'
    ];
    await h.everyRow(bad, async fragment => {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const note = await page.$eval('#note', e => (e.hidden ? '' : e.textContent));
        check(note.length > 0, `${fragment}: no note`);
        const table = await h.readStepsTable(page);
        check(table.headings[1] === 'p' && table.count === 11,
              `${fragment}: not the textbook line: ${JSON.stringify(table.headings)}`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    });
}

// With the DDA's choices above the grid, a DDA case and a comparison still show the grid
// (200 CSS pixels at least) and the sentence on the first screen, on a laptop and a phone.
async function firstScreen(env) {
    const screens = [['1366 x 768', {width: 1366, height: 768}], ['390 x 844', h.PHONE]];
    for (const [name, viewport] of screens) {
        await h.everyRow(
            ['dda=10,120,18,117&k=4', 'compare=0,0,14,1&float=double&k=6'], async fragment => {
                const page = await h.openSteps(env.browser, env.url, fragment, viewport);
                const seen = await page.evaluate(() => {
                    const box = id => document.getElementById(id).getBoundingClientRect();
                    return {
                        grid: [box('grid').top, box('grid').bottom],
                        sentence: [box('sentence').top, box('sentence').bottom],
                        choices: !document.getElementById('dda-choices').hidden,
                        innerHeight,
                        scrollY
                    };
                });
                check(seen.choices && seen.scrollY === 0 && seen.grid[1] - seen.grid[0] >= 200 &&
                          seen.grid[1] <= seen.sentence[0] && seen.sentence[1] <= seen.innerHeight,
                      `${name}, ${fragment}: ${JSON.stringify(seen)}`);
                await page.close();
            });
    }
}

h.runCase('steps_dda_test.js', {
    dda_stepping: stepping,
    dda_choices: choices,
    dda_refused: refused,
    dda_first_screen: firstScreen
});
