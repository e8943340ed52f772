#pragma once

// A fresh engine entry object per test, initialised on a temporary box directory.

#include "arvex/arvex.h"
#include "arvex/box.h"
#include "box/box_base_impl.h"
#include "support/run_task.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace arvex::testing {

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() { engine->init(dir.path()); }

    std::shared_ptr<Box> open(const QString& name) { return runTask(engine->openBox(name)); }

    // A restart: the box is closed and a new engine opens it from its file.
    std::shared_ptr<Box> reopen(const std::shared_ptr<Box>& box) {
        const QString name = box->name();
        runTask(box->close());
        engine = std::make_unique<ArvexImpl>();
        engine->init(dir.path());
        return open(name);
    }

    QString boxFile(const QString& name) const { return dir.filePath(name + ".arvex"); }
    QString lockFile(const QString& name) const { return dir.filePath(name + ".lock"); }

    static QByteArray content(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
    static qint64 size(const QString& path) { return QFileInfo(path).size(); }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The internal side of a box that the engine opened.
    static const BoxBaseImpl& internals(const std::shared_ptr<Box>& box) {
        return dynamic_cast<const BoxBaseImpl&>(*box);
    }

    // Runs the event loop until `done` holds, for work that nobody awaits; gives up after a
    // generous while, leaving the caller's expectation to fail.
    static bool runUntil(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(30'000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return done();
    }

    QTemporaryDir dir;
    std::unique_ptr<ArvexImpl> engine = std::make_unique<ArvexImpl>();
};

}  // namespace arvex::testing
