// The browser library's own checks (tools/browser.js), in headless Chromium: a canvas read
// back gives each pixel its class exactly, so a colour near the programs' own reads as
// neither paper nor ink.
//
// usage: node browser_test.js CASE SITE_DIR

'use strict';

const h = require('./harness');

const check = h.check;

// [colour painted, the class it must read as]
const PIXELS = [
    [[255, 255, 255], h.PAPER],
    [[0, 255, 0], h.INK],
    [[255, 255, 0], h.OTHER],
    [[1, 255, 0], h.OTHER],
    [[0, 255, 1], h.OTHER],
    [[0, 254, 0], h.OTHER],
    [[254, 255, 255], h.OTHER],
    [[255, 255, 254], h.OTHER],
    [[0, 0, 0], h.OTHER],
];

// A canvas with one pixel of each colour, and a whole yellow one, read back.
async function pixelClasses(env) {
    const page = await env.browser.newPage();
    await page.setContent('<canvas id="canvas"></canvas>');
    const paint = colours => page.evaluate(colours => {
        const canvas = document.getElementById('canvas');
        canvas.width = colours.length;
        canvas.height = 2;
        const g = canvas.getContext('2d');
        colours.forEach(([r, gr, b], x) => {
            g.fillStyle = `rgb(${r}, ${gr}, ${b})`;
            g.fillRect(x, 0, 1, 2);
        });
    }, colours);
    await paint(PIXELS.map(([colour]) => colour));
    const picture = await h.readPicture(page);
    check(picture.width === PIXELS.length && picture.height === 2,
          `read ${picture.width} x ${picture.height}`);
    PIXELS.forEach(([colour, expected], x) => {
        const seen = [picture.classes[x], picture.classes[PIXELS.length + x]];
        check(seen.every(c => c === expected), `(${colour}) reads as ${seen}, not ${expected}`);
    });
    check(JSON.stringify(picture.other) === JSON.stringify([255, 255, 0, 255]),
          `the first other colour is given as ${JSON.stringify(picture.other)}`);
    await paint(Array(8).fill([255, 255, 0]));
    const yellow = await h.readPicture(page);
    check(yellow.classes.every(c => c === h.OTHER), `a yellow canvas reads as ${yellow.classes}`);
}

h.runCase('browser_test.js', {pixel_classes: pixelClasses}, 60000);
