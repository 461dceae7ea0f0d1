// The one render: everything the page shows, drawn from `state` (the note, the controls,
// the case notes, the step's text, the practice panel, the side panel, the table, the grid, the
// worksheet, the print) and the address written to follow it. Every handler ends here.

const Render = (() => {
    const {SHAPES, COLOURS, ADDRESS_INTERVAL_MS, caches, $, setText} = State;
    const {caseModel, stepModel} = Trace;
    const {shownFragment, callText} = Address;
    const {practiceFragment, worksheetFragment} = Cases;
    const {renderEmbed} = Embed;
    const {
        lastShownRow,
        renderPractice,
        practiceSaid,
        showVerdict,
        conventionFragment,
        renderConvention
    } = Practice;
    const {renderWhy} = Why;
    const {renderLoop} = Loop;
    const {renderDdaChoices} = Dda;
    const {renderCompare} = Compare;
    const {canvas, fitView, followStep, renderGrid} = Grid;
    const {renderHeadings, renderTable, ensureRowVisible} = Table;
    const {renderWorksheet} = Worksheet;
    const {layOutPrint, endPrint} = Print;
    const {renderCheck, checkFragment} = Check;

    const inputs = Array.from(document.querySelectorAll('#arguments input'));

    // The page's colours for the stylesheet, as --colour-NAME: the legend's swatches and the
    // boxes that stand for a mark take them from here, as the grid does.
    function renderColours() {
        for (const [name, value] of Object.entries(COLOURS)) {
            document.documentElement.style.setProperty(`--colour-${name}`, value);
        }
    }

    // The note above the case; the grid below it is sized to what is left of the first
    // screen, so the note comes first.
    function renderNote(state) {
        const note = $('note');
        note.hidden = !state.note;
        setText(note, state.note);
    }

    function renderControls(state) {
        const shown = state.shown;
        const s = SHAPES[shown.shape];
        for (const button of document.querySelectorAll('[data-shape]')) {
            button.setAttribute('aria-pressed', String(button.dataset.shape === shown.shape));
        }
        const dashed = $('dashed');
        dashed.disabled = shown.shape !== 'line';
        dashed.setAttribute('aria-pressed', String(shown.dashed));
        setText(dashed, `Dashed placement (kelvash): ${shown.dashed ? 'on' : 'off'}`);
        setText($('call'), callText(shown, s.names));
        renderDdaChoices(shown);
        inputs.forEach((input, i) => {
            setText(input.previousElementSibling, s.names[i]);
            input.setAttribute('aria-label', `${s.names[i]}, an argument of ${s.call}`);
            // A box being typed into keeps what is typed ('-' on the way to -5, or a number it
            // refuses, beside its note); leaving it puts the case's number back.
            if (document.activeElement !== input && input.value !== String(shown.args[i])) {
                input.value = shown.args[i];
            }
        });
        setText($('play'), state.playing ? 'Pause' : 'Play');
        // Each copy is said again, though its words are those of the last.
        if (caches.copiesSaid !== state.copies) {
            caches.copiesSaid = state.copies;
            $('copy-status').textContent = state.copyStatus;
        }
        const link = $('download');
        if (state.download !== null && link.href !== state.download) link.href = state.download;
        link.hidden = state.download === null;
        setText($('worksheet-count-note'), state.countNote);
    }

    // The notes beside the inputs (state.fieldNotes, by the note's id): why what was typed
    // there is not used. Empty, a note is hidden.
    function renderFieldNotes(state) {
        for (const [id, text] of Object.entries(state.fieldNotes)) {
            const note = $(id);
            if (!note) continue;
            setText(note, text);
            note.hidden = !text;
            const input = document.querySelector(`[aria-describedby="${id}"]`);
            if (input) input.setAttribute('aria-invalid', String(Boolean(text)));
        }
    }

    // The notes on the case as a whole (the edge rules it meets), as the module gives them.
    function renderRules(state) {
        const list = $('rules');
        list.textContent = '';
        for (const {name, text} of caseModel(state.trace).notes) {
            const item = document.createElement('li');
            item.dataset.rule = name;
            item.textContent = text;
            list.appendChild(item);
        }
    }

    // What the page says of row i, as the module words it: the line above the sentence, the
    // sentence, what a screen reader hears (the step's k, its sentence and the candidate it
    // left) and the grid's label; for a trace with no step, the case's own.
    function stepWords(t, i) {
        if (!t.count) {
            const {noSteps, empty, emptyGridLabel} = caseModel(t);
            return {position: noSteps, sentence: empty, heard: empty, label: emptyGridLabel};
        }
        const {position, sentence, heard, gridLabel} = stepModel(t, i);
        return {position, sentence, heard, label: gridLabel};
    }

    // The current step in words, the side panel, and the step buttons that have somewhere to
    // go.
    function renderStep(state) {
        const t = state.trace;
        const {position, sentence, heard, label} = stepWords(t, state.current);
        setText($('position'), position);
        setText($('sentence'), sentence);
        renderWhy();
        renderLoop();
        renderCompare();
        // A practice reply is heard with the question after it, in place of the step it
        // shows; a step gone to is heard, though it be the step shown (Forward at the last
        // one); another render leaves the live text as it is.
        const said = practiceSaid();
        if (said !== null)
            $('spoken').textContent = said;
        else if (state.pending.reveal)
            $('spoken').textContent = heard;
        else
            setText($('spoken'), heard);
        canvas.setAttribute('aria-label', label);
        // aria-disabled, not disabled: a button that has the focus keeps it at either end.
        const idle = (id, on) => $(id).setAttribute('aria-disabled', String(on));
        for (const id of ['first', 'back']) idle(id, !t.count || state.current === 0);
        for (const id of ['forward', 'last'])
            idle(id, !t.count || state.current === lastShownRow());
        idle('play', t.count < 2);
    }

    // The address of what the page shows, and with a case the learner's own table (check.js).
    function pageFragment(state) { return modeFragment(state) + checkFragment(); }

    // The address of what the page shows: a worksheet, practice, or the case at its step.
    function modeFragment(state) {
        const p = state.practice;
        const convention = conventionFragment();
        if (p.worksheet) return worksheetFragment(p.worksheet) + convention;
        if (p.on)
            return practiceFragment({...state.shown, embed: state.embed}, p.seed) + convention;
        return shownFragment(state) + convention;
    }

    // The address follows the page, at most every ADDRESS_INTERVAL_MS.
    function updateAddress(state) {
        const write = () => {
            caches.addressTimer = null;
            // An address set since the last write is the user's, and its hashchange is on the
            // way: it wins.
            if (caches.addressShown !== null && location.hash.slice(1) !== caches.addressShown) {
                return;
            }
            caches.addressWritten = performance.now();
            const fragment = pageFragment(state);
            caches.addressShown = fragment;
            // A change of mode or practice case is a page of its own for Back; the rest
            // (steps, drags) is not.
            const push = caches.pushAddress;
            caches.pushAddress = false;
            if (location.hash.slice(1) !== fragment)
                history[push ? 'pushState' : 'replaceState'](null, '', `#${fragment}`);
        };
        if (caches.addressTimer !== null) return;
        // A render that changed nothing the address says writes nothing.
        if (location.hash.slice(1) === pageFragment(state)) return;
        const wait = caches.addressWritten + ADDRESS_INTERVAL_MS - performance.now();
        if (wait <= 0)
            write();
        else
            caches.addressTimer = setTimeout(write, wait);
    }

    function render(state) {
        if (state.printing) {
            layOutPrint();
            return;
        }
        endPrint();
        renderNote(state);
        if (!state.trace) return;
        renderEmbed(state);
        renderWorksheet();
        renderControls(state);
        renderFieldNotes(state);
        const fresh = caches.headingsVersion !== state.traceVersion;
        if (fresh) {
            caches.headingsVersion = state.traceVersion;
            renderHeadings();
            renderRules(state);
        }
        renderConvention(fresh);
        renderPractice();
        renderStep(state);
        const pending = state.pending;
        if (pending.fit) fitView();
        if (pending.follow) followStep();
        if (pending.reveal) ensureRowVisible(state.current);
        state.pending = {fit: false, follow: false, reveal: false, answered: false};
        renderTable();
        renderCheck();
        renderGrid();
        if (pending.answered) showVerdict();
        updateAddress(state);
    }

    return {inputs, renderColours, render};
})();
