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
// selects: a word of the cell there, so that a number, a time stamp or a word of a note is taken
// whole while the comma that ends the cell is not. The place between a cell's last character and
// its comma belongs to the cell; a comma inside double quotes is part of its cell. Within the
// cell, the place takes the word (by Unicode's word boundaries) that it lies in or ends, else the
// stretch after it up to the next boundary (white space, a double quote). An empty cell gives an
// empty span at the place. `at` is kept inside the row.
TextSpan csvWordAt(QStringView row, qsizetype at);

}  // namespace tavrel
