// The worksheet: `count` cases from a seed and the seeds after it (the practice cases), each
// with its call, its end points and an empty table of the right number of rows; then, from
// a new printed page, the answer key: each case's whole table, read from its trace, and the
// torvenne-steps command that prints the same table in a terminal.

// The torvenne-steps command that prints case c's table.
function stepsCommand(c) {
    return `torvenne-steps ${c.shape} ${c.args.join(' ')}${c.dashed ? ' --dashed' : ''}`;
}

// What a case gives the learner to start from, with the numbers its trace works with.
function caseGivens(c, t) {
    const [a, b, d, e] = c.args;
    if (c.shape === 'line') return `From (${a}, ${b}) to (${d}, ${e}).`;
    if (c.shape === 'circle') return `Centre (${a}, ${b}), radius r = ${t.radius}.`;
    return `Centre (${a}, ${b}), radii rx = ${t.rx} and ry = ${t.ry}.`;
}

function caseCall(c) { return `${SHAPES[c.shape].call}(${c.args.join(', ')})`; }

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

// Lays the worksheet of `count` cases from `seed` out in place of the page.
function openWorksheet(seed, count) {
    stopPlaying();
    state.practice.worksheet = {seed, count};
    const cases = $('worksheet-cases'), key = $('worksheet-key-cases');
    cases.textContent = '';
    key.textContent = '';
    for (let n = 0; n < count; ++n) {
        const c = practiceCase(nextSeed(seed, n));
        const t = runTrace(state.wasm, state.layout, c);
        const rows = [...Array(t.count).keys()].map(i => rowCells(t, i).map(displayCell));
        // The learner's table: only the k column, which counts the steps, filled in.
        const kColumn = t.headings.indexOf('k');
        const blank = rows.map(cells => cells.map((text, j) => (j === kColumn ? text : '')));
        const title = `Case ${n + 1}: ${caseCall(c)}`;
        cases.appendChild(worksheetSection(
            'worksheet-case', title, paragraph(`${caseGivens(c, t)} Fill in one row per step.`),
            worksheetTable(t.headings, blank)));
        const command = document.createElement('p');
        command.append('The same table in a terminal: ');
        const code = document.createElement('code');
        code.className = 'command';
        code.textContent = stepsCommand(c);
        command.appendChild(code);
        key.appendChild(
            worksheetSection('worksheet-answer', title, command, worksheetTable(t.headings, rows)));
    }
    // The module keeps one trace: the case behind the worksheet gets its own back.
    state.trace = runTrace(state.wasm, state.layout, state.shown);
    ++state.traceVersion;
    $('worksheet-title').textContent =
        `Worksheet: ${count} case${count === 1 ? '' : 's'} from seed ${seed}`;
    $('worksheet-address').textContent = `steps.html#${worksheetFragment(seed, count)}`;
    showWorksheet(true);
    showNote('');
    updateAddress();
}

function closeWorksheet() {
    state.practice.worksheet = null;
    showWorksheet(false);
}

// The worksheet in place of the page, or the page; its buttons work only while it is shown.
function showWorksheet(on) {
    document.body.classList.toggle('worksheet-view', on);
    $('worksheet').hidden = !on;
    for (const id of ['worksheet-print', 'worksheet-back']) $(id).disabled = !on;
}

// Leaves the worksheet for the case the page showed before it.
function leaveWorksheet() {
    closeWorksheet();
    openCase(state.shown, state.current, true);
}

$('worksheet-open').addEventListener('click', onReady(() => {
                                         const count = Number($('worksheet-count').value);
                                         const [lowest, highest] = PRACTICE.worksheetCount;
                                         const fits = Number.isInteger(count) && count >= lowest &&
                                                      count <= highest;
                                         $('worksheet-count-note').textContent =
                                             fits ? '' : `${lowest} to ${highest} cases`;
                                         if (!fits) return;
                                         const seed = state.practice.seed === null
                                                          ? randomSeed()
                                                          : state.practice.seed;
                                         openWorksheet(seed, count);
                                     }));
$('worksheet-print').addEventListener('click', () => window.print());
$('worksheet-back').addEventListener('click', onReady(leaveWorksheet));
