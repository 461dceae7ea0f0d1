// What the browser benchmarks share: a median, the time the steps page takes to show an
// address, and the RESULT line each prints for a measured pair.

'use strict';

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const n = sorted.length;
    return n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

// Changes the address to `fragment` and resolves to the milliseconds until the first
// animation frame once the page shows it.
function openTime(page, fragment) {
    return page.evaluate(fragment => new Promise(resolve => {
                             const start = performance.now();
                             location.hash = `#${fragment}`;
                             const frame = () => {
                                 if (document.body.dataset.shown === fragment)
                                     resolve(performance.now() - start);
                                 else
                                     requestAnimationFrame(frame);
                             };
                             requestAnimationFrame(frame);
                         }),
                         fragment);
}

// "RESULT<TAB>name<TAB>ours<TAB>floor<TAB>ratio<TAB>goal<TAB>met": the medians of the two
// sides' times, the median of the pairs' ratios, and whether it meets the goal.
function result(name, ours, floor, ratios, goal) {
    const ratio = median(ratios);
    return [
        'RESULT', name, `${median(ours).toFixed(1)} ms`, `${median(floor).toFixed(1)} ms`,
        ratio.toFixed(3), `<= ${goal.toFixed(2)}`, ratio <= goal ? 'yes' : 'MISSED'
    ].join('\t');
}

module.exports = {
    median,
    openTime,
    result
};
