/*
 * Collects, for the dashboard, the time and the raw margin values of each advice log saved after a
 * given moment. savedAfter reads every log's "ts", "gm" and "om" through one field reader, checks
 * only "ts" there, keeps the logs later than the cutoff and sorts them by time. The margins stay
 * as stored values until grossMargin or operatingMargin converts them, so a margin of the wrong
 * kind throws only when that log's margin is read.
 */
#include "records/logged_margins.h"

#include "records/advice_log.h"
#include "records/app_boxes.h"
#include "records/stored_number.h"
#include "records/text_keyed_map.h"
#include "records/type_error.h"

#include "arvex/box.h"
#include "arvex/value.h"

#include <algorithm>
#include <memory>
#include <string>

namespace tavrel {
namespace {

// The names used in errors about a log's margins, such as An advice log's "gm".
const std::string grossMarginName = std::string(adviceLogName) + "'s \"gm\"";
const std::string operatingMarginName = std::string(adviceLogName) + "'s \"om\"";

}  // namespace

// The margins are read only when asked for, so that a margin of another kind stops the reader at
// that log, after the logs before it.
struct LoggedMargins::Log {
    std::int64_t ts;
    arvex::Value gm;
    arvex::Value om;
};

LoggedMargins::LoggedMargins() = default;
LoggedMargins::LoggedMargins(LoggedMargins&&) noexcept = default;
LoggedMargins& LoggedMargins::operator=(LoggedMargins&&) noexcept = default;
LoggedMargins::~LoggedMargins() = default;

LoggedMargins LoggedMargins::savedAfter(std::int64_t afterMilliseconds) {
    const std::shared_ptr<arvex::Box> box = adviceLogsBox();
    LoggedMargins margins;
    margins.logs_.reserve(box->length());
    TextKeyedFieldReader fields({"ts", "gm", "om"}, adviceLogName);
    for (const arvex::Value& log : box->values()) {
        const std::vector<const arvex::Value*>& read = fields.read(log);
        // A missing or null "ts" counts as 0, so such a log passes only a negative cutoff.
        std::int64_t ts = 0;
        if (const arvex::Value* stored = read[0]; stored != nullptr && !stored->isNull()) {
            if (!stored->holds<std::int64_t>()) {
                throw TypeError(std::string(adviceLogName) +
                                "'s \"ts\" is not an integer: " + stored->toString().toStdString());
            }
            ts = stored->asInt();
        }
        if (ts > afterMilliseconds) {
            // A missing field is kept as a null value, which the margin readers turn into 0.
            const auto valueOf = [](const arvex::Value* field) {
                return field != nullptr ? *field : arvex::Value();
            };
            margins.logs_.push_back(Log{ts, valueOf(read[1]), valueOf(read[2])});
        }
    }
    // std::sort is not stable, so logs of the same time keep no set order.
    std::sort(margins.logs_.begin(), margins.logs_.end(),
              [](const Log& a, const Log& b) { return a.ts < b.ts; });
    return margins;
}

std::size_t LoggedMargins::size() const {
    return logs_.size();
}

std::int64_t LoggedMargins::ts(std::size_t index) const {
    return logs_.at(index).ts;
}

double LoggedMargins::grossMargin(std::size_t index) const {
    return storedNumberOr(&logs_.at(index).gm, 0, grossMarginName.c_str());
}

double LoggedMargins::operatingMargin(std::size_t index) const {
    return storedNumberOr(&logs_.at(index).om, 0, operatingMarginName.c_str());
}

}  // namespace tavrel
