// The trace, from the module: its layout read once by name, each trace's set-up and steps
// read from the module's own records on the heap, and what the module says of the case and
// of each step (stepsCase, stepsStep). Nothing here works a number or a word out.

const Trace = (() => {
    // The field names the page reads; the module must give every one of them.
    const SETUP_FIELDS = [
        'path', 'placement', 'from.x', 'from.y', 'to.x', 'to.y', 'dMajor', 'dMinor', 'radius', 'rx',
        'ry'
    ];
    const STEP_FIELDS = [
        'kind', 'region', 'k', 'value4', 'next4', 'at.x', 'at.y', 'straight.x', 'straight.y',
        'diagonal.x', 'diagonal.y', 'pointCount', 'points'
    ];
    const POINT_FIELDS = ['x', 'y'];

    // The entries `names` of a table the module gave, or an error naming the first it lacks.
    function pick(what, table, names) {
        const picked = {};
        for (const name of names) {
            if (!table || !Object.prototype.hasOwnProperty.call(table, name)) {
                throw new Error(`the module's layout has no ${what} “${name}”`);
            }
            picked[name] = table[name];
        }
        return Object.freeze(picked);
    }

    // The module's layout, with only the names the page reads.
    function readLayout(wasm) {
        const given = JSON.parse(moduleText(wasm, wasm._stepsLayout()));
        return {
            setup: pick('set-up field', given.setup, SETUP_FIELDS),
            step: pick('step field', given.step, STEP_FIELDS),
            stepSize: given.stepSize,
            point: pick('point field', given.point, POINT_FIELDS),
            pointSize: given.pointSize,
            paths: pick('path', given.paths,
                        ['nothing', 'column', 'row', 'xMajor', 'yMajor', 'circle', 'ellipse']),
            kinds: pick('step kind', given.kinds, ['start', 'straight', 'diagonal', 'run']),
            placements: pick('placement', given.placements, ['plain', 'dashed']),
            regions: pick('region', given.regions, ['region1', 'region2', 'closingRun']),
            range: pick('range end', given.range, ['lowest', 'highest']),
            dashSpacing: given.dashSpacing,
        };
    }

    // Views over the module's heap. A module call may grow the heap, which leaves views made
    // before it empty: every call here is followed by refreshHeap.
    const heap = {i32: new Int32Array(0), f64: new Float64Array(0)};

    function refreshHeap(wasm) {
        const buffer = wasm.HEAP32.buffer;
        if (heap.i32.buffer !== buffer) {
            heap.i32 = new Int32Array(buffer);
            heap.f64 = new Float64Array(buffer);
        }
    }

    // The text a module call answers, read before the next call can overwrite it.
    function moduleText(wasm, address) {
        const text = wasm.UTF8ToString(address);
        refreshHeap(wasm);
        return text;
    }

    // The value of a field {offset, type} of the record at byte address `base`.
    function readField(base, field) {
        const at = base + field.offset;
        const type = field.type;
        if (type === 'i32') return heap.i32[at >> 2];
        if (type === 'f64') return heap.f64[at >> 3];
        if (type === 'i64') {
            // Two's complement over two words; the trace's values stay far below 2^53.
            return heap.i32[(at >> 2) + 1] * 4294967296 + (heap.i32[at >> 2] >>> 0);
        }
        throw new Error(`the page reads no field of type ${type}`);
    }

    // The module's call `name` for trace t: a DDA's are web/dda_module.cpp's, named with dda
    // for steps, with the same answers.
    function call(t, name) { return t.wasm[`_${t.prefix}${name}`]; }

    // Runs the trace of case `shown` in the module and answers the trace as the page reads it.
    function runTrace(wasm, layout, shown) {
        const [a, b, d, e] = shown.args;
        const prefix = shown.shape === 'dda' ? 'dda' : 'steps';
        if (prefix === 'dda')
            wasm._ddaTrace(a, b, d, e, State.DDA_FLOATS.indexOf(shown.float),
                           State.DDA_ROUNDINGS.indexOf(shown.round));
        else if (shown.shape === 'line' || shown.shape === 'compare')
            wasm._stepsTraceLine(a, b, d, e, shown.dashed ? 1 : 0);
        else if (shown.shape === 'circle')
            wasm._stepsTraceCircle(a, b, d, e);
        else
            wasm._stepsTraceEllipse(a, b, d, e);
        const base = wasm[`_${prefix}Setup`]();
        refreshHeap(wasm);
        const s = name => readField(base, layout.setup[name]);
        const t = {
            wasm,
            layout,
            prefix,
            path: s('path'),
            placement: s('placement'),
            from: {x: s('from.x'), y: s('from.y')},
            to: {x: s('to.x'), y: s('to.y')},
            dMajor: s('dMajor'),
            dMinor: s('dMinor'),
            radius: s('radius'),
            rx: s('rx'),
            ry: s('ry'),
            count: wasm[`_${prefix}Count`](),
            // The records stay where they are until the next trace; a grown heap keeps addresses.
            stepsBase: wasm[`_${prefix}Steps`](),
            headings: moduleText(wasm, wasm[`_${prefix}Headings`]()).split('\t'),
        };
        t.curve = t.path === layout.paths.circle || t.path === layout.paths.ellipse;
        // Curve positions are offsets from the centre.
        t.origin = t.curve ? t.from : {x: 0, y: 0};
        t.firstK = t.count && stepField(t, 0, 'kind') === layout.kinds.start ? 1 : 0;
        return t;
    }

    // Step i's field `name`.
    function stepField(t, i, name) {
        const base = t.stepsBase + i * t.layout.stepSize;
        return readField(base, t.layout.step[name]);
    }

    // The field names of each position, made once: a name built per call costs the walks over
    // every step (the grid's, on each new trace) a string and a lookup by it per step.
    const POSITION_FIELDS = {
        at: {x: 'at.x', y: 'at.y'},
        straight: {x: 'straight.x', y: 'straight.y'},
        diagonal: {x: 'diagonal.x', y: 'diagonal.y'}
    };

    // Step i's position `which` ('at', 'straight' or 'diagonal') in world coordinates.
    function stepPosition(t, i, which) {
        const names = POSITION_FIELDS[which];
        return {x: t.origin.x + stepField(t, i, names.x), y: t.origin.y + stepField(t, i, names.y)};
    }

    // Point j of those step i drew, in world coordinates (dashed x included).
    function stepPoint(t, i, j) {
        const base = t.stepsBase + i * t.layout.stepSize + t.layout.step.points.offset +
                     j * t.layout.pointSize;
        return {x: readField(base, t.layout.point.x), y: readField(base, t.layout.point.y)};
    }

    function isDecided(t, i) {
        const kind = stepField(t, i, 'kind');
        return kind === t.layout.kinds.straight || kind === t.layout.kinds.diagonal;
    }

    // The row index of table k N, or -1 when the trace has none.
    function rowOfK(t, k) {
        const i = k + t.firstK;
        return i >= 0 && i < t.count ? i : -1;
    }

    function rowCells(t, i) { return moduleText(t.wasm, call(t, 'Row')(i)).split('\t'); }

    function traceCsv(t) { return moduleText(t.wasm, call(t, 'Csv')()); }

    // The handout's row for rows first..end-1 left out of print, and the line above the
    // printed table, of which `printed` rows print, as the module words them.
    function leftOutText(t, first, end) {
        return moduleText(t.wasm, call(t, 'LeftOut')(first, end));
    }

    function printNote(t, printed, edgeRows, aroundRows) {
        return moduleText(t.wasm, call(t, 'PrintNote')(printed, edgeRows, aroundRows));
    }

    // What the module says of the trace as a whole (stepsCase): the sentence for a trace with
    // no step, the case notes ({name, text}), the side panel ({shape, title, paragraphs:
    // [{lead, text}]}), the table's note, a worksheet case's givens, call and command, and the
    // practice panel's words, read once per trace.
    function caseModel(t) {
        if (!t.caseModel) t.caseModel = JSON.parse(moduleText(t.wasm, call(t, 'Case')()));
        return t.caseModel;
    }

    // Steps read from stepsStep kept per trace: a frame reads the current step and the
    // question's more than once, and playing reads each step once.
    const STEP_MODELS_KEPT = 16;

    // What the module says of step i (stepsStep): its k, cells, sentence, geometry in words,
    // the line above the sentence, what a screen reader hears, the grid's labels, the practice
    // question and replies, the side panel's update paragraph ({lead, text}, or null) and
    // where the grid draws its marks ("at", "straight", "diagonal", "midpoint", "crossing",
    // "offsetFrom", "offsetTo": world positions {x, y}, the decided ones null for a step that
    // decides nothing).
    function stepModel(t, i) {
        if (!t.stepModels) t.stepModels = new Map();
        let model = t.stepModels.get(i);
        if (!model) {
            model = JSON.parse(moduleText(t.wasm, call(t, 'Step')(i)));
            if (t.stepModels.size >= STEP_MODELS_KEPT) t.stepModels.clear();
            t.stepModels.set(i, model);
        }
        return model;
    }

    // A cell of the module's table as the page writes it: a true minus sign.
    const displayCell = text => text.replace(/^-/, '\u2212');

    // A dashed line whose loop points move: a slanted one (its runs stay put).
    function isDashedSlant(t) {
        return t.placement === t.layout.placements.dashed &&
               (t.path === t.layout.paths.xMajor || t.path === t.layout.paths.yMajor);
    }

    return {
        readLayout,
        call,
        moduleText,

        runTrace,
        stepField,
        stepPosition,
        stepPoint,
        isDecided,
        rowOfK,
        rowCells,
        traceCsv,
        moduleText,
        leftOutText,
        printNote,
        caseModel,
        stepModel,
        isDashedSlant,
        displayCell
    };
})();
