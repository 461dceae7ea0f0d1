// "Your turn" and the worksheet on steps.html in headless Chromium: a practice run of the
// textbook line by keyboard alone, answers by touch on the grid, the same seed giving the
// same case, and the worksheet's answer keys against torvenne-steps for the same cases. The
// expected answers are the textbook's, written out here; the page checks the learner
// against the C++ trace, so a fault in either shows.
//
// usage: node practice_test.js CASE SITE_DIR
// TORVENNE_STEPS names the built torvenne-steps. Each case starts its own browser and server
// and ends them; exit status 0 when it passes.

'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');

const check = h.check;

const same = h.same;

// The page's colours for what a test looks for on the grid.
const CHOSEN = h.STEPS_COLOURS.chosen;
const LATER = h.STEPS_COLOURS.later;
const QUESTION = h.STEPS_COLOURS.question;
const CANDIDATE = h.STEPS_COLOURS.candidate;
const MIDPOINT = h.STEPS_COLOURS.midpoint;

// The textbook line's decisions: the key that answers each, and the row it shows, [k, p, x, y].
const TEXTBOOK_ANSWERS = [
    ['d', ['0', '6', '21', '11']],
    ['d', ['1', '2', '22', '12']],
    ['s', ['2', '-2', '23', '12']],
    ['d', ['3', '14', '24', '13']],
    ['d', ['4', '10', '25', '14']],
    ['d', ['5', '6', '26', '15']],
    ['d', ['6', '2', '27', '16']],
    ['s', ['7', '-2', '28', '16']],
    ['d', ['8', '14', '29', '17']],
    ['d', ['9', '10', '30', '18']],
];

// What the practice panel and the grid show: the question, the reply, the tally, the table's
// rows, how many squares the grid drew and how many device pixels have the "later" and the
// question's colours.
async function practiceShown(page) {
    const panel = await page.evaluate(() => {
        const text = id => document.getElementById(id).textContent;
        return {
            on: document.getElementById('practice-switch').getAttribute('aria-pressed'),
            question: text('practice-question'),
            feedback: text('practice-feedback'),
            tally: text('practice-tally'),
            sentence: text('sentence'),
            drawn: Number(document.getElementById('grid').dataset.drawn),
            hash: location.hash,
        };
    });
    const table = await h.readStepsTable(page);
    return {
        ...panel,
        rows: table.rows.map(row => row.slice(0, 4)),
        count: table.count,
        current: table.current && table.current.slice(0, 4),
        later: (await h.colourBox(page, LATER)).count,
        question: panel.question,
        marked: (await h.colourBox(page, QUESTION)).count,
    };
}

const expectHash = h.expectHash;

// Presses a button by keyboard: the focus on it, then Enter.
async function pressButton(page, id) {
    await page.focus(`#${id}`);
    await page.keyboard.press('Enter');
}

// The textbook line by keyboard alone: the switch, then every decision right with S and D,
// the next point hidden until then; the tally says 10 of 10. Then again with a wrong answer,
// a wrong p, a right p and an unreadable one, each reply giving the step's own reason.
async function keyboard(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    const before = await practiceShown(page);
    check(before.later > 0 && before.rows.length === 11 && before.on === 'false',
          `before practice: ${JSON.stringify(before)}`);
    await pressButton(page, 'practice-switch');
    await expectHash(page, '#line=20,10,30,18&practice', 'practice on');
    for (const [n, [key, row]] of TEXTBOOK_ANSWERS.entries()) {
        const asked = await practiceShown(page);
        const where = `before k = ${n}`;
        check(asked.on === 'true', `${where}: the switch is ${asked.on}`);
        check(asked.rows.length === n + 1 && asked.count === n + 1 && asked.drawn === n + 1,
              `${where}: ${asked.rows.length} rows (${asked.count} announced), ` +
                  `${asked.drawn} squares drawn`);
        check(asked.later === 0 && asked.marked > 0,
              `${where}: ${asked.later} pixels of later points, ${asked.marked} of the question`);
        check(asked.question.startsWith(`Step k = ${n}: straight to (${20 + n + 1}, `),
              `${where}: the question is "${asked.question}"`);
        if (n === 0) {
            check(asked.question === 'Step k = 0: straight to (21, 10) or diagonal to (21, 11)? ' +
                                         'Press S or D, or tap S or D on the grid; type p first ' +
                                         'if you like.',
                  `${where}: the question is "${asked.question}"`);
            // Stepping keys do not go past the question.
            await page.keyboard.press('End');
            await page.keyboard.press('ArrowRight');
            const held = await practiceShown(page);
            check(held.rows.length === 1 && held.drawn === 1 && same(held.current, asked.current),
                  `End and → revealed ${JSON.stringify(held.rows)}`);
            const idle = await page.$$eval('#forward, #last',
                                           list => list.map(b => b.getAttribute('aria-disabled')));
            check(same(idle, ['true', 'true']), `Forward and To the end at the question: ${idle}`);
        }
        await page.keyboard.press(key);
        const told = await practiceShown(page);
        check(told.feedback === `Right. ${told.sentence}`,
              `k = ${n}: the reply is "${told.feedback}", the step's sentence "${told.sentence}"`);
        check(same(told.current, row) && same(told.rows[n + 1], row),
              `k = ${n}: the row shown is ${told.current}, expected ${row}`);
        check(told.tally === `${n + 1} of ${n + 1} answer${n ? 's' : ''} right`,
              `k = ${n}: the tally is "${told.tally}"`);
    }
    const done = await practiceShown(page);
    check(done.question === 'The case is done: every step is shown. New case for another.',
          `at the end: "${done.question}"`);
    check(done.tally === '10 of 10 answers right', `at the end: "${done.tally}"`);
    check(done.marked === 0 && done.rows.length === 11, `at the end: ${JSON.stringify(done)}`);
    check(done.feedback === 'Right. p = 10 ≥ 0: diagonal to (30, 18); p + 16 − 20 = 6',
          `the last reply: "${done.feedback}"`);

    await pressButton(page, 'practice-again');
    const again = await practiceShown(page);
    check(again.tally === '0 of 0 answers right' && again.rows.length === 1,
          `start again: "${again.tally}", ${again.rows.length} rows`);
    const replies = [
        // Wrong way: the reason, and the step shown all the same (the mistake that S follows
        // here, p0 = dMinor − dMajor, is named after it: the case "named").
        [
            '', 's', 'Not this time. The step goes diagonal, not straight. ', '0 of 1 answer',
            ['0', '6', '21', '11']
        ],
        // The right way with a wrong p: that the way was right, and what p is.
        [
            '5', 'd',
            'Not this time. Diagonal is the right way, but you typed p = 5; p is 2. ' +
                'p = 2 ≥ 0: diagonal to (22, 12); p + 16 − 20 = −2',
            '0 of 2 answers', ['1', '2', '22', '12']
        ],
        // Both right, the minus typed as a hyphen.
        [
            '-2', 's', 'Right. p = −2 < 0: straight to (23, 12); p + 16 = 14', '1 of 3 answers',
            ['2', '-2', '23', '12']
        ],
        // Not a number: no answer taken.
        ['x', 'd', '“x” is not a number', '1 of 3 answers', ['2', '-2', '23', '12']],
    ];
    for (const [typed, key, reply, tally, row] of replies) {
        if (typed) {
            await page.focus('#practice-p');
            await page.keyboard.type(typed);
        }
        await page.keyboard.press(key);
        const told = await practiceShown(page);
        const what = `p "${typed}" and ${key.toUpperCase()}`;
        check(told.feedback.startsWith(reply), `${what}: the reply is "${told.feedback}"`);
        check(told.tally === `${tally} right`, `${what}: the tally is "${told.tally}"`);
        check(same(told.current, row), `${what}: the row shown is ${told.current}`);
    }
    await pressButton(page, 'practice-switch');
    const off = await practiceShown(page);
    check(off.on === 'false' && off.rows.length === 11 && off.later > 0 && off.marked === 0,
          `practice off: ${JSON.stringify(off)}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Steps that decide nothing come with the step before them, with no question: a run along
// a row is shown whole at once, and the thin ellipse's closing run comes with its last
// decision.
async function undecided(env) {
    const run = await h.openSteps(env.browser, env.url, 'line=0,0,5,0&practice');
    const whole = await practiceShown(run);
    check(whole.rows.length === 5 && whole.marked === 0 &&
              whole.question.startsWith('The case is done') &&
              whole.tally === '0 of 0 answers right',
          `a row run: ${JSON.stringify(whole)}`);
    const page = await h.openSteps(env.browser, env.url, 'ellipse=0,0,10,1&practice');
    await page.bringToFront();
    for (const key of 'sssssss') await page.keyboard.press(key);
    const before = await practiceShown(page);
    check(before.rows.length === 8 && before.question.startsWith('Step k = 7'),
          `the thin ellipse before k = 7: ${JSON.stringify(before)}`);
    await page.keyboard.press('s');
    const last = await practiceShown(page);
    check(last.rows.length === 9 && last.question.startsWith('Step k = 8'),
          `the thin ellipse before k = 8: ${JSON.stringify(last)}`);
    await page.keyboard.press('d');
    const done = await practiceShown(page);
    check(done.rows.length === 11 && same(done.current, ['9', '', '10', '0']) &&
              done.question.startsWith('The case is done') && done.tally === '9 of 9 answers right',
          `the thin ellipse at its end: ${JSON.stringify(done)}`);
    for (const p of [run, page]) check(p.errors.length === 0, `errors: ${p.errors.join(' | ')}`);
}

// On a phone, a tap on a candidate square answers: the diagonal one at k = 0, right; the
// straight one at k = 1, wrong, with its reason. A tap on a square that is neither answers
// nothing, the square just drawn among them; practice shows the candidates lettered, at
// least a fingertip wide.
async function touch(env) {
    const viewport =
        {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&practice', viewport);
    await page.$eval('#grid', grid => grid.scrollIntoView());
    const taps = [
        // [cells right of and below the current pixel, the reply, the tally]
        [1, 1, 'Right. p = 6 ≥ 0: diagonal to (21, 11); p + 16 − 20 = 2', '1 of 1 answer'],
        [
            1, 0,
            'Not this time. The step goes diagonal, not straight. ' +
                'p = 2 ≥ 0: diagonal to (22, 12); p + 16 − 20 = −2',
            '1 of 2 answers'
        ],
        // Two cells on: no candidate there.
        [
            2, 0,
            'Not this time. The step goes diagonal, not straight. ' +
                'p = 2 ≥ 0: diagonal to (22, 12); p + 16 − 20 = −2',
            '1 of 2 answers'
        ],
    ];
    for (const [dx, dy, reply, tally] of taps) {
        const chosen = await h.colourBox(page, CHOSEN);
        check(chosen.count > 0, 'no current pixel on the grid');
        await page.touchscreen.tap(chosen.cx + dx * chosen.cell, chosen.cy + dy * chosen.cell);
        const told = await practiceShown(page);
        const what = `a tap ${dx} right, ${dy} down`;
        check(told.feedback === reply, `${what}: the reply is "${told.feedback}"`);
        check(told.tally === `${tally} right`, `${what}: the tally is "${told.tally}"`);
    }
    // A case that fits the phone only at small cells is shown at a fingertip's cell, its
    // candidates lettered: r = 12 fits at about 13 CSS pixels a cell. A tap on the square
    // just drawn answers nothing; a tap on the straight candidate answers.
    const circle =
        await h.openStepsRecordingTexts(env.browser, env.url, 'circle=0,0,12,0&practice', viewport);
    await circle.$eval('#grid', grid => grid.scrollIntoView());
    const start = await h.colourBox(circle, CHOSEN);
    const letters =
        (await h.gridTexts(circle)).map(t => t.text).filter(t => t === 'S' || t === 'D');
    check(start.cell >= 44 && same(letters, ['S', 'D']),
          `the circle's cells are ${start.cell} CSS pixels, lettered ${letters}`);
    const circleTaps = [
        // [cells right of and below the current pixel, the reply, the tally]
        [0, 0, '', '0 of 0 answers right'],
        [
            1, 0,
            'Right. p = −11 < 0: y stays, so the step goes straight to (1, 12); p + 2·1 + 1 = −8',
            '1 of 1 answer right'
        ],
    ];
    for (const [dx, dy, reply, tally] of circleTaps) {
        const at = await h.colourBox(circle, CHOSEN);
        await circle.touchscreen.tap(at.cx + dx * at.cell, at.cy + dy * at.cell);
        const told = await practiceShown(circle);
        check(told.feedback === reply && told.tally === tally,
              `the circle, a tap ${dx} right, ${dy} down: "${told.feedback}", "${told.tally}"`);
    }
    for (const p of [page, circle]) check(p.errors.length === 0, `errors: ${p.errors.join(' | ')}`);
}

// The question's letters on the grid, each as [right, down] in cells from the current
// pixel: S on the straight candidate, D on the diagonal one. [address, the answers given
// first, S, D]
const QUESTION_LETTERS = [
    ['line=20,10,30,18&practice', '', [1, 0], [1, 1]],
    ['line=20,10,30,18&practice', 'dds', [1, 0], [1, 1]],
    ['line=30,18,20,10&practice', '', [-1, 0], [-1, -1]],
    ['line=0,0,3,10&practice', '', [0, 1], [1, 1]],
    ['circle=0,0,5,0&practice', 'ss', [1, 0], [1, -1]],
];

async function letters(env) {
    await h.everyRow(QUESTION_LETTERS, async ([fragment, answers, straight, diagonal]) => {
        const page = await h.openStepsRecordingTexts(env.browser, env.url, fragment);
        // Pressed on the page, not in a box; the last key draws the frame that is read.
        await page.keyboard.press('End');
        for (const key of answers) await page.keyboard.press(key);
        const current = await h.colourBox(page, CHOSEN);
        const texts = await h.gridTexts(page);
        const seen = ['S', 'D'].map(
            letter => texts.filter(t => t.text === letter).map(t => h.cellsFrom(current, t)));
        check(same(seen, [[straight], [diagonal]]),
              `${fragment} after "${answers}": S at ${JSON.stringify(seen[0])}, D at ` +
                  `${JSON.stringify(seen[1])}; expected ${JSON.stringify(straight)} and ` +
                  JSON.stringify(diagonal));
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    });
}

// Stepping back while a question waits shows the earlier step as it was: its own other
// candidate and midpoint, none of the question's marks; stepping on again brings the
// question back in place of the step's own marks.
async function back(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&practice');
    await page.keyboard.press('d');
    await page.keyboard.press('d');
    const marks = async () => {
        const chosen = await h.colourBox(page, CHOSEN);
        const other = await h.colourBox(page, CANDIDATE);
        const midpoint = await h.colourBox(page, MIDPOINT);
        return {
            row: (await h.readStepsTable(page)).current.slice(0, 4),
            question: (await h.colourBox(page, QUESTION)).count,
            other: other.count ? h.cellsFrom(chosen, other) : null,
            // In half cells: the midpoint lies on the edge between two cells.
            midpoint: midpoint.count ? [Math.round(2 * (midpoint.cx - chosen.cx) / chosen.cell),
                                        Math.round(2 * (midpoint.cy - chosen.cy) / chosen.cell)]
                                     : null,
        };
    };
    // [the key, the row then current, whether the question shows, the other candidate and
    // the midpoint from the chosen pixel]
    const steps = [
        [null, ['1', '2', '22', '12'], true, null, [2, 1]],
        ['ArrowLeft', ['0', '6', '21', '11'], false, [0, -1], [0, -1]],
        ['Home', ['', '', '20', '10'], false, null, null],
        ['End', ['1', '2', '22', '12'], true, null, [2, 1]],
    ];
    await h.everyRow(steps, async ([key, row, question, other, midpoint]) => {
        if (key) await page.keyboard.press(key);
        const seen = await marks();
        check(same(seen.row, row) && (seen.question > 0) === question && same(seen.other, other) &&
                  same(seen.midpoint, midpoint),
              `after ${key || 'two answers'}: ${JSON.stringify(seen)}; expected row ${row}, ` +
                  `question ${question}, other ${JSON.stringify(other)}, midpoint ` +
                  JSON.stringify(midpoint));
    });
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// p typed as a learner may write it: with a decimal comma or point, the minus as U+2212 or
// a hyphen, a plus sign; each read as the number it is. [typed, key, the reply's start]
const TYPED_P = [
    ['6,0', 'd', 'Right. p = 6 ≥ 0'],
    ['+2', 'd', 'Right. p = 2 ≥ 0'],
    ['\u22122', 's', 'Right. p = −2 < 0'],
    // A wrong p is quoted as it was typed.
    ['14,5', 'd', 'Not this time. Diagonal is the right way, but you typed p = 14,5; p is 14.'],
    ['10.0', 'd', 'Right. p = 10 ≥ 0'],
    [
        '\u22125,25', 'd',
        'Not this time. Diagonal is the right way, but you typed p = −5,25; p is 6.'
    ],
    ['2', 'd', 'Right. p = 2 ≥ 0'],
    // A wrong p is quoted as typed; the p below 0 said with a true minus, as the table
    // shows it.
    [
        '3', 's',
        'Not this time. Straight is the right way, but you typed p = 3; p is −2. p = −2 < 0'
    ],
    // Thousands grouped by threes with a decimal point after them are read; a comma before
    // three digits alone could be either, and is refused, answering nothing.
    [
        '-1,002.5', 'd',
        'Not this time. Diagonal is the right way, but you typed p = -1,002.5; p is 14.'
    ],
    [
        '-1,571', 'd',
        '“-1,571” could be read two ways: as −1571 or as −1.571. Type p without a ' +
            'thousands separator, or with a decimal point.'
    ],
];

async function typedP(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&practice');
    await h.everyRow(TYPED_P, async ([typed, key, reply]) => {
        await page.$eval('#practice-p', input => { input.value = ''; });
        await page.focus('#practice-p');
        await page.keyboard.type(typed);
        await page.keyboard.press(key);
        const told = await practiceShown(page);
        check(told.feedback.startsWith(reply),
              `p typed "${typed}", then ${key.toUpperCase()}: the reply is "${told.feedback}"`);
    });
    const told = await practiceShown(page);
    check(told.tally === '5 of 9 answers right', `the tally is "${told.tally}"`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// The cases seeds give, as the page shows them for seeds 0 to 599: about half lines, a
// quarter circles, a quarter ellipses; no line along an axis or at 45°, and none that the
// page says is at 45°.
const SEED_COUNT = 600;

async function seeds(env) {
    // Opened at another seed: the first address set below must change it.
    const page = await h.openSteps(env.browser, env.url, 'practice&seed=4000000000');
    const shown = await page.evaluate(async count => {
        const cases = [];
        for (let seed = 0; seed < count; ++seed) {
            const changed = new Promise(
                resolve => { window.addEventListener('hashchange', resolve, {once: true}); });
            location.hash = `#practice&seed=${seed}`;
            await changed;
            cases.push({
                seed,
                call: document.getElementById('call').textContent,
                args: [...document.querySelectorAll('#arguments input')].map(i => Number(i.value)),
                rules: [...document.querySelectorAll('#rules li')].map(li => li.dataset.rule),
            });
        }
        return cases;
    }, SEED_COUNT);
    const counts = {drawLine: 0, drawCircle: 0, drawEllipse: 0};
    const wrong = [];
    for (const c of shown) {
        const call = c.call.slice(0, c.call.indexOf('('));
        ++counts[call];
        if (call !== 'drawLine') continue;
        const [x1, y1, x2, y2] = c.args;
        const dx = Math.abs(x2 - x1), dy = Math.abs(y2 - y1);
        if (dx === 0 || dy === 0 || dx === dy || c.rules.includes('tie-45')) wrong.push(c);
    }
    check(wrong.length === 0, `lines along an axis or at 45°: ${JSON.stringify(wrong)}`);
    const share = n => n / SEED_COUNT;
    check(share(counts.drawLine) > 0.4 && share(counts.drawLine) < 0.6 &&
              share(counts.drawCircle) > 0.17 && share(counts.drawCircle) < 0.33 &&
              share(counts.drawEllipse) > 0.17 && share(counts.drawEllipse) < 0.33,
          `seeds 0 to ${SEED_COUNT - 1} gave ${JSON.stringify(counts)}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// The case shown: its call and arguments as the page's fields give them.
function caseShown(page) {
    return page.evaluate(
        () => [document.getElementById('call').textContent,
               ...[...document.querySelectorAll('#arguments input')].map(input => input.value)]);
}

// A seed in the address gives everyone the same case; New case goes to the next seed, whose
// address gives that case again; a case edited by hand is the learner's own.
async function seed(env) {
    const first = await h.openSteps(env.browser, env.url, 'practice&seed=20261224');
    const second = await h.openSteps(env.browser, env.url, 'practice&seed=20261224');
    const a = await caseShown(first), b = await caseShown(second);
    check(same(a, b), `seed 20261224 gave ${a} and ${b}`);
    const shown = await practiceShown(first);
    check(shown.on === 'true' && shown.question.startsWith('Step k = 0'),
          `seed 20261224: ${JSON.stringify(shown)}`);
    await expectHash(first, '#practice&seed=20261224', 'a seed');
    // A page behind another gets no frames: each is brought to the front to be used.
    await first.bringToFront();
    await first.click('#practice-new');
    await expectHash(first, '#practice&seed=20261225', 'New case');
    const next = await caseShown(first);
    check(!same(next, a), `seeds 20261224 and 20261225 both gave ${a}`);
    const third = await h.openSteps(env.browser, env.url, 'practice&seed=20261225');
    const c = await caseShown(third);
    check(same(next, c), `New case gave ${next}, its seed's address ${c}`);
    // Cases by seed differ from one another, not only these two.
    const cases = new Set();
    await second.bringToFront();
    for (let n = 0; n < 6; ++n) {
        await second.click('#practice-new');
        cases.add(JSON.stringify(await caseShown(second)));
    }
    check(cases.size === 6, `six New cases gave ${cases.size} different ones`);
    await third.bringToFront();
    await third.$eval('#arguments input', input => {
        input.value = String(Number(input.value) + 1);
        input.dispatchEvent(new Event('input'));
    });
    const edited = await caseShown(third);
    const shape = edited[0].slice(4, edited[0].indexOf('(')).toLowerCase();
    await expectHash(third, `#${shape}=${edited.slice(1).join(',')}&practice`, 'an edited case');
    for (const page of [first, second, third]) {
        check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
    }
}

// What the worksheet shows: each case's title and table, each key's title, command and table.
function worksheetShown(page) {
    return page.evaluate(() => {
        const text = cell => cell.textContent.trim().replace(/\u2212/g, '-');
        const table = section => {
            const t = section.querySelector('table');
            return {
                headings: [...t.tHead.rows[1].cells].map(text),
                rows:
                    [...section.querySelectorAll('tbody tr')].map(row => [...row.cells].map(text)),
            };
        };
        const sections = selector => [...document.querySelectorAll(selector)].map(
            section => ({
                title: text(section.querySelector('h3')),
                command: section.querySelector('code.command') &&
                             text(section.querySelector('code.command')),
                ...table(section),
            }));
        return {
            visible: !document.getElementById('worksheet').hidden &&
                         document.getElementById('grid').offsetParent === null,
            cases: sections('.worksheet-case'),
            keys: sections('.worksheet-answer'),
        };
    });
}

// The table torvenne-steps prints for a command the page names, as headings and rows.
function commandTable(command) {
    const words = command.split(' ');
    check(words[0] === 'torvenne-steps', `the key names "${command}"`);
    const tool = process.env.TORVENNE_STEPS;
    if (!tool) throw new Error('TORVENNE_STEPS must name the built torvenne-steps');
    const csv = childProcess.execFileSync(tool, [...words.slice(1), '--csv'], {encoding: 'utf8'});
    const [headings, ...rows] = csv.trimEnd().split('\n').map(line => line.split(','));
    return {headings, rows};
}

// The text of each printed page of the worksheet.
async function printedPages(page) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'worksheet-'));
    try {
        const pdf = path.join(dir, 'worksheet.pdf');
        await page.pdf({path: pdf, format: 'A4'});
        const text =
            childProcess.execFileSync('pdftotext', ['-layout', pdf, '-'], {encoding: 'utf8'});
        return text.split('\f').filter(p => p.trim());
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// The Worksheet button lays out 4 cases of the practice seed; each answer key is cell for
// cell the table of the torvenne-steps command it names, and each case's empty table has
// as many rows, with only k filled in. The key prints on the pages after the cases; the
// same address opened afresh gives the same worksheet; Back returns to the page.
async function worksheet(env) {
    const page = await h.openSteps(env.browser, env.url, 'practice&seed=7');
    await page.$eval('#worksheet-count', input => { input.value = '30'; });
    await page.click('#worksheet-open');
    const refused = await page.evaluate(
        () => [document.getElementById('worksheet-count-note').textContent, location.hash]);
    check(same(refused, ['1 to 24 cases', '#practice&seed=7']),
          `a worksheet of 30: ${JSON.stringify(refused)}`);
    await page.$eval('#worksheet-count', input => { input.value = '4'; });
    await page.click('#worksheet-open');
    await expectHash(page, '#worksheet&seed=7&count=4', 'the Worksheet button');
    const sheet = await worksheetShown(page);
    check(sheet.visible, 'the worksheet is not shown in place of the page');
    // The sheet holds no key: the key is at its own address.
    check(sheet.cases.length === 4 && sheet.keys.length === 0,
          `${sheet.cases.length} cases and ${sheet.keys.length} keys`);
    const keyPage = await h.openSteps(env.browser, env.url, 'worksheet&seed=7&count=4&key');
    sheet.keys = (await worksheetShown(keyPage)).keys;
    check(sheet.keys.length === 4, `${sheet.keys.length} keys at the key's address`);
    for (const [n, key] of sheet.keys.entries()) {
        const blank = sheet.cases[n];
        const expected = commandTable(key.command);
        const name = `case ${n + 1} (${key.command})`;
        check(key.title === blank.title && key.title.startsWith(`Case ${n + 1}: `),
              `${name}: the key "${key.title}" for the case "${blank.title}"`);
        // The call's numbers are the command's: the key belongs to its case.
        const numbers = text => text.match(/-?[0-9]+/g).slice(1).join(' ');
        check(numbers(key.title) === key.command.split(' ').slice(2).join(' '),
              `${name}: titled "${key.title}"`);
        check(same(key.headings, expected.headings) && same(blank.headings, expected.headings),
              `${name}: headings ${key.headings} and ${blank.headings}, the command's ` +
                  expected.headings);
        // The key labels the start row and stars a next p that no step reads.
        const next = expected.headings.indexOf('next p');
        key.rows =
            key.rows.map(row => row.map((cell, j) => (j === next ? cell.replace(/ \*$/, '')
                                                      : cell === 'start' && j === 0 ? ''
                                                                                    : cell)));
        blank.rows =
            blank.rows.map(row => row.map((cell, j) => (cell === 'start' && j === 0 ? '' : cell)));
        const wrong = expected.rows.findIndex((row, i) => !same(key.rows[i], row));
        check(key.rows.length === expected.rows.length && wrong < 0,
              `${name}: key row ${wrong} is ${JSON.stringify(key.rows[wrong])}, the ` +
                  `command's ${JSON.stringify(expected.rows[wrong])} (${key.rows.length} rows, ` +
                  `${expected.rows.length} expected)`);
        const k = expected.headings.indexOf('k');
        const blankRight =
            blank.rows.length === expected.rows.length &&
            blank.rows.every(
                (row, i) => row.length === expected.headings.length &&
                            row.every((cell, j) => cell === (j === k ? expected.rows[i][k] : '')));
        check(blankRight, `${name}: the empty table is ${JSON.stringify(blank.rows)} for ` +
                              `${expected.rows.length} rows`);
    }
    // The worksheet's cases are its own, not the practice cases of its seed and the seeds
    // after it.
    const practice = await h.openSteps(env.browser, env.url, 'practice');
    for (const [n, blank] of sheet.cases.entries()) {
        await practice.evaluate(s => { location.hash = `practice&seed=${s}`; }, 7 + n);
        await practice.waitForFunction(
            s => document.getElementById('practice-question').textContent &&
                 location.hash.endsWith(s),
            {timeout: 5000}, `=${7 + n}`);
        const call =
            await practice.$eval('#call', e => e.textContent.replace(/, (PLAIN|DASHED)\)$/, ')'));
        const args =
            await practice.$$eval('#arguments input', list => list.map(i => i.value).join(', '));
        const seen = `${call.slice(0, call.indexOf('('))}(${args})`;
        check(sheet.cases.every(c => c.title !== `Case ${n + 1}: ${seen}`),
              `case ${n + 1} is "${blank.title}", and seed ${7 + n} practises it`);
    }
    await practice.close();
    await page.bringToFront();
    // The sheet prints without its key, and the key on its own.
    const pages = await printedPages(page);
    const keyPages = await printedPages(keyPage);
    check(
        pages.every(text => !text.includes('Answer key') && !text.includes('terminal:')) &&
            keyPages.every(text => !text.includes('Fill in one row')) &&
            keyPages[0].includes('Answer key') &&
            [...pages, ...keyPages].every(text => !text.includes('Back to the step-by-step page')),
        `printed: ${JSON.stringify(pages)} and ${JSON.stringify(keyPages)}`);
    const again = await h.openSteps(env.browser, env.url, 'worksheet&seed=7&count=4');
    const repeated = await worksheetShown(again);
    check(same(repeated.cases.map(c => c.title), sheet.cases.map(c => c.title)),
          `the same address gave ${repeated.cases.map(c => c.title)}`);
    await page.bringToFront();
    await page.click('#worksheet-back');
    await expectHash(page, '#practice&seed=7', 'Back');
    const back = await page.evaluate(() => [document.getElementById('worksheet').hidden,
                                            document.getElementById('grid').offsetParent !== null]);
    check(same(back, [true, true]), `after Back: worksheet hidden, grid shown: ${back}`);
    for (const p of [page, again, keyPage]) {
        check(p.errors.length === 0, `errors: ${p.errors.join(' | ')}`);
    }
}

// The worksheet of seed 4, written out: each case's title and what it gives the learner to
// start from (the end points, the radius the rim point is from the centre).
const SEED_4_SHEET = [
    ['Case 1: drawLine(0, 23, -2, 11)', 'From (0, 23) to (-2, 11).'],
    ['Case 2: drawLine(20, 8, 13, 9)', 'From (20, 8) to (13, 9).'],
    ['Case 3: drawLine(12, 16, 2, 14)', 'From (12, 16) to (2, 14).'],
    ['Case 4: drawLine(5, 27, 19, 19)', 'From (5, 27) to (19, 19).'],
    ['Case 5: drawCircle(25, 14, 34, 14)', 'Centre (25, 14), radius r = 9.'],
];

// What a worksheet's page and its printout say of it: the title, the cases' titles and
// givens, its address on screen and printed, minus signs as hyphens.
async function sheetSaid(page) {
    const said = await page.evaluate(() => {
        const text = e => e.textContent.replace(/\u2212/g, '-').replace(/\s+/g, ' ').trim();
        return {
            title: text(document.getElementById('worksheet-title')),
            address: text(document.querySelector('.worksheet-address')),
            cases: [...document.querySelectorAll('.worksheet-case')].map(
                section => [text(section.querySelector('h3')),
                            text(section.querySelector('p'))
                                .replace(/ Fill in one row per step\.$/, '')]),
        };
    });
    const printed = (await printedPages(page)).join('\n');
    said.printedAddresses = [...printed.matchAll(/steps\.html#(\S+)/g)].map(m => m[1]);
    return said;
}

// The Worksheet button takes each end of its stated range, 1 and 24, and refuses 0 and 25;
// the worksheet of seed 4 gives each case's title and givens as written out above, its own
// title, and its address on the page and in print exactly, seed and count in their places.
async function worksheetCases(env) {
    const page = await h.openSteps(env.browser, env.url, 'practice&seed=4');
    const sizes = [
        ['0', '1 to 24 cases', '#practice&seed=4', 0],
        ['25', '1 to 24 cases', '#practice&seed=4', 0],
        ['24', '', '#worksheet&seed=4&count=24', 24],
        ['1', '', '#worksheet&seed=4&count=1', 1],
    ];
    await h.everyRow(sizes, async ([count, note, hash, cases]) => {
        await page.$eval('#worksheet-count', (input, value) => { input.value = value; }, count);
        await page.click('#worksheet-open');
        if (cases) await expectHash(page, hash, `a worksheet of ${count}`);
        const seen = await page.evaluate(
            () => ({
                note: document.getElementById('worksheet-count-note').textContent,
                hash: location.hash,
                cases: document.getElementById('worksheet').hidden
                           ? 0
                           : document.querySelectorAll('.worksheet-case').length,
            }));
        check(same(seen, {note, hash, cases}), `a worksheet of ${count}: ${JSON.stringify(seen)}`);
        if (cases) {
            await page.click('#worksheet-back');
            await expectHash(page, '#practice&seed=4', `back from a worksheet of ${count}`);
        }
    });
    await page.close();
    const sheet = await h.openSteps(env.browser, env.url, 'worksheet&seed=4&count=5');
    const said = await sheetSaid(sheet);
    const expected = {
        title: 'Worksheet: 5 cases from seed 4',
        address: 'steps.html#worksheet&seed=4&count=5',
        cases: SEED_4_SHEET,
        printedAddresses: ['worksheet&seed=4&count=5'],
    };
    check(same(said, expected),
          `the worksheet says ${JSON.stringify(said)}, expected ${JSON.stringify(expected)}`);
    check(sheet.errors.length === 0, `errors: ${sheet.errors.join(' | ')}`);
}

// Where an element lies in the window: whether it is displayed and wholly inside it.
function inView(page, ids) {
    return page.evaluate(list => list.map(id => {
        const r = document.getElementById(id).getBoundingClientRect();
        return r.height > 0 && r.top >= 0 && r.bottom <= window.innerHeight;
    }),
                         ids);
}

// The verdict, the reply and the tally, is in view where the learner answers, beside the
// grid: by key on a 1366 × 768 screen, the page as it opens; by a tap on a phone, the grid
// scrolled to.
// On the wide screen it is there without scrolling the page. [viewport, how the answer is
// given, whether the page stays where it was]
const VERDICT_VIEWS = [
    [{width: 1366, height: 768}, 'key', true],
    [h.PHONE, 'tap', false],
    [h.PHONE, 'key', false],
];

async function verdictInView(env) {
    await h.everyRow(VERDICT_VIEWS, async ([viewport, how, stays]) => {
        const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&practice', viewport);
        const where = `${viewport.width} × ${viewport.height}, by ${how}`;
        if (how === 'tap') {
            await page.$eval('#grid', grid => grid.scrollIntoView());
            const chosen = await h.colourBox(page, CHOSEN);
            await page.touchscreen.tap(chosen.cx + chosen.cell, chosen.cy + chosen.cell);
        } else {
            await page.keyboard.press('d');
        }
        await h.twoFrames(page);
        const told = await practiceShown(page);
        check(told.tally === '1 of 1 answer right', `${where}: the tally is "${told.tally}"`);
        // The grid stays in view too: the candidates are where the learner looks to answer.
        const seen = await inView(page, ['practice-feedback', 'practice-tally', 'grid']);
        check(same(seen, [true, true, true]), `${where}: reply, tally and grid in view: ${seen}`);
        if (stays) {
            const scrolled = await page.evaluate(() => window.scrollY);
            check(scrolled === 0, `${where}: the page scrolled ${scrolled} px to show the verdict`);
        }
        check(page.errors.length === 0, `${where}: errors ${page.errors.join(' | ')}`);
        await page.close();
    });
}

// A held S or D answers once: the key's repeats answer no step the learner has not seen.
async function heldKey(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&practice');
    for (let n = 0; n < 4; ++n) await page.keyboard.down('d');
    await page.keyboard.up('d');
    const told = await practiceShown(page);
    check(told.tally === '1 of 1 answer right' && told.rows.length === 2,
          `d held down: "${told.tally}", ${told.rows.length} rows shown`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Enter in the p field answers nothing and says what is needed, keeping what was typed,
// which S or D then answers with. [typed, key, the reply, the tally]
const ENTER_P = [
    [
        '', 'Enter',
        'Enter alone does not say which way the step goes: press S for straight or D for ' +
            'diagonal, or tap S or D on the grid.',
        '0 of 0 answers right'
    ],
    [
        '6', 'Enter',
        'p = 6 is kept: now press S or D, or tap S or D on the grid, for the way the step goes.',
        '0 of 0 answers right'
    ],
    ['', 'd', 'Right. p = 6 ≥ 0: diagonal to (21, 11); p + 16 − 20 = 2', '1 of 1 answer right'],
];

async function enterP(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&practice');
    await page.focus('#practice-p');
    for (const [typed, key, reply, tally] of ENTER_P) {
        if (typed) await page.keyboard.type(typed);
        await page.keyboard.press(key);
        const told = await practiceShown(page);
        check(told.feedback === reply && told.tally === tally,
              `"${typed}" then ${key}: "${told.feedback}", "${told.tally}"`);
    }
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Copy and print in practice hand over the rows shown and no more: after two answers on the
// textbook line, the start and k = 0 and 1.
async function copyPrint(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&practice');
    await page.evaluate(() => {
        window.copied = null;
        navigator.clipboard.writeText = async text => { window.copied = text; };
    });
    await page.keyboard.press('d');
    await page.keyboard.press('d');
    await page.click('#copy');
    await page.waitForFunction(() => window.copied !== null, {timeout: 5000});
    const copied = await page.evaluate(
        () => [window.copied, document.getElementById('copy-status').textContent]);
    check(same(copied,
               [
                   'k,p,x,y,step,next p\n,,20,10,start,\n0,6,21,11,diagonal,2\n' +
                       '1,2,22,12,diagonal,-2\n',
                   'Copied the table (3 rows) as CSV.'
               ]),
          `copied in practice: ${JSON.stringify(copied)}`);
    const printed = await page.evaluate(() => {
        window.dispatchEvent(new Event('beforeprint'));
        const text = cell => cell.textContent.trim().replace(/\u2212/g, '-');
        const seen = {
            rows: [...document.querySelectorAll('#steps tbody tr')].map(
                row => [...row.cells].map(text)),
            note: document.getElementById('table-note').textContent,
        };
        window.dispatchEvent(new Event('afterprint'));
        return seen;
    });
    const expected = {
        rows: [
            ['', '', '20', '10', 'start', ''], ['0', '6', '21', '11', 'diagonal', '2'],
            ['► 1', '2', '22', '12', 'diagonal', '-2']
        ],
        note: 'Your turn is on: only the 3 rows shown so far are here, of 11; the rest stay ' +
                  'hidden until they are answered. ► marks the current one.',
    };
    check(same(printed, expected), `printed in practice: ${JSON.stringify(printed)}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// The worksheet and back keeps the practice, by its own button and by the browser's Back;
// practice moves are pages of their own for Back, which goes back through them and stays on
// the page. [what is done, the address after it, the switch, the tally, the rows shown]
async function worksheetKeeps(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    const back = () => page.evaluate(() => { history.back(); });
    const steps = [
        [
            () => pressButton(page, 'practice-switch'), '#line=20,10,30,18&practice', 'true',
            '0 of 0 answers right', 1
        ],
        [
            async () => {
                await page.keyboard.press('d');
                await page.keyboard.press('s');
            },
            '#line=20,10,30,18&practice', 'true', '1 of 2 answers right', 3
        ],
        [() => page.click('#worksheet-open'), /^#worksheet&seed=[0-9]+&count=4$/, null, null, 0],
        [
            () => page.click('#worksheet-back'), '#line=20,10,30,18&practice', 'true',
            '1 of 2 answers right', 3
        ],
        [back, /^#worksheet&seed=[0-9]+&count=4$/, null, null, 0],
        [back, '#line=20,10,30,18&practice', 'true', '1 of 2 answers right', 3],
        [back, '#line=20,10,30,18', 'false', null, 11],
    ];
    for (const [n, [act, hash, on, tally, rows]] of steps.entries()) {
        await act();
        const where = `move ${n + 1}`;
        await page
            .waitForFunction(expected => expected.startsWith('^')
                                             ? new RegExp(expected).test(location.hash)
                                             : location.hash === expected,
                             {timeout: 5000}, typeof hash === 'string' ? hash : hash.source)
            .catch(() => {});
        await h.twoFrames(page);
        const seen =
            await page.evaluate(() => ({
                                    page: location.pathname.replace(/^.*\//, ''),
                                    hash: location.hash,
                                    worksheet: !document.getElementById('worksheet').hidden,
                                }));
        const hashRight = typeof hash === 'string' ? seen.hash === hash : hash.test(seen.hash);
        check(seen.page === 'steps.html' && hashRight && seen.worksheet === (on === null),
              `${where}: ${JSON.stringify(seen)}, expected ${hash}`);
        if (on === null) continue;
        const told = await practiceShown(page);
        check(told.on === on && (tally === null || told.tally === tally) &&
                  told.rows.length === rows,
              `${where}: the switch ${told.on}, "${told.tally}", ${told.rows.length} rows`);
    }
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// An answer is said once, in one live region, with the question after it; the other live
// regions stay as they were. [key, what is said]
const SAID = [
    [
        'd',
        'Right. p = 6 ≥ 0: diagonal to (21, 11); p + 16 − 20 = 2 Step k = 1: straight to ' +
            '(22, 11) or diagonal to (22, 12)? Press S or D, or tap S or D on the grid; type p ' +
            'first if you like.'
    ],
    // The same reply again is said again.
    [
        'd',
        'Right. p = 2 ≥ 0: diagonal to (22, 12); p + 16 − 20 = −2 Step k = 2: straight to ' +
            '(23, 12) or diagonal to (23, 13)? Press S or D, or tap S or D on the grid; type p ' +
            'first if you like.'
    ],
];

async function liveOnce(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&practice');
    await page.evaluate(() => {
        window.said = [];
        const live = document.querySelectorAll('[aria-live], [role="status"], [role="alert"]');
        const observer = new MutationObserver(records => {
            for (const record of records) {
                const region =
                    record.target.nodeType === 1 ? record.target : record.target.parentElement;
                const owner = region.closest('[aria-live], [role="status"], [role="alert"]');
                window.said.push({id: owner.id, text: owner.textContent});
            }
        });
        for (const region of live) {
            observer.observe(region, {childList: true, characterData: true, subtree: true});
        }
        window.takeSaid = () => {
            observer.takeRecords();
            const seen = window.said;
            window.said = [];
            return seen;
        };
    });
    await h.everyRow(SAID, async ([key, words]) => {
        await page.keyboard.press(key);
        await h.twoFrames(page);
        const said = await page.evaluate(() => window.takeSaid());
        const texts = [...new Set(said.map(s => `${s.id}: ${s.text}`))];
        check(texts.length === 1 && texts[0].endsWith(`: ${words}`),
              `${key}: said ${JSON.stringify(texts)}`);
    });
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// What the page says of the convention: the control's choice, the note beside the table and
// the address.
function conventionShown(page) {
    return page.evaluate(() => {
        const note = document.getElementById('convention-note');
        return {
            chosen: document.getElementById('convention').value,
            note: note.hidden ? '' : note.textContent,
            pageNote: document.getElementById('note').hidden
                          ? ''
                          : document.getElementById('note').textContent,
            hash: location.hash,
        };
    });
}

const TIE_STRAIGHT_NOTE = 'Convention declared: tie-straight, the line\'s p = 0 goes straight ' +
                          '(diagonal if p > 0). The table, the steps and Your turn follow it; ' +
                          'the programs draw by their own rule (p = 0 diagonal, 1 − r, p scaled ' +
                          'by 2).';

// A convention declared on the page: (0, 0) to (4, 2) meets p = 0 at k = 0, where the
// programs go diagonal to (1, 1) and the tie-straight convention straight to (1, 0). The
// control declares it, the address keeps it, the note beside the table says it, practice
// and the printout follow it; an identifier the page does not know is said and not used.
async function conventions(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=0,0,4,2');
    const own = await conventionShown(page);
    const ownRow = (await h.readStepsTable(page)).rows[1].slice(0, 5);
    check(same(own, {chosen: 'own', note: '', pageNote: '', hash: '#line=0,0,4,2'}) &&
              same(ownRow, ['0', '0', '1', '1', 'diagonal']),
          `the programs' own: ${JSON.stringify(own)}, k = 0 is ${ownRow}`);
    await page.select('#convention', 'tie-straight');
    await expectHash(page, '#line=0,0,4,2&convention=tie-straight', 'tie-straight declared');
    const declared = await conventionShown(page);
    const tieRow = (await h.readStepsTable(page)).rows[1].slice(0, 5);
    check(declared.chosen === 'tie-straight' && declared.note === TIE_STRAIGHT_NOTE &&
              same(tieRow, ['0', '0', '1', '0', 'straight']),
          `tie-straight: ${JSON.stringify(declared)}, k = 0 is ${tieRow}`);
    // Printed, the handout's address keeps it and the note beside the table prints.
    await page.emulateMediaType('print');
    const printed = await page.evaluate(() => {
        window.dispatchEvent(new Event('beforeprint'));
        const seen = [
            document.querySelector('.handout-address').textContent.replace(/^.*#/, '#'),
            getComputedStyle(document.getElementById('convention-note')).display !== 'none',
        ];
        window.dispatchEvent(new Event('afterprint'));
        return seen;
    });
    await page.emulateMediaType(null);
    check(same(printed, ['#line=0,0,4,2&convention=tie-straight', true]),
          `printed under tie-straight: ${printed}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);

    const practice =
        await h.openSteps(env.browser, env.url, 'line=0,0,4,2&practice&convention=tie-straight');
    await practice.keyboard.press('s');
    const told = await practiceShown(practice);
    check(told.feedback.startsWith('Right. p = 0 ≤ 0: straight to (1, 0); p + 4 = 4') &&
              told.tally === '1 of 1 answer right' && same(told.current, ['0', '0', '1', '0']),
          `practice under tie-straight, S at k = 0: "${told.feedback}", "${told.tally}"`);
    await expectHash(practice, '#line=0,0,4,2&practice&convention=tie-straight', 'practice');

    const unknown = await h.openSteps(env.browser, env.url, 'line=0,0,4,2&convention=nope');
    await h.waitForHash(unknown, '#line=0,0,4,2');
    const said = await conventionShown(unknown);
    const unknownRow = (await h.readStepsTable(unknown)).rows[1].slice(0, 4);
    check(same(said, {
              chosen: 'own',
              note: '',
              pageNote:
                  'The address declares the convention “nope”, which this page does not know: ' +
                      'the programs\' own rule is followed.',
              hash: '#line=0,0,4,2'
          }) &&
              same(unknownRow, ['0', '0', '1', '1']),
          `an unknown convention: ${JSON.stringify(said)}, k = 0 is ${unknownRow}`);

    const sheet =
        await h.openSteps(env.browser, env.url, 'worksheet&seed=4&count=5&convention=tie-straight');
    const words =
        await sheet.evaluate(() => [document.getElementById('worksheet-convention').textContent,
                                    document.querySelector('.worksheet-address').textContent]);
    check(same(words,
               [
                   'Convention declared: tie-straight, the line\'s p = 0 goes straight (diagonal ' +
                       'if p > 0).',
                   'steps.html#worksheet&seed=4&count=5&convention=tie-straight'
               ]),
          `the worksheet under tie-straight: ${JSON.stringify(words)}`);
    for (const p of [practice, unknown, sheet]) {
        check(p.errors.length === 0, `errors: ${p.errors.join(' | ')}`);
    }
}

// A wrong answer that a named mistake gives is named in the reply, between its opening and
// the step's sentence: at r = 4, k = 1, p = 0 and y drops to (2, 3); y staying at (2, 4) is
// what p = 0 taken as inside gives.
async function named(env) {
    const page = await h.openSteps(env.browser, env.url, 'circle=0,0,4,0&practice');
    await page.keyboard.press('s');
    await page.keyboard.press('s');
    const told = await practiceShown(page);
    const opening = 'Not this time. The step goes diagonal, not straight. ';
    const sentence = 'p = 0 ≥ 0: y drops to (2, 3); p + 2·2 + 1 − 2·3 = −1';
    const named = told.feedback.startsWith(opening) && told.feedback.endsWith(sentence)
                      ? told.feedback.slice(opening.length, -sentence.length)
                      : '';
    check(named.includes('inside') && told.tally === '1 of 2 answers right',
          `r = 4, S at k = 1: "${told.feedback}", "${told.tally}"`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// A worksheet under a declared convention: the keys of its lines are the convention's tables,
// each cell for cell the table of the command the key names, which declares it too; its
// curves, which the convention is not for, keep the programs' rule and a plain command, and
// the sheet says which convention it follows. Seed 4's worksheet has four lines and then a
// circle (SEED_4_SHEET); under halves the line (0, 23) to (-2, 11), dMajor = 12 and
// dMinor = 2, starts at p = 2 - 6 = -4, not 2·2 - 12 = -8, and goes straight to p = -2.
async function worksheetConvention(env) {
    const page =
        await h.openSteps(env.browser, env.url, 'worksheet&seed=4&count=5&key&convention=halves');
    const sheet = await worksheetShown(page);
    const commands = sheet.keys.map(key => key.command);
    check(same(commands,
               [
                   'torvenne-steps line 0 23 -2 11 --convention halves',
                   'torvenne-steps line 20 8 13 9 --convention halves',
                   'torvenne-steps line 12 16 2 14 --convention halves',
                   'torvenne-steps line 5 27 19 19 --convention halves',
                   'torvenne-steps circle 25 14 34 14'
               ]),
          `the keys name ${JSON.stringify(commands)}`);
    check(same(sheet.keys[0].rows[1], ['0', '-4', '0', '22', 'straight', '-2']),
          `the first line's k = 0 is ${sheet.keys[0].rows[1]}`);
    // Every cell the command's, but the start row's k, which the key labels "start".
    for (const key of sheet.keys) {
        const expected = commandTable(key.command);
        check(expected.rows[0][0] === '' &&
                  same(key.rows[0], ['start', ...expected.rows[0].slice(1)]) &&
                  same(key.rows.slice(1), expected.rows.slice(1)),
              `${key.command}: the key is ${JSON.stringify(key.rows)}`);
    }
    const said =
        await page.evaluate(() => document.getElementById('worksheet-convention').textContent);
    check(said === 'Convention declared: halves, the line\'s p unscaled, in halves: p₀ = ' +
                       'dMinor − dMajor/2.',
          `the sheet says "${said}"`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

const CASES = {
    keyboard,
    undecided,
    touch,
    seed,
    worksheet,
    letters,
    back,
    typed_p: typedP,
    seeds,
    worksheet_cases: worksheetCases,
    verdict_in_view: verdictInView,
    held_key: heldKey,
    enter_p: enterP,
    copy_print: copyPrint,
    worksheet_keeps: worksheetKeeps,
    live_once: liveOnce,
    conventions,
    named,
    worksheet_convention: worksheetConvention,
};

h.runCase('practice_test.js', CASES);
