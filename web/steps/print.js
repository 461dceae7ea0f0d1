// Printing: the page prints as a handout. Just before the browser lays the page out for
// print (state.printing, render.js), a header names the case and its address, and the table holds
// real rows instead of the scrolling window onto them: all of them, or for a long trace its first
// and last rows and those around the current step, with a row saying how many were left out at each
// gap; a long printout in columns across the page, the case atop the table's head on every page.
// After printing the table scrolls as before.

const Print = (() => {
    const {state, caches, $} = State;
    const {rowCells, displayCell, leftOutText, printNote} = Trace;
    const {formatCase, currentK, callText} = Address;
    const {scroller, tbody, spacer} = Table;
    const {lastShownRow, practiceShownNote, conventionFragment} = Practice;

    // A trace of up to this many rows prints whole (about ten pages); a longer one prints its
    // first and last PRINT_EDGE_ROWS rows and PRINT_AROUND_ROWS either side of the current one.
    const PRINT_ALL_ROWS = 400;
    const PRINT_EDGE_ROWS = 10;
    const PRINT_AROUND_ROWS = 20;
    // A printout of more rows than this lays the table out in columns across the page.
    const PRINT_COLUMN_ROWS = 60;
    // Marks the current row in print, where the row's colour may not print.
    const CURRENT_MARK = '\u25ba';

    // The rows of a trace of `count` rows that print, as [first, end) ranges, in order and
    // apart (each gap holds at least one row).
    function printedRanges(count, current) {
        if (count <= PRINT_ALL_ROWS) return count ? [[0, count]] : [];
        const wanted = [
            [0, PRINT_EDGE_ROWS],
            [current - PRINT_AROUND_ROWS, current + PRINT_AROUND_ROWS + 1],
            [count - PRINT_EDGE_ROWS, count],
        ];
        const ranges = [];
        for (const [from, to] of wanted) {
            const first = Math.max(0, from), end = Math.min(count, to);
            const last = ranges[ranges.length - 1];
            if (last && first <= last[1])
                last[1] = Math.max(last[1], end);
            else
                ranges.push([first, end]);
        }
        return ranges;
    }

    // The row standing for rows first..end-1 of trace t, left out of print.
    function leftOutRow(t, first, end) {
        const row = document.createElement('tr');
        row.className = 'left-out';
        const cell = document.createElement('td');
        cell.colSpan = t.headings.length;
        cell.textContent = leftOutText(t, first, end);
        row.appendChild(cell);
        return row;
    }

    function printedRow(t, i) {
        const row = document.createElement('tr');
        if (i === state.current) row.className = 'current';
        rowCells(t, i).forEach((text, j) => {
            const cell = document.createElement('td');
            cell.textContent = displayCell(text);
            if (j === 0 && i === state.current) cell.prepend(`${CURRENT_MARK} `);
            row.appendChild(cell);
        });
        return row;
    }

    // What the page held before printing, put back after it.
    const beforePrint = {laidOut: false, scrollTop: 0, tableNote: ''};

    // The page laid out for print from `state`.
    function layOutPrint() {
        const t = state.trace;
        if (!t) return;
        // Prepared already (a second print before the first ended): start again from the page.
        if (beforePrint.laidOut) endPrint();
        beforePrint.laidOut = true;
        beforePrint.scrollTop = scroller.scrollTop;
        beforePrint.tableNote = $('table-note').textContent;

        const header = document.createElement('section');
        header.id = 'handout';
        const call = document.createElement('p');
        call.className = 'handout-case';
        call.textContent = callText(state.shown, state.shown.args);
        const address = document.createElement('p');
        address.className = 'handout-address';
        address.textContent = `${location.href.replace(/#.*$/, '')}#${
            formatCase(state.shown, currentK(state))}${conventionFragment()}`;
        // The convention the table follows prints beside it (#convention-note).
        header.append(call, address);
        document.querySelector('main.steps > h1').after(header);

        // In practice the rows not yet answered stay hidden in print too.
        const count = lastShownRow() + 1;
        const ranges = printedRanges(count, state.current);
        const fragment = document.createDocumentFragment();
        let printed = 0, upTo = 0;
        for (const [first, end] of ranges) {
            if (first > upTo) fragment.appendChild(leftOutRow(t, upTo, first));
            for (let i = first; i < end; ++i) fragment.appendChild(printedRow(t, i));
            printed += end - first;
            upTo = end;
        }
        if (upTo < count) fragment.appendChild(leftOutRow(t, upTo, count));
        tbody.textContent = '';
        tbody.appendChild(fragment);
        // The case atop the table's head, which print repeats on every page the table reaches.
        const running = document.createElement('tr');
        running.id = 'handout-running';
        const runningCell = document.createElement('th');
        runningCell.colSpan = t.headings.length;
        runningCell.textContent = call.textContent;
        running.appendChild(runningCell);
        $('steps').tHead.prepend(running);
        scroller.classList.toggle('print-columns', printed > PRINT_COLUMN_ROWS);
        // The mark is the page's own, and so is what it says.
        const current = t.count ? ` ${CURRENT_MARK} marks the current one.` : '';
        const note = count < t.count ? practiceShownNote(count)
                                     : printNote(t, printed, PRINT_EDGE_ROWS, PRINT_AROUND_ROWS);
        $('table-note').textContent = note + current;
    }

    // The page as it was before print, once it was laid out for print; the table's rows are
    // the next renderTable's.
    function endPrint() {
        if (!beforePrint.laidOut) return;
        beforePrint.laidOut = false;
        for (const id of ['handout', 'handout-running']) {
            const added = $(id);
            if (added) added.remove();
        }
        scroller.classList.remove('print-columns');
        $('table-note').textContent = beforePrint.tableNote;
        // The scroll position needs the table's whole height back before the rows in view.
        tbody.textContent = '';
        tbody.appendChild(
            spacer(state.trace.count * caches.rowHeight, state.trace.headings.length));
        scroller.scrollTop = beforePrint.scrollTop;
        caches.tableDrawn = {first: -1, last: -1, current: -1, version: -1};
    }

    return {layOutPrint, endPrint};
})();
