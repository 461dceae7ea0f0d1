// Why each step went where it did, on steps.html in headless Chromium: the geometry's words
// beside the sentence for the textbook steps, the side panel's explanation for each shape
// with the case's numbers, and the crossing and the offset drawn at the right places on the
// grid (pixels read back). The expected values are the textbook's, written out here.
//
// usage: node why_test.js CASE SITE_DIR
// Each case starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const h = require('./harness');

const check = h.check;

// The page's colours for the marks looked for on the grid, from the page itself.
const COLOURS = require('./parts').pageColours();
const CHOSEN = COLOURS.chosen;
const CROSSING = COLOURS.crossing;
const OFFSET = COLOURS.offset;

// The geometry's words, whole, for textbook steps.
const TEXTS = [
    [
        'line=20,10,30,18&k=3',
        'At x = 24 the line is at y = 13 1/5 = 13.2; the midpoint is at 12.5; the line passes ' +
            '0.7 beyond it, towards the diagonal candidate at y = 13; p = 2 · 10 · 0.7 = 14 ≥ 0'
    ],
    [
        'line=20,10,30,18&k=2',
        'At x = 23 the line is at y = 12 2/5 = 12.4; the midpoint is at 12.5; the line passes ' +
            '0.1 short of it, towards the straight candidate at y = 12; ' +
            'p = 2 · 10 · (−0.1) = −2 < 0'
    ],
    [
        'line=20,10,30,18&k=0',
        'At x = 21 the line is at y = 10 4/5 = 10.8; the midpoint is at 10.5; the line passes ' +
            '0.3 beyond it, towards the diagonal candidate at y = 11; p = 2 · 10 · 0.3 = 6 ≥ 0'
    ],
    [
        'circle=0,0,10,0&k=0',
        'The midpoint (1, 9.5): f = x² + y² − r² = 1 + 90.25 − 100 = −8.75 < 0, inside the ' +
            'circle; p = f − ¼ = −9; the circle is at y ≈ 9.95 there'
    ],
    [
        'ellipse=0,0,8,6&k=0',
        'The midpoint (1, 5.5): f = ry²·x² + rx²·y² − rx²·ry² = 36 + 1936 − 2304 = −332 < 0, ' +
            'inside the ellipse; p = f = −332; the ellipse is at y ≈ 5.95 there'
    ],
];

function shown(page) {
    return page.evaluate(() => {
        const geometry = document.getElementById('geometry');
        const panel = document.getElementById('explanation');
        const visible = [...panel.querySelectorAll('[data-why]')].filter(s => !s.hidden);
        // Only what is displayed: the panel's hidden variants are left out.
        const text = node => node.innerText.replace(/\s+/g, ' ').trim();
        return {
            geometry: geometry.hidden ? null : geometry.textContent,
            sections: visible.length,
            heading: visible.length ? visible[0].querySelector('h2').textContent : null,
            labelledBy: document.getElementById(panel.getAttribute('aria-labelledby'))?.textContent,
            panel: visible.length ? text(visible[0]) : ''
        };
    });
}

// The words beside the sentence, for each textbook step, and none at the start, which
// decides nothing.
async function texts(env) {
    for (const [fragment, expected] of TEXTS) {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const seen = await shown(page);
        check(seen.geometry === expected,
              `${fragment}: the geometry reads "${seen.geometry}", not "${expected}"`);
        await page.keyboard.press('Home');
        const start = await shown(page);
        check(start.geometry === null, `${fragment} at the start: "${start.geometry}"`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    }
}

// The side panel for each shape: its heading, and its formulas with the case's numbers and
// the step's own update.
const PANELS = [
    [
        'line=20,10,30,18&k=3', 'How the line decides',
        [
            'so that it is always a whole number: straight if p < 0, diagonal if p ≥ 0.',
            'Why p starts at 2·dMinor − dMajor.'
        ]
    ],
    [
        'circle=0,0,10,0&k=3', 'How the circle decides',
        [
            'radius r = 10,', '(0, r) while x < y', 'So y stays if p < 0, y drops if p ≥ 0.',
            'f = 1 + r² − r + ¼ − r² = 5/4 − r, here −8.75.', 'p starts at 1 − r = −9.',
            'This step, k = 3, went to (4, 9): diagonal, so p adds 2x + 1 − 2y = 2·4 + 1 − 2·9 = ' +
                '−9, and p = 6 becomes −3.'
        ]
    ],
    [
        'circle=0,0,10,0&k=0', 'How the circle decides',
        ['This step, k = 0, went to (1, 10): straight, so p adds 2x + 1 = 2·1 + 1 = 3, and ' +
         'p = −9 becomes −6.']
    ],
    [
        'ellipse=0,0,8,6&k=0', 'How the ellipse decides',
        [
            'rx = 8 and ry = 6,', 'here f(x, y) = 36·x² + 64·y² − 2304:',
            'says whether y drops: y stays if p < 0, y drops if p ≥ 0.',
            'f(1, ry − ½) = ry² − rx²·ry + rx²/4 = −332.', 'here 72·x + 36, with the new x',
            'here 128·y, with the new y', 'here 72·x ≥ 128·y, region 2 takes over',
            'says whether x steps: x steps if p ≤ 0, x stays if p > 0.', '(−23 for this case)',
            'here 64 − 128·y, with the new y',
            'This step, k = 0 in region 1, went to (1, 6): y stays, so p adds 2·ry²·x + ry² = ' +
                '72·1 + 36 = 108, and p = −332 becomes −224; there 2·ry²·x = 72 < 2·rx²·y = 768, ' +
                'so region 1 goes on.'
        ]
    ],
    // The largest ellipse: rx²·ry² is past 64 bits, written exactly.
    [
        'ellipse=-32768,-32768,32767,32767', 'How the ellipse decides',
        [
            'rx = 65535 and ry = 65535,',
            'here f(x, y) = 4294836225·x² + 4294836225·y² − 18445618199572250625:'
        ]
    ],
    // A circle away from (0, 0) works its update from the centre, as the table does.
    [
        'circle=100,50,110,50&k=3', 'How the circle decides',
        ['This step, k = 3, went to (4, 9): diagonal, so p adds 2x + 1 − 2y = 2·4 + 1 − 2·9 = ' +
         '−9, and p = 6 becomes −3.']
    ],
    [
        'ellipse=0,0,8,6&k=6', 'How the ellipse decides',
        ['This step, k = 6 in region 1, went to (7, 3): y drops, so p adds 2·ry²·x − 2·rx²·y + ' +
         'ry² = 72·7 − 128·3 + 36 = 156, and p = 244 becomes 400; there 2·ry²·x = 504 ≥ ' +
         '2·rx²·y = 384, so region 1 ends here.']
    ],
    [
        'ellipse=0,0,8,6&k=7', 'How the ellipse decides',
        ['This step, k = 7 in region 2, went to (8, 2): x steps, so p adds 2·ry²·x − 2·rx²·y + ' +
         'rx² = 72·8 − 128·2 + 64 = 384, and p = −23 becomes 361.']
    ],
    [
        'ellipse=0,0,8,6&k=8', 'How the ellipse decides',
        ['This step, k = 8 in region 2, went to (8, 1): x stays, so p adds rx² − 2·rx²·y = ' +
         '64 − 128·1 = −64, and p = 361 becomes 297.']
    ],
];

async function panels(env) {
    for (const [fragment, heading, phrases] of PANELS) {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const seen = await shown(page);
        check(seen.sections === 1 && seen.heading === heading && seen.labelledBy === heading,
              `${fragment}: ${seen.sections} sections shown, headed "${seen.heading}", ` +
                  `labelled "${seen.labelledBy}"`);
        const missing = phrases.filter(phrase => !seen.panel.includes(phrase));
        check(missing.length === 0,
              `${fragment}: the panel lacks ${JSON.stringify(missing)}: "${seen.panel}"`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    }
    // At the start nothing is decided: no step's paragraph.
    const page = await h.openSteps(env.browser, env.url, 'circle=0,0,10,0');
    await page.keyboard.press('Home');
    const seen = await shown(page);
    check(!seen.panel.includes('This step'), `circle at the start: "${seen.panel}"`);
    await page.close();
}

// The marks, each as [where the crossing is, where the midpoint is] in cells from the
// centre of the chosen pixel, along the candidates' line, which is vertical ('y') or
// horizontal ('x').
const MARKS = [
    ['line=20,10,30,18&k=3', 'y', 0.2, -0.5],
    ['line=20,10,30,18&k=2', 'y', 0.4, 0.5],
    // Walked the other way, and along y.
    ['line=30,18,20,10&k=0', 'y', 0.2, 0.5],
    ['line=0,0,3,10&k=0', 'x', 0.3, 0.5],
    ['line=3,0,0,10&k=0', 'x', -0.3, -0.5],
    ['circle=0,0,10,0&k=0', 'y', Math.sqrt(99) - 10, -0.5],
    ['ellipse=0,0,8,6&k=0', 'y', 6 * Math.sqrt(63 / 64) - 6, -0.5],
    ['ellipse=0,0,8,6&k=7', 'x', 8 * Math.sqrt(32 / 36) - 8, -0.5],
];

// The crossing's mark is centred on the crossing; the offset's measure runs beside the
// candidates' line, a third of a cell off it, from the midpoint's level to the crossing's.
async function marks(env) {
    for (const [fragment, axis, cross, mid] of MARKS) {
        const page = await h.openSteps(env.browser, env.url, fragment);
        const chosen = await h.colourBox(page, CHOSEN);
        const mark = await h.colourBox(page, CROSSING);
        const measure = await h.colourBox(page, OFFSET);
        const c = chosen.cell;
        const along = axis === 'y' ? 'cy' : 'cx', across = axis === 'y' ? 'cx' : 'cy';
        const [lo, hi] = axis === 'y' ? ['y0', 'y1'] : ['x0', 'x1'];
        const near = (a, b, within = 1.5) => Math.abs(a - b) <= within;
        check(chosen.count > 0 && mark.count > 0 && measure.count > 0,
              `${fragment}: pixels chosen ${chosen.count}, crossing ${mark.count}, offset ${
                  measure.count}`);
        check(near(mark[along], chosen[along] + cross * c) && near(mark[across], chosen[across]),
              `${fragment}: the crossing's mark is centred at (${mark.cx}, ${mark.cy}), not ${
                  cross} cells from the chosen pixel's centre (${chosen.cx}, ${chosen.cy}), ` +
                  `cell ${c}`);
        // The measure's ends, ticks and stroke width included.
        const ends = [cross, mid].map(v => chosen[along] + v * c).sort((a, b) => a - b);
        const slack = Math.max(2, c / 8);
        check(near(measure[across], chosen[across] + c / 3, 2) &&
                  near(measure[lo], ends[0], slack) && near(measure[hi], ends[1], slack),
              `${fragment}: the offset's measure spans ${measure[lo]}..${measure[hi]} at ${
                  measure[across]}, not ${ends.join('..')} at ${chosen[across] + c / 3}`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    }
    // A step that decides nothing has neither mark; the legend names both, by their swatches.
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    const legend = await page.$$eval(
        '.legend li',
        items => items.map(item => ({
                               text: item.textContent.replace(/\s+/g, ' '),
                               crossing: Boolean(item.querySelector('.swatch.crossing')),
                               offset: Boolean(item.querySelector('.swatch.offset'))
                           })));
    check(legend.some(item => item.crossing && item.offset &&
                              item.text.includes('crosses the line through the two candidates') &&
                              item.text.includes('the offset from the midpoint')),
          `the legend names neither the crossing nor the offset: ${JSON.stringify(legend)}`);
    await page.keyboard.press('Home');
    const mark = await h.colourBox(page, CROSSING), measure = await h.colourBox(page, OFFSET);
    check(mark.count === 0 && measure.count === 0,
          `at the start: ${mark.count} crossing and ${measure.count} offset pixels`);
    await page.close();
}

h.runCase('why_test.js', {texts, panels, marks});
