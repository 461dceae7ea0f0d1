// The worksheet: `count` cases from a seed and the seeds after it (the practice cases), each
// with its call, its end points and an empty table of the right number of rows; then, from
// a new printed page, the answer key: each case's whole table, read from its trace, and the
// torvenne-steps command that prints the same table in a terminal.

const Worksheet = (() => {
    const {state, $} = State;
    const {runTrace, rowCells, displayCell, caseModel} = Trace;
    const {practiceCase, nextSeed, worksheetFragment} = Cases;
    const {conventionFragment, conventionDeclared} = Practice;

    // A table of `headings` with `rows` of cells.
    function worksheetTable(headings, rows) {
        const table = document.createElement('table');
        const head = table.createTHead().insertRow();
        for (const heading of headings) {
            const cell = document.createElement('th');
            cell.scope = 'col';
            cell.textContent = heading;
            head.appendChild(cell);
        }
        const body = table.createTBody();
        for (const cells of rows) {
            const row = body.insertRow();
            for (const text of cells) row.insertCell().textContent = text;
        }
        return table;
    }

    function worksheetSection(className, title, ...content) {
        const section = document.createElement('section');
        section.className = className;
        const heading = document.createElement('h3');
        heading.textContent = title;
        section.append(heading, ...content);
        return section;
    }

    function paragraph(text) {
        const p = document.createElement('p');
        p.textContent = text;
        return p;
    }

    // Lays out the worksheet state.practice.worksheet asks for ({seed, count}): `count` cases
    // from `seed`. The module keeps one trace: the case behind the worksheet gets its own back,
    // as a new trace.
    function layOutWorksheet() {
        const {seed, count} = state.practice.worksheet;
        const cases = $('worksheet-cases'), key = $('worksheet-key-cases');
        cases.textContent = '';
        key.textContent = '';
        for (let n = 0; n < count; ++n) {
            const sheetCase = practiceCase(nextSeed(seed, n));
            const t = runTrace(state.wasm, state.layout, sheetCase);
            const rows = [...Array(t.count).keys()].map(i => rowCells(t, i).map(displayCell));
            // The learner's table: only the k column, which counts the steps, filled in.
            const kColumn = t.headings.indexOf('k');
            const blank = rows.map(cells => cells.map((text, j) => (j === kColumn ? text : '')));
            // The case's givens, call and command, as the module words them.
            const {givens, call, command: commandLine} = caseModel(t);
            const title = `Case ${n + 1}: ${call}`;
            cases.appendChild(worksheetSection('worksheet-case', title,
                                               paragraph(`${givens} Fill in one row per step.`),
                                               worksheetTable(t.headings, blank)));
            const command = document.createElement('p');
            command.append('The same table in a terminal: ');
            const code = document.createElement('code');
            code.className = 'command';
            code.textContent = commandLine;
            command.appendChild(code);
            key.appendChild(worksheetSection('worksheet-answer', title, command,
                                             worksheetTable(t.headings, rows)));
        }
        state.trace = runTrace(state.wasm, state.layout, state.shown);
        ++state.traceVersion;
        $('worksheet-title').textContent =
            `Worksheet: ${count} case${count === 1 ? '' : 's'} from seed ${seed}`;
        $('worksheet-address').textContent =
            `steps.html#${worksheetFragment(seed, count)}${conventionFragment()}`;
        // The convention the keys follow, where it is not the programs' own.
        const convention = $('worksheet-convention');
        convention.textContent = conventionDeclared();
        convention.hidden = !convention.textContent;
    }

    // The worksheet in place of the page, or the page; its buttons work only while it is shown.
    function renderWorksheet() {
        const on = Boolean(state.practice.worksheet);
        document.body.classList.toggle('worksheet-view', on);
        $('worksheet').hidden = !on;
        for (const id of ['worksheet-print', 'worksheet-back']) $(id).disabled = !on;
    }

    return {layOutWorksheet, renderWorksheet};
})();
