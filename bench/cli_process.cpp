// The whole process of one conversion on the pressure page: mudatron-cli against GNU units and
// qalc (Qalculate!), each converting one value, each run a fresh process, in turns, in one run.
// Measured: the wall-clock time from the start of the process to its end, and the processor
// time it used (user and system), as medians; `true`, which does nothing, shows the floor that
// starting any process sets on the machine.
//
// Goals: mudatron-cli's wall-clock time at most one fifth of units's and one fiftieth of qalc's.
//
//   build/release/bench/bench_cli [runs]      (default 200 runs of each)
//
// A comparison program that is not installed is left out with a message (scripts/bench
// installs both: Debian's packages units and qalc).

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Program {
  const char* label;
  std::vector<std::string> command;  // the program first, found on PATH when not a path
  std::vector<double> wall;          // milliseconds
  std::vector<double> cpu;           // milliseconds
  bool present = true;
};

double milliseconds(const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; }

// One run: false when the program cannot start or does not end with status 0.
bool runOnce(Program& program) {
  std::vector<char*> argv;
  for (std::string& word : program.command) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  program.wall.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  program.cpu.push_back(milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime));
  return true;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::vector<Program> programs{
      {"mudatron-cli presion 2.5 bar", {MUDATRON_CLI, "presion", "2.5", "bar"}, {}, {}},
      {"units -t '2.5 bar' psi", {"units", "-t", "2.5 bar", "psi"}, {}, {}},
      {"qalc -t '2.5 bar to psi'", {"qalc", "-t", "2.5 bar to psi"}, {}, {}},
      // The floor: what starting and ending any process costs on this machine.
      {"true (no work at all)", {"true"}, {}, {}},
  };
  // A first run of each warms the file cache, and tells which programs are here.
  for (Program& program : programs) {
    program.present = runOnce(program);
    program.wall.clear();
    program.cpu.clear();
    if (!program.present) {
      std::printf("%s: not installed or failing, left out (Debian packages units, qalc)\n",
                  program.command[0].c_str());
    }
  }
  if (!programs[0].present) return 1;
  // In rounds of ten runs of each program, so that a change in the machine's load during the
  // run falls on all of them alike, while each short run follows runs of the same program.
  constexpr int kRound = 10;
  for (int done = 0; done < runs; done += kRound) {
    for (Program& program : programs) {
      for (int run = done; run < std::min(runs, done + kRound); ++run) {
        if (program.present && !runOnce(program)) {
          std::printf("%s failed on run %d\n", program.label, run + 1);
          return 1;
        }
      }
    }
  }

  std::printf("%-32s %12s %12s   (medians of %d runs)\n", "whole process", "wall ms", "cpu ms",
              runs);
  for (const Program& program : programs) {
    if (!program.present) continue;
    std::printf("%-32s %12.2f %12.2f\n", program.label, median(program.wall), median(program.cpu));
  }
  const double ours = median(programs[0].wall);
  int status = 0;
  const struct {
    std::size_t other;
    double share;
    const char* goal;
  } goals[] = {{1, 5, "one fifth"}, {2, 50, "one fiftieth"}};
  for (const auto& goal : goals) {
    const Program& other = programs[goal.other];
    if (!other.present) continue;
    const double theirs = median(other.wall);
    const bool met = ours * goal.share <= theirs;
    std::printf("mudatron-cli / %s: %.3f (goal: at most %s, %.3f) %s\n", other.command[0].c_str(),
                ours / theirs, goal.goal, 1 / goal.share, met ? "met" : "MISSED");
    if (!met) status = 1;
  }
  // What each program costs beyond starting a process at all.
  const Program& floor = programs.back();
  if (floor.present) {
    const double base = median(floor.wall);
    for (const auto& goal : goals) {
      const Program& other = programs[goal.other];
      if (!other.present) continue;
      std::printf("above the floor of %.2f ms, mudatron-cli / %s: %.3f\n", base,
                  other.command[0].c_str(), (ours - base) / (median(other.wall) - base));
    }
  }
  return status;
}
