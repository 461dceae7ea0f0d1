// Why a step went where it did, as the module says it: on the grid, where the ideal line or
// curve crosses the line through the two candidates and the offset from the midpoint to
// that crossing; beside the sentence, the same in words; in the side panel, the shape's own
// explanation with the case's numbers and the step's update written in. Nothing here works
// a number or a word out.

const Why = (() => {
    const {COLOURS, state, caches, $, setText} = State;
    const {isDecided, caseModel, stepModel} = Trace;

    // The smallest cell, in CSS pixels, that shows the crossing and the offset.
    const MIN_WHY_CELL = 12;

    // The crossing, outlined so the chosen pixel's hole stays in sight under it, and the
    // offset as a measure beside the candidates' line, from the midpoint's level to the
    // crossing's, ticked at both ends. With `halo`, only the halo of the background each mark
    // stands on, drawn before every mark so that none hides another.
    function drawWhy(frame, halo) {
        const t = state.trace, i = state.current;
        const {ctx, cellPx, line} = frame;
        // Cells too small to tell the marks from the pixels under them get none.
        if (!t.count || !isDecided(t, i) || cellPx < MIN_WHY_CELL * frame.ratio) return;
        const marks = stepModel(t, i).marks;
        const [cx, cy] = frame.centre(marks.crossing.x, marks.crossing.y);
        // The measure runs along the coordinate the candidates differ in, a third of a cell
        // to the side.
        const alongY = marks.straight.x === marks.diagonal.x;
        const side = cellPx / 3, tick = cellPx / 8;
        const beside = ([x, y]) => (alongY ? [x + side, y] : [x, y + side]);
        const [ax, ay] = beside(frame.centre(marks.offsetFrom.x, marks.offsetFrom.y));
        const [bx, by] = beside(frame.centre(marks.offsetTo.x, marks.offsetTo.y));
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

    // A paragraph of the panel: its lead in bold, then its text.
    function paragraph({lead, text}) {
        const p = document.createElement('p');
        if (lead) {
            const strong = document.createElement('strong');
            strong.textContent = lead;
            p.appendChild(strong);
        }
        p.append(text);
        return p;
    }

    // The side panel for the trace shown, laid out once per trace: its heading and its
    // paragraphs, and a place for the step's update.
    function renderPanel(t) {
        const panel = caseModel(t).panel;
        const aside = $('explanation');
        const section = document.createElement('section');
        section.dataset.why = panel.shape;
        const heading = document.createElement('h2');
        heading.id = `why-${panel.shape}`;
        heading.textContent = panel.title;
        section.appendChild(heading);
        for (const given of panel.paragraphs) section.appendChild(paragraph(given));
        const update = document.createElement('p');
        update.dataset.step = '';
        update.hidden = true;
        section.appendChild(update);
        aside.textContent = '';
        aside.appendChild(section);
        aside.setAttribute('aria-labelledby', heading.id);
    }

    // The geometry's words beside the sentence, and the side panel with the current step's
    // update (a curve's decided steps have one).
    function renderWhy() {
        const t = state.trace, i = state.current;
        const step = t.count > 0 && isDecided(t, i) ? stepModel(t, i) : null;
        const words = $('geometry');
        setText(words, step ? step.geometry : '');
        words.hidden = !step;
        if (caches.panelVersion !== state.traceVersion) {
            caches.panelVersion = state.traceVersion;
            caches.panelUpdate = null;
            renderPanel(t);
        }
        const update = step ? step.update : null;
        const key = JSON.stringify(update);
        if (key === caches.panelUpdate) return;
        caches.panelUpdate = key;
        const place = $('explanation').querySelector('[data-step]');
        place.textContent = '';
        place.hidden = !update;
        if (update) place.append(...[...paragraph(update).childNodes]);
    }

    return {drawWhy, renderWhy};
})();
