// The README's picture of steps.html: the textbook line in headless Chromium, mid-way
// through its steps, with the step's sentence and the table.
//
// usage: node tools/steps_picture.js SITE_DIR OUT_DIR   (writes OUT_DIR/steps.png)

'use strict';

const path = require('path');
const h = require('./browser');

async function main() {
    const [site, out] = process.argv.slice(2);
    await h.withBrowser(site, async (browser, url) => {
        const page =
            await h.openSteps(browser, url, 'line=20,10,30,18&k=3', {width: 1100, height: 1400});
        const file = path.join(out, 'steps.png');
        await (await page.$('main')).screenshot({path: file});
        console.log(file);
    });
}

h.runScript('steps_picture.js', main);
