// Start-up: from process start to the first frame of the main window, and the peak resident
// memory, for Mudatron's Form1, for a floor program (a bare main window with the same number
// of line edits and labels and no logic) and for an empty main window (what Qt itself costs).
// All three are measured in the same run, each start a fresh process, in turn. Then the first
// switch to each page, which builds that page's controls, measured in one window.
//
// Goals: start-up at most 0.85 times the floor; peak memory at most the floor's; the first
// switch to every page within one frame (16 ms).
//
//   build/release/bench/bench_startup [starts]      (default 20 starts of each)

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/tab_control.h"
#include "pages/main_model.h"

namespace {

// Ends the process at the first paint of the watched window, printing the peak memory.
class FirstFrame final : public QObject {
 public:
  explicit FirstFrame(QWidget* window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      QTimer::singleShot(0, this, [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);  // kilobytes
        std::fflush(stdout);
        std::_Exit(0);
      });
    }
    return false;
  }
};

int countFields() {
  int fields = 0;
  for (const mudatron::PageLayout* page : mudatron::pages::MainModel::layouts()) {
    fields += static_cast<int>(page->fields.size());
  }
  return fields;
}

int countLabels() {
  int labels = 1;  // the hint strip
  for (const mudatron::PageLayout* page : mudatron::pages::MainModel::layouts()) {
    labels += static_cast<int>(page->labels.size());
  }
  return labels;
}

enum class Mode { kMudatron, kFloor, kEmpty };

int runChild(Mode mode, int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (mode == Mode::kEmpty) {
    QMainWindow window;
    window.setCentralWidget(new QWidget(&window));
    window.resize(538, 388);
    FirstFrame watcher(&window);
    window.show();
    return QApplication::exec();
  }
  if (mode == Mode::kFloor) {
    QMainWindow window;
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    window.menuBar()->addMenu(QStringLiteral("Archivo"));
    const int fields = countFields();
    const int labels = countLabels();
    for (int i = 0; i < fields; ++i) {
      auto* edit = new QLineEdit(client);
      edit->setGeometry(10 + (i % 8) * 66, 10 + (i / 8) * 30, 60, 20);
    }
    for (int i = 0; i < labels; ++i) {
      auto* label = new QLabel(QStringLiteral("Etiqueta"), client);
      label->setGeometry(10 + (i % 8) * 66, 300 + (i / 8) * 6, 60, 6);
    }
    window.resize(538, 388);
    FirstFrame watcher(&window);
    window.show();
    return QApplication::exec();
  }
  mudatron::app::Form1::setUpApplication();
  mudatron::app::QtPlatform platform;
  mudatron::app::Form1 window(platform);
  FirstFrame watcher(&window);
  window.show();
  return QApplication::exec();
}

struct Start {
  double milliseconds;
  long peakKilobytes;
};

Start launch(const char* self, const char* mode) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::exit(1);
  const auto begin = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
    close(pipe_fds[0]);
    execl(self, self, mode, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  close(pipe_fds[1]);
  char buffer[64] = {};
  const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer - 1);
  const auto end = std::chrono::steady_clock::now();
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got <= 0) {
    std::fprintf(stderr, "the %s start printed nothing\n", mode);
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(end - begin).count(), std::atol(buffer)};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The first switch to each page in one window: the page's controls are built then. Runs in
// this process, after the starts.
void firstSwitches(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  mudatron::app::Form1::setUpApplication();
  mudatron::app::QtPlatform platform;
  mudatron::app::Form1 window(platform);
  window.show();
  QCoreApplication::processEvents();
  mudatron::app::TabControl* tabs = window.tabControl();
  std::printf("first switch to each page, with its repaint:");
  for (int page = 0; page < tabs->count(); ++page) {
    if (page == mudatron::pages::MainModel::kFirstPage) continue;  // built at start-up
    QElapsedTimer timer;
    timer.start();
    tabs->setCurrentIndex(page);
    window.repaint();
    std::printf(" %s %.1f ms%s", qPrintable(tabs->caption(page)), timer.nsecsElapsed() / 1e6,
                page + 1 < tabs->count() ? "," : "\n");
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 1 && std::string(argv[1]) == "--mudatron")
    return runChild(Mode::kMudatron, argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--floor") return runChild(Mode::kFloor, argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--empty") return runChild(Mode::kEmpty, argc, argv);
  const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::vector<double> mudatronTimes, floorTimes, emptyTimes;
  long mudatronPeak = 0, floorPeak = 0, emptyPeak = 0;
  for (int i = 0; i < starts; ++i) {
    const Start mudatron = launch(argv[0], "--mudatron");
    const Start floor = launch(argv[0], "--floor");
    const Start empty = launch(argv[0], "--empty");
    mudatronTimes.push_back(mudatron.milliseconds);
    floorTimes.push_back(floor.milliseconds);
    emptyTimes.push_back(empty.milliseconds);
    mudatronPeak = std::max(mudatronPeak, mudatron.peakKilobytes);
    floorPeak = std::max(floorPeak, floor.peakKilobytes);
    emptyPeak = std::max(emptyPeak, empty.peakKilobytes);
  }
  const double mudatron = median(mudatronTimes);
  const double floor = median(floorTimes);
  const double empty = median(emptyTimes);
  std::printf(
      "start-up to first frame (median of %d): Mudatron %.1f ms, floor %.1f ms, empty window "
      "%.1f ms; Mudatron / floor %.2f, empty / floor %.2f, Mudatron / empty %.2f\n",
      starts, mudatron, floor, empty, mudatron / floor, empty / floor, mudatron / empty);
  std::printf(
      "peak resident memory: Mudatron %.1f MB, floor %.1f MB (difference %+.1f MB), empty window "
      "%.1f MB\n",
      mudatronPeak / 1024.0, floorPeak / 1024.0, (mudatronPeak - floorPeak) / 1024.0,
      emptyPeak / 1024.0);
  std::fflush(stdout);
  firstSwitches(argc, argv);
  return 0;
}
