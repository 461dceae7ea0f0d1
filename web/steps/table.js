// The table: one row per step, only the rows in view (and a few either side) in the
// document, spacers for the rest, so a 65,536-row trace scrolls like a short one.

const Table = (() => {
    const {OVERSCAN_ROWS, state, caches, $} = State;
    const {rowCells, displayCell, caseModel} = Trace;
    const {lastShownRow} = Practice;

    const scroller = $('table-scroll');
    const stepsTable = $('steps');
    const tbody = stepsTable.tBodies[0];

    // The headings of the trace shown, its row count and its note; the table from its top.
    function renderHeadings() {
        const t = state.trace;
        const row = stepsTable.tHead.rows[0];
        row.textContent = '';
        for (const heading of t.headings) {
            const cell = document.createElement('th');
            cell.scope = 'col';
            cell.textContent = heading;
            row.appendChild(cell);
        }
        stepsTable.setAttribute('aria-rowcount', String(t.count + 1));
        $('table-note').textContent = caseModel(t).tableNote;
        caches.tableDrawn = {first: -1, last: -1, current: -1, version: -1};
        scroller.scrollTop = 0;
    }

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

    // Puts in the rows in view at scroll position `scrollTop` (and a few either side), spacers
    // for the rest.
    function renderTable(scrollTop = scroller.scrollTop) {
        const t = state.trace;
        const count = lastShownRow() + 1, rowHeight = caches.rowHeight;
        const headHeight = stepsTable.tHead.offsetHeight;
        const top = Math.max(0, scrollTop - headHeight);
        const first = Math.max(0, Math.floor(top / rowHeight) - OVERSCAN_ROWS);
        const last =
            Math.min(count, Math.ceil((top + scroller.clientHeight) / rowHeight) + OVERSCAN_ROWS);
        const d = caches.tableDrawn;
        if (d.first === first && d.last === last && d.current === state.current &&
            d.version === state.traceVersion) {
            return;
        }
        caches.tableDrawn = {first, last, current: state.current, version: state.traceVersion};
        const columns = t.headings.length;
        const fragment = document.createDocumentFragment();
        if (first > 0) fragment.appendChild(spacer(first * rowHeight, columns));
        for (let i = first; i < last; ++i) {
            const row = document.createElement('tr');
            row.dataset.index = String(i);
            row.setAttribute('aria-rowindex', String(i + 2));
            if (i === state.current) {
                row.className = 'current';
                row.setAttribute('aria-current', 'step');
            }
            for (const text of rowCells(t, i)) {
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
            if (measured > 0 && Math.abs(measured - caches.rowHeight) > 0.01) {
                caches.rowHeight = measured;
                caches.tableDrawn.version = -1;
                renderTable(scrollTop);
            }
        }
    }

    // The scroll position that brings row i into view with the least movement.
    function scrollShowing(i) {
        const rowHeight = caches.rowHeight;
        const top = i * rowHeight;
        const room = scroller.clientHeight - stepsTable.tHead.offsetHeight;
        if (top < scroller.scrollTop) return top;
        if (top + rowHeight > scroller.scrollTop + room) return top + rowHeight - room;
        return scroller.scrollTop;
    }

    // Scrolls row i into view. The rows there go in first: a scroll position past the rows in
    // the document would be cut back to them. Measuring the rows may change their height, and
    // with it the position: then once more.
    function ensureRowVisible(i) {
        for (let pass = 0; pass < 2; ++pass) {
            const rowHeight = caches.rowHeight;
            const target = scrollShowing(i);
            if (target === scroller.scrollTop) return;
            renderTable(target);
            scroller.scrollTop = target;
            if (caches.rowHeight === rowHeight) return;
        }
    }

    return {scroller, tbody, renderHeadings, spacer, renderTable, ensureRowVisible};
})();
