// What the Node checks of steps.html's parts share: the page's own files (web/steps/) joined
// as the build joins them, the built module, and the failures, said at the end.
//
// runParts(NAME, PARTS, NAMES, checks) loads PARTS, gives checks(parts, wasm, layout) the
// functions NAMES of them, the module of the site named on the command line and its layout,
// and ends the process: status 0 with "PASS NAME" when every check held, 1 with each failure.
// pageColours() gives the browser tests the page's colours from the page's own file.

'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');

const PARTS_DIR = path.join(__dirname, '..', '..', 'web', 'steps');

// Each part is a namespace object (const Trace = (() => { ... })();): the parts' exports,
// joined into one object, of which `names` must all be there.
function loadParts(parts, names) {
    const source = parts.map(p => fs.readFileSync(path.join(PARTS_DIR, `${p}.js`), 'utf8'));
    const spaces = source.map((text, i) => {
        const found = /^const (\w+) = \(\(\) => \{$/m.exec(text);
        if (!found) throw new Error(`web/steps/${parts[i]}.js declares no namespace`);
        return found[1];
    });
    const script = `(function () {\n'use strict';\n${source.join('\n')}\n` +
                   `return Object.assign({}, ${spaces.join(', ')});\n})()`;
    const exports = vm.runInNewContext(script, {}, {filename: 'web/steps parts'});
    for (const name of names) {
        if (!(name in exports)) throw new Error(`no part of ${parts} exports ${name}`);
    }
    return exports;
}

// The colours the page draws in, by name, as [r, g, b]: read from their one home, COLOURS in
// web/steps/state.js, so a test looks for the colour the page has, not a copy of it.
function pageColours() {
    const {COLOURS} = loadParts(['state'], ['COLOURS']);
    const rgb = hex => [1, 3, 5].map(i => parseInt(hex.slice(i, i + 2), 16));
    return Object.fromEntries(Object.entries(COLOURS).map(([name, hex]) => [name, rgb(hex)]));
}

const failures = [];

function check(condition, message) {
    if (!condition) failures.push(message);
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

function runParts(name, parts, names, checks) {
    const main = async () => {
        const site = process.argv[2];
        if (!site) {
            console.error(`usage: ${path.basename(process.argv[1])} SITE_DIR`);
            process.exit(2);
        }
        const p = loadParts(parts, names);
        const wasm = await require(path.resolve(site, 'steps_module.js'))();
        await checks(p, wasm, p.readLayout(wasm));
        for (const failure of failures) console.error(`FAIL ${failure}`);
        if (failures.length) process.exit(1);
        console.log(`PASS ${name}`);
    };
    main().catch(error => {
        console.error(`FAIL ${error.stack || error}`);
        process.exit(1);
    });
}

module.exports = {
    check,
    same,
    runParts,
    pageColours
};
