// The page's constants and its one state object: everything the page shows is drawn from
// `state` by render(state) (render.js), and every handler changes `state` and ends in that
// one render. What the page keeps only to draw faster or to pace itself (the steps near the
// view, the table's rows in the document, timers) is in `caches`, apart from the case.

const State = (() => {
    // The shapes: their drawing call, its arguments' names, the case each opens with.
    const SHAPES = {
        line: {call: 'drawLine', names: ['x1', 'y1', 'x2', 'y2'], defaults: [20, 10, 30, 18]},
        circle: {call: 'drawCircle', names: ['xc', 'yc', 'xr', 'yr'], defaults: [0, 0, 10, 0]},
        ellipse: {call: 'drawEllipse', names: ['xc', 'yc', 'xe', 'ye'], defaults: [0, 0, 8, 6]},
        // The DDA, its own loop (web/dda_module.cpp), with its choices in the address.
        dda: {call: 'drawDda', names: ['x1', 'y1', 'x2', 'y2'], defaults: [10, 120, 18, 117]},
        // drawLine's pixels with the DDA's where they differ (compare.js).
        compare: {call: 'drawLine', names: ['x1', 'y1', 'x2', 'y2'], defaults: [10, 120, 18, 117]},
    };
    // The shapes drawn as a segment between two end points, and those with the DDA's choices.
    const SEGMENT_SHAPES = ['line', 'dda', 'compare'];
    const DDA_SHAPES = ['dda', 'compare'];
    // The DDA's choices as the address and the module take them, by the module's numbers.
    const DDA_FLOATS = ['exact', 'double', 'single'];
    const DDA_ROUNDINGS = ['half-up', 'half-even', 'half-away', 'truncate'];
    // The textbook line: what an empty or a malformed address opens.
    const DEFAULT_CASE = {shape: 'line', args: SHAPES.line.defaults, dashed: false, k: null};

    const COLOURS = {
        background: '#ffffff',
        gridLine: '#d9d9d9',
        label: '#6b6b6b',
        // The marks that carry meaning stand at 3:1 or more (WCAG's contrast for graphics)
        // against what they are drawn on: the light "later" squares by their edge, the marks
        // on the chosen pixel by a halo of the background.
        later: '#cfe9d2',
        laterEdge: '#4f8a5b',
        drawn: '#2e9e44',
        chosen: '#e65100',
        reflection: '#b35c00',
        candidate: '#1565c0',
        candidateLabel: '#0d3c75',
        midpoint: '#c62828',
        crossing: '#00838f',
        offset: '#ad1457',
        ideal: '#222222',
        handle: '#6a1b9a',
        notDrawn: '#c62828',
        plain: '#888888',
        arrow: '#555555',
        question: '#00695c',
        // The DDA's pixel where it differs from drawLine's, and the pixels a reversal changes.
        ddaPixel: '#4527a0',
        changed: '#6d4c41',
    };
    // Cell sizes in CSS pixels: the grid fits a case up to the largest, and when it cannot
    // fit it at the smallest it follows the current step at the default.
    const MAX_CELL = 48, MIN_FIT_CELL = 4, FOLLOW_CELL = 16, MIN_CELL = 2;
    const OVERSCAN_ROWS = 12;
    // Playing's speed in points per second: at the start, and at most.
    const START_SPEED = 4, MAX_SPEED = 100000;
    // Chromium throttles a page that changes its address more often than about 20 times a
    // second; a drag or fast play changes it at most this often.
    const ADDRESS_INTERVAL_MS = 120;

    const state = {
        // The module (steps_module.js) and its layout, once it has started.
        wasm: null,
        layout: null,
        // The embed view: the grid, the step controls, the sentence and the table alone.
        embed: false,
        // The case shown, and the arguments each shape had last.
        shown: {shape: DEFAULT_CASE.shape, args: DEFAULT_CASE.args, dashed: false},
        lastArgs: {
            line: SHAPES.line.defaults,
            circle: SHAPES.circle.defaults,
            ellipse: SHAPES.ellipse.defaults,
            dda: SHAPES.dda.defaults,
            compare: SHAPES.compare.defaults,
        },
        // Its trace as read from the module, counted up at each new trace, and the current
        // row.
        trace: null,
        traceVersion: 0,
        current: 0,
        // The grid: the world position at its centre and a cell's CSS size.
        view: {cx: 0, cy: 0, cell: 16},
        // What the next render does once: fit the grid to the case, keep the current step
        // in the grid's view, scroll the table to the current row, bring a practice reply
        // into view.
        pending: {fit: false, follow: false, reveal: false, answered: false},
        // The note above the case, the notes beside the inputs (by the note's id) and beside
        // the worksheet's count, the copy button's status and the download it offers (null
        // for none).
        note: '',
        fieldNotes: {},
        countNote: '',
        copyStatus: '',
        // Copies made, each said once.
        copies: 0,
        download: null,
        // Playing: on or off, and its speed.
        playing: false,
        speed: START_SPEED,
        // "Your turn" (practice.js): on or off, the seed of the case (null for the learner's
        // own), the last row shown, the answers, the reply to the last one and the replies
        // given; the worksheet shown instead of the page ({seed, count}) or null.
        practice: {
            on: false,
            seed: null,
            shown: 0,
            asked: 0,
            right: 0,
            feedback: '',
            replies: 0,
            worksheet: null,
            // The practice left for the worksheet, to come back to (practice.js), or null.
            kept: null
        },
        // The convention declared (practice.js): its identifier, "own" for the programs' rule;
        // the choices the module offers, [{id, label}], once read.
        convention: 'own',
        conventions: null,
        // The page laid out for print (print.js).
        printing: false,
    };

    const caches = {
        // The canvas's size in device pixels, what the last frame drew (grid.js: renderGrid)
        // and how many squares.
        gridSize: {width: 0, height: 0, ratio: 1},
        gridDrawn: null,
        drawnCount: 0,
        // The steps with a point or a position in the area around the view, for the trace
        // and the area they were gathered for (grid.js: stepsNearView).
        nearView: {version: -1, area: null, steps: []},
        // The table: a row's height, and which rows and trace are in the document; the trace
        // whose headings and rules are shown.
        rowHeight: 28,
        tableDrawn: {first: -1, last: -1, current: -1, version: -1},
        headingsVersion: -1,
        // The side panel: the trace it is laid out for and the step update it shows.
        panelVersion: -1,
        panelUpdate: null,
        // The address: a write waiting, when the last was written, and what it says; whether
        // the next write is a new history entry (a practice move) rather than a replacement.
        pushAddress: false,
        addressTimer: null,
        addressWritten: 0,
        addressShown: null,
        // The copies whose status has been said, and the practice replies.
        copiesSaid: 0,
        repliesSaid: 0,
        // Playing: the time of the last frame and the steps owed since.
        playClock: 0,
        playCarry: 0,
    };

    // The page's element with this id.
    function $(id) { return document.getElementById(id); }

    // Sets an element's text where it changed: a render that finds the text as it was leaves
    // it, so a live region does not hear it again.
    function setText(element, text) {
        if (element.textContent !== text) element.textContent = text;
    }

    return {
        SHAPES,
        SEGMENT_SHAPES,
        DDA_SHAPES,
        DDA_FLOATS,
        DDA_ROUNDINGS,
        DEFAULT_CASE,
        COLOURS,
        MAX_CELL,
        MIN_FIT_CELL,
        FOLLOW_CELL,
        MIN_CELL,
        OVERSCAN_ROWS,
        START_SPEED,
        MAX_SPEED,
        ADDRESS_INTERVAL_MS,
        state,
        caches,
        $,
        setText
    };
})();
