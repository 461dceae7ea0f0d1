// The DDA beside Bresenham's loop on one grid (#compare=): drawLine's pixels as the page
// draws any line, and only the pixels where the DDA would differ marked, each with its value,
// the DDA's rounding and Bresenham's p in words, under a count line; and the reverse control,
// which swaps a line's end points and marks the pixels that change. The pixels and the words
// are the module's (web/dda_module.cpp: ddaCompare, ddaReversal).

const Compare = (() => {
    const {COLOURS, DDA_FLOATS, DDA_ROUNDINGS, state, $, setText} = State;

    // What is shown: the comparison of the trace (its version), and the reversal that led
    // to the case shown ({args: the case after the swap, changes}), kept while that case is.
    const kept = {version: -1, comparison: null, reversal: null};

    // At most this many differing pixels are listed; the count line says how many there are.
    const MOST_LISTED = 200;

    function moduleJson(wasm, address) { return JSON.parse(wasm.UTF8ToString(address)); }

    function reversible(shown) {
        return shown.shape === 'compare' || (shown.shape === 'line' && !shown.dashed);
    }

    // The comparison for the case shown, run once per trace; null for other shapes.
    function comparison() {
        const shown = state.shown;
        if (kept.version !== state.traceVersion) {
            kept.version = state.traceVersion;
            kept.comparison = null;
            if (shown.shape === 'compare') {
                const [a, b, c, d] = shown.args;
                kept.comparison = moduleJson(
                    state.wasm, state.wasm._ddaCompare(a, b, c, d, DDA_FLOATS.indexOf(shown.float),
                                                       DDA_ROUNDINGS.indexOf(shown.round)));
            }
            if (kept.reversal && !sameArgs(kept.reversal.args, shown.args)) kept.reversal = null;
        }
        return kept.comparison;
    }

    const sameArgs = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

    // The reverse control: the end points swapped, and what changes kept to mark.
    function reverse(changeArgs) {
        const shown = state.shown;
        if (!reversible(shown)) return;
        const [a, b, c, d] = shown.args;
        const changes = moduleJson(state.wasm, state.wasm._ddaReversal(a, b, c, d));
        changeArgs([c, d, a, b], false);
        kept.reversal = {args: [c, d, a, b], changes};
        kept.version = -1;
    }

    function renderCompare() {
        const c = comparison();
        const reversal = kept.reversal;
        $('reverse').hidden = !reversible(state.shown);
        $('compare').hidden = !c && !reversal;
        $('compare-count').hidden = !c;
        setText($('compare-count'), c ? c.count : '');
        const list = $('compare-pixels');
        const listed = c ? c.pixels.slice(0, MOST_LISTED) : [];
        const key = JSON.stringify([kept.version, listed.length]);
        if (list.dataset.key !== key) {
            list.dataset.key = key;
            list.textContent = '';
            for (const pixel of listed) {
                const item = document.createElement('li');
                item.dataset.cause = pixel.cause;
                item.textContent = pixel.sentence;
                list.appendChild(item);
            }
        }
        const said = $('reversal');
        said.hidden = !reversal;
        setText(said, reversal ? reversal.changes.sentence : '');
    }

    // On the grid: the DDA's pixel where it differs, outlined inside its square; the pixels a
    // reversal changed, outlined at their edge (the one drawn now filled beneath it).
    function drawCompared(frame) {
        const c = comparison();
        const width = 3 * frame.line, inset = frame.cellPx / 5;
        for (const pixel of c ? c.pixels : []) {
            if (frame.inView(pixel.dda.x, pixel.dda.y))
                frame.outline(pixel.dda.x, pixel.dda.y, COLOURS.ddaPixel, width, inset);
        }
        const reversal = kept.reversal;
        for (const change of reversal ? reversal.changes.pixels : []) {
            for (const p of [change.forward, change.reversed]) {
                if (p && frame.inView(p.x, p.y)) frame.outline(p.x, p.y, COLOURS.changed, width);
            }
        }
    }

    return {renderCompare, drawCompared, reverse};
})();
