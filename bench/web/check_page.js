// steps.html's "Check my table" with the longest segment's whole table pasted in (65,536
// rows, the page's own CSV of it), against opening that case, in headless Chromium,
// alternating in one run: the time from the Check button to the first frame with the marks
// and the summary, and the time from an address change to the first frame with the case's
// table and grid.
//
// usage: node bench/web/check_page.js SITE_DIR [PAIRS]
// Prints one line "RESULT<TAB>name<TAB>ours<TAB>floor<TAB>ratio<TAB>goal<TAB>met": the
// medians of the check's and the opening's times, the median of the pairs' ratios, and
// whether that meets the goal.

'use strict';

const path = require('path');
const h = require('../../tools/browser');
const {median, openTime, result} = require('./measure');

const LONG = [-32768, -32768, 32767, 32767];
const LONG_FRAGMENT = `line=${LONG.join(',')}`;
const SHORT = 'line=0,0,99,37';

// The check reads, checks and marks every row, but the page draws only the rows in view:
// it may take the module's reading and checking twice as long as the opening's trace.
const CHECK_GOAL = 2.0;

// The long segment's table as the page's copy gives it, from the module itself.
async function longCsv(site) {
    const wasm = await require(path.resolve(site, 'steps_module.js'))();
    wasm._stepsTraceLine(...LONG, 0);
    return wasm.UTF8ToString(wasm._stepsCsv());
}

// Opens the check's table, pastes `csv` into its first cell, and resolves to the
// milliseconds from the Check button to the first frame with the summary shown.
function checkTime(page, csv) {
    return page.evaluate(csv => new Promise(resolve => {
                             const $ = id => document.getElementById(id);
                             $('check-open').click();
                             const input = $('check-cell-0-0');
                             const data = new DataTransfer();
                             data.setData('text/plain', csv);
                             input.dispatchEvent(new ClipboardEvent(
                                 'paste', {clipboardData: data, bubbles: true, cancelable: true}));
                             const start = performance.now();
                             $('check-run').click();
                             const frame = () => {
                                 if ($('check-summary').textContent !== '')
                                     resolve(performance.now() - start);
                                 else
                                     requestAnimationFrame(frame);
                             };
                             requestAnimationFrame(frame);
                         }),
                         csv);
}

// Empties and closes the check's table again.
function closeCheck(page) {
    return page.evaluate(() => {
        document.getElementById('check-clear').click();
        document.getElementById('check-open').click();
    });
}

const RUN_DEADLINE_MS = 90000;

async function main() {
    const [site, pairsArg] = process.argv.slice(2);
    const pairs = Number(pairsArg || 20);
    setTimeout(() => {
        console.error(`check_page.js: no result within ${RUN_DEADLINE_MS} ms`);
        process.exit(1);
    }, pairs * 4000 + RUN_DEADLINE_MS).unref();
    const csv = await longCsv(site);
    await h.withBrowser(site, async (browser, url) => {
        const page = await h.openSteps(browser, url, SHORT);
        const times = {check: [], open: [], ratios: []};
        for (let i = 0; i < pairs; ++i) {
            const opened = await openTime(page, LONG_FRAGMENT);
            const checked = await checkTime(page, csv);
            const summary =
                await page.evaluate(() => document.getElementById('check-summary').textContent);
            if (i === 0) console.error(`the check says: ${summary}`);
            await closeCheck(page);
            await openTime(page, SHORT);
            times.open.push(opened);
            times.check.push(checked);
            times.ratios.push(checked / opened);
        }
        const list = values => values.map(v => v.toFixed(1)).join(' ');
        console.error(`check 65536 rows ms: ${list(times.check)}`);
        console.error(`open 65536 pts ms:   ${list(times.open)}`);
        if (page.errors.length) throw new Error(`errors on the page: ${page.errors.join(' | ')}`);
        console.log(
            result(`web steps, Check of a pasted 65536-row table vs opening its case, median of ${
                       pairs} pairs`,
                   times.check, times.open, times.ratios, CHECK_GOAL));
    });
}

h.runScript('check_page.js', main);
