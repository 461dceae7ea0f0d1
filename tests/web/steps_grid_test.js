// steps.html's grid in headless Chromium, read back pixel by pixel: drags of its handles by
// mouse and by finger, past its edge, zooming, the largest curves, a high-density screen, the
// dashed placement's arrows, what fits the first screen of a laptop and a phone, and the
// marks legible without their colours.
//
// usage: node steps_grid_test.js CASE SITE_DIR
// Each case starts its own browser and server and ends them; exit status 0 when it passes.

'use strict';

const h = require('./harness');

const check = h.check;
const same = h.same;
const colourBox = h.colourBox;

// The page's colours for what a test looks for on the grid.
const CHOSEN = h.STEPS_COLOURS.chosen;
const ARROW = h.STEPS_COLOURS.arrow;
const DRAWN = h.STEPS_COLOURS.drawn;
const HANDLE = h.STEPS_COLOURS.handle;
const REFLECTION = h.STEPS_COLOURS.reflection;
const MIDPOINT = h.STEPS_COLOURS.midpoint;

const expectHash = h.expectHash;
const PHONE = h.PHONE;

// Drags a handle from (x, y) by (dx, dy) CSS pixels in a few moves, with the mouse or a
// finger; `during` runs before the release, once the moves have reached the page.
async function dragHandle(page, how, x, y, dx, dy, during) {
    const moves = 4;
    if (how === 'mouse') {
        await page.mouse.move(x, y);
        await page.mouse.down();
        for (let i = 1; i <= moves; ++i)
            await page.mouse.move(x + dx * i / moves, y + dy * i / moves);
        await h.twoFrames(page);
        if (during) await during();
        await page.mouse.up();
    } else {
        await page.touchscreen.touchStart(x, y);
        for (let i = 1; i <= moves; ++i) {
            await page.touchscreen.touchMove(x + dx * i / moves, y + dy * i / moves);
        }
        await h.twoFrames(page);
        if (during) await during();
        await page.touchscreen.touchEnd();
    }
}

// Handles dragged by `how` change the trace while the drag goes on: the line's end and start
// points, the circle's rim point, the ellipse's corner.
async function drags(env, how, viewport) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18', viewport);
    // The end point's handle sits on the last step's chosen pixel.
    await page.keyboard.press('End');
    let box = await colourBox(page, CHOSEN);
    const cell = box.cell;
    let midway = null, drawnMidway = 0;
    await dragHandle(page, how, box.cx, box.cy, 3 * cell, -2 * cell, async () => {
        midway = await h.readStepsTable(page);
        drawnMidway = Number(await page.$eval('#grid', e => e.dataset.drawn));
    });
    // The view stays while the trace changes under it: every point of the new trace is drawn.
    check(midway.count === 14 && same(midway.current.slice(2, 4), ['33', '16']) &&
              drawnMidway === 14,
          `while dragging the end point: ${midway.count} rows, current ${midway.current}, ` +
              `${drawnMidway} squares drawn`);
    let table = await h.readStepsTable(page);
    check(same(table.rows[table.rows.length - 1].slice(2, 4), ['33', '16']),
          `after dragging the end point the last row is ${table.rows[table.rows.length - 1]}`);
    await expectHash(page, '#line=20,10,33,16&k=12', `${how} drag of the end point`);

    await page.keyboard.press('Home');
    box = await colourBox(page, CHOSEN);
    await dragHandle(page, how, box.cx, box.cy, -2 * cell, cell);
    table = await h.readStepsTable(page);
    check(same(table.rows[0].slice(2, 4), ['18', '11']) && table.count === 16,
          `after dragging the start point: ${table.count} rows, first ${table.rows[0]}`);
    await expectHash(page, '#line=18,11,33,16', `${how} drag of the start point`);

    // The circle's start pixel is its rim point here, (0, r) from the centre.
    await page.evaluate(() => { location.hash = '#circle=0,0,0,10'; });
    await page.waitForFunction(() => document.body.dataset.shown === 'circle=0,0,0,10');
    box = await colourBox(page, CHOSEN);
    const circleCell = box.cell;
    await dragHandle(page, how, box.cx, box.cy, 0, 3 * circleCell);
    table = await h.readStepsTable(page);
    check(same(table.rows[0].slice(2, 4), ['0', '13']),
          `after dragging the rim point the first row is ${table.rows[0]}`);
    await expectHash(page, '#circle=0,0,0,13', `${how} drag of the rim point`);

    // The ellipse's corner is rx to the right of its start pixel and ry below the centre.
    await page.evaluate(() => { location.hash = '#ellipse=0,0,8,6'; });
    await page.waitForFunction(() => document.body.dataset.shown === 'ellipse=0,0,8,6');
    box = await colourBox(page, CHOSEN);
    const ellipseCell = box.cell;
    await dragHandle(page, how, box.cx + 8 * ellipseCell, box.cy, -2 * ellipseCell, -ellipseCell);
    table = await h.readStepsTable(page);
    check(same(table.rows[0].slice(2, 4), ['0', '5']) &&
              same(table.rows[table.rows.length - 1].slice(2, 4), ['6', '0']),
          `after dragging the corner: rows ${JSON.stringify(table.rows)}`);
    await expectHash(page, '#ellipse=0,0,6,5', `${how} drag of the corner`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// Zooming keeps the current step where it is on the grid: at k = 90 of a long line, four
// zooms in leave its pixel in view, under the same spot, and four out bring it back.
async function zooms(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=0,0,100,37&k=90');
    const before = await colourBox(page, CHOSEN);
    check(before.count > 0, 'no chosen pixel before zooming');
    let last = before;
    for (const [button, grows] of [['#zoom-in', true], ['#zoom-out', false]]) {
        for (let i = 0; i < 4; ++i) {
            await page.click(button);
            // The click may have scrolled the button into view: the boxes are read at the top.
            await page.evaluate(() => window.scrollTo(0, 0));
            const now = await colourBox(page, CHOSEN);
            check(now.count > 0 && (grows ? now.cell > last.cell : now.cell < last.cell) &&
                      Math.abs(now.cx - before.cx) <= now.cell &&
                      Math.abs(now.cy - before.cy) <= now.cell,
                  `${button} ${i + 1}: the chosen pixel went from ${JSON.stringify(before)} to ` +
                      JSON.stringify(now));
            last = now;
        }
    }
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// The largest curves reach hundreds of thousands of pixels past the grid; a path that size
// costs the accelerated canvas seconds a frame. The page draws only what is in view: no arc
// or ellipse it strokes is larger than twice the canvas, and the curve is still there.
async function hugeCurves(env) {
    for (const fragment of ['ellipse=0,0,32767,32767', 'circle=0,0,32767,0', 'ellipse=0,0,32767,3',
                            'circle=0,0,10,0']) {
        const page = await env.browser.newPage();
        page.errors = [];
        page.on('pageerror', error => page.errors.push(String(error.message || error)));
        await page.setViewport({width: 1280, height: 900});
        await page.evaluateOnNewDocument(() => {
            window.largestArc = 0;
            const proto = CanvasRenderingContext2D.prototype;
            const arc = proto.arc, ellipse = proto.ellipse;
            proto.arc = function(x, y, r, ...rest) {
                window.largestArc = Math.max(window.largestArc, r);
                return arc.call(this, x, y, r, ...rest);
            };
            proto.ellipse = function(x, y, rx, ry, ...rest) {
                window.largestArc = Math.max(window.largestArc, rx, ry);
                return ellipse.call(this, x, y, rx, ry, ...rest);
            };
        });
        await page.goto(`${env.url}/steps.html#${fragment}`);
        await page.waitForFunction(() => document.body.dataset.state === 'ready');
        await page.keyboard.press('ArrowRight');
        await page.keyboard.press('End');
        await page.keyboard.press('ArrowLeft');
        const seen = await page.evaluate(() => {
            const canvas = document.getElementById('grid');
            const data =
                canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            // The ideal curve: dark grey, blended with what is under it at its edges.
            let ideal = 0;
            for (let i = 0; i < data.length; i += 4) {
                if (data[i] < 120 && Math.abs(data[i] - data[i + 1]) < 8 &&
                    Math.abs(data[i + 1] - data[i + 2]) < 8) {
                    ++ideal;
                }
            }
            return {largest: window.largestArc, size: Math.max(canvas.width, canvas.height), ideal};
        });
        check(seen.largest <= 2 * seen.size && seen.ideal > 20,
              `${fragment}: the largest arc stroked has radius ${seen.largest} on a canvas of ` +
                  `${seen.size}; ${seen.ideal} pixels of the curve`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    }
}

// The grid and the step's sentence both fit the first screen of a laptop and of a phone,
// for a short sentence and for the longest ones.
async function firstScreen(env) {
    const screens = [['1366 x 768', {width: 1366, height: 768}], ['390 x 844', PHONE]];
    const cases = [
        'line=20,10,30,18&k=3', 'ellipse=0,0,8,6', 'line=20,10,30,18&dashed&k=3',
        'ellipse=0,0,10,1&k=13'
    ];
    for (const [name, viewport] of screens) {
        await h.everyRow(cases, async fragment => {
            const page = await h.openSteps(env.browser, env.url, fragment, viewport);
            const seen = await page.evaluate(() => {
                const box = id => document.getElementById(id).getBoundingClientRect();
                return {
                    grid: [box('grid').top, box('grid').bottom],
                    sentence: [box('sentence').top, box('sentence').bottom],
                    text: document.getElementById('sentence').textContent,
                    innerHeight,
                    scrollY
                };
            });
            check(seen.scrollY === 0 && seen.grid[1] - seen.grid[0] >= 200 &&
                      seen.grid[1] <= seen.sentence[0] && seen.sentence[1] <= seen.innerHeight,
                  `${name}, ${fragment}: ${JSON.stringify(seen)}`);
            await page.close();
        });
    }
}

const contrast = h.contrast;

// The legend names every mark the grid draws.
const LEGEND_WORDS = [
    'drawn so far', 'drawn later', 'hole', 'other candidate', 'S marks', 'D the diagonal',
    'midpoint', 'reflections', 'arrow', '×', 'ideal'
];

// The grid can be read without its colours: the chosen pixel has a shape of its own (a
// hole in its middle, which no other square has), the candidates' letters are clear of the
// midpoint's dot, every coordinate label is text of at least 4.5:1 against the white grid,
// whole inside the canvas and clear of the others, and the legend names every mark.
async function legible(env) {
    const page = await env.browser.newPage();
    await page.setViewport({width: 1280, height: 900});
    await page.evaluateOnNewDocument(() => {
        window.labels = [];
        window.dots = [];
        const arc = CanvasRenderingContext2D.prototype.arc;
        CanvasRenderingContext2D.prototype.arc = function(x, y, r, ...rest) {
            if (this.canvas.id === 'grid') window.dots.push({x, y, r, colour: this.fillStyle});
            return arc.call(this, x, y, r, ...rest);
        };
        const fillText = CanvasRenderingContext2D.prototype.fillText;
        CanvasRenderingContext2D.prototype.fillText = function(text, x, y, ...rest) {
            if (this.canvas.id === 'grid') {
                const m = this.measureText(text);
                window.labels.push({
                    text,
                    colour: this.fillStyle,
                    left: x - m.actualBoundingBoxLeft,
                    right: x + m.actualBoundingBoxRight,
                    top: y - m.actualBoundingBoxAscent,
                    bottom: y + m.actualBoundingBoxDescent
                });
            }
            return fillText.call(this, text, x, y, ...rest);
        };
    });
    await page.goto(`${env.url}/steps.html`);
    await page.waitForFunction(() => document.body.dataset.state === 'ready');
    const legend = await page.$eval('.legend', e => e.textContent.replace(/\s+/g, ' '));
    const missing = LEGEND_WORDS.filter(word => !legend.includes(word));
    check(missing.length === 0, `the legend says nothing of ${missing.join(', ')}: "${legend}"`);
    const cases = ['line=20,10,30,18&k=3', 'line=0,0,100,37&k=50', 'ellipse=0,0,8,6&k=2'];
    for (const fragment of cases) {
        await page.goto(`${env.url}/steps.html#${fragment}`);
        await page.waitForFunction(() => document.body.dataset.state === 'ready');
        await page.evaluate(() => {
            window.labels = [];
            window.dots = [];
        });
        await page.keyboard.press('ArrowRight');
        const chosen = await colourBox(page, CHOSEN);
        const seen = await page.evaluate(([x, y, cell]) => {
            const canvas = document.getElementById('grid');
            const box = canvas.getBoundingClientRect();
            const scale = canvas.width / box.width;
            // Above and below the middle: the ideal line may pass through the middle itself.
            const middle = [-1, 1].map(
                side => Array.from(
                    canvas.getContext('2d')
                        .getImageData(Math.floor((x - box.left) * scale),
                                      Math.floor((y - box.top + side * cell / 8) * scale), 1, 1)
                        .data.slice(0, 3)));
            return {
                middle,
                labels: window.labels,
                dots: window.dots,
                width: canvas.width,
                height: canvas.height
            };
        }, [chosen.cx, chosen.cy, chosen.cell]);
        check(chosen.count > 0 && seen.middle.some(p => same(p, [255, 255, 255])),
              `${fragment}: the chosen pixel's middle is ${JSON.stringify(seen.middle)}`);
        // The candidates' letters clear of the midpoint's dot (a cell too small has none).
        const letters = seen.labels.filter(l => l.text === 'S' || l.text === 'D');
        const rgb = hex => [1, 3, 5].map(i => parseInt(hex.slice(i, i + 2), 16));
        const midpoints = seen.dots.filter(d => same(rgb(d.colour), MIDPOINT));
        check(fragment.startsWith('line=0,0,100') ||
                  (letters.length === 2 && midpoints.length === 1),
              `${fragment}: letters ${JSON.stringify(letters)}, midpoints ${
                  JSON.stringify(midpoints)}`);
        for (const l of letters) {
            for (const d of midpoints) {
                check(l.right <= d.x - d.r || l.left >= d.x + d.r || l.bottom <= d.y - d.r ||
                          l.top >= d.y + d.r,
                      `${fragment}: the midpoint's dot covers "${l.text}": ${
                          JSON.stringify([l, d])}`);
            }
        }
        const numbers = seen.labels.filter(l => /^-?[0-9]+$/.test(l.text));
        check(numbers.length > 4, `${fragment}: ${numbers.length} coordinate labels`);
        for (const l of seen.labels) {
            const rgb = [1, 3, 5].map(i => parseInt(l.colour.slice(i, i + 2), 16));
            check(contrast(rgb, [255, 255, 255]) >= 4.5,
                  `${fragment}: label "${l.text}" in ${l.colour}, ` +
                      `${contrast(rgb, [255, 255, 255]).toFixed(2)}:1`);
        }
        for (const [i, a] of numbers.entries()) {
            check(
                a.left >= 0 && a.top >= 0 && a.right <= seen.width && a.bottom <= seen.height,
                `${fragment}: label "${a.text}" is cut by the canvas's edge: ${JSON.stringify(a)}`);
            for (const b of numbers.slice(i + 1)) {
                const apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                              b.bottom <= a.top;
                check(apart, `${fragment}: labels "${a.text}" and "${b.text}" overlap`);
            }
        }
    }
}

// Each mark that carries meaning, against what it is drawn on: [address, the key that
// reaches the step, the mark, what it lies on]. The textbook line's k = 3 has a crossing 0.2
// of a cell from the chosen pixel's centre, the midpoint on its edge and the offset's measure
// across it.
const MARKS_SEEN = [
    ['line=20,10,30,18&k=2', 'ArrowRight', 'chosen', 'background'],
    ['line=20,10,30,18&k=2', 'ArrowRight', 'later', 'background'],
    ['line=20,10,30,18&k=2', 'ArrowRight', 'drawn', 'background'],
    ['line=20,10,30,18&k=2', 'ArrowRight', 'candidate', 'background'],
    ['line=20,10,30,18&k=2', 'ArrowRight', 'crossing', 'chosen'],
    ['line=20,10,30,18&k=2', 'ArrowRight', 'midpoint', 'chosen'],
    ['line=20,10,30,18&k=2', 'ArrowRight', 'offset', 'chosen'],
    ['circle=0,0,10,0&k=2', 'ArrowRight', 'reflection', 'background'],
];
// How far round a mark's pixel, in device pixels, what it is drawn on is looked for.
const MARK_REACH = 4;

// A mark carries meaning only where it can be seen: at 3:1 against what it is drawn on, as
// WCAG asks of graphics, or with an outline that is. Read off the grid's pixels: every pixel
// of the mark's colour with a pixel of the colour under it within reach has, between the
// two, a pixel at 3:1 or more against that colour (an outline), unless the mark's own colour
// is at 3:1 against it.
async function markContrast(env) {
    const colours = h.STEPS_COLOURS;
    await h.everyRow(MARKS_SEEN, async ([fragment, key, mark, surface]) => {
        const page = await h.openSteps(env.browser, env.url, fragment);
        await page.keyboard.press(key);
        const own = contrast(colours[mark], colours[surface]);
        const seen = await page.evaluate((m, s, reach, contrastText) => {
            const contrastOf = new Function(`return ${contrastText}`)();
            const canvas = document.getElementById('grid');
            const {width, height} = canvas;
            const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
            const colour = (x, y) => [...data.slice(4 * (y * width + x), 4 * (y * width + x) + 3)];
            const is = (x, y, c) => {
                const i = 4 * (y * width + x);
                return data[i] === c[0] && data[i + 1] === c[1] && data[i + 2] === c[2];
            };
            let pixels = 0, bare = 0, example = null;
            for (let y = 0; y < height; ++y) {
                for (let x = 0; x < width; ++x) {
                    if (!is(x, y, m)) continue;
                    ++pixels;
                    let open = false;
                    for (let dy = -reach; dy <= reach && !open; ++dy) {
                        for (let dx = -reach; dx <= reach && !open; ++dx) {
                            const qx = x + dx, qy = y + dy;
                            if (qx < 0 || qy < 0 || qx >= width || qy >= height) continue;
                            if (!is(qx, qy, s)) continue;
                            const steps = Math.max(Math.abs(dx), Math.abs(dy));
                            let outlined = false;
                            for (let i = 1; i < steps && !outlined; ++i) {
                                const between = colour(x + Math.round(dx * i / steps),
                                                       y + Math.round(dy * i / steps));
                                outlined = contrastOf(between, s) >= 3;
                            }
                            if (!outlined) {
                                open = true;
                                example = example || {at: [x, y], surface: [qx, qy]};
                            }
                        }
                    }
                    if (open) ++bare;
                }
            }
            return {pixels, bare, example};
        }, colours[mark], colours[surface], MARK_REACH, contrast.toString());
        check(seen.pixels > 0, `${fragment}: no pixel of the ${mark} colour on the grid`);
        check(own >= 3 || seen.bare === 0,
              `${fragment}: the ${mark} mark is ${own.toFixed(2)}:1 against the ${surface} ` +
                  `colour under it, and ${seen.bare} of its ${seen.pixels} pixels have no ` +
                  `outline between them and it (${JSON.stringify(seen.example)})`);
        check(page.errors.length === 0, `${fragment}: errors ${page.errors.join(' | ')}`);
        await page.close();
    });
}

// A handle dragged past the grid's edge stays in view: the line's end point dragged far
// beyond the right edge moves right, and its ring is on the grid, at the edge.
async function dragOff(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18');
    await page.keyboard.press('End');
    const box = await colourBox(page, CHOSEN);
    const grid = await (await page.$('#grid')).boundingBox();
    await dragHandle(page, 'mouse', box.cx, box.cy, grid.x + grid.width + 150 - box.cx, 0);
    await page.waitForFunction(() => location.hash !== '#line=20,10,30,18&k=9', {timeout: 5000})
        .catch(() => {});
    const hash = await page.evaluate(() => location.hash);
    const x2 = Number(hash.split('=')[1].split(',')[2]);
    const ring = await colourBox(page, HANDLE);
    check(x2 > 30 && ring.x1 <= grid.x + grid.width && ring.x1 > grid.x + grid.width - 2 * box.cell,
          `dragged off the grid: the address ${hash}, the handles' rings end at ${ring.x1}, ` +
              `the grid at ${grid.x + grid.width}`);
    check(page.errors.length === 0, `errors: ${page.errors.join(' | ')}`);
}

// A phone: 390 CSS pixels wide with nothing to scroll sideways, the table's columns all in
// its box, for every shape; the handles answer a finger (drags).
async function phone(env) {
    for (const fragment of ['line=20,10,30,18', 'line=20,10,30,18&dashed', 'circle=0,0,10,0',
                            'ellipse=0,0,8,6', 'line=-32768,-32768,32767,32767']) {
        const page = await h.openSteps(env.browser, env.url, fragment, PHONE);
        const size = await page.evaluate(
            () => ({
                innerWidth,
                scrollWidth: document.scrollingElement.scrollWidth,
                grid: document.getElementById('grid').getBoundingClientRect().right,
                table: document.getElementById('steps').offsetWidth,
                tableBox: document.getElementById('table-scroll').clientWidth,
            }));
        check(size.innerWidth === 390, `${fragment}: laid out ${size.innerWidth} px wide`);
        check(size.scrollWidth <= size.innerWidth && size.grid <= size.innerWidth,
              `${fragment}: scrolls sideways: ${JSON.stringify(size)}`);
        // Every column of the table in its box, "next p" too.
        check(size.table <= size.tableBox,
              `${fragment}: the table is cut off: ${JSON.stringify(size)}`);
        await page.close();
    }
    await drags(env, 'touch', PHONE);
}

// At 1.5 device pixels per CSS pixel the grid's squares stay sharp: a backing store of the
// canvas's CSS size times the ratio, and on screen every pixel across a row of squares is one
// of the page's colours, each square as wide as the next.
async function crisp(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=10,10,17,10',
                                   {width: 1001, height: 900, deviceScaleFactor: 1.5});
    const layout = await page.evaluate(() => {
        const canvas = document.getElementById('grid');
        const box = canvas.getBoundingClientRect();
        return {width: canvas.width, height: canvas.height, css: [box.width, box.height]};
    });
    check(Math.abs(layout.width - layout.css[0] * 1.5) < 0.01 &&
              Math.abs(layout.height - layout.css[1] * 1.5) < 0.01,
          `backing store ${layout.width} x ${layout.height} for ${layout.css} CSS pixels`);
    // The run's squares at x = 10..16; the chosen one (the first) gives the row.
    const chosen = await colourBox(page, CHOSEN);
    const shot = await page.screenshot({encoding: 'base64'});
    const scan = await page.evaluate(async (png, box) => {
        const image = new Image();
        image.src = `data:image/png;base64,${png}`;
        await image.decode();
        const copy = document.createElement('canvas');
        copy.width = image.naturalWidth;
        copy.height = image.naturalHeight;
        const g = copy.getContext('2d');
        g.drawImage(image, 0, 0);
        const ratio = devicePixelRatio;
        const cell = box.width * ratio + 2;
        // A screen row a sixth of a cell below the squares' top: clear of the ideal line,
        // the handles and the labels. From the chosen square's left edge to the end of the
        // sixth square after it.
        const y = Math.round(box.y0 * ratio + cell / 6);
        const x0 = Math.round(box.x0 * ratio) - 1, x1 = Math.round(x0 + 7 * cell);
        const data = g.getImageData(x0, y, x1 - x0, 1).data;
        const pixels = [];
        for (let i = 0; i < data.length; i += 4)
            pixels.push(`${data[i]},${data[i + 1]},${data[i + 2]}`);
        return pixels;
    }, shot, chosen);
    const named = names => names.map(name => h.STEPS_COLOURS[name].join(','));
    const squareColours = named(['later', 'laterEdge', 'drawn', 'chosen']);
    const palette = new Set([...named(['background', 'gridLine']), ...squareColours]);
    const strange = [...new Set(scan.filter(p => !palette.has(p)))];
    check(strange.length === 0, `blended colours across the squares: ${strange.join(' ')}`);
    // Runs of square colour along the row: all of one width.
    const runs = [];
    let run = 0;
    for (const p of [...scan, 'end']) {
        if (squareColours.includes(p)) {
            ++run;
        } else if (run) {
            runs.push(run);
            run = 0;
        }
    }
    check(runs.length === 7 && runs.every(r => r === runs[0]), `square widths ${runs}`);
}

// The columns of the grid where a colour lies, in CSS pixels from the page's left, with
// the number of its pixels in each between page rows y0 and y1. Pixels within `near` of the
// colour in every channel count: the edges of a shape blend with what is under them.
function colourColumns(page, colour, y0, y1, near) {
    return page.evaluate(([r, g, b], y0, y1, near) => {
        const canvas = document.getElementById('grid');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const box = canvas.getBoundingClientRect();
        const scale = box.width / canvas.width;
        const counts = new Map();
        for (let i = 0; i < data.length; i += 4) {
            const x = (i / 4) % canvas.width, y = Math.floor(i / 4 / canvas.width);
            const pageY = box.top + (y + 0.5) * scale;
            if (pageY < y0 || pageY > y1) continue;
            if (Math.abs(data[i] - r) > near || Math.abs(data[i + 1] - g) > near ||
                Math.abs(data[i + 2] - b) > near) {
                continue;
            }
            counts.set(x, (counts.get(x) || 0) + 1);
        }
        return [...counts].map(([x, count]) => [box.left + (x + 0.5) * scale, count]);
    }, colour, y0, y1, near);
}

// The dashed switch shows where the loop points go: arrows on the grid, each from the
// plain position to the drawn square with its head there, and the "x drawn" column; all
// gone again when it is off.
async function dashed(env) {
    const page = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&k=3');
    const arrows = async () => (await colourBox(page, ARROW)).count;
    check(await arrows() === 0, 'arrows on a plain line');
    await page.click('#dashed');
    let table = await h.readStepsTable(page);
    check(table.headings.includes('x drawn') &&
              same(table.current.slice(0, 5), ['3', '14', '24', '13', '174']),
          `dashed: headings ${table.headings}, current ${table.current}`);
    check(await arrows() > 0, 'no arrows on a dashed line');
    check(await page.$eval('#dashed', e => e.getAttribute('aria-pressed')) === 'true',
          'the switch does not say it is on');

    // At k = 1 the loop point (22, 12) is drawn at x = 72, off the grid as the page opens:
    // the grid says where, at its edge.
    const told =
        await h.openStepsRecordingTexts(env.browser, env.url, 'line=20,10,30,18&dashed&k=1');
    const said = (await h.gridTexts(told)).map(t => t.text).filter(t => t.startsWith('drawn'));
    check(same(said, ['drawn at x = 72 \u2192']), `the grid's edge says ${JSON.stringify(said)}`);
    await told.close();

    // At k = 1 the loop point (22, 12) is drawn at x = 72: zoomed out until that square is
    // in view, the arrow's head (its tallest columns, in device pixels: two a CSS pixel
    // here, so the head stands clear of the line) is on it, 50 cells right of the chosen
    // pixel where the loop put it.
    const wide = await h.openSteps(env.browser, env.url, 'line=20,10,30,18&dashed&k=1',
                                   {width: 1280, height: 900, deviceScaleFactor: 2});
    for (let i = 0; i < 8; ++i) {
        if (Number(await wide.$eval('#grid', e => e.dataset.drawn)) >= 3) break;
        await wide.click('#zoom-out');
    }
    table = await h.readStepsTable(wide);
    check(same(table.current.slice(0, 5), ['1', '2', '22', '12', '72']),
          `dashed k = 1: current ${table.current}`);
    const chosen = await colourBox(wide, CHOSEN);
    const drawn = await colourBox(wide, DRAWN);
    // The drawn squares are (20, 10), (21, 11) and (72, 12): the last is the rightmost.
    const drawnCentre = drawn.x1 - chosen.width / 2;
    const cell = chosen.cell;
    // Right of the chosen pixel: the ideal line's blended edges there are grey too.
    const columns =
        (await colourColumns(wide, ARROW, chosen.cy - cell / 2, chosen.cy + cell / 2, 40))
            .filter(([x]) => x > chosen.cx + cell);
    const tallest = Math.max(...columns.map(([, count]) => count));
    const head = columns.filter(([, count]) => count >= tallest - 1).map(([x]) => x);
    check(Math.abs(drawnCentre - chosen.cx - 50 * cell) < cell && tallest >= 7 &&
              head.every(x => Math.abs(x - drawnCentre) < cell),
          `the arrow's head at x = ${head} (${tallest} pixels tall), the drawn square's ` +
              `centre at ${drawnCentre}, the chosen pixel's at ${chosen.cx}, cells ${cell}`);
    // The square the step drew is marked too, outlined, where nothing else is.
    const marked = await colourBox(wide, REFLECTION);
    check(marked.count > 0 && Math.abs(marked.cx - drawnCentre) < cell / 2 &&
              Math.abs(marked.cy - chosen.cy) < cell / 2,
          `the drawn square's mark at ${JSON.stringify(marked)}, the square at ${drawnCentre}`);
    check(wide.errors.length === 0, `errors: ${wide.errors.join(' | ')}`);
    await wide.close();

    await page.click('#dashed');
    table = await h.readStepsTable(page);
    check(!table.headings.includes('x drawn') && await arrows() === 0, 'dashed did not go off');
}

const CASES = {
    drag_mouse: env => drags(env, 'mouse'),
    drag_off: dragOff,
    phone,
    zoom: zooms,
    huge_curves: hugeCurves,
    first_screen: firstScreen,
    crisp,
    dashed,
    legible,
    mark_contrast: markContrast,
};

h.runCase('steps_grid_test.js', CASES);
