// The worksheet and its answer key, each at its own address: the sheet (#worksheet&seed=N)
// gives each case its call, its givens and a table to fill in, the k column and the start
// row's label alone filled; the key (&key) gives each case's whole table and the command that
// prints it, and for a pasted list of students each one's key in turn. Every word and cell
// comes from the module (worksheetMake); this lays them out. A long table is laid out in
// blocks of rows side by side, each headed by its case, so a printed page holds several and
// every page says which case it is.

const Worksheet = (() => {
    const {state, $} = State;
    const {runTrace, displayCell} = Trace;
    const {conventionFragment} = Practice;

    // Rows in one block of a long table: what fits a printed page's height.
    const BLOCK_ROWS = 40;

    // The module's answer for the worksheet `w` asks for, the pasted students with it, under the
    // convention declared.
    function makeWorksheet(w) {
        const {wasm} = state;
        const values =
            [w.mix, w.octants, w.size, w.student].map(v => (v || '').replace(/\n/g, ' '));
        const text = new TextEncoder().encode(`${values.join('\n')}\n${w.students || ''}`);
        const at = wasm._worksheetInput(text.length);
        wasm.HEAPU8.set(text, at);
        wasm.HEAPU8[at + text.length] = 0;
        const made = wasm.ccall('worksheetMake', 'number', ['number', 'number', 'string'],
                                [w.seed | 0, w.count, state.convention]);
        return JSON.parse(wasm.UTF8ToString(made));
    }

    function element(tag, className, text) {
        const e = document.createElement(tag);
        if (className) e.className = className;
        if (text !== undefined) e.textContent = text;
        return e;
    }

    // A case's table in blocks of BLOCK_ROWS rows, each with the case's title and the
    // headings in its head, which print repeats atop every page the block runs onto.
    function caseTables(title, headings, rows) {
        const blocks = element('div', 'worksheet-blocks');
        for (let first = 0; first < Math.max(rows.length, 1); first += BLOCK_ROWS) {
            const table = document.createElement('table');
            const head = table.createTHead();
            const titleCell = element('th', 'worksheet-running', title);
            titleCell.colSpan = headings.length;
            head.insertRow().appendChild(titleCell);
            const names = head.insertRow();
            for (const heading of headings) {
                const cell = element('th', '', heading);
                cell.scope = 'col';
                names.appendChild(cell);
            }
            const body = table.createTBody();
            for (const cells of rows.slice(first, first + BLOCK_ROWS)) {
                const row = body.insertRow();
                for (const text of cells) row.insertCell().textContent = displayCell(text);
            }
            blocks.appendChild(table);
        }
        return blocks;
    }

    function section(className, title, ...content) {
        const s = element('section', className);
        s.append(element('h3', '', title), ...content);
        return s;
    }

    // One sheet (or key) of the module's answer into `into`, headed by its title where it is
    // one of several (a key for each student).
    function layOutSheet(sheet, key, many, into) {
        const part = element('section', key ? 'worksheet-sheet worksheet-key' : 'worksheet-sheet');
        if (many)
            part.appendChild(
                element('h2', 'worksheet-heading', key ? sheet.keyTitle : sheet.title));
        part.appendChild(element('p', 'worksheet-mix', sheet.mix));
        for (const text of key ? [sheet.keyHowTo] : sheet.howTo) {
            part.appendChild(element('p', 'worksheet-how', text));
        }
        const address = element('p', 'worksheet-address');
        address.appendChild(
            element('code', '',
                    `steps.html#${key ? sheet.keyAddress : sheet.address}${conventionFragment()}`));
        part.appendChild(address);
        sheet.cases.forEach(c => {
            const content = [element('p', '', key ? c.givens : `${c.givens} ${sheet.fillIn}`)];
            if (key) {
                const command = element('p', '', 'The same table in a terminal: ');
                command.appendChild(element('code', 'command', c.command));
                content.push(command);
            }
            content.push(caseTables(c.title, c.headings, key ? c.key : c.sheet));
            if (key && c.keyNote) content.push(element('p', 'worksheet-key-note', c.keyNote));
            part.appendChild(
                section(key ? 'worksheet-answer' : 'worksheet-case', c.title, ...content));
        });
        into.appendChild(part);
    }

    // Lays out the worksheet state.practice.worksheet asks for: its sheet, or its key (for
    // each pasted student when there are any). The module keeps one trace: the case behind
    // the worksheet gets its own back, as a new trace.
    function layOutWorksheet() {
        const w = state.practice.worksheet;
        const made = makeWorksheet(w);
        const cases = $('worksheet-cases');
        cases.textContent = '';
        $('worksheet-error').textContent = made.error || '';
        $('worksheet-error').hidden = !made.error;
        w.address =
            made.error ? `worksheet&seed=${w.seed}&count=${w.count}` : made.sheets[0].address;
        w.keyAddress = made.error ? `${w.address}&key` : made.sheets[0].keyAddress;
        if (!made.error) {
            for (const sheet of made.sheets) {
                layOutSheet(sheet, w.key, made.sheets.length > 1, cases);
            }
            $('worksheet-title').textContent =
                w.key ? made.sheets[0].keyTitle : made.sheets[0].title;
        }
        state.trace = runTrace(state.wasm, state.layout, state.shown);
        ++state.traceVersion;
        // The convention the keys follow, where it is not the programs' own.
        const convention = $('worksheet-convention');
        convention.textContent = made.error ? '' : made.sheets[0].convention;
        convention.hidden = !convention.textContent;
    }

    // The worksheet in place of the page, or the page; its buttons work only while it is shown,
    // and the students' list is the key's alone.
    function renderWorksheet() {
        const w = state.practice.worksheet;
        document.body.classList.toggle('worksheet-view', Boolean(w));
        $('worksheet').hidden = !w;
        for (const id of ['worksheet-print', 'worksheet-back']) $(id).disabled = !w;
        $('worksheet-students').hidden = !(w && w.key);
        $('worksheet-students-make').disabled = !(w && w.key);
    }

    return {layOutWorksheet, renderWorksheet};
})();
