// Practice cases: a random case that fits the grid, drawn from a seed, so everyone who opens
// the same seed gets the same case; and the address keys that ask for practice or a
// worksheet (#practice&seed=42, #line=20,10,30,18&practice, #worksheet&seed=42&count=4).
// Pure: nothing here touches the page.

const Cases = (() => {
    const {formatCase, parseCase} = Address;

    // What a practice case may be: a line's steps (its longer side), a circle's radius, an
    // ellipse's radii, where a case starts; the seeds there are, and a worksheet's size.
    const PRACTICE = {
        lineSteps: [5, 15],
        radius: [4, 12],
        radii: [3, 10],
        origin: [0, 30],
        seeds: 4294967296,
        worksheetCount: [1, 24],
        worksheetDefault: 4,
    };

    // Numbers in [0, 1) from a 32-bit seed (mulberry32): the same seed gives the same numbers
    // in every browser, and Math.random gives no seed at all.
    function seededRandom(seed) {
        let a = seed >>> 0;
        return () => {
            a = (a + 0x6d2b79f5) >>> 0;
            let t = Math.imul(a ^ (a >>> 15), a | 1);
            t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
            return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
        };
    }

    // A whole number in lo..hi.
    function between(random, [lo, hi]) { return lo + Math.floor(random() * (hi - lo + 1)); }

    // The seed `n` places after `seed`, round the 32-bit circle.
    function nextSeed(seed, n = 1) { return (seed + n) % PRACTICE.seeds; }

    // The case of a seed: half the seeds give lines, in any of the eight octants and never along
    // an axis or at 45°, so every step is a decision; a quarter circles, a quarter ellipses.
    function practiceCase(seed) {
        const random = seededRandom(seed);
        const kind = Math.floor(random() * 4);
        const x = between(random, PRACTICE.origin), y = between(random, PRACTICE.origin);
        const sign = () => (random() < 0.5 ? -1 : 1);
        let args;
        if (kind < 2) {
            const major = between(random, PRACTICE.lineSteps);
            const minor = between(random, [1, major - 1]);
            const [ax, ay] = random() < 0.5 ? [major, minor] : [minor, major];
            args = [x, y, x + sign() * ax, y + sign() * ay];
        } else if (kind === 2) {
            // The rim point on an axis, so the radius is exactly its distance.
            const r = between(random, PRACTICE.radius);
            args = random() < 0.5 ? [x, y, x + sign() * r, y] : [x, y, x, y + sign() * r];
        } else {
            const rx = between(random, PRACTICE.radii), ry = between(random, PRACTICE.radii);
            args = [x, y, x + sign() * rx, y + sign() * ry];
        }
        return {shape: ['line', 'line', 'circle', 'ellipse'][kind], args, dashed: false, k: null};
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
        const rest = [];
        for (const part of fragment === '' ? [] : fragment.split('&')) {
            const [, key, value] =
                /^(practice|worksheet|seed|count|embed|convention)(?:=(.*))?$/.exec(part) || [];
            if (!key) {
                rest.push(part);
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
        if (found.worksheet) {
            return rest.length ? {error: 'a worksheet takes no case'} : {...found, case: null};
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

    function worksheetFragment(seed, count) { return `worksheet&seed=${seed}&count=${count}`; }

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
