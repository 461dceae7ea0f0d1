// The three programs in headless Chromium: real mouse input through the browser, the canvas
// read back and compared pixel by pixel with the shared picture model.
//
// usage: node web_test.js CASE SITE_DIR
// with EXPECTED_PICTURE naming the model's expected_picture tool. Each case starts its own
// browser and server and ends them; exit status 0 when the case passes.

'use strict';

const h = require('./harness');

const check = h.check;

// Waits for the segment's picture and fails with the first differing pixels if it never comes.
async function expectSegment(page, program, segment, what) {
    const expected =
        h.paintSquares(page.box.width, page.box.height, h.browserSquares(program, ...segment));
    const seen = await h.waitForPicture(page, p => h.samePicture(p, expected));
    const wrong = h.differences(seen, expected);
    check(wrong.length === 0, `${what}: ${wrong.length} pixels differ from the model, first ` +
                                  `[x, y, seen, expected] (0 white, 1 green, 2 other): ` +
                                  JSON.stringify(wrong.slice(0, 8)));
}

async function expectWhite(page, what) {
    const seen = await h.waitForPicture(page, p => p.classes.every(c => c === h.PAPER));
    const notWhite = seen.classes.filter(c => c !== h.PAPER).length;
    check(notWhite === 0, `${what}: ${notWhite} pixels are not white` +
                              (seen.other ? `, some ${JSON.stringify(seen.other)}` : '') +
                              `; the page says: ${(await h.pageStatus(page)).text}`);
}

function expectNoErrors(page) {
    check(page.errors.length === 0, `errors on the page: ${page.errors.join(' | ')}`);
}

// Drags per program, each [x1, y1, x2, y2] in window pixels: the slopes and directions of
// the rasteriser, runs along a row and a column, and segments to the canvas's edges.
const DRAGS = {
    miravel: [
        [20, 20, 620, 420], [620, 420, 20, 20], [300, 50, 310, 450], [600, 30, 40, 40],
        [5, 200, 400, 200], [320, 470, 320, 10], [0, 0, 639, 479], [100, 100, 300, 300],
        // Too short to yield: drawn within one turn of the browser.
        [100, 100, 105, 102]
    ],
    // The 600 x 300 canvas shows the 640 x 480 world: a drag to the far corner ends well
    // inside the picture, and squares fall on fractional pixel positions.
    ostrand: [
        [20, 20, 580, 280], [0, 0, 599, 299], [599, 10, 3, 290], [13, 7, 200, 250],
        [100, 100, 400, 100], [50, 290, 50, 5]
    ],
    // Slanted segments come out as dashes; level and upright ones stay solid.
    kelvash: [
        [20, 20, 200, 100], [300, 250, 10, 30], [10, 150, 590, 150], [400, 20, 400, 280],
        [30, 30, 60, 290]
    ],
};

// White at start, the title and size of the program's window, then each drag's exact picture.
async function pictures(env, program) {
    const page = await h.openProgram(env.browser, env.url, program);
    const p = h.PROGRAMS[program];
    check(await page.title() === p.title, `page title is "${await page.title()}"`);
    const size = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        return [canvas.width, canvas.height, document.querySelectorAll('canvas').length];
    });
    check(size[0] === p.width && size[1] === p.height && size[2] === 1,
          `canvas ${size[0]} x ${size[1]}, ${size[2]} canvases`);
    check(page.box.width === p.width && page.box.height === p.height,
          `canvas laid out at ${page.box.width} x ${page.box.height}`);
    await expectWhite(page, 'at start');
    for (const segment of DRAGS[program]) {
        await h.drag(page, ...segment);
        await expectSegment(page, program, segment, `drag ${segment}`);
    }
    expectNoErrors(page);
}

// Reads the canvas's drawing buffer whenever the page's thread is free, at most every 2 ms,
// and keeps each reading that differs from the last one kept: the program hands the thread
// back at every yield, sleeping out its schedule (8 ms or more, so a reading falls in it) or
// after 8 ms of drawing (so the first free turn reads), and the browser shows what the buffer
// then holds. The frames the browser renders were no measure of that: a loaded machine
// renders fewer of them while the program yields as often. The buffer is kept between frames
// (preserveDrawingBuffer), so a reading holds every point drawn so far.
function startFrameRecorder(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
        const channel = new MessageChannel();
        window.recordedFrames = [];
        window.recording = true;
        let lastRead = -Infinity, kept = new Uint32Array(0);
        channel.port1.onmessage = () => {
            if (!window.recording) return;
            if (performance.now() - lastRead >= 2) {
                lastRead = performance.now();
                const pixels = new Uint8Array(4 * canvas.width * canvas.height);
                gl.readPixels(0, 0, canvas.width, canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
                const words = new Uint32Array(pixels.buffer);
                let same = words.length === kept.length;
                for (let i = 0; same && i < words.length; ++i) same = words[i] === kept[i];
                if (!same) {
                    window.recordedFrames.push(pixels);
                    kept = words;
                }
            }
            channel.port2.postMessage(0);
        };
        channel.port2.postMessage(0);
    });
}

// Stops the recording and tells for each reading how far it is a prefix of the squares: k
// when it shows exactly the first k squares, -1 when it is no prefix.
function stopFrameRecorder(page, squares) {
    return page.evaluate(squares => {
        window.recording = false;
        const canvas = document.getElementById('canvas');
        const [w, h] = [canvas.width, canvas.height];
        // For each pixel the first square that covers it: the picture of the first k squares
        // is green exactly where that index is below k.
        const first = new Int32Array(w * h).fill(squares.length);
        squares.forEach(([left, top, right, bottom], i) => {
            for (let y = Math.max(top, 0); y < Math.min(bottom, h); ++y) {
                for (let x = Math.max(left, 0); x < Math.min(right, w); ++x) {
                    if (first[y * w + x] > i) first[y * w + x] = i;
                }
            }
        });
        const prefixes = [];
        for (const pixels of window.recordedFrames) {
            // GL's rows run bottom up.
            const data = new Uint8Array(4 * w * h);
            for (let y = 0; y < h; ++y) {
                data.set(pixels.subarray(4 * w * (h - 1 - y), 4 * w * (h - y)), 4 * w * y);
            }
            const green = i =>
                data[4 * i] === 0 && data[4 * i + 1] === 255 && data[4 * i + 2] === 0;
            const white = i =>
                data[4 * i] === 255 && data[4 * i + 1] === 255 && data[4 * i + 2] === 255;
            let k = 0;
            for (let i = 0; i < w * h; ++i) {
                if (green(i)) k = Math.max(k, first[i] + 1);
            }
            let prefix = true;
            for (let i = 0; prefix && i < w * h; ++i) {
                prefix = first[i] < k ? green(i) : white(i);
            }
            prefixes.push(prefix ? k : -1);
        }
        return prefixes;
    }, squares);
}

// Between two yields the program draws a slice, 8 ms of its schedule (web/flush.cpp), and
// after a late wake-up the up to 50 ms it is behind as well: at most about 130 points (130
// measured on two loaded cores). A segment drawn at once, or in a few bursts, jumps further.
const MAX_POINTS_PER_YIELD = 200;

// A 601-point segment grows on the canvas: every reading shows a prefix of its squares, and
// no more than a slice's worth of points appears between two readings.
async function growth(env) {
    const program = 'miravel';
    const segment = [20, 20, 620, 420];
    const squares = h.browserSquares(program, ...segment);
    check(squares.length === 601, `the model gives ${squares.length} points`);
    const page = await h.openProgram(env.browser, env.url, program);
    await startFrameRecorder(page);
    await h.drag(page, ...segment);
    await expectSegment(page, program, segment, 'the long segment');
    const frames = await stopFrameRecorder(page, squares);
    const notPrefix = frames.filter(k => k < 0).length;
    check(notPrefix === 0, `${notPrefix} of ${frames.length} readings were no prefix`);
    const partial = new Set(frames.filter(k => k > 0 && k < squares.length));
    const steps = [0, ...partial, squares.length].sort((a, b) => a - b);
    const jump = Math.max(...steps.slice(1).map((k, i) => k - steps[i]));
    console.log(`${frames.length} readings, at most ${jump} points apart, ${partial.size} ` +
                `distinct part-drawn: ${[...partial].join(' ')}`);
    check(jump <= MAX_POINTS_PER_YIELD,
          `${jump} points appeared between two readings (at most ${MAX_POINTS_PER_YIELD}); ` +
              `part-drawn: ${[...partial].join(' ')}`);
    expectNoErrors(page);
}

// What wipes and what does not, on each gesture: after a drawn segment, a left press alone,
// a middle click and the wheel leave the canvas white; a click in one place draws nothing; a
// key changes nothing.
async function wipes(env, program) {
    const page = await h.openProgram(env.browser, env.url, program);
    const segment = [40, 40, 400, 250];
    const actions = [
        [
            'a left press',
            async () => {
                await h.moveTo(page, 100, 100);
                await page.mouse.down({button: 'left'});
            },
            'white', async () => page.mouse.up({button: 'left'})
        ],
        ['a middle click', () => h.click(page, 200, 120, 'middle'), 'white'],
        [
            'the wheel',
            async () => {
                await h.moveTo(page, 200, 120);
                await page.mouse.wheel({deltaY: 100});
            },
            'white'
        ],
        ['a click in one place', () => h.click(page, 250, 150, 'left'), 'white'],
        ['a key', () => page.keyboard.press('a'), 'unchanged'],
    ];
    for (const [what, act, outcome, after] of actions) {
        await h.drag(page, ...segment);
        await expectSegment(page, program, segment, `the drag before ${what}`);
        await act();
        if (outcome === 'white') {
            await expectWhite(page, `after ${what}`);
            // A wheel over the canvas is the program's, not the page's: a page taller than the
            // window must not scroll, or the next drag lands elsewhere on the canvas.
            const scrolled = await page.evaluate(() => window.scrollY);
            check(scrolled === 0, `after ${what} the page scrolled by ${scrolled} px`);
        } else {
            // Nothing shows that a key was handled, so give it time to do something.
            await h.sleep(300);
            await expectSegment(page, program, segment, `after ${what}`);
        }
        if (after) {
            await after();
            await expectWhite(page, `after ${what} ended`);
        }
    }
    expectNoErrors(page);
}

// The final picture the gesture rules give for a sequence of [button, 'down'|'up', x, y].
function finalSegment(program, events) {
    let start = null;
    let last = null;
    let pressed = false;
    for (const [button, state, x, y] of events) {
        last = null;
        if (button !== 'left') continue;
        if (state === 'down') {
            start = [x, y];
            pressed = true;
        } else if (h.PROGRAMS[program].pairGesture ? pressed : true) {
            last = [...(start || [0, 0]), x, y];
            pressed = false;
        }
    }
    return last;
}

// Keeps every mouse press and release aimed at the canvas, from a listener that comes before
// the page's own (which stop the events going further), and marks each one whose default
// action was prevented while the browser was still dispatching it: a preventDefault once the
// dispatch is over (eventPhase NONE) still sets defaultPrevented, but comes too late to keep
// the browser from acting.
function recordCanvasEvents() {
    window.canvasEvents = [];
    for (const type of ['mousedown', 'mouseup']) {
        window.addEventListener(type, event => {
            if (event.target.id === 'canvas') window.canvasEvents.push(event);
        }, true);
    }
    const preventDefault = Event.prototype.preventDefault;
    Event.prototype.preventDefault = function() {
        if (this.eventPhase !== Event.NONE) this.preventedInTime = true;
        return preventDefault.call(this);
    };
}

// Drags, middle clicks and a release whose press was outside the canvas, all sent while the
// segments before them are still drawing: each waits its turn, and the end is the picture
// of the last gesture, with no error on the page. Every one of them on the canvas is kept
// from the browser's default action, the queued ones too.
async function storm(env, program) {
    const page = await h.openProgram(env.browser, env.url, program, undefined,
                                     {beforeScripts: recordCanvasEvents});
    const events = [];
    const send = async (button, state, x, y) => {
        await h.moveTo(page, x, y);
        await (state === 'down' ? page.mouse.down({button}) : page.mouse.up({button}));
        events.push([button, state, x, y]);
    };
    const w = h.PROGRAMS[program].width;
    const hh = h.PROGRAMS[program].height;
    // Pressed on the page beside the canvas, released inside it: the canvas sees the release
    // alone.
    const releaseAlone = async (x, y) => {
        await page.mouse.move(page.box.x - 10, page.box.y + 5);
        await page.mouse.down({button: 'left'});
        await h.moveTo(page, x, y);
        await page.mouse.up({button: 'left'});
        events.push(['left', 'up', x, y]);
    };
    for (let i = 0; i < 12; ++i) {
        await send('left', 'down', 5 + i * 7, 10 + i * 3);
        await send('left', 'up', w - 10 - i * 5, hh - 10 - i * 4);
        if (i % 4 === 1) {
            await send('middle', 'down', 50, 50);
            await send('middle', 'up', 50, 50);
        }
        if (i % 4 === 2) await releaseAlone(300, 30 + i);
    }
    // The end differs between the gestures: miravel ignores the lone release, the others
    // draw to it from the last press.
    await send('left', 'down', 30, 250);
    await send('left', 'up', 420, 20);
    if (!h.PROGRAMS[program].pairGesture) await releaseAlone(500, 200);

    // The storm must have come faster than the program draws, or nothing had to wait.
    const segment = finalSegment(program, events);
    const expected = segment ? h.paintSquares(w, hh, h.browserSquares(program, ...segment))
                             : h.paintSquares(w, hh, []);
    check(!h.samePicture(await h.readPicture(page), expected),
          'the final picture was there as soon as the storm was sent');
    if (segment) {
        await expectSegment(page, program, segment, `after the storm, ${segment}`);
    } else {
        await expectWhite(page, 'after the storm');
    }
    const status = await h.pageStatus(page);
    check(status.state === 'running', `the page says: ${status.text}`);
    // A press that waited in the queue reaches GLUT's handler, which prevents the default,
    // only after the browser has acted on it.
    const seen =
        await page.evaluate(() => ({
                                count: window.canvasEvents.length,
                                allowed: window.canvasEvents.filter(event => !event.preventedInTime)
                                             .map(event => `${event.type} ${event.button}`),
                            }));
    check(seen.count === events.length,
          `the listener saw ${seen.count} of ${events.length} events`);
    check(seen.allowed.length === 0, `${seen.allowed.length} of ${seen.count} events on the ` +
                                         `canvas kept their default action: ${seen.allowed}`);
    expectNoErrors(page);
}

// A right press ends the program even while a segment draws: the page shows status 1 and how
// to start again, the context menu stays away, and later input changes nothing.
async function rightPress(env, program) {
    const page = await h.openProgram(env.browser, env.url, program);
    await page.evaluate(() => {
        window.contextMenuShown = 0;
        window.addEventListener('contextmenu', event => {
            if (!event.defaultPrevented) ++window.contextMenuShown;
        });
    });
    await h.drag(page, 10, 10, 590, 290);
    await h.click(page, 300, 150, 'right');
    await page
        .waitForFunction(() => document.getElementById('status').dataset.state !== 'running',
                         {timeout: 10000})
        .catch(() => {});
    const status = await h.pageStatus(page);
    check(status.state === 'ended' && /status 1\b/.test(status.text),
          `the page says: ${status.text}`);
    check(/Reload the page to start again/.test(status.text) && await page.$('#reload'),
          `the page does not say how to start again: ${status.text}`);
    await expectWhite(page, 'after the right press');
    check(await page.evaluate(() => window.contextMenuShown) === 0, 'a context menu opened');

    await h.drag(page, 20, 20, 300, 200);
    await h.click(page, 100, 100, 'middle');
    await h.drag(page, 50, 60, 250, 100);
    // Nothing may happen now, so give it the time a segment would take to show.
    await h.sleep(500);
    await expectWhite(page, 'after input once ended');
    check((await h.pageStatus(page)).state === 'ended', 'the page no longer says it ended');
    expectNoErrors(page);
}

// A lost drawing context leaves the canvas blank for good: the page must say so and offer a
// reload, which starts the program afresh.
async function lostContext(env) {
    const page = await h.openProgram(env.browser, env.url, 'miravel');
    await page.evaluate(() => Module.ctx.getExtension('WEBGL_lose_context').loseContext());
    await page
        .waitForFunction(() => document.getElementById('status').dataset.state !== 'running',
                         {timeout: 5000})
        .catch(() => {});
    const status = await h.pageStatus(page);
    check(status.state === 'failed' && /lost/.test(status.text), `the page says: ${status.text}`);
    check(/Reload the page to start again/.test(status.text),
          `the page does not say how to start again: ${status.text}`);
    const reload = await page.$('#reload');
    check(reload, 'the page offers no reload button');
    await Promise.all([page.waitForNavigation(), reload.click()]);
    await h.waitForStart(page, 'miravel after the reload');
    const segment = [40, 50, 300, 200];
    await h.drag(page, ...segment);
    await expectSegment(page, 'miravel', segment, 'after the reload');
    expectNoErrors(page);
}

// The index introduces the three programs, links their pages, shows a picture of each and
// gives the settings table; every page names an icon that is there, so the browser asks for
// no /favicon.ico.
async function index(env) {
    const page = await env.browser.newPage();
    const missing = [];
    page.on('response', response => {
        if (response.status() >= 400) missing.push(`${response.status()} ${response.url()}`);
    });
    page.on('requestfailed', request => missing.push(`failed ${request.url()}`));
    await page.goto(`${env.url}/index.html`);
    const facts = await page.evaluate(
        () => ({
            links: [...document.querySelectorAll('a')].map(a => a.getAttribute('href')),
            table: document.querySelector('table') ? document.querySelector('table').innerText : '',
            pictures: [...document.querySelectorAll('img')]
                          .filter(img => img.complete && img.naturalWidth > 0)
                          .map(img => img.getAttribute('src')),
        }));
    for (const [name, p] of Object.entries(h.PROGRAMS)) {
        check(facts.links.includes(`${name}.html`), `no link to ${name}.html`);
        check(facts.pictures.includes(`web-${name}.png`), `no picture of ${name} shows`);
        check(facts.table.includes(p.title), `the settings table lacks "${p.title}"`);
        check(facts.table.includes(`${p.width} × ${p.height}`),
              `the settings table lacks ${p.width} × ${p.height}`);
    }
    for (const name of ['index', 'steps', ...Object.keys(h.PROGRAMS)]) {
        const response = await page.goto(`${env.url}/${name}.html`);
        check(response.ok(), `${name}.html: HTTP ${response.status()}`);
        const icon = await page.evaluate(async () => {
            const link = document.querySelector('link[rel="icon"]');
            if (!link) return null;
            const answer = await fetch(link.href);
            return {
                href: link.getAttribute('href'),
                ok: answer.ok,
                type: answer.headers.get('Content-Type')
            };
        });
        check(icon && icon.ok && icon.type === 'image/svg+xml',
              `${name}.html names no icon that is there: ${JSON.stringify(icon)}`);
    }
    // The browser asks for the icons (and /favicon.ico without one) after the load.
    await h.sleep(500);
    check(missing.length === 0, `requests that failed: ${missing.join('; ')}`);
}

// A page opened from the site's folder, as a file, runs its program: nothing is fetched that
// a browser refuses to a file:// page.
async function filePage(env) {
    const page = await h.openProgram(env.browser, `file://${env.site}`, 'kelvash');
    const segment = [20, 20, 200, 100];
    await h.drag(page, ...segment);
    await expectSegment(page, 'kelvash', segment, `drag ${segment} from file://`);
    expectNoErrors(page);
}

// The colours on the screen inside the canvas's box, read from a screenshot at the screen's
// own pixels: {white, green, other} counts, and the first other colour seen.
async function screenColours(page) {
    const box = page.box;
    // A pixel inside the border: the box's edge falls inside screen pixels at this scale.
    const image = await page.screenshot({
        encoding: 'base64',
        clip: {x: box.x + 1, y: box.y + 1, width: box.width - 2, height: box.height - 2}
    });
    return page.evaluate(async data => {
        const picture = new Image();
        picture.src = `data:image/png;base64,${data}`;
        await picture.decode();
        const copy = document.createElement('canvas');
        [copy.width, copy.height] = [picture.naturalWidth, picture.naturalHeight];
        const context = copy.getContext('2d');
        context.drawImage(picture, 0, 0);
        const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
        const counts = {width: copy.width, white: 0, green: 0, other: 0, first: null};
        for (let i = 0; i < pixels.length; i += 4) {
            const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
            if (r === 255 && g === 255 && b === 255) {
                ++counts.white;
            } else if (r === 0 && g === 255 && b === 0) {
                ++counts.green;
            } else {
                ++counts.other;
                if (!counts.first) counts.first = [r, g, b];
            }
        }
        return counts;
    }, image);
}

// On a screen of 1.5 pixels per CSS pixel the canvas keeps the program's window size in the
// page (GLUT maps the pointer through its box) and its squares keep sharp edges: the screen
// shows only white and green inside it, no colours smoothed in between.
async function denseScreen(env) {
    const program = 'ostrand';
    const page =
        await h.openProgram(env.browser, env.url, program, undefined, {deviceScaleFactor: 1.5});
    const p = h.PROGRAMS[program];
    check(page.box.width === p.width && page.box.height === p.height,
          `canvas laid out at ${page.box.width} x ${page.box.height}`);
    const segment = [20, 30, 560, 250];
    await h.drag(page, ...segment);
    await expectSegment(page, program, segment, `drag ${segment} at 1.5 pixels a pixel`);
    const colours = await screenColours(page);
    check(colours.width === Math.round(1.5 * (p.width - 2)),
          `the screenshot is ${colours.width} pixels wide, not at 1.5 pixels a pixel`);
    check(colours.green > 0, 'the screen shows no green square');
    check(colours.other === 0, `${colours.other} pixels on the screen are neither white nor ` +
                                   `green, some ${JSON.stringify(colours.first)}`);
    expectNoErrors(page);
}

// What the browser's console shows: each page loads, and a program page draws, with nothing
// logged but what the toolchain cannot be kept from saying (docs/browser.md).
const EXPECTED_CONSOLE = [
    // Emscripten's GL emulation, at every start.
    /^WARNING: using emscripten GL emulation\. This is a collection of limited workarounds, do not expect it to work\.$/,
    /^WARNING: using emscripten GL immediate mode emulation\. This is very limited in what it supports$/,
    // The browser's software GL (SwiftShader), for any WebGL canvas.
    /GL Driver Message \(OpenGL, Performance, GL_CLOSE_PATH_NV, High\): GPU stall due to ReadPixels/,
];

async function quiet(env) {
    for (const name of ['index', 'steps', ...Object.keys(h.PROGRAMS)]) {
        const page = await env.browser.newPage();
        const said = [];
        page.on('console', message => said.push(message.text()));
        page.on('response', response => {
            if (response.status() >= 400) said.push(`HTTP ${response.status()} ${response.url()}`);
        });
        await page.goto(`${env.url}/${name}.html`);
        if (name === 'steps') {
            await page.waitForFunction(() => document.body.dataset.state === 'ready',
                                       {timeout: 20000});
        } else if (name !== 'index') {
            await page.waitForFunction(() => document.getElementById('status').dataset.state ===
                                             'running',
                                       {timeout: 20000});
            page.box = await (await page.$('#canvas')).boundingBox();
            await h.drag(page, 30, 40, 200, 120);
        }
        await h.sleep(1000);
        const unexpected = said.filter(text => !EXPECTED_CONSOLE.some(known => known.test(text)));
        check(unexpected.length === 0, `${name}.html logged: ${unexpected.join(' | ')}`);
        await page.close();
    }
}

const CASES = {
    index,
    growth,
    lost_context: lostContext,
    file_page: filePage,
    dense_screen: denseScreen,
    quiet,
};
for (const program of Object.keys(h.PROGRAMS)) {
    CASES[`pictures_${program}`] = env => pictures(env, program);
    CASES[`wipes_${program}`] = env => wipes(env, program);
    CASES[`storm_${program}`] = env => storm(env, program);
    CASES[`right_press_${program}`] = env => rightPress(env, program);
}

h.runCase('web_test.js', CASES);
