// From the mouse release to the last point of a 601-point segment on screen: miravel in
// headless Chromium against the native miravel on a private Xvfb, pair after pair in one
// run, so both meet the same load on the machine.
//
// usage: node bench/web/response.js SITE_DIR NATIVE_RESPONSE NATIVE_MIRAVEL [PAIRS]
// Prints one line "RESULT<TAB>name<TAB>ours<TAB>floor<TAB>ratio<TAB>goal<TAB>met": the
// medians of the browser's and the native times, the median of the pairs' ratios, and
// whether that meets the goal.

'use strict';

const childProcess = require('child_process');
const readline = require('readline');
const h = require('../../tools/browser');
const {result} = require('./measure');

// The drag, in window pixels, and a pixel only the last point's square covers: the points
// before it have x below 620, so their 4-pixel squares end left of column 621.
const SEGMENT = [20, 20, 620, 420];
const LAST_PIXEL = [621, 421];

// The native program behind a line protocol: a line in, one time in milliseconds out.
function startNative(tool, binary) {
    const child = childProcess.spawn(tool, [binary, ...SEGMENT, ...LAST_PIXEL].map(String),
                                     {stdio: ['pipe', 'pipe', 'inherit']});
    const lines = readline.createInterface({input: child.stdout});
    const waiting = [];
    lines.on('line', line => waiting.shift()(line));
    const next = () => new Promise(resolve => waiting.push(resolve));
    const ready = next();
    return {
        ready,
        measure: async () => {
            const answer = next();
            child.stdin.write('go\n');
            const line = await answer;
            if (!/^[0-9.]+$/.test(line)) throw new Error(`native measurement: ${line}`);
            return Number(line);
        },
        stop: () => child.stdin.end(),
    };
}

// One browser measurement: the release is sent once the press has wiped the canvas; the
// time runs to the first frame the browser renders with the last square's pixel green.
async function measureBrowser(page) {
    await h.moveTo(page, SEGMENT[0], SEGMENT[1]);
    await page.mouse.down({button: 'left'});
    await page.waitForFunction(([x, y]) => {
        const canvas = document.getElementById('canvas');
        const copy = document.createElement('canvas');
        copy.width = copy.height = 1;
        const context = copy.getContext('2d');
        context.drawImage(canvas, x, y, 1, 1, 0, 0, 1, 1);
        const [r, g, b] = context.getImageData(0, 0, 1, 1).data;
        return r === 255 && g === 255 && b === 255;
    }, {timeout: 10000}, LAST_PIXEL);
    await h.moveTo(page, SEGMENT[2], SEGMENT[3]);
    const done = page.evaluate(([x, y]) => new Promise(resolve => {
                                   const canvas = document.getElementById('canvas');
                                   const copy = document.createElement('canvas');
                                   copy.width = copy.height = 1;
                                   const context =
                                       copy.getContext('2d', {willReadFrequently: true});
                                   const start = performance.now();
                                   window.releaseSent = start;
                                   const frame = now => {
                                       context.drawImage(canvas, x, y, 1, 1, 0, 0, 1, 1);
                                       const [r, g, b] = context.getImageData(0, 0, 1, 1).data;
                                       if (r === 0 && g === 255 && b === 0) {
                                           resolve(now - start);
                                       } else {
                                           requestAnimationFrame(frame);
                                       }
                                   };
                                   requestAnimationFrame(frame);
                               }),
                               LAST_PIXEL);
    // The page's clock starts before the release goes out, as the native side's does.
    await page.waitForFunction(() => window.releaseSent !== undefined);
    await page.mouse.up({button: 'left'});
    return done;
}

// A run that hangs ends this long after its pairs' share (5 s each); the smoke run of one
// pair stays inside its ctest TIMEOUT of 120 s.
const RUN_DEADLINE_MS = 90000;

async function main() {
    const [site, tool, binary, pairsArg] = process.argv.slice(2);
    const pairs = Number(pairsArg || 15);
    setTimeout(() => {
        console.error(`response.js: no result within ${RUN_DEADLINE_MS} ms`);
        process.exit(1);
    }, pairs * 5000 + RUN_DEADLINE_MS).unref();
    await h.withBrowser(site, async (browser, url) => {
        const native = startNative(tool, binary);
        try {
            const ready = await native.ready;
            if (ready !== 'ready') throw new Error(`native program: ${ready}`);
            const page = await h.openProgram(browser, url, 'miravel');
            const ours = [];
            const floor = [];
            const ratios = [];
            for (let i = 0; i < pairs; ++i) {
                ours.push(await measureBrowser(page));
                floor.push(await native.measure());
                ratios.push(ours[i] / floor[i]);
            }
            console.error(`browser ms: ${ours.map(v => v.toFixed(1)).join(' ')}`);
            console.error(`native ms:  ${floor.map(v => v.toFixed(1)).join(' ')}`);
            console.log(result(`web response, release to last of 601 pts, browser vs ` +
                                   `native, median of ${pairs} pairs`,
                               ours, floor, ratios, 1.5));
        } finally {
            native.stop();
        }
    });
}

h.runScript('response.js', main);
