// "Your turn": the learner decides each step before the page shows it. The next decided step
// stays hidden, with its two candidates marked; S or D, the buttons, or a tap on a candidate
// answer, after typing p if the learner likes. The answer is checked against the trace's own
// choice and value, the page says why in the step's own sentence, then shows the step.
// Steps that decide nothing (the start, runs, the closing run) are shown as they come. The
// keys and buttons that answer are controls.js's; the tap on the grid pointer.js's.

const Practice = (() => {
    const {COLOURS, state, caches, $, setText} = State;
    const {stepField, stepPosition, isDecided, displayCell, stepModel, caseModel} = Trace;
    const {mapping} = Layout;
    const {PRACTICE, practiceCase, sameCase} = Cases;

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
    }

    // The p the learner typed: {} for none, {value4} for a number, {error} otherwise.
    function typedP() {
        const text = practiceInput.value.trim().replace(/\u2212/g, '-').replace(',', '.');
        if (text === '') return {};
        if (!/^[+-]?[0-9]+(\.[0-9]+)?$/.test(text)) return {error: text};
        return {value4: Number(text) * 4, text: displayCell(text)};
    }

    // Answers the question with `choice`, 'straight' or 'diagonal', and shows the step: the
    // next render follows it on the grid and in the table.
    function answer(choice) {
        const t = state.trace, i = questionRow();
        if (i < 0) return;
        const typed = typedP();
        const p = state.practice;
        if (typed.error !== undefined) {
            p.feedback = `“${typed.error}” is not a number: type p as the table writes it ` +
                         '(−2, 14, −5.75), or leave it empty.';
            ++p.replies;
            return;
        }
        state.playing = false;
        const taken = stepField(t, i, 'kind') === t.layout.kinds.diagonal ? 'diagonal' : 'straight';
        const rightWay = choice === taken;
        const rightP = typed.value4 === undefined || typed.value4 === stepField(t, i, 'value4');
        ++p.asked;
        if (rightWay && rightP) ++p.right;
        const step = stepModel(t, i), replies = caseModel(t).replies;
        const parts = [rightWay && rightP ? replies.right : replies.wrong];
        if (!rightWay) parts.push(step.wrongWay);
        // What the learner typed, put in as typed (with a true minus).
        if (!rightP) parts.push(step.wrongP.replace('{typed}', () => typed.text));
        parts.push(step.sentence);
        p.feedback = parts.join(' ');
        ++p.replies;
        practiceInput.value = '';
        revealTo(i);
        state.pending.follow = true;
        state.pending.reveal = true;
    }

    // Answers with the candidate nearest a tap or click at device position `position`, when it
    // is near enough: on its square, or on a grid of small squares within a fingertip of it.
    // Says whether it answered.
    function answerAt(position) {
        if (!questionShown()) return false;
        const t = state.trace, i = questionRow();
        const {cellPx, ox, oy} = mapping(state.view, caches.gridSize);
        const reach = Math.max(cellPx * Math.SQRT1_2, FINGERTIP * caches.gridSize.ratio);
        let best = null;
        for (const which of ['straight', 'diagonal']) {
            const at = stepPosition(t, i, which);
            const distance = Math.hypot(position.x - ox - (at.x + 0.5) * cellPx,
                                        position.y - oy - (at.y + 0.5) * cellPx);
            if (distance <= reach && (!best || distance < best.distance)) best = {which, distance};
        }
        if (best) answer(best.which);
        return best !== null;
    }

    // The question's two candidates outlined and lettered, and the midpoint between them.
    function drawQuestion(frame) {
        if (!questionShown()) return;
        const t = state.trace, i = questionRow();
        const {ctx, cellPx, ratio, line} = frame;
        const straight = stepPosition(t, i, 'straight'), diagonal = stepPosition(t, i, 'diagonal');
        ctx.font = `bold ${Math.round(Math.min(cellPx * 0.6, 16 * ratio))}px sans-serif`;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        for (const [at, letter] of [[straight, 'S'], [diagonal, 'D']]) {
            frame.outline(at.x, at.y, COLOURS.question, 3 * line);
            if (cellPx < 14 * ratio) continue;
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
        // Each reply is said, though its words are those of the last.
        const feedback = $('practice-feedback');
        if (caches.repliesSaid !== p.replies) {
            caches.repliesSaid = p.replies;
            feedback.textContent = p.feedback;
        }
        setText(feedback, p.feedback);
        $('practice-feedback').hidden = !p.feedback;
        setText($('practice-tally'), `${p.right} of ${p.asked} right first time`);
    }

    function randomSeed() { return Math.floor(Math.random() * PRACTICE.seeds); }

    return {
        lastShownRow,

        questionShown,

        startPracticeCase,
        answer,
        answerAt,
        drawQuestion,
        renderPractice,
        randomSeed,
        practiceInput
    };
})();
