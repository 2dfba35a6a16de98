// Throughput of lx::format under the Italian locale: numbers and dates formatted per second,
// next to QLocale's own number and date text as a reference from the same run.
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/locale.h"
#include "platform/core/variant.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::size_t SampleCount = 1024;

void pinLocale()
{
    lx::Locale::setCurrent(QLocale(QLocale::Italian, QLocale::Italy));
}

// Values across several magnitudes, both signs and some zeros, the same on every run.
std::vector<double> sampleNumbers()
{
    std::vector<double> out;
    out.reserve(SampleCount);
    double v = 0.7316;
    for (std::size_t i = 0; i < SampleCount; ++i) {
        v = v * 3.9 * (1.0 - v);  // logistic map: deterministic, well spread in (0, 1)
        const double magnitude = static_cast<double>(1u << (i % 24));
        out.push_back(i % 17 == 0 ? 0.0 : (i % 2 ? -1.0 : 1.0) * v * magnitude);
    }
    return out;
}

// Date serials with times of day spread over years 1950-2049.
std::vector<double> sampleSerials()
{
    std::vector<double> out;
    out.reserve(SampleCount);
    const double start = lx::date::serial(1950, 1, 1);
    for (std::size_t i = 0; i < SampleCount; ++i)
        out.push_back(start + static_cast<double>((i * 7919) % 36500) + static_cast<double>(i % 97) / 97.0);
    return out;
}

void formatNumbers(benchmark::State &state, const char16_t *pattern)
{
    pinLocale();
    const QString p = QString::fromUtf16(pattern);
    std::vector<lx::Variant> values;
    for (const double d : sampleNumbers())
        values.emplace_back(d);
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(lx::format(values[i], p));
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Text that reads as a number, as templates often store it.
void formatNumericText(benchmark::State &state)
{
    pinLocale();
    std::vector<lx::Variant> values;
    for (const double d : sampleNumbers())
        values.emplace_back(lx::format(d, QStringLiteral("0.0000")));
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(lx::format(values[i], QStringLiteral("#,##0.00")));
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void formatDates(benchmark::State &state, const char16_t *pattern)
{
    pinLocale();
    const QString p = QString::fromUtf16(pattern);
    std::vector<lx::Variant> values;
    for (const double s : sampleSerials())
        values.push_back(lx::Variant::date(s));
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(lx::format(values[i], p));
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Reference: QLocale's fixed-point text of the same numbers.
void qlocaleNumbers(benchmark::State &state)
{
    const QLocale l(QLocale::Italian, QLocale::Italy);
    const std::vector<double> values = sampleNumbers();
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(l.toString(values[i], 'f', 2));
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Reference: QLocale's text of the same dates with an equivalent pattern.
void qlocaleDates(benchmark::State &state)
{
    const QLocale l(QLocale::Italian, QLocale::Italy);
    std::vector<QDateTime> values;
    for (const double s : sampleSerials())
        values.push_back(lx::date::toQDateTime(s));
    const QString pattern = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(l.toString(values[i], pattern));
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(formatNumbers, fixed, u"0.00");
BENCHMARK_CAPTURE(formatNumbers, grouped_sections, u"#,##0.00;(#,##0.00);\"-\"");
BENCHMARK_CAPTURE(formatNumbers, scientific, u"0.00E+00");
BENCHMARK_CAPTURE(formatNumbers, percent, u"0.0%");
BENCHMARK_CAPTURE(formatNumbers, named_standard, u"Standard");
BENCHMARK_CAPTURE(formatNumbers, named_currency, u"Currency");
BENCHMARK_CAPTURE(formatNumbers, general_number, u"General Number");
BENCHMARK(formatNumericText);
BENCHMARK(qlocaleNumbers);

BENCHMARK_CAPTURE(formatDates, short_numeric, u"dd/mm/yyyy");
BENCHMARK_CAPTURE(formatDates, date_time, u"dd/mm/yyyy hh:nn:ss");
BENCHMARK_CAPTURE(formatDates, names, u"dddd d mmmm yyyy");
BENCHMARK_CAPTURE(formatDates, twelve_hour, u"h:nn AM/PM");
BENCHMARK_CAPTURE(formatDates, general_date, u"General Date");
BENCHMARK_CAPTURE(formatDates, week_and_day_of_year, u"ww/y");
BENCHMARK(qlocaleDates);

BENCHMARK_MAIN();
