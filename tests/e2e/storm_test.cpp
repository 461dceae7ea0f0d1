// Event storms: a few hundred random pointer events sent to a real program in one burst,
// without waiting for it, then a lone release and a close request. Once the program has
// handled them all, its window must show exactly what the gesture's rules give for the whole
// sequence, and the close must end it as any close does.
//
// The seed comes from STORM_SEED when set, otherwise from the clock; failures print it.

#include "three_programs.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>

namespace {

// How the programs' gestures treat the events X delivers, as the shell is meant to: every
// event wipes; miravel draws at a release that closes a pair a press opened, ostrand and
// kelvash at every left release from the last left press ((0, 0) before the first).
struct GestureModel {
    bool pair;
    WorldPoint start{0, 0};
    bool pairOpen = false;
    bool shown = false; // a segment is on screen
    WorldPoint from{0, 0}, to{0, 0};

    void deliver(int xButton, bool press, int x, int y) {
        shown = false;
        if (xButton != X_LEFT) {
            return;
        }
        if (press) {
            start = {x, y};
            pairOpen = true;
            return;
        }
        if (pair && !pairOpen) {
            return;
        }
        pairOpen = false;
        shown = true;
        from = start;
        to = {x, y};
    }
};

// Builds a storm: each gesture it makes leaves every button up again, since the X server
// would drop a release of a button that is not down. The events go out through XTest as
// they are made, and the model follows what the program will be handed.
//
// Delivery, as X does it with no window manager: a press inside the window starts a grab
// that sends the window every button event until all buttons are up, wherever the pointer
// is. With no grab, an event goes to the window only when the pointer is inside it: a press
// outside reaches no client, but its release inside the window does reach the program, a
// release with no press before it (measured on Xvfb).
struct Storm {
    const XServer &server;
    WindowGeometry window;
    int screenWidth, screenHeight;
    GestureModel &model;
    std::mt19937_64 random;
    int held = 0; // buttons down
    bool grabbed = false;
    int x = 0, y = 0; // where the pointer is, window-relative
    int events = 0;

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    void move(int toX, int toY) {
        // The pointer cannot leave the screen: keep every position on it.
        x = std::max(-window.x, std::min(screenWidth - 1 - window.x, toX));
        y = std::max(-window.y, std::min(screenHeight - 1 - window.y, toY));
        queueMotion(server, window, x, y);
        ++events;
    }
    bool inside() const { return x >= 0 && y >= 0 && x < window.width && y < window.height; }

    void button(int xButton, bool press) {
        const bool delivered = grabbed || inside();
        queueButton(server, xButton, press);
        ++events;
        held += press ? 1 : -1;
        if (press && delivered) {
            grabbed = true;
        }
        if (held == 0) {
            grabbed = false;
        }
        if (delivered) {
            model.deliver(xButton, press, x, y);
        }
    }

    void moveInside() { move(uniform(0, window.width - 1), uniform(0, window.height - 1)); }
    // Near the current position, so the segments stay short and the storm quick to draw.
    void moveNear(int reach) { move(x + uniform(-reach, reach), y + uniform(-reach, reach)); }
    void moveOutside() {
        // Just past one of the edges that has room on the screen before it.
        const int margin = uniform(1, 30);
        for (;;) {
            switch (uniform(0, 3)) {
            case 0:
                if (window.x > 0) {
                    return move(-std::min(margin, window.x), uniform(-10, window.height + 10));
                }
                break;
            case 1:
                if (window.y > 0) {
                    return move(uniform(-10, window.width + 10), -std::min(margin, window.y));
                }
                break;
            case 2:
                return move(window.width - 1 + margin, uniform(-10, window.height + 10));
            default:
                return move(uniform(-10, window.width + 10), window.height - 1 + margin);
            }
        }
    }
    void moveNearAnEdge() {
        const int band = 12;
        switch (uniform(0, 3)) {
        case 0:
            return move(uniform(0, band), uniform(0, window.height - 1));
        case 1:
            return move(uniform(0, window.width - 1), uniform(0, band));
        case 2:
            return move(window.width - 1 - uniform(0, band), uniform(0, window.height - 1));
        default:
            return move(uniform(0, window.width - 1), window.height - 1 - uniform(0, band));
        }
    }
    void clickWith(int xButton) {
        button(xButton, true);
        button(xButton, false);
    }

    // One gesture of the storm, chosen at random.
    void gesture() {
        switch (uniform(0, 11)) {
        case 10: // a click outside the window: no client gets it
            moveOutside();
            clickWith(uniform(0, 1) ? X_LEFT : X_MIDDLE);
            break;
        case 11: // a press outside, released inside: the program sees the release alone
            moveOutside();
            button(X_LEFT, true);
            moveInside();
            button(X_LEFT, false);
            break;
        case 0: // a click in one place
            moveInside();
            clickWith(X_LEFT);
            break;
        case 1: // a short drag inside
        case 2:
            moveInside();
            button(X_LEFT, true);
            moveNear(15);
            button(X_LEFT, false);
            break;
        case 3: // a drag from near an edge that ends outside the window
            moveNearAnEdge();
            button(X_LEFT, true);
            moveOutside();
            button(X_LEFT, false);
            break;
        case 4: // a middle click
            moveInside();
            clickWith(X_MIDDLE);
            break;
        case 5: // a few wheel turns, either way
            moveInside();
            for (int turns = uniform(1, 4); turns > 0; --turns) {
                clickWith(uniform(0, 1) ? X_WHEEL_UP : X_WHEEL_DOWN);
            }
            break;
        case 6: // a middle click or a wheel turn in the middle of a drag
            moveInside();
            button(X_LEFT, true);
            moveNear(10);
            clickWith(uniform(0, 1) ? X_MIDDLE : X_WHEEL_DOWN);
            moveNear(10);
            button(X_LEFT, false);
            break;
        case 7: // a left click while the middle button is held
            moveInside();
            button(X_MIDDLE, true);
            moveNear(10);
            clickWith(X_LEFT);
            button(X_MIDDLE, false);
            break;
        case 8: // a drag whose press and release each come with a wiggle of motion
            moveInside();
            moveNear(3);
            button(X_LEFT, true);
            for (int steps = uniform(1, 5); steps > 0; --steps) {
                moveNear(6);
            }
            button(X_LEFT, false);
            break;
        default: // motion alone, some of it outside the window
            moveNear(40);
            moveOutside();
            moveInside();
            break;
        }
    }
};

uint64_t stormSeed() {
    if (const char *text = std::getenv("STORM_SEED")) {
        return std::strtoull(text, nullptr, 10);
    }
    return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

const int STORM_EVENTS = 400;
// How long the program may take to get through the storm; the test's ctest TIMEOUT allows
// for this and the start-up around it.
const int STORM_DEADLINE_SECONDS = 90;
const int SCREEN_WIDTH = 1600, SCREEN_HEIGHT = 1200; // startXServer's default screen

class StormTest : public ProgramFixture, public testing::WithParamInterface<ProgramUnderTest> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start(GetParam()));
        expectPicture(white(), "white at start");
    }

    Picture modelPicture(const GestureModel &model) {
        return model.shown ? segmentPicture(model.from.x, model.from.y, model.to.x, model.to.y)
                           : white();
    }
};

// Catches lost, reordered or mishandled events, a gesture knocked out of step by stray
// presses and releases, a release with no press that draws, leftovers of an earlier segment,
// and a program that a burst of input hangs or kills (it must still answer a close request).
TEST_P(StormTest, EndsOnExactlyTheLastSegmentAndStillAnswers) {
    const uint64_t seed = stormSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) +
                 ", replay with STORM_SEED=" + std::to_string(seed));
    const Window underlay = underlayOf(server, window);
    GestureModel model{usesPairGesture(under)};
    Storm storm{server, geometryOf(server, window), SCREEN_WIDTH, SCREEN_HEIGHT,
                model,  std::mt19937_64(seed)};
    while (storm.events < STORM_EVENTS) {
        storm.gesture();
    }
    const int stormEvents = storm.events;
    std::cout << "storm of " << stormEvents << " events, seed " << seed << "\n";

    // A lone release at a place no storm gesture uses: ostrand and kelvash draw from the
    // last press the storm delivered, so this picture depends on the whole storm; miravel
    // only wipes, since no press opened a pair.
    storm.move(-4, -4);
    storm.button(X_LEFT, true);
    storm.move(under.width / 2 + 7, under.height - 3);
    storm.button(X_LEFT, false);
    flushInput(server);

    // The picture is judged once the program has handled every event: every event wipes, so
    // the burst shows many white frames and the right picture can show before the events
    // that would spoil it have been handled. A close request sent now comes after them all,
    // and freeglut ends the program when it gets to it; the underlay keeps the last picture.
    sendDeleteWindow(server, window);
    ASSERT_TRUE(waitForExit(program, std::chrono::seconds(STORM_DEADLINE_SECONDS)))
        << "the program did not get through the storm to the close request";
    EXPECT_EQ(program.ended.exitCode, 0)
        << "the close request after the storm: " << describeEnd(program.ended);
    EXPECT_EQ(outputOf(program), "");
    const Picture expected = modelPicture(model);
    const Picture last = grab(server, underlay);
    EXPECT_TRUE(last == expected) << "after the storm and a lone release: "
                                  << describeDifferences(last, expected);
}

// The storm's judgement reads the underlay after the program ended: it must hold the
// window's last picture, not white or the root's background, or a check for white would
// pass whatever the program drew.
TEST_P(StormTest, UnderlayKeepsTheLastPictureOfAClosedWindow) {
    const Window underlay = underlayOf(server, window);
    drawAndWait(100, 100, 300, 160);
    sendDeleteWindow(server, window);
    ASSERT_TRUE(waitForExit(program, std::chrono::seconds(20)));
    const Picture expected = segmentPicture(100, 100, 300, 160);
    const Picture kept = grab(server, underlay);
    EXPECT_TRUE(kept == expected) << describeDifferences(kept, expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, StormTest, testing::ValuesIn(THREE_PROGRAMS),
                         [](const testing::TestParamInfo<ProgramUnderTest> &info) {
                             return nameOf(info.param);
                         });

} // namespace
