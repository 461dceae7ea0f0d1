// "Your turn": the learner decides each step before the page shows it. The next decided step
// stays hidden, with its two candidates marked; S or D, the buttons, or a tap on a candidate
// answer, after typing p if the learner likes. The module checks the answer against the
// trace's own choice and value and words the reply, the step's own sentence in it; then the
// page shows the step.
// Steps that decide nothing (the start, runs, the closing run) are shown as they come. The
// keys and buttons that answer are controls.js's; the tap on the grid pointer.js's.

const Practice = (() => {
    const {COLOURS, state, caches, $, setText} = State;
    const {stepPosition, isDecided, stepModel, caseModel, moduleText} = Trace;
    const {mapping} = Layout;
    const {PRACTICE, practiceCase, sameCase} = Cases;
    // A view this wide or less is a phone's, in CSS pixels; the cell practice shows there,
    // about a fingertip, and the least at which the candidates are lettered.
    const PHONE_WIDTH = 600, TOUCH_CELL = 44, LETTERED_CELL = 16;

    const practiceInput = $('practice-p');
    // The module's answers for practice, by choice: none (Enter), straight, diagonal.
    const CHOICES = {none: 0, straight: 1, diagonal: 2};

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
    function questionShown() {
        return questionRow() >= 0 && state.current === state.practice.shown;
    }

    // Shows the rows up to `row`, and after it those that decide nothing.
    function revealTo(row) {
        const t = state.trace, p = state.practice;
        p.shown = row;
        while (p.shown + 1 < t.count && !isDecided(t, p.shown + 1)) ++p.shown;
        state.current = p.shown;
    }

    // The case opened afresh: from its first row, no answers yet; or, coming back to the case
    // that was left for the worksheet, as it was left. A case other than the seed's (an
    // edited one) is the learner's own.
    function startPracticeCase() {
        const p = state.practice;
        const kept = p.kept;
        p.kept = null;
        if (!p.on) return;
        if (p.seed !== null && !sameCase(practiceCase(p.seed), state.shown)) p.seed = null;
        if (kept && kept.seed === p.seed && sameCase(kept.shown, state.shown)) {
            Object.assign(p, {asked: kept.asked, right: kept.right, feedback: kept.feedback});
            revealTo(kept.row);
            return;
        }
        p.asked = 0;
        p.right = 0;
        p.feedback = '';
        practiceInput.value = '';
        revealTo(0);
    }

    // Keeps the practice as it is, to come back to from the worksheet.
    function keepPractice() {
        const p = state.practice;
        p.kept = p.on ? {
            seed: p.seed,
            shown: {...state.shown},
            row: p.shown,
            asked: p.asked,
            right: p.right,
            feedback: p.feedback
        }
                      : null;
    }

    // The module's reply to `choice` at row i with what the p field holds.
    function moduleReply(i, choice) {
        const wasm = state.wasm;
        const address = wasm.ccall('stepsPracticeReply', 'number', ['number', 'number', 'string'],
                                   [i, CHOICES[choice], practiceInput.value]);
        return JSON.parse(moduleText(wasm, address));
    }

    // Answers the question with `choice`, 'straight' or 'diagonal', and shows the step: the
    // next render follows it on the grid and in the table. 'none' (Enter) answers nothing,
    // and is told what is needed, as is a p that cannot be read.
    function answer(choice) {
        const i = questionRow();
        if (i < 0) return;
        const p = state.practice;
        const reply = moduleReply(i, choice);
        p.feedback = reply.reply;
        ++p.replies;
        if (!reply.answered) return;
        state.playing = false;
        ++p.asked;
        if (reply.right) ++p.right;
        practiceInput.value = '';
        revealTo(i);
        state.pending.follow = true;
        state.pending.reveal = true;
        state.pending.answered = true;
    }

    // Answers with the candidate whose square a tap or click at device position `position`
    // is on; a tap anywhere else (the square just drawn) answers nothing. Says whether it
    // answered.
    function answerAt(position) {
        if (!questionShown()) return false;
        const t = state.trace, i = questionRow();
        const {cellPx, ox, oy} = mapping(state.view, caches.gridSize);
        const x = Math.floor((position.x - ox) / cellPx),
              y = Math.floor((position.y - oy) / cellPx);
        for (const which of ['straight', 'diagonal']) {
            const at = stepPosition(t, i, which);
            if (at.x !== x || at.y !== y) continue;
            answer(which);
            return true;
        }
        return false;
    }

    // The smallest cell practice shows the question at, in CSS pixels: big enough to touch on
    // a phone-size or touch view, and lettered everywhere.
    function practiceCell() {
        if (!state.practice.on || state.practice.worksheet) return 0;
        const touch = window.innerWidth <= PHONE_WIDTH || matchMedia('(pointer: coarse)').matches;
        return touch ? TOUCH_CELL : LETTERED_CELL;
    }

    // The question's two candidates outlined and lettered, and the midpoint between them.
    function drawQuestion(frame) {
        if (!questionShown()) return;
        const t = state.trace, i = questionRow();
        const {ctx, cellPx, ratio, line} = frame;
        const straight = stepPosition(t, i, 'straight'), diagonal = stepPosition(t, i, 'diagonal');
        ctx.font = `bold ${Math.round(Math.min(cellPx * 0.6, 24 * ratio))}px sans-serif`;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        for (const [at, letter] of [[straight, 'S'], [diagonal, 'D']]) {
            frame.outline(at.x, at.y, COLOURS.question, 3 * line);
            if (cellPx < LETTERED_CELL * ratio) continue;
            ctx.fillStyle = COLOURS.question;
            ctx.fillText(letter, ...frame.centre(at.x, at.y));
        }
        const {midpoint} = stepModel(t, i).marks;
        const [mx, my] = frame.centre(midpoint.x, midpoint.y);
        ctx.fillStyle = COLOURS.midpoint;
        ctx.beginPath();
        ctx.arc(mx, my, Math.max(2 * ratio, cellPx / 9), 0, 2 * Math.PI);
        ctx.fill();
    }

    // The practice panel from `state`: the switch, the question, the last answer, the tally;
    // and the table's row count, which counts only the rows shown.
    function renderPractice() {
        const p = state.practice, t = state.trace;
        const on = $('practice-switch');
        on.setAttribute('aria-pressed', String(p.on));
        setText(on, `Your turn: ${p.on ? 'on' : 'off'}`);
        // What is hidden is disabled too, so nothing unseen takes the focus.
        $('practice-panel').hidden = !p.on;
        $('practice-again').hidden = !p.on;
        $('practice-again').disabled = !p.on;
        const i = questionRow();
        for (const id of ['practice-straight', 'practice-diagonal']) $(id).disabled = i < 0;
        practiceInput.disabled = i < 0;
        $('steps').setAttribute('aria-rowcount', String(lastShownRow() + 2));
        if (!p.on) return;
        const question = i >= 0 ? stepModel(t, i).question : caseModel(t).practiceDone;
        setText($('practice-question'), question);
        const feedback = $('practice-feedback');
        setText(feedback, p.feedback);
        feedback.hidden = !p.feedback;
        setText($('practice-tally'),
                moduleText(t.wasm, t.wasm._stepsPracticeTally(p.right, p.asked)));
    }

    // What the page's live line says for a reply not yet said: the reply and the question
    // that follows it (or that the case is done), in place of the step's own words, which the
    // reply holds; null when every reply has been said. Each is said, though its words be
    // those of the last.
    function practiceSaid() {
        const p = state.practice, t = state.trace;
        if (!p.on || caches.repliesSaid === p.replies) return null;
        caches.repliesSaid = p.replies;
        const i = questionRow();
        return `${p.feedback} ${i >= 0 ? stepModel(t, i).question : caseModel(t).practiceDone}`;
    }

    // What a printout or a copy of the table says while rows after the question are hidden.
    function practiceShownNote(shown) {
        const t = state.trace;
        return moduleText(t.wasm, t.wasm._stepsPracticeShownNote(shown));
    }

    // Keeps the reply and the tally in view where the learner answered, after an answer.
    function showVerdict() {
        if (!state.practice.on || !state.practice.feedback) return;
        $('practice-tally').scrollIntoView({block: 'nearest'});
        $('practice-feedback').scrollIntoView({block: 'nearest'});
    }

    // Declares the convention `id` for the traces made after it ("own" for the programs'
    // rule): answers "" where the module knows it, else its note on the identifier, and the
    // programs' rule is declared instead.
    function declareConvention(id) {
        const wasm = state.wasm;
        const address = wasm.ccall('stepsDeclareConvention', 'number', ['string'], [id]);
        const note = moduleText(wasm, address);
        state.convention = note ? 'own' : id;
        return note;
    }

    // The address's words for the convention declared, "" for the programs' own.
    function conventionFragment() {
        return state.convention === 'own' ? '' : `&convention=${state.convention}`;
    }

    // The module's words on the convention of the trace just made: the note beside the table
    // (and on the handout), "" for the programs' own; the line a worksheet prints.
    function conventionNote() {
        const t = state.trace;
        return moduleText(t.wasm, t.wasm._stepsConventionNote());
    }

    function conventionDeclared() {
        const wasm = state.wasm;
        return moduleText(wasm, wasm._stepsConventionDeclared());
    }

    // The convention's control, its choices read once from the module, and the note beside
    // the table, read for each new trace (`fresh`).
    function renderConvention(fresh) {
        const select = $('convention');
        if (!state.conventions) {
            const wasm = state.wasm;
            state.conventions = JSON.parse(moduleText(wasm, wasm._stepsConventions()));
            for (const {id, label} of state.conventions) {
                const option = document.createElement('option');
                option.value = id;
                option.textContent = label;
                select.appendChild(option);
            }
        }
        if (select.value !== state.convention) select.value = state.convention;
        if (!fresh) return;
        const note = $('convention-note');
        setText(note, conventionNote());
        note.hidden = !note.textContent;
    }

    function randomSeed() { return Math.floor(Math.random() * PRACTICE.seeds); }

    return {
        lastShownRow,

        questionShown,
        practiceCell,
        keepPractice,
        showVerdict,
        practiceSaid,
        practiceShownNote,
        declareConvention,
        conventionFragment,
        conventionNote,
        conventionDeclared,
        renderConvention,

        startPracticeCase,
        answer,
        answerAt,
        drawQuestion,
        renderPractice,
        randomSeed,
        practiceInput
    };
})();
