// Pointer input on the grid, mouse, pen or finger: a drag on a handle moves that end of the
// case, a drag elsewhere moves the view, a click or tap on a square answers the question it
// is a candidate of or goes to the step that drew it. The cursor says what a press would
// grab; it is the pointer's own, not the page's state.

const Pointer = (() => {
    const {state, caches} = State;
    const {stepField, stepPosition, stepPoint} = Trace;
    const {canvas, currentMapping, handles, keepInView} = Grid;
    const {answerAt} = Practice;
    const {render} = Render;
    const {changeArgs, select} = Actions;

    // A drag under way: the pointer, the handle it holds (or null), where it began, the view and
    // the mapping then, and whether it has moved.
    let gesture = null;

    function devicePosition(event) {
        const box = canvas.getBoundingClientRect();
        const ratio = caches.gridSize.ratio;
        return {x: (event.clientX - box.left) * ratio, y: (event.clientY - box.top) * ratio};
    }

    function handleAt(position, touch) {
        const {cellPx, ox, oy} = currentMapping();
        const reach = (touch ? 24 : 12) * caches.gridSize.ratio;
        let best = null;
        for (const handle of handles()) {
            const hx = ox + handle.x * cellPx + cellPx / 2,
                  hy = oy + handle.y * cellPx + cellPx / 2;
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
        state.playing = false;
        gesture = {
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
        render(state);
    });

    canvas.addEventListener('pointermove', event => {
        if (!gesture || event.pointerId !== gesture.id) {
            if (state.trace && event.pointerType === 'mouse') {
                canvas.classList.toggle('on-handle',
                                        Boolean(handleAt(devicePosition(event), false)));
            }
            return;
        }
        const position = devicePosition(event);
        const {cellPx, ox, oy} = currentMapping();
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
            const x = clamp(
                Math.round((position.x - gesture.handle.dx - m.ox - m.cellPx / 2) / m.cellPx));
            const y = clamp(
                Math.round((position.y - gesture.handle.dy - m.oy - m.cellPx / 2) / m.cellPx));
            const args = state.shown.args.slice();
            if (args[gesture.handle.index] !== x || args[gesture.handle.index + 1] !== y) {
                args[gesture.handle.index] = x;
                args[gesture.handle.index + 1] = y;
                keepInView(x, y);
                changeArgs(args, false);
                render(state);
            }
        } else if (gesture.moved) {
            state.view.cx = gesture.cx - (position.x - gesture.start.x) / cellPx;
            state.view.cy = gesture.cy - (position.y - gesture.start.y) / cellPx;
            render(state);
        }
    });

    function onGestureEnd(event) {
        if (!gesture || event.pointerId !== gesture.id) return;
        // A click on a square answers the question it is a candidate of, or selects the step
        // that drew it.
        if (!gesture.moved && !gesture.handle && event.type === 'pointerup') {
            const {cellPx, ox, oy} = currentMapping();
            const position = devicePosition(event);
            const x = Math.floor((position.x - ox) / cellPx),
                  y = Math.floor((position.y - oy) / cellPx);
            const row = answerAt(position) ? -1 : stepDrawing(x, y);
            if (row >= 0) select(row);
        }
        gesture = null;
        canvas.classList.remove('dragging');
        render(state);
    }
    canvas.addEventListener('pointerup', onGestureEnd);
    canvas.addEventListener('pointercancel', onGestureEnd);

    return {};
})();
