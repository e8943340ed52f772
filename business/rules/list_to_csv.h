#pragma once

#include <QString>

#include <vector>

namespace tavrel {

// Turns rows of cell texts into CSV text: cells joined by ",", every row ended by LF (the last
// one too), a cell with a comma, a double quote, LF or CR wrapped in double quotes with its
// double quotes doubled. Rows may differ in length; no rows give the empty text.
class ListToCsv {
  public:
    QString convert(const std::vector<std::vector<QString>>& rows) const;
    // Appends one row as `convert` writes it, for text made a row at a time.
    void appendRow(QString& csv, const std::vector<QString>& row) const;

  private:
    static QString _escape(const QString& cell);
};

}  // namespace tavrel
