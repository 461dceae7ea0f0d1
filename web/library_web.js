// What the browser build adds to Emscripten's GLUT: a flush that yields to the browser, and
// mouse input that waits its turn.
//
// A callback that yields is suspended (Asyncify) while the browser runs; calling into the
// program again before it has returned would re-enter the suspended callback and corrupt its
// stack. So every mouse event GLUT would handle is caught first, queued, and handed to GLUT's
// own handler only when no callback is suspended: in arrival order, one callback at a time,
// as X delivers them. Once the program has ended, further input is dropped.

mergeInto(LibraryManager.library, {
    $webInput__deps: ['$GLUT', '$Browser', '$Asyncify'],
    $webInput__postset: 'webInput.install();',
    $webInput: {
        queue: [],
        draining: false,
        ended: false,

        // Runs when the script loads, so these listeners come before the ones glutInit adds to
        // the same window in the same (capturing) phase, and can hold events back from them.
        install: function() {
            var handlers = {
                'mousedown': GLUT.onMouseButtonDown,
                'mouseup': GLUT.onMouseButtonUp,
                'mousewheel': GLUT.onMouseWheel,
                'DOMMouseScroll': GLUT.onMouseWheel,
            };
            Object.keys(handlers).forEach(function(type) {
                window.addEventListener(type, function(event) {
                    event.stopImmediatePropagation();
                    if (event.target == Module['canvas']) event.preventDefault();
                    if (webInput.ended) return;
                    webInput.queue.push({handler: handlers[type], event: event});
                    webInput.drain();
                    // Not passive: Chromium makes wheel listeners on the window passive by default,
                    // which would let a wheel turned over the canvas scroll the page under it.
                }, {capture: true, passive: false});
            });
            Module['canvas'].addEventListener('contextmenu',
                                              function(event) { event.preventDefault(); });

            // The picture must stay on the canvas between frames, as in a single-buffered window.
            var createContext = Browser.createContext;
            Browser.createContext = function(canvas, useWebGL, setInModule, attributes) {
                attributes = Object.assign({}, attributes, {preserveDrawingBuffer: true});
                return createContext.call(Browser, canvas, useWebGL, setInModule, attributes);
            };

            // exit() ends in quit_: from then on the page shows the status and input is dropped.
            var quit = quit_;
            quit_ = function(status, toThrow) {
                webInput.ended = true;
                webInput.queue.length = 0;
                if (Module['onProgramEnd']) Module['onProgramEnd'](status);
                quit(status, toThrow);
            };
        },

        // Hands queued events to GLUT while no callback is suspended.
        drain: function() {
            if (webInput.draining) return;
            webInput.draining = true;
            try {
                while (webInput.queue.length && !Asyncify.currData && !webInput.ended) {
                    var next = webInput.queue.shift();
                    webInput.call(function() { next.handler(next.event); });
                }
            } finally {
                webInput.draining = false;
            }
        },

        // Runs a step of the program; exit() arrives here as an ExitStatus, which is the
        // program's normal end rather than an error.
        call: function(step) {
            try {
                step();
            } catch (e) {
                if (!(e instanceof ExitStatus)) throw e;
            }
        },
    },

    // Both entry points pull in $webInput, so its listeners are installed in every build.
    webPresent__deps: ['$webInput'],
    webPresent: function() { GLctx.flush(); },

    webYield__deps: ['$webInput', '$Asyncify'],
    webYield: function(milliseconds) {
        Asyncify.handleSleep(function(wakeUp) {
            setTimeout(function() {
                webInput.call(wakeUp);
                // The callback has returned once no rewound stack is left suspended.
                if (!Asyncify.currData) webInput.drain();
            }, milliseconds);
        });
    },
});
