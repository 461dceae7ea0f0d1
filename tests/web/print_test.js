// steps.html printed and embedded, in headless Chromium: the printout (page.pdf) read back
// with poppler's tools, its table rows and the rows it leaves out of a long trace with
// pdftotext, its legend's colours with pdftoppm; and the embed view in a 640 x 480 frame.
//
// usage: node print_test.js CASE SITE_DIR
// PDFTOTEXT and PDFTOPPM name poppler's pdftotext and pdftoppm. Each case starts its own
// browser and server and ends them; exit status 0 when it passes.

'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const {TEXTBOOK_LINE} = require('./textbook');

const check = h.check;
const same = h.same;

function tool(variable) {
    const file = process.env[variable];
    if (!file) throw new Error(`${variable} must name poppler's tool`);
    return file;
}

// Prints the page as a user's browser does by default (no background graphics) and resolves
// to what `read` makes of the PDF's file, which lives only as long as that.
async function withPdf(page, read) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'print-test-'));
    try {
        const file = path.join(dir, 'page.pdf');
        fs.writeFileSync(file, await page.pdf({format: 'A4'}));
        return await read(file);
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

function run(variable, args, encoding) {
    return childProcess.execFileSync(tool(variable), args,
                                     {encoding, maxBuffer: 256 * 1024 * 1024});
}

// The PDF's text, one line as it is laid out, minus signs as hyphens; pages split at \f.
// In the order the page wrote it (-raw): a long table's columns one after another, row by row.
const pdfText = file => run('PDFTOTEXT', ['-raw', file, '-'], 'utf8').replace(/\u2212/g, '-');

// A table row of a line's trace as printed: an optional mark, then k and p (none on the
// start row), x, y, the kind of step and the next p.
const ROW = /^(\u25ba\s*)?((?:-?\d+\s+){1,3}-?\d+)\s+(start|straight|diagonal|run)(?:\s+-?\d+)?$/;
const LEFT_OUT = /([\d,]+) rows? left out: k = (-?[\d,]+) to (-?[\d,]+)/;
const wholeNumber = text => Number(text.replace(/,/g, ''));

// The printout's table in order: rows {cells: [k, p, x, y], marked} and the lines standing
// for rows left out, {count, from, to}.
function printedTable(text) {
    const items = [];
    for (const line of text.split(/[\n\f]/)) {
        const trimmed = line.trim();
        const gap = LEFT_OUT.exec(trimmed);
        if (gap) {
            items.push(
                {count: wholeNumber(gap[1]), from: wholeNumber(gap[2]), to: wholeNumber(gap[3])});
            continue;
        }
        const row = ROW.exec(trimmed);
        if (!row) continue;
        const numbers = row[2].split(/\s+/);
        if (numbers.length !== 2 && numbers.length !== 4) continue;
        items.push({
            cells: numbers.length === 2 ? ['', '', ...numbers] : numbers,
            marked: Boolean(row[1])
        });
    }
    return items;
}

// The steps table's scroll box: where it is scrolled, how tall its content is, and how many
// rows stand for rows left out.
const tableBox = page =>
    page.$eval('#table-scroll', box => ({
                                    scrollTop: box.scrollTop,
                                    scrollHeight: box.scrollHeight,
                                    leftOut: box.querySelectorAll('tr.left-out').length,
                                }));

// Opens the page at `fragment`, prints it, and resolves to the printout's text and table,
// and the screen table's box before and after; `prepare(page)` runs before the printing.
async function printPage(env, fragment, prepare = async () => {}) {
    const page = await h.openSteps(env.browser, env.url, fragment);
    await prepare(page);
    const before = await tableBox(page);
    const text = await withPdf(page, pdfText);
    // The page puts its scrolling table back once the printing is done.
    await page.waitForFunction(() => !document.getElementById('handout'), {timeout: 5000})
        .catch(() => {});
    check(!(await page.$('#handout')), `${fragment}: the printout's header stayed on the page`);
    const after = {...await tableBox(page), table: await h.readStepsTable(page)};
    check(!page.errors.length, `${fragment}: errors on the page: ${page.errors.join(' | ')}`);
    await page.close();
    return {text, items: printedTable(text), before, after};
}

// Short traces print whole, over as many pages as they need, with the case, its address
// and the current row marked, and none of the page's controls.
const WHOLE = [
    {
        fragment: 'line=20,10,30,18&k=3',
        call: 'drawLine(20, 10, 30, 18, PLAIN)',
        rows: TEXTBOOK_LINE,
        marked: 4
    },
    {
        fragment: 'line=20,10,30,18',
        call: 'drawLine(20, 10, 30, 18, PLAIN)',
        rows: TEXTBOOK_LINE,
        marked: 0
    },
    // 101 rows: far more than the scroll box shows, so more than one page.
    {
        fragment: 'line=0,0,100,37&k=99',
        call: 'drawLine(0, 0, 100, 37, PLAIN)',
        count: 101,
        marked: 100,
        pages: 2
    },
];

async function printWhole(env) {
    for (const c of WHOLE) {
        const {text, items} = await printPage(env, c.fragment);
        const where = `printing #${c.fragment}`;
        check(text.includes(c.call), `${where}: no "${c.call}" in the printout`);
        check(text.includes(`/steps.html#${c.fragment}`),
              `${where}: the printout does not give the address`);
        for (const control of ['Zoom in', 'To the start', 'Copy the table']) {
            check(!text.includes(control), `${where}: the control "${control}" printed`);
        }
        check(items.every(item => item.cells), `${where}: rows left out of a short table`);
        const rows = items.map(item => item.cells);
        if (c.rows) {
            check(same(rows, c.rows), `${where}: printed rows ${JSON.stringify(rows)}`);
        } else {
            // The start row, then k = 0, 1, ... with x one further each row, to the end point.
            check(rows.length === c.count, `${where}: ${rows.length} rows printed`);
            rows.forEach((cells, i) => {
                check(cells[0] === (i ? String(i - 1) : '') && cells[2] === String(i),
                      `${where}: row ${i} printed as ${cells}`);
            });
            check(same(rows[rows.length - 1].slice(2), ['100', '37']),
                  `${where}: the last row ends at ${rows[rows.length - 1]}`);
        }
        const count = c.rows ? c.rows.length : c.count;
        check(text.includes(`${count} rows`),
              `${where}: the printout does not say it has ${count} rows`);
        const note = `One row per step: ${count} rows. \u25ba marks the current one.`;
        check(text.replace(/\s+/g, ' ').includes(note),
              `${where}: the printout does not say "${note}"`);
        const marked = items.flatMap((item, i) => (item.marked ? [i] : []));
        check(same(marked, [c.marked]), `${where}: rows ${marked} marked current`);
        const pages = text.split('\f').filter(p => p.trim()).length;
        check(pages >= (c.pages || 1), `${where}: ${pages} pages`);
    }
}

// A 301-row table prints in columns across the page, not one narrow column over ten pages:
// every row in order, some printed line holding two rows side by side, the case atop every
// page; and the handout leaves out the screen's help on dragging and keys.
async function printColumns(env) {
    const fragment = 'line=0,0,300,37';
    const page = await h.openSteps(env.browser, env.url, fragment);
    const [raw, laidOut] = await withPdf(
        page, async file => [pdfText(file), run('PDFTOTEXT', ['-layout', file, '-'], 'utf8')]);
    const where = `printing #${fragment}`;
    const rows = printedTable(raw).map(item => item.cells);
    check(rows.length === 301 && rows.every((cells, i) => cells[0] === (i ? String(i - 1) : '')),
          `${where}: ${rows.length} rows printed, in the order ${rows.map(r => r[0])}`);
    const pages = raw.split('\f').filter(p => p.trim());
    check(pages.length <= 4, `${where}: ${pages.length} pages`);
    check(pages.every(text => text.includes('drawLine(0, 0, 300, 37, PLAIN)')),
          `${where}: a page without the case: ${JSON.stringify(pages)}`);
    const sideBySide = laidOut.split('\n').filter(
        line => (line.match(/\b(straight|diagonal)\b/g) || []).length >= 2);
    check(sideBySide.length > 20, `${where}: ${sideBySide.length} lines hold two rows`);
    for (const help of ['Drag the round handles', 'click a square for its', 'Keys:']) {
        check(!raw.includes(help), `${where}: the screen's help "${help}" printed`);
    }
    check(!page.errors.length, `${where}: errors on the page: ${page.errors.join(' | ')}`);
}

// The 65,536-point segment prints its first and last rows and those around the current one,
// and says how many it left out at each gap; on screen the table scrolls again afterwards.
// Row i holds k = i - 1, p = 65535 and x = y = -32768 + i.
const LONG = 'line=-32768,-32768,32767,32767';
const LONG_COUNT = 65536;
const longRow = i =>
    (i ? [String(i - 1), '65535'] : ['', '']).concat([String(-32768 + i), String(-32768 + i)]);

async function printLong(env) {
    // The current row in the middle, at the start and at the end (its rows meet the last),
    // with how many rows print right before and after it, up to a gap or an end.
    const cases = [
        [30000, 30001, [20, 20]],
        [null, 0, [0, 20]],
        [65534, 65535, [20, 0]],
        [65520, 65521, [20, 14]],
    ];
    await h.everyRow(cases, async ([k, current, around]) => {
        const fragment = k === null ? LONG : `${LONG}&k=${k}`;
        const where = `printing #${fragment}`;
        // The table scrolled by hand to its middle, away from the current row.
        const {text, items, before, after} = await printPage(env, fragment, async page => {
            await page.$eval('#table-scroll', box => { box.scrollTop = box.scrollHeight / 2; });
            await page.waitForFunction(
                () => document.querySelector('#steps tr[data-index="32768"]'), {timeout: 5000});
        });
        let next = 0, printed = 0, leftOut = 0;
        const marked = [];
        // The runs of printed rows, [first, last].
        const runs = [];
        for (const item of items) {
            if (item.cells) {
                check(same(item.cells, longRow(next)),
                      `${where}: row ${next} printed as ${item.cells}, after ${next - 1}`);
                if (item.marked) marked.push(next);
                const run = runs[runs.length - 1];
                if (run && run[1] === next - 1)
                    run[1] = next;
                else
                    runs.push([next, next]);
                ++next;
                ++printed;
            } else {
                check(item.from === next - 1 && item.to - item.from + 1 === item.count,
                      `${where}: after row ${next - 1}, ${item.count} rows left out, k = ` +
                          `${item.from} to ${item.to}`);
                next += item.count;
                leftOut += item.count;
            }
        }
        check(next === LONG_COUNT && printed + leftOut === LONG_COUNT,
              `${where}: ${printed} rows printed and ${leftOut} left out`);
        check(printed < 200, `${where}: ${printed} rows printed`);
        check(items[0].cells && items[items.length - 1].cells,
              `${where}: the first and last rows are not both printed`);
        check(same(marked, [current]), `${where}: rows ${marked} marked current`);
        const [first, last] = runs.find(([a, b]) => a <= current && current <= b) || [];
        check(same([current - first, last - current], around),
              `${where}: ${current - first} rows printed right before the current one and ` +
                  `${last - current} after it, not ${around.join(' and ')}`);
        check(text.includes(`${LONG_COUNT.toLocaleString('en-GB')} rows`),
              `${where}: the printout does not say how many rows the table has`);
        check(/the first and last 10 and 20 either side of the current one/.test(
                  text.replace(/\s+/g, ' ')),
              `${where}: the printout does not say which rows it keeps: ${text.slice(0, 2000)}`);
        // The note above the table, whole, with the count of rows the printout holds.
        const note = `One row per step: 65,536 rows, of which ${printed} are printed: the first ` +
                     'and last 10 and 20 either side of the current one. \u25ba marks the ' +
                     'current one.';
        check(text.replace(/\s+/g, ' ').includes(note),
              `${where}: the printout does not say "${note}": ${text.slice(0, 2000)}`);
        // On screen, the same scrolling table as before, at the same place.
        const rows = after.table.rows;
        check(after.table.count === LONG_COUNT && rows.length > 5 && rows.length < 200 &&
                  !after.leftOut,
              `${where}: after printing ${rows.length} of ${after.table.count} rows in the ` +
                  `page, ${after.leftOut} standing for rows left out`);
        check(after.scrollTop === before.scrollTop && after.scrollHeight === before.scrollHeight,
              `${where}: the table scrolled to ${after.scrollTop} of ${after.scrollHeight}, ` +
                  `not ${before.scrollTop} of ${before.scrollHeight}`);
        check(
            rows.some(row => row[0] === '32767'),
            `${where}: after printing the rows in view are ${rows[0]} to ${rows[rows.length - 1]}`);
    });
}

// A binary PPM (P6) as {width, height, pixel(x, y) -> [r, g, b]}.
function readPpm(data) {
    const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(data.toString('latin1', 0, 64));
    if (!header) throw new Error('pdftoppm did not write a P6 picture');
    const width = Number(header[1]), height = Number(header[2]);
    const start = header[0].length;
    return {
        width,
        height,
        pixel:
            (x,
             y) => [...data.subarray(start + 3 * (y * width + x), start + 3 * (y * width + x) + 3)],
    };
}

const XML_ENTITIES = {
    amp: '&',
    lt: '<',
    gt: '>',
    quot: '"',
    apos: '\''
};
const unescapeXml = text =>
    text.replace(/&(amp|lt|gt|quot|apos);/g, (_, name) => XML_ENTITIES[name]);

// Words of the PDF's text with their page and box in points, from pdftotext -bbox-layout.
function pdfWords(file) {
    const xml = run('PDFTOTEXT', ['-bbox-layout', file, '-'], 'utf8');
    const words = [];
    let page = 0;
    const pattern =
        /<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g;
    for (let m; (m = pattern.exec(xml));) {
        if (m[0] === '<page ') {
            ++page;
            continue;
        }
        words.push({
            page,
            x0: Number(m[1]),
            y0: Number(m[2]),
            x1: Number(m[3]),
            y1: Number(m[4]),
            text: unescapeXml(m[5])
        });
    }
    return words;
}

const DPI = 96;
// How far left of its label's first word a swatch lies, at most, in CSS pixels (one to the
// point at 96 dpi over 72): the space, the swatch and its margin.
const SWATCH_REACH = 28;

// The legend prints in colour: left of each swatch's label the printout has the swatch's
// own colour, though the page is printed without background graphics.
async function printColours(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&k=3');
    const swatches =
        await page.evaluate(() => [...document.querySelectorAll('.legend .swatch')].map(swatch => {
            const style = getComputedStyle(swatch);
            const fill = style.backgroundColor;
            const seen = fill === 'rgba(0, 0, 0, 0)' ? style.borderTopColor : fill;
            return {
                name: swatch.className,
                colour: seen.match(/\d+/g).slice(0, 3).map(Number),
                label: swatch.nextSibling.textContent.trim().split(/\s+/).slice(0, 4),
            };
        }));
    check(swatches.length >= 5, `${swatches.length} swatches in the legend`);
    await withPdf(page, file => {
        const words = pdfWords(file);
        const pictures = new Map();
        // The labels' words occur in the sentences above the legend too: look from the
        // legend's first label on.
        const labelAt = (label, from) => words.findIndex(
            (word, i) =>
                i >= from && label.every((text, j) => words[i + j] && words[i + j].text === text));
        const legend = labelAt(swatches[0].label, 0);
        for (const swatch of swatches) {
            const at = labelAt(swatch.label, legend);
            check(at >= 0, `the label "${swatch.label.join(' ')}" is not in the printout`);
            const word = words[at];
            if (!pictures.has(word.page)) {
                pictures.set(
                    word.page, readPpm(run('PDFTOPPM', [
                        '-r', String(DPI), '-f', String(word.page), '-l', String(word.page), file
                    ])));
            }
            const picture = pictures.get(word.page);
            const scale = DPI / 72;
            const right = Math.floor(word.x0 * scale),
                  middle = Math.round((word.y0 + word.y1) / 2 * scale);
            let matching = 0;
            for (let y = middle - 6; y <= middle + 6; ++y) {
                for (let x = right - SWATCH_REACH; x < right; ++x) {
                    const seen = picture.pixel(x, y);
                    if (seen.every((v, i) => Math.abs(v - swatch.colour[i]) <= 12)) ++matching;
                }
            }
            check(matching >= 8, `the swatch "${swatch.name}" printed with ${matching} pixels of ` +
                                     `rgb(${swatch.colour}) left of "${swatch.label.join(' ')}"`);
        }
    });
}

// The embed view in a course page's 640 x 480 frame: the grid, the step controls, the
// sentence and the whole table of the textbook line inside it at every step, nothing
// scrolling, and nothing else shown; the address keeps the view as the steps go on.
const FRAME = {
    width: 640,
    height: 480
};
const SHOWN =
    ['#grid', '#first', '#back', '#play', '#forward', '#last', '#sentence', '#table-scroll'];
const HIDDEN =
    ['h1', '.case', '#zoom-in', '#position', '.legend', '.explanation', '#table-title', '#copy'];

function embedLayout(page) {
    return page.evaluate((shown, hidden) => {
        const box = selector => {
            const r = document.querySelector(selector).getBoundingClientRect();
            return {
                selector,
                left: r.left,
                top: r.top,
                right: r.right,
                bottom: r.bottom,
                width: r.width,
                height: r.height
            };
        };
        const scroller = document.getElementById('table-scroll');
        return {
            page: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
            table: [
                scroller.scrollHeight, scroller.clientHeight, scroller.scrollWidth,
                scroller.clientWidth
            ],
            shown: shown.map(box),
            hidden: hidden.map(box).filter(b => b.width > 0 || b.height > 0).map(b => b.selector),
            drawn: Number(document.getElementById('grid').dataset.drawn),
            hash: location.hash,
        };
    }, SHOWN, HIDDEN);
}

async function embed(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&embed', FRAME);
    for (let row = 0; row < TEXTBOOK_LINE.length; ++row) {
        const where = `embed, row ${row}`;
        if (row) await page.click('#forward');
        const layout = await embedLayout(page);
        check(layout.page[0] <= FRAME.width && layout.page[1] <= FRAME.height,
              `${where}: the page is ${layout.page.join(' x ')}`);
        const [tableHeight, tableRoom, tableWidth, tableWidthRoom] = layout.table;
        check(tableHeight <= tableRoom && tableWidth <= tableWidthRoom,
              `${where}: the table scrolls (${layout.table})`);
        for (const b of layout.shown) {
            check(b.width > 0 && b.height > 0 && b.left >= 0 && b.top >= 0 &&
                      b.right <= FRAME.width && b.bottom <= FRAME.height,
                  `${where}: ${b.selector} at ${b.left},${b.top} to ${b.right},${b.bottom}`);
        }
        check(!layout.hidden.length, `${where}: shown too: ${layout.hidden.join(' ')}`);
        check(layout.drawn > 0, `${where}: ${layout.drawn} squares drawn`);
        const table = await h.readStepsTable(page);
        check(same(table.current.slice(0, 4), TEXTBOOK_LINE[row]),
              `${where}: the current row is ${table.current}`);
    }
    await page
        .waitForFunction(() => location.hash === '#line=20,10,30,18&k=9&embed', {timeout: 5000})
        .catch(() => {});
    const hash = await page.evaluate(() => location.hash);
    check(hash === '#line=20,10,30,18&k=9&embed', `at the end the address is ${hash}`);
    // Without the flag the whole page is back, and further cases keep it.
    for (const fragment of ['line=20,10,30,18&k=9', 'circle=0,0,10,0']) {
        await page.evaluate(fragment => { location.hash = `#${fragment}`; }, fragment);
        await page
            .waitForFunction(fragment => document.body.dataset.shown === fragment, {timeout: 5000},
                             fragment)
            .catch(() => {});
        const layout = await embedLayout(page);
        check(layout.hidden.length === HIDDEN.length,
              `#${fragment} after the embed view shows only ${layout.hidden.join(' ')}`);
    }
    check(!page.errors.length, `errors on the page: ${page.errors.join(' | ')}`);
    // Opened without the flag, it is the whole page.
    const whole = await h.openSteps(env.browser, env.url, 'line=20,10,30,18', FRAME);
    const layout = await embedLayout(whole);
    check(layout.hidden.length === HIDDEN.length,
          `opened without the flag, it shows only ${layout.hidden.join(' ')}`);
}

// What the embed view offers a screen reader and a learner: whether the live text is in the
// page (an element not displayed is not read out) and what it says, whether the practice
// question is displayed and inside the frame, the note, the practice switch and the case.
function embedOffers(page) {
    return page.evaluate(frame => {
        const displayed = id => document.getElementById(id).getClientRects().length > 0;
        const inside = id => {
            const r = document.getElementById(id).getBoundingClientRect();
            return r.width > 0 && r.left >= 0 && r.right <= frame.width;
        };
        const note = document.getElementById('note');
        return {
            live: displayed('spoken') ? document.getElementById('spoken').textContent : null,
            question: displayed('practice-question') && inside('practice-question') &&
                          displayed('practice-diagonal') && inside('practice-diagonal'),
            practice: document.getElementById('practice-switch').getAttribute('aria-pressed'),
            note: note.hidden ? '' : note.textContent,
            args: [...document.querySelectorAll('#arguments input')].map(i => Number(i.value)),
            hash: location.hash,
        };
    }, FRAME);
}

// The embed view keeps its live text, so stepping is heard; with practice it shows the
// question and takes answers; a practice seed opens embedded; and the address keeps &embed
// through all of it.
async function embedModes(env) {
    const start = 'Step k = 0: p = 6 ≥ 0: diagonal to (21, 11)';
    const cases = [
        // [address, the key pressed, what must hold of embedOffers after it, the address]
        [
            'line=20,10,30,18&embed', 'ArrowRight',
            seen => seen.live.startsWith(start) && seen.note === '' && seen.practice === 'false',
            '#line=20,10,30,18&k=0&embed'
        ],
        // An answer is heard as its reply, the step's own sentence in it.
        [
            'line=20,10,30,18&practice&embed', 'd',
            seen => seen.live.startsWith('Right. p = 6 ≥ 0: diagonal to (21, 11)') &&
                    seen.question && seen.practice === 'true',
            '#line=20,10,30,18&practice&embed'
        ],
        // Seed 5 is the circle drawCircle(23, 6, 32, 6).
        [
            'practice&seed=5&embed', null,
            seen => seen.question && seen.note === '' && seen.practice === 'true' &&
                    same(seen.args, [23, 6, 32, 6]),
            '#practice&seed=5&embed'
        ],
    ];
    await h.everyRow(cases, async ([fragment, key, holds, hash]) => {
        const page = await h.openSteps(env.browser, env.url, fragment, FRAME);
        if (key) await page.keyboard.press(key);
        await page.waitForFunction(expected => location.hash === expected, {timeout: 5000}, hash)
            .catch(() => {});
        const seen = await embedOffers(page);
        check(seen.live !== null && holds(seen) && seen.hash === hash,
              `#${fragment}${key ? ` then ${key}` : ''}: ${JSON.stringify(seen)}, the address ` +
                  `to be ${hash}`);
        check(!page.errors.length, `${fragment}: errors on the page: ${page.errors.join(' | ')}`);
        await page.close();
    });
}

const CASES = {
    print_whole: printWhole,
    print_long: printLong,
    print_columns: printColumns,
    print_colours: printColours,
    embed,
    embed_modes: embedModes,
};

h.runCase('print_test.js', CASES);
