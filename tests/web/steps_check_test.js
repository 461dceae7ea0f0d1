// "Check my table" on steps.html, in headless Chromium: a learner's table typed with real
// keys, pasted as a spreadsheet copies it, opened from a shared address, moved through by
// keyboard, with a cell the reader cannot read; and the page's width on small screens. The
// tables and the marks expected are written out here, worked by hand.
//
// usage: node steps_check_test.js CASE SITE_DIR
// Each case starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const h = require('./harness');
const {readFixture, fixtureRecords} = require('../fixtures/fixtures');

const check = h.check;
const same = h.same;

const TEXTBOOK = 'line=20,10,30,18';

// The textbook line's table as a learner who slipped at k = 2 writes it: p = −2 taken
// diagonal, to (23, 13), and every later row worked on from there, y one higher. From the
// learner's own row each later row is the rule's: k = 3 p = 14 diagonal to (24, 14), ...,
// k = 7 p = −2 straight to (28, 17), ..., k = 9 to (30, 19).
const SLIP_ROWS = [
    ['', '', '20', '10'],
    ['0', '6', '21', '11'],
    ['1', '2', '22', '12'],
    ['2', '-2', '23', '13'],
    ['3', '14', '24', '14'],
    ['4', '10', '25', '15'],
    ['5', '6', '26', '16'],
    ['6', '2', '27', '17'],
    ['7', '-2', '28', '17'],
    ['8', '14', '29', '18'],
    ['9', '10', '30', '19'],
];
// Its marks: the start and k = 0, 1 right; from k = 2 on every y is wrong from the start
// (the rule's are 12, 13, 14, 15, 16, 16, 17, 18), the k, p and x right.
const R = 'right', W = 'wrong';
const SLIP_MARKS = [
    [R, R, R, R], [R, R, R, R], [R, R, R, R], [R, R, R, W], [R, R, R, W], [R, R, R, W],
    [R, R, R, W], [R, R, R, W], [R, R, R, W], [R, R, R, W], [R, R, R, W]
];
const SLIP_SUMMARY = '3 of 11 rows right; 10 of 11 right given your own previous row.';
// The address the page writes for that table, checked.
const SLIP_ADDRESS = `${TEXTBOOK}&mine=,,20,10;0,6,21,11;1,2,22,12;2,-2,23,13;3,14,24,14;` +
                     '4,10,25,15;5,6,26,16;6,2,27,17;7,-2,28,17;8,14,29,18;9,10,30,19&checked';

// What the check section shows: each row's cells as [text, mark, note] (mark and note ''
// where there is none) up to the last row with anything in it, the row labels, the
// summary, the sentences beside rows, the table's notes, the focused cell and the notices
// about the address.
function readCheck(page) {
    return page.evaluate(() => {
        const $ = id => document.getElementById(id);
        const rows = [...document.querySelectorAll('#check-table tbody tr[data-row]')].map(
            row => [...row.querySelectorAll('td')].map(td => {
                const note = td.querySelector('.check-note');
                const glyph = td.querySelector('.check-mark');
                return [
                    td.querySelector('input').value, td.dataset.mark || '',
                    note ? note.textContent : '', glyph ? glyph.textContent : ''
                ];
            }));
        while (rows.length && rows[rows.length - 1].every(c => c[0] === '' && c[1] === '')) {
            rows.pop();
        }
        const focused = document.activeElement;
        return {
            open: !$('check-panel').hidden,
            headings:
                [...document.querySelectorAll('#check-table thead th')].map(th => th.textContent),
            labels: [
                ...document.querySelectorAll('#check-table tbody tr[data-row] th')
            ].slice(0,
                    2).map(th => th.textContent),
            cells: rows.map(row => row.map(c => c[0])),
            marks: rows.map(row => row.map(c => c[1])),
            glyphs: rows.map(row => row.map(c => c[3])),
            notes: rows.map(row => row.map(c => c[2])),
            summary: $('check-summary').textContent,
            said: [...document.querySelectorAll('#check-table .check-said')].map(
                r => ({after: r.previousElementSibling.dataset.row, text: r.textContent})),
            tableNotes: [...document.querySelectorAll('#check-notes li')].map(li => li.textContent),
            focus: focused && focused.dataset.row !== undefined
                       ? [Number(focused.dataset.row), Number(focused.dataset.column)]
                       : null,
            focusLabel: focused ? focused.getAttribute('aria-label') : null,
            addressNote: $('check-address-note').hidden ? '' : $('check-address-note').textContent,
            download: !$('check-download').hidden,
        };
    });
}

async function openCheck(browser, url, fragment, viewport) {
    const page = await h.openSteps(browser, url, fragment, viewport);
    await page.click('#check-open');
    return page;
}

// Types `rows` cell by cell from the start row's k, with Tab between cells and Enter to
// the next row's first cell (Enter goes down a column: Home-less, so back by arrows).
async function typeRows(page, rows) {
    for (const [i, row] of rows.entries()) {
        await page.focus(`#check-cell-${i}-0`);
        for (const [j, cell] of row.entries()) {
            if (cell !== '') await page.keyboard.type(cell);
            if (j + 1 < row.length) await page.keyboard.press('Tab');
        }
    }
}

// The marks of the table with one slip, and the sentence beside its first wrong row.
function checkSlipMarks(seen, what) {
    check(same(seen.marks, SLIP_MARKS), `${what}: the marks are ${JSON.stringify(seen.marks)}`);
    const glyphs = seen.marks.map(row => row.map(m => (m === R ? '\u2713' : '\u2717')));
    check(same(seen.glyphs, glyphs), `${what}: the glyphs are ${JSON.stringify(seen.glyphs)}`);
    check(seen.summary === SLIP_SUMMARY, `${what}: the summary says "${seen.summary}"`);
    // The sentence beside the first wrong row, k = 2, names its step as the rule takes it:
    // p = −2 is below 0, so straight, to (23, 12).
    const first = seen.said.find(s => s.after === '3');
    check(first && first.text.includes('(23, 12)') && first.text.length < 400,
          `${what}: beside k = 2 ${JSON.stringify(first)}`);
    // The later rows are right given the learner's own previous row, and the page says so
    // beside them: the first says which row the rule gives from the start, (24, 13).
    const later = seen.said.find(s => s.after === '4');
    check(later && later.text.includes('(24, 13)'),
          `${what}: beside k = 3 ${JSON.stringify(later)}`);
}

// A table typed with real keys: the columns as the module names them, the start row
// labelled, the marks by glyph, the focus on the first wrong cell, the sentence beside it
// and both counts; the address keeps the table.
async function typed(env) {
    const page = await openCheck(env.browser, env.url, TEXTBOOK);
    let seen = await readCheck(page);
    check(seen.open && same(seen.headings, ['', 'k', 'p', 'x', 'y']) &&
              same(seen.labels, ['start', '']),
          `the empty table: ${JSON.stringify([seen.headings, seen.labels])}`);
    await typeRows(page, SLIP_ROWS);
    await page.click('#check-run');
    seen = await readCheck(page);
    check(same(seen.cells, SLIP_ROWS), `the cells typed: ${JSON.stringify(seen.cells)}`);
    checkSlipMarks(seen, 'typed');
    check(same(seen.focus, [3, 3]) && seen.focusLabel === 'y, row 4: wrong',
          `the focus after the check: ${seen.focus} "${seen.focusLabel}"`);
    await h.expectHash(page, `#${SLIP_ADDRESS}`, 'the table checked');
    // An edit takes the marks away, and the address's &checked with them.
    await page.$eval('#check-cell-3-3', input => input.select());
    await page.keyboard.press('Backspace');
    await page.keyboard.type('12');
    seen = await readCheck(page);
    check(seen.summary === '' && seen.marks.every(row => row.every(m => m === '')),
          `after an edit: "${seen.summary}" ${JSON.stringify(seen.marks)}`);
    await h.expectHash(page, `#${SLIP_ADDRESS.replace('23,13', '23,12').replace('&checked', '')}`,
                       'after an edit');
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// A spreadsheet's copy, tab separated with its header row and the page's own extra columns,
// pasted into a cell of the start row, fills the table by its header's columns; a true
// minus sign reads as one.
async function paste(env) {
    const page = await openCheck(env.browser, env.url, TEXTBOOK);
    const copied =
        [
            'k\tp\tx\ty\tstep\tnext p', '\t\t20\t10\tstart\t', '0\t6\t21\t11\tdiagonal\t2',
            '1\t2\t22\t12\tdiagonal\t\u22122', '2\t\u22122\t23\t12\tstraight\t14',
            '3\t14\t24\t13\tdiagonal\t10', '4\t10\t25\t14\tdiagonal\t6',
            '5\t6\t26\t15\tdiagonal\t2', '6\t2\t27\t16\tdiagonal\t\u22122',
            '7\t\u22122\t28\t16\tstraight\t14', '8\t14\t29\t17\tdiagonal\t10',
            '9\t10\t30\t18\tdiagonal\t6'
        ].join('\r\n') +
        '\r\n';
    // Pasted into the start row's x: its header row places the columns, from the row's first.
    await pasteInto(page, 0, 2, copied);
    let seen = await readCheck(page);
    check(seen.cells.length === 11 && same(seen.cells[3], ['2', '\u22122', '23', '12']) &&
              same(seen.cells[0], ['', '', '20', '10']),
          `the pasted table: ${JSON.stringify(seen.cells)}`);
    await page.click('#check-run');
    seen = await readCheck(page);
    check(seen.marks.length === 11 && seen.marks.every(row => same(row, [R, R, R, R])),
          `the pasted table's marks: ${JSON.stringify(seen.marks)}`);
    check(seen.summary === '11 of 11 rows right; 11 of 11 right given your own previous row.',
          `the pasted table's summary: "${seen.summary}"`);
    // The page's own columns "step" and "next p" are not checked, and a note says so.
    check(seen.tableNotes.some(n => n.includes('step') && n.includes('next p')),
          `the notes on the paste: ${JSON.stringify(seen.tableNotes)}`);
    // A start row's two numbers pasted into its x fill x and y, its k and p left as they are.
    await pasteInto(page, 0, 2, '21 11');
    seen = await readCheck(page);
    check(same(seen.cells[0], ['', '', '21', '11']), `the start row: ${seen.cells[0]}`);
    // Rows without a header, pasted from k = 2's p on, fill from that cell.
    await pasteInto(page, 3, 1, '\u22122\t23\t13\n14\t24\t14\n');
    seen = await readCheck(page);
    check(same(seen.cells[3], ['2', '\u22122', '23', '13']) &&
              same(seen.cells[4], ['3', '14', '24', '14']),
          `pasted from a cell: ${JSON.stringify(seen.cells.slice(3, 5))}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// A whole table pasted from the first cell is checked as it was pasted, with Windows line
// ends and a blank line in it: its marks, sentences and focus land on the rows the paste
// filled. One cell typed again (to the same text) is then checked from the cells, the same.
async function pasted(env) {
    const page = await openCheck(env.browser, env.url, TEXTBOOK);
    const lines = SLIP_ROWS.map(row => row.join('\t'));
    lines.splice(3, 0, '');
    await pasteInto(page, 0, 0, `${lines.join('\r\n')}\r\n`);
    await page.click('#check-run');
    let seen = await readCheck(page);
    check(same(seen.cells, SLIP_ROWS), `the pasted table: ${JSON.stringify(seen.cells)}`);
    checkSlipMarks(seen, 'checked as pasted');
    check(same(seen.focus, [3, 3]) && seen.focusLabel === 'y, row 4: wrong',
          `the focus after checking the paste: ${seen.focus} "${seen.focusLabel}"`);
    await page.focus('#check-cell-10-1');
    await page.keyboard.press('End');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('0');
    await page.click('#check-run');
    seen = await readCheck(page);
    check(same(seen.cells, SLIP_ROWS), `the table typed into: ${JSON.stringify(seen.cells)}`);
    checkSlipMarks(seen, 'checked once typed into');
    check(same(seen.focus, [3, 3]), `the focus after checking again: ${seen.focus}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

async function pasteInto(page, row, column, text) {
    await page.evaluate((id, text) => {
        const input = document.getElementById(id);
        input.focus();
        const data = new DataTransfer();
        data.setData('text/plain', text);
        input.dispatchEvent(
            new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    }, `check-cell-${row}-${column}`, text);
}

// A shared attempt's address opens the same table, checked, with the same marks; a reload
// keeps it.
async function shared(env) {
    const page = await h.openSteps(env.browser, env.url, SLIP_ADDRESS);
    let seen = await readCheck(page);
    check(seen.open && same(seen.cells, SLIP_ROWS), `opened: ${JSON.stringify(seen.cells)}`);
    checkSlipMarks(seen, 'shared');
    // Practice keeps no table in its address, and the table comes back with the case.
    await page.click('#practice-switch');
    await h.expectHash(page, `#${TEXTBOOK}&practice`, 'practice on');
    await page.click('#practice-switch');
    await h.expectHash(page, `#${SLIP_ADDRESS}`, 'practice off');
    // Unchecked, the table opens without marks.
    await page.evaluate(address => { location.hash = `#${address}`; },
                        SLIP_ADDRESS.replace('&checked', '').replace('9,10,30,19', '9,10,30,18'));
    await page.waitForFunction(() => document.getElementById('check-summary').textContent === '');
    seen = await readCheck(page);
    check(same(seen.cells[10], ['9', '10', '30', '18']) &&
              seen.marks.every(row => row.every(m => m === '')),
          `opened unchecked: ${JSON.stringify(seen.cells[10])} ${JSON.stringify(seen.marks)}`);
    // A cell with characters the address spells out comes back as typed.
    await page.focus('#check-cell-5-1');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('\u2212,;&~');
    await h.expectHash(page,
                       `#${TEXTBOOK}&mine=,,20,10;0,6,21,11;1,2,22,12;2,-2,23,13;` +
                           '3,14,24,14;4,~6qa~~18~~1n~~12~~3i~,25,15;5,6,26,16;6,2,27,17;' +
                           '7,-2,28,17;8,14,29,18;9,10,30,18',
                       'the cell spelt out');
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.state === 'ready');
    seen = await readCheck(page);
    check(same(seen.cells[5], ['4', '\u2212,;&~', '25', '15']),
          `after a reload: ${JSON.stringify(seen.cells[5])}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Tab, Shift+Tab, Enter, Shift+Enter and the arrows move between cells; left and right
// only past the ends of a cell's text.
async function keyboard(env) {
    const page = await openCheck(env.browser, env.url, TEXTBOOK);
    const moves = [
        // [key, shift, the cell then focused]
        ['Tab', false, [0, 1]],
        ['Tab', false, [0, 2]],
        ['Enter', false, [1, 2]],
        ['ArrowDown', false, [2, 2]],
        ['ArrowUp', false, [1, 2]],
        ['Enter', true, [0, 2]],
        ['ArrowRight', false, [0, 3]],
        ['ArrowLeft', false, [0, 2]],
        ['Tab', true, [0, 1]],
        // At the first row and column the keys go nowhere.
        ['ArrowUp', false, [0, 1]],
        ['ArrowLeft', false, [0, 0]],
        ['ArrowLeft', false, [0, 0]],
    ];
    await page.focus('#check-cell-0-0');
    const failures = [];
    for (const [key, shift, to] of moves) {
        if (shift) await page.keyboard.down('Shift');
        await page.keyboard.press(key);
        if (shift) await page.keyboard.up('Shift');
        const seen = (await readCheck(page)).focus;
        if (!same(seen, to)) failures.push(`${shift ? 'Shift+' : ''}${key}: ${seen}, not ${to}`);
    }
    check(failures.length === 0, failures.join('; '));
    // Inside a cell's text the arrows move the caret, not the focus. Typing keeps the very
    // box typed into (a phone's keyboard composes a word in it).
    await page.focus('#check-cell-1-1');
    await page.evaluate(() => { window.typedBox = document.getElementById('check-cell-1-1'); });
    await page.keyboard.type('14');
    check(await page.evaluate(() => window.typedBox === document.activeElement),
          'typing "14" replaced the box typed into');
    await page.keyboard.press('ArrowLeft');
    let seen = await readCheck(page);
    check(same(seen.focus, [1, 1]), `ArrowLeft inside "14": ${seen.focus}`);
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    seen = await readCheck(page);
    check(same(seen.focus, [1, 0]), `ArrowLeft at the start of "14": ${seen.focus}`);
    // The step keys of the page stay out of the table: the current step is still the start.
    const table = await h.readStepsTable(page);
    check(table.current[0] === '', `the steps table's current row: ${table.current}`);
    // Enter down past the rows of the case adds a row: the table has one empty row more.
    for (let i = 1; i < 12; ++i) {
        await page.focus(`#check-cell-${i}-0`);
        await page.keyboard.type(String(i - 1));
    }
    await page.keyboard.press('Enter');
    seen = await readCheck(page);
    check(same(seen.focus, [12, 0]), `Enter below the case's rows: ${seen.focus}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// A cell the reader cannot read carries the reader's note and the mark for it; a decimal
// comma reads where the page's language writes one, and not where it does not.
async function badCell(env) {
    const cases = [
        // [language, the column typed into at k = 0 (1 p, 2 x), what, its mark, whether a
        // note is there]
        ['en-GB', 1, 'six', 'unread', true],
        ['en-GB', 1, '6,0', 'unread', true],
        ['de-DE', 1, '6,0', 'right', false],
        ['en-GB', 1, '6.0', 'right', false],
        ['en-GB', 1, '6¼', 'wrong', false],
        // Past a line's coordinates, -32768..32767.
        ['en-GB', 2, '40000', 'unread', true],
    ];
    await h.everyRow(cases, async ([language, column, typed, mark, noted]) => {
        const page = await env.browser.newPage();
        page.errors = [];
        page.on('pageerror', error => page.errors.push(String(error.message || error)));
        await page.evaluateOnNewDocument(
            language => { Object.defineProperty(navigator, 'language', {get: () => language}); },
            language);
        await page.goto(`${env.url}/steps.html#${TEXTBOOK}`);
        await page.waitForFunction(() => document.body.dataset.state === 'ready');
        await page.click('#check-open');
        const row = ['0', '6', '21', '11'];
        row[column] = typed;
        await typeRows(page, [['', '', '20', '10'], row]);
        await page.click('#check-run');
        const seen = await readCheck(page);
        const what = `${language} "${typed}"`;
        const note = seen.notes[1][column];
        check(seen.marks[1][column] === mark, `${what}: marked ${seen.marks[1][column]}`);
        check(noted ? note.length > 0 : note === '', `${what}: the note "${note}"`);
        if (noted) {
            const described = await page.evaluate(column => {
                const input = document.getElementById(`check-cell-1-${column}`);
                return (input.getAttribute('aria-describedby') || '')
                    .split(' ')
                    .map(id => (document.getElementById(id) || {}).textContent);
            }, column);
            check(described.includes(note),
                  `${what}: the cell is described by ${JSON.stringify(described)}`);
        }
        // The rows the case has and the table leaves out are named: 9 of them.
        check(seen.tableNotes.length > 0, `${what}: the table's notes ${seen.tableNotes}`);
        check(page.errors.length === 0, `${what}: errors: ${page.errors.join(' | ')}`);
        await page.close();
    });
}

// A table too long for an address: the page says so, keeps none of it in the address, and
// offers the table as CSV, which holds every row as typed.
async function longTable(env) {
    const page = await openCheck(env.browser, env.url, 'line=0,0,1999,0');
    const rows = ['\t\t0\t0'];
    for (let k = 0; k < 1999; ++k) rows.push(`${k}\t\t${k + 1}\t0`);
    await pasteInto(page, 0, 0, `${rows.join('\n')}\n`);
    await h.sleep(300);
    const seen = await readCheck(page);
    check(seen.addressNote.length > 0 && seen.download, `the notice: "${seen.addressNote}"`);
    const hash = await page.evaluate(() => location.hash);
    check(hash === '#line=0,0,1999,0', `the address: ${hash.slice(0, 80)}`);
    // The link followed, its download held back: the CSV is what it leads to.
    const csv = await page.evaluate(async () => {
        const link = document.getElementById('check-download');
        document.addEventListener('click', event => event.preventDefault(), {capture: true});
        link.click();
        const response = await fetch(link.href);
        return response.text();
    });
    const lines = csv.split('\n');
    check(lines[0] === 'k,p,x,y' && lines[1] === ',,0,0' && lines[2] === '0,,1,0' &&
              lines[2000] === '1998,,1999,0' && lines.length === 2002 && lines[2001] === '',
          `the CSV: ${lines.length} lines, ${JSON.stringify(lines.slice(0, 3))}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// At 640 x 480 and on a 390 x 844 phone the page does not scroll sideways with the table
// typed and checked, for the widest cases (the ellipse and the dashed line have a column
// more), and the table fits its box: every input and mark is in view without scrolling.
async function views(env) {
    const sizes = [{width: 640, height: 480}, h.PHONE];
    const cases = ['ellipse=0,0,8,6', 'line=20,10,30,18&dashed'];
    const rows = sizes.flatMap(size => cases.map(fragment => [size, fragment]));
    await h.everyRow(rows, async ([size, fragment]) => {
        const page = await openCheck(env.browser, env.url, fragment, size);
        const columns = (await readCheck(page)).headings.length - 1;
        const row = ['-2147483648', '\u221292682\u00be', '-92682', '-92682', 'closing'];
        await typeRows(page, [row.slice(0, columns)]);
        await page.click('#check-run');
        const widths = await page.evaluate(() => {
            const right = Math.max(
                ...[...document.querySelectorAll('#check-table tbody tr[data-row="0"] td')].map(
                    td => td.getBoundingClientRect().right));
            const scroller = document.getElementById('check-scroll');
            const box = scroller.getBoundingClientRect();
            return {
                // The table fits its box: no cell is reached by scrolling sideways.
                tableWidth: scroller.scrollWidth,
                boxWidth: scroller.clientWidth,
                scrollWidth: document.scrollingElement.scrollWidth,
                innerWidth: window.innerWidth,
                box: box.right,
                right
            };
        });
        const what = `${size.width} x ${size.height} ${fragment}`;
        check(widths.scrollWidth <= widths.innerWidth && widths.box <= widths.innerWidth &&
                  widths.tableWidth <= widths.boxWidth && widths.right <= widths.box,
              `${what}: ${JSON.stringify(widths)}`);
        await page.close();
    });
}

// Each mistake and convention planted in tests/fixtures/planted_mistakes.tsv, as the command
// test checks them too: the case opened by its address (with its convention where one is
// declared) on one page, the learner's table pasted and checked. A declared convention's
// table is right throughout; any other shows the first wrong row's marks and a sentence
// beside it with the mistake's words, or, where no row is wrong, a note on the table with
// them.
async function mistakes(env) {
    const planted = fixtureRecords(readFixture('planted_mistakes.tsv'));
    check(planted.length > 0, 'the fixture has rows');
    const page = await h.openSteps(env.browser, env.url, TEXTBOOK);
    for (const row of planted) {
        const what = `${row.mistake} (${row.convention}) on ${row.case}`;
        const [shape, ...numbers] = row.case.split(' ');
        const address = `${shape}=${numbers.join(',')}` +
                        (row.convention === 'own' ? '' : `&convention=${row.convention}`);
        await page.evaluate(address => { location.hash = `#${address}`; }, address);
        // The table of the case before may stay in the address until cleared.
        await page.waitForFunction(a => location.hash.split('&mine=')[0] === `#${a}`, {}, address);
        if (await page.$eval('#check-panel', panel => panel.hidden)) {
            await page.click('#check-open');
        }
        await page.click('#check-clear');
        const rows = row.table.split('|');
        await pasteInto(page, 0, 0, `${rows.map(r => r.split(',').join('\t')).join('\n')}\n`);
        await page.click('#check-run');
        const seen = await readCheck(page);
        const typed = rows.slice(1).map(r => r.split(','));
        check(same(seen.cells, typed), `${what}: the table pasted ${JSON.stringify(seen.cells)}`);
        if (row.convention === row.mistake) {
            check(seen.marks.length === typed.length &&
                      seen.marks.every(marks => marks.every(m => m === R)),
                  `${what}: declared, the marks are ${JSON.stringify(seen.marks)}`);
            continue;
        }
        if (row.line === '') {
            check(seen.tableNotes.some(note => note.includes(row.words)),
                  `${what}: the notes ${JSON.stringify(seen.tableNotes)}`);
            continue;
        }
        const wrong = Number(row.line) - 2;
        const marks = [...row.marks].map(m => (m === 'R' ? R : W));
        check(same(seen.marks[wrong], marks),
              `${what}: the first wrong row's marks are ${JSON.stringify(seen.marks[wrong])}`);
        const said = seen.said.find(s => s.after === String(wrong));
        check(said && said.text.includes(row.words),
              `${what}: beside the first wrong row ${JSON.stringify(said)}`);
    }
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

const CASES = {
    check_typed: typed,
    check_paste: paste,
    check_pasted: pasted,
    check_shared: shared,
    check_keyboard: keyboard,
    check_bad_cell: badCell,
    check_long: longTable,
    check_views: views,
    check_mistakes: mistakes,
};

h.runCase('steps_check_test.js', CASES);
