// The embed view (&embed in the address): the grid, the step controls, the sentence and the
// table alone, laid out by the stylesheet for a small frame such as a course page's
// 640 x 480 one.

const Embed = (() => {
    function renderEmbed(state) { document.body.classList.toggle('embed', state.embed); }

    // The grid's CSS height in the embed view: half the frame's height, leaving the other
    // half of the column to the controls and the sentence, and no taller than the grid is
    // wide.
    function embedGridHeight(available) {
        return Math.round(Math.max(100, Math.min(available, window.innerHeight / 2)));
    }

    return {renderEmbed, embedGridHeight};
})();
