// The controls' handlers: the case (shape, arguments, dashed placement), the step buttons
// and keys, playing, practice, the worksheet, the copy button, the table's rows, the
// address, printing and the window's size; and the page's start. Each changes `state` and
// ends in one render(state).

const Controls = (() => {
    const {START_SPEED, MAX_SPEED, SHAPES, state, $} = State;
    const {readLayout, traceCsv} = Trace;
    const {practiceInput, answer, lastShownRow} = Practice;
    const {scroller, tbody} = Table;
    const {zoom, fitView} = Grid;
    const {inputs, renderColours, render} = Render;
    const {
        changeArgs,
        select,
        step,
        typeSpeed,
        setPlaying,
        chooseShape,
        toggleDashed,
        setPractice,
        newPracticeCase,
        restartPractice,
        askWorksheet,
        keysForStudents,
        leaveWorksheet,
        chooseConvention,
        openAddress
    } = Actions;

    // A handler that does nothing until the first trace is there, and renders after it.
    function onReady(action) {
        return (...args) => {
            if (!state.trace) return;
            action(...args);
            render(state);
        };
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

    // A whole number in range typed into argument i's box applies at once; anything else is
    // said beside the box, and the case stays as it is.
    function typeArgument(input, i) {
        const name = SHAPES[state.shown.shape].names[i];
        const range = state.layout.range;
        const note = input.getAttribute('aria-describedby');
        // A box with no number in it yet ('', or only a sign) is being typed into.
        if (input.value === '') {
            state.fieldNotes[note] = '';
            return;
        }
        if (!/^[-+]?[0-9]+$/.test(input.value)) {
            state.fieldNotes[note] =
                `${name} takes a whole number: ${name} stays ${state.shown.args[i]}.`;
            return;
        }
        const value = Number(input.value);
        if (value < range.lowest || value > range.highest) {
            state.fieldNotes[note] = `${input.value} is outside ${range.lowest}..${
                range.highest}: ${name} stays ${state.shown.args[i]}.`;
            return;
        }
        state.fieldNotes[note] = '';
        if (value === state.shown.args[i]) return;
        const args = state.shown.args.slice();
        args[i] = value;
        changeArgs(args, true);
    }

    // Keys anywhere but in a text field: arrows step, Home and End; space plays, except on a
    // control that space presses (a button, a link), which it is left to.
    function onKey(event) {
        if (!state.trace || event.altKey || event.ctrlKey || event.metaKey) return;
        const target = event.target;
        if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement) return;
        if (event.key === ' ' && target instanceof Element && target.closest('button, a[href]')) {
            return;
        }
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
        render(state);
    }

    // S and D answer, anywhere but in another text field; in the p field too, after typing p,
    // where Enter is told what it needs. A key held down answers once: its repeats are not
    // answers to steps never shown.
    function onAnswerKey(event) {
        const p = state.practice;
        if (!state.trace || !p.on || p.worksheet || event.altKey || event.ctrlKey ||
            event.metaKey) {
            return;
        }
        const target = event.target;
        const key = event.key.toLowerCase();
        const choice = key === 's'                                   ? 'straight'
                       : key === 'd'                                 ? 'diagonal'
                       : key === 'enter' && target === practiceInput ? 'none'
                                                                     : null;
        if (!choice) return;
        const field = target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
        if (field && target !== practiceInput) return;
        event.preventDefault();
        if (event.repeat) return;
        answer(choice);
        render(state);
    }

    // The table as CSV on the clipboard, or where the browser refuses, as a download.
    async function copyTable() {
        const t = state.trace;
        // In practice, the rows shown and no more: the headings' line and a line a row.
        const shown = lastShownRow() + 1;
        const csv = traceCsv(t).split('\n').slice(0, shown + 1).join('\n') + '\n';
        const rows = `${shown} row${shown === 1 ? '' : 's'}`;
        try {
            if (!navigator.clipboard || !navigator.clipboard.writeText) {
                throw new Error('no clipboard');
            }
            await navigator.clipboard.writeText(csv);
            state.copyStatus = `Copied the table (${rows}) as CSV.`;
        } catch (error) {
            if (state.download !== null) URL.revokeObjectURL(state.download);
            state.download = URL.createObjectURL(new Blob([csv], {type: 'text/csv'}));
            state.copyStatus = 'The browser would not let the page use the clipboard: ' +
                               `download the table (${rows}) instead.`;
        }
        ++state.copies;
        render(state);
    }

    for (const button of document.querySelectorAll('[data-shape]')) {
        button.addEventListener('click', onReady(() => chooseShape(button.dataset.shape)));
    }
    $('dashed').addEventListener('click', onReady(toggleDashed));
    $('reverse').addEventListener('click', onReady(() => Compare.reverse(changeArgs)));
    for (const [id, key] of [['dda-float', 'float'], ['dda-round', 'round']]) {
        $(id).addEventListener('change', onReady(() => Actions.chooseDda(key, $(id).value)));
    }
    inputs.forEach((input, i) => {
        input.addEventListener('input', onReady(() => typeArgument(input, i)));
        input.addEventListener('change', onReady(() => { input.value = state.shown.args[i]; }));
    });
    $('speed').addEventListener('input', event => {
        typeSpeed(event.target);
        render(state);
    });
    const clicks = {
        first: () => select(0),
        back: () => step(-1),
        forward: () => step(1),
        last: () => select(state.trace.count - 1),
        play: () => setPlaying(!state.playing),
        'zoom-in': () => zoom(1.5),
        'zoom-out': () => zoom(1 / 1.5),
        fit: fitView,
    };
    for (const [id, action] of Object.entries(clicks)) {
        $(id).addEventListener('click', onReady(action));
    }
    document.addEventListener('keydown', onKey);
    document.addEventListener('keydown', onAnswerKey);
    $('copy').addEventListener('click', () => {
        if (state.trace) copyTable();
    });
    tbody.addEventListener('click', onReady(event => {
                               const row = event.target.closest('tr[data-index]');
                               if (row) select(Number(row.dataset.index));
                           }));
    scroller.addEventListener('scroll', onReady(() => {}));
    window.addEventListener('hashchange', onReady(openAddress));
    window.addEventListener('resize', onReady(() => {}));

    $('practice-switch').addEventListener('click', onReady(() => setPractice(!state.practice.on)));
    $('practice-new').addEventListener('click', onReady(newPracticeCase));
    $('practice-again').addEventListener('click', onReady(restartPractice));
    $('practice-straight').addEventListener('click', onReady(() => answer('straight')));
    $('practice-diagonal').addEventListener('click', onReady(() => answer('diagonal')));
    $('worksheet-open')
        .addEventListener('click', onReady(() => askWorksheet(Number($('worksheet-count').value))));
    $('worksheet-key-open')
        .addEventListener('click',
                          onReady(() => askWorksheet(Number($('worksheet-count').value), true)));
    $('worksheet-students-make')
        .addEventListener('click',
                          onReady(() => keysForStudents($('worksheet-students-list').value)));
    $('worksheet-print').addEventListener('click', () => window.print());
    $('worksheet-back').addEventListener('click', onReady(leaveWorksheet));
    $('convention')
        .addEventListener('change', onReady(event => chooseConvention(event.target.value)));

    Check.listen(render);

    window.addEventListener('beforeprint', () => {
        state.printing = true;
        render(state);
    });
    window.addEventListener('afterprint', () => {
        state.printing = false;
        render(state);
    });

    // ---- start ---------------------------------------------------------------------------

    renderColours();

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
            render(state);
            document.body.dataset.state = 'ready';
        })
        .catch(error => {
            document.body.dataset.state = 'failed';
            state.note = `The page could not start its rasteriser: ${error.message || error}`;
            render(state);
        });

    return {};
})();
