// Times two commands against each other the honest way: each is run directly (fork and exec, no
// shell around it), the two take turns (A B A B ...) after one warm-up run each, and the medians
// of wall time (a monotonic clock in nanoseconds), CPU time (user + system of the child) and peak
// memory are printed, with the load average before and after.
//
// Usage: spritel_time_pairs [--pairs N] [--out-a FILE] [--out-b FILE] [--prepare-a SH] [--prepare-b SH]
//                           -- A ARGS... -- B ARGS...
//   --out-a, --out-b: the command's standard output goes to FILE (truncated before each run);
//                     otherwise to /dev/null. Standard error goes to /dev/null.
//   --prepare-a, --prepare-b: a shell command run before each run of A or B, untimed (to remove
//                     what the last run made, say).
// Prints, one a line:
//   load 0.52 0.61 0.70
//   a wall=0.012345 cpu=0.011000 peak_kib=5120
//   b wall=0.010000 cpu=0.009000 peak_kib=1024
//   load 0.55 0.61 0.70
// A run that fails ends the timing with a message and exit status 1.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Command {
    std::vector<std::string> args;
    std::string output = "/dev/null";
    std::string prepare;
};

struct Sample {
    double wall = 0;
    double cpu = 0;
    long peakKib = 0;
};

double seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9; }

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

[[noreturn]] void fail(const std::string& what)
{
    std::cerr << "spritel_time_pairs: " << what << '\n';
    std::exit(1);
}

Sample run(const Command& command)
{
    std::vector<char*> argv;
    for (const auto& arg : command.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (!command.prepare.empty() && std::system(command.prepare.c_str()) != 0)
        fail("preparing " + command.args.front() + " failed: " + command.prepare);

    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0)
        fail("cannot start a process");
    if (child == 0) {
        const int out = open(command.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (out < 0 || null < 0 || dup2(out, 1) < 0 || dup2(null, 2) < 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        fail("lost the process of " + command.args.front());
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(command.args.front() + " failed (status " + std::to_string(status) + ")");
    return {seconds(end) - seconds(start), seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printLoad()
{
    std::ifstream load("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    load >> one >> five >> fifteen;
    std::printf("load %.2f %.2f %.2f\n", one, five, fifteen);
}

void printMedians(const char* name, const std::vector<Sample>& samples)
{
    std::vector<double> walls, cpus;
    std::vector<long> peaks;
    for (const auto& s : samples) {
        walls.push_back(s.wall);
        cpus.push_back(s.cpu);
        peaks.push_back(s.peakKib);
    }
    std::printf("%s wall=%.6f cpu=%.6f peak_kib=%ld\n", name, median(walls), median(cpus), median(peaks));
}

} // namespace

int main(int argc, char** argv)
{
    int pairs = 9;
    Command a, b;
    int i = 1;
    for (; i < argc && std::string(argv[i]) != "--"; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            fail(option + " needs a value");
        if (option == "--pairs")
            pairs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--out-a")
            a.output = argv[i + 1];
        else if (option == "--out-b")
            b.output = argv[i + 1];
        else if (option == "--prepare-a")
            a.prepare = argv[i + 1];
        else if (option == "--prepare-b")
            b.prepare = argv[i + 1];
        else
            fail("unknown option " + option);
    }
    Command* filling = nullptr;
    for (; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            filling = filling == nullptr ? &a : &b;
            continue;
        }
        filling->args.push_back(argv[i]);
    }
    if (a.args.empty() || b.args.empty())
        fail("usage: spritel_time_pairs [--pairs N] [--out-a FILE] [--out-b FILE] [--prepare-a SH] [--prepare-b SH] "
             "-- A ARGS... -- B ARGS...");

    printLoad();
    run(a); // warm-up: page cache, dynamic loader
    run(b);
    std::vector<Sample> as, bs;
    for (int p = 0; p < pairs; ++p) {
        as.push_back(run(a));
        bs.push_back(run(b));
    }
    printMedians("a", as);
    printMedians("b", bs);
    printLoad();
}
