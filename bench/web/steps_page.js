// steps.html with the 65,536-point segment against the same page with a 100-point one, in
// headless Chromium, alternating in one run: the time from an address change to the first
// frame with the new table and grid, and the time from a key press to the first frame after
// it has been handled while the trace is shown; and that key time for the largest circle
// and ellipse, whose curves reach far beyond the grid, against the same short line.
//
// usage: node bench/web/steps_page.js SITE_DIR [PAIRS]
// Prints two lines "RESULT<TAB>name<TAB>ours<TAB>floor<TAB>ratio<TAB>goal<TAB>met": the
// medians of the long and the short trace's times, the median of the pairs' ratios, and
// whether that meets the goal.

'use strict';

const h = require('../../tools/browser');
const {median, openTime, result} = require('./measure');

const LONG = 'line=-32768,-32768,32767,32767';
// 100 points: the start and 99 steps.
const SHORT = 'line=0,0,99,37';
// The cases whose key time is measured against the short line's, by their names in the
// results.
const KEY_CASES = [
    [LONG, '65536 pts'],
    ['ellipse=0,0,32767,32767', 'the ellipse rx = ry = 32767'],
    ['circle=0,0,32767,0', 'the circle r = 32767'],
    ['compare=-32768,-32768,32767,32767', 'the DDA beside Bresenham on 65536 pts'],
];

// The goals: the long trace shows at most a frame after the short one would (its trace is
// built in the module, but the table and the grid draw only what is in view, so their work
// does not grow with it); a key is answered in the frame after it whatever the trace, as
// fast as with the short one.
const OPEN_GOAL = 2.0;
const KEY_GOAL = 1.5;

// Sends a real key press and resolves to the milliseconds from the key event to the first
// animation frame after the page handled it.
async function keyTime(page, key) {
    // The listener is in place before the key is sent: input and script reach the page by
    // different ways, in no fixed order.
    await page.evaluate(() => {
        window.keyAnswered = new Promise(resolve => {
            document.addEventListener('keydown', event => {
                const pressed = event.timeStamp;
                // This listener runs before the page's own: the frame asked for here comes
                // after the page's handling of the key.
                requestAnimationFrame(() => resolve(performance.now() - pressed));
            }, {once: true, capture: true});
        });
    });
    await page.keyboard.press(key);
    return page.evaluate(() => window.keyAnswered);
}

// Drags the grid by a few pixels with a real mouse and resolves to the milliseconds from
// the move event to the first animation frame after the page handled it.
async function dragTime(page, dx) {
    const box = await (await page.$('#grid')).boundingBox();
    // Clear of the handles and the step, which may be anywhere: a corner of the grid.
    const x = box.x + 40, y = box.y + box.height - 40;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.evaluate(() => {
        window.moveAnswered = new Promise(resolve => {
            document.addEventListener('pointermove', event => {
                const moved = event.timeStamp;
                requestAnimationFrame(() => resolve(performance.now() - moved));
            }, {once: true, capture: true});
        });
    });
    await page.mouse.move(x + dx, y);
    const time = await page.evaluate(() => window.moveAnswered);
    await page.mouse.up();
    return time;
}

const RUN_DEADLINE_MS = 90000;

async function main() {
    const [site, pairsArg] = process.argv.slice(2);
    const pairs = Number(pairsArg || 40);
    setTimeout(() => {
        console.error(`steps_page.js: no result within ${RUN_DEADLINE_MS} ms`);
        process.exit(1);
    }, pairs * 2000 + RUN_DEADLINE_MS).unref();
    await h.withBrowser(site, async (browser, url) => {
        const page = await h.openSteps(browser, url, SHORT);
        const open = {long: [], short: [], ratios: []};
        const keys = KEY_CASES.map(() => ({long: [], short: [], ratios: []}));
        const drags = KEY_CASES.map(() => ({long: [], short: [], ratios: []}));
        // Alternating pairs; the key presses go back and forth, so no trace runs out of steps.
        for (let i = 0; i < pairs; ++i) {
            const press = i % 2 ? 'ArrowLeft' : 'ArrowRight';
            for (const [c, [fragment]] of KEY_CASES.entries()) {
                const key = keys[c], drag = drags[c];
                const shift = i % 2 ? -12 : 12;
                const opened = await openTime(page, fragment);
                key.long.push(await keyTime(page, press));
                drag.long.push(await dragTime(page, shift));
                const floor = await openTime(page, SHORT);
                key.short.push(await keyTime(page, press));
                drag.short.push(await dragTime(page, shift));
                key.ratios.push(key.long[i] / key.short[i]);
                drag.ratios.push(drag.long[i] / drag.short[i]);
                if (fragment === LONG) {
                    open.long.push(opened);
                    open.short.push(floor);
                    open.ratios.push(opened / floor);
                }
            }
        }
        const list = values => values.map(v => v.toFixed(1)).join(' ');
        console.error(`open 65536 pts ms: ${list(open.long)}`);
        console.error(`open 100 pts ms:   ${list(open.short)}`);
        for (const [c, [, name]] of KEY_CASES.entries()) {
            console.error(`key ${name} ms: ${list(keys[c].long)}`);
            console.error(`key 100 pts ms: ${list(keys[c].short)}`);
        }
        if (page.errors.length) throw new Error(`errors on the page: ${page.errors.join(' | ')}`);
        console.log(result('web steps, address to table and grid shown, 65536 pts vs 100 pts, ' +
                               `median of ${pairs} pairs`,
                           open.long, open.short, open.ratios, OPEN_GOAL));
        for (const [c, [, name]] of KEY_CASES.entries()) {
            const key = keys[c];
            console.log(result(`web steps, key to the next frame while shown, ${name} vs 100 ` +
                                   `pts, median of ${pairs} pairs`,
                               key.long, key.short, key.ratios, KEY_GOAL));
            const drag = drags[c];
            console.log(result(`web steps, drag move to the next frame, ${name} vs 100 pts, ` +
                                   `median of ${pairs} pairs`,
                               drag.long, drag.short, drag.ratios, KEY_GOAL));
        }
    });
}

h.runScript('steps_page.js', main);
