/*
 * Builds the large test values and times putting one into a fresh box and opening a box to read it
 * back. Each kind in the table pairs a name and a per-element size with a builder function. Lists
 * draw their elements from a mixing function of the index, so a kind and a count always give the
 * same value. The text repeats one sentence. The put and open helpers wait on coroutines with
 * QCoro::waitFor, check the box's length after the timing and then close the box.
 */
#include "large_values.h"

#include "arvex_side.h"
#include "stopwatch.h"

#include "arvex/arvex.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace tavrel::bench {

namespace {

const QString kSentence = QStringLiteral("粗利率は35.2%です。人件費を見直しましょう。");

// SplitMix64: every index gives its own well-mixed 64 bits, so no store can compress the lists.
std::uint64_t mixed(std::uint64_t index) {
    std::uint64_t bits = index * 0x9E3779B97F4A7C15ull + 0x9E3779B97F4A7C15ull;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    return bits ^ (bits >> 31);
}

arvex::Value element(arvex::ElementType type, std::size_t index) {
    const std::uint64_t bits = mixed(index);
    switch (type) {
        case arvex::ElementType::byte:
            // The low eight bits give a byte from 0 to 255.
            return static_cast<std::int64_t>(bits & 0xFF);
        // bits >> 11 keeps the top 53 bits. Subtracting 1 << 52 centres them on zero, giving
        // values from -(1 << 52) up to (1 << 52) - 1.
        case arvex::ElementType::integer:
            // Within ±2 to the 53rd, where a stored integer comes back exactly.
            return static_cast<std::int64_t>(bits >> 11) - (std::int64_t{1} << 52);
        // In the table below only floating lists reach the default; it turns the same top bits
        // into a double.
        default:
            return static_cast<double>(bits >> 11) / 9007199254740992.0 * 2e6 - 1e6;
    }
}

arvex::Value buildList(arvex::ElementType type, std::size_t count) {
    const auto list = std::make_shared<arvex::List>(type);
    list->reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        list->append(element(type, index));
    }
    return list;
}

QCoro::Task<double> buildAndPut(std::shared_ptr<arvex::Box> box, const LargeValueKind& kind,
                                std::size_t count) {
    // The stopwatch starts before `kind.build`, so the time covers making the value as well as the
    // awaited put.
    const Stopwatch stopwatch;
    co_await box->put(kLargeValueKey, kind.build(count));
    co_return stopwatch.seconds();
}

// The box is an out parameter so that the caller can check its length, run whileOpen and close it
// outside the timed part.
QCoro::Task<double> openAndRead(arvex::ArvexImpl& engine, std::shared_ptr<arvex::Box>& box) {
    const Stopwatch stopwatch;
    box = co_await engine.openBox(kBoxName);
    const arvex::Value value = box->get(kLargeValueKey);
    // Reading the value proves the load produced it. A text counts as read when it is non-empty;
    // any other value counts as read when its list has elements.
    const bool read =
        value.holds<QString>() ? !value.asString().isEmpty() : value.asList()->size() > 0;
    if (!read) {
        throw std::logic_error("the box gave its value back empty");
    }
    co_return stopwatch.seconds();
}

}  // namespace

const LargeValueKind kLargeValueKinds[4] = {
    {"byte-list", 1, [](std::size_t count) { return buildList(arvex::ElementType::byte, count); }},
    {"integer-list", 8,
     [](std::size_t count) { return buildList(arvex::ElementType::integer, count); }},
    {"double-list", 8,
     [](std::size_t count) { return buildList(arvex::ElementType::floating, count); }},
    {"text", static_cast<std::size_t>(kSentence.toUtf8().size()),
     [](std::size_t count) {
         return arvex::Value(kSentence.repeated(static_cast<qsizetype>(count)));
     }},
};

const LargeValueKind& largeValueKindNamed(const QString& name) {
    for (const LargeValueKind& kind : kLargeValueKinds) {
        // Compares against the table's Latin-1 names; the first exact match is returned.
        if (name == QLatin1String(kind.name)) {
            return kind;
        }
    }
    throw std::invalid_argument("no large value kind " + name.toStdString());
}

double timeArvexLargeValuePut(const QString& directory, const LargeValueKind& kind,
                              std::size_t count) {
    arvex::ArvexImpl engine;
    engine.init(directory);
    const std::shared_ptr<arvex::Box> box = QCoro::waitFor(engine.openBox(kBoxName));
    const double seconds = QCoro::waitFor(buildAndPut(box, kind, count));
    // The box started empty, so after the one put it must hold exactly one key.
    if (box->length() != 1) {
        throw std::logic_error("the box lost the value");
    }
    QCoro::waitFor(box->close());
    return seconds;
}

double timeArvexLargeValueOpen(const QString& directory, std::size_t expectedLength,
                               const std::function<void()>& whileOpen) {
    arvex::ArvexImpl engine;
    engine.init(directory);
    std::shared_ptr<arvex::Box> box;
    const double seconds = QCoro::waitFor(openAndRead(engine, box));
    // Callers pass 1, the single key of a large-value box.
    if (box->length() != expectedLength) {
        throw std::logic_error("the box did not load its value");
    }
    whileOpen();
    QCoro::waitFor(box->close());
    return seconds;
}

}  // namespace tavrel::bench
