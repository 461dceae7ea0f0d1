// The edge rules a trace meets, each as [name, sentence], read off the trace: what the
// page says beside the grid about the case as a whole.

const Rules = (() => {
    const {isDecided, stepField} = Trace;

    function traceRules(t, shown) {
        const walks = t.layout.walks;
        const rules = [];
        const rule = (name, text) => rules.push([name, text]);
        const [, , x2, y2] = shown.args;
        const run = t.walk === walks.row || t.walk === walks.column;
        if (t.walk === walks.nothing) {
            rule('nothing', 'The two end points coincide: drawLine draws nothing at all, ' +
                                'so the table has no rows.');
        }
        if (run) {
            rule('run-end', `A run along a ${t.walk === walks.row ? 'row' : 'column'} ` +
                                'needs no decision and stops one point short: the end ' +
                                `point (${x2}, ${y2}) is not drawn (marked ×).`);
        }
        if (t.walk === walks.yMajor && t.dMajor === t.dMinor) {
            rule('tie-45', `At 45° (dx = dy = ${t.dMajor}) neither axis is longer; the ` +
                               'tie goes to y, so the loop steps along y.');
        }
        if (shown.shape === 'line' && shown.dashed) {
            rule('dashed', run || !t.count
                               ? 'Dashed placement (kelvash) moves only the loop points of ' +
                                     'a slanted line: runs along a row or a column stay ' +
                                     'where they are.'
                               : 'Dashed placement (kelvash): the loop point of step k is ' +
                                     `drawn ${t.layout.dashSpacing}·k units further right ` +
                                     'than the loop put it (the arrows go from the plain ' +
                                     'position, outlined, to the drawn one); the start ' +
                                     'point stays put.');
        }
        let zero = false, closing = false, pastDiagonal = false;
        for (let i = 0; i < t.count; ++i) {
            const decided = isDecided(t, i);
            if (decided && stepField(t, i, 'value4') === 0) zero = true;
            if (stepField(t, i, 'region') === t.layout.regions.closingRun) closing = true;
            if (t.walk === walks.circle && decided && stepField(t, i, 'pointCount') === 0) {
                pastDiagonal = true;
            }
        }
        if (zero && shown.shape === 'line') {
            rule('tie-p', 'Some step meets p = 0, the ideal line exactly through the ' +
                              'midpoint: the tie takes the diagonal step.');
        }
        if (closing) {
            rule('closing-run', `Region 2 ended short of (rx, 0) = (${t.rx}, 0): the ` +
                                    'closing run draws the rest of the row with no ' +
                                    'decision.');
        }
        if (pastDiagonal) {
            rule('past-diagonal', 'The last step went past the diagonal to a point that ' +
                                      'mirrors one drawn already: it draws nothing, and ' +
                                      'the octant ends there.');
        }
        if (t.walk === walks.circle) {
            rule('circle-radius', 'The radius is the whole number nearest the distance ' +
                                      `from the centre to (${x2}, ${y2}): r = ${t.radius}. ` +
                                      'Only the first octant is walked; each step draws ' +
                                      'its point with its reflections.');
        }
        return rules;
    }

    return {traceRules};
})();
