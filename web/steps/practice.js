// "Your turn": the learner decides each step before the page shows it. The next decided step
// stays hidden, with its two candidates marked; S or D, the buttons, or a tap on a candidate
// answer, after typing p if the learner likes. The answer is checked against the trace's own
// choice and value, the page says why in the step's own sentence, then shows the step.
// Steps that decide nothing (the start, runs, the closing run) are shown as they come.

const practiceInput = $('practice-p');
// How far from a candidate's centre a tap still picks it, in CSS pixels.
const FINGERTIP = 20;

// The last row the page shows: every row, unless the learner is deciding.
function lastShownRow() {
    const count = state.trace.count;
    return state.practice.on ? Math.min(state.practice.shown, count - 1) : count - 1;
}

// The row the learner is asked about, or -1 when there is none.
function questionRow() {
    const p = state.practice;
    return p.on && p.shown + 1 < state.trace.count ? p.shown + 1 : -1;
}

// Whether the question's candidates are on the grid: only with the last shown row current.
function questionShown() { return questionRow() >= 0 && state.current === state.practice.shown; }

// Shows the rows up to `row`, and after it those that decide nothing.
function revealTo(row) {
    const t = state.trace, p = state.practice;
    p.shown = row;
    while (p.shown + 1 < t.count && !isDecided(t, p.shown + 1)) ++p.shown;
    state.current = p.shown;
}

// The case opened afresh: from its first row, no answers yet. A case other than the seed's
// (an edited one) is the learner's own.
function startPracticeCase() {
    const p = state.practice;
    if (!p.on) return;
    if (p.seed !== null && !sameCase(practiceCase(p.seed), state.shown)) p.seed = null;
    p.asked = 0;
    p.right = 0;
    p.feedback = '';
    practiceInput.value = '';
    revealTo(0);
    showPractice();
}

// A cell of row i under `heading`, as the table shows it.
function cellOf(t, i, heading) { return displayCell(rowCells(t, i)[t.headings.indexOf(heading)]); }

// The p the learner typed: {} for none, {value4} for a number, {error} otherwise.
function typedP() {
    const text = practiceInput.value.trim().replace(/\u2212/g, '-').replace(',', '.');
    if (text === '') return {};
    if (!/^[+-]?[0-9]+(\.[0-9]+)?$/.test(text)) return {error: text};
    return {value4: Number(text) * 4, text: displayCell(text)};
}

// Answers the question with `choice`, 'straight' or 'diagonal', and shows the step.
function answer(choice) {
    const t = state.trace, i = questionRow();
    if (i < 0) return;
    const typed = typedP();
    const p = state.practice;
    if (typed.error !== undefined) {
        p.feedback = `“${typed.error}” is not a number: type p as the table writes it ` +
                     '(−2, 14, −5.75), or leave it empty.';
        showPractice();
        return;
    }
    stopPlaying();
    const taken = stepField(t, i, 'kind') === t.layout.kinds.diagonal ? 'diagonal' : 'straight';
    const rightWay = choice === taken;
    const rightP = typed.value4 === undefined || typed.value4 === stepField(t, i, 'value4');
    ++p.asked;
    if (rightWay && rightP) ++p.right;
    const because = stepSentence(t, i);
    const parts = [rightWay && rightP ? 'Right.' : 'Not this time.'];
    if (!rightWay) parts.push(`The step goes ${taken}, not ${choice}.`);
    if (!rightP) parts.push(`You typed p = ${typed.text}; p is ${cellOf(t, i, 'p')}.`);
    parts.push(because);
    p.feedback = parts.join(' ');
    practiceInput.value = '';
    revealTo(i);
    select(state.current);
    showPractice();
}

// Answers with the candidate nearest a tap or click at device position `position`, when it
// is near enough: on its square, or on a grid of small squares within a fingertip of it.
// Says whether it answered.
function answerAt(position) {
    if (!questionShown()) return false;
    const t = state.trace, i = questionRow();
    const {c, ox, oy} = currentMapping();
    const reach = Math.max(c * Math.SQRT1_2, FINGERTIP * state.gridSize.ratio);
    let best = null;
    for (const which of ['straight', 'diagonal']) {
        const at = stepPosition(t, i, which);
        const distance =
            Math.hypot(position.x - ox - (at.x + 0.5) * c, position.y - oy - (at.y + 0.5) * c);
        if (distance <= reach && (!best || distance < best.distance)) best = {which, distance};
    }
    if (best) answer(best.which);
    return best !== null;
}

// The question's two candidates outlined and lettered, and the midpoint between them.
function drawQuestion(f) {
    if (!questionShown()) return;
    const t = state.trace, i = questionRow();
    const {g, c, ratio, line} = f;
    const straight = stepPosition(t, i, 'straight'), diagonal = stepPosition(t, i, 'diagonal');
    g.font = `bold ${Math.round(Math.min(c * 0.6, 16 * ratio))}px sans-serif`;
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    for (const [at, letter] of [[straight, 'S'], [diagonal, 'D']]) {
        f.outline(at.x, at.y, COLOURS.question, 3 * line);
        if (c < 14 * ratio) continue;
        g.fillStyle = COLOURS.question;
        g.fillText(letter, ...f.centre(at.x, at.y));
    }
    const [mx, my] = f.centre((straight.x + diagonal.x) / 2, (straight.y + diagonal.y) / 2);
    g.fillStyle = COLOURS.midpoint;
    g.beginPath();
    g.arc(mx, my, Math.max(2 * ratio, c / 9), 0, 2 * Math.PI);
    g.fill();
}

// The practice panel from `state`: the switch, the question, the last answer, the tally.
function showPractice() {
    const p = state.practice, t = state.trace;
    const on = $('practice-switch');
    on.setAttribute('aria-pressed', String(p.on));
    on.textContent = `Your turn: ${p.on ? 'on' : 'off'}`;
    // What is hidden is disabled too, so nothing unseen takes the focus.
    $('practice-panel').hidden = !p.on;
    $('practice-again').hidden = !p.on;
    $('practice-again').disabled = !p.on;
    const i = questionRow();
    for (const id of ['practice-straight', 'practice-diagonal']) $(id).disabled = i < 0;
    practiceInput.disabled = i < 0;
    if (!p.on) return;
    let question = 'The case is done: every step is shown. New case for another.';
    if (i >= 0) {
        const where = which =>
            `(${stepField(t, i, `${which}.x`)}, ${stepField(t, i, `${which}.y`)})`;
        question = `Step k = ${stepField(t, i, 'k')}: straight to ${where('straight')} or ` +
                   `diagonal to ${where('diagonal')}? Press S or D, or tap S or D on the grid; ` +
                   'type p first if you like.';
    }
    $('practice-question').textContent = question;
    $('practice-feedback').textContent = p.feedback;
    $('practice-feedback').hidden = !p.feedback;
    $('practice-tally').textContent = `${p.right} of ${p.asked} right first time`;
    $('steps').setAttribute('aria-rowcount', String(lastShownRow() + 2));
}

// Turns practice on or off for the case shown: on, from its first row; off, every row.
function setPractice(on, seed = null) {
    const p = state.practice;
    p.on = on;
    p.seed = on ? seed : null;
    if (on) {
        startPracticeCase();
    } else {
        showPractice();
        $('steps').setAttribute('aria-rowcount', String(state.trace.count + 1));
    }
    showStep(true);
    updateAddress();
}

function randomSeed() { return Math.floor(Math.random() * PRACTICE.seeds); }

// The next case of the seed's run, or of a new run when the case was the learner's own.
function newPracticeCase() {
    const p = state.practice;
    p.seed = p.seed === null ? randomSeed() : nextSeed(p.seed);
    openCase(practiceCase(p.seed), 0, true);
    showNote('');
}

// Where the address asks for practice or a worksheet (parseAddress): the worksheet shown,
// and true; or practice set on or off for the case about to open, and false.
function openModes(parsed) {
    if (parsed.worksheet) {
        openWorksheet(parsed.seed === null ? randomSeed() : parsed.seed,
                      parsed.count === null ? PRACTICE.worksheetDefault : parsed.count);
        return true;
    }
    closeWorksheet();
    // On, the case's opening starts the practice; off, the panel goes now.
    state.practice.on = parsed.practice;
    state.practice.seed = parsed.seed;
    if (!parsed.practice) showPractice();
    return false;
}

// The address of what the page shows: a worksheet, practice, or the case at its step.
function pageFragment() {
    const p = state.practice;
    if (p.worksheet) return worksheetFragment(p.worksheet.seed, p.worksheet.count);
    if (p.on) return practiceFragment(state.shown, p.seed);
    return shownFragment();
}

// S and D answer, anywhere but in another text field; in the p field too, after typing p.
document.addEventListener('keydown', event => {
    const p = state.practice;
    if (!state.trace || !p.on || p.worksheet || event.altKey || event.ctrlKey || event.metaKey) {
        return;
    }
    const key = event.key.toLowerCase();
    if (key !== 's' && key !== 'd') return;
    const target = event.target;
    const field = target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
    if (field && target !== practiceInput) return;
    event.preventDefault();
    answer(key === 's' ? 'straight' : 'diagonal');
});
$('practice-switch').addEventListener('click', onReady(() => setPractice(!state.practice.on)));
$('practice-new').addEventListener('click', onReady(() => {
                                       if (!state.practice.on) state.practice.on = true;
                                       newPracticeCase();
                                   }));
$('practice-again').addEventListener('click', onReady(() => {
                                         startPracticeCase();
                                         showStep(true);
                                     }));
$('practice-straight').addEventListener('click', onReady(() => answer('straight')));
$('practice-diagonal').addEventListener('click', onReady(() => answer('diagonal')));
