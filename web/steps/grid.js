// The grid: the trace's pixels magnified, the current step's candidates and midpoint, the
// ideal line or curve, the handles; redrawn whole from `state` at every render. Its view
// (the world position at its centre and the cell size) is fitted, followed and zoomed here;
// pointer input on it is pointer.js's.

const Grid = (() => {
    const {COLOURS, SEGMENT_SHAPES, MAX_CELL, FOLLOW_CELL, MIN_CELL, state, caches, $} = State;
    const {stepField, stepPosition, stepPoint, isDecided, isDashedSlant, stepModel} = Trace;
    const {
        wholeLayoutSize,
        mapping,
        worldInView,
        aroundView,
        within,
        clipSegment,
        labelSpacing,
        fitBox
    } = Layout;
    const {embedGridHeight} = Embed;
    const {lastShownRow, questionShown, drawQuestion, practiceCell} = Practice;
    const {drawWhy} = Why;
    const {drawCompared} = Compare;

    const canvas = $('grid');
    const context = canvas.getContext('2d');

    // Room the first screen keeps below the grid for the step's position and its sentence;
    // in practice, for the question, the answer's controls, the reply and the tally.
    const SENTENCE_ROOM = 128, PRACTICE_ROOM = 300;

    // The canvas's backing store in whole device pixels: its CSS size is that over the ratio, so
    // the browser never scales it and every square keeps sharp edges. It is as high as fits in
    // the first screen with the sentence below it, within a range that keeps it usable.
    function layoutGrid() {
        const ratio = window.devicePixelRatio || 1;
        const box = $('grid-box');
        const available = box.clientWidth;
        const top = box.getBoundingClientRect().top + window.scrollY;
        const fits = window.innerHeight - top - (practiceCell() ? PRACTICE_ROOM : SENTENCE_ROOM);
        const cssHeight = state.embed
                              ? embedGridHeight(available)
                              : Math.round(Math.max(200, Math.min(480, available * 0.7, fits)));
        const width = wholeLayoutSize(Math.floor(available * ratio), ratio);
        const height = wholeLayoutSize(Math.floor(cssHeight * ratio), ratio);
        const size = caches.gridSize;
        if (width !== size.width || height !== size.height || ratio !== size.ratio) {
            canvas.width = width;
            canvas.height = height;
            canvas.style.width = `${width / ratio}px`;
            canvas.style.height = `${height / ratio}px`;
            caches.gridSize = {width, height, ratio};
        }
    }

    function currentMapping() { return mapping(state.view, caches.gridSize); }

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
        const fit = fitBox(caseBox(), caches.gridSize);
        const least = practiceCell();
        if (fit && fit.cell >= least) {
            Object.assign(state.view, fit);
        } else {
            state.view.cell = Math.max(FOLLOW_CELL, least);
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
        const {cellPx, ox, oy} = currentMapping();
        const at = stepPosition(t, state.current, 'at');
        const left = ox + at.x * cellPx, top = oy + at.y * cellPx;
        const size = caches.gridSize;
        // A question's candidates lie a cell either way: they are kept in view too.
        const room = questionShown() ? 1.5 : 0.5;
        if (left < room * cellPx || top < room * cellPx ||
            left + (1 + room) * cellPx > size.width || top + (1 + room) * cellPx > size.height) {
            centreOnStep();
        }
    }

    // Moves the view the least that puts world pixel (x, y) inside the grid, a cell from its
    // edges.
    function keepInView(x, y) {
        const {cellPx, ox, oy} = currentMapping();
        const size = caches.gridSize;
        const left = ox + x * cellPx, top = oy + y * cellPx;
        const shift = (start, room) => start < cellPx ? (start - cellPx) / cellPx
                                       : start + 2 * cellPx > room
                                           ? (start + 2 * cellPx - room) / cellPx
                                           : 0;
        state.view.cx += shift(left, size.width);
        state.view.cy += shift(top, size.height);
    }

    // Zooms about the current step: its pixel stays where it is on the grid (about the view's
    // centre when there is no step).
    function zoom(factor) {
        const view = state.view, t = state.trace;
        const before = currentMapping().cellPx;
        // Practice keeps the candidates lettered, and on a phone big enough to touch.
        const least = Math.max(MIN_CELL, practiceCell());
        view.cell =
            Math.max(least, Math.min(MAX_CELL * 2, Math.round(view.cell * factor) || least));
        const after = currentMapping().cellPx;
        if (t.count) {
            const at = stepPosition(t, state.current, 'at');
            view.cx = at.x + (view.cx - at.x) * before / after;
            view.cy = at.y + (view.cy - at.y) * before / after;
        }
    }

    // The handles of the case: the line's end points, the circle's centre and rim point, the
    // ellipse's centre and corner; args index of their x.
    function handles() {
        const [x1, y1, x2, y2] = state.shown.args;
        const shape = state.shown.shape;
        const names = SEGMENT_SHAPES.includes(shape) ? ['start point', 'end point']
                      : shape === 'circle'           ? ['centre', 'rim point']
                                                     : ['centre', 'corner'];
        return [{name: names[0], x: x1, y: y1, index: 0}, {name: names[1], x: x2, y: y2, index: 2}];
    }

    // What a frame draws with: the context, the mapping, the world in view and helpers for it.
    function makeFrame() {
        const size = caches.gridSize;
        const map = currentMapping();
        const {cellPx, ox, oy} = map;
        const world = worldInView(map, size);
        const ctx = context;
        const haloPx = 3 * Math.max(1, Math.round(size.ratio));
        return {
            ctx,
            cellPx,
            ox,
            oy,
            size,
            world,
            ratio: size.ratio,
            line: Math.max(1, Math.round(size.ratio)),
            inView: (x, y) => x >= world.x0 && x < world.x1 && y >= world.y0 && y < world.y1,
            centre: (x, y) => [ox + x * cellPx + cellPx / 2, oy + y * cellPx + cellPx / 2],
            square: (x, y, colour, inset = 0) => {
                ctx.fillStyle = colour;
                ctx.fillRect(ox + x * cellPx + inset, oy + y * cellPx + inset, cellPx - 2 * inset,
                             cellPx - 2 * inset);
            },
            // Adds the part of a segment (device pixels) inside the canvas to the path: a path
            // far past the canvas costs the accelerated canvas dearly, dashed even more.
            segment: (x1, y1, x2, y2) => {
                const inside = clipSegment(x1, y1, x2, y2, size.width, size.height);
                if (!inside) return;
                ctx.moveTo(inside[0], inside[1]);
                ctx.lineTo(inside[2], inside[3]);
            },
            // A square's outline drawn inside it, `width` device pixels thick, `inset` in from
            // the cell's edges.
            outline: (x, y, colour, width, inset = 0) => {
                const left = ox + x * cellPx + inset, top = oy + y * cellPx + inset;
                const side = cellPx - 2 * inset;
                const w = Math.min(width, Math.floor(side / 3)) || 1;
                ctx.fillStyle = colour;
                ctx.fillRect(left, top, side, w);
                ctx.fillRect(left, top + side - w, side, w);
                ctx.fillRect(left, top, w, side);
                ctx.fillRect(left + side - w, top, w, side);
            },
            // How far a mark's halo of the background reaches past it, in device pixels: a
            // mark on the chosen pixel stands out from it.
            halo: haloPx,
            // Strokes the path being built in `colour`, `width` device pixels wide, or with
            // `halo` its halo.
            strokeMark: (colour, width, halo) => {
                ctx.strokeStyle = halo ? COLOURS.background : colour;
                ctx.lineWidth = halo ? width + 2 * haloPx : width;
                ctx.stroke();
            },
        };
    }

    // Draws the grid, unless what it shows is as the last frame drew it (a render for the
    // table's scrolling, say).
    function renderGrid() {
        layoutGrid();
        const practice = state.practice;
        const key = JSON.stringify([
            state.traceVersion, state.current, state.view, caches.gridSize, state.shown,
            practice.on, practice.shown
        ]);
        if (key === caches.gridDrawn) return;
        caches.gridDrawn = key;
        const frame = makeFrame();
        const {ctx, cellPx, size, world} = frame;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.imageSmoothingEnabled = false;
        ctx.fillStyle = COLOURS.background;
        ctx.fillRect(0, 0, size.width, size.height);
        if (cellPx >= 5) {
            ctx.fillStyle = COLOURS.gridLine;
            for (let x = world.x0; x <= world.x1; ++x)
                ctx.fillRect(frame.ox + x * cellPx, 0, 1, size.height);
            for (let y = world.y0; y <= world.y1; ++y)
                ctx.fillRect(0, frame.oy + y * cellPx, size.width, 1);
        }
        drawPoints(frame);
        if (isDashedSlant(state.trace)) drawDashedMoves(frame);
        if (state.trace.count) drawCurrentStep(frame);
        drawQuestion(frame);
        drawIdeal(frame);
        if (state.trace.count) drawDecision(frame);
        drawGuides(frame);
        drawCompared(frame);
        drawRunEnd(frame);
        drawHandles(frame);
        drawLabels(frame);
        canvas.dataset.drawn = String(caches.drawnCount);
    }

    // The steps, in order, with a point or a position in the area a view wider than `world`
    // on every side. They are gathered from the whole trace only when the view leaves that
    // area or the trace changes: a step or a small drag draws from them alone, so what a frame
    // does, as with the table's rows, does not grow with the trace.
    function stepsNearView(world) {
        const t = state.trace, near = caches.nearView;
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
        caches.nearView = {version: state.traceVersion, area, steps};
        return steps;
    }

    // The points: drawn so far, and those later steps draw.
    function drawPoints(frame) {
        const t = state.trace, last = lastShownRow();
        const inset = frame.cellPx >= 5 ? 1 : 0;
        caches.drawnCount = 0;
        for (const i of stepsNearView(frame.world)) {
            if (i > last) break;
            const count = stepField(t, i, 'pointCount');
            for (let j = 0; j < count; ++j) {
                const {x, y} = stepPoint(t, i, j);
                if (!frame.inView(x, y)) continue;
                ++caches.drawnCount;
                if (i <= state.current) {
                    frame.square(x, y, COLOURS.drawn, inset);
                } else {
                    // The light fill tells it from a drawn square; its edge shows it on white.
                    frame.square(x, y, COLOURS.later, inset);
                    if (frame.cellPx >= 5)
                        frame.outline(x, y, COLOURS.laterEdge, frame.line, inset);
                }
            }
        }
    }

    // The current step: its pixel, a curve's reflections, and for a decision the other
    // candidate.
    function drawCurrentStep(frame) {
        const t = state.trace, i = state.current;
        const {ctx, cellPx, ratio, line} = frame;
        const at = stepPosition(t, i, 'at');
        const count = stepField(t, i, 'pointCount');
        // While a question is on the grid, its candidates stand in for this step's.
        const decided = isDecided(t, i) && !questionShown();
        for (let j = 0; j < count; ++j) {
            const {x, y} = stepPoint(t, i, j);
            if (frame.inView(x, y) && !(x === at.x && y === at.y)) {
                frame.outline(x, y, COLOURS.reflection, 2 * line);
            }
        }
        if (decided) {
            const straight = stepPosition(t, i, 'straight');
            const diagonal = stepPosition(t, i, 'diagonal');
            const other = straight.x === at.x && straight.y === at.y ? diagonal : straight;
            frame.outline(other.x, other.y, COLOURS.candidate, 2 * line);
        }
        // A step that drew nothing gets only an outline where it went.
        if (count === 0) {
            frame.outline(at.x, at.y, COLOURS.chosen, 3 * line);
        } else {
            frame.square(at.x, at.y, COLOURS.chosen, cellPx >= 5 ? 1 : 0);
            // A hole in its middle tells this step's pixel from the others without its colour.
            if (cellPx >= 6) {
                const hole = Math.max(2, Math.floor(cellPx / 3)),
                      inset = Math.floor((cellPx - hole) / 2);
                ctx.fillStyle = COLOURS.background;
                ctx.fillRect(frame.ox + at.x * cellPx + inset, frame.oy + at.y * cellPx + inset,
                             hole, hole);
            }
        }
    }

    // A decided step's marks, over the ideal line: the midpoint between the candidates, where
    // the ideal crosses and the offset (why.js), each on a halo of the background, and the
    // candidates' letters.
    function drawDecision(frame) {
        const t = state.trace, i = state.current;
        const {ctx, cellPx, ratio} = frame;
        if (!isDecided(t, i) || questionShown()) return;
        const straight = stepPosition(t, i, 'straight');
        const diagonal = stepPosition(t, i, 'diagonal');
        // The midpoint between the two candidates, where the decision was taken.
        const {midpoint} = stepModel(t, i).marks;
        const [mx, my] = frame.centre(midpoint.x, midpoint.y);
        // Each mark's halo first, then the marks: the dot, where the ideal passes, and the
        // candidates' letters over them, so they stay legible.
        const radius = Math.max(2 * ratio, cellPx / 7);
        const dot = (colour, r) => {
            ctx.fillStyle = colour;
            ctx.beginPath();
            ctx.arc(mx, my, r, 0, 2 * Math.PI);
            ctx.fill();
        };
        // Each letter in the side of its square away from the midpoint, clear of the dot; it
        // may lie on the chosen pixel. None where the cells are too small for them.
        const letters =
            cellPx < 22 * ratio ? [] : [[straight, 'S'], [diagonal, 'D']].map(([p, text]) => {
                const [lx, ly] = frame.centre(p.x, p.y);
                const away = (a, b) => Math.sign(a - b) * (cellPx / 2 - 8 * ratio);
                return [text, lx + away(lx, mx), ly + away(ly, my)];
            });
        ctx.font = `${Math.round(11 * ratio)}px sans-serif`;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        ctx.strokeStyle = COLOURS.background;
        ctx.lineWidth = 4 * frame.line;
        ctx.lineJoin = 'round';
        for (const letter of letters) ctx.strokeText(...letter);
        dot(COLOURS.background, radius + frame.halo);
        drawWhy(frame, true);
        dot(COLOURS.midpoint, radius);
        drawWhy(frame, false);
        ctx.fillStyle = COLOURS.candidateLabel;
        for (const letter of letters) ctx.fillText(...letter);
    }

    // Dashed placement: each loop point's plain position, outlined, and for the steps up to the
    // current one an arrow to where it is drawn.
    function drawDashedMoves(frame) {
        const t = state.trace, current = state.current, last = lastShownRow();
        const {ctx, cellPx, line} = frame;
        for (const i of stepsNearView(frame.world)) {
            if (i > last) break;
            if (!isDecided(t, i)) continue;
            const at = stepPosition(t, i, 'at');
            const drawn = stepPoint(t, i, 0);
            if (drawn.x === at.x && drawn.y === at.y) continue;
            if (!frame.inView(at.x, at.y) && (i > current || !frame.inView(drawn.x, drawn.y)))
                continue;
            if (i !== current)
                frame.outline(at.x, at.y, i < current ? COLOURS.plain : COLOURS.later, line);
            if (i > current) continue;
            const [ax, ay] = frame.centre(at.x, at.y);
            const [cx, by] = frame.centre(drawn.x, drawn.y);
            // The head's tip touches the drawn square's near edge, so the square and the marks
            // on it leave the head in sight.
            const dir = Math.sign(cx - ax) || 1;
            const bx = cx - dir * cellPx / 2;
            ctx.strokeStyle = COLOURS.arrow;
            ctx.fillStyle = COLOURS.arrow;
            ctx.lineWidth = (i === current ? 2 : 1) * line;
            ctx.beginPath();
            ctx.moveTo(ax, ay);
            ctx.lineTo(bx, by);
            ctx.stroke();
            const head = Math.max(4 * line, Math.min(cellPx / 2, 10 * line));
            ctx.beginPath();
            ctx.moveTo(bx, by);
            ctx.lineTo(bx - dir * head, by - head / 2);
            ctx.lineTo(bx - dir * head, by + head / 2);
            ctx.fill();
            if (!frame.inView(drawn.x, drawn.y) && i === current) {
                // The drawn point is off the grid: say where it went, at the edge.
                ctx.font = `${Math.round(12 * line)}px sans-serif`;
                ctx.textAlign = 'right';
                ctx.textBaseline = 'bottom';
                ctx.fillText(stepModel(t, i).drawnAt, frame.size.width - 4 * line, ay - 2 * line);
            }
        }
    }

    // The ideal line or curve, thin, through the pixel centres.
    function drawIdeal(frame) {
        const t = state.trace;
        const {ctx, cellPx} = frame;
        const [fx, fy] = frame.centre(t.from.x, t.from.y);
        ctx.strokeStyle = COLOURS.ideal;
        ctx.lineWidth = frame.line;
        ctx.beginPath();
        const [rx, ry] = state.shown.shape === 'circle' ? [t.radius, t.radius] : [t.rx, t.ry];
        if (SEGMENT_SHAPES.includes(state.shown.shape)) {
            frame.segment(fx, fy, ...frame.centre(t.to.x, t.to.y));
        } else if (rx === 0 || ry === 0) {
            frame.segment(...frame.centre(t.from.x - rx, t.from.y - ry),
                          ...frame.centre(t.from.x + rx, t.from.y + ry));
        } else if (Math.max(rx, ry) * cellPx > Math.max(frame.size.width, frame.size.height)) {
            curveInView(frame, fx, fy, rx * cellPx, ry * cellPx);
        } else {
            ctx.ellipse(fx, fy, rx * cellPx, ry * cellPx, 0, 0, 2 * Math.PI);
        }
        ctx.stroke();
    }

    // The part of the ellipse about (cx, cy) with radii a, b (device pixels) that crosses the
    // canvas, as segments a device pixel apart along x: a curve far larger than the canvas costs
    // the accelerated canvas seconds a frame to stroke whole.
    function curveInView(frame, cx, cy, a, b) {
        const x0 = Math.max(cx - a, -1), x1 = Math.min(cx + a, frame.size.width + 1);
        if (x0 > x1) return;
        for (const side of [-1, 1]) {
            const y = x => cy + side * b * Math.sqrt(Math.max(0, 1 - ((x - cx) / a) ** 2));
            for (let x = x0; x < x1; x = Math.min(x + 1, x1)) {
                const next = Math.min(x + 1, x1);
                frame.segment(x, y(x), next, y(next));
            }
        }
    }

    // What the second handle means: the circle's radius to the rim point, the ellipse's box
    // to its corner.
    function drawGuides(frame) {
        const shape = state.shown.shape;
        if (SEGMENT_SHAPES.includes(shape)) return;
        const {ctx, line} = frame;
        const [x1, y1, x2, y2] = state.shown.args;
        const [ax, ay] = frame.centre(x1, y1), [bx, by] = frame.centre(x2, y2);
        ctx.strokeStyle = COLOURS.handle;
        ctx.lineWidth = line;
        ctx.setLineDash([4 * line, 4 * line]);
        ctx.beginPath();
        if (shape === 'circle') {
            frame.segment(ax, ay, bx, by);
        } else {
            const left = 2 * ax - bx, top = 2 * ay - by;
            frame.segment(left, top, bx, top);
            frame.segment(bx, top, bx, by);
            frame.segment(bx, by, left, by);
            frame.segment(left, by, left, top);
        }
        ctx.stroke();
        ctx.setLineDash([]);
    }

    // The end point a run leaves out, crossed.
    function drawRunEnd(frame) {
        const t = state.trace;
        if (t.path !== t.layout.paths.row && t.path !== t.layout.paths.column) return;
        const {ctx, line} = frame;
        const [ex, ey] = frame.centre(t.to.x, t.to.y);
        const r = Math.max(3 * frame.ratio, frame.cellPx * 0.3);
        ctx.strokeStyle = COLOURS.notDrawn;
        ctx.lineWidth = 2 * line;
        ctx.beginPath();
        ctx.moveTo(ex - r, ey - r);
        ctx.lineTo(ex + r, ey + r);
        ctx.moveTo(ex - r, ey + r);
        ctx.lineTo(ex + r, ey - r);
        ctx.stroke();
    }

    function drawHandles(frame) {
        const ctx = frame.ctx;
        for (const handle of handles()) {
            const [hx, hy] = frame.centre(handle.x, handle.y);
            ctx.strokeStyle = COLOURS.handle;
            // A ring, so the pixel under it stays in sight.
            ctx.lineWidth = 3 * frame.ratio;
            ctx.beginPath();
            ctx.arc(hx, hy, 7 * frame.ratio, 0, 2 * Math.PI);
            ctx.stroke();
        }
    }

    // World coordinates along the top and left edges, every few cells: only those that fit
    // whole in the canvas, and the left ones below the top ones.
    function drawLabels(frame) {
        const {ctx, cellPx, ox, oy, ratio, world, size} = frame;
        const every = labelSpacing(cellPx / ratio);
        ctx.font = `${Math.round(10 * ratio)}px sans-serif`;
        ctx.fillStyle = COLOURS.label;
        ctx.textBaseline = 'top';
        ctx.textAlign = 'center';
        for (let x = Math.ceil(world.x0 / every) * every; x < world.x1; x += every) {
            const text = String(x), middle = ox + x * cellPx + cellPx / 2;
            const half = ctx.measureText(text).width / 2;
            if (middle - half >= 0 && middle + half <= size.width)
                ctx.fillText(text, middle, 2 * ratio);
        }
        ctx.textAlign = 'left';
        ctx.textBaseline = 'middle';
        for (let y = Math.ceil(world.y0 / every) * every; y < world.y1; y += every) {
            const middle = oy + y * cellPx + cellPx / 2;
            if (middle > 22 * ratio && middle + 8 * ratio < size.height) {
                ctx.fillText(String(y), 2 * ratio, middle);
            }
        }
    }

    return {canvas, currentMapping, fitView, followStep, keepInView, zoom, handles, renderGrid};
})();
