// The browser tests' harness: the browser library (tools/browser.js) and what only the
// tests need: the programs as the tests expect them, the expected pictures from the picture
// model, the steps table and a colour's place on its grid read off the page, steps.html's
// colours, waiting for its address, and the case runner.

'use strict';

const childProcess = require('child_process');
const path = require('path');
const browser = require('../../tools/browser');
const {readFixture, fixtureRecords} = require('../fixtures/fixtures');

const {PAPER, INK} = browser;

// The programs as the pages present them, from their settings as tests/fixtures writes
// them out.
function pageSettings(p) {
    return {
        title: p.title,
        width: Number(p.width),
        height: Number(p.height),
        pointSize: Number(p.point_size),
        placement: p.placement.toLowerCase(),
        pairGesture: p.gesture === 'pair'
    };
}
const PROGRAMS = Object.fromEntries(
    fixtureRecords(readFixture('programs.tsv')).map(p => [p.name, pageSettings(p)]));

// The square the browser draws for a point where the model gives Mesa's. The two rules
// agree except where a square's edge falls exactly on a pixel centre, which happens only at
// fractional window positions (the scaled 600 x 300 windows): there Mesa leaves the left
// column out and keeps the right one, WebGL the other way round, and Mesa keeps the top row
// where WebGL keeps the bottom one. So such a square lies one pixel left, or one pixel down.
function browserSquare(program, [x, y], [left, top, right, bottom]) {
    const p = PROGRAMS[program];
    // An edge is on a pixel centre when twice its position, 2 x W / 640 - size, is odd.
    const tie = (twice, size) => Number.isInteger(twice) && (twice - size) % 2 !== 0;
    const dx = tie(2 * x * p.width / 640, p.pointSize) ? -1 : 0;
    const dy = tie(2 * y * p.height / 480, p.pointSize) ? 1 : 0;
    if ((dx === 0 && dy === 0) || left >= right || top >= bottom) return [left, top, right, bottom];
    // The model cuts squares to the window: move the whole square, then cut it again.
    const s = p.pointSize;
    if (right - left < s) [left, right] = left === 0 ? [right - s, right] : [left, left + s];
    if (bottom - top < s) [top, bottom] = top === 0 ? [bottom - s, bottom] : [top, top + s];
    return [
        Math.max(left + dx, 0), Math.max(top + dy, 0), Math.min(right + dx, p.width),
        Math.min(bottom + dy, p.height)
    ];
}

// The squares of a segment as the browser draws them, in drawing order.
function browserSquares(program, x1, y1, x2, y2) {
    const tool = process.env.EXPECTED_PICTURE;
    if (!tool) throw new Error('EXPECTED_PICTURE must name the expected_picture tool');
    const p = PROGRAMS[program];
    const output = childProcess.execFileSync(
        tool, [p.width, p.height, p.pointSize, p.placement, x1, y1, x2, y2].map(String));
    const model = JSON.parse(output);
    return model.squares.map((square, i) => browserSquare(program, model.points[i], square));
}

// A WIDTH x HEIGHT class picture with the squares painted green on white.
function paintSquares(width, height, squares) {
    const classes = new Array(width * height).fill(PAPER);
    for (const [left, top, right, bottom] of squares) {
        for (let y = Math.max(top, 0); y < Math.min(bottom, height); ++y) {
            for (let x = Math.max(left, 0); x < Math.min(right, width); ++x) {
                classes[y * width + x] = INK;
            }
        }
    }
    return {width, height, classes};
}

// The pixels where two pictures differ, as [x, y, seen, expected].
function differences(seen, expected) {
    const out = [];
    for (let i = 0; i < expected.classes.length; ++i) {
        if (seen.classes[i] !== expected.classes[i]) {
            out.push([
                i % expected.width, Math.floor(i / expected.width), seen.classes[i],
                expected.classes[i]
            ]);
        }
    }
    return out;
}

function samePicture(seen, expected) {
    return seen.width === expected.width && seen.height === expected.height &&
           differences(seen, expected).length === 0;
}

// The steps table as the page shows it: the headings, the rows in the document (the page
// leaves out rows far from view, and its spacers are left out here), the row count it announces,
// and the current row's cells.
function readStepsTable(page) {
    return page.evaluate(() => {
        const table = document.getElementById('steps');
        const text = cell => cell.textContent.trim().replace(/\u2212/g, '-');
        const headings = [...table.tHead.rows[0].cells].map(text);
        // The page stands spacer rows in for the rows out of view: those alone are not steps.
        const rows = [...table.tBodies[0].rows].filter(row => !row.classList.contains('spacer'));
        const current = rows.find(row => row.getAttribute('aria-current') === 'step');
        return {
            headings,
            rows: rows.map(row => [...row.cells].map(text)),
            count: Number(table.getAttribute('aria-rowcount')) - 1,
            current: current ? [...current.cells].map(text) : null,
        };
    });
}

// Where a colour lies on the grid: its box in page (CSS) coordinates and its pixel count,
// read from the canvas's backing store.
function colourBox(page, colour) {
    return page.evaluate(([r, g, b]) => {
        const canvas = document.getElementById('grid');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        // Squares are inset a device pixel from their cell's edges: `cell` is the whole cell.
        let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity, count = 0;
        for (let i = 0; i < data.length; i += 4) {
            if (data[i] !== r || data[i + 1] !== g || data[i + 2] !== b) continue;
            const x = (i / 4) % canvas.width, y = Math.floor(i / 4 / canvas.width);
            x0 = Math.min(x0, x);
            y0 = Math.min(y0, y);
            x1 = Math.max(x1, x + 1);
            y1 = Math.max(y1, y + 1);
            ++count;
        }
        const box = canvas.getBoundingClientRect();
        const scale = box.width / canvas.width;
        if (!count) return {count};
        return {
            count,
            x0: box.left + x0 * scale,
            y0: box.top + y0 * scale,
            x1: box.left + x1 * scale,
            y1: box.top + y1 * scale,
            cx: box.left + (x0 + x1) / 2 * scale,
            cy: box.top + (y0 + y1) / 2 * scale,
            width: (x1 - x0) * scale,
            cell: (x1 - x0 + 2) * scale
        };
    }, colour);
}

// steps.html opened at `fragment` as browser.openSteps opens it, recording the texts each
// frame draws on the grid from the first frame on: a frame starts by painting the whole
// canvas, which starts its list afresh.
async function openStepsRecordingTexts(browser, siteUrl, fragment, viewport = {
    width: 1280,
    height: 900
}) {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', error => page.errors.push(String(error.message || error)));
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(() => {
        window.gridTexts = [];
        const proto = CanvasRenderingContext2D.prototype;
        const fillRect = proto.fillRect, fillText = proto.fillText;
        proto.fillRect = function(x, y, w, h) {
            if (this.canvas.id === 'grid' && x === 0 && y === 0 && w === this.canvas.width &&
                h === this.canvas.height) {
                window.gridTexts = [];
            }
            return fillRect.call(this, x, y, w, h);
        };
        proto.fillText = function(text, x, y, ...rest) {
            if (this.canvas.id === 'grid')
                window.gridTexts.push({text, x, y, colour: this.fillStyle});
            return fillText.call(this, text, x, y, ...rest);
        };
    });
    await page.goto(`${siteUrl}/steps.html${fragment ? `#${fragment}` : ''}`);
    await page.waitForFunction(() => document.body.dataset.state === 'ready', {timeout: 20000});
    return page;
}

// The texts of the grid's last frame (openStepsRecordingTexts), each {text, colour, x, y} at its
// anchor in page (CSS) coordinates.
function gridTexts(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('grid');
        const box = canvas.getBoundingClientRect();
        const scale = box.width / canvas.width;
        return window.gridTexts.map(
            ({text, x, y, colour}) =>
                ({text, colour, x: box.left + x * scale, y: box.top + y * scale}));
    });
}

// Where a colour's box, or a point, lies from the centre of the box `from` (colourBox), in
// whole cells of `from`: [right, down].
function cellsFrom(from, point) {
    const x = point.cx === undefined ? point.x : point.cx;
    const y = point.cy === undefined ? point.y : point.cy;
    return [Math.round((x - from.cx) / from.cell), Math.round((y - from.cy) / from.cell)];
}

// A check that did not hold: the case runner reports its message alone, without a stack.
class Failure extends Error {}

function check(condition, message) {
    if (!condition) throw new Failure(message);
}

// The contrast of two sRGB colours [r, g, b], as WCAG defines it.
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

// Runs `checkRow(row)` for every row of a table of cases and then fails once with what
// every failing row said: one wrong row does not hide the others.
async function everyRow(rows, checkRow) {
    const failures = [];
    for (const row of rows) {
        try {
            await checkRow(row);
        } catch (error) {
            if (!(error instanceof Failure)) throw error;
            failures.push(error.message);
        }
    }
    check(failures.length === 0, failures.join('\n    '));
}

// The colours steps.html draws its grid's marks in, by name as [r, g, b], read from the
// page's own home for them (tests/web/parts.js), as a test looks for them.
const STEPS_COLOURS = require('./parts').pageColours();

// A phone as the tests hold one: 390 CSS pixels wide, three device pixels to each.
const PHONE = {
    width: 390,
    height: 844,
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true
};

// Two frames of the page: input the browser had queued by then has been handled.
function twoFrames(page) {
    return page.evaluate(
        () => new Promise(
            resolve => { requestAnimationFrame(() => requestAnimationFrame(resolve)); }));
}

// Waits up to 5 s for the address to become `hash`; resolves either way.
function waitForHash(page, hash) {
    return page.waitForFunction(expected => location.hash === expected, {timeout: 5000}, hash)
        .catch(() => {});
}

// The address becomes `hash` within 5 s; `what` names what changed it.
async function expectHash(page, hash, what) {
    await waitForHash(page, hash);
    const seen = await page.evaluate(() => location.hash);
    check(seen === hash, `${what}: the address is ${seen}, expected ${hash}`);
}

// Two rows, cells or points alike, compared as JSON.
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// How long a whole case may take by default: below the ctest TIMEOUT of the web tests (120 s).
const CASE_DEADLINE_MS = 100000;

// Runs the case named on the command line (`node SCRIPT CASE SITE_DIR`) from `cases` with a
// browser and a server of its own, which it always ends, and exits 0 when the case passed.
// A case is handed {browser, url, site}; it must end within deadlineMs.
async function runCase(script, cases, deadlineMs = CASE_DEADLINE_MS) {
    const [name, site] = process.argv.slice(2);
    if (!cases[name] || !site) {
        console.error(`usage: ${script} CASE SITE_DIR; cases: ${Object.keys(cases).join(' ')}`);
        process.exit(2);
    }
    const status = await browser.withBrowser(site, async (started, url) => {
        const timer = setTimeout(() => {
            console.error(`FAIL ${name}: no result within ${deadlineMs} ms`);
            started.process().kill('SIGKILL');
            process.exit(1);
        }, deadlineMs);
        try {
            await cases[name]({browser: started, url, site: path.resolve(site)});
            console.log(`PASS ${name}`);
            return 0;
        } catch (error) {
            console.error(
                `FAIL ${name}: ${error instanceof Failure ? error.message : error.stack}`);
            return 1;
        } finally {
            clearTimeout(timer);
        }
    });
    process.exit(status);
}

module.exports = {
    ...browser,
    PROGRAMS,
    browserSquares,
    paintSquares,
    differences,
    samePicture,
    readStepsTable,
    colourBox,
    openStepsRecordingTexts,
    gridTexts,
    cellsFrom,
    contrast,
    check,
    everyRow,
    same,
    STEPS_COLOURS,
    PHONE,
    twoFrames,
    waitForHash,
    expectHash,
    runCase,
};
