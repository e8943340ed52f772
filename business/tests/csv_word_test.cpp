#include "rules/csv_word.h"
#include "qstring_printer.h"

#include <QString>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// A row of every kind of cell: a time stamp, a double, an empty cell, a quoted note with a
// comma, a doubled double quote, a CR and an LF, and a last cell of two words.
const QString row = QStringLiteral("1735689600000,0.14,,\"a, \"\"b\"\"\r\nc\",x y");
// Numbers with a sign or an exponent, which word boundaries would cut, then words with them.
const QString signedRow = QStringLiteral("-0.05,1e+21,-1.5e-7,-Infinity,NaN,-x,1-2");

struct WordCase {
    qsizetype at;
    const char* word;
};

TEST(CsvWordAt, TakesAWordOfTheCellAtThePlaceAndNeverItsComma) {
    const WordCase cases[] = {
        // The time stamp, from its start, its middle and its end before the comma.
        {0, "1735689600000"},
        {5, "1735689600000"},
        {13, "1735689600000"},
        // The decimal point belongs to the number.
        {14, "0.14"},
        {16, "0.14"},
        // The empty cell between two commas.
        {19, ""},
        // In the quoted note: its opening quote; the word after it, also at its end before the
        // comma that the quotes keep in the cell; the space after that comma; the doubled
        // quote; a word after the line break; the closing quote at the end of the cell.
        {20, "\""},
        {21, "a"},
        {22, "a"},
        {23, " "},
        {24, "\""},
        {26, "b"},
        {31, "c"},
        {32, "c"},
        {33, "\""},
        // The last cell's words, and the place at the end of the row.
        {34, "x"},
        {35, "x"},
        {36, "y"},
        {37, "y"},
        // Places outside the row are kept inside it.
        {-4, "1735689600000"},
        {99, "y"},
    };
    for (const WordCase& c : cases) {
        const TextSpan span = csvWordAt(row, c.at);
        EXPECT_EQ(row.mid(span.start, span.end - span.start), QString::fromUtf8(c.word)) << c.at;
    }
    const WordCase signedCases[] = {
        {0, "-0.05"},    {4, "-0.05"},    {7, "1e+21"},      {9, "1e+21"},
        {13, "-1.5e-7"}, {18, "-1.5e-7"}, {21, "-Infinity"}, {31, "NaN"},
        {36, "x"},       {38, "1"},       {40, "2"},
    };
    for (const WordCase& c : signedCases) {
        const TextSpan span = csvWordAt(signedRow, c.at);
        EXPECT_EQ(signedRow.mid(span.start, span.end - span.start), QString::fromUtf8(c.word))
            << c.at;
    }
    EXPECT_EQ(csvWordAt(row, 19), (TextSpan{19, 19}));
    EXPECT_EQ(csvWordAt(QString(), 0), (TextSpan{0, 0}));
}

}  // namespace
}  // namespace tavrel
