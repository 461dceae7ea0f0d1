// The DDA beside Bresenham on steps.html in headless Chromium: the pixels the comparison marks
// on the grid, read back from the canvas, with the count line and one sentence a pixel; and
// the reverse control's swap with the pixels it changes. The expected pixels are worked out
// by hand and written out here: on (10, 120)-(18, 117) y = 237/2 at x = 14, which ⌊v + ½⌋
// sends to 119 and p = 0 to 118; on (0, 0)-(-3, -8) x = -3/2 at y = -4 (DDA -1, Bresenham -2);
// on (0, 0)-(14, 1) a double holds 7/14 as 0.49999999999999994; (0, 0)-(4, 2) reversed changes
// its two ties, (1, 1) to (1, 0) and (3, 2) to (3, 1).
//
// usage: node steps_compare_test.js CASE SITE_DIR
// Each case starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const h = require('./harness');

const check = h.check;
const same = h.same;

const CHOSEN = h.STEPS_COLOURS.chosen;
const DDA_PIXEL = h.STEPS_COLOURS.ddaPixel;
const CHANGED = h.STEPS_COLOURS.changed;

// The world cells where `colour` is on the grid, sorted, found from the current step's pixel
// (its x and y in the table's row, its box on the canvas).
async function markedCells(page, colour) {
    const row = (await h.readStepsTable(page)).current;
    const [ax, ay] = [Number(row[2]), Number(row[3])];
    const chosen = await h.colourBox(page, CHOSEN);
    const offsets = await page.evaluate(([r, g, b], from) => {
        const canvas = document.getElementById('grid');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const box = canvas.getBoundingClientRect();
        const scale = box.width / canvas.width;
        const found = new Set();
        for (let i = 0; i < data.length; i += 4) {
            if (data[i] !== r || data[i + 1] !== g || data[i + 2] !== b) continue;
            const x = box.left + ((i / 4) % canvas.width + 0.5) * scale;
            const y = box.top + (Math.floor(i / 4 / canvas.width) + 0.5) * scale;
            found.add(`${Math.round((x - from.cx) / from.cell)},${
                Math.round((y - from.cy) / from.cell)}`);
        }
        return [...found];
    }, colour, chosen);
    return offsets.map(o => o.split(',').map(Number))
        .map(([dx, dy]) => [ax + dx, ay + dy])
        .sort((a, b) => a[0] - b[0] || a[1] - b[1]);
}

function compareShown(page) {
    return page.evaluate(
        () => ({
            hidden: document.getElementById('compare').hidden,
            count: document.getElementById('compare-count').textContent,
            pixels: [...document.querySelectorAll('#compare-pixels li')].map(li => li.textContent),
            reversal: document.getElementById('reversal').hidden
                          ? null
                          : document.getElementById('reversal').textContent,
        }));
}

// Each segment's marked pixels, its count line and its sentences, at a step in its middle
// (the end points' handles cover the first and last pixels).
async function marked(env) {
    const cases = [
        ['compare=10,120,18,117&k=2', [[14, 119]], ['(14, 119)', '(14, 118)'], '1 of 9 pixels'],
        ['compare=0,0,-3,-8&k=2', [[-1, -4]], ['(−1, −4)', '(−2, −4)'], '1 of 9 pixels'],
        ['compare=0,0,14,1&float=double&k=2', [[7, 0]], ['(7, 0)', '(7, 1)'], '1 of 15 pixels'],
        ['compare=0,0,14,1&k=2', [], [], ''],
        ['compare=0,0,9,3&k=2', [], [], ''],
    ];
    const page = await h.openSteps(env.browser, env.url, cases[0][0]);
    for (const [fragment, cells, named, countOpening] of cases) {
        await page.evaluate(f => { location.hash = f; }, fragment);
        await h.waitForHash(page, `#${fragment}`);
        await h.twoFrames(page);
        const seen = await markedCells(page, DDA_PIXEL);
        check(same(seen, cells),
              `${fragment}: marked ${JSON.stringify(seen)}, expected ${JSON.stringify(cells)}`);
        const shown = await compareShown(page);
        check(!shown.hidden && shown.count.length > 0, `${fragment}: no count line`);
        check(shown.count.startsWith(countOpening), `${fragment}: the count says “${shown.count}”`);
        check(shown.pixels.length === cells.length,
              `${fragment}: ${shown.pixels.length} sentences for ${cells.length} pixels`);
        for (const [i, words] of shown.pixels.entries()) {
            check(named.every(n => words.includes(n)), `${fragment}: pixel ${i} says “${words}”`);
        }
    }
    // The same grid as a plain line has no comparison.
    await page.click('[data-shape="line"]');
    await h.twoFrames(page);
    check((await compareShown(page)).hidden, 'a line shows a comparison');
    check((await markedCells(page, DDA_PIXEL)).length === 0, 'a line marks DDA pixels');
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// The reverse control swaps (0, 0)-(4, 2) into (4, 2)-(0, 0) and marks the two ties' pixels
// each way; another case lets the marks go.
async function reverse(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=0,0,4,2&k=1');
    check((await markedCells(page, CHANGED)).length === 0, 'changed pixels before the swap');
    await page.click('#reverse');
    await h.expectHash(page, '#line=4,2,0,0&k=1', 'the swap');
    const seen = await markedCells(page, CHANGED);
    const expected = [[1, 0], [1, 1], [3, 1], [3, 2]];
    check(same(seen, expected), `the swap marked ${JSON.stringify(seen)}`);
    const shown = await compareShown(page);
    check(!shown.hidden && shown.reversal && shown.reversal.length > 0, 'no reversal sentence');
    check(shown.pixels.length === 0, 'a line lists DDA pixels');
    // The loop beside the steps follows the swap: both coordinates now step down, and k = 1
    // (p = 0 − 4 = −4 at (2, 1)) is its straight branch.
    const loop = await page.evaluate(() => {
        const lines = [...document.querySelectorAll('#loop-lines li')];
        return {
            steps: [lines[4].textContent, lines[8].textContent],
            current: lines.findIndex(li => li.getAttribute('aria-current') === 'step'),
        };
    });
    check(same(loop, {steps: ['x = x − 1', 'y = y − 1'], current: 5}),
          `the loop after the swap: ${JSON.stringify(loop)}`);
    // Redrawn at another scale (the current step's pixel, the reference, is not a marked one).
    await page.click('#zoom-out');
    await h.twoFrames(page);
    check(same(await markedCells(page, CHANGED), expected), 'the marks went with a zoom');
    await page.evaluate(() => { location.hash = 'line=4,2,0,1&k=1'; });
    await h.waitForHash(page, '#line=4,2,0,1&k=1');
    await h.twoFrames(page);
    check((await markedCells(page, CHANGED)).length === 0, 'the marks stayed on another case');
    check((await compareShown(page)).hidden, 'the reversal stayed on another case');
    // A dashed line and a DDA have no swap control.
    for (const fragment of ['line=0,0,4,2&dashed', 'dda=0,0,4,2']) {
        await page.evaluate(f => { location.hash = f; }, fragment);
        await h.waitForHash(page, `#${fragment}`);
        await h.twoFrames(page);
        check(await page.$eval('#reverse', e => e.hidden), `${fragment}: a swap control`);
    }
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

h.runCase('steps_compare_test.js', {compare_marked: marked, compare_reverse: reverse});
