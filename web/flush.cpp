// The browser build's glFlush: it presents the batch and, time-sliced, hands control back to
// the browser so a segment grows on screen instead of appearing when its callback returns.
//
// Each point is still its own batch and its own flush. The points are paced at about the
// rate the native program draws them; once the schedule runs a slice ahead of the clock, or
// a slice of real time has passed since the last yield, the flush sleeps until the schedule
// is due. Input that arrives meanwhile is queued by web/library_web.js and handled once the
// callback has returned.

#include <GL/gl.h>
#include <emscripten.h>

extern "C" {
// Implemented in web/library_web.js.
void webPresent();
void webYield(double milliseconds);
}

// Roughly what one point costs the native program on Mesa under X.
static const double POINT_PACE_MS = 0.5;
// How much drawing goes between two yields: about two per frame of a 60 Hz display.
static const double SLICE_MS = 8.0;
// A flush later than this behind the schedule starts a new one (a new segment, or a wipe
// after idle time), so an idle pause is never made up for by a burst.
static const double RESYNC_MS = 50.0;

static double pointDue;
static double lastYield;

extern "C" void glFlush() {
    webPresent();
    const double now = emscripten_get_now();
    if (now - pointDue > RESYNC_MS) {
        pointDue = now;
        lastYield = now;
    }
    pointDue += POINT_PACE_MS;
    const double ahead = pointDue - now;
    if (ahead >= SLICE_MS || now - lastYield >= SLICE_MS) {
        webYield(ahead > 0 ? ahead : 0);
        lastYield = emscripten_get_now();
    }
}
