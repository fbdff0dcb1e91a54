// Readings and displays run on every keystroke, once per field of a page (up to 21 fields,
// nested). Goal: each operation below stays under 1 microsecond per call on typical field
// texts, so a whole pass costs well under a millisecond.

#include <benchmark/benchmark.h>

#include <string>

#include "fields/numbers.h"

namespace {

using mudatron::Regional;

void leadingNumber(benchmark::State& state, std::u16string text) {
  for (auto _ : state) benchmark::DoNotOptimize(mudatron::leadingNumber(text));
}

void strictReading(benchmark::State& state, std::u16string text, Regional regional) {
  for (auto _ : state) benchmark::DoNotOptimize(mudatron::strictReading(text, regional));
}

void decimalDisplay(benchmark::State& state, double value, Regional regional) {
  for (auto _ : state) benchmark::DoNotOptimize(mudatron::decimalDisplay(value, regional));
}

void plainDisplay(benchmark::State& state, double value, Regional regional) {
  for (auto _ : state) benchmark::DoNotOptimize(mudatron::plainDisplay(value, regional));
}

}  // namespace

BENCHMARK_CAPTURE(leadingNumber, whole, u"12");
BENCHMARK_CAPTURE(leadingNumber, fraction, u"1019.7162129");
BENCHMARK_CAPTURE(leadingNumber, negative_small, u"-0.00005");
BENCHMARK_CAPTURE(leadingNumber, comma_display, u"6,01012104");
BENCHMARK_CAPTURE(leadingNumber, exponent, u"1e3");

BENCHMARK_CAPTURE(strictReading, whole, u"12", Regional::point());
BENCHMARK_CAPTURE(strictReading, fraction, u"1019.7162129", Regional::point());
BENCHMARK_CAPTURE(strictReading, negative_small, u"-0.00005", Regional::point());
BENCHMARK_CAPTURE(strictReading, comma_display, u"6,01012104", Regional::comma());
BENCHMARK_CAPTURE(strictReading, exponent, u"1e3", Regional::point());

BENCHMARK_CAPTURE(decimalDisplay, whole, 12.0, Regional::point());
BENCHMARK_CAPTURE(decimalDisplay, fraction, 1000 / 0.980665, Regional::point());
BENCHMARK_CAPTURE(decimalDisplay, negative_small, -0.00005, Regional::point());
BENCHMARK_CAPTURE(decimalDisplay, comma_euros, 1000 / 166.386, Regional::comma());
BENCHMARK_CAPTURE(decimalDisplay, large, 1.2345678901234568e16, Regional::point());

BENCHMARK_CAPTURE(plainDisplay, scaling, (4.1 - 4) * ((100.0 - 0) / (20.0 - 4)) + 0,
                  Regional::point());
BENCHMARK_CAPTURE(plainDisplay, exponent, 1.6e19, Regional::point());
