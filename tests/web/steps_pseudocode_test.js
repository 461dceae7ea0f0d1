// The loop beside the steps in headless Chromium: the pseudocode of the case's loop, the line
// that decides the current step highlighted and the loop's variables at their values, through
// the step buttons, a k in the address and each shape. The expected lines and values are
// worked out by hand from the textbook's loops and written out here.
//
// usage: node steps_pseudocode_test.js CASE SITE_DIR
// Each case starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const h = require('./harness');

const check = h.check;
const same = h.same;

// What the loop panel shows: whether it is hidden, its heading, its lines, the highlighted
// line (its index and text) and the watched values as [name, value] pairs.
function loopShown(page) {
    return page.evaluate(() => {
        const lines = [...document.querySelectorAll('#loop-lines li')];
        const current = lines.filter(li => li.getAttribute('aria-current') === 'step');
        const marked = lines.filter(li => li.classList.contains('current'));
        const terms = [...document.querySelectorAll('#loop-watched dt')];
        return {
            hidden: document.getElementById('loop').hidden,
            title: document.getElementById('loop-title').textContent,
            lines: lines.map(li => li.textContent),
            current: current.map(li => lines.indexOf(li)),
            marked: marked.map(li => lines.indexOf(li)),
            text: current.length ? current[0].textContent : null,
            watched: terms.map(dt => [dt.textContent, dt.nextElementSibling.textContent]),
        };
    });
}

// The highlighted line is `line` (index and text) and the watched values are `watched`.
async function expectAt(page, what, line, text, watched) {
    const shown = await loopShown(page);
    check(!shown.hidden, `${what}: the loop is hidden`);
    check(same(shown.current, [line]) && same(shown.marked, [line]) && shown.text === text,
          `${what}: highlighted ${JSON.stringify(shown.current)} “${shown.text}”, expected ${
              line} “${text}”`);
    check(same(shown.watched, watched),
          `${what}: watched ${JSON.stringify(shown.watched)}, expected ${JSON.stringify(watched)}`);
}

const TEXTBOOK_LOOP = [
    'dx = |x2 − x1|,  dy = |y2 − y1|',
    'x = x1,  y = y1,  p = 2·dy − dx',
    'plot(x, y)',
    'for k = 0 to dx − 1:',
    'x = x + 1',
    'if p < 0:',
    'p = p + 2·dy',
    'else:',
    'y = y + 1',
    'p = p + 2·dy − 2·dx',
    'plot(x, y)',
];

// The textbook line, stepped with the buttons and the keys: the highlight moves from the
// first plot to the branch each step takes, and the values follow.
async function follow(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    const shown = await loopShown(page);
    check(shown.title === 'The loop: Bresenham’s line', `the heading is “${shown.title}”`);
    check(same(shown.lines, TEXTBOOK_LOOP), `the lines are ${JSON.stringify(shown.lines)}`);
    const increments = [['2·dy', '16'], ['2·dy − 2·dx', '−4']];
    await expectAt(page, 'the start', 2, 'plot(x, y)',
                   [['x', '20'], ['y', '10'], ['p', '6'], ...increments]);
    const moves = [
        [
            'Forward to k = 0', () => page.click('#forward'), 7,
            'else:', [['x', '21'], ['y', '11'], ['p', '6'], ['next p', '2'], ...increments]
        ],
        [
            '→ to k = 1', () => page.keyboard.press('ArrowRight'), 7,
            'else:', [['x', '22'], ['y', '12'], ['p', '2'], ['next p', '−2'], ...increments]
        ],
        [
            '→ to k = 2', () => page.keyboard.press('ArrowRight'), 5,
            'if p < 0:', [['x', '23'], ['y', '12'], ['p', '−2'], ['next p', '14'], ...increments]
        ],
        [
            'Back to k = 1', () => page.click('#back'), 7,
            'else:', [['x', '22'], ['y', '12'], ['p', '2'], ['next p', '−2'], ...increments]
        ],
        [
            'To the start', () => page.click('#first'), 2, 'plot(x, y)',
            [['x', '20'], ['y', '10'], ['p', '6'], ...increments]
        ],
    ];
    for (const [what, move, line, text, watched] of moves) {
        await move();
        await h.twoFrames(page);
        await expectAt(page, what, line, text, watched);
    }
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Each shape's loop at a step named in the address: the circle's diagonal branch, the
// ellipse's two regions, a steep line stepping x down, a row run; and no loop where nothing
// is drawn.
async function shapes(env) {
    const cases = [
        [
            'circle=0,0,10,0&k=3', 6,
            'else:', [['x', '4'], ['y', '9'], ['p', '6'], ['next p', '−3'], ['2·x + 1 − 2·y', '−9']]
        ],
        [
            'ellipse=0,0,8,6&k=3', 8, 'else:',
            [
                ['x', '4'], ['y', '5'], ['p', '208'], ['next p', '−108'], ['px', '288'],
                ['py', '640'], ['ry² + px − py', '−316']
            ]
        ],
        [
            'ellipse=0,0,8,6&k=7', 19, 'else:',
            [
                ['x', '8'], ['y', '2'], ['p', '−23'], ['next p', '361'], ['px', '576'],
                ['py', '256'], ['rx² − py + px', '384']
            ]
        ],
        [
            'ellipse=0,0,8,6&k=8', 17, 'if p > 0:',
            [
                ['x', '8'], ['y', '1'], ['p', '361'], ['next p', '297'], ['px', '576'],
                ['py', '128'], ['rx² − py', '−64']
            ]
        ],
        [
            'line=0,0,-2,-5&k=0', 5, 'if p < 0:',
            [
                ['x', '0'], ['y', '−1'], ['p', '−1'], ['next p', '3'], ['2·dx', '4'],
                ['2·dx − 2·dy', '−6']
            ]
        ],
        ['line=5,3,2,3', 1, 'while x ≠ x2:', [['x', '5'], ['y', '3']]],
    ];
    const page = await h.openSteps(env.browser, env.url, cases[0][0]);
    for (const [fragment, line, text, watched] of cases) {
        await page.evaluate(f => { location.hash = f; }, fragment);
        await h.waitForHash(page, `#${fragment}`);
        await h.twoFrames(page);
        await expectAt(page, fragment, line, text, watched);
    }
    const row = await loopShown(page);
    check(same(row.lines, ['x = x1', 'while x ≠ x2:', 'plot(x, y1)', 'x = x − 1']),
          `the row's loop is ${JSON.stringify(row.lines)}`);
    await page.evaluate(() => { location.hash = 'line=3,3,3,3'; });
    await h.waitForHash(page, '#line=3,3,3,3');
    await h.twoFrames(page);
    const nothing = await loopShown(page);
    check(nothing.hidden && nothing.lines.length === 0 && nothing.watched.length === 0,
          `coincident end points: ${JSON.stringify(nothing)}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// The loop under a declared convention: halves' start and increments for (20, 10) to (30, 18)
// (dx = 10, dy = 8: p = 8 − 10/2 = 3, then 3 + 8 − 10 = 1, 1 + 8 − 10 = −1, −1 + 8 = 7),
// and the programs' loop again once the control declares their own rule.
async function convention(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&convention=halves');
    const halves = [...TEXTBOOK_LOOP];
    halves[1] = 'x = x1,  y = y1,  p = dy − dx/2';
    halves[6] = 'p = p + dy';
    halves[9] = 'p = p + dy − dx';
    const shown = await loopShown(page);
    check(same(shown.lines, halves), `the lines are ${JSON.stringify(shown.lines)}`);
    const increments = [['dy', '8'], ['dy − dx', '−2']];
    await expectAt(page, 'the start', 2, 'plot(x, y)',
                   [['x', '20'], ['y', '10'], ['p', '3'], ...increments]);
    const moves = [
        [
            'k = 0', 7,
            'else:', [['x', '21'], ['y', '11'], ['p', '3'], ['next p', '1'], ...increments]
        ],
        [
            'k = 1', 7,
            'else:', [['x', '22'], ['y', '12'], ['p', '1'], ['next p', '−1'], ...increments]
        ],
        [
            'k = 2', 5,
            'if p < 0:', [['x', '23'], ['y', '12'], ['p', '−1'], ['next p', '7'], ...increments]
        ],
    ];
    for (const [what, line, text, watched] of moves) {
        await page.click('#forward');
        await h.twoFrames(page);
        await expectAt(page, what, line, text, watched);
    }
    await page.select('#convention', 'own');
    await h.waitForHash(page, '#line=20,10,30,18&k=2');
    await h.twoFrames(page);
    const own = await loopShown(page);
    check(same(own.lines, TEXTBOOK_LOOP), `the programs' lines are ${JSON.stringify(own.lines)}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

h.runCase('steps_pseudocode_test.js',
          {loop_follow: follow, loop_shapes: shapes, loop_convention: convention});
