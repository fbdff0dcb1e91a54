// One keystroke on a conversion page: through the model alone, through the widgets until
// every widget holds its new text, and through the widgets with the repaint (events processed
// after each key), beside a floor program that on each key only parses the number and sets
// the same number of line edits.
//
// Goals (per keystroke, on the development machine):
//   peseta/euro: model under 5 us, widgets under 100 us;
//   instrument pages: model under 50 us (a thermocouple reading solves its function once by
//   bisection, then evaluates the eight types);
//   pressure and flow (21 fields): model under 20 us, widgets without repaint under 200 us,
//   widgets with repaint within 1.2 times the floor with repaint.
//
//   build/release/bench/bench_keystroke --benchmark_min_time=1

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <charconv>
#include <memory>
#include <vector>

#include "app/form1.h"
#include "app/tab_control.h"
#include "pages/instrument_model.h"
#include "pages/main_model.h"

namespace {

using mudatron::QuietPlatform;
using mudatron::Regional;

struct PageCase {
  const char16_t* field;
  const char* page;
};

constexpr PageCase kPeseta{u"Euro", "Peseta/Euro"};
constexpr PageCase kPressure{u"Bar", "Presión"};
constexpr PageCase kFlow{u"C_litm", "Caudal y Volumen"};

// Two texts that differ in value, so every keystroke makes a full pass.
void modelKeystroke(benchmark::State& state, const PageCase& page) {
  QuietPlatform platform;
  mudatron::pages::MainModel model(platform);
  mudatron::TextBox* box = model.form().find(page.field);
  model.form().setFocus(box);
  bool odd = false;
  for (auto _ : state) {
    box->edit(odd ? u"12.5" : u"12.25", odd ? 4 : 5, 0);
    odd = !odd;
  }
}

// The same on a page of the instrument window: texts that differ in value on `field`.
struct InstrumentCase {
  const char16_t* field;
  const char16_t* one;
  const char16_t* other;
};

constexpr InstrumentCase kCelsius{u"TP_C", u"500.5", u"500.25"};
constexpr InstrumentCase kMillivolts{u"mV_K", u"20.5", u"20.25"};
constexpr InstrumentCase kPt100{u"Pt100", u"80.5", u"80.25"};  // below 0 ºC: solved
constexpr InstrumentCase kLoopFlow{u"caudal", u"50.5", u"50.25"};

void instrumentKeystroke(benchmark::State& state, const InstrumentCase& page) {
  QuietPlatform platform;
  mudatron::pages::InstrumentModel model(platform);
  mudatron::TextBox* box = model.form().find(page.field);
  model.form().setFocus(box);
  bool odd = false;
  for (auto _ : state) {
    const std::u16string_view text = odd ? page.one : page.other;
    box->edit(text, static_cast<int>(text.size()), 0);
    odd = !odd;
  }
}

// Types "2" after "1", then Backspace, and so on: each key a full pass of the page.
class WindowKeys {
 public:
  explicit WindowKeys(const PageCase& page) : platform_(Regional::point()), window_(platform_) {
    window_.show();
    QApplication::setActiveWindow(&window_);
    static_cast<void>(QTest::qWaitForWindowActive(&window_));
    mudatron::app::TabControl* tabs = window_.tabControl();
    tabs->setCurrentIndex(tabs->indexOf(QString::fromUtf8(page.page)));
    edit_ = window_.findChild<QLineEdit*>(QString::fromUtf16(page.field));
    edit_->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit_, QStringLiteral("1"));
    QCoreApplication::processEvents();
  }
  void key() {
    QTest::keyClick(edit_, typed_ ? Qt::Key_Backspace : Qt::Key_2);
    typed_ = !typed_;
  }

 private:
  mudatron::app::QtPlatform platform_;
  mudatron::app::Form1 window_;
  QLineEdit* edit_ = nullptr;
  bool typed_ = false;
};

void widgetKeystroke(benchmark::State& state, const PageCase& page, bool repaint) {
  WindowKeys keys(page);
  for (auto _ : state) {
    keys.key();
    if (repaint) QCoreApplication::processEvents();
  }
}

// The floor: a window of line edits where each key only parses the number and sets the
// other edits, with no other logic.
class Floor {
 public:
  explicit Floor(int followers) {
    auto* layout = new QVBoxLayout(&window_);
    source_ = new QLineEdit(&window_);
    layout->addWidget(source_);
    for (int i = 0; i < followers; ++i) {
      followers_.push_back(new QLineEdit(&window_));
      layout->addWidget(followers_.back());
    }
    QObject::connect(source_, &QLineEdit::textEdited, &window_, [this](const QString& text) {
      const QByteArray bytes = text.toLatin1();
      double value = 0;
      std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
      double factor = 1;
      for (QLineEdit* follower : followers_) {
        follower->setText(QString::number(value * factor, 'g', 15));
        factor *= 1.5;
      }
    });
    window_.show();
    QApplication::setActiveWindow(&window_);
    static_cast<void>(QTest::qWaitForWindowActive(&window_));
    source_->setFocus();
    QTest::keyClicks(source_, QStringLiteral("1"));
    QCoreApplication::processEvents();
  }
  void key() {
    QTest::keyClick(source_, typed_ ? Qt::Key_Backspace : Qt::Key_2);
    typed_ = !typed_;
  }

 private:
  QWidget window_;
  QLineEdit* source_ = nullptr;
  std::vector<QLineEdit*> followers_;
  bool typed_ = false;
};

void floorKeystroke(benchmark::State& state, int followers, bool repaint) {
  Floor floor(followers);
  for (auto _ : state) {
    floor.key();
    if (repaint) QCoreApplication::processEvents();
  }
}

BENCHMARK_CAPTURE(modelKeystroke, peseta_euro, kPeseta);
BENCHMARK_CAPTURE(modelKeystroke, pressure, kPressure);
BENCHMARK_CAPTURE(modelKeystroke, flow, kFlow);
BENCHMARK_CAPTURE(instrumentKeystroke, thermocouples_celsius, kCelsius);
BENCHMARK_CAPTURE(instrumentKeystroke, thermocouples_millivolts, kMillivolts);
BENCHMARK_CAPTURE(instrumentKeystroke, rtds_pt100, kPt100);
BENCHMARK_CAPTURE(instrumentKeystroke, loop_flow, kLoopFlow);
BENCHMARK_CAPTURE(widgetKeystroke, peseta_euro, kPeseta, false);
BENCHMARK_CAPTURE(widgetKeystroke, pressure, kPressure, false);
BENCHMARK_CAPTURE(widgetKeystroke, flow, kFlow, false);
BENCHMARK_CAPTURE(floorKeystroke, twenty_edits, 20, false);
BENCHMARK_CAPTURE(widgetKeystroke, pressure_repaint, kPressure, true);
BENCHMARK_CAPTURE(widgetKeystroke, flow_repaint, kFlow, true);
BENCHMARK_CAPTURE(floorKeystroke, twenty_edits_repaint, 20, true);

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  mudatron::app::Form1::setUpApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
