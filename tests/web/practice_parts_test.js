// The practice cases and their address keys in Node, without a browser: the module's seeded
// generator against its own traces of what it makes (the steps of a line, the
// radius and radii the rasteriser works with), the same seed giving the same case, and the
// practice and worksheet keys read from and written to an address.
//
// usage: node practice_parts_test.js SITE_DIR
// Exit status 0 when every check holds; each failure is printed.

'use strict';

// The parts the generator and the address need, none of which touches a page when loaded.
const PARTS = ['state', 'trace', 'address', 'cases'];
const NAMES = [
    'state', 'readLayout', 'runTrace', 'stepField', 'isDecided', 'practiceCase', 'nextSeed',
    'parseAddress', 'practiceFragment', 'worksheetFragment'
];
const RANGE = {
    lowest: -32768,
    highest: 32767
};
const SEEDS = 2000;

const {check, same, runParts} = require('./parts');

// Every case of the first SEEDS seeds, traced by the module: a line takes 5 to 15 steps, all
// of them decisions, and the lines reach all eight octants; a circle's radius is 4 to 12, an
// ellipse's radii 3 to 10, each value of those ranges met; the three shapes all come.
function checkGenerator(p, wasm, layout) {
    const seen = {line: 0, circle: 0, ellipse: 0};
    const octants = new Set(), steps = new Set(), radii = new Set(), ellipseRadii = new Set();
    const distinct = new Set();
    for (let seed = 0; seed < SEEDS; ++seed) {
        const c = p.practiceCase(seed);
        const name = `seed ${seed}: ${c.shape}=${c.args}`;
        check(same(p.practiceCase(seed), c), `${name}: the same seed gave another case`);
        distinct.add(JSON.stringify(c));
        ++seen[c.shape];
        const t = p.runTrace(wasm, layout, c);
        if (c.shape === 'line') {
            const decided = [...Array(t.count).keys()].filter(i => p.isDecided(t, i)).length;
            const slanted = t.path === layout.paths.xMajor || t.path === layout.paths.yMajor;
            check(slanted && decided >= 5 && decided <= 15 && decided === t.count - 1,
                  `${name}: ${decided} decisions in ${t.count} rows, path ${t.path}`);
            const octant = [t.path, Math.sign(t.to.x - t.from.x), Math.sign(t.to.y - t.from.y)];
            octants.add(octant.join());
            steps.add(decided);
        } else if (c.shape === 'circle') {
            check(t.radius >= 4 && t.radius <= 12, `${name}: radius ${t.radius}`);
            radii.add(t.radius);
        } else {
            check(t.rx >= 3 && t.rx <= 10 && t.ry >= 3 && t.ry <= 10,
                  `${name}: radii ${t.rx}, ${t.ry}`);
            ellipseRadii.add(t.rx).add(t.ry);
        }
    }
    check(octants.size === 8, `the lines reach ${octants.size} octants: ${[...octants]}`);
    check(steps.size === 11, `the lines take ${steps.size} step counts of 5..15`);
    check(radii.size === 9, `the circles take ${radii.size} radii of 4..12`);
    check(ellipseRadii.size === 8, `the ellipses take ${ellipseRadii.size} radii of 3..10`);
    check(Object.values(seen).every(n => n > SEEDS / 8), `shapes ${JSON.stringify(seen)}`);
    check(distinct.size > SEEDS * 0.95, `${distinct.size} distinct cases of ${SEEDS}`);
    check(p.nextSeed(4294967295) === 0 && p.nextSeed(7, 3) === 10, 'the seed after the last');
}

// Addresses with what they ask for: {practice, worksheet, seed, count} and the case (or
// 'seed' for the seed's own case), or the start of the error they give.
const ADDRESSES = [
    ['practice', {practice: true, seed: null}, {shape: 'line', args: [20, 10, 30, 18]}],
    ['line=3,4,12,9&practice', {practice: true, seed: null}, {shape: 'line', args: [3, 4, 12, 9]}],
    ['ellipse=0,0,8,6&practice&k=3', {practice: true}, {shape: 'ellipse', args: [0, 0, 8, 6]}],
    ['practice&seed=42', {practice: true, seed: 42}, 'seed'],
    ['seed=4294967295&practice', {practice: true, seed: 4294967295}, 'seed'],
    ['worksheet&seed=7&count=4', {worksheet: true, seed: 7, count: 4}, null],
    ['worksheet', {worksheet: true, seed: null, count: null}, null],
    ['worksheet&count=24&seed=0', {worksheet: true, seed: 0, count: 24}, null],
    ['line=20,10,30,18&k=3', {practice: false, worksheet: false}, {args: [20, 10, 30, 18]}],
    ['', {practice: false}, {shape: 'line', args: [20, 10, 30, 18]}],
    ['practice&seed=4294967296', 'seed 4294967296 is above'],
    ['practice&seed=-1', '“seed=-1” is not a whole seed'],
    ['worksheet&count=four', '“count=four” is not a whole count'],
    ['practice=1', '“practice=1” is not understood'],
    ['practice&worksheet', 'it asks for practice and a worksheet'],
    ['line=20,10,30,18&seed=3', 'a seed belongs to practice'],
    ['practice&count=3', 'a count belongs to a worksheet'],
    ['worksheet&count=0', 'a worksheet has 1 to 24 cases, not 0'],
    ['worksheet&count=25', 'a worksheet has 1 to 24 cases, not 25'],
    ['worksheet&seed=1&line=1,2,3,4', 'a worksheet takes no case'],
    ['worksheet&seed=3&key', {worksheet: true, seed: 3}, null, {key: true, mix: null}],
    [
        'worksheet&mix=tie,45&octants=1,2&size=5-15&student=Zo%C3%AB%20N&seed=3',
        {worksheet: true, seed: 3}, null,
        {key: false, mix: 'tie,45', octants: '1,2', size: '5-15', student: 'Zoë N'}
    ],
    ['practice&seed=3&key', 'key belongs to a worksheet'],
    ['line=1,2,3,4&mix=tie', 'mix belongs to a worksheet'],
    ['worksheet&key=1', '“key=1” is not understood'],
    ['worksheet&mix', '“mix” is not understood'],
    ['worksheet&student=%E0', '“student=%E0” is not understood'],
    ['worksheet&key&key', 'it gives key twice'],
    ['line=1,2,3,4&practice&seed=5', 'a practice case comes from its seed'],
    ['practice&practice', 'it gives practice twice'],
    ['practice&seed=1&seed=2', 'it gives seed twice'],
    ['circle=0,0,99999,0&practice', '99999 is outside'],
    // A convention is read with any mode, its identifier the module's to know.
    [
        'line=0,0,4,2&convention=tie-straight', {practice: false, convention: 'tie-straight'},
        {shape: 'line', args: [0, 0, 4, 2]}
    ],
    [
        'practice&seed=42&convention=halves', {practice: true, seed: 42, convention: 'halves'},
        'seed'
    ],
    ['worksheet&seed=7&count=4&convention=own', {worksheet: true, convention: 'own'}, null],
    ['line=20,10,30,18', {convention: null}, {args: [20, 10, 30, 18]}],
    ['line=0,0,4,2&convention=', '“convention=” names no convention'],
    ['line=0,0,4,2&convention=Tie Straight', '“convention=Tie Straight” names no convention'],
    ['practice&convention=halves&convention=own', 'it gives convention twice'],
];

function checkAddresses(p) {
    for (const [fragment, expected, c, sheet] of ADDRESSES) {
        const got = p.parseAddress(fragment, RANGE);
        const name = `#${fragment}`;
        if (typeof expected === 'string') {
            check(got.error && got.error.startsWith(expected), `${name}: ${JSON.stringify(got)}`);
            continue;
        }
        for (const [key, value] of Object.entries(expected)) {
            check(got[key] === value, `${name}: ${key} is ${got[key]}, expected ${value}`);
        }
        const wanted = c === 'seed' ? p.practiceCase(expected.seed) : c;
        for (const [key, value] of Object.entries(wanted || {})) {
            check(got.case && same(got.case[key], value),
                  `${name}: the case is ${JSON.stringify(got.case)}`);
        }
        if (c === null) check(got.case === null, `${name}: a worksheet with a case`);
        for (const [key, value] of Object.entries(sheet || {})) {
            check(got.sheet && got.sheet[key] === value,
                  `${name}: the sheet's ${key} is ${JSON.stringify(got.sheet)}`);
        }
    }
    // What the page writes reads back as the same practice or worksheet.
    const own = {shape: 'circle', args: [-3, 4, 5, 4], dashed: false};
    const back = p.parseAddress(p.practiceFragment(own, null), RANGE);
    check(back.practice && back.seed === null && same(back.case.args, own.args),
          `own case: ${p.practiceFragment(own, null)} reads back as ${JSON.stringify(back)}`);
    const seeded = p.parseAddress(p.practiceFragment(own, 99), RANGE);
    check(seeded.practice && seeded.seed === 99 && same(seeded.case, p.practiceCase(99)),
          `seed 99: ${p.practiceFragment(own, 99)} reads back as ${JSON.stringify(seeded)}`);
    // A worksheet's address is the module's (worksheetMake), its key's for the key.
    const addresses = {
        address: 'worksheet&seed=12&count=5',
        keyAddress: 'worksheet&seed=12&count=5&key'
    };
    check(p.worksheetFragment({...addresses, key: false}) === addresses.address &&
              p.worksheetFragment({...addresses, key: true}) === addresses.keyAddress,
          'a worksheet\'s fragment is its sheet\'s, or its key\'s');
}

runParts('practice parts', PARTS, NAMES, (p, wasm, layout) => {
    // The seeds' cases are the module's.
    p.state.wasm = wasm;
    checkGenerator(p, wasm, layout);
    checkAddresses(p);
});
