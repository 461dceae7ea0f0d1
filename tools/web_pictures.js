// The README's pictures of the programs in the browser: each page in headless Chromium
// after one real drag, once the segment has stopped growing, with the drag's press and
// release marked as in the X pictures (scripts/mark_drag).
//
// usage: node tools/web_pictures.js SITE_DIR OUT_DIR   (writes OUT_DIR/web-<program>.png)

'use strict';

const childProcess = require('child_process');
const path = require('path');
const h = require('./browser');

const DRAGS = {
    miravel: [40, 420, 600, 60],
    ostrand: [30, 260, 560, 40],
    kelvash: [20, 40, 140, 260]
};
const MARK_DRAG = path.join(__dirname, '..', 'scripts', 'mark_drag');

async function main() {
    const [site, out] = process.argv.slice(2);
    await h.withBrowser(site, async (browser, url) => {
        for (const [program, segment] of Object.entries(DRAGS)) {
            const page = await h.openProgram(browser, url, program);
            await h.drag(page, ...segment);
            // Still for half a second: the segment is complete.
            let before = null;
            for (;;) {
                await h.sleep(500);
                const now = (await h.readPicture(page)).classes.join('');
                if (now === before) break;
                before = now;
            }
            const main = await page.$('main');
            const file = path.join(out, `web-${program}.png`);
            await main.screenshot({path: file});
            // The pointer's window pixels, as positions in the picture of <main>.
            const box = await main.boundingBox();
            const [x1, y1, x2, y2] = segment;
            const dx = Math.round(page.box.x - box.x);
            const dy = Math.round(page.box.y - box.y);
            childProcess.execFileSync(MARK_DRAG,
                                      [file, file, x1 + dx, y1 + dy, x2 + dx, y2 + dy].map(String));
            console.log(file);
            await page.close();
        }
    });
}

h.runScript('web_pictures.js', main);
