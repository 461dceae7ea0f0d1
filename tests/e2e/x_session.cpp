// Xvfb, program processes, XTest input and XGetImage read-back for the end-to-end tests.

#include <gtest/gtest.h>

#include "x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Has the child die with the test process, so no server or program outlives a crashed run.
void dieWithParent() { prctl(PR_SET_PDEATHSIG, SIGKILL); }

[[noreturn]] void execOrDie(const std::vector<std::string> &argv) {
    std::vector<char *> args;
    for (const std::string &a : argv) {
        args.push_back(const_cast<char *>(a.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

int statusOf(int wstatus) {
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

} // namespace

void startXServer(XServer &server, int screenWidth, int screenHeight) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dieWithParent();
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        const std::string screen =
            std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
        execOrDie({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                   "-nolisten", "tcp", "-noreset"});
    }
    close(fds[1]);
    server.pid = pid;

    // Xvfb writes the display number it chose, then a newline, once it accepts clients.
    std::string number;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        pollfd p = {fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        char c;
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not report a display (is the xvfb package in?)";
    server.display = ":" + number;
    server.connection = XOpenDisplay(server.display.c_str());
    ASSERT_NE(server.connection, nullptr) << "cannot connect to " << server.display;
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(server.connection, &event, &error, &major, &minor));
}

void stopXServer(XServer &server) {
    if (server.connection) {
        XCloseDisplay(server.connection);
        server.connection = nullptr;
    }
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        int status;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (waitpid(server.pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(server.pid, SIGKILL);
                waitpid(server.pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        server.pid = -1;
    }
}

void launch(Program &program, const XServer &server, const std::string &binary,
            const std::vector<std::string> &args) {
    char path[] = "/tmp/e2e-output-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    program.outputPath = path;
    program.exitStatus = -1;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dieWithParent();
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        setenv("DISPLAY", server.display.c_str(), 1);
        std::vector<std::string> argv = {binary};
        argv.insert(argv.end(), args.begin(), args.end());
        execOrDie(argv);
    }
    close(fd);
    program.pid = pid;
}

static bool findByTitle(Display *dpy, Window parent, const std::string &title, Window &found) {
    Window root, parentOut, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, parent, &root, &parentOut, &children, &count)) {
        return false;
    }
    bool ok = false;
    for (unsigned int i = 0; i < count && !ok; ++i) {
        char *name = nullptr;
        if (XFetchName(dpy, children[i], &name) && name) {
            XWindowAttributes attributes;
            if (title == name && XGetWindowAttributes(dpy, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
                ok = true;
            }
            XFree(name);
        }
        if (!ok) {
            ok = findByTitle(dpy, children[i], title, found);
        }
    }
    if (children) {
        XFree(children);
    }
    return ok;
}

Window waitForWindow(const XServer &server, const std::string &title,
                     std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    Display *dpy = server.connection;
    while (Clock::now() < deadline) {
        Window found = 0;
        if (findByTitle(dpy, DefaultRootWindow(dpy), title, found)) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

bool waitForExit(Program &program, std::chrono::milliseconds timeout) {
    if (program.pid <= 0) {
        return true;
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    int status;
    while (Clock::now() < deadline) {
        const pid_t r = waitpid(program.pid, &status, WNOHANG);
        if (r == program.pid) {
            program.exitStatus = statusOf(status);
            program.pid = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void stopProgram(Program &program) {
    if (program.pid > 0) {
        kill(program.pid, SIGKILL);
        int status;
        waitpid(program.pid, &status, 0);
        program.pid = -1;
    }
    if (!program.outputPath.empty()) {
        unlink(program.outputPath.c_str());
        program.outputPath.clear();
    }
}

std::string outputOf(const Program &program) {
    std::ifstream in(program.outputPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

WindowGeometry geometryOf(const XServer &server, Window window) {
    Display *dpy = server.connection;
    XWindowAttributes a;
    XGetWindowAttributes(dpy, window, &a);
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child);
    return {rx, ry, a.width, a.height};
}

std::string titleOf(const XServer &server, Window window) {
    char *name = nullptr;
    std::string title;
    if (XFetchName(server.connection, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

Picture grab(const XServer &server, Window window) {
    Display *dpy = server.connection;
    XWindowAttributes a;
    XGetWindowAttributes(dpy, window, &a);
    Picture picture;
    XImage *image = XGetImage(dpy, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) {
        return picture;
    }
    picture.width = a.width;
    picture.height = a.height;
    picture.pixels.resize(size_t(a.width) * a.height);
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < a.height; ++y) {
        const auto *row =
            reinterpret_cast<const uint32_t *>(image->data + size_t(y) * image->bytes_per_line);
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = direct ? row[x] : XGetPixel(image, x, y);
            picture.pixels[size_t(y) * a.width + x] =
                uint32_t(p & (image->red_mask | image->green_mask | image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

Picture waitForPicture(const XServer &server, Window window,
                       const std::function<bool(const Picture &)> &done,
                       std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    Picture last = grab(server, window);
    while (!done(last) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        last = grab(server, window);
    }
    return last;
}

void movePointer(const XServer &server, Window window, int x, int y) {
    const WindowGeometry g = geometryOf(server, window);
    Display *dpy = server.connection;
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), g.x + x, g.y + y, CurrentTime);
    XSync(dpy, False);
}

void pressButton(const XServer &server, int button) {
    XTestFakeButtonEvent(server.connection, button, True, CurrentTime);
    XSync(server.connection, False);
}

void releaseButton(const XServer &server, int button) {
    XTestFakeButtonEvent(server.connection, button, False, CurrentTime);
    XSync(server.connection, False);
}

void drag(const XServer &server, Window window, int x1, int y1, int x2, int y2, int button) {
    movePointer(server, window, x1, y1);
    pressButton(server, button);
    movePointer(server, window, x2, y2);
    releaseButton(server, button);
}

void click(const XServer &server, Window window, int x, int y, int button) {
    drag(server, window, x, y, x, y, button);
}

void resizeWindow(const XServer &server, Window window, int width, int height) {
    XResizeWindow(server.connection, window, width, height);
    XSync(server.connection, False);
}

std::string describeDifferences(const Picture &actual, const Picture &expected) {
    if (actual.width != expected.width || actual.height != expected.height) {
        std::ostringstream s;
        s << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
          << "x" << expected.height;
        return s.str();
    }
    std::ostringstream s;
    int count = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.at(x, y) != expected.at(x, y)) {
                if (count < 12) {
                    s << " (" << x << "," << y << ") is " << std::hex << actual.at(x, y) << " not "
                      << expected.at(x, y) << std::dec << ";";
                }
                ++count;
            }
        }
    }
    return std::to_string(count) + " pixels differ:" + s.str();
}
