// The case as the user gives it to steps.html, in headless Chromium: the address in every
// form, deep links, malformed addresses and their notes, and the argument and speed boxes
// with what they refuse. The expected values are written out here.
//
// usage: node steps_address_test.js CASE SITE_DIR
// Each case starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const h = require('./harness');
const {TEXTBOOK_LINE, TEXTBOOK_CIRCLE} = require('./textbook');

const check = h.check;
const same = h.same;
const colourBox = h.colourBox;

// The page's colours for what a test looks for on the grid.
const CHOSEN = h.STEPS_COLOURS.chosen;

const waitForHash = h.waitForHash;
const expectHash = h.expectHash;

// Each address form opens its case at its step; a change on the page goes into the address,
// and that address opens the same view again.
async function address(env) {
    const forms = [
        ['line=20,10,30,18&k=3', ['3', '14', '24', '13'], 11],
        // k = 0 is the first decision, not the start: the address keeps it.
        ['line=20,10,30,18&k=0', ['0', '6', '21', '11'], 11],
        ['line=20,10,30,18&dashed&k=4', ['4', '10', '25', '14', '225'], 11],
        ['circle=0,0,10,0&k=2', ['2', '-1', '3', '10'], 8],
        ['ellipse=0,0,8,6&k=8', ['8', '361', '8', '1', '2'], 11],
        ['line=5,5,9,5', ['0', '', '5', '5'], 4],
    ];
    await h.everyRow(forms, async ([fragment, current, count]) => {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const table = await h.readStepsTable(page);
        check(table.count === count && same(table.current.slice(0, current.length), current),
              `${fragment}: ${table.count} rows, current ${table.current}`);
        // The page writes its address at most every 120 ms: past that, it is written.
        await h.sleep(250);
        const written = await page.evaluate(() => [location.hash, document.body.dataset.shown]);
        check(same(written, [`#${fragment}`, fragment]),
              `${fragment}: the address became ${written[0]}, the page says ${written[1]}`);
        await page.close();
    });

    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&k=3');
    await page.click('#forward');
    await expectHash(page, '#line=20,10,30,18&k=4', 'a step forward');
    await page.click('#dashed');
    await expectHash(page, '#line=20,10,30,18&dashed&k=4', 'the dashed switch');
    // Typing into an argument's box.
    const x2 = (await page.$$('#arguments input'))[2];
    await x2.click({clickCount: 3});
    await x2.type('34');
    await expectHash(page, '#line=20,10,34,18&dashed&k=4', 'typing x2');
    await page.click('[data-shape="ellipse"]');
    await expectHash(page, '#ellipse=0,0,8,6', 'the ellipse button');
    await page.click('[data-shape="line"]');
    await expectHash(page, '#line=20,10,34,18', 'back to the line');
    // An address typed in while the page is open.
    await page.evaluate(() => { location.hash = '#circle=3,4,3,14&k=6'; });
    await page.waitForFunction(() => document.body.dataset.shown === 'circle=3,4,3,14&k=6');
    let table = await h.readStepsTable(page);
    check(same(table.current.slice(0, 4), ['6', '5', '7', '7']), `hash change: ${table.current}`);
    // The address the page wrote opens the same view.
    await page.keyboard.press('ArrowLeft');
    await expectHash(page, '#circle=3,4,3,14&k=5', 'a step back on the circle');
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.state === 'ready');
    table = await h.readStepsTable(page);
    check(same(table.current.slice(0, 4), ['5', '8', '6', '8']) && table.count === 8,
          `after a reload: ${table.count} rows, current ${table.current}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// A link to a deep step opens there: the current row in the document, highlighted and in
// view inside the table's box, and the step's pixel on the grid.
async function deepLinks(env) {
    const links = [
        ['line=0,0,100,37&k=99', ['99', '-100', '100', '37']],
        ['line=0,0,100,37&k=50', ['50', '-126', '51', '19']],
        ['line=-32768,-32768,32767,32767&k=65534', ['65534', '65535', '32767', '32767']],
    ];
    await h.everyRow(links, async ([fragment, row]) => {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const table = await h.readStepsTable(page);
        check(table.current && same(table.current.slice(0, 4), row),
              `${fragment}: the current row is ${table.current}`);
        const seen = await page.evaluate(() => {
            const current = document.querySelector('#steps tr[aria-current="step"]');
            const other = current.previousElementSibling || current.nextElementSibling;
            const box = document.getElementById('table-scroll').getBoundingClientRect();
            const head = document.querySelector('#steps thead').getBoundingClientRect();
            const b = current.getBoundingClientRect();
            return {
                top: b.top,
                bottom: b.bottom,
                boxTop: head.bottom,
                boxBottom: box.bottom,
                colour: getComputedStyle(current.cells[0]).backgroundColor,
                otherColour: getComputedStyle(other.cells[0]).backgroundColor
            };
        });
        check(seen.top >= seen.boxTop - 0.5 && seen.bottom <= seen.boxBottom + 0.5,
              `${fragment}: the current row is out of the table's view: ${JSON.stringify(seen)}`);
        check(seen.colour !== seen.otherColour,
              `${fragment}: the current row is not highlighted: ${JSON.stringify(seen)}`);
        check((await colourBox(page, CHOSEN)).count > 0,
              `${fragment}: no chosen pixel on the grid`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    });
}

// A malformed address opens the textbook line with a note saying what was wrong.
async function malformed(env) {
    const bad = [
        'line=1,2,3', 'line=1,2,3,4,5', 'line=1,2,3,x', 'line=1.5,2,3,4', 'line=1,2,3,40000',
        'line=-32769,0,0,0', 'square=1,2,3,4', 'circle=0,0,10,0&dashed&dashed',
        'line=1,2,3,4&colour=red', 'nonsense', 'line=,,,', 'line=%zz'
    ];
    await h.everyRow(bad, async fragment => {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const note = await page.$eval('#note', e => (e.hidden ? '' : e.textContent));
        check(note.length > 0, `${fragment}: no note`);
        const table = await h.readStepsTable(page);
        check(same(table.rows.map(row => row.slice(0, 4)), TEXTBOOK_LINE),
              `${fragment}: the table is ${JSON.stringify(table.rows)}`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    });
    // A flag the shape has no use for is dropped with a note; the case is kept. A signed
    // number is read as the command reads it.
    const kept = [
        ['circle=0,0,10,0&dashed', TEXTBOOK_CIRCLE, 'dashed placement moves only a line'],
        ['line=+20,10,+30,18', TEXTBOOK_LINE, ''],
    ];
    await h.everyRow(kept, async ([fragment, rows, said]) => {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const note = await page.$eval('#note', e => (e.hidden ? '' : e.textContent));
        const table = await h.readStepsTable(page);
        check(same(table.rows.map(row => row.slice(0, 4)), rows) &&
                  (said ? note.includes(said) : note === ''),
              `${fragment}: note "${note}", rows ${JSON.stringify(table.rows)}`);
        await page.close();
    });
    // The note on a malformed address goes once the case is edited.
    {
        const page = await h.openSteps(env.browser, env.url, 'nonsense');
        const x2 = (await page.$$('#arguments input'))[2];
        await x2.click({clickCount: 3});
        await x2.type('34');
        const table = await h.readStepsTable(page);
        check(await page.$eval('#note', e => e.hidden) &&
                  table.rows[table.rows.length - 1][2] === '34',
              `after an edit the note says "${await page.$eval('#note', e => e.textContent)}"`);
        await page.close();
    }
    // A k past the trace keeps the case and says so.
    const page = await h.openSteps(env.browser, env.url, 'line=0,0,5,0&k=5');
    const note = await page.$eval('#note', e => (e.hidden ? '' : e.textContent));
    const table = await h.readStepsTable(page);
    check(note.includes('k = 5') && table.count === 5 &&
              same(table.current.slice(0, 4), ['0', '', '0', '0']),
          `k past the end: note "${note}", ${table.count} rows, current ${table.current}`);
    // A good address clears the note.
    await page.evaluate(() => { location.hash = '#line=0,0,6,0'; });
    await page.waitForFunction(() => document.getElementById('note').hidden, {timeout: 5000})
        .catch(() => {});
    check(await page.$eval('#note', e => e.hidden), 'the note stays after a good address');
}

// The page's notes on an address's k, with what it opens: a k that cannot be read keeps the
// case, and says it was not read; a k the trace has not, or that practice does not use, is
// quoted as the address gives it. [address, the arguments shown, rows, the current row's
// index, the note, the address the page writes]
const K_NOTES = [
    [
        'circle=3,4,15,4&k=-1', [3, 4, 15, 4], 10, 0,
        '“k=-1” in the address was not read (k is a whole number from 0): the case opens at ' +
            'its first row.',
        '#circle=3,4,15,4'
    ],
    [
        'circle=3,4,15,4&k=x', [3, 4, 15, 4], 10, 0,
        '“k=x” in the address was not read (k is a whole number from 0): the case opens at ' +
            'its first row.',
        '#circle=3,4,15,4'
    ],
    [
        'circle=3,4,15,4&k=1.5', [3, 4, 15, 4], 10, 0,
        '“k=1.5” in the address was not read (k is a whole number from 0): the case opens at ' +
            'its first row.',
        '#circle=3,4,15,4'
    ],
    [
        'circle=3,4,15,4&k=', [3, 4, 15, 4], 10, 0,
        '“k=” in the address was not read (k is a whole number from 0): the case opens at ' +
            'its first row.',
        '#circle=3,4,15,4'
    ],
    [
        'circle=3,4,15,4&k=2&k=3', [3, 4, 15, 4], 10, 0,
        'The address gives k twice (k=2, k=3), so neither was read: the case opens at its ' +
            'first row.',
        '#circle=3,4,15,4'
    ],
    [
        'circle=3,4,15,4&k=10', [3, 4, 15, 4], 10, 0,
        'This trace has no step k = 10; it opens at its first row.', '#circle=3,4,15,4'
    ],
    [
        'line=0,0,5,0&k=99999999999999999999', [0, 0, 5, 0], 5, 0,
        'This trace has no step k = 99999999999999999999; it opens at its first row.',
        '#line=0,0,5,0'
    ],
    [
        'line=5,5,5,5&k=0', [5, 5, 5, 5], 0, null, 'This trace has no steps, so no step k = 0.',
        '#line=5,5,5,5'
    ],
    [
        'line=20,10,30,18&k=3&practice', [20, 10, 30, 18], 1, 0,
        'Practice opens a case at its first row, so k = 3 is not used.',
        '#line=20,10,30,18&practice'
    ],
];

async function kNotes(env) {
    await h.everyRow(K_NOTES, async ([fragment, args, count, current, note, written]) => {
        const page = await h.openSteps(env.browser, env.url, fragment);
        // The page writes its address at most every 120 ms: past that, it is written.
        await h.sleep(250);
        const seen = await page.evaluate(() => {
            const table = document.getElementById('steps');
            const row = table.querySelector('tr[aria-current="step"]');
            const rows = [...table.tBodies[0].rows].filter(r => !r.classList.contains('spacer'));
            return {
                args: [...document.querySelectorAll('#arguments input')].map(i => Number(i.value)),
                count: rows.length,
                current: row ? Number(row.dataset.index) : null,
                note: document.getElementById('note').hidden
                          ? ''
                          : document.getElementById('note').textContent,
                address: location.hash,
            };
        });
        const expected = {args, count, current, note, address: written};
        check(same(seen, expected),
              `#${fragment}: ${JSON.stringify(seen)}, expected ${JSON.stringify(expected)}`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    });
}

// What the boxes refuse is said beside them and changes nothing: a number out of range
// (typing 99999 passes 9999 on the way, which is shown, and then says why 99999 is not), a
// speed of 0 or below. Each end of the range is taken.
async function inputs(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    const note = id => page.$eval(`#${id}`, e => (e.hidden ? '' : e.textContent));
    const x2 = (await page.$$('#arguments input'))[2];
    await x2.click({clickCount: 3});
    await x2.type('99999');
    await waitForHash(page, '#line=20,10,9999,18');
    const shown = await page.evaluate(() => location.hash);
    const said = await note('argument-note-2');
    check(said.includes('99999 is outside -32768..32767') && said.includes('x2 stays 9999') &&
              shown === '#line=20,10,9999,18',
          `typing 99999: the note says "${said}", the address ${shown}`);
    check(await page.$eval('#arguments input:nth-of-type(1)',
                           e => e.getAttribute('aria-invalid')) !== 'true',
          'x1 is marked invalid');
    await page.keyboard.press('Backspace');
    check(await note('argument-note-2') === '', 'the note stays once x2 is 9999 again');
    // The range's own ends are taken, each box alike; one past them is refused, and the note
    // says the box keeps the last number it took.
    const ends = [
        [0, '-32768', '#line=-32768,10,9999,18', ''],
        [1, '32767', '#line=-32768,32767,9999,18', ''],
        [3, '-32768', '#line=-32768,32767,9999,-32768', ''],
        [2, '32767', '#line=-32768,32767,32767,-32768', ''],
        [
            2, '32768', '#line=-32768,32767,3276,-32768',
            '32768 is outside -32768..32767: x2 stays 3276.'
        ],
        [
            1, '-32769', '#line=-32768,-3276,3276,-32768',
            '-32769 is outside -32768..32767: y1 stays -3276.'
        ],
    ];
    await h.everyRow(ends, async ([i, typed, hash, said]) => {
        const box = (await page.$$('#arguments input'))[i];
        await box.evaluate(input => {
            input.focus();
            input.select();
        });
        await box.type(typed);
        await waitForHash(page, hash);
        const seen = {
            hash: await page.evaluate(() => location.hash),
            note: await note(`argument-note-${i}`),
            invalid: await page.evaluate(
                j => document.querySelectorAll('#arguments input')[j].getAttribute('aria-invalid'),
                i),
        };
        check(same(seen, {hash, note: said, invalid: String(Boolean(said))}),
              `typing ${typed} into box ${i + 1}: ${JSON.stringify(seen)}`);
    });
    const speed = await page.$('#speed');
    for (const typed of ['0', '-3']) {
        await speed.click({clickCount: 3});
        await speed.type(typed);
        const text = await note('speed-note');
        check(text.includes('above 0') && text.includes('playing goes on at 4'),
              `speed ${typed}: the note says "${text}"`);
    }
    await speed.click({clickCount: 3});
    await speed.type('6');
    check(await note('speed-note') === '', 'the speed note stays at 6');
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

const CASES = {
    address,
    deep_links: deepLinks,
    malformed,
    k_notes: kNotes,
    inputs,
};

h.runCase('steps_address_test.js', CASES);
