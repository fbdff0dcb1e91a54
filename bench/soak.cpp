// bench_soak [KEYS [SEED]]
//
// A soak of the real window: KEYS random keystrokes (a million unless told) through Form1 on
// the offscreen platform, across every page: page switches by mouse and by keyboard, focus moves
// (clicks on fields, Tab, Backtab), typing from the alphabet a user types numbers with,
// Backspace, Delete, arrows, Home, End, selections with Shift, and every limit dialog answered
// with its button as it opens. Each key is delivered and the events it leaves are processed
// (repaints included) before the next one.
//
// It prints the peak resident memory after ten thousand keys and at the end, and fails if a
// field's widget ever shows another text than its box in the model.
//
// The keys come from SEED, else from MUDATRON_SEED (a number, or `random` for a fresh one), else
// from a fixed seed; the run prints it, and a failure prints the command that plays the same
// keys again.
//
// Goal: the peak grows by no more than 2 MB from ten thousand keys to a million.
//
//   build/release/bench/bench_soak 1000000
//
// Under LeakSanitizer (the asan preset), a shorter run must end with no leak reported:
//
//   LSAN_OPTIONS=suppressions=tests/lsan.supp build/asan/bench/bench_soak 20000

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "app/tab_control.h"
#include "app/testing/observed_platform.h"
#include "pages/main_model.h"

namespace {

using mudatron::Regional;
using mudatron::app::Form1;
using mudatron::app::ObservedPlatform;

// Under AddressSanitizer freed memory waits in a quarantine, so resident memory says nothing
// about the program's own; such a run is for LeakSanitizer only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr long kFirstMark = 10000;
constexpr long kGoalKiB = 2048;

// What a user types into a field: digits, separators, signs, the exponent letters, the "&H"
// prefix, a letter, a blank, parentheses and the currency symbol.
constexpr std::u16string_view kAlphabet = u"0123456789.,-+eE&Ha ()€";

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // KiB on Linux
}

long currentKiB() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class Soak {
 public:
  explicit Soak(unsigned seed) : random_(seed), platform_(Regional::point()) {
    window_ = std::make_unique<Form1>(platform_);
    platform_.setModalObserver(
        {.opened = [this](QDialog& dialog) { answer(dialog); }, .closed = nullptr});
    window_->show();
    QApplication::setActiveWindow(window_.get());
    if (!QTest::qWaitForWindowActive(window_.get())) {
      std::fprintf(stderr, "bench_soak: the main window did not become active\n");
      std::exit(2);
    }
    mudatron::app::TabControl* tabs = window_->tabControl();
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);  // a page's fields are built when it is first shown
      fields_.push_back(tabs->page(page)->findChildren<QLineEdit*>());
    }
    tabs->setCurrentIndex(mudatron::pages::MainModel::kFirstPage);
  }
  ~Soak() {
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Soak(const Soak&) = delete;
  Soak& operator=(const Soak&) = delete;

  void key() {
    const int roll = pick(100);
    if (roll < 50) {
      type();
    } else if (roll < 58) {
      press(Qt::Key_Backspace);
    } else if (roll < 62) {
      press(Qt::Key_Delete);
    } else if (roll < 70) {
      press(pick(2) == 0 ? Qt::Key_Left : Qt::Key_Right);
    } else if (roll < 73) {
      press(pick(2) == 0 ? Qt::Key_Home : Qt::Key_End);
    } else if (roll < 78) {
      press(pick(2) == 0 ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
    } else if (roll < 86) {
      clickField();
    } else if (roll < 92) {
      press(pick(2) == 0 ? Qt::Key_Tab : Qt::Key_Backtab,
            pick(4) == 0 ? Qt::ControlModifier : Qt::NoModifier);
    } else if (roll < 96) {
      clickTab();
    } else {
      press(pick(2) == 0 ? Qt::Key_Up : Qt::Key_Down);  // switches pages on the tab control
    }
    QCoreApplication::processEvents();
  }

  // The first field whose widget shows another text than its box, or nullptr.
  const QLineEdit* strayView() const {
    mudatron::Form& form = window_->inspection().form();
    for (const QList<QLineEdit*>& page : fields_) {
      for (const QLineEdit* edit : page) {
        const mudatron::TextBox* box = form.find(mudatron::app::toU16(edit->objectName()));
        if (box != nullptr && mudatron::app::toU16(edit->text()) != box->text()) return edit;
      }
    }
    return nullptr;
  }

  long dialogs() const { return dialogs_; }

  // How many times the model's boxes changed text, caret or selection: the keys that reached it.
  unsigned long long modelChanges() const {
    unsigned long long changes = 0;
    for (const mudatron::TextBox& box : window_->inspection().form().boxes())
      changes += box.revision();
    return changes;
  }

 private:
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  QWidget* target() const {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : window_.get();
  }

  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(target(), key, modifiers);
  }

  void type() {
    const char16_t c =
        kAlphabet[static_cast<std::size_t>(pick(static_cast<int>(kAlphabet.size())))];
    const QString text(QChar{c});
    // A letter's key is its capital's, any other character's its own code, as Qt numbers keys.
    const auto key = static_cast<Qt::Key>(QChar::toUpper(char32_t{c}));
    QTest::sendKeyEvent(QTest::Click, target(), key, text, Qt::NoModifier);
  }

  void clickField() {
    const QList<QLineEdit*>& page =
        fields_[static_cast<std::size_t>(window_->tabControl()->currentIndex())];
    if (page.isEmpty()) return;
    QLineEdit* edit = page[pick(static_cast<int>(page.size()))];
    const QPoint place(1 + pick(std::max(1, edit->width() - 2)), edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, place);
  }

  void clickTab() {
    mudatron::app::TabControl* tabs = window_->tabControl();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                      tabs->tabRect(pick(tabs->count())).center());
  }

  // Runs inside the dialog's modal loop, as a user pressing its only button.
  void answer(QDialog& dialog) {
    ++dialogs_;
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    if (buttons.isEmpty()) {
      dialog.accept();
    } else {
      QTest::mouseClick(buttons.front(), Qt::LeftButton);
    }
  }

  std::mt19937 random_;
  ObservedPlatform platform_;
  std::unique_ptr<Form1> window_;
  std::vector<QList<QLineEdit*>> fields_;  // by page
  long dialogs_ = 0;
};

void report(const char* when, long keys, long peak, double seconds, const Soak& soak) {
  std::printf(
      "%-6s %8ld keys: peak RSS %7.1f MiB (now %7.1f MiB), %5.0f keys/s, %ld dialogs, %llu "
      "field changes\n",
      when, keys, peak / 1024.0, currentKiB() / 1024.0, keys / seconds, soak.dialogs(),
      soak.modelChanges());
  std::fflush(stdout);
}

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform says this for every window it shows, each limit dialog included.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message == u"This plugin does not support propagateSizeHints()") return;
  if (defaultHandler != nullptr) defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  defaultHandler = qInstallMessageHandler(messageHandler);
  QApplication application(argc, argv);
  Form1::setUpApplication();
  const long keys = argc > 1 ? std::atol(argv[1]) : 1000000;
  const char* given = argc > 2 ? argv[2] : std::getenv("MUDATRON_SEED");
  const std::string_view seedText = given != nullptr ? given : "";
  unsigned seed = 20240601u;
  if (seedText == "random") {
    seed = std::random_device{}();
  } else if (!seedText.empty()) {
    seed = static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  }
  if (keys <= 0) {
    std::fprintf(stderr, "usage: bench_soak [KEYS [SEED]]\n");
    return 2;
  }
  std::printf("seed %u\n", seed);
  std::fflush(stdout);

  int status = 0;
  {
    Soak soak(seed);
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    long first = -1;
    for (long n = 1; n <= keys; ++n) {
      soak.key();
      if (n % 1000 == 0 || n == keys) {
        if (const QLineEdit* edit = soak.strayView()) {
          std::fprintf(stderr,
                       "bench_soak: after %ld keys %s shows a text its box does not hold; to "
                       "play the same keys again: %s %ld %u\n",
                       n, qPrintable(edit->objectName()), argv[0], n, seed);
          status = 1;
          break;
        }
      }
      if (n == kFirstMark) {
        first = peakKiB();
        report("first", n, first, elapsed(), soak);
      }
      if (n % 100000 == 0 && n != keys) report("", n, peakKiB(), elapsed(), soak);
    }
    const long last = peakKiB();
    report("last", keys, last, elapsed(), soak);
    if (kSanitized) {
      std::printf("built with AddressSanitizer: the memory figures are not the program's own\n");
    } else if (first >= 0) {
      const long growth = last - first;
      std::printf("growth from %ld keys to %ld: %ld KiB (goal: at most %ld KiB) %s\n", kFirstMark,
                  keys, growth, kGoalKiB, growth <= kGoalKiB ? "met" : "MISSED");
    }
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return status;
}
