#pragma once

#include "pages/common/text_controller.h"

#include "arvex/value.h"

#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace tavrel::testing {

// The keys of a stored map, in their stored order.
inline std::vector<QString> keysOf(const arvex::MapRef& map) {
    std::vector<QString> keys;
    for (const auto& [key, value] : *map) {
        keys.push_back(key.asString());
    }
    return keys;
}

// Puts `text`, in UTF-8, into a field as typing does.
inline void type(TextController* field, const char* text) {
    field->setText(QString::fromUtf8(text));
}

// The texts of the snack-bar messages that `spy` caught, in order.
inline std::vector<QString> textsOf(const QSignalSpy& spy) {
    std::vector<QString> texts;
    for (const QList<QVariant>& arguments : spy) {
        texts.push_back(arguments.value(0).toString());
    }
    return texts;
}

// Runs the event loop until `done` holds, as a button's handler that nobody awaits goes on
// there; whether it came. The bound only guards against work that never ends: a PIN record
// takes a while under the sanitizers.
inline bool runEventsUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 120000);
}

// What the toolkit's handler of uncaught errors reports while this lives: the errors of the
// handlers that nobody awaits. Other messages pass on.
class ReportedErrors {
  public:
    ReportedErrors() : previous_(qInstallMessageHandler(&ReportedErrors::handle)) {
        current_ = this;
    }
    ~ReportedErrors() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    ReportedErrors(const ReportedErrors&) = delete;
    ReportedErrors& operator=(const ReportedErrors&) = delete;

    // Each error's text, after "Unhandled exception: ".
    const QStringList& texts() const { return texts_; }
    qsizetype count() const { return texts_.size(); }

  private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        static const QString prefix = QStringLiteral("Unhandled exception: ");
        if (type == QtCriticalMsg && text.startsWith(prefix)) {
            current_->texts_.append(text.mid(prefix.size()));
        } else {
            current_->previous_(type, context, text);
        }
    }

    inline static ReportedErrors* current_ = nullptr;
    QtMessageHandler previous_;
    QStringList texts_;
};

}  // namespace tavrel::testing
