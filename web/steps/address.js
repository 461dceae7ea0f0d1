// The address: a case and its step as a fragment (#line=20,10,30,18&dashed&k=3), and the
// embed view (&embed): read and written, and the case's drawing call. Pure: nothing here
// touches the page.
//
// A learner's own table (check.js) rides along as &mine=TABLE, and &checked when it was
// checked. TABLE is the typed cells, rows separated by ';' and cells by ',', each row's
// empty cells at its end and the empty rows at the table's end left out: the start row
// ",,20,10" then "0,6,21,11;1,2,22,12". In a cell, the characters 0-9, a-z, A-Z, '.', '/',
// '+' and '-' stand for themselves, and any other as '~', its Unicode code point in base 36,
// '~' ("−35/4" is "~6qa~35/4"), so the address holds no character a browser escapes.

const Address = (() => {
    const {SHAPES, DEFAULT_CASE, DDA_SHAPES, DDA_FLOATS, DDA_ROUNDINGS} = State;
    const {stepField} = Trace;

    // The fragment (without '#') of case `shown` at table k `k` (none when k is null).
    function formatCase(shown, k) {
        let text = `${shown.shape}=${shown.args.join(',')}`;
        if (shown.dashed) text += '&dashed';
        text += ddaChoicesText(shown);
        if (k !== null && k !== undefined && k >= 0) text += `&k=${k}`;
        if (shown.embed) text += '&embed';
        return text;
    }

    // The DDA's choices other than the textbook's (exact, half-up), as the address gives them.
    function ddaChoicesText(shown) {
        if (!DDA_SHAPES.includes(shown.shape)) return '';
        return (shown.float && shown.float !== DDA_FLOATS[0] ? `&float=${shown.float}` : '') +
               (shown.round && shown.round !== DDA_ROUNDINGS[0] ? `&round=${shown.round}` : '');
    }

    // {case} or {error} for an address's fragment (without '#'), its numbers within `range`
    // ({lowest, highest}), signed or not; an empty fragment is the default case. A flag the
    // shape has no use for is left out, with a `note` saying so; a k that cannot be read is
    // left out with a `kNote`, the case kept. `kText` is the k as the address writes it.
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
        const read = {shape, args, dashed: false, k: null};
        let note = null;
        const ks = [];
        for (const part of parts.slice(1)) {
            if (part === 'dashed' && !read.dashed && note === null) {
                if (shape === 'line')
                    read.dashed = true;
                else
                    note = `dashed placement moves only a line's points, so the ${
                        shape} is drawn as it is`;
            } else if (DDA_SHAPES.includes(shape) && /^(float|round)=/.test(part)) {
                const [key, word] = part.split('=');
                const words = key === 'float' ? DDA_FLOATS : DDA_ROUNDINGS;
                if (!words.includes(word) || read[key]) {
                    return {
                        error: `“${part}” is not understood here (${key} is one of ${
                            words.join(', ')})`
                    };
                }
                read[key] = word;
            } else if (part.startsWith('k=')) {
                ks.push(part);
            } else if (part === 'embed' && !read.embed) {
                read.embed = true;
            } else if (part.startsWith('mine=') && read.mine === undefined) {
                read.mine = part.slice(5);
            } else if (part === 'checked' && !read.checked) {
                read.checked = true;
            } else {
                return {error: `“${part}” is not understood here`};
            }
        }
        if (DDA_SHAPES.includes(shape)) {
            read.float = read.float || DDA_FLOATS[0];
            read.round = read.round || DDA_ROUNDINGS[0];
        }
        const opens = 'the case opens at its first row';
        let kNote = null;
        if (ks.length > 1) {
            kNote = `The address gives k twice (${ks.join(', ')}), so neither was read: ${opens}.`;
        } else if (ks.length && !/^k=[0-9]+$/.test(ks[0])) {
            kNote =
                `“${ks[0]}” in the address was not read (k is a whole number from 0): ${opens}.`;
        } else if (ks.length) {
            read.k = Number(ks[0].slice(2));
        }
        const parsed = {case: read};
        if (read.k !== null) parsed.kText = ks[0].slice(2);
        if (note) parsed.note = note;
        if (kNote) parsed.kNote = kNote;
        return parsed;
    }

    // The k the address gives for the current row: none for the first row (the start, or a
    // run's k = 0), so a case's plain address opens it at its beginning.
    function currentK(state) {
        return state.trace && state.current > 0 ? stepField(state.trace, state.current, 'k') : null;
    }

    // The fragment of the case the page shows, at its current step.
    function shownFragment(state) {
        return formatCase({...state.shown, embed: state.embed}, currentK(state));
    }

    // The drawing call of case `shown` with `words` for its arguments: their names or values.
    function callText(shown, words) {
        const placement = shown.shape === 'line' ? `, ${shown.dashed ? 'DASHED' : 'PLAIN'}` : '';
        return `${SHAPES[shown.shape].call}(${words.join(', ')}${placement})`;
    }

    const MINE_PLAIN = /^[0-9A-Za-z./+-]$/;

    // Table `rows` (arrays of cell texts) as &mine= writes it; '' where it is empty or would
    // be longer than `longest` characters.
    function encodeMine(rows, longest) {
        const cell = text =>
            Array.from(text, c => MINE_PLAIN.test(c) ? c : `~${c.codePointAt(0).toString(36)}~`)
                .join('');
        const lines = [];
        let length = 0;
        for (const row of rows) {
            let end = row.length;
            while (end > 0 && row[end - 1] === '') --end;
            const line = row.slice(0, end).map(cell).join(',');
            lines.push(line);
            length += line.length + 1;
            if (length > longest + 1) return '';
        }
        while (lines.length && lines[lines.length - 1] === '') lines.pop();
        return lines.join(';');
    }

    // The rows of &mine=TEXT: a '~' with no code point after it stands for itself.
    function decodeMine(text) {
        const cell = word => word.replace(/~([0-9a-z]{1,4})~/g, (whole, code) => {
            const point = parseInt(code, 36);
            return point <= 0x10ffff ? String.fromCodePoint(point) : whole;
        });
        return text === '' ? [] : text.split(';').map(line => line.split(',').map(cell));
    }

    return {formatCase, parseCase, currentK, shownFragment, callText, encodeMine, decodeMine};
})();
