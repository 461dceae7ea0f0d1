// The controls: the case (shape, arguments, dashed placement), the step buttons and keys,
// playing, the copy button, the text beside the grid; and the page's start.

const inputs = Array.from(document.querySelectorAll('#arguments input'));

function showNote(text) {
    const note = $('note');
    note.hidden = !text;
    note.textContent = text || '';
}

// Shows case c at row `row` (kept within the trace), or at the row of table k `k` when
// given and there is one; fit says to fit the grid to it. Answers whether such a k was found.
function openCase(c, row, fit, k = null) {
    stopPlaying();
    const shown = {shape: c.shape, args: c.args.slice(), dashed: c.shape === 'line' && c.dashed};
    state.shown = shown;
    state.lastArgs[c.shape] = shown.args.slice();
    state.trace = runTrace(state.wasm, state.layout, shown);
    ++state.traceVersion;
    const kRow = k === null ? -1 : rowOfK(state.trace, k);
    state.current = kRow >= 0 ? kRow : Math.max(0, Math.min(row, state.trace.count - 1));
    showControls();
    showHeadings();
    showRules();
    startPracticeCase();
    if (fit) fitView();
    showStep(fit && kRow >= 0);
    updateAddress();
    return k === null || kRow >= 0;
}

// The same shape with new arguments, at the same row (at the last row, at the new last one).
function changeArgs(args, fit) {
    const count = state.trace.count;
    const atEnd = count > 1 && state.current === count - 1;
    openCase({...state.shown, args}, atEnd ? Infinity : state.current, fit);
}

function showControls() {
    const shown = state.shown;
    const s = SHAPES[shown.shape];
    for (const button of document.querySelectorAll('[data-shape]')) {
        button.setAttribute('aria-pressed', String(button.dataset.shape === shown.shape));
    }
    const dashed = $('dashed');
    dashed.disabled = shown.shape !== 'line';
    dashed.setAttribute('aria-pressed', String(shown.dashed));
    dashed.textContent = `Dashed placement (kelvash): ${shown.dashed ? 'on' : 'off'}`;
    const placement = shown.shape === 'line' ? `, ${shown.dashed ? 'DASHED' : 'PLAIN'}` : '';
    $('call').textContent = `${s.call}(${s.names.join(', ')}${placement})`;
    inputs.forEach((input, i) => {
        input.previousElementSibling.textContent = s.names[i];
        input.setAttribute('aria-label', `${s.names[i]}, an argument of ${s.call}`);
        if (document.activeElement !== input || Number(input.value) !== shown.args[i]) {
            input.value = shown.args[i];
        }
    });
}

// The edge rules that apply to this trace, each with its sentence; read off the trace.
function showRules() {
    const list = $('rules');
    list.textContent = '';
    for (const [name, text] of traceRules(state.trace, state.shown)) {
        const item = document.createElement('li');
        item.dataset.rule = name;
        item.textContent = text;
        list.appendChild(item);
    }
}

// ---- stepping and playing ------------------------------------------------------------------

function select(row) {
    const count = state.trace.count;
    if (!count) return;
    state.current = Math.max(0, Math.min(row, lastShownRow()));
    showStep(true);
    updateAddress();
}

function step(delta) { select(state.current + delta); }

function speed() {
    const value = Number($('speed').value);
    return value > 0 && Number.isFinite(value) ? Math.min(value, 100000) : 4;
}

function setPlaying(on) {
    const count = state.trace.count;
    state.playing = on && count > 1;
    $('play').textContent = state.playing ? 'Pause' : 'Play';
    if (state.playing) {
        if (state.current >= count - 1) select(0);
        state.playClock = performance.now();
        state.playCarry = 0;
        requestAnimationFrame(playFrame);
    }
}

function stopPlaying() {
    if (state.playing) setPlaying(false);
}

function playFrame(now) {
    if (!state.playing) return;
    const last = lastShownRow();
    state.playCarry += (now - state.playClock) * speed() / 1000;
    state.playClock = now;
    const steps = Math.floor(state.playCarry);
    if (steps > 0) {
        state.playCarry -= steps;
        select(Math.min(state.current + steps, last));
    }
    if (state.current >= last) {
        setPlaying(false);
        return;
    }
    requestAnimationFrame(playFrame);
}

// The current step everywhere: text, table, grid.
function showStep(follow) {
    const t = state.trace;
    const sentenceLine = $('sentence');
    if (!t.count) {
        $('position').textContent = 'No steps';
        sentenceLine.textContent = 'The end points coincide: nothing is drawn.';
    } else {
        const k = stepField(t, state.current, 'k');
        const last = stepField(t, t.count - 1, 'k');
        const range = last < 0 ? 'the only step' : `k runs from 0 to ${last}`;
        $('position').textContent = k < 0 ? `The start (${range})` : `Step k = ${k} (${range})`;
        sentenceLine.textContent = stepSentence(t, state.current);
    }
    // aria-disabled, not disabled: a button that has the focus keeps it at either end.
    const idle = (id, on) => $(id).setAttribute('aria-disabled', String(on));
    for (const id of ['first', 'back']) idle(id, !t.count || state.current === 0);
    for (const id of ['forward', 'last']) idle(id, !t.count || state.current === lastShownRow());
    idle('play', t.count < 2);
    if (follow) followStep();
    ensureRowVisible(state.current);
    renderTable();
    renderGrid();
}

// ---- the other controls --------------------------------------------------------------------

function chooseShape(shape) {
    if (shape === state.shown.shape) return;
    openCase({shape, args: state.lastArgs[shape], dashed: false, k: null}, 0, true);
    showNote('');
}

function toggleDashed() {
    openCase({...state.shown, dashed: !state.shown.dashed}, state.current, true);
}

// A whole number in range typed into argument i's box applies at once.
function typeArgument(input, i) {
    if (!/^-?[0-9]+$/.test(input.value)) return;
    const value = Number(input.value);
    const range = state.layout.range;
    if (value < range.lowest || value > range.highest || value === state.shown.args[i]) return;
    const args = state.shown.args.slice();
    args[i] = value;
    changeArgs(args, true);
}

// Keys anywhere but in a text field: arrows step, space plays, Home and End.
function onKey(event) {
    if (!state.trace || event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target;
    if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement) return;
    const actions = {
        ArrowRight: () => step(1),
        ArrowLeft: () => step(-1),
        Home: () => select(0),
        End: () => select(state.trace.count - 1),
        ' ': () => setPlaying(!state.playing),
    };
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    if (event.repeat && event.key === ' ') return;
    action();
}

// The table as CSV on the clipboard, or where the browser refuses, as a download.
async function copyTable() {
    const t = state.trace;
    const csv = traceCsv(t);
    const status = $('copy-status');
    const rows = `${t.count} row${t.count === 1 ? '' : 's'}`;
    try {
        if (!navigator.clipboard || !navigator.clipboard.writeText) {
            throw new Error('no clipboard');
        }
        await navigator.clipboard.writeText(csv);
        status.textContent = `Copied the table (${rows}) as CSV.`;
    } catch (error) {
        const link = $('download');
        if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
        link.href = URL.createObjectURL(new Blob([csv], {type: 'text/csv'}));
        link.hidden = false;
        status.textContent = 'The browser would not let the page use the clipboard: download ' +
                             `the table (${rows}) instead.`;
    }
}

function onResize() {
    renderGrid();
    renderTable();
}

for (const button of document.querySelectorAll('[data-shape]')) {
    button.addEventListener('click', onReady(() => chooseShape(button.dataset.shape)));
}
$('dashed').addEventListener('click', onReady(toggleDashed));
inputs.forEach((input, i) => {
    input.addEventListener('input', onReady(() => typeArgument(input, i)));
    input.addEventListener('change', onReady(() => { input.value = state.shown.args[i]; }));
});
const clicks = {
    first: () => select(0),
    back: () => step(-1),
    forward: () => step(1),
    last: () => select(state.trace.count - 1),
    play: () => setPlaying(!state.playing),
    'zoom-in': () => zoom(1.5),
    'zoom-out': () => zoom(1 / 1.5),
    fit: () => {
        fitView();
        renderGrid();
    },
};
for (const [id, action] of Object.entries(clicks)) $(id).addEventListener('click', onReady(action));
document.addEventListener('keydown', onKey);
$('copy').addEventListener('click', onReady(copyTable));
window.addEventListener('hashchange', onReady(openAddress));
window.addEventListener('resize', onReady(onResize));

// ---- start ---------------------------------------------------------------------------------

createStepsModule()
    .then(instance => {
        state.wasm = instance;
        state.layout = readLayout(instance);
        const range = state.layout.range;
        for (const input of inputs) {
            input.min = String(range.lowest);
            input.max = String(range.highest);
        }
        openAddress();
        document.body.dataset.state = 'ready';
    })
    .catch(error => {
        document.body.dataset.state = 'failed';
        showNote(`The page could not start its rasteriser: ${error.message || error}`);
    });
