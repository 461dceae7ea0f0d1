// steps.html's table in headless Chromium: the textbook tables read from the page's own
// table, the edge rules the page states beside them, the 65,536-point segment, the CSV copy,
// and the page opened from the index, the program pages and a file. The expected values are
// the textbook's, written out here; the page gets its own from the C++ trace, so a fault in
// raster/ shows here.
//
// usage: node steps_table_test.js CASE SITE_DIR
// Each case starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const path = require('path');
const url = require('url');
const h = require('./harness');
const {TEXTBOOK_LINE, TEXTBOOK_CIRCLE, TEXTBOOK_ELLIPSE} = require('./textbook');

const check = h.check;
const same = h.same;

function sentence(page) { return page.$eval('#sentence', e => e.textContent); }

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

// The line above the table: a curve's says its x and y are from the centre.
const LINE_NOTE = 'One row per step; click a row to go to it.';
const CURVE_NOTE = 'One row per step; x and y are relative to the centre, as the textbook lists ' +
                   'them. Click a row to go to it.';
// An ellipse's adds that region 1's last update is never read.
const ELLIPSE_NOTE = `${CURVE_NOTE} The last region-1 row's next p is never used: region 2 ` +
                     'starts p afresh, and a closing run needs none.';

// The page's table gives the textbook's rows: header cells k, p, x, y first, then every row;
// and the note above it.
async function tables(env) {
    await h.everyRow(TABLES, async ([fragment, expected, more]) => {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const table = await h.readStepsTable(page);
        const note = await page.$eval('#table-note', e => e.textContent);
        const wanted = fragment.startsWith('line=')      ? LINE_NOTE
                       : fragment.startsWith('ellipse=') ? ELLIPSE_NOTE
                                                         : CURVE_NOTE;
        check(note === wanted, `${fragment}: the note above the table is "${note}"`);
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
    });
}

// The edge rules: each address shows its rule's sentence, with the table the rule implies;
// the textbook line, which meets none of them, shows none.
// [address, the rules it shows, what the rows must be, a part of each rule's sentence with
// the case's own numbers]
const RULES = [
    // A row run leaves its end point out: 5 points for x = 0..4.
    [
        'line=0,0,5,0', ['run-end'], rows => same(rows.map(r => r[2]), ['0', '1', '2', '3', '4']),
        ['along a row needs no decision and stops one point short: the end point (5, 0) is not']
    ],
    [
        'line=7,9,7,5', ['run-end'], rows => same(rows.map(r => r[3]), ['9', '8', '7', '6']),
        ['along a column needs no decision and stops one point short: the end point (7, 5)']
    ],
    // 45 degrees steps along y; a line a pixel off 45 degrees has no tie.
    ['line=0,0,5,5', ['tie-45'], rows => rows.length === 6, ['At 45° (dx = dy = 5)']],
    ['line=0,0,6,7', [], rows => rows.length === 8, []],
    ['line=0,0,7,6', [], rows => rows.length === 8, []],
    ['line=3,3,3,3', ['nothing'], rows => rows.length === 0, ['coincide']],
    [
        'line=20,10,30,18&dashed', ['dashed'], rows => rows.length === 11,
        ['the loop point of step k is drawn 50·k units further right']
    ],
    // A thin ellipse ends in the closing run.
    [
        'ellipse=0,0,10,1', ['closing-run'], rows => rows[rows.length - 1][2] === '10',
        ['Region 1 reached y = 0 at x = 9, short of (rx, 0) = (10, 0)']
    ],
    // r = 1: the step past the diagonal draws nothing.
    [
        'circle=0,0,1,0', ['past-diagonal', 'circle-radius'], rows => rows.length === 2,
        ['went past the diagonal', 'from the centre to (1, 0): r = 1.']
    ],
    ['line=0,0,4,2', ['tie-p'], rows => rows.length === 5, ['p = 0']],
    ['line=20,10,30,18', [], rows => rows.length === 11, []],
];

async function rules(env) {
    await h.everyRow(RULES, async ([fragment, expected, rowsHold, parts]) => {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const shown = await page.evaluate(() => [...document.querySelectorAll('#rules li')].map(
                                              li => [li.dataset.rule, li.textContent]));
        const names = shown.map(([name]) => name);
        check(same(names, expected), `${fragment}: rules ${JSON.stringify(shown)}`);
        shown.forEach(([name, text], i) => check(text.includes(parts[i]),
                                                 `${fragment}: the ${name} rule says "${text}"`));
        const table = await h.readStepsTable(page);
        check(rowsHold(table.rows), `${fragment}: rows ${JSON.stringify(table.rows)}`);
        await page.close();
    });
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
    // The grid followed the step across the whole trace and draws the squares it finds there.
    const drawnAtEnd = Number(await page.$eval('#grid', e => e.dataset.drawn));
    check(drawnAtEnd > 0 && drawnAtEnd < 5000, `${drawnAtEnd} squares drawn at the end`);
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
    long,
    csv,
    links,
};

h.runCase('steps_table_test.js', CASES);
