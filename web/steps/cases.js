// Practice cases: a random case that fits the grid, drawn by the module from a seed, so
// everyone who opens the same seed gets the same case; and the address keys that ask for
// practice or a worksheet (#practice&seed=42, #line=20,10,30,18&practice,
// #worksheet&seed=42&count=4, with &mix=, &octants=, &size=, &student= and, for the answer
// key, &key). Nothing here touches the page.

const Cases = (() => {
    const {formatCase, parseCase} = Address;

    // The seeds there are, and a worksheet's size.
    const PRACTICE = {
        seeds: 4294967296,
        worksheetCount: [1, 24],
        worksheetDefault: 4,
    };

    // The seed `n` places after `seed`, round the 32-bit circle.
    function nextSeed(seed, n = 1) { return (seed + n) % PRACTICE.seeds; }

    // The practice case of a seed, as the module draws it (worksheetPractice).
    function practiceCase(seed) {
        const {wasm} = State.state;
        return {...JSON.parse(wasm.UTF8ToString(wasm._worksheetPractice(seed | 0))), k: null};
    }

    function sameCase(a, b) {
        return a.shape === b.shape && a.dashed === b.dashed &&
               a.args.every((v, i) => v === b.args[i]);
    }

    // Case `c`, embedded when `embed` says so.
    function withEmbed(c, embed) { return embed ? {...c, embed: true} : c; }

    // {case, practice, worksheet, seed, count, convention} or {error} for an address's fragment
    // (without '#'): the practice, worksheet and convention keys taken out, the rest read by
    // parseCase. Practice
    // takes its case from the seed when there is one, else from the rest (the textbook line
    // when that is empty); a worksheet takes no case.
    function parseAddress(fragment, range) {
        const found = {
            practice: false,
            worksheet: false,
            seed: null,
            count: null,
            embed: false,
            convention: null
        };
        // A worksheet's own keys: its key view, and the values the module reads (readMix).
        const sheet = {key: false, mix: null, octants: null, size: null, student: null};
        const rest = [];
        for (const part of fragment === '' ? [] : fragment.split('&')) {
            const [, key, value] =
                /^(practice|worksheet|seed|count|embed|convention|key|mix|octants|size|student)(?:=(.*))?$/
                    .exec(part) ||
                [];
            if (!key) {
                rest.push(part);
            } else if (key in sheet) {
                if (sheet[key] !== false && sheet[key] !== null) {
                    return {error: `it gives ${key} twice`};
                }
                if ((key === 'key') !== (value === undefined)) {
                    return {error: `“${part}” is not understood here`};
                }
                if (key === 'key') {
                    sheet.key = true;
                } else {
                    try {
                        sheet[key] = decodeURIComponent(value);
                    } catch (malformed) {
                        return {error: `“${part}” is not understood here`};
                    }
                }
            } else if (found[key] !== false && found[key] !== null) {
                return {error: `it gives ${key} twice`};
            } else if (key === 'convention') {
                // Its identifier is the module's to know (practice.js: declareConvention).
                if (!/^[a-z0-9-]{1,40}$/.test(value || '')) {
                    return {error: `“${part}” names no convention`};
                }
                found.convention = value;
            } else if (key === 'seed' || key === 'count') {
                if (!/^[0-9]{1,10}$/.test(value)) return {error: `“${part}” is not a whole ${key}`};
                found[key] = Number(value);
            } else if (value !== undefined) {
                return {error: `“${part}” is not understood here`};
            } else {
                found[key] = true;
            }
        }
        const [lowest, highest] = PRACTICE.worksheetCount;
        if (found.seed !== null && found.seed >= PRACTICE.seeds) {
            return {error: `seed ${found.seed} is above ${PRACTICE.seeds - 1}`};
        }
        if (found.practice && found.worksheet)
            return {error: 'it asks for practice and a worksheet'};
        if (!found.practice && !found.worksheet && found.seed !== null) {
            return {error: 'a seed belongs to practice or a worksheet'};
        }
        if (found.count !== null && !found.worksheet)
            return {error: 'a count belongs to a worksheet'};
        if (found.count !== null && (found.count < lowest || found.count > highest)) {
            return {error: `a worksheet has ${lowest} to ${highest} cases, not ${found.count}`};
        }
        if (!found.worksheet) {
            const given =
                Object.keys(sheet).find(key => sheet[key] !== false && sheet[key] !== null);
            if (given) return {error: `${given} belongs to a worksheet`};
        }
        if (found.worksheet) {
            return rest.length ? {error: 'a worksheet takes no case'}
                               : {...found, case: null, sheet};
        }
        if (found.seed !== null) {
            return rest.length ? {
                error: 'a practice case comes from its seed or from the address, ' +
                           'not both'
            }
                               : {...found, case: withEmbed(practiceCase(found.seed), found.embed)};
        }
        const parsed = parseCase(rest.join('&'), range);
        // Whatever else the case's reading answers (a note, say) goes through as it came.
        if (parsed.error) return parsed;
        return {...parsed, ...found, case: withEmbed(parsed.case, found.embed)};
    }

    // The fragment of practice on case `shown`, by its seed when it came from one, embedded
    // when `shown` is.
    function practiceFragment(shown, seed) {
        const embed = shown.embed ? '&embed' : '';
        return seed === null ? `${formatCase({...shown, embed: false}, null)}&practice${embed}`
                             : `practice&seed=${seed}${embed}`;
    }

    // The address of the worksheet shown (its sheet's or its key's), as the module wrote it.
    function worksheetFragment(worksheet) {
        return worksheet.key ? worksheet.keyAddress : worksheet.address;
    }

    return {
        PRACTICE,
        practiceCase,
        nextSeed,
        sameCase,
        parseAddress,
        practiceFragment,
        worksheetFragment
    };
})();
