// The browser library: a built site on a private local server, headless Chromium through
// puppeteer-core, real mouse input through the browser and a canvas read back, for the
// browser tests, the browser benchmarks and the pictures of the pages alike.
//
// Chromium is Debian's (CHROMIUM, or `chromium` on PATH); puppeteer never downloads one.
// WebGL runs on SwiftShader, so no GPU is needed.

'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

// Pixel classes in a read-back picture, as the picture model names them: the programs'
// white background and their green points, exactly; any other colour is OTHER.
const PAPER = 0;
const INK = 1;
const OTHER = 2;
const CLASS_COLOURS = [[PAPER, [255, 255, 255]], [INK, [0, 255, 0]]];

const MIME = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.css': 'text/css',
    '.png': 'image/png',
    '.svg': 'image/svg+xml'
};

function sleep(ms) { return new Promise(resolve => setTimeout(resolve, ms)); }

// Serves the folder on 127.0.0.1 at a free port; resolves to {server, url}.
function serveSite(site) {
    const server = http.createServer((request, response) => {
        const name = path.normalize(decodeURIComponent(request.url.split('?')[0]));
        const file = path.join(site, name);
        if (!file.startsWith(site)) {
            response.writeHead(403);
            response.end();
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404);
                response.end();
                return;
            }
            response.writeHead(200, {'Content-Type': MIME[path.extname(file)] || 'text/plain'});
            response.end(data);
        });
    });
    return new Promise(
        resolve => server.listen(
            0, '127.0.0.1',
            () => { resolve({server, url: `http://127.0.0.1:${server.address().port}`}); }));
}

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const dir of (process.env.PATH || '').split(':')) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(dir, name);
            if (fs.existsSync(candidate)) return candidate;
        }
    }
    throw new Error('no chromium on PATH (set CHROMIUM)');
}

// A fresh headless Chromium with its own profile folder, removed again by closeBrowser.
async function launchBrowser() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'torvenne-chromium-'));
    // SwiftShader draws on the CPU: on a busy machine a frame can take long enough for
    // the GPU watchdog to kill the GPU process, which loses the canvas's context.
    const args = [
        '--headless', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-gpu-watchdog', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--disable-quic',
        `--user-data-dir=${profile}`
    ];
    // The sandbox refuses to start as root.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch(
        {executablePath: findChromium(), headless: true, args, userDataDir: profile});
    browser.profileDir = profile;
    // The browser's own last words (its GPU process reports there why a context was lost),
    // for failure messages.
    browser.stderrLines = [];
    const stderr = browser.process() && browser.process().stderr;
    if (stderr) {
        stderr.on('data', data => {
            browser.stderrLines.push(...String(data).split('\n').filter(line => line));
            browser.stderrLines.splice(0, Math.max(0, browser.stderrLines.length - 20));
        });
    }
    await warmUpWebGL(browser);
    return browser;
}

// Brings up the browser's GPU process with a WebGL context on a blank page of its own. At
// start the first command buffer can fail ("kTransientFailure" on stderr) and a context made
// then may be lost before it draws; a program page opened afterwards meets a GPU process that
// is up. Throws when no context lasts in a few tries.
async function warmUpWebGL(browser) {
    const page = await browser.newPage();
    try {
        for (let attempt = 1;; ++attempt) {
            const lasted = await page.evaluate(
                () => new Promise(resolve => {
                    const gl = document.createElement('canvas').getContext('webgl');
                    if (!gl) return resolve(false);
                    gl.clearColor(1, 1, 1, 1);
                    gl.clear(gl.COLOR_BUFFER_BIT);
                    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
                    // Two frames later the context is either still there or known to be lost.
                    requestAnimationFrame(
                        () => requestAnimationFrame(() => resolve(!gl.isContextLost())));
                }));
            if (lasted) return;
            if (attempt === 3) {
                throw new Error(`no WebGL context lasted in ${attempt} tries; browser ` +
                                `[${browser.stderrLines.join('; ')}]`);
            }
        }
    } finally {
        await page.close();
    }
}

async function closeBrowser(browser) {
    await browser.close();
    fs.rmSync(browser.profileDir, {recursive: true, force: true});
}

// Opens a program's page, collecting page errors in page.errors, and waits until the program
// runs and its first wipe is on the canvas. Resolves to the page with page.box, the canvas's
// position in the page. siteUrl may be a file:// address. Options: deviceScaleFactor (the
// screen's pixels per CSS pixel, 1 by default), and beforeScripts, a function run in the page
// before any of the page's own scripts.
async function openProgram(browser, siteUrl, name, deadlineMs = 20000, options = {}) {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', error => page.errors.push(String(error.message || error)));
    // Room for the whole canvas: input beyond the viewport reaches no page.
    await page.setViewport(
        {width: 1024, height: 768, deviceScaleFactor: options.deviceScaleFactor || 1});
    page.consoleLines = [];
    page.on('console', message => page.consoleLines.push(`${message.type()}: ${message.text()}`));
    if (options.beforeScripts) await page.evaluateOnNewDocument(options.beforeScripts);
    await page.goto(`${siteUrl}/${name}.html`);
    await waitForStart(page, name, deadlineMs);
    return page;
}

// Waits until the page's program runs and its first wipe is on the canvas, as after a load or
// a reload; sets page.box, the canvas's position in the page.
async function waitForStart(page, name, deadlineMs = 20000) {
    try {
        await page.waitForFunction(() => document.getElementById('status').dataset.state ===
                                         'running',
                                   {timeout: deadlineMs});
    } catch (error) {
        // Say what the page showed instead, so a start that stalls or fails can be told apart.
        const status = await pageStatus(page).then(({state, text}) => `${state}: ${text}`,
                                                   e => `unreadable (${e.message})`);
        throw new Error(`${name} did not start within ${deadlineMs} ms; status ${status}; ` +
                        `page errors [${page.errors.join('; ')}]; console ` +
                        `[${page.consoleLines.slice(-10).join('; ')}]; browser ` +
                        `[${(page.browser().stderrLines || []).join('; ')}]`);
    }
    page.box = await (await page.$('#canvas')).boundingBox();
    await waitForPicture(page, picture => picture.classes.every(c => c === PAPER), deadlineMs);
}

// The canvas read back in the page, each pixel classified as PAPER, INK or OTHER, with the
// first OTHER colour seen (RGBA) for messages.
async function readPicture(page) {
    const picture = await page.evaluate((classColours, other) => {
        const canvas = document.getElementById('canvas');
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const context = copy.getContext('2d');
        context.drawImage(canvas, 0, 0);
        const data = context.getImageData(0, 0, copy.width, copy.height).data;
        const keys = classColours.map(([name, [r, g, b]]) => [name, (r << 16) | (g << 8) | b]);
        const classes = new Array(data.length / 4);
        let firstOther = null;
        for (let i = 0; i < data.length; i += 4) {
            const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
            const found = keys.find(entry => entry[1] === key);
            classes[i / 4] = found ? found[0] : other;
            if (!found && firstOther === null) firstOther = Array.from(data.subarray(i, i + 4));
        }
        return {
            width: copy.width,
            height: copy.height,
            classes: classes.join(''),
            other: firstOther
        };
    }, CLASS_COLOURS, OTHER);
    picture.classes = Array.from(picture.classes, Number);
    return picture;
}

// Polls the canvas until accept(picture) holds or the deadline passes; resolves to the last
// picture read, so a caller that gives up can report what it saw.
async function waitForPicture(page, accept, deadlineMs = 10000) {
    const end = Date.now() + deadlineMs;
    for (;;) {
        const picture = await readPicture(page);
        if (accept(picture) || Date.now() > end) return picture;
        await sleep(50);
    }
}

// Page coordinates of window pixel (x, y) of the canvas; the half pixel keeps GLUT's
// truncation of the mouse position on the intended pixel.
function at(page, x, y) { return [page.box.x + x + 0.5, page.box.y + y + 0.5]; }

async function moveTo(page, x, y) { await page.mouse.move(...at(page, x, y)); }

// A left-button drag from (x1, y1) to (x2, y2) in window pixels, sent without waiting for
// the program.
async function drag(page, x1, y1, x2, y2) {
    await moveTo(page, x1, y1);
    await page.mouse.down({button: 'left'});
    await moveTo(page, x2, y2);
    await page.mouse.up({button: 'left'});
}

async function click(page, x, y, button) {
    await moveTo(page, x, y);
    await page.mouse.down({button});
    await page.mouse.up({button});
}

// What the status line shows: {state, text}.
function pageStatus(page) {
    return page.evaluate(() => {
        const line = document.getElementById('status');
        return {state: line.dataset.state, text: line.textContent};
    });
}

// Opens steps.html at the address fragment (without '#') in a page with the given viewport,
// collecting page errors in page.errors, and waits until the page has shown its first case.
async function openSteps(browser, siteUrl, fragment, viewport = {
    width: 1280,
    height: 900
},
                         deadlineMs = 20000) {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', error => page.errors.push(String(error.message || error)));
    await page.setViewport(viewport);
    await page.goto(`${siteUrl}/steps.html${fragment ? `#${fragment}` : ''}`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading',
                               {timeout: deadlineMs});
    const state = await page.evaluate(
        () => [document.body.dataset.state, document.getElementById('note').textContent]);
    if (state[0] !== 'ready') {
        throw new Error(`steps.html did not start: ${state.join(': ')}; page errors ` +
                        `[${page.errors.join('; ')}]`);
    }
    return page;
}

// Serves the site and starts a browser of its own for `work(browser, url)`, and ends both
// however the work ends; resolves to what the work resolves to.
async function withBrowser(site, work) {
    const {server, url} = await serveSite(site);
    const browser = await launchBrowser();
    try {
        return await work(browser, url);
    } finally {
        await closeBrowser(browser);
        server.close();
    }
}

// Runs `main` as a script's whole work: exits with 0 when it resolves, and with 1 when it
// throws, after saying why under the script's name.
function runScript(script, main) {
    main().then(() => process.exit(0), error => {
        console.error(`${script}: ${error.stack || error}`);
        process.exit(1);
    });
}

module.exports = {
    PAPER,
    INK,
    OTHER,
    sleep,
    serveSite,
    launchBrowser,
    closeBrowser,
    withBrowser,
    runScript,
    openProgram,
    waitForStart,
    readPicture,
    waitForPicture,
    at,
    moveTo,
    drag,
    click,
    pageStatus,
    openSteps,
};
