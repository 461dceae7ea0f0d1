// The DDA on the page: its arithmetic and rounding, chosen beside the case (a DDA or a
// comparison) in the place of the line's dashed placement, and kept in the address
// (&float=, &round=). The trace, its table and its words are
// the module's (web/dda_module.cpp), read through Trace like any other.

const Dda = (() => {
    const {DDA_SHAPES, $} = State;

    // The choices shown for a DDA case only, at the case's own.
    function renderDdaChoices(shown) {
        const dda = DDA_SHAPES.includes(shown.shape);
        $('dda-choices').hidden = !dda;
        $('dashed').hidden = dda;
        if (!dda) return;
        for (const [id, value] of [['dda-float', shown.float], ['dda-round', shown.round]]) {
            if ($(id).value !== value) $(id).value = value;
        }
    }

    return {renderDdaChoices};
})();
