#include "desktop/uncaught_error.h"
#include "desktop/running_engine.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct Logged {
    QtMsgType type;
    QString text;
    // The line as Qt's default handler writes it to the standard error stream.
    QString line;
};

std::vector<Logged>* logged = nullptr;

void keep(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    logged->push_back({type, text, qFormatLogMessage(type, context, text)});
}

// An uncaught error is a critical message of Qt's logging, so that it reaches whatever the
// process logs to (the console, or the journal when a launcher started the app), on a line of
// its own that begins with "Unhandled exception: ", with no category name before it.
TEST(UncaughtErrorTest, ErrorIsACriticalMessageOnALineThatBeginsWithUnhandledException) {
    ASSERT_EQ(desktop::RunningEngine::current(), nullptr);
    std::vector<Logged> messages;
    logged = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(keep);
    desktop::reportUncaughtError(std::make_exception_ptr(std::runtime_error("The box is gone.")));
    desktop::reportUncaughtError(std::make_exception_ptr(42));
    qInstallMessageHandler(previous);
    logged = nullptr;

    ASSERT_EQ(messages.size(), 2u);
    for (const Logged& message : messages) {
        EXPECT_EQ(message.type, QtCriticalMsg);
        EXPECT_EQ(message.line, message.text);
    }
    EXPECT_EQ(messages[0].text, QStringLiteral("Unhandled exception: The box is gone."));
    EXPECT_EQ(messages[1].text,
              QStringLiteral("Unhandled exception: an exception that is no std::exception"));
}

}  // namespace
