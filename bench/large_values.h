#pragma once

// The large values of the memory benchmarks: a byte, an integer and a double list and a text of
// tens of megabytes, each alone in its box under the key "value", built as a program builds
// them. The same kind and size give the same value.

#include "arvex/key.h"
#include "arvex/value.h"

#include <QString>

#include <cstddef>
#include <functional>

namespace tavrel::bench {

struct LargeValueKind {
    // "byte-list", "integer-list", "double-list", "text": on a child's command line.
    const char* name;
    // The bytes of one element in the box file: of a list element, or of the text's repeated
    // sentence.
    std::size_t elementBytes;
    // `count` elements. A list's are appended one at a time after one `reserve`: bytes,
    // integers within the float64's exact range, or doubles, drawn from a fixed sequence. A
    // text repeats a sentence of the app's advice `count` times.
    arvex::Value (*build)(std::size_t count);
};

// In the table's order.
extern const LargeValueKind kLargeValueKinds[4];

// Throws std::invalid_argument for a name that is none of kLargeValueKinds.
const LargeValueKind& largeValueKindNamed(const QString& name);

inline const arvex::Key kLargeValueKey = arvex::Key("value");

// Seconds for building the value (`build` of the kind) and putting it into the empty box in
// `directory`, the put awaited.
double timeArvexLargeValuePut(const QString& directory, const LargeValueKind& kind,
                              std::size_t count);

// Seconds for opening the box in `directory` and reading its value as a program reads it: a
// text as its QString. `expectedLength` is checked. `whileOpen` runs after the timed part,
// before the box is closed.
double timeArvexLargeValueOpen(const QString& directory, std::size_t expectedLength,
                               const std::function<void()>& whileOpen);

}  // namespace tavrel::bench
