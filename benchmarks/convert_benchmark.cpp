// Whole ostrel runs on the largest 1.4 configuration: --convert-to to several versions beside -e
// of the same text. Prints the median wall time and the mean CPU time (user + system) of each
// command line in microseconds, and their ratio to -e (the aim is within 1.2).
// Usage: convert_benchmark [RUNS]
#include "efmt.h"
#include "largest.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn so each child inherits this process's environment.
extern char** environ;

namespace {

struct figures {
    double wall_us = 0; // median
    double cpu_us = 0;  // mean
};

// Runs the command `runs` times, each as a child started by posix_spawn. posix_spawn does no PATH
// search, so args[0] must be a path to the program. Standard output and error go to /dev/null, so
// the child's printing is not timed on a terminal.
figures time_runs(const std::vector<std::string>& args, int runs) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    std::vector<double> walls;
    double cpu = 0;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            std::perror("posix_spawn");
            std::exit(1);
        }
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        auto end = std::chrono::steady_clock::now();
        // Any abnormal or nonzero exit stops the whole benchmark. args[1], the first option, names
        // the failing command.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "convert_benchmark: %s failed\n", args[1].c_str());
            std::exit(1);
        }
        // Wall time spans spawning to reaping, so it includes process creation and teardown.
        walls.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        // CPU time is the child's user plus system time from wait4, joined from seconds and
        // microseconds. For example, 0 s + 1200 us user and 0 s + 300 us system add to 1500 us.
        cpu += static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e6 +
               static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::sort(walls.begin(), walls.end());
    // The median is the upper middle value for an even count; CPU time is averaged over all runs.
    return {walls[walls.size() / 2], cpu / runs};
}

} // namespace

int main(int argc, char** argv) {
    // The run count defaults to 300.
    int runs = argc > 1 ? std::atoi(argv[1]) : 300;
    // mkdtemp fills in the X's in place, which is why the template is a writable array and not a
    // literal pointer.
    char dir[] = "/tmp/convert-benchmark-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string work = dir;
    std::string text = work + "/largest-1.4.txt";
    std::FILE* f = std::fopen(text.c_str(), "w");
    std::fputs(ostrel::largest_text(*ostrel::efmt_find("1.4")).c_str(), f);
    std::fclose(f);
    const std::string bin = OSTREL_PATH;
    std::string image = work + "/out.qim", out_text = work + "/out.txt", report = work + "/report";

    // The -e run is the baseline, and every ratio in the table divides by it.
    figures base = time_runs({bin, "-e", text, image}, runs);
    std::printf("largest 1.4 configuration, %d runs each; wall: median, cpu: mean (us)\n", runs);
    std::printf("%-46s %9s %9s %9s %9s\n", "command", "wall", "cpu", "wall/-e", "cpu/-e");
    std::printf("%-46s %9.0f %9.0f %9.2f %9.2f\n", "-e TEXT IMAGE", base.wall_us, base.cpu_us, 1.0, 1.0);
    struct row {
        const char* label;
        std::vector<std::string> args;
    };
    // Every run of a row overwrites the same report and output files in the work directory.
    const row rows[] = {
        {"--convert-to 1.4 TEXT IMAGE", {bin, "--convert-to", "1.4", "--report", report, text, image}},
        {"--convert-to 1.7 TEXT IMAGE", {bin, "--convert-to", "1.7", "--report", report, text, image}},
        {"--convert-to 2.2 TEXT IMAGE", {bin, "--convert-to", "2.2", "--report", report, text, image}},
        {"--convert-to 1.1 TEXT IMAGE (texts cut)",
         {bin, "--convert-to", "1.1", "--report", report, text, image}},
        {"--convert-to 2.2 --report-format json TEXT TEXT",
         {bin, "--convert-to", "2.2", "--report-format", "json", "--report", report, text, out_text}},
    };
    for (const row& r : rows) {
        figures fg = time_runs(r.args, runs);
        std::printf("%-46s %9.0f %9.0f %9.2f %9.2f\n", r.label, fg.wall_us, fg.cpu_us,
                    fg.wall_us / base.wall_us, fg.cpu_us / base.cpu_us);
    }
    // The exit status reflects only whether the shell removal of the work directory succeeded.
    std::string cleanup = "rm -rf " + work;
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
