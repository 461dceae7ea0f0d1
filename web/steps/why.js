// Why a step went where it did, from the module's geometry of it: on the grid, where the
// ideal line or curve crosses the line through the two candidates and the offset from the
// midpoint to that crossing; beside the sentence, the same in words; in the side panel, the
// shape's own explanation with the case's numbers filled in.

const Why = (() => {
    const {COLOURS, state, $} = State;
    const {refreshHeap, readField, moduleText, stepField, stepPosition, isDecided} = Trace;

    // The smallest cell, in CSS pixels, that shows the crossing and the offset.
    const MIN_WHY_CELL = 12;

    // Step i's geometry, its positions in world coordinates, or null for a step that decides
    // nothing.
    function stepGeometry(t, i) {
        const base = t.wasm._stepsGeometry(i);
        refreshHeap(t.wasm);
        const field = name => readField(base, t.layout.geometry[name]);
        if (!field('decided')) return null;
        return {
            mid: {x: t.origin.x + field('midX'), y: t.origin.y + field('midY')},
            cross: {x: t.origin.x + field('crossX'), y: t.origin.y + field('crossY')},
            offset: field('offset'),
            f: field('f'),
            slopeX: field('slopeX'),
            slopeY: field('slopeY'),
        };
    }

    function geometryText(t, i) { return moduleText(t.wasm, t.wasm._stepsGeometryText(i)); }

    // The case's numbers and decision rules as the module writes them, read once per trace.
    function caseNumbers(t) {
        if (!t.numbers) t.numbers = JSON.parse(moduleText(t.wasm, t.wasm._stepsCaseNumbers()));
        return t.numbers;
    }

    // The crossing, outlined so the chosen pixel's hole stays in sight under it, and the offset
    // as a measure beside the candidates' line, from the midpoint's level to the crossing's,
    // ticked at both ends. With `halo`, only the halo of the background each mark stands on,
    // drawn before every mark so that none hides another.
    function drawWhy(frame, halo) {
        const t = state.trace, i = state.current;
        const {ctx, cellPx, line} = frame;
        // Cells too small to tell the marks from the pixels under them get none.
        if (!t.count || !isDecided(t, i) || cellPx < MIN_WHY_CELL * frame.ratio) return;
        const geometry = stepGeometry(t, i);
        const [mx, my] = frame.centre(geometry.mid.x, geometry.mid.y);
        const [cx, cy] = frame.centre(geometry.cross.x, geometry.cross.y);
        // The measure runs along the coordinate the candidates differ in, a third of a cell
        // to the side, from the midpoint by the offset towards the diagonal candidate.
        const straight = stepPosition(t, i, 'straight'), diagonal = stepPosition(t, i, 'diagonal');
        const alongY = straight.x === diagonal.x;
        const towards = alongY ? diagonal.y - straight.y : diagonal.x - straight.x;
        const length = geometry.offset * towards * cellPx;
        const side = cellPx / 3, tick = cellPx / 8;
        const [ax, ay] = alongY ? [mx + side, my] : [mx, my + side];
        const [bx, by] = alongY ? [ax, ay + length] : [ax + length, ay];
        ctx.beginPath();
        frame.segment(ax, ay, bx, by);
        for (const [x, y] of [[ax, ay], [bx, by]]) {
            if (alongY)
                frame.segment(x - tick, y, x + tick, y);
            else
                frame.segment(x, y - tick, x, y + tick);
        }
        frame.strokeMark(COLOURS.offset, 2 * line, halo);
        // A diamond, not a dot: told from the midpoint by its shape as well as its colour.
        const d = cellPx / 4;
        if (cx < -d || cy < -d || cx > frame.size.width + d || cy > frame.size.height + d) return;
        ctx.beginPath();
        ctx.moveTo(cx, cy - d);
        ctx.lineTo(cx + d, cy);
        ctx.lineTo(cx, cy + d);
        ctx.lineTo(cx - d, cy);
        ctx.closePath();
        frame.strokeMark(COLOURS.crossing, 2 * line, halo);
    }

    // The geometry's words beside the sentence, and the side panel for the shape shown.
    function renderWhy() {
        const t = state.trace, i = state.current;
        const decided = t.count > 0 && isDecided(t, i);
        const words = $('geometry');
        words.textContent = decided ? geometryText(t, i) : '';
        words.hidden = !decided;
        const shape = state.shown.shape;
        const panel = $('explanation');
        for (const section of panel.querySelectorAll('[data-why]')) {
            section.hidden = section.dataset.why !== shape;
        }
        panel.setAttribute('aria-labelledby', `why-${shape}`);
        fillPanel(panel.querySelector(`[data-why="${shape}"]`), t, i);
    }

    // A value of the trace, in quarters, as the page writes numbers.
    function quarterValue(value4) { return minusSign(String(value4 / 4)); }

    function minusSign(text) { return text.replace(/-/g, '\u2212'); }

    // The first decided row of the trace in `region` (any region when null), or -1.
    function firstDecided(t, region) {
        for (let i = 0; i < t.count; ++i) {
            if (isDecided(t, i) && (region === null || stepField(t, i, 'region') === region))
                return i;
        }
        return -1;
    }

    // Where the trace's values start, once per trace: p and f at its first decision, and p at
    // the first decision of the ellipse's region 2.
    function traceStarts(t) {
        if (t.starts) return t.starts;
        const starts = {firstP: '', firstF: '', secondP: ''};
        const first = firstDecided(t, null);
        if (first >= 0) {
            starts.firstP = quarterValue(stepField(t, first, 'value4'));
            starts.firstF = minusSign(String(stepGeometry(t, first).f));
        }
        if (t.walk === t.layout.walks.ellipse) {
            const second = firstDecided(t, t.layout.regions.region2);
            if (second >= 0) starts.secondP = quarterValue(stepField(t, second, 'value4'));
        }
        t.starts = starts;
        return starts;
    }

    // The panel's numbers for the case and its current step, each into the elements marked
    // data-fill with its name; the step's paragraph shows only for a decided step, and only its
    // own kind of update.
    function fillPanel(section, t, i) {
        const numbers = caseNumbers(t);
        const decided = t.count > 0 && isDecided(t, i);
        const values = {...numbers, ...traceStarts(t)};
        const regions = t.layout.regions;
        let kind = '';
        if (decided) {
            const at = stepPosition(t, i, 'at');
            const geometry = stepGeometry(t, i);
            values.k = String(stepField(t, i, 'k'));
            values.x = minusSign(String(at.x - t.origin.x));
            values.y = minusSign(String(at.y - t.origin.y));
            values.p = quarterValue(stepField(t, i, 'value4'));
            values.next = quarterValue(stepField(t, i, 'next4'));
            values.change = quarterValue(stepField(t, i, 'next4') - stepField(t, i, 'value4'));
            const region = stepField(t, i, 'region');
            values.region = region === regions.region2 ? '2' : '1';
            values.slopeX = String(geometry.slopeX);
            values.slopeY = String(geometry.slopeY);
            // Region 1 ends where its slope test holds: the trace's next step says which.
            const ends = i + 1 >= t.count || stepField(t, i + 1, 'region') !== regions.region1;
            values.slopeRelation = ends ? '\u2265' : '<';
            values.slopeOutcome = ends ? 'so region 1 ends here' : 'so region 1 goes on';
            const straight = stepField(t, i, 'kind') === t.layout.kinds.straight;
            // The ellipse's updates differ between its regions.
            const prefix = t.walk === t.layout.walks.ellipse ? `r${values.region}-` : '';
            kind = `${prefix}${straight ? 'straight' : 'diagonal'}`;
        }
        for (const element of section.querySelectorAll('[data-fill]')) {
            element.textContent = values[element.dataset.fill] || '';
        }
        for (const element of section.querySelectorAll('[data-step]')) element.hidden = !decided;
        for (const element of section.querySelectorAll('[data-when]')) {
            element.hidden = !element.dataset.when.split(' ').includes(kind);
        }
    }

    return {stepGeometry, geometryText, caseNumbers, drawWhy, renderWhy};
})();
