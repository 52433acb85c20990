// runo-modem's figures: how long "AT+CSQ" takes to be answered on a pseudo-terminal (median and
// tail of many round trips), and how much processor time the modem uses while nobody talks to it.
// Usage: modem_benchmark [IDLE-SECONDS (default 30)] [ROUND-TRIPS (default 2000)]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// utime + stime of a process in seconds, from /proc.
double cpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i)
        fields >> skip;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool readUntil(int fd, const std::string& tail, std::string& got, int timeoutMs) {
    char buffer[512];
    while (got.size() < tail.size() || got.compare(got.size() - tail.size(), tail.size(), tail) != 0) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 30;
    int trips = argc > 2 ? std::atoi(argv[2]) : 2000;

    int out[2];
    if (pipe(out) != 0)
        return 1;
    pid_t modem = fork();
    if (modem == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(RUNO_MODEM_PATH, "runo-modem", "--pty", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string first;
    if (!readUntil(out[0], "\n", first, 5000) || first.rfind("modem on ", 0) != 0) {
        std::fprintf(stderr, "runo-modem did not start\n");
        return 1;
    }
    std::string device = first.substr(9, first.size() - 10);
    int line = open(device.c_str(), O_RDWR | O_NOCTTY);
    std::string got;
    readUntil(line, "\r\nOK\r\n", got, 5000);
    if (write(line, "ATE0\r", 5) != 5 || !readUntil(line, "OK\r\n", got, 5000))
        return 1;
    // The notices go to a pipe nobody reads during the run; drain it so the modem never waits.
    std::thread drain([fd = out[0]] {
        char b[4096];
        while (read(fd, b, sizeof b) > 0) {
        }
    });

    std::vector<double> ms;
    const std::string reply = "\r\n+CSQ: 25, 99\r\n\r\nOK\r\n";
    for (int i = 0; i < trips; ++i) {
        got.clear();
        auto start = Clock::now();
        if (write(line, "AT+CSQ\r", 7) != 7 || !readUntil(line, reply, got, 5000)) {
            std::fprintf(stderr, "no reply to AT+CSQ\n");
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "AT+CSQ round trip on a pseudo-terminal, %d trips: median %.3f ms, 90%% %.3f ms, 99%% %.3f ms, "
        "max %.3f ms\n",
        trips, ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms[ms.size() * 99 / 100], ms.back());

    double before = cpuSeconds(modem);
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds)); // the modem is to do nothing now
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = cpuSeconds(modem) - before;
    std::printf("idle for %.1f s with a client attached: cpu %.3f s = %.3f %% of a core\n", wall, cpu,
                100.0 * cpu / wall);

    close(line);
    kill(modem, SIGTERM);
    int status = 0;
    waitpid(modem, &status, 0);
    drain.join();
    close(out[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
