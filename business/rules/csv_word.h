#pragma once

#include <QStringView>

namespace tavrel {

// A stretch of a text, from `start` to before `end`.
struct TextSpan {
    qsizetype start;
    qsizetype end;

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// What a double-click at the place `at` of a CSV row (as ListToCsv writes it, without its LF)
// selects: a number or a time stamp whole, with its sign and exponent, or a word of any other
// cell, never the comma that ends the cell. The place between a cell's last character and its
// comma belongs to the cell; a comma inside double quotes is part of its cell. Within a cell
// that is no number, the place takes the word (by Unicode's word boundaries) that it lies in or
// ends, else the stretch after it up to the next boundary (white space, a double quote). An
// empty cell gives an empty span at the place. `at` is kept inside the row.
TextSpan csvWordAt(QStringView row, qsizetype at);

}  // namespace tavrel
