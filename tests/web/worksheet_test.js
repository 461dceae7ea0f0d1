// The teacher's worksheets on steps.html in headless Chromium: the sheet and its answer key at
// their own addresses, seeds whose sheets share no case, the mix the address asks for, each
// student's own cases (and their keys from a pasted list, against torvenne-steps worksheet
// --students), what the sheet says of its columns, the sheet at 390 px, and the printed key.
//
// usage: node worksheet_test.js CASE SITE_DIR
// TORVENNE_STEPS names the built torvenne-steps, PDFTOTEXT poppler's pdftotext. Each case
// starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');

const check = h.check;
const same = h.same;

// What the worksheet view shows: its title, error, paragraphs, and each sheet's cases with
// their tables read back whole (every block's rows in turn) and each block's running title.
function shown(page) {
    return page.evaluate(() => {
        const text = e => e.textContent.replace(/\u2212/g, '-').replace(/\s+/g, ' ').trim();
        const cases =
            sheet => [...sheet.querySelectorAll('.worksheet-case, .worksheet-answer')].map(
                section => {
                    const tables = [...section.querySelectorAll('table')];
                    return {
                        title: text(section.querySelector('h3')),
                        givens: text(section.querySelector('p')),
                        command: section.querySelector('code.command') &&
                                     text(section.querySelector('code.command')),
                        running: tables.map(t => text(t.tHead.rows[0])),
                        headings: [...tables[0].tHead.rows[1].cells].map(text),
                        rows: tables.flatMap(
                            t => [...t.tBodies[0].rows].map(row => [...row.cells].map(text))),
                        note: section.querySelector('.worksheet-key-note') &&
                                  text(section.querySelector('.worksheet-key-note')),
                    };
                });
        return {
            visible: !document.getElementById('worksheet').hidden,
            title: text(document.getElementById('worksheet-title')),
            error: document.getElementById('worksheet-error').hidden
                       ? ''
                       : text(document.getElementById('worksheet-error')),
            mix: [...document.querySelectorAll('.worksheet-mix')].map(text),
            how: [...document.querySelectorAll('.worksheet-how')].map(text),
            addresses: [...document.querySelectorAll('.worksheet-address')].map(text),
            headings: [...document.querySelectorAll('.worksheet-heading')].map(text),
            keys: document.querySelectorAll('.worksheet-answer').length,
            sheets: [...document.querySelectorAll('.worksheet-sheet')].map(cases),
            hash: location.hash,
        };
    });
}

function tool(variable) {
    const file = process.env[variable];
    if (!file) throw new Error(`${variable} must name the tool`);
    return file;
}

const run = (args, input) =>
    childProcess.execFileSync(tool('TORVENNE_STEPS'), args, {encoding: 'utf8', input});

// The table torvenne-steps prints for a case's command, as headings and rows.
function commandTable(command) {
    const words = command.split(' ');
    const csv = run([...words.slice(1), '--csv']);
    const [headings, ...rows] = csv.trimEnd().split('\n').map(line => line.split(','));
    return {headings, rows};
}

// The case titles of each key torvenne-steps worksheet prints (one per student).
function commandTitles(args, input) {
    return run(['worksheet', ...args], input)
        .split(/\n\n\n/)
        .map(key => key.split('\n').filter(line => /^Case \d+: /.test(line)));
}

// The text of each printed page.
async function printedPages(page) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'worksheet-test-'));
    try {
        const pdf = path.join(dir, 'sheet.pdf');
        await page.pdf({path: pdf, format: 'A4'});
        const text =
            childProcess.execFileSync(tool('PDFTOTEXT'), ['-layout', pdf, '-'], {encoding: 'utf8'});
        return text.replace(/\u2212/g, '-').split('\f').filter(p => p.trim());
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

const callOf = title => title.replace(/^Case \d+: /, '');

// The sheet's address gives no key, on screen or printed; the key's (&key) gives every case's
// whole table, as torvenne-steps prints it, with the start row labelled and the marked next
// p; the practice seeds from the sheet's on do not step through the sheet's cases.
async function keyAddress(env) {
    const page = await h.openSteps(env.browser, env.url, 'worksheet&seed=7&count=4');
    const sheet = await shown(page);
    check(sheet.visible && sheet.sheets.length === 1 && sheet.sheets[0].length === 4,
          `the sheet: ${JSON.stringify(sheet)}`);
    check(sheet.keys === 0, `the sheet's address shows ${sheet.keys} answers`);
    check(same(sheet.addresses, ['steps.html#worksheet&seed=7&count=4']),
          `the sheet gives the address ${sheet.addresses}`);
    for (const text of await printedPages(page)) {
        check(!/Answer key|terminal:|diagonal|straight/.test(text),
              `the printed sheet gives answers: ${text}`);
    }
    const key = await h.openSteps(env.browser, env.url, 'worksheet&seed=7&count=4&key');
    const answers = await shown(key);
    check(answers.title === 'Answer key: 4 cases from seed 7', `the key's title ${answers.title}`);
    check(same(answers.addresses, ['steps.html#worksheet&seed=7&count=4&key']),
          `the key gives the address ${answers.addresses}`);
    check(answers.hash === '#worksheet&seed=7&count=4&key', `the key's hash ${answers.hash}`);
    const cases = answers.sheets[0];
    check(same(cases.map(c => c.title), sheet.sheets[0].map(c => c.title)),
          `the key's cases ${cases.map(c => c.title)} are not the sheet's`);
    for (const [n, c] of cases.entries()) {
        const expected = commandTable(c.command);
        const k = expected.headings.indexOf('k'), next = expected.headings.indexOf('next p');
        // The key labels the start row and stars a next p no step reads: the table's cells else.
        const read = c.rows.map(row => row.map((cell, j) => (j === k && cell === 'start' ? ''
                                                             : j === next ? cell.replace(/ \*$/, '')
                                                                          : cell)));
        check(same(c.headings, expected.headings) && same(read, expected.rows),
              `case ${n + 1} (${c.command}): ${JSON.stringify(c.rows)}`);
        check(c.rows[0][k] === 'start', `case ${n + 1}: the start row is ${c.rows[0]}`);
        const blank = sheet.sheets[0][n];
        check(blank.rows.length === expected.rows.length &&
                  blank.rows.every(
                      (row, i) => row.every((cell, j) => cell === (j === k ? c.rows[i][k] : ''))),
              `case ${n + 1}: the sheet's table is ${JSON.stringify(blank.rows)}`);
    }
    const printedKey = (await printedPages(key)).join('\n');
    check(printedKey.includes('Answer key: 4 cases from seed 7') &&
              !printedKey.includes('Fill in one row per step'),
          `the key's own print: ${printedKey}`);
    // Practice at the sheet's seed and the seeds after it gives none of its cases.
    const practice = await h.openSteps(env.browser, env.url, 'practice');
    for (let seed = 7; seed < 11; ++seed) {
        await practice.evaluate(s => { location.hash = `practice&seed=${s}`; }, seed);
        await practice.waitForFunction(
            s => document.getElementById('practice-question').textContent &&
                 location.hash.endsWith(s),
            {timeout: 5000}, `=${seed}`);
        const call =
            await practice.$eval('#call', e => e.textContent.replace(/, (PLAIN|DASHED)\)$/, ')'));
        const args =
            await practice.$$eval('#arguments input', list => list.map(i => i.value).join(', '));
        const seen = `${call.slice(0, call.indexOf('('))}(${args})`;
        check(!cases.some(c => callOf(c.title) === seen),
              `practice seed ${seed} (${seen}) is a case of the sheet`);
    }
    // The Answer key button opens the key of the practice seed's sheet.
    await practice.evaluate(() => { location.hash = 'practice&seed=7'; });
    await practice.waitForFunction(() => location.hash === '#practice&seed=7', {timeout: 5000});
    await practice.click('#worksheet-key-open');
    await practice.waitForFunction(() => location.hash === '#worksheet&seed=7&count=4&key',
                                   {timeout: 5000});
    const opened = await shown(practice);
    check(same(opened.sheets, answers.sheets), 'the Answer key button gave another key');
    for (const p of [page, key, practice]) check(!p.errors.length, `errors: ${p.errors}`);
}

// Worksheets of seeds 7 and 8 share no case (as cases N, N + 1, ... they shared most).
async function noOverlap(env) {
    const calls = [];
    for (const seed of [7, 8]) {
        const page = await h.openSteps(env.browser, env.url, `worksheet&seed=${seed}&count=6`);
        const sheet = await shown(page);
        calls.push(sheet.sheets[0].map(c => callOf(c.title)));
        check(calls[calls.length - 1].length === 6, `seed ${seed}: ${calls[calls.length - 1]}`);
        await page.close();
    }
    const both = calls[0].filter(call => calls[1].includes(call));
    check(both.length === 0, `seeds 7 and 8 share ${both}`);
}

// Numbers of a drawing call: "drawLine(1, 2, 3, -4)" is [1, 2, 3, -4].
const numbersOf = call => call.match(/-?\d+/g).map(Number);

// The mix the address asks for, shown on the sheet in words and held to case by case: a tie,
// a 45° line, a dashed line in turn, all in octant 1 with 6 to 9 steps; a mix it cannot
// take is said, not drawn.
async function mix(env) {
    const page = await h.openSteps(
        env.browser, env.url, 'worksheet&seed=5&count=6&mix=tie,45,dashed&octants=1&size=6-9&key');
    const sheet = await shown(page);
    check(same(sheet.mix, ['Mix: lines with a p = 0 tie, then 45° lines, then dashed lines ' +
                           '(kelvash\'s placement), in turn; lines in octant 1; sizes 6 to 9 ' +
                           '(a line\'s steps, a circle\'s radius, an ellipse\'s radii).']),
          `the mix says ${sheet.mix}`);
    const cases = sheet.sheets[0];
    check(cases.length === 6, `${cases.length} cases`);
    for (const [n, c] of cases.entries()) {
        const [x1, y1, x2, y2] = numbersOf(callOf(c.title)).slice(0, 4);
        const dx = x2 - x1, dy = y2 - y1;
        const where = `case ${n + 1}, ${c.title}`;
        check(dx >= 6 && dx <= 9 && dy > 0 && dy <= dx, `${where}: not octant 1, 6 to 9 steps`);
        const p = c.headings.indexOf('p');
        const kind = n % 3;
        if (kind === 0) {
            check(c.rows.some(row => row[p] === '0'), `${where}: no p = 0 row`);
        } else if (kind === 1) {
            check(dx === dy, `${where}: not at 45°`);
        } else {
            check(c.title.endsWith('dashed placement') && c.headings.includes('x drawn') &&
                      c.command.endsWith('--dashed'),
                  `${where}: not dashed (${c.headings}, ${c.command})`);
        }
    }
    const address = 'worksheet&seed=5&count=6&mix=tie,45,dashed&octants=1&size=6-9&key';
    check(sheet.hash === `#${address}`, `the address is ${sheet.hash}`);
    const refused = await h.openSteps(env.browser, env.url, 'worksheet&seed=5&mix=lines');
    const said = await shown(refused);
    check(said.error === '“lines” is no kind of case: the mix takes line, tie, 45, dashed, ' +
                             'circle, ellipse and closing' &&
              said.sheets.length === 0,
          `a mix of "lines": ${JSON.stringify(said)}`);
    for (const p of [page, refused]) check(!p.errors.length, `errors: ${p.errors}`);
}

// &student=NAME: each student's own cases from the sheet's seed, named on the sheet; the key
// for a pasted list holds each student's key, as torvenne-steps worksheet --students prints
// it and as each student's own address gives it.
async function students(env) {
    const titles = {};
    for (const [name, value] of [['', ''], ['Ann', 'Ann'], ['Zoë N', 'Zo%C3%AB%20N']]) {
        const fragment = `worksheet&seed=9&count=4${value ? `&student=${value}` : ''}`;
        const page = await h.openSteps(env.browser, env.url, fragment);
        const sheet = await shown(page);
        const title = `Worksheet: 4 cases from seed 9${name ? `, for ${name}` : ''}`;
        check(sheet.title === title, `${fragment}: titled ${sheet.title}`);
        check(same(sheet.addresses, [`steps.html#${fragment}`]),
              `${fragment}: the address ${sheet.addresses}`);
        titles[name] = sheet.sheets[0].map(c => c.title);
        await page.close();
    }
    const calls = Object.values(titles).map(list => list.map(callOf));
    for (let i = 0; i < calls.length; ++i) {
        for (let j = i + 1; j < calls.length; ++j) {
            const both = calls[i].filter(call => calls[j].includes(call));
            check(both.length === 0, `two sheets of seed 9 share ${both}`);
        }
    }
    const key = await h.openSteps(env.browser, env.url, 'worksheet&seed=9&count=4&key');
    await key.$eval('#worksheet-students-list', list => { list.value = ' Ann\n\nZoë N \n'; });
    await key.click('#worksheet-students-make');
    await key.waitForFunction(() => document.querySelectorAll('.worksheet-sheet').length === 2,
                              {timeout: 5000});
    const keys = await shown(key);
    check(same(keys.headings,
               [
                   'Answer key: 4 cases from seed 9, for Ann',
                   'Answer key: 4 cases from seed 9, for Zoë N'
               ]),
          `the pasted list's keys: ${keys.headings}`);
    check(same(keys.sheets.map(cases => cases.map(c => c.title)), [titles.Ann, titles['Zoë N']]),
          `the keys' cases ${JSON.stringify(keys.sheets.map(s => s.map(c => c.title)))}`);
    check(keys.sheets.every(cases => cases.every(c => c.rows.length > 1 && c.command)),
          'a student\'s key without its tables');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'worksheet-students-'));
    try {
        const list = path.join(dir, 'class.txt');
        fs.writeFileSync(list, 'Ann\nZoë N\n');
        const printed = commandTitles(['--seed', '9', '--students', list]);
        check(same(printed, [titles.Ann, titles['Zoë N']]),
              `torvenne-steps worksheet --students: ${JSON.stringify(printed)}`);
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
    check(same(commandTitles(['--seed', '9', '--students', '-'], 'Ann\n'), [titles.Ann]),
          'the list on standard input');
    check(!key.errors.length, `errors: ${key.errors}`);
}

// The sheet of an ellipse says a curve's x, y are relative to the centre, what the points and
// region columns hold, labels the start row, and says region 2 starts p afresh; its key
// marks the last region-1 row's next p and says why. A lines-only sheet says none of the
// curve's words.
async function sheetWords(env) {
    const page = await h.openSteps(env.browser, env.url, 'worksheet&seed=3&count=2&mix=ellipse');
    const sheet = await shown(page);
    const how = sheet.how.join(' ');
    for (const words
             of ['marked start in the k column', 'x and y are relative to the centre',
                 'The points column counts the pixels the step draws',
                 'The region column says which part of the ellipse',
                 'The last region-1 row\'s next p is never used: region 2 starts p afresh']) {
        check(how.includes(words), `the ellipse's sheet does not say "${words}": ${how}`);
    }
    for (const c of sheet.sheets[0]) {
        check(c.rows[0][0] === 'start', `${c.title}: the start row's k is "${c.rows[0][0]}"`);
    }
    const key = await h.openSteps(env.browser, env.url, 'worksheet&seed=3&count=2&mix=ellipse&key');
    for (const c of (await shown(key)).sheets[0]) {
        const region = c.headings.indexOf('region'), next = c.headings.indexOf('next p');
        const starred = c.rows.flatMap((row, i) => (row[next].endsWith(' *') ? [i] : []));
        const last1 = c.rows.findIndex((row, i) => row[region] === '1' && c.rows[i + 1] &&
                                                   c.rows[i + 1][region] === '2');
        check(last1 > 0 && same(starred, [last1]), `${c.title}: rows ${starred} starred, ` +
                                                       `region 1 ends at row ${last1}`);
        check(c.note && c.note.startsWith('* Never used') && c.note.includes('region 2 starts p'),
              `${c.title}: the note under the key is ${c.note}`);
    }
    const lines = await h.openSteps(env.browser, env.url, 'worksheet&seed=3&count=3&mix=line');
    const said = (await shown(lines)).how.join(' ');
    check(said.includes('marked start') && !said.includes('relative to the centre') &&
              !said.includes('region column'),
          `a lines-only sheet says ${said}`);
    for (const p of [page, key, lines]) check(!p.errors.length, `errors: ${p.errors}`);
}

// At 390 px the sheet and the key, ellipses and dashed lines with their widest columns, fit
// without scrolling sideways.
async function phone(env) {
    const viewport = {width: 390, height: 844, isMobile: true, hasTouch: true};
    for (const fragment of ['worksheet&seed=7&count=8&mix=ellipse,dashed,closing',
                            'worksheet&seed=7&count=8&mix=ellipse,dashed,closing&key']) {
        const page = await h.openSteps(env.browser, env.url, fragment, viewport);
        const width = await page.evaluate(() => document.documentElement.scrollWidth);
        check(width <= 390, `#${fragment} is ${width} px wide at 390 px`);
        await page.close();
    }
}

// A 300-step line prints in blocks side by side, each page headed by its case; the key's
// 301 rows over fewer pages than one column of them would take.
async function printLong(env) {
    const page =
        await h.openSteps(env.browser, env.url, 'worksheet&seed=2&count=1&mix=line&size=300&key');
    const c = (await shown(page)).sheets[0][0];
    check(c.rows.length === 301, `${c.rows.length} rows`);
    const pages = await printedPages(page);
    const call = callOf(c.title);
    check(pages.every(text => text.includes(call)),
          `a printed page without "${call}": ` + pages.map((text, i) => `${i + 1}: ${text}`));
    // Rows side by side: some printed line holds two k values and two steps.
    const lines = pages.join('\n').split('\n');
    check(lines.some(line => (line.match(/\b(straight|diagonal)\b/g) || []).length >= 2),
          'no printed line holds two rows: the blocks are not side by side');
    check(pages.length <= 4, `${pages.length} pages for 301 rows`);
    check(!page.errors.length, `errors: ${page.errors}`);
}

h.runCase('worksheet_test.js', {
    key_address: keyAddress,
    no_overlap: noOverlap,
    mix,
    students,
    sheet_words: sheetWords,
    phone,
    print_long: printLong,
});
