// The root view's named routes, on its own navigator, without a window.

#include "app_boxes_test.h"
#include "arvex/arvex.h"
#include "qstring_printer.h"
#include "run_task.h"
#include "test_engine.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

using arvex::testing::runTask;

// AppBoxesTest::SetUp runs first, before the app's QML is created. app_ is declared after engine_,
// so it is destroyed before the engine that created it.
class TavrelAppRoutesTest : public testing::AppBoxesTest {
  protected:
    void SetUp() override {
        AppBoxesTest::SetUp();
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine_, &QQmlEngine::warnings, &engine_,
                         [this](const QList<QQmlError>& errors) {
                             for (const QQmlError& error : errors) {
                                 // The test engine's assets folder has no icon font and no
                                 // splash image; only the script errors count here.
                                 if (error.description().startsWith(QStringLiteral("Error:"))) {
                                     scriptErrors_.append(error.toString());
                                 }
                             }
                         });
        // TavrelApp.qml is loaded from the resources, and app_ takes ownership of its root item.
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/qt/qml/Tavrel/TavrelApp.qml")));
        app_.reset(qobject_cast<QQuickItem*>(component.create()));
        // A failed ASSERT ends SetUp early, and the test body is then not run.
        ASSERT_NE(app_, nullptr) << component.errorString().toStdString();
        // The navigator is found among the app's children by its objectName.
        navigator_ = app_->findChild<QQuickItem*>(QStringLiteral("navigator"));
        ASSERT_NE(navigator_, nullptr);
    }

    // What pushNamed gives back for `name`: the page pushed, or nothing.
    QQuickItem* pushNamed(const QString& name) {
        QVariant page;
        QMetaObject::invokeMethod(navigator_, "pushNamed", Q_RETURN_ARG(QVariant, page),
                                  Q_ARG(QVariant, name));
        // When nothing was pushed, the returned QVariant holds no item and this yields null.
        return qvariant_cast<QQuickItem*>(page);
    }
    int depth() const { return navigator_->property("depth").toInt(); }

    desktop::testing::TestEngine toolkit_;
    QQmlEngine engine_;
    QStringList scriptErrors_;
    std::unique_ptr<QQuickItem> app_;
    QQuickItem* navigator_ = nullptr;
};

TEST_F(TavrelAppRoutesTest, CloudSyncRouteMakesAFreshPageEachTime) {
    const QQuickItem* first = pushNamed(QStringLiteral("/cloud-sync"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("mvp05CloudSyncPage"));
    const QQuickItem* second = pushNamed(QStringLiteral("/cloud-sync"));

    EXPECT_NE(second, first);
    // Three pages: the initial one plus the two pushes.
    EXPECT_EQ(depth(), 3);
    EXPECT_TRUE(scriptErrors_.isEmpty()) << scriptErrors_.join('\n').toStdString();
}

TEST_F(TavrelAppRoutesTest, UnknownRouteIsAnErrorAndPushesNothing) {
    EXPECT_EQ(pushNamed(QStringLiteral("/nowhere")), nullptr);
    // A name that every JavaScript object has as a member is still unknown and pushes nothing.
    EXPECT_EQ(pushNamed(QStringLiteral("toString")), nullptr);

    EXPECT_EQ(depth(), 1);
    // Exactly two script errors, one for each failed push.
    ASSERT_EQ(scriptErrors_.size(), 2) << scriptErrors_.join('\n').toStdString();
    EXPECT_TRUE(scriptErrors_.at(0).contains(QStringLiteral("No route is named /nowhere")))
        << scriptErrors_.at(0).toStdString();
}

}  // namespace
}  // namespace tavrel
