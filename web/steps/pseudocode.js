// The loop beside the steps: the textbook's pseudocode of the loop the trace follows, the
// line that decides the current step highlighted and the loop's variables at their values,
// all as the module words them (stepsPseudocode, stepsPseudocodeStep). Laid out once per
// trace; the highlight and the values follow the step.

const Loop = (() => {
    const {state, $, setText} = State;
    const {call} = Trace;

    // The trace the lines are laid out for, and the step whose values are shown.
    const drawn = {version: -1, step: null};

    function moduleJson(wasm, address) { return JSON.parse(wasm.UTF8ToString(address)); }

    function renderLines(t) {
        const loop = moduleJson(t.wasm, call(t, 'Pseudocode')());
        $('loop').hidden = loop.lines.length === 0;
        setText($('loop-title'), loop.title);
        const list = $('loop-lines');
        list.textContent = '';
        for (const {depth, text} of loop.lines) {
            const item = document.createElement('li');
            item.style.paddingLeft = `${depth * 2}em`;
            item.textContent = text;
            list.appendChild(item);
        }
    }

    // The highlighted line and the watched values of the current step.
    function renderLoop() {
        const t = state.trace;
        if (drawn.version !== state.traceVersion) {
            drawn.version = state.traceVersion;
            drawn.step = null;
            renderLines(t);
        }
        const i = t.count ? state.current : -1;
        if (drawn.step === i) return;
        drawn.step = i;
        const step = moduleJson(t.wasm, call(t, 'PseudocodeStep')(i));
        $('loop-lines').querySelectorAll('li').forEach((item, n) => {
            const current = n === step.line;
            item.classList.toggle('current', current);
            if (current)
                item.setAttribute('aria-current', 'step');
            else
                item.removeAttribute('aria-current');
        });
        const watched = $('loop-watched');
        watched.textContent = '';
        for (const {name, value} of step.watched || []) {
            const term = document.createElement('dt');
            term.textContent = name;
            const definition = document.createElement('dd');
            definition.textContent = value;
            watched.append(term, definition);
        }
    }

    return {renderLoop};
})();
