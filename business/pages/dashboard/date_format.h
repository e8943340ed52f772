#pragma once

#include <QString>

#include <unicode/uversion.h>

#include <cstdint>
#include <memory>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace tavrel {

// The date format "MM/dd" in the locale en_US, of the local date in the time zone that the
// process had when the format was made: 7 March gives "03/07".
class DateFormat {
  public:
    DateFormat();
    ~DateFormat();
    DateFormat(const DateFormat&) = delete;
    DateFormat& operator=(const DateFormat&) = delete;

    QString format(std::int64_t millisecondsSinceEpoch) const;

  private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

}  // namespace tavrel
