#pragma once

#include <QString>

#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class DecimalFormat;
U_NAMESPACE_END

namespace tavrel {

// The number format "0.0%" in the locale en_US: 0.35 gives "35.0%", -0.05 gives "-5.0%".
class PctFormat {
  public:
    PctFormat();
    ~PctFormat();
    PctFormat(const PctFormat&) = delete;
    PctFormat& operator=(const PctFormat&) = delete;

    QString format(double fraction) const;

  private:
    std::unique_ptr<icu::DecimalFormat> format_;
};

}  // namespace tavrel
