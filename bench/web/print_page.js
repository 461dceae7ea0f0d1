// steps.html opened at an address and printed (page.pdf) in headless Chromium, each case
// against the textbook line's page, alternating in one run: the time from loading the page
// to the finished PDF, the module's start included.
//
// usage: node bench/web/print_page.js SITE_DIR [ROUNDS]
// Prints a line "RESULT<TAB>name<TAB>ours<TAB>floor<TAB>ratio<TAB>goal<TAB>met" per case: the
// medians of its times and of the textbook page's, the median of the rounds' ratios. These
// give the figure and have no goal: goal "none", met "-". A case whose address the page
// does not know is left out, saying so.

'use strict';

const h = require('../../tools/browser');
const {median} = require('./measure');

// The floor, and the cases printed against it.
const FLOOR = 'line=20,10,30,18';
const CASES = [
    // The longest trace that prints whole: 400 rows over about ten pages.
    {name: 'a 400-row line, printed whole', fragment: 'line=0,0,399,150&k=398'},
    {
        name: 'the 65,536-point segment at k = 32767',
        fragment: 'line=-32768,-32768,32767,32767&k=32767'
    },
    {name: 'a worksheet of 8 cases', fragment: 'worksheet&seed=1&count=8'},
];

// Loads the page afresh at `fragment` and prints it: resolves to the milliseconds taken and
// the PDF's size, or null when the page does not know the address.
async function printTime(page, url, fragment) {
    await page.goto('about:blank');
    const start = performance.now();
    await page.goto(`${url}/steps.html#${fragment}`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', {timeout: 20000});
    // The note the page gives an address it cannot show (web/steps/address.js).
    const unknown = await page.$eval('#note', note => !note.hidden &&
                                                      note.textContent.includes('is not a case'));
    if (unknown) return null;
    const pdf = await page.pdf({format: 'A4'});
    return {ms: performance.now() - start, bytes: pdf.length};
}

const RUN_DEADLINE_MS = 90000;

async function main() {
    const [site, roundsArg] = process.argv.slice(2);
    const rounds = Number(roundsArg || 10);
    setTimeout(() => {
        console.error(`print_page.js: no result within the run's deadline`);
        process.exit(1);
    }, rounds * 30000 + RUN_DEADLINE_MS).unref();
    await h.withBrowser(site, async (browser, url) => {
        const page = await browser.newPage();
        page.errors = [];
        page.on('pageerror', error => page.errors.push(String(error.message || error)));
        await page.setViewport({width: 1280, height: 900});
        const floor = [];
        const runs = CASES.map(() => ({ms: [], ratios: [], bytes: 0, unknown: false}));
        for (let i = 0; i < rounds; ++i) {
            const base = await printTime(page, url, FLOOR);
            if (!base) throw new Error(`the page does not know #${FLOOR}`);
            floor.push(base.ms);
            for (const [j, c] of CASES.entries()) {
                const run = runs[j];
                if (run.unknown) continue;
                const printed = await printTime(page, url, c.fragment);
                if (!printed) {
                    run.unknown = true;
                    continue;
                }
                run.ms.push(printed.ms);
                run.ratios.push(printed.ms / base.ms);
                run.bytes = printed.bytes;
            }
        }
        const list = values => values.map(v => v.toFixed(1)).join(' ');
        console.error(`print ${FLOOR} ms: ${list(floor)}`);
        if (page.errors.length) throw new Error(`errors on the page: ${page.errors.join(' | ')}`);
        for (const [j, c] of CASES.entries()) {
            const run = runs[j];
            if (run.unknown) {
                console.error(`print_page.js: left out ${c.name}: the page does not know ` +
                              `#${c.fragment}`);
                continue;
            }
            console.error(`print ${c.fragment} ms: ${list(run.ms)} (PDF ${run.bytes} bytes)`);
            console.log([
                'RESULT',
                `web print, page opened and printed, ${c.name} vs the textbook line, median ` +
                    `of ${rounds} rounds`,
                `${median(run.ms).toFixed(1)} ms`, `${median(floor).toFixed(1)} ms`,
                median(run.ratios).toFixed(3), 'none', '-'
            ].join('\t'));
        }
    });
}

h.runScript('print_page.js', main);
