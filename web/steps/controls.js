// The controls: the case (shape, arguments, dashed placement), the step buttons and keys,
// playing, the copy button, the text beside the grid; and the page's start.

const inputs = Array.from(document.querySelectorAll('#arguments input'));

// The note above the case; the grid below it is sized to what is left of the first screen.
function showNote(text) {
    const note = $('note');
    const hidden = !text;
    const changed = note.hidden !== hidden;
    note.hidden = hidden;
    note.textContent = text || '';
    if (changed && state.trace) renderGrid();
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
// The case is the user's now: a note on the address that opened the page goes.
function changeArgs(args, fit) {
    showNote('');
    const count = state.trace.count;
    const atEnd = count > 1 && state.current === count - 1;
    openCase({...state.shown, args}, atEnd ? Infinity : state.current, fit);
}

// The drawing call of case `shown` with `words` for its arguments: their names or values.
function callText(shown, words) {
    const placement = shown.shape === 'line' ? `, ${shown.dashed ? 'DASHED' : 'PLAIN'}` : '';
    return `${SHAPES[shown.shape].call}(${words.join(', ')}${placement})`;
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
    $('call').textContent = callText(shown, s.names);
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

function setPlaying(on) {
    const count = state.trace.count;
    state.playing = on && count > 1;
    $('play').textContent = state.playing ? 'Pause' : 'Play';
    if (state.playing) {
        typeSpeed($('speed'));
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
    state.playCarry += (now - state.playClock) * state.speed / 1000;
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

// A step's position as the table gives it: a curve's relative to its centre.
function tablePosition(t, i, which) {
    const p = stepPosition(t, i, which);
    return `(${p.x - t.origin.x}, ${p.y - t.origin.y})`;
}

// The current step everywhere: text, table, grid. What a screen reader hears is said in
// full: the step's k, its sentence and the candidate it left, and the grid's label.
function showStep(follow) {
    const t = state.trace, i = state.current;
    let position = 'No steps', sentence = 'The end points coincide: nothing is drawn.';
    let heard = sentence, label = 'The magnified grid: nothing is drawn.';
    if (t.count) {
        const k = stepField(t, i, 'k');
        const last = stepField(t, t.count - 1, 'k');
        const range = last < 0 ? 'the only step' : `k runs from 0 to ${last}`;
        const step = k < 0 ? 'the start' : `step k = ${k}`;
        position = k < 0 ? `The start (${range})` : `Step k = ${k} (${range})`;
        sentence = stepSentence(t, i);
        const at = tablePosition(t, i, 'at');
        label = `The magnified grid at ${step}: this step's pixel ${at}`;
        heard = `${step[0].toUpperCase()}${step.slice(1)}: ${sentence}`;
        if (isDecided(t, i)) {
            const straight = tablePosition(t, i, 'straight');
            const other = straight === at ? tablePosition(t, i, 'diagonal') : straight;
            label += `, the other candidate ${other}`;
            heard += `. The other candidate, ${other}, is not drawn.`;
        }
        label += '.';
    }
    $('position').textContent = position;
    $('sentence').textContent = sentence;
    showWhy();
    $('spoken').textContent = heard;
    canvas.setAttribute('aria-label', label);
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
    showNote('');
    openCase({...state.shown, dashed: !state.shown.dashed}, state.current, true);
}

// The note beside an input, made when the page starts: why what was typed there is not
// used. Empty, it is hidden.
function addFieldNote(input, id) {
    const note = document.createElement('small');
    note.className = 'field-note';
    note.id = id;
    note.hidden = true;
    input.closest('label').after(note);
    input.setAttribute('aria-describedby', id);
}

function fieldNote(input, text) {
    const note = $(input.getAttribute('aria-describedby'));
    note.textContent = text;
    note.hidden = !text;
    input.setAttribute('aria-invalid', String(Boolean(text)));
}

// A whole number in range typed into argument i's box applies at once; anything else is
// said beside the box, and the case stays as it is.
function typeArgument(input, i) {
    const name = SHAPES[state.shown.shape].names[i];
    const range = state.layout.range;
    // A box with no number in it yet ('', or only a sign) is being typed into.
    if (input.value === '') return fieldNote(input, '');
    if (!/^[-+]?[0-9]+$/.test(input.value)) {
        return fieldNote(input, `${name} takes a whole number: ${name} stays ` +
                                    `${state.shown.args[i]}.`);
    }
    const value = Number(input.value);
    if (value < range.lowest || value > range.highest) {
        return fieldNote(input, `${input.value} is outside ${range.lowest}..${range.highest}: ` +
                                    `${name} stays ${state.shown.args[i]}.`);
    }
    fieldNote(input, '');
    if (value === state.shown.args[i]) return;
    const args = state.shown.args.slice();
    args[i] = value;
    changeArgs(args, true);
}

// A speed that is no number of points per second above 0 is said beside its box; playing
// goes on at the last good one.
function typeSpeed(input) {
    const value = Number(input.value);
    if (input.value !== '' && value > 0 && value <= MAX_SPEED) {
        state.speed = value;
        return fieldNote(input, '');
    }
    fieldNote(input, `The speed is points per second, above 0 and at most ${MAX_SPEED}: ` +
                         `playing goes on at ${state.speed}.`);
}

// Keys anywhere but in a text field: arrows step, Home and End; space plays, except on a
// control that space presses (a button, a link), which it is left to.
function onKey(event) {
    if (!state.trace || event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target;
    if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement) return;
    if (event.key === ' ' && target instanceof Element && target.closest('button, a[href]')) return;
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
$('speed').addEventListener('input', event => typeSpeed(event.target));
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
        inputs.forEach((input, i) => {
            input.min = String(range.lowest);
            input.max = String(range.highest);
            addFieldNote(input, `argument-note-${i}`);
        });
        const speed = $('speed');
        speed.value = String(START_SPEED);
        speed.max = String(MAX_SPEED);
        addFieldNote(speed, 'speed-note');
        openAddress();
        document.body.dataset.state = 'ready';
    })
    .catch(error => {
        document.body.dataset.state = 'failed';
        showNote(`The page could not start its rasteriser: ${error.message || error}`);
    });
