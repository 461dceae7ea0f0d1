// steps.html: the page around the trace. Every number it shows comes from the C++ module
// (steps_module.js, from web/steps_module.cpp), which runs the rasterisers' own loops; this
// file only lays the trace out: the grid, the table, the controls and the address.

(function () {
'use strict';

const LOWEST = -32768;
const HIGHEST = 32767;

// The shapes: their drawing call, its arguments' names, the case each opens with.
const SHAPES = {
    line: {call: 'drawLine', names: ['x1', 'y1', 'x2', 'y2'], defaults: [20, 10, 30, 18]},
    circle: {call: 'drawCircle', names: ['xc', 'yc', 'xr', 'yr'], defaults: [0, 0, 10, 0]},
    ellipse: {call: 'drawEllipse', names: ['xc', 'yc', 'xe', 'ye'], defaults: [0, 0, 8, 6]},
};
// The textbook line: what an empty or a malformed address opens.
const DEFAULT_CASE = {shape: 'line', args: SHAPES.line.defaults, dashed: false, k: null};

// The module's numbering of walks and step kinds (raster/trace.h; steps_module.cpp asserts it).
const WALK_NOTHING = 0, WALK_COLUMN = 1, WALK_ROW = 2, WALK_X_MAJOR = 3, WALK_Y_MAJOR = 4,
      WALK_CIRCLE = 5, WALK_ELLIPSE = 6;
const STEP_START = 0, STEP_STRAIGHT = 1, STEP_DIAGONAL = 2;
const PLACEMENT_DASHED = 1;
// The ints the module keeps per step, in its order (steps_module.cpp's Field).
const F_KIND = 0, F_REGION = 1, F_K = 2, F_AT_X = 3, F_AT_Y = 4, F_STRAIGHT_X = 5,
      F_STRAIGHT_Y = 6, F_DIAGONAL_X = 7, F_DIAGONAL_Y = 8, F_POINT_COUNT = 9,
      F_FIRST_POINT = 10;
const SETUP_FIELDS = 13;

const COLOURS = {
    background: '#ffffff', gridLine: '#d9d9d9', label: '#777777', later: '#cfe9d2',
    drawn: '#2e9e44', chosen: '#ff8c00', reflection: '#b35c00', candidate: '#1565c0',
    candidateLabel: '#0d3c75', midpoint: '#c62828', ideal: '#222222', handle: '#6a1b9a', notDrawn: '#c62828', plain: '#888888', arrow: '#555555',
};
// Cell sizes in CSS pixels: the grid fits a case up to the largest, and when it cannot fit
// it at the smallest it follows the current step at the default.
const MAX_CELL = 48, MIN_FIT_CELL = 4, FOLLOW_CELL = 16, MIN_CELL = 2;
const OVERSCAN_ROWS = 12;
// Chromium throttles a page that changes its address more often than about 20 times a
// second; a drag or fast play changes it at most this often.
const ADDRESS_INTERVAL_MS = 120;

const $ = id => document.getElementById(id);
const canvas = $('grid');
const context = canvas.getContext('2d');
const scroller = $('table-scroll');
const table = $('steps');
const tbody = table.tBodies[0];
const inputs = Array.from(document.querySelectorAll('#arguments input'));

let module = null;
// The case shown, its trace as read from the module, the current row and the grid's view.
let shown = {shape: DEFAULT_CASE.shape, args: DEFAULT_CASE.args, dashed: false};
const lastArgs = {line: SHAPES.line.defaults, circle: SHAPES.circle.defaults,
                  ellipse: SHAPES.ellipse.defaults};
let trace = null;
let current = 0;
const view = {cx: 0, cy: 0, cell: 16};
let rowHeight = 28;
let tableDrawn = {first: -1, last: -1, current: -1, version: -1};
let traceVersion = 0;

// ---- the trace, from the module ----------------------------------------------------------

// Views over the module's heap; made afresh whenever the heap has grown since.
function heapViews(t) {
    const buffer = module.HEAP32.buffer;
    if (t.buffer !== buffer) {
        t.buffer = buffer;
        t.fields = new Int32Array(buffer, module._stepsFields(), t.count * t.fieldCount);
        t.values = new Float64Array(buffer, module._stepsValues(), 2 * t.count);
        t.points = new Int32Array(buffer, module._stepsPoints(), 2 * t.pointCount);
    }
    return t;
}

function runTrace(c) {
    const [a, b, d, e] = c.args;
    if (c.shape === 'line') module._stepsTraceLine(a, b, d, e, c.dashed ? 1 : 0);
    else if (c.shape === 'circle') module._stepsTraceCircle(a, b, d, e);
    else module._stepsTraceEllipse(a, b, d, e);
    const s = Array.from(new Int32Array(module.HEAP32.buffer, module._stepsSetup(), SETUP_FIELDS));
    const t = {
        walk: s[0], placement: s[1], from: {x: s[2], y: s[3]}, to: {x: s[4], y: s[5]},
        dMajor: s[6], dMinor: s[7], radius: s[8], rx: s[9], ry: s[10], count: s[11],
        pointCount: s[12], fieldCount: module._stepsFieldCount(), buffer: null,
        headings: module.UTF8ToString(module._stepsHeadings()).split('\t'),
    };
    t.curve = t.walk === WALK_CIRCLE || t.walk === WALK_ELLIPSE;
    // Curve positions are offsets from the centre.
    t.origin = t.curve ? t.from : {x: 0, y: 0};
    heapViews(t);
    t.firstK = t.count && t.fields[F_KIND] === STEP_START ? 1 : 0;
    ++traceVersion;
    return t;
}

function field(i, f) { return heapViews(trace).fields[i * trace.fieldCount + f]; }
function rowCells(i) { return module.UTF8ToString(module._stepsRow(i)).split('\t'); }
function sentence(i) { return module.UTF8ToString(module._stepsSentence(i)); }
function isDecided(i) {
    const kind = field(i, F_KIND);
    return kind === STEP_STRAIGHT || kind === STEP_DIAGONAL;
}

// The row index of table k N, or -1 when the trace has none.
function rowOfK(k) {
    const i = k + trace.firstK;
    return i >= 0 && i < trace.count ? i : -1;
}

// ---- the address ---------------------------------------------------------------------------

function formatCase(c, k) {
    let text = `${c.shape}=${c.args.join(',')}`;
    if (c.dashed) text += '&dashed';
    if (k !== null && k !== undefined && k >= 0) text += `&k=${k}`;
    return text;
}

// {case} or {error} for an address's fragment (without '#'); an empty one is the default.
function parseCase(fragment) {
    if (fragment === '') return {case: {...DEFAULT_CASE}};
    const parts = fragment.split('&');
    const head = /^([a-z]+)=(.*)$/.exec(parts[0]);
    if (!head) return {error: 'it names no shape'};
    const shape = head[1];
    if (!Object.prototype.hasOwnProperty.call(SHAPES, shape)) {
        return {error: `“${shape}” is not a shape this page knows`};
    }
    const words = head[2].split(',');
    if (words.length !== 4) return {error: `${shape} takes 4 numbers, not ${words.length}`};
    const args = [];
    for (const word of words) {
        if (!/^-?[0-9]+$/.test(word)) return {error: `“${word}” is not a whole number`};
        const value = Number(word);
        if (value < LOWEST || value > HIGHEST) {
            return {error: `${word} is outside ${LOWEST}..${HIGHEST}`};
        }
        args.push(value);
    }
    const c = {shape, args, dashed: false, k: null};
    for (const part of parts.slice(1)) {
        if (part === 'dashed' && shape === 'line' && !c.dashed) {
            c.dashed = true;
        } else if (/^k=[0-9]+$/.test(part) && c.k === null) {
            c.k = Number(part.slice(2));
        } else {
            return {error: `“${part}” is not understood here`};
        }
    }
    return {case: c};
}

let addressTimer = null;
let addressWritten = 0;
let addressShown = null;

// The k the address gives for the current row: none for the first row (the start, or a
// run's k = 0), so a case's plain address opens it at its beginning.
function currentK() {
    return trace && current > 0 ? field(current, F_K) : null;
}

// The address follows the page, at most every ADDRESS_INTERVAL_MS.
function updateAddress() {
    const write = () => {
        addressTimer = null;
        // An address set since the last write is the user's, and its hashchange is on the
        // way: it wins.
        if (addressShown !== null && location.hash.slice(1) !== addressShown) return;
        addressWritten = performance.now();
        const fragment = formatCase(shown, currentK());
        addressShown = fragment;
        if (location.hash.slice(1) !== fragment) history.replaceState(null, '', `#${fragment}`);
    };
    if (addressTimer !== null) return;
    const wait = addressWritten + ADDRESS_INTERVAL_MS - performance.now();
    if (wait <= 0) write();
    else addressTimer = setTimeout(write, wait);
}

function showNote(text) {
    const note = $('note');
    note.hidden = !text;
    note.textContent = text || '';
}

// Opens the case the address names, or the default one with a note.
function openAddress() {
    let fragment = location.hash.replace(/^#/, '');
    try {
        fragment = decodeURIComponent(fragment);
    } catch (error) {
        // Left as it came: the parser refuses what is not plain digits and commas.
    }
    if (fragment === addressShown) return;
    addressShown = location.hash.slice(1);
    const parsed = parseCase(fragment);
    if (parsed.error) {
        showNote(`The address “#${fragment}” is not a case this page can show (${parsed.error}); ` +
                 'here is the textbook line instead.');
        openCase({...DEFAULT_CASE}, 0, true);
        return;
    }
    const c = parsed.case;
    const found = openCase(c, 0, true, c.k);
    showNote(found ? '' : `This trace has no step k = ${c.k}; it opens at its first row.`);
    document.body.dataset.shown = formatCase(shown, currentK());
}

// ---- the case ------------------------------------------------------------------------------

// Shows case c at row `row` (kept within the trace), or at the row of table k `k` when
// given and there is one; fit says to fit the grid to it. Answers whether such a k was found.
function openCase(c, row, fit, k = null) {
    stopPlaying();
    shown = {shape: c.shape, args: c.args.slice(), dashed: c.shape === 'line' && c.dashed};
    lastArgs[c.shape] = shown.args.slice();
    trace = runTrace(shown);
    const kRow = k === null ? -1 : rowOfK(k);
    current = kRow >= 0 ? kRow : Math.max(0, Math.min(row, trace.count - 1));
    showControls();
    showHeadings();
    showRules();
    if (fit) fitView();
    showStep(fit && kRow >= 0);
    updateAddress();
    return k === null || kRow >= 0;
}

// The same shape with new arguments, at the same row (at the last row, at the new last one).
function changeArgs(args, fit) {
    const atEnd = trace.count > 1 && current === trace.count - 1;
    openCase({...shown, args}, atEnd ? Infinity : current, fit);
}

function showControls() {
    const s = SHAPES[shown.shape];
    for (const button of document.querySelectorAll('[data-shape]')) {
        button.setAttribute('aria-pressed', String(button.dataset.shape === shown.shape));
    }
    const dashed = $('dashed');
    dashed.disabled = shown.shape !== 'line';
    dashed.setAttribute('aria-pressed', String(shown.dashed));
    dashed.textContent = `Dashed placement (kelvash): ${shown.dashed ? 'on' : 'off'}`;
    $('call').textContent = `${s.call}(${s.names.join(', ')}${shown.shape === 'line' ?
        `, ${shown.dashed ? 'DASHED' : 'PLAIN'}` : ''})`;
    inputs.forEach((input, i) => {
        input.previousElementSibling.textContent = s.names[i];
        input.setAttribute('aria-label', `${s.names[i]}, an argument of ${s.call}`);
        if (document.activeElement !== input || Number(input.value) !== shown.args[i]) {
            input.value = shown.args[i];
        }
    });
}

// The edge rules that apply to this trace, each with its sentence; read off the trace.
function showRules() {
    const t = trace;
    const rules = [];
    const [, , c, d] = shown.args;
    if (t.walk === WALK_NOTHING) {
        rules.push(['nothing', 'The two end points coincide: drawLine draws nothing at all, so ' +
                    'the table has no rows.']);
    }
    if (t.walk === WALK_ROW || t.walk === WALK_COLUMN) {
        rules.push(['run-end', `A run along a ${t.walk === WALK_ROW ? 'row' : 'column'} needs ` +
                    `no decision and stops one point short: the end point (${c}, ${d}) is not ` +
                    'drawn (marked ×).']);
    }
    if (t.walk === WALK_Y_MAJOR && t.dMajor === t.dMinor) {
        rules.push(['tie-45', `At 45° (dx = dy = ${t.dMajor}) neither axis is longer; the tie ` +
                    'goes to y, so the loop steps along y.']);
    }
    if (shown.shape === 'line' && shown.dashed) {
        rules.push(['dashed', t.walk === WALK_ROW || t.walk === WALK_COLUMN || !t.count ?
            'Dashed placement (kelvash) moves only the loop points of a slanted line: runs ' +
            'along a row or a column stay where they are.' :
            'Dashed placement (kelvash): the loop point of step k is drawn 50·k units further ' +
            'right than the loop put it (the arrows go from the plain position, outlined, to ' +
            'the drawn one); the start point stays put.']);
    }
    let zero = false, closing = false, pastDiagonal = false;
    for (let i = 0; i < t.count; ++i) {
        if (isDecided(i) && heapViews(t).values[2 * i] === 0) zero = true;
        if (field(i, F_REGION) === 3) closing = true;
        if (t.walk === WALK_CIRCLE && isDecided(i) && field(i, F_POINT_COUNT) === 0) {
            pastDiagonal = true;
        }
    }
    if (zero && shown.shape === 'line') {
        rules.push(['tie-p', 'Some step meets p = 0, the ideal line exactly through the ' +
                    'midpoint: the tie takes the diagonal step.']);
    }
    if (closing) {
        rules.push(['closing-run', `Region 2 ended short of (rx, 0) = (${t.rx}, 0): the ` +
                    'closing run draws the rest of the row with no decision.']);
    }
    if (pastDiagonal) {
        rules.push(['past-diagonal', 'The last step went past the diagonal to a point that ' +
                    'mirrors one drawn already: it draws nothing, and the octant ends there.']);
    }
    if (t.walk === WALK_CIRCLE) {
        rules.push(['circle-radius', `The radius is the whole number nearest the distance ` +
                    `from the centre to (${c}, ${d}): r = ${t.radius}. Only the first octant ` +
                    'is walked; each step draws its point with its reflections.']);
    }
    const list = $('rules');
    list.textContent = '';
    for (const [name, text] of rules) {
        const item = document.createElement('li');
        item.dataset.rule = name;
        item.textContent = text;
        list.appendChild(item);
    }
}

// ---- stepping and playing ------------------------------------------------------------------

function select(row) {
    if (!trace.count) return;
    current = Math.max(0, Math.min(row, trace.count - 1));
    showStep(true);
    updateAddress();
}

function step(delta) { select(current + delta); }

let playing = false;
let playClock = 0;
let playCarry = 0;

function speed() {
    const value = Number($('speed').value);
    return value > 0 && Number.isFinite(value) ? Math.min(value, 100000) : 4;
}

function setPlaying(on) {
    playing = on && trace.count > 1;
    const button = $('play');
    button.textContent = playing ? 'Pause' : 'Play';
    if (playing) {
        if (current >= trace.count - 1) select(0);
        playClock = performance.now();
        playCarry = 0;
        requestAnimationFrame(playFrame);
    }
}

function stopPlaying() { if (playing) setPlaying(false); }

function playFrame(now) {
    if (!playing) return;
    playCarry += (now - playClock) * speed() / 1000;
    playClock = now;
    const steps = Math.floor(playCarry);
    if (steps > 0) {
        playCarry -= steps;
        select(Math.min(current + steps, trace.count - 1));
    }
    if (current >= trace.count - 1) {
        setPlaying(false);
        return;
    }
    requestAnimationFrame(playFrame);
}

// The current step everywhere: text, table, grid.
function showStep(follow) {
    const t = trace;
    const sentenceLine = $('sentence');
    if (!t.count) {
        $('position').textContent = 'No steps';
        sentenceLine.textContent = 'The end points coincide: nothing is drawn.';
    } else {
        const k = field(current, F_K);
        const last = field(t.count - 1, F_K);
        const range = last < 0 ? 'the only step' : `k runs from 0 to ${last}`;
        $('position').textContent = k < 0 ? `The start (${range})` : `Step k = ${k} (${range})`;
        sentenceLine.textContent = sentence(current);
    }
    // aria-disabled, not disabled: a button that has the focus keeps it at either end.
    const idle = (id, on) => $(id).setAttribute('aria-disabled', String(on));
    for (const id of ['first', 'back']) idle(id, !t.count || current === 0);
    for (const id of ['forward', 'last']) idle(id, !t.count || current === t.count - 1);
    idle('play', t.count < 2);
    if (follow) followStep();
    ensureRowVisible(current);
    renderTable();
    renderGrid();
}

// ---- the table -----------------------------------------------------------------------------

function showHeadings() {
    const row = table.tHead.rows[0];
    row.textContent = '';
    for (const heading of trace.headings) {
        const cell = document.createElement('th');
        cell.scope = 'col';
        cell.textContent = heading;
        row.appendChild(cell);
    }
    table.setAttribute('aria-rowcount', String(trace.count + 1));
    $('table-note').textContent = trace.curve
        ? 'One row per step; x and y are relative to the centre, as the textbook lists them. ' +
              'Click a row to go to it.'
        : 'One row per step; click a row to go to it.';
    tableDrawn = {first: -1, last: -1, current: -1, version: -1};
    scroller.scrollTop = 0;
}

const displayCell = text => text.replace(/^-/, '\u2212');

function spacer(height, columns) {
    const row = document.createElement('tr');
    row.className = 'spacer';
    row.setAttribute('aria-hidden', 'true');
    const cell = document.createElement('td');
    cell.colSpan = columns;
    cell.style.height = `${height}px`;
    row.appendChild(cell);
    return row;
}

// Puts in the rows in view (and a few either side), spacers for the rest.
function renderTable() {
    const count = trace.count;
    const headHeight = table.tHead.offsetHeight;
    const top = Math.max(0, scroller.scrollTop - headHeight);
    const first = Math.max(0, Math.floor(top / rowHeight) - OVERSCAN_ROWS);
    const last = Math.min(count, Math.ceil((top + scroller.clientHeight) / rowHeight) + OVERSCAN_ROWS);
    const d = tableDrawn;
    if (d.first === first && d.last === last && d.current === current && d.version === traceVersion) {
        return;
    }
    tableDrawn = {first, last, current, version: traceVersion};
    const columns = trace.headings.length;
    const fragment = document.createDocumentFragment();
    if (first > 0) fragment.appendChild(spacer(first * rowHeight, columns));
    for (let i = first; i < last; ++i) {
        const row = document.createElement('tr');
        row.dataset.index = String(i);
        row.setAttribute('aria-rowindex', String(i + 2));
        if (i === current) {
            row.className = 'current';
            row.setAttribute('aria-current', 'step');
        }
        for (const text of rowCells(i)) {
            const cell = document.createElement('td');
            cell.textContent = displayCell(text);
            row.appendChild(cell);
        }
        fragment.appendChild(row);
    }
    if (last < count) fragment.appendChild(spacer((count - last) * rowHeight, columns));
    tbody.textContent = '';
    tbody.appendChild(fragment);
    // Every row has the height the stylesheet gives; measured once, for the spacers.
    const sample = tbody.querySelector('tr[data-index]');
    if (sample) {
        const measured = sample.getBoundingClientRect().height;
        if (measured > 0 && Math.abs(measured - rowHeight) > 0.01) {
            rowHeight = measured;
            tableDrawn.version = -1;
            renderTable();
        }
    }
}

function ensureRowVisible(i) {
    const headHeight = table.tHead.offsetHeight;
    const top = i * rowHeight;
    const room = scroller.clientHeight - headHeight;
    if (top < scroller.scrollTop) scroller.scrollTop = top;
    else if (top + rowHeight > scroller.scrollTop + room) scroller.scrollTop = top + rowHeight - room;
}

// ---- the grid ------------------------------------------------------------------------------

let gridSize = {width: 0, height: 0, ratio: 1};

// The canvas's backing store in whole device pixels: its CSS size is that over the ratio, so
// the browser never scales it and every square keeps sharp edges.
function layoutGrid() {
    const ratio = window.devicePixelRatio || 1;
    const available = $('grid-box').clientWidth;
    const cssHeight = Math.round(Math.min(480, Math.max(260, available * 0.7)));
    const width = wholeLayoutSize(Math.floor(available * ratio), ratio);
    const height = wholeLayoutSize(Math.floor(cssHeight * ratio), ratio);
    if (width !== gridSize.width || height !== gridSize.height || ratio !== gridSize.ratio) {
        canvas.width = width;
        canvas.height = height;
        canvas.style.width = `${width / ratio}px`;
        canvas.style.height = `${height / ratio}px`;
        gridSize = {width, height, ratio};
    }
}

// The largest size up to `pixels` device pixels whose CSS size the layout holds exactly (it
// counts in 64ths of a CSS pixel): a canvas a fraction of a pixel narrower on screen than
// its backing store would be scaled, and blurred.
function wholeLayoutSize(pixels, ratio) {
    for (let size = pixels; size > Math.max(0, pixels - 64); --size) {
        const units = size * 64 / ratio;
        if (Math.abs(units - Math.round(units)) < 1e-6) return size;
    }
    return Math.max(1, pixels);
}

// Device pixels per world unit: a whole number, so squares are whole device pixels.
function cellPixels() { return Math.max(1, Math.round(view.cell * gridSize.ratio)); }

// The mapping of the current view: the device x of pixel column x's left edge is
// ox + x * c, likewise for y.
function mapping() {
    const c = cellPixels();
    return {
        c,
        ox: Math.round(gridSize.width / 2 - view.cx * c - c / 2),
        oy: Math.round(gridSize.height / 2 - view.cy * c - c / 2),
    };
}

function worldPointOf(i, which) {
    const o = trace.origin;
    const [fx, fy] = which === 'straight' ? [F_STRAIGHT_X, F_STRAIGHT_Y]
                   : which === 'diagonal' ? [F_DIAGONAL_X, F_DIAGONAL_Y] : [F_AT_X, F_AT_Y];
    return {x: o.x + field(i, fx), y: o.y + field(i, fy)};
}

// A dashed line whose loop points move: a slanted one.
function isDashedLine() {
    return trace.placement === PLACEMENT_DASHED &&
           (trace.walk === WALK_X_MAJOR || trace.walk === WALK_Y_MAJOR);
}

// The world box of everything the case shows: points, handles.
function caseBox() {
    const t = heapViews(trace);
    const box = {x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity};
    const add = (x, y) => {
        box.x0 = Math.min(box.x0, x); box.y0 = Math.min(box.y0, y);
        box.x1 = Math.max(box.x1, x); box.y1 = Math.max(box.y1, y);
    };
    if (isDashedLine()) {
        // Where the loop put the points: the drawn ones lie up to 50 units a step further
        // right, and the arrows point there.
        for (let i = 0; i < t.count; ++i) add(field(i, F_AT_X), field(i, F_AT_Y));
    } else {
        for (let i = 0; i < 2 * t.pointCount; i += 2) add(t.points[i], t.points[i + 1]);
    }
    for (const handle of handles()) add(handle.x, handle.y);
    return box;
}

function fitView() {
    layoutGrid();
    const box = caseBox();
    const ratio = gridSize.ratio;
    const w = gridSize.width / ratio, h = gridSize.height / ratio;
    const cell = Math.floor(Math.min(w / (box.x1 - box.x0 + 3), h / (box.y1 - box.y0 + 3),
                                     MAX_CELL));
    if (cell >= MIN_FIT_CELL) {
        view.cell = cell;
        view.cx = (box.x0 + box.x1) / 2;
        view.cy = (box.y0 + box.y1) / 2;
    } else {
        view.cell = FOLLOW_CELL;
        centreOnStep();
    }
}

function centreOnStep() {
    if (trace.count) {
        const at = worldPointOf(current, 'at');
        view.cx = at.x;
        view.cy = at.y;
    } else {
        view.cx = shown.args[0];
        view.cy = shown.args[1];
    }
}

// Keeps the current step's pixel in view, a cell away from the edges.
function followStep() {
    if (!trace.count) return;
    const {c, ox, oy} = mapping();
    const at = worldPointOf(current, 'at');
    const left = ox + at.x * c, top = oy + at.y * c;
    if (left < c / 2 || top < c / 2 || left + 1.5 * c > gridSize.width ||
        top + 1.5 * c > gridSize.height) {
        centreOnStep();
    }
}

function zoom(factor) {
    view.cell = Math.max(MIN_CELL, Math.min(MAX_CELL * 2, Math.round(view.cell * factor) ||
                                                              MIN_CELL));
    renderGrid();
}

// The handles of the case: the line's end points, the circle's centre and rim point, the
// ellipse's centre and corner; args index of their x.
function handles() {
    const [a, b, c, d] = shown.args;
    const names = shown.shape === 'line' ? ['start point', 'end point']
                : shown.shape === 'circle' ? ['centre', 'rim point'] : ['centre', 'corner'];
    return [{name: names[0], x: a, y: b, index: 0}, {name: names[1], x: c, y: d, index: 2}];
}

let drawnCount = 0;

function renderGrid() {
    layoutGrid();
    const t = heapViews(trace);
    const {c, ox, oy} = mapping();
    const W = gridSize.width, H = gridSize.height, ratio = gridSize.ratio;
    const g = context;
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.imageSmoothingEnabled = false;
    g.fillStyle = COLOURS.background;
    g.fillRect(0, 0, W, H);
    // The world columns and rows in view.
    const x0 = Math.floor(-ox / c), x1 = Math.ceil((W - ox) / c);
    const y0 = Math.floor(-oy / c), y1 = Math.ceil((H - oy) / c);
    const inView = (x, y) => x >= x0 && x < x1 && y >= y0 && y < y1;
    const square = (x, y, colour, inset = 0) => {
        g.fillStyle = colour;
        g.fillRect(ox + x * c + inset, oy + y * c + inset, c - 2 * inset, c - 2 * inset);
    };
    const centre = (x, y) => [ox + x * c + c / 2, oy + y * c + c / 2];
    const line = Math.max(1, Math.round(ratio));

    if (c >= 5) {
        g.fillStyle = COLOURS.gridLine;
        for (let x = x0; x <= x1; ++x) g.fillRect(ox + x * c, 0, 1, H);
        for (let y = y0; y <= y1; ++y) g.fillRect(0, oy + y * c, W, 1);
    }

    // The points: drawn so far, and those later steps draw.
    drawnCount = 0;
    const currentFirst = t.count ? field(current, F_FIRST_POINT) : 0;
    const currentEnd = t.count ? currentFirst + field(current, F_POINT_COUNT) : 0;
    for (let p = 0; p < t.pointCount; ++p) {
        const x = t.points[2 * p], y = t.points[2 * p + 1];
        if (!inView(x, y)) continue;
        ++drawnCount;
        square(x, y, p < currentEnd ? COLOURS.drawn : COLOURS.later, c >= 5 ? 1 : 0);
    }

    if (isDashedLine()) drawDashedMoves(g, c, ox, oy, inView, centre, line);

    if (t.count) {
        const at = worldPointOf(current, 'at');
        const drewNothing = field(current, F_POINT_COUNT) === 0;
        // The reflections of a curve step, outlined in the chosen colour.
        for (let p = currentFirst; p < currentEnd; ++p) {
            const x = t.points[2 * p], y = t.points[2 * p + 1];
            if (inView(x, y) && !(x === at.x && y === at.y)) {
                outline(g, ox + x * c, oy + y * c, c, COLOURS.reflection, 2 * line);
            }
        }
        if (isDecided(current)) {
            const straight = worldPointOf(current, 'straight');
            const diagonal = worldPointOf(current, 'diagonal');
            const other = straight.x === at.x && straight.y === at.y ? diagonal : straight;
            outline(g, ox + other.x * c, oy + other.y * c, c, COLOURS.candidate, 2 * line);
            if (drewNothing) {
                outline(g, ox + at.x * c, oy + at.y * c, c, COLOURS.chosen, 3 * line);
            } else {
                square(at.x, at.y, COLOURS.chosen, c >= 5 ? 1 : 0);
            }
            // The midpoint between the two candidates, where the decision was taken.
            const [mx, my] = centre((straight.x + diagonal.x) / 2, (straight.y + diagonal.y) / 2);
            g.fillStyle = COLOURS.midpoint;
            g.beginPath();
            g.arc(mx, my, Math.max(2 * ratio, c / 7), 0, 2 * Math.PI);
            g.fill();
            if (c >= 22 * ratio) {
                g.fillStyle = COLOURS.candidateLabel;
                g.font = `${Math.round(11 * ratio)}px sans-serif`;
                g.textAlign = 'center';
                g.textBaseline = 'middle';
                const label = (p, text) => {
                    const [lx, ly] = centre(p.x, p.y);
                    g.fillText(text, lx, ly - c / 2 + 8 * ratio);
                };
                label(straight, 'S');
                label(diagonal, 'D');
            }
        } else if (drewNothing) {
            outline(g, ox + at.x * c, oy + at.y * c, c, COLOURS.chosen, 3 * line);
        } else {
            square(at.x, at.y, COLOURS.chosen, c >= 5 ? 1 : 0);
        }
    }

    drawIdeal(g, c, ox, oy, line);
    drawGuides(g, centre, line);
    if (t.walk === WALK_ROW || t.walk === WALK_COLUMN) {
        // The end point a run leaves out.
        const [ex, ey] = centre(t.to.x, t.to.y);
        const r = Math.max(3 * ratio, c * 0.3);
        g.strokeStyle = COLOURS.notDrawn;
        g.lineWidth = 2 * line;
        g.beginPath();
        g.moveTo(ex - r, ey - r); g.lineTo(ex + r, ey + r);
        g.moveTo(ex - r, ey + r); g.lineTo(ex + r, ey - r);
        g.stroke();
    }
    for (const handle of handles()) {
        const [hx, hy] = centre(handle.x, handle.y);
        g.strokeStyle = COLOURS.handle;
        // A ring, so the pixel under it stays in sight.
        g.lineWidth = 3 * ratio;
        g.beginPath();
        g.arc(hx, hy, 7 * ratio, 0, 2 * Math.PI);
        g.stroke();
    }
    drawLabels(g, c, ox, oy, x0, x1, y0, y1, ratio);
    canvas.dataset.drawn = String(drawnCount);
}

// A square's outline drawn inside it, `width` device pixels thick.
function outline(g, left, top, c, colour, width) {
    const w = Math.min(width, Math.floor(c / 3)) || 1;
    g.fillStyle = colour;
    g.fillRect(left, top, c, w);
    g.fillRect(left, top + c - w, c, w);
    g.fillRect(left, top, w, c);
    g.fillRect(left + c - w, top, w, c);
}

// Dashed placement: each loop point's plain position, outlined, and for the steps up to the
// current one an arrow to where it is drawn.
function drawDashedMoves(g, c, ox, oy, inView, centre, line) {
    const t = heapViews(trace);
    for (let i = 0; i < t.count; ++i) {
        if (!isDecided(i)) continue;
        const at = worldPointOf(i, 'at');
        const p = field(i, F_FIRST_POINT);
        const dx = t.points[2 * p], dy = t.points[2 * p + 1];
        if (dx === at.x && dy === at.y) continue;
        if (!inView(at.x, at.y) && (i > current || !inView(dx, dy))) continue;
        if (i !== current) {
            outline(g, ox + at.x * c, oy + at.y * c, c,
                    i < current ? COLOURS.plain : COLOURS.later, line);
        }
        if (i > current) continue;
        const [ax, ay] = centre(at.x, at.y);
        const [bx, by] = centre(dx, dy);
        g.strokeStyle = COLOURS.arrow;
        g.fillStyle = COLOURS.arrow;
        g.lineWidth = (i === current ? 2 : 1) * line;
        g.beginPath();
        g.moveTo(ax, ay);
        g.lineTo(bx, by);
        g.stroke();
        // The arrow head, pointing along +x.
        const head = Math.max(4 * line, Math.min(c / 2, 10 * line));
        const dir = Math.sign(bx - ax) || 1;
        g.beginPath();
        g.moveTo(bx, by);
        g.lineTo(bx - dir * head, by - head / 2);
        g.lineTo(bx - dir * head, by + head / 2);
        g.fill();
        if (!inView(dx, dy) && i === current) {
            // The drawn point is off the grid: say where it went, at the edge.
            g.font = `${Math.round(12 * line)}px sans-serif`;
            g.textAlign = 'right';
            g.textBaseline = 'bottom';
            g.fillText(`drawn at x = ${dx} \u2192`, gridSize.width - 4 * line, ay - 2 * line);
        }
    }
}

// The ideal line or curve, thin, through the pixel centres.
function drawIdeal(g, c, ox, oy, line) {
    const t = trace;
    const cx = x => ox + x * c + c / 2, cy = y => oy + y * c + c / 2;
    g.strokeStyle = COLOURS.ideal;
    g.lineWidth = line;
    g.beginPath();
    if (shown.shape === 'line') {
        const segment = clipSegment(cx(t.from.x), cy(t.from.y), cx(t.to.x), cy(t.to.y));
        if (!segment) return;
        g.moveTo(segment[0], segment[1]);
        g.lineTo(segment[2], segment[3]);
    } else if (shown.shape === 'circle') {
        g.arc(cx(t.from.x), cy(t.from.y), t.radius * c, 0, 2 * Math.PI);
    } else {
        if (t.rx === 0 || t.ry === 0) {
            g.moveTo(cx(t.from.x - t.rx), cy(t.from.y - t.ry));
            g.lineTo(cx(t.from.x + t.rx), cy(t.from.y + t.ry));
        } else {
            g.ellipse(cx(t.from.x), cy(t.from.y), t.rx * c, t.ry * c, 0, 0, 2 * Math.PI);
        }
    }
    g.stroke();
}

// What the second handle means: the circle's radius to the rim point, the ellipse's box
// to its corner.
function drawGuides(g, centre, line) {
    if (shown.shape === 'line') return;
    const [a, b, c, d] = shown.args;
    const [x1, y1] = centre(a, b), [x2, y2] = centre(c, d);
    g.strokeStyle = COLOURS.handle;
    g.lineWidth = line;
    g.setLineDash([4 * line, 4 * line]);
    g.beginPath();
    if (shown.shape === 'circle') {
        g.moveTo(x1, y1);
        g.lineTo(x2, y2);
    } else {
        g.rect(2 * x1 - x2, 2 * y1 - y2, 2 * (x2 - x1), 2 * (y2 - y1));
    }
    g.stroke();
    g.setLineDash([]);
}

// The part of a segment inside the canvas (device pixels), or null (Liang-Barsky).
function clipSegment(x1, y1, x2, y2) {
    const dx = x2 - x1, dy = y2 - y1;
    let t0 = 0, t1 = 1;
    const edges = [[-dx, x1], [dx, gridSize.width - x1], [-dy, y1], [dy, gridSize.height - y1]];
    for (const [p, q] of edges) {
        if (p === 0) {
            if (q < 0) return null;
            continue;
        }
        const r = q / p;
        if (p < 0) t0 = Math.max(t0, r);
        else t1 = Math.min(t1, r);
        if (t0 > t1) return null;
    }
    return [x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy];
}

// World coordinates along the top and left edges, every few cells.
function drawLabels(g, c, ox, oy, x0, x1, y0, y1, ratio) {
    const cssCell = c / ratio;
    const every = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000]
                      .find(n => n * cssCell >= 34) || 20000;
    g.font = `${Math.round(10 * ratio)}px sans-serif`;
    g.fillStyle = COLOURS.label;
    g.textBaseline = 'top';
    g.textAlign = 'center';
    for (let x = Math.ceil(x0 / every) * every; x < x1; x += every) {
        g.fillText(String(x), ox + x * c + c / 2, 2 * ratio);
    }
    g.textAlign = 'left';
    g.textBaseline = 'middle';
    for (let y = Math.ceil(y0 / every) * every; y < y1; y += every) {
        if (oy + y * c + c / 2 > 16 * ratio) g.fillText(String(y), 2 * ratio, oy + y * c + c / 2);
    }
}

// ---- pointer input on the grid -------------------------------------------------------------

let gesture = null;

function devicePosition(event) {
    const box = canvas.getBoundingClientRect();
    return {x: (event.clientX - box.left) * gridSize.ratio,
            y: (event.clientY - box.top) * gridSize.ratio};
}

function handleAt(position, touch) {
    const {c, ox, oy} = mapping();
    const reach = (touch ? 24 : 12) * gridSize.ratio;
    let best = null;
    for (const handle of handles()) {
        const hx = ox + handle.x * c + c / 2, hy = oy + handle.y * c + c / 2;
        const distance = Math.hypot(position.x - hx, position.y - hy);
        if (distance <= reach && (!best || distance < best.distance)) {
            best = {...handle, distance, dx: position.x - hx, dy: position.y - hy};
        }
    }
    return best;
}

canvas.addEventListener('pointerdown', event => {
    if (!trace || (event.pointerType === 'mouse' && event.button !== 0)) return;
    const position = devicePosition(event);
    const handle = handleAt(position, event.pointerType !== 'mouse');
    canvas.setPointerCapture(event.pointerId);
    stopPlaying();
    gesture = {id: event.pointerId, handle, start: position, cx: view.cx, cy: view.cy,
               moved: false};
    canvas.classList.toggle('dragging', Boolean(handle));
    event.preventDefault();
});

canvas.addEventListener('pointermove', event => {
    if (!gesture || event.pointerId !== gesture.id) {
        if (trace && event.pointerType === 'mouse') {
            canvas.classList.toggle('on-handle', Boolean(handleAt(devicePosition(event), false)));
        }
        return;
    }
    const position = devicePosition(event);
    const {c, ox, oy} = mapping();
    if (Math.hypot(position.x - gesture.start.x, position.y - gesture.start.y) > 3) {
        gesture.moved = true;
    }
    if (gesture.handle) {
        // The pixel under the handle's centre, keeping where it was grabbed.
        const clamp = v => Math.max(LOWEST, Math.min(HIGHEST, v));
        const x = clamp(Math.round((position.x - gesture.handle.dx - ox - c / 2) / c));
        const y = clamp(Math.round((position.y - gesture.handle.dy - oy - c / 2) / c));
        const args = shown.args.slice();
        if (args[gesture.handle.index] !== x || args[gesture.handle.index + 1] !== y) {
            args[gesture.handle.index] = x;
            args[gesture.handle.index + 1] = y;
            changeArgs(args, false);
        }
    } else if (gesture.moved) {
        view.cx = gesture.cx - (position.x - gesture.start.x) / c;
        view.cy = gesture.cy - (position.y - gesture.start.y) / c;
        renderGrid();
    }
});

function endGesture(event) {
    if (!gesture || event.pointerId !== gesture.id) return;
    // A click on a square selects the step that drew it.
    if (!gesture.moved && !gesture.handle && event.type === 'pointerup') {
        const {c, ox, oy} = mapping();
        const position = devicePosition(event);
        const x = Math.floor((position.x - ox) / c), y = Math.floor((position.y - oy) / c);
        const row = stepDrawing(x, y);
        if (row >= 0) select(row);
    }
    gesture = null;
    canvas.classList.remove('dragging');
}
canvas.addEventListener('pointerup', endGesture);
canvas.addEventListener('pointercancel', endGesture);

// The row of the step that drew the point (x, y) or went there, or -1.
function stepDrawing(x, y) {
    const t = heapViews(trace);
    for (let i = 0; i < t.count; ++i) {
        const first = field(i, F_FIRST_POINT), end = first + field(i, F_POINT_COUNT);
        for (let p = first; p < end; ++p) {
            if (t.points[2 * p] === x && t.points[2 * p + 1] === y) return i;
        }
        const at = worldPointOf(i, 'at');
        if (at.x === x && at.y === y) return i;
    }
    return -1;
}

// ---- the other controls --------------------------------------------------------------------

// Controls do nothing until the first trace is there.
const onReady = action => (...args) => { if (trace) action(...args); };

for (const button of document.querySelectorAll('[data-shape]')) {
    button.addEventListener('click', onReady(() => {
        const shape = button.dataset.shape;
        if (shape !== shown.shape) {
            openCase({shape, args: lastArgs[shape], dashed: false, k: null}, 0, true);
            showNote('');
        }
    }));
}
$('dashed').addEventListener('click', onReady(() => {
    openCase({...shown, dashed: !shown.dashed}, current, true);
}));
inputs.forEach((input, i) => {
    input.addEventListener('input', onReady(() => {
        if (!/^-?[0-9]+$/.test(input.value)) return;
        const value = Number(input.value);
        if (value < LOWEST || value > HIGHEST || value === shown.args[i]) return;
        const args = shown.args.slice();
        args[i] = value;
        changeArgs(args, true);
    }));
    input.addEventListener('change', onReady(() => { input.value = shown.args[i]; }));
});
const clicks = {
    first: () => select(0),
    back: () => step(-1),
    forward: () => step(1),
    last: () => select(trace.count - 1),
    play: () => setPlaying(!playing),
    'zoom-in': () => zoom(1.5),
    'zoom-out': () => zoom(1 / 1.5),
    fit: () => { fitView(); renderGrid(); },
};
for (const [id, action] of Object.entries(clicks)) $(id).addEventListener('click', onReady(action));
tbody.addEventListener('click', event => {
    const row = event.target.closest('tr[data-index]');
    if (row) select(Number(row.dataset.index));
});
scroller.addEventListener('scroll', onReady(renderTable));

// Keys anywhere but in a text field: arrows step, space plays, Home and End.
document.addEventListener('keydown', event => {
    if (!trace || event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target;
    if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement) return;
    const actions = {
        ArrowRight: () => step(1),
        ArrowLeft: () => step(-1),
        Home: () => select(0),
        End: () => select(trace.count - 1),
        ' ': () => setPlaying(!playing),
    };
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    if (event.repeat && event.key === ' ') return;
    action();
});

$('copy').addEventListener('click', onReady(async () => {
    const csv = module.UTF8ToString(module._stepsCsv());
    const status = $('copy-status');
    const rows = `${trace.count} row${trace.count === 1 ? '' : 's'}`;
    try {
        if (!navigator.clipboard || !navigator.clipboard.writeText) {
            throw new Error('no clipboard');
        }
        await navigator.clipboard.writeText(csv);
        status.textContent = `Copied the table (${rows}) as CSV.`;
    } catch (error) {
        const link = $('download');
        if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
        link.href = URL.createObjectURL(new Blob([csv], {type: 'text/csv'}));
        link.hidden = false;
        status.textContent = `The browser would not let the page use the clipboard: download ` +
                             `the table (${rows}) instead.`;
    }
}));

window.addEventListener('hashchange', onReady(openAddress));
window.addEventListener('resize', onReady(() => {
    renderGrid();
    renderTable();
}));

// ---- start ---------------------------------------------------------------------------------

createStepsModule().then(instance => {
    module = instance;
    openAddress();
    document.body.dataset.state = 'ready';
}, error => {
    document.body.dataset.state = 'failed';
    showNote(`The page could not start its rasteriser: ${error}`);
});
})();
