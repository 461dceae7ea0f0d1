// The address: a case and its step as a fragment (#line=20,10,30,18&dashed&k=3), read when
// the page opens or the address changes, and written as the page changes.

// The fragment (without '#') of case c at table k `k` (none when k is null).
function formatCase(c, k) {
    let text = `${c.shape}=${c.args.join(',')}`;
    if (c.dashed) text += '&dashed';
    if (k !== null && k !== undefined && k >= 0) text += `&k=${k}`;
    return text;
}

// {case} or {error} for an address's fragment (without '#'), its numbers within `range`
// ({lowest, highest}), signed or not; an empty fragment is the default case. A flag the
// shape has no use for is left out, with a `note` saying so.
function parseCase(fragment, range) {
    if (fragment === '') return {case: {...DEFAULT_CASE}};
    const parts = fragment.split('&');
    const head = /^([a-z]+)=(.*)$/.exec(parts[0]);
    if (!head) return {error: 'it names no shape'};
    const shape = head[1];
    if (!Object.prototype.hasOwnProperty.call(SHAPES, shape)) {
        return {error: `“${shape}” is not a shape this page knows`};
    }
    const words = head[2].split(',');
    if (words.length !== 4) return {error: `${shape} takes 4 numbers, not ${words.length}`};
    const args = [];
    for (const word of words) {
        if (!/^[-+]?[0-9]+$/.test(word)) return {error: `“${word}” is not a whole number`};
        const value = Number(word);
        if (value < range.lowest || value > range.highest) {
            return {error: `${word} is outside ${range.lowest}..${range.highest}`};
        }
        args.push(value);
    }
    const c = {shape, args, dashed: false, k: null};
    let note = null;
    for (const part of parts.slice(1)) {
        if (part === 'dashed' && !c.dashed && note === null) {
            if (shape === 'line')
                c.dashed = true;
            else
                note = `dashed placement moves only a line's points, so the ${
                    shape} is drawn as it is`;
        } else if (/^k=[0-9]+$/.test(part) && c.k === null) {
            c.k = Number(part.slice(2));
        } else {
            return {error: `“${part}” is not understood here`};
        }
    }
    return note ? {case: c, note} : {case: c};
}

// The k the address gives for the current row: none for the first row (the start, or a
// run's k = 0), so a case's plain address opens it at its beginning.
function currentK() {
    return state.trace && state.current > 0 ? stepField(state.trace, state.current, 'k') : null;
}

// The address follows the page, at most every ADDRESS_INTERVAL_MS.
function updateAddress() {
    const write = () => {
        state.addressTimer = null;
        // An address set since the last write is the user's, and its hashchange is on the
        // way: it wins.
        if (state.addressShown !== null && location.hash.slice(1) !== state.addressShown) return;
        state.addressWritten = performance.now();
        const fragment = formatCase(state.shown, currentK());
        state.addressShown = fragment;
        if (location.hash.slice(1) !== fragment) history.replaceState(null, '', `#${fragment}`);
    };
    if (state.addressTimer !== null) return;
    const wait = state.addressWritten + ADDRESS_INTERVAL_MS - performance.now();
    if (wait <= 0)
        write();
    else
        state.addressTimer = setTimeout(write, wait);
}

// Opens the case the address names, or the default one with a note.
function openAddress() {
    let fragment = location.hash.replace(/^#/, '');
    try {
        fragment = decodeURIComponent(fragment);
    } catch (error) {
        // Left as it came: the parser refuses what is not plain digits and commas.
    }
    if (fragment === state.addressShown) return;
    state.addressShown = location.hash.slice(1);
    const parsed = parseCase(fragment, state.layout.range);
    if (parsed.error) {
        showNote(`The address “#${fragment}” is not a case this page can show ` +
                 `(${parsed.error}); here is the textbook line instead.`);
        openCase({...DEFAULT_CASE}, 0, true);
        return;
    }
    const c = parsed.case;
    const found = openCase(c, 0, true, c.k);
    const notes = [];
    if (parsed.note) notes.push(`The address asks for more than this case has: ${parsed.note}.`);
    if (!found) notes.push(`This trace has no step k = ${c.k}; it opens at its first row.`);
    showNote(notes.join(' '));
    document.body.dataset.shown = formatCase(state.shown, currentK());
}
