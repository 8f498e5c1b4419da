// Times a windowed program from the moment it is started to the moment its
// first top-level window is mapped on the X display, as a user sees it
// appear, and the CPU it has spent by then. The program is then asked to
// close (SIGTERM) and waited for.
//
// Usage: startup_probe RUNS PROGRAM [ARGS...]
// Prints one line a run: wall milliseconds, CPU milliseconds (in whole ticks). The display
// must have no window manager: the window is then a child of the root
// window, and its mapping is reported there.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of the process so far, in milliseconds, threads that have ended
// included. The system counts it in clock ticks (10 ms): a single start is
// measured coarsely, the mean of many exactly enough.
double cpuMilliseconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1;
    // Fields after the command's closing parenthesis, from the state (field 3)
    // on: user time and system time are fields 14 and 15.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number)
        if (number >= 14)
            ticks += std::stod(field);
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Waits up to `timeoutMs` for a window to be mapped as a child of the root.
bool waitForMap(xcb_connection_t* connection, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped)
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&watch, 1, int(left.count()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_probe RUNS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    for (int run = 0; run < runs; ++run) {
        const auto started = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[2], argv + 2);
            _exit(127);
        }
        if (!waitForMap(connection, 20000)) {
            std::fprintf(stderr, "startup_probe: no window was mapped\n");
            kill(child, SIGKILL);
            return 1;
        }
        const double wall =
            std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        const double cpu = cpuMilliseconds(child);
        kill(child, SIGTERM);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // The window's unmapping and anything else it reported.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            std::free(event);
        std::printf("%.2f %.2f\n", wall, cpu);
        std::fflush(stdout);
        usleep(100000);
    }
    xcb_disconnect(connection);
    return 0;
}
