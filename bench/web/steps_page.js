// steps.html with the 65,536-point segment against the same page with a 100-point one, in
// headless Chromium, alternating in one run: the time from an address change to the first
// frame with the new table and grid, and the time from a key press to the first frame after
// it has been handled while the trace is shown; and a worksheet of 8 cases against the
// textbook line's page, each opened afresh and printed to PDF.
//
// usage: node bench/web/steps_page.js SITE_DIR [PAIRS]
// Prints two lines "RESULT<TAB>name<TAB>ours<TAB>floor<TAB>ratio<TAB>goal<TAB>met": the
// medians of the long and the short trace's times, the median of the pairs' ratios, and
// whether that meets the goal.

'use strict';

const h = require('../../tools/browser');

const LONG = 'line=-32768,-32768,32767,32767';
// 100 points: the start and 99 steps.
const SHORT = 'line=0,0,99,37';

// The goals: the long trace shows at most a frame after the short one would (its trace is
// built in the module, but the table and the grid draw only what is in view, so their work
// does not grow with it); a key is answered in the frame after it whatever the trace, as
// fast as with the short one.
const OPEN_GOAL = 2.0;
const KEY_GOAL = 1.5;
// A worksheet lays out 8 cases and their keys, each a trace of up to about 40 rows: it prints
// within twice the time of the page that shows one case.
const WORKSHEET = 'worksheet&seed=42&count=8';
const TEXTBOOK = 'line=20,10,30,18';
const PRINT_GOAL = 2.0;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const n = sorted.length;
    return n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

// Changes the address to `fragment` and resolves to the milliseconds until the first
// animation frame once the page shows it.
function openTime(page, fragment) {
    return page.evaluate(fragment => new Promise(resolve => {
                             const start = performance.now();
                             location.hash = `#${fragment}`;
                             const frame = () => {
                                 if (document.body.dataset.shown === fragment)
                                     resolve(performance.now() - start);
                                 else
                                     requestAnimationFrame(frame);
                             };
                             requestAnimationFrame(frame);
                         }),
                         fragment);
}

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

// Opens steps.html at `fragment` in a page of its own and prints it: the milliseconds from
// opening the page to the PDF.
async function printTime(browser, url, fragment) {
    const start = performance.now();
    const page = await h.openSteps(browser, url, fragment);
    await page.pdf({format: 'A4'});
    const time = performance.now() - start;
    if (page.errors.length) throw new Error(`errors on the page: ${page.errors.join(' | ')}`);
    await page.close();
    return time;
}

function result(name, ours, floor, ratios, goal) {
    const ratio = median(ratios);
    return [
        'RESULT', name, `${median(ours).toFixed(1)} ms`, `${median(floor).toFixed(1)} ms`,
        ratio.toFixed(3), `<= ${goal.toFixed(2)}`, ratio <= goal ? 'yes' : 'MISSED'
    ].join('\t');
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
        const key = {long: [], short: [], ratios: []};
        // Alternating pairs; the key presses go back and forth, so no trace runs out of steps.
        for (let i = 0; i < pairs; ++i) {
            open.long.push(await openTime(page, LONG));
            key.long.push(await keyTime(page, i % 2 ? 'ArrowLeft' : 'ArrowRight'));
            open.short.push(await openTime(page, SHORT));
            key.short.push(await keyTime(page, i % 2 ? 'ArrowLeft' : 'ArrowRight'));
            open.ratios.push(open.long[i] / open.short[i]);
            key.ratios.push(key.long[i] / key.short[i]);
        }
        const list = values => values.map(v => v.toFixed(1)).join(' ');
        console.error(`open 65536 pts ms: ${list(open.long)}`);
        console.error(`open 100 pts ms:   ${list(open.short)}`);
        console.error(`key 65536 pts ms:  ${list(key.long)}`);
        console.error(`key 100 pts ms:    ${list(key.short)}`);
        if (page.errors.length) throw new Error(`errors on the page: ${page.errors.join(' | ')}`);
        console.log(result('web steps, address to table and grid shown, 65536 pts vs 100 pts, ' +
                               `median of ${pairs} pairs`,
                           open.long, open.short, open.ratios, OPEN_GOAL));
        console.log(result('web steps, key to the next frame while shown, 65536 pts vs 100 pts, ' +
                               `median of ${pairs} pairs`,
                           key.long, key.short, key.ratios, KEY_GOAL));
        // A page and a PDF a time: fewer pairs.
        const printed = {worksheet: [], textbook: [], ratios: []};
        const printPairs = Math.max(1, Math.round(pairs / 4));
        for (let i = 0; i < printPairs; ++i) {
            printed.worksheet.push(await printTime(browser, url, WORKSHEET));
            printed.textbook.push(await printTime(browser, url, TEXTBOOK));
            printed.ratios.push(printed.worksheet[i] / printed.textbook[i]);
        }
        console.error(`print worksheet ms: ${list(printed.worksheet)}`);
        console.error(`print textbook ms:  ${list(printed.textbook)}`);
        console.log(result('web steps, open and print to PDF, a worksheet of 8 cases vs the ' +
                               `textbook line, median of ${printPairs} pairs`,
                           printed.worksheet, printed.textbook, printed.ratios, PRINT_GOAL));
    });
}

h.runScript('steps_page.js', main);
