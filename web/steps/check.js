// "Check my table": the learner's own worked table for the case shown, typed cell by cell or
// pasted, checked by the module (check_module.cpp), which reads it as the terminal's check
// does and gives every mark, note and sentence; the page lays them out. The table's state is
// state.check (made here); like the steps table, only the rows near the view are in the
// document, so a table of the longest segment types and checks like a short one.

const Check = (() => {
    const {OVERSCAN_ROWS, state, $, setText} = State;
    const {moduleText} = Trace;
    const {spacer} = Table;
    const {encodeMine, decodeMine} = Address;

    // The longest table, as the address writes it, that the address keeps: past it the page
    // says so and offers the table's CSV. Links this long still pass through mail and chat.
    const MINE_MAX = 4000;
    // The letters of stepsCheck's marks.
    const MARKS = {r: 'right', w: 'wrong', b: 'blank', u: 'unread'};

    // rows: the cells typed, by row then column (the case's columns); version counts every
    // change to them, layout those that lay the rows out again; report: stepsCheck's answer for
    // them, null until checked (an edit clears it); checkedTrace: the trace it was checked against;
    // pasteNotes: what the reader said of the last paste; pasted: the text of a paste that
    // made the whole table, for the version and the trace it was read for, or null.
    state.check = {
        open: false,
        rows: [],
        version: 0,
        layout: 0,
        report: null,
        checkedTrace: -1,
        pasteNotes: [],
        pasted: null
    };
    // What the page keeps only to draw: the module's words for the trace, the rows in the
    // document, the encoded table and the CSV download, each for the version it was made for.
    const drawn = {
        words: null,
        wordsTrace: -1,
        window: {first: -1, last: -1, key: ''},
        mine: {version: -1, text: ''},
        download: {version: -1, url: null},
        // The text the module's table buffer holds: the paste's, or another's (null).
        inModule: null,
    };

    const panel = $('check-panel');
    const scroller = $('check-scroll');
    const table = $('check-table');
    const tbody = table.tBodies[0];
    let rowHeight = 48;
    // The cell to focus at the next render, once its row is in the document.
    let pendingFocus = null;

    // Where the module's reading input goes: text as UTF-8 into buffer `which` (0 the table,
    // 1 the convention), answering its size in bytes.
    // The text is encoded straight into the module's buffer, at most 3 bytes a UTF-16 unit,
    // and the buffer cut to what was written.
    function putText(which, text) {
        const wasm = state.wasm;
        const at = wasm._stepsCheckInput(which, text.length * 3);
        const {written} =
            new TextEncoder().encodeInto(text, wasm.HEAPU8.subarray(at, at + text.length * 3));
        wasm._stepsCheckInputSize(which, written);
        if (which === 0) drawn.inModule = null;
        return written;
    }

    // Whether the page's language writes a decimal comma: the reader is told so.
    function decimalComma() {
        const language = navigator.language || document.documentElement.lang || 'en';
        try {
            const parts = new Intl.NumberFormat(language).formatToParts(1.5);
            return parts.some(part => part.type === 'decimal' && part.value === ',');
        } catch (error) {
            return false;
        }
    }

    function words() {
        if (drawn.wordsTrace !== state.traceVersion) {
            drawn.wordsTrace = state.traceVersion;
            drawn.words = JSON.parse(moduleText(state.wasm, state.wasm._stepsCheckWords()));
        }
        return drawn.words;
    }

    // The table as the module reads it: the columns' line, then a line per row up to the last
    // with anything typed in it, cells separated by tabs (which no typed cell holds), as many
    // as the case has columns (a shape with fewer leaves the others' cells out). Row i is on
    // line i + 2.
    function tableText() {
        const rows = state.check.rows;
        let end = rows.length;
        while (end > 0 && rows[end - 1].every(cell => cell === '')) --end;
        const columns = words().columns.length;
        const lines = [words().columns.join('\t')];
        for (let i = 0; i < end; ++i) {
            const row = rows[i];
            if (row.length === columns) {
                lines.push(row.join('\t'));
            } else {
                const cells = row.slice(0, columns);
                while (cells.length < columns) cells.push('');
                lines.push(cells.join('\t'));
            }
        }
        return `${lines.join('\n')}\n`;
    }

    // Rows shown: every row typed, at least the case's own count, and one empty row more.
    function shownRows() { return Math.max(state.check.rows.length, state.trace.count) + 1; }

    // The table changed: its marks go, and its rows are laid out again.
    function changed() {
        const c = state.check;
        ++c.version;
        ++c.layout;
        c.report = null;
    }

    function setCell(row, column, text) {
        const rows = state.check.rows, columns = words().columns.length;
        while (rows.length <= row) rows.push(new Array(columns).fill(''));
        while (rows[row].length < columns) rows[row].push('');
        rows[row][column] = text;
    }

    function cellText(row, column) {
        const cells = state.check.rows[row];
        return cells && cells[column] !== undefined ? cells[column] : '';
    }

    // ---- what the handlers do -------------------------------------------------------------

    function toggleOpen() { state.check.open = !state.check.open; }

    // A cell typed into keeps its input: the rows are laid out again only where marks go or
    // a row is added, so a phone's keyboard composing a word keeps its box.
    function typeCell(row, column, text) {
        const c = state.check;
        const relaid = c.report !== null || row + 1 >= shownRows();
        setCell(row, column, text);
        ++c.version;
        c.report = null;
        if (relaid) ++c.layout;
    }

    function clearTable() {
        state.check.rows = [];
        state.check.pasteNotes = [];
        changed();
        state.check.pasted = null;
    }

    // Text pasted into cell (row, column) that holds more than one cell: the reader reads it
    // and its cells fill the table from there (from the row's first cell where it had a
    // header row, which placed its columns).
    function pasteTable(row, column, text) {
        const c = state.check;
        const empty = c.rows.every(cells => cells.every(cell => cell === ''));
        putText(0, text);
        const read =
            JSON.parse(moduleText(state.wasm, state.wasm._stepsCheckRead(decimalComma() ? 1 : 0)));
        c.pasteNotes = [];
        if (!read.ok) {
            c.pasteNotes.push(read.error);
            return;
        }
        const from = read.header ? 0 : column, columns = words().columns.length;
        read.rows.forEach((given, i) => {
            // A start row's x and y pasted into its x: its own cells, not the k and p the
            // reader put before them.
            const cells = given.padded && from > 0 ? given.cells.slice(2) : given.cells;
            cells.slice(0, columns - from).forEach((cell, j) => setCell(row + i, from + j, cell));
            if (given.note) c.pasteNotes.push(given.note);
        });
        if (read.note) c.pasteNotes.push(read.note);
        changed();
        // A paste that makes the whole table, from its first cell, is checked as pasted: the
        // module reads its rows as it read them here, in the same order.
        c.pasted = empty && row === 0 && from === 0
                       ? {version: c.version, trace: state.traceVersion, text}
                       : null;
        if (c.pasted) drawn.inModule = c.pasted;
    }

    // Whether pasted text holds more than one cell: a tab, a line break, or words apart.
    function holdsCells(text) {
        const trimmed = text.replace(/[\r\n]+$/, '').trim();
        return /[\t\r\n]/.test(trimmed) || /\S\s+\S/.test(trimmed);
    }

    // Checks the table: marks, notes, sentences and the summary; the focus goes to the first
    // cell that is not right.
    function runCheck() {
        const c = state.check;
        const pasted =
            c.pasted && c.pasted.version === c.version && c.pasted.trace === state.traceVersion
                ? c.pasted
                : null;
        if (!pasted) {
            putText(0, tableText());
        } else if (drawn.inModule !== pasted) {
            putText(0, pasted.text);
            drawn.inModule = pasted;
        }
        putText(1, state.convention || '');
        c.report =
            JSON.parse(moduleText(state.wasm, state.wasm._stepsCheck(decimalComma() ? 1 : 0)));
        c.report.asPasted = pasted !== null;
        c.checkedTrace = state.traceVersion;
        const r = c.report;
        if (r.ok && r.firstWrongRow >= 0) {
            // The pasted text's rows are the table's, in order; the page's own text has the
            // columns' line first.
            const row = r.asPasted ? r.firstWrongRow : r.lines[r.firstWrongRow] - 2;
            const column = Math.max(0, Math.min(r.firstWrongCell, words().columns.length - 1));
            pendingFocus = {row, column};
        }
    }

    // The table the address gives (its `mine` and `checked`), opened, and checked when it
    // was.
    function openMine(asked) {
        const c = state.check;
        if (asked.mine === undefined) return;
        c.open = true;
        c.rows = decodeMine(asked.mine);
        c.pasteNotes = [];
        changed();
        if (asked.checked) runCheck();
    }

    // The address's part for the table: none while nothing is typed, or where it is too long.
    function mineText() {
        const c = state.check;
        if (drawn.mine.version !== c.version) {
            drawn.mine = {version: c.version, text: encodeMine(c.rows, MINE_MAX)};
        }
        return drawn.mine.text;
    }

    // The table belongs to the case shown: practice and the worksheet keep none.
    function checkFragment() {
        const p = state.practice;
        const text = p.on || p.worksheet ? '' : mineText();
        if (!text) return '';
        return `&mine=${text}${state.check.report ? '&checked' : ''}`;
    }

    // ---- drawing --------------------------------------------------------------------------

    // What the report says of table row i: {marks, sentence, note, notes}, or null for a
    // row it has not seen.
    function reportOf(i) {
        const r = state.check.report;
        if (!r || !r.ok) return null;
        const at = r.rowAt[i];
        if (at === undefined) return null;
        return {marks: r.markWords[at], ...(r.saidAt.get(at) || {})};
    }

    // The report's rows by the table row each is (its line less the columns' line), read
    // once per check.
    function indexReport() {
        const r = state.check.report;
        if (!r || !r.ok || r.rowAt) return;
        r.rowAt = [];
        r.lines.forEach((line, at) => { r.rowAt[r.asPasted ? at : line - 2] = at; });
        r.markWords = r.marks.split(' ');
        r.saidAt = new Map(r.said.map(said => [said.row, said]));
    }

    // The module's spoken name of cell (row, column), with its mark where `letter` is one.
    function cellLabel(row, column, letter) {
        const code = letter ? letter.charCodeAt(0) : 0;
        return moduleText(state.wasm, state.wasm._stepsCheckCellLabel(row, column, code));
    }

    function cellId(row, column) { return `check-cell-${row}-${column}`; }

    function makeRow(i, columns, w) {
        const checked = reportOf(i);
        const row = document.createElement('tr');
        row.dataset.row = String(i);
        const head = document.createElement('th');
        head.scope = 'row';
        head.textContent = i === 0 ? w.startRow : '';
        row.appendChild(head);
        const said = [];
        for (let j = 0; j < columns.length; ++j) {
            const cell = document.createElement('td');
            const input = document.createElement('input');
            input.type = 'text';
            input.id = cellId(i, j);
            input.autocomplete = 'off';
            input.spellcheck = false;
            input.setAttribute('autocapitalize', 'off');
            input.dataset.row = String(i);
            input.dataset.column = String(j);
            input.value = cellText(i, j);
            const letter = checked ? checked.marks[j] : undefined;
            const mark = letter ? MARKS[letter] : null;
            input.setAttribute('aria-label', cellLabel(i, j, letter));
            cell.appendChild(input);
            if (mark) {
                cell.dataset.mark = mark;
                const glyph = document.createElement('span');
                glyph.className = 'check-mark';
                glyph.setAttribute('aria-hidden', 'true');
                glyph.textContent = w.marks[mark].glyph;
                cell.appendChild(glyph);
                input.setAttribute('aria-invalid', String(mark !== 'right'));
            }
            const note = checked && checked.notes ? checked.notes[j] : '';
            if (note) {
                const small = document.createElement('small');
                small.className = 'check-note';
                small.id = `${cellId(i, j)}-note`;
                small.textContent = note;
                cell.appendChild(small);
                said.push(small.id);
            }
            row.appendChild(cell);
        }
        return {row, checked, said};
    }

    // What the module says of row i beside it: the reader's note on the row and the
    // sentence for a row that is not right.
    function saidRow(i, checked, columns) {
        const texts = [checked.note, checked.sentence].filter(Boolean);
        if (!texts.length) return null;
        const row = document.createElement('tr');
        row.className = 'check-said';
        const cell = document.createElement('td');
        cell.colSpan = columns + 1;
        const words = document.createElement('div');
        words.id = `check-said-${i}`;
        words.textContent = texts.join(' ');
        cell.appendChild(words);
        row.appendChild(cell);
        return row;
    }

    function renderHeadings(w) {
        const head = table.tHead.rows[0];
        const names = ['', ...w.columns];
        if (head.dataset.columns === names.join('\t')) return;
        head.dataset.columns = names.join('\t');
        head.textContent = '';
        for (const name of names) {
            const cell = document.createElement('th');
            cell.scope = 'col';
            cell.textContent = name;
            head.appendChild(cell);
        }
    }

    // The rows in view at `scrollTop` (and a few either side) in the document, spacers for
    // the rest; the focus kept on the cell that had it.
    function renderRows(scrollTop = scroller.scrollTop) {
        const w = words(), columns = w.columns;
        const count = shownRows();
        const headHeight = table.tHead.offsetHeight;
        const top = Math.max(0, scrollTop - headHeight);
        const first = Math.max(0, Math.floor(top / rowHeight) - OVERSCAN_ROWS);
        const last =
            Math.min(count, Math.ceil((top + scroller.clientHeight) / rowHeight) + OVERSCAN_ROWS);
        const key = [
            first, last, state.check.layout, state.traceVersion, state.check.report ? 1 : 0
        ].join();
        if (drawn.window.key === key) return;
        drawn.window = {first, last, key};
        const focused = document.activeElement;
        const focus =
            focused && tbody.contains(focused)
                ? {id: focused.id, start: focused.selectionStart, end: focused.selectionEnd}
                : null;
        const fragment = document.createDocumentFragment();
        if (first > 0) fragment.appendChild(spacer(first * rowHeight, columns.length + 1));
        for (let i = first; i < last; ++i) {
            const {row, checked, said} = makeRow(i, columns, w);
            fragment.appendChild(row);
            const words = checked ? saidRow(i, checked, columns.length) : null;
            if (words) {
                fragment.appendChild(words);
                said.push(words.firstChild.firstChild.id);
            }
            if (said.length) {
                for (const input of row.querySelectorAll('input')) {
                    input.setAttribute('aria-describedby', said.join(' '));
                }
            }
        }
        if (last < count)
            fragment.appendChild(spacer((count - last) * rowHeight, columns.length + 1));
        tbody.textContent = '';
        tbody.appendChild(fragment);
        const sample = tbody.querySelector('tr[data-row]');
        if (sample) {
            const measured = sample.getBoundingClientRect().height;
            if (measured > 0 && Math.abs(measured - rowHeight) > 0.01) rowHeight = measured;
        }
        if (focus) {
            const again = document.getElementById(focus.id);
            if (again) {
                again.focus({preventScroll: true});
                again.setSelectionRange(focus.start, focus.end);
            }
        }
    }

    // Scrolls row i into the box and puts the focus on its cell `column`.
    function focusCell(row, column) {
        const room = scroller.clientHeight - table.tHead.offsetHeight;
        const top = row * rowHeight;
        let target = scroller.scrollTop;
        if (top < target) target = top;
        if (top + rowHeight > target + room) target = top + rowHeight - room;
        renderRows(target);
        scroller.scrollTop = target;
        renderRows(target);
        const input = document.getElementById(cellId(row, column));
        if (input) {
            input.focus();
            input.select();
        }
    }

    function renderDownload(w, tooLong) {
        setText($('check-address-note'), tooLong ? w.tooLong : '');
        $('check-address-note').hidden = !tooLong;
        $('check-download').hidden = !tooLong;
    }

    // The table's CSV, made when its link is followed (a table this long costs a reading),
    // before the browser follows it.
    function makeDownload() {
        const c = state.check, link = $('check-download');
        if (drawn.download.version === c.version) return;
        if (drawn.download.url) URL.revokeObjectURL(drawn.download.url);
        putText(0, tableText());
        const csv = moduleText(state.wasm, state.wasm._stepsCheckCsv(decimalComma() ? 1 : 0));
        drawn.download = {
            version: c.version,
            url: URL.createObjectURL(new Blob([csv], {type: 'text/csv'}))
        };
        link.href = drawn.download.url;
    }

    function renderCheck() {
        const c = state.check;
        // A check belongs to the trace it was made against.
        if (c.report && c.checkedTrace !== state.traceVersion) c.report = null;
        const open = $('check-open');
        open.setAttribute('aria-expanded', String(c.open));
        panel.hidden = !c.open;
        // A closed table's buttons are out of reach, as the page's other hidden buttons are.
        for (const id of ['check-run', 'check-clear']) $(id).disabled = !c.open;
        if (!c.open) return;
        const w = words();
        indexReport();
        renderHeadings(w);
        renderRows();
        const r = c.report;
        setText($('check-summary'), r ? r.summary : '');
        const list = $('check-notes');
        // A check of the text as pasted says again all the reader said of it.
        const pasteNotes = r && r.ok && r.asPasted ? [] : c.pasteNotes;
        const notes = [...pasteNotes, ...(r && r.ok ? r.tableNotes : [])];
        if (list.dataset.said !== notes.join('\n')) {
            list.dataset.said = notes.join('\n');
            list.textContent = '';
            for (const text of notes) {
                const item = document.createElement('li');
                item.textContent = text;
                list.appendChild(item);
            }
        }
        const typed = c.rows.some(row => row.some(cell => cell !== ''));
        renderDownload(w, typed && mineText() === '');
        if (pendingFocus) {
            const {row, column} = pendingFocus;
            pendingFocus = null;
            focusCell(row, column);
        }
    }

    // The keys that move between cells: Enter and the up and down arrows to the row below or
    // above, left and right past the ends of a cell's text; Tab as everywhere.
    function moveKey(event) {
        const input = event.target;
        if (!(input instanceof HTMLInputElement) || input.dataset.row === undefined) return false;
        if (event.altKey || event.ctrlKey || event.metaKey) return false;
        const row = Number(input.dataset.row), column = Number(input.dataset.column);
        const columns = words().columns.length;
        const atStart = input.selectionStart === 0 && input.selectionEnd === 0;
        const atEnd = input.selectionStart === input.value.length &&
                      input.selectionEnd === input.value.length;
        let to = null;
        if (event.key === 'Enter' || event.key === 'ArrowDown')
            to = [row + (event.shiftKey && event.key === 'Enter' ? -1 : 1), column];
        else if (event.key === 'ArrowUp')
            to = [row - 1, column];
        else if (event.key === 'ArrowLeft' && atStart && !event.shiftKey)
            to = [row, column - 1];
        else if (event.key === 'ArrowRight' && atEnd && !event.shiftKey)
            to = [row, column + 1];
        if (!to || to[0] < 0 || to[0] >= shownRows() || to[1] < 0 || to[1] >= columns) return false;
        event.preventDefault();
        focusCell(to[0], to[1]);
        return true;
    }

    // The section's handlers, each ending in `render` (controls.js hands it over: the render
    // comes after this part).
    function listen(render) {
        const ready = action => (...args) => {
            if (!state.trace) return;
            action(...args);
            render(state);
        };
        $('check-open').addEventListener('click', ready(toggleOpen));
        $('check-run').addEventListener('click', ready(runCheck));
        $('check-clear').addEventListener('click', ready(clearTable));
        tbody.addEventListener('input', ready(event => {
                                   const input = event.target;
                                   typeCell(Number(input.dataset.row), Number(input.dataset.column),
                                            input.value);
                               }));
        tbody.addEventListener(
            'paste', ready(event => {
                const input = event.target;
                const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
                if (!(input instanceof HTMLInputElement) || !holdsCells(text)) return;
                event.preventDefault();
                pasteTable(Number(input.dataset.row), Number(input.dataset.column), text);
            }));
        tbody.addEventListener('keydown', event => {
            if (state.trace) moveKey(event);
        });
        scroller.addEventListener('scroll', ready(() => {}));
        $('check-download').addEventListener('click', () => {
            if (state.trace) makeDownload();
        });
    }

    return {renderCheck, checkFragment, openMine, listen};
})();
