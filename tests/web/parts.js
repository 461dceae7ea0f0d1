// What the Node checks of steps.html's parts share: the page's own files (web/steps/) joined
// as the build joins them, the built module, and the failures, said at the end.
//
// runParts(NAME, PARTS, NAMES, checks) loads PARTS, gives checks(parts, wasm, layout) the
// functions NAMES of them, the module of the site named on the command line and its layout,
// and ends the process: status 0 with "PASS NAME" when every check held, 1 with each failure.

'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');

const PARTS_DIR = path.join(__dirname, '..', '..', 'web', 'steps');

function loadParts(parts, names) {
    const source = parts.map(p => fs.readFileSync(path.join(PARTS_DIR, `${p}.js`), 'utf8'));
    const script = `(function () {\n'use strict';\n${source.join('\n')}\nreturn {${names}};\n})()`;
    return vm.runInNewContext(script, {}, {filename: 'web/steps parts'});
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
    runParts
};
