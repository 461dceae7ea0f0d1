// What the handlers do to `state`: open a case, go to a step, play, turn practice on, open
// the worksheet, read the address. None of these draws: the handler that calls them ends in
// one render(state), which shows what they changed.

const Actions = (() => {
    const {DEFAULT_CASE, MAX_SPEED, state, caches, $} = State;
    const {runTrace, rowOfK} = Trace;
    const {shownFragment} = Address;
    const {parseAddress, practiceCase, nextSeed, PRACTICE} = Cases;
    const {lastShownRow, startPracticeCase, randomSeed, keepPractice, declareConvention} = Practice;
    const {layOutWorksheet} = Worksheet;
    const {render} = Render;
    const {openMine} = Check;

    // Shows case `shown` at row `row` (kept within the trace), or at the row of table k `k`
    // when given and there is one; fit says to fit the grid to it. Answers whether such a k
    // was found.
    function openCase(given, row, fit, k = null) {
        state.playing = false;
        const shown = {
            shape: given.shape,
            args: given.args.slice(),
            dashed: given.shape === 'line' && given.dashed
        };
        if (State.DDA_SHAPES.includes(given.shape)) {
            shown.float = given.float || State.DDA_FLOATS[0];
            shown.round = given.round || State.DDA_ROUNDINGS[0];
        }
        state.shown = shown;
        state.lastArgs[given.shape] = shown.args.slice();
        state.trace = runTrace(state.wasm, state.layout, shown);
        ++state.traceVersion;
        const kRow = k === null ? -1 : rowOfK(state.trace, k);
        state.current = kRow >= 0 ? kRow : Math.max(0, Math.min(row, state.trace.count - 1));
        startPracticeCase();
        state.pending.fit = state.pending.fit || fit;
        state.pending.follow = fit && kRow >= 0;
        state.pending.reveal = true;
        return k === null || kRow >= 0;
    }

    // The same shape with new arguments, at the same row (at the last row, at the new last
    // one). The case is the user's now: a note on the address that opened the page goes.
    function changeArgs(args, fit) {
        state.note = '';
        const count = state.trace.count;
        const atEnd = count > 1 && state.current === count - 1;
        openCase({...state.shown, args}, atEnd ? Infinity : state.current, fit);
    }

    function select(row) {
        const count = state.trace.count;
        if (!count) return;
        state.current = Math.max(0, Math.min(row, lastShownRow()));
        state.pending.follow = true;
        state.pending.reveal = true;
    }

    function step(delta) { select(state.current + delta); }

    // A speed that is no number of points per second above 0 is said beside its box; playing
    // goes on at the last good one.
    function typeSpeed(input) {
        const value = Number(input.value);
        if (input.value !== '' && value > 0 && value <= MAX_SPEED) {
            state.speed = value;
            state.fieldNotes['speed-note'] = '';
            return;
        }
        state.fieldNotes['speed-note'] = 'The speed is points per second, above 0 and at most ' +
                                         `${MAX_SPEED}: playing goes on at ${state.speed}.`;
    }

    function setPlaying(on) {
        const count = state.trace.count;
        state.playing = on && count > 1;
        if (state.playing) {
            typeSpeed($('speed'));
            if (state.current >= count - 1) select(0);
            caches.playClock = performance.now();
            caches.playCarry = 0;
            requestAnimationFrame(onPlayFrame);
        }
    }

    // A frame of playing: the steps owed since the last one, up to the last row shown.
    function onPlayFrame(now) {
        if (!state.playing) return;
        const last = lastShownRow();
        caches.playCarry += (now - caches.playClock) * state.speed / 1000;
        caches.playClock = now;
        const steps = Math.floor(caches.playCarry);
        if (steps > 0) {
            caches.playCarry -= steps;
            select(Math.min(state.current + steps, last));
        }
        if (state.current >= last)
            state.playing = false;
        else
            requestAnimationFrame(onPlayFrame);
        render(state);
    }

    function chooseShape(shape) {
        if (shape === state.shown.shape) return;
        openCase({shape, args: state.lastArgs[shape], dashed: false, k: null}, 0, true);
        state.note = '';
    }

    // A DDA choice (`key` float or round) changed to `word`, at the same step.
    function chooseDda(key, word) {
        state.note = '';
        openCase({...state.shown, [key]: word}, state.current, false);
    }

    function toggleDashed() {
        state.note = '';
        openCase({...state.shown, dashed: !state.shown.dashed}, state.current, true);
    }

    // Turns practice on or off for the case shown: on, from its first row; off, every row.
    function setPractice(on, seed = null) {
        const p = state.practice;
        p.on = on;
        p.seed = on ? seed : null;
        startPracticeCase();
        // Practice shows the question at a cell of its own size.
        state.pending.fit = true;
        state.pending.reveal = true;
        state.pending.follow = true;
        caches.pushAddress = true;
    }

    // The next case of the seed's run, or of a new run when the case was the learner's own.
    function newPracticeCase() {
        const p = state.practice;
        p.on = true;
        p.seed = p.seed === null ? randomSeed() : nextSeed(p.seed);
        openCase(practiceCase(p.seed), 0, true);
        state.note = '';
        caches.pushAddress = true;
    }

    // The learner's case again from its first row, no answers yet.
    function restartPractice() {
        startPracticeCase();
        state.pending.reveal = true;
        state.pending.follow = true;
    }

    // The worksheet of `count` cases from `seed`, in place of the page: its key where `sheet`
    // says so, with the mix and student the address gives (Cases: parseAddress).
    function openWorksheet(seed, count, sheet = {key: false}) {
        state.playing = false;
        if (!state.practice.worksheet) keepPractice();
        state.practice.worksheet = {...sheet, seed, count, students: ''};
        layOutWorksheet();
        state.note = '';
    }

    // The worksheet that the count box asks for, from the practice seed (a new one when the
    // case is the learner's own); a count out of range is said beside the box.
    function askWorksheet(count, key = false) {
        const [lowest, highest] = PRACTICE.worksheetCount;
        const fits = Number.isInteger(count) && count >= lowest && count <= highest;
        state.countNote = fits ? '' : `${lowest} to ${highest} cases`;
        if (!fits) return;
        openWorksheet(state.practice.seed === null ? randomSeed() : state.practice.seed, count,
                      {key});
        caches.pushAddress = true;
    }

    // The key again, for each student of the pasted list (none: the key of the sheet).
    function keysForStudents(list) {
        state.practice.worksheet.students = list;
        layOutWorksheet();
    }

    // Leaves the worksheet for the case the page showed before it, and its practice as it was.
    function leaveWorksheet() {
        state.practice.worksheet = null;
        openCase(state.shown, state.current, true);
        caches.pushAddress = true;
    }

    // Where the address asks for practice or a worksheet (parseAddress): the worksheet
    // opened, and true; or practice set on or off for the case about to open, and false.
    function openModes(parsed) {
        if (parsed.worksheet) {
            openWorksheet(parsed.seed === null ? randomSeed() : parsed.seed,
                          parsed.count === null ? PRACTICE.worksheetDefault : parsed.count,
                          parsed.sheet);
            return true;
        }
        state.practice.worksheet = null;
        // On, the case's opening starts the practice.
        state.practice.on = parsed.practice;
        state.practice.seed = parsed.seed;
        return false;
    }

    // Declares convention `id` and shows the case again under it, at the same row: practice
    // starts the case afresh, since its answers were to another rule's steps.
    function chooseConvention(id) {
        declareConvention(id);
        openCase(state.shown, state.current, false);
    }

    // Opens the case the address names, or the default one with a note.
    function openAddress() {
        let fragment = location.hash.replace(/^#/, '');
        try {
            fragment = decodeURIComponent(fragment);
        } catch (error) {
            // Left as it came: the parser refuses what is not plain digits and commas.
        }
        if (fragment === caches.addressShown) return;
        caches.addressShown = location.hash.slice(1);
        const parsed = parseAddress(fragment, state.layout.range);
        if (parsed.error) {
            openCase({...DEFAULT_CASE}, 0, true);
            state.note = `The address “#${fragment}” is not a case this page can show ` +
                         `(${parsed.error}); here is the textbook line instead.`;
            return;
        }
        // The convention first: the case and the worksheet are traced under it.
        const unknown = declareConvention(parsed.convention === null ? 'own' : parsed.convention);
        if (openModes(parsed)) {
            state.note = unknown;
            return;
        }
        const asked = parsed.case;
        state.embed = Boolean(asked.embed);
        // Practice starts a case at its first row: a k is not used there.
        const k = parsed.practice ? null : asked.k;
        const found = openCase(asked, 0, true, k);
        const notes = unknown ? [unknown] : [];
        if (parsed.note)
            notes.push(`The address asks for more than this case has: ${parsed.note}.`);
        if (parsed.kNote) notes.push(parsed.kNote);
        if (parsed.practice && asked.k !== null) {
            notes.push(
                `Practice opens a case at its first row, so k = ${parsed.kText} is not used.`);
        } else if (!found && !state.trace.count) {
            notes.push(`This trace has no steps, so no step k = ${parsed.kText}.`);
        } else if (!found) {
            notes.push(`This trace has no step k = ${parsed.kText}; it opens at its first row.`);
        }
        state.note = notes.join(' ');
        openMine(asked);
        document.body.dataset.shown = shownFragment(state);
    }

    return {

        changeArgs,
        select,
        step,
        typeSpeed,
        setPlaying,
        chooseShape,
        toggleDashed,
        chooseDda,
        setPractice,
        newPracticeCase,
        restartPractice,
        askWorksheet,
        keysForStudents,
        leaveWorksheet,
        chooseConvention,
        openAddress
    };
})();
