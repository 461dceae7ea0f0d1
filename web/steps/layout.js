// The grid's geometry, as pure functions of the view and the canvas's size: where a world
// pixel lands in device pixels, what fits, what is in view. No drawing and no page here.

const Layout = (() => {
    const {MAX_CELL, MIN_FIT_CELL} = State;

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

    // The mapping of a view onto a canvas of `size` ({width, height, ratio}): device pixels per
    // world unit cellPx, a whole number so squares are whole device pixels, and the device x of
    // pixel column x's left edge ox + x * cellPx, likewise for y.
    function mapping(view, size) {
        const cellPx = Math.max(1, Math.round(view.cell * size.ratio));
        return {
            cellPx,
            ox: Math.round(size.width / 2 - view.cx * cellPx - cellPx / 2),
            oy: Math.round(size.height / 2 - view.cy * cellPx - cellPx / 2),
        };
    }

    // The world columns x0 <= x < x1 and rows y0 <= y < y1 a mapping shows on a canvas.
    function worldInView(map, size) {
        const {cellPx, ox, oy} = map;
        return {
            x0: Math.floor(-ox / cellPx),
            x1: Math.ceil((size.width - ox) / cellPx),
            y0: Math.floor(-oy / cellPx),
            y1: Math.ceil((size.height - oy) / cellPx),
        };
    }

    // The area a view wider than the world box `world` on every side.
    function aroundView(world) {
        const w = world.x1 - world.x0, h = world.y1 - world.y0;
        return {x0: world.x0 - w, y0: world.y0 - h, x1: world.x1 + w, y1: world.y1 + h};
    }

    // Whether the world box `inner` lies inside `outer`.
    function within(inner, outer) {
        return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
               inner.y1 <= outer.y1;
    }

    // The part of a segment inside a width x height box (device pixels), or null (Liang-Barsky).
    function clipSegment(x1, y1, x2, y2, width, height) {
        const dx = x2 - x1, dy = y2 - y1;
        let t0 = 0, t1 = 1;
        const edges = [[-dx, x1], [dx, width - x1], [-dy, y1], [dy, height - y1]];
        for (const [p, q] of edges) {
            if (p === 0) {
                if (q < 0) return null;
                continue;
            }
            const r = q / p;
            if (p < 0)
                t0 = Math.max(t0, r);
            else
                t1 = Math.min(t1, r);
            if (t0 > t1) return null;
        }
        return [x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy];
    }

    // How many world units apart the coordinate labels go at `cssCell` CSS pixels a cell: a
    // round number, at least 34 CSS pixels apart.
    function labelSpacing(cssCell) {
        const steps = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000];
        return steps.find(n => n * cssCell >= 34) || 20000;
    }

    // The view that shows a world box ({x0, y0, x1, y1}, inclusive) whole on a canvas of `size`
    // with a cell to spare around it, or null when even the smallest fitting cell is too small.
    function fitBox(box, size) {
        const w = size.width / size.ratio, h = size.height / size.ratio;
        const cell =
            Math.floor(Math.min(w / (box.x1 - box.x0 + 3), h / (box.y1 - box.y0 + 3), MAX_CELL));
        if (cell < MIN_FIT_CELL) return null;
        return {cell, cx: (box.x0 + box.x1) / 2, cy: (box.y0 + box.y1) / 2};
    }

    return {
        wholeLayoutSize,
        mapping,
        worldInView,
        aroundView,
        within,
        clipSegment,
        labelSpacing,
        fitBox
    };
})();
