// The grid: the trace's pixels magnified, the current step's candidates and midpoint, the
// ideal line or curve, the handles; redrawn whole from `state` at every change. Pointer
// input on it drags the handles, moves the view or picks a step.

const canvas = $('grid');
const context = canvas.getContext('2d');

// Room the first screen keeps below the grid for the step's position and its sentence.
const SENTENCE_ROOM = 128;

// The canvas's backing store in whole device pixels: its CSS size is that over the ratio, so
// the browser never scales it and every square keeps sharp edges. It is as high as fits in
// the first screen with the sentence below it, within a range that keeps it usable.
function layoutGrid() {
    const ratio = window.devicePixelRatio || 1;
    const box = $('grid-box');
    const available = box.clientWidth;
    const top = box.getBoundingClientRect().top + window.scrollY;
    const fits = window.innerHeight - top - SENTENCE_ROOM;
    const cssHeight = state.embed ? embedGridHeight(available)
                                  : Math.round(Math.max(200, Math.min(480, available * 0.7, fits)));
    const width = wholeLayoutSize(Math.floor(available * ratio), ratio);
    const height = wholeLayoutSize(Math.floor(cssHeight * ratio), ratio);
    const size = state.gridSize;
    if (width !== size.width || height !== size.height || ratio !== size.ratio) {
        canvas.width = width;
        canvas.height = height;
        canvas.style.width = `${width / ratio}px`;
        canvas.style.height = `${height / ratio}px`;
        state.gridSize = {width, height, ratio};
    }
}

function currentMapping() { return mapping(state.view, state.gridSize); }

// The world box of everything the case shows: points, handles.
function caseBox() {
    const t = state.trace;
    const box = {x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity};
    const add = ({x, y}) => {
        box.x0 = Math.min(box.x0, x);
        box.y0 = Math.min(box.y0, y);
        box.x1 = Math.max(box.x1, x);
        box.y1 = Math.max(box.y1, y);
    };
    // A dashed slant's drawn points lie up to the dash spacing a step further right than
    // the loop put them, and the arrows point there: the loop's positions are the case.
    const dashed = isDashedSlant(t);
    for (let i = 0; i < t.count; ++i) {
        if (dashed) {
            add(stepPosition(t, i, 'at'));
            continue;
        }
        const count = stepField(t, i, 'pointCount');
        for (let j = 0; j < count; ++j) add(stepPoint(t, i, j));
    }
    for (const handle of handles()) add(handle);
    return box;
}

function fitView() {
    layoutGrid();
    const fit = fitBox(caseBox(), state.gridSize);
    if (fit) {
        Object.assign(state.view, fit);
    } else {
        state.view.cell = FOLLOW_CELL;
        centreOnStep();
    }
}

function centreOnStep() {
    const t = state.trace;
    const at = t.count ? stepPosition(t, state.current, 'at')
                       : {x: state.shown.args[0], y: state.shown.args[1]};
    state.view.cx = at.x;
    state.view.cy = at.y;
}

// Keeps the current step's pixel in view, a cell away from the edges.
function followStep() {
    const t = state.trace;
    if (!t.count) return;
    const {c, ox, oy} = currentMapping();
    const at = stepPosition(t, state.current, 'at');
    const left = ox + at.x * c, top = oy + at.y * c;
    const size = state.gridSize;
    if (left < c / 2 || top < c / 2 || left + 1.5 * c > size.width || top + 1.5 * c > size.height) {
        centreOnStep();
    }
}

// Moves the view the least that puts world pixel (x, y) inside the grid, a cell from its
// edges.
function keepInView(x, y) {
    const {c, ox, oy} = currentMapping();
    const size = state.gridSize;
    const left = ox + x * c, top = oy + y * c;
    const shift = (start, room) => start < c              ? (start - c) / c
                                   : start + 2 * c > room ? (start + 2 * c - room) / c
                                                          : 0;
    state.view.cx += shift(left, size.width);
    state.view.cy += shift(top, size.height);
}

// Zooms about the current step: its pixel stays where it is on the grid (about the view's
// centre when there is no step).
function zoom(factor) {
    const view = state.view, t = state.trace;
    const before = currentMapping().c;
    view.cell =
        Math.max(MIN_CELL, Math.min(MAX_CELL * 2, Math.round(view.cell * factor) || MIN_CELL));
    const after = currentMapping().c;
    if (t.count) {
        const at = stepPosition(t, state.current, 'at');
        view.cx = at.x + (view.cx - at.x) * before / after;
        view.cy = at.y + (view.cy - at.y) * before / after;
    }
    renderGrid();
}

// The handles of the case: the line's end points, the circle's centre and rim point, the
// ellipse's centre and corner; args index of their x.
function handles() {
    const [a, b, c, d] = state.shown.args;
    const shape = state.shown.shape;
    const names = shape === 'line'     ? ['start point', 'end point']
                  : shape === 'circle' ? ['centre', 'rim point']
                                       : ['centre', 'corner'];
    return [{name: names[0], x: a, y: b, index: 0}, {name: names[1], x: c, y: d, index: 2}];
}

// What a frame draws with: the context, the mapping, the world in view and helpers for it.
function frame() {
    const size = state.gridSize;
    const map = currentMapping();
    const {c, ox, oy} = map;
    const world = worldInView(map, size);
    const g = context;
    return {
        g,
        c,
        ox,
        oy,
        size,
        world,
        ratio: size.ratio,
        line: Math.max(1, Math.round(size.ratio)),
        inView: (x, y) => x >= world.x0 && x < world.x1 && y >= world.y0 && y < world.y1,
        centre: (x, y) => [ox + x * c + c / 2, oy + y * c + c / 2],
        square: (x, y, colour, inset = 0) => {
            g.fillStyle = colour;
            g.fillRect(ox + x * c + inset, oy + y * c + inset, c - 2 * inset, c - 2 * inset);
        },
        // Adds the part of a segment (device pixels) inside the canvas to the path: a path
        // far past the canvas costs the accelerated canvas dearly, dashed even more.
        segment: (x1, y1, x2, y2) => {
            const inside = clipSegment(x1, y1, x2, y2, size.width, size.height);
            if (!inside) return;
            g.moveTo(inside[0], inside[1]);
            g.lineTo(inside[2], inside[3]);
        },
        // A square's outline drawn inside it, `width` device pixels thick.
        outline: (x, y, colour, width) => {
            const left = ox + x * c, top = oy + y * c;
            const w = Math.min(width, Math.floor(c / 3)) || 1;
            g.fillStyle = colour;
            g.fillRect(left, top, c, w);
            g.fillRect(left, top + c - w, c, w);
            g.fillRect(left, top, w, c);
            g.fillRect(left + c - w, top, w, c);
        },
    };
}

function renderGrid() {
    layoutGrid();
    const f = frame();
    const {g, c, size, world} = f;
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.imageSmoothingEnabled = false;
    g.fillStyle = COLOURS.background;
    g.fillRect(0, 0, size.width, size.height);
    if (c >= 5) {
        g.fillStyle = COLOURS.gridLine;
        for (let x = world.x0; x <= world.x1; ++x) g.fillRect(f.ox + x * c, 0, 1, size.height);
        for (let y = world.y0; y <= world.y1; ++y) g.fillRect(0, f.oy + y * c, size.width, 1);
    }
    drawPoints(f);
    if (isDashedSlant(state.trace)) drawDashedMoves(f);
    if (state.trace.count) drawCurrentStep(f);
    drawQuestion(f);
    drawIdeal(f);
    drawGuides(f);
    drawRunEnd(f);
    drawHandles(f);
    drawLabels(f);
    canvas.dataset.drawn = String(state.drawnCount);
}

// The steps, in order, with a point or a position in the area a view wider than `world`
// on every side. They are gathered from the whole trace only when the view leaves that
// area or the trace changes: a step or a small drag draws from them alone, so what a frame
// does, as with the table's rows, does not grow with the trace.
function stepsNearView(world) {
    const t = state.trace, near = state.nearView;
    if (near.version === state.traceVersion && within(world, near.area)) return near.steps;
    const area = aroundView(world);
    const inArea = ({x, y}) => x >= area.x0 && x < area.x1 && y >= area.y0 && y < area.y1;
    const steps = [];
    for (let i = 0; i < t.count; ++i) {
        let inside = inArea(stepPosition(t, i, 'at'));
        const count = stepField(t, i, 'pointCount');
        for (let j = 0; j < count && !inside; ++j) inside = inArea(stepPoint(t, i, j));
        if (inside) steps.push(i);
    }
    state.nearView = {version: state.traceVersion, area, steps};
    return steps;
}

// The points: drawn so far, and those later steps draw.
function drawPoints(f) {
    const t = state.trace, last = lastShownRow();
    const inset = f.c >= 5 ? 1 : 0;
    state.drawnCount = 0;
    for (const i of stepsNearView(f.world)) {
        if (i > last) break;
        const count = stepField(t, i, 'pointCount');
        for (let j = 0; j < count; ++j) {
            const {x, y} = stepPoint(t, i, j);
            if (!f.inView(x, y)) continue;
            ++state.drawnCount;
            f.square(x, y, i <= state.current ? COLOURS.drawn : COLOURS.later, inset);
        }
    }
}

// The current step: its pixel, a curve's reflections, and for a decision the other
// candidate and the midpoint between the two.
function drawCurrentStep(f) {
    const t = state.trace, i = state.current;
    const {g, c, ratio, line} = f;
    const at = stepPosition(t, i, 'at');
    const count = stepField(t, i, 'pointCount');
    // While a question is on the grid, its candidates stand in for this step's.
    const decided = isDecided(t, i) && !questionShown();
    for (let j = 0; j < count; ++j) {
        const {x, y} = stepPoint(t, i, j);
        if (f.inView(x, y) && !(x === at.x && y === at.y)) {
            f.outline(x, y, COLOURS.reflection, 2 * line);
        }
    }
    if (decided) {
        const straight = stepPosition(t, i, 'straight');
        const diagonal = stepPosition(t, i, 'diagonal');
        const other = straight.x === at.x && straight.y === at.y ? diagonal : straight;
        f.outline(other.x, other.y, COLOURS.candidate, 2 * line);
    }
    // A step that drew nothing gets only an outline where it went.
    if (count === 0) {
        f.outline(at.x, at.y, COLOURS.chosen, 3 * line);
    } else {
        f.square(at.x, at.y, COLOURS.chosen, c >= 5 ? 1 : 0);
        // A hole in its middle tells this step's pixel from the others without its colour.
        if (c >= 6) {
            const hole = Math.max(2, Math.floor(c / 3)), inset = Math.floor((c - hole) / 2);
            g.fillStyle = COLOURS.background;
            g.fillRect(f.ox + at.x * c + inset, f.oy + at.y * c + inset, hole, hole);
        }
    }
    if (!decided) return;
    const straight = stepPosition(t, i, 'straight');
    const diagonal = stepPosition(t, i, 'diagonal');
    // The midpoint between the two candidates, where the decision was taken.
    const [mx, my] = f.centre((straight.x + diagonal.x) / 2, (straight.y + diagonal.y) / 2);
    g.fillStyle = COLOURS.midpoint;
    g.beginPath();
    g.arc(mx, my, Math.max(2 * ratio, c / 7), 0, 2 * Math.PI);
    g.fill();
    // Where the ideal passes, under the candidates' letters so they stay legible.
    drawWhy(f);
    if (c >= 22 * ratio) {
        g.fillStyle = COLOURS.candidateLabel;
        g.font = `${Math.round(11 * ratio)}px sans-serif`;
        g.textAlign = 'center';
        g.textBaseline = 'middle';
        // Each letter in the side of its square away from the midpoint, clear of the dot.
        const label = (p, text) => {
            const [lx, ly] = f.centre(p.x, p.y);
            const away = (a, b) => Math.sign(a - b) * (c / 2 - 8 * ratio);
            g.fillText(text, lx + away(lx, mx), ly + away(ly, my));
        };
        label(straight, 'S');
        label(diagonal, 'D');
    }
}

// Dashed placement: each loop point's plain position, outlined, and for the steps up to the
// current one an arrow to where it is drawn.
function drawDashedMoves(f) {
    const t = state.trace, current = state.current, last = lastShownRow();
    const {g, c, line} = f;
    for (const i of stepsNearView(f.world)) {
        if (i > last) break;
        if (!isDecided(t, i)) continue;
        const at = stepPosition(t, i, 'at');
        const drawn = stepPoint(t, i, 0);
        if (drawn.x === at.x && drawn.y === at.y) continue;
        if (!f.inView(at.x, at.y) && (i > current || !f.inView(drawn.x, drawn.y))) continue;
        if (i !== current) f.outline(at.x, at.y, i < current ? COLOURS.plain : COLOURS.later, line);
        if (i > current) continue;
        const [ax, ay] = f.centre(at.x, at.y);
        const [cx, by] = f.centre(drawn.x, drawn.y);
        // The head's tip touches the drawn square's near edge, so the square and the marks
        // on it leave the head in sight.
        const dir = Math.sign(cx - ax) || 1;
        const bx = cx - dir * c / 2;
        g.strokeStyle = COLOURS.arrow;
        g.fillStyle = COLOURS.arrow;
        g.lineWidth = (i === current ? 2 : 1) * line;
        g.beginPath();
        g.moveTo(ax, ay);
        g.lineTo(bx, by);
        g.stroke();
        const head = Math.max(4 * line, Math.min(c / 2, 10 * line));
        g.beginPath();
        g.moveTo(bx, by);
        g.lineTo(bx - dir * head, by - head / 2);
        g.lineTo(bx - dir * head, by + head / 2);
        g.fill();
        if (!f.inView(drawn.x, drawn.y) && i === current) {
            // The drawn point is off the grid: say where it went, at the edge.
            g.font = `${Math.round(12 * line)}px sans-serif`;
            g.textAlign = 'right';
            g.textBaseline = 'bottom';
            g.fillText(`drawn at x = ${drawn.x} \u2192`, f.size.width - 4 * line, ay - 2 * line);
        }
    }
}

// The ideal line or curve, thin, through the pixel centres.
function drawIdeal(f) {
    const t = state.trace;
    const {g, c} = f;
    const [fx, fy] = f.centre(t.from.x, t.from.y);
    g.strokeStyle = COLOURS.ideal;
    g.lineWidth = f.line;
    g.beginPath();
    const [rx, ry] = state.shown.shape === 'circle' ? [t.radius, t.radius] : [t.rx, t.ry];
    if (state.shown.shape === 'line') {
        f.segment(fx, fy, ...f.centre(t.to.x, t.to.y));
    } else if (rx === 0 || ry === 0) {
        f.segment(...f.centre(t.from.x - rx, t.from.y - ry),
                  ...f.centre(t.from.x + rx, t.from.y + ry));
    } else if (Math.max(rx, ry) * c > Math.max(f.size.width, f.size.height)) {
        curveInView(f, fx, fy, rx * c, ry * c);
    } else {
        g.ellipse(fx, fy, rx * c, ry * c, 0, 0, 2 * Math.PI);
    }
    g.stroke();
}

// The part of the ellipse about (cx, cy) with radii a, b (device pixels) that crosses the
// canvas, as segments a device pixel apart along x: a curve far larger than the canvas costs
// the accelerated canvas seconds a frame to stroke whole.
function curveInView(f, cx, cy, a, b) {
    const x0 = Math.max(cx - a, -1), x1 = Math.min(cx + a, f.size.width + 1);
    if (x0 > x1) return;
    for (const side of [-1, 1]) {
        const y = x => cy + side * b * Math.sqrt(Math.max(0, 1 - ((x - cx) / a) ** 2));
        for (let x = x0; x < x1; x = Math.min(x + 1, x1)) {
            const next = Math.min(x + 1, x1);
            f.segment(x, y(x), next, y(next));
        }
    }
}

// What the second handle means: the circle's radius to the rim point, the ellipse's box
// to its corner.
function drawGuides(f) {
    const shape = state.shown.shape;
    if (shape === 'line') return;
    const {g, line} = f;
    const [a, b, c, d] = state.shown.args;
    const [x1, y1] = f.centre(a, b), [x2, y2] = f.centre(c, d);
    g.strokeStyle = COLOURS.handle;
    g.lineWidth = line;
    g.setLineDash([4 * line, 4 * line]);
    g.beginPath();
    if (shape === 'circle') {
        f.segment(x1, y1, x2, y2);
    } else {
        const left = 2 * x1 - x2, top = 2 * y1 - y2;
        f.segment(left, top, x2, top);
        f.segment(x2, top, x2, y2);
        f.segment(x2, y2, left, y2);
        f.segment(left, y2, left, top);
    }
    g.stroke();
    g.setLineDash([]);
}

// The end point a run leaves out, crossed.
function drawRunEnd(f) {
    const t = state.trace;
    if (t.walk !== t.layout.walks.row && t.walk !== t.layout.walks.column) return;
    const {g, line} = f;
    const [ex, ey] = f.centre(t.to.x, t.to.y);
    const r = Math.max(3 * f.ratio, f.c * 0.3);
    g.strokeStyle = COLOURS.notDrawn;
    g.lineWidth = 2 * line;
    g.beginPath();
    g.moveTo(ex - r, ey - r);
    g.lineTo(ex + r, ey + r);
    g.moveTo(ex - r, ey + r);
    g.lineTo(ex + r, ey - r);
    g.stroke();
}

function drawHandles(f) {
    const g = f.g;
    for (const handle of handles()) {
        const [hx, hy] = f.centre(handle.x, handle.y);
        g.strokeStyle = COLOURS.handle;
        // A ring, so the pixel under it stays in sight.
        g.lineWidth = 3 * f.ratio;
        g.beginPath();
        g.arc(hx, hy, 7 * f.ratio, 0, 2 * Math.PI);
        g.stroke();
    }
}

// World coordinates along the top and left edges, every few cells: only those that fit
// whole in the canvas, and the left ones below the top ones.
function drawLabels(f) {
    const {g, c, ox, oy, ratio, world, size} = f;
    const every = labelSpacing(c / ratio);
    g.font = `${Math.round(10 * ratio)}px sans-serif`;
    g.fillStyle = COLOURS.label;
    g.textBaseline = 'top';
    g.textAlign = 'center';
    for (let x = Math.ceil(world.x0 / every) * every; x < world.x1; x += every) {
        const text = String(x), middle = ox + x * c + c / 2;
        const half = g.measureText(text).width / 2;
        if (middle - half >= 0 && middle + half <= size.width) g.fillText(text, middle, 2 * ratio);
    }
    g.textAlign = 'left';
    g.textBaseline = 'middle';
    for (let y = Math.ceil(world.y0 / every) * every; y < world.y1; y += every) {
        const middle = oy + y * c + c / 2;
        if (middle > 22 * ratio && middle + 8 * ratio < size.height) {
            g.fillText(String(y), 2 * ratio, middle);
        }
    }
}

// ---- pointer input -------------------------------------------------------------------------

function devicePosition(event) {
    const box = canvas.getBoundingClientRect();
    const ratio = state.gridSize.ratio;
    return {x: (event.clientX - box.left) * ratio, y: (event.clientY - box.top) * ratio};
}

function handleAt(position, touch) {
    const {c, ox, oy} = currentMapping();
    const reach = (touch ? 24 : 12) * state.gridSize.ratio;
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

// The row of the step that drew the point (x, y) or went there, or -1.
function stepDrawing(x, y) {
    const t = state.trace;
    for (let i = 0; i < t.count; ++i) {
        const count = stepField(t, i, 'pointCount');
        for (let j = 0; j < count; ++j) {
            const p = stepPoint(t, i, j);
            if (p.x === x && p.y === y) return i;
        }
        const at = stepPosition(t, i, 'at');
        if (at.x === x && at.y === y) return i;
    }
    return -1;
}

canvas.addEventListener('pointerdown', event => {
    if (!state.trace || (event.pointerType === 'mouse' && event.button !== 0)) return;
    const position = devicePosition(event);
    // While the learner decides, the case stays as it is: a tap is an answer.
    const handle = state.practice.on ? null : handleAt(position, event.pointerType !== 'mouse');
    canvas.setPointerCapture(event.pointerId);
    stopPlaying();
    state.gesture = {
        id: event.pointerId,
        handle,
        start: position,
        cx: state.view.cx,
        cy: state.view.cy,
        map: currentMapping(),
        moved: false
    };
    canvas.classList.toggle('dragging', Boolean(handle));
    event.preventDefault();
});

canvas.addEventListener('pointermove', event => {
    const gesture = state.gesture;
    if (!gesture || event.pointerId !== gesture.id) {
        if (state.trace && event.pointerType === 'mouse') {
            canvas.classList.toggle('on-handle', Boolean(handleAt(devicePosition(event), false)));
        }
        return;
    }
    const position = devicePosition(event);
    const {c, ox, oy} = currentMapping();
    if (Math.hypot(position.x - gesture.start.x, position.y - gesture.start.y) > 3) {
        gesture.moved = true;
    }
    if (gesture.handle) {
        // The pixel under the handle's centre, keeping where it was grabbed, on the grid as
        // it lay when the drag began: the view may move on to follow the handle past the
        // edge, and the handle still goes where the pointer says.
        const range = state.layout.range;
        const clamp = v => Math.max(range.lowest, Math.min(range.highest, v));
        const m = gesture.map;
        const x = clamp(Math.round((position.x - gesture.handle.dx - m.ox - m.c / 2) / m.c));
        const y = clamp(Math.round((position.y - gesture.handle.dy - m.oy - m.c / 2) / m.c));
        const args = state.shown.args.slice();
        if (args[gesture.handle.index] !== x || args[gesture.handle.index + 1] !== y) {
            args[gesture.handle.index] = x;
            args[gesture.handle.index + 1] = y;
            keepInView(x, y);
            changeArgs(args, false);
        }
    } else if (gesture.moved) {
        state.view.cx = gesture.cx - (position.x - gesture.start.x) / c;
        state.view.cy = gesture.cy - (position.y - gesture.start.y) / c;
        renderGrid();
    }
});

function endGesture(event) {
    const gesture = state.gesture;
    if (!gesture || event.pointerId !== gesture.id) return;
    // A click on a square answers the question it is a candidate of, or selects the step
    // that drew it.
    if (!gesture.moved && !gesture.handle && event.type === 'pointerup') {
        const {c, ox, oy} = currentMapping();
        const position = devicePosition(event);
        const x = Math.floor((position.x - ox) / c), y = Math.floor((position.y - oy) / c);
        const row = answerAt(position) ? -1 : stepDrawing(x, y);
        if (row >= 0) select(row);
    }
    state.gesture = null;
    canvas.classList.remove('dragging');
}
canvas.addEventListener('pointerup', endGesture);
canvas.addEventListener('pointercancel', endGesture);
