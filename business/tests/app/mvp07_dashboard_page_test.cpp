// The dashboard page's chart in an offscreen window, over logs in boxes opened in a fresh
// folder: what the page hands to the chart library, and the tooltip of a hovered line.

#include "app_boxes_test.h"
#include "page_harness.h"

#include "arvex/arvex.h"
#include "qstring_printer.h"
#include "run_task.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace tavrel {
namespace {

using arvex::testing::runTask;
using testing::findItem;

constexpr std::int64_t day = 86400000;

// Lets the window lay out and draw.
void settle() {
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

class Mvp07DashboardPageTest : public testing::AppBoxesTest {
  protected:
    void SetUp() override {
        AppBoxesTest::SetUp();
        for (const auto& [daysAgo, gm] : {std::pair{3, 0.30}, {2, 0.36}, {1, 0.45}}) {
            const std::int64_t ts = now_ - daysAgo * day;
            runTask(logs_->put(QString::number(ts),
                               arvex::Map::make({{"ts", ts}, {"gm", gm}, {"om", 0.1}})));
        }
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_,
                                QUrl(QStringLiteral("qrc:/qt/qml/Tavrel/Mvp07DashboardPage.qml")));
        page_.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(page_, nullptr) << component.errorString().toStdString();
        window_.resize(800, 600);
        page_->setParentItem(window_.contentItem());
        page_->setSize(QSizeF(800, 600));
        window_.show();
        settle();
        chart_ = findItem(page_.get(), QStringLiteral("trendChart"));
        ASSERT_NE(chart_, nullptr);
    }

    QXYSeries* line(int index) const {
        QAbstractSeries* series = nullptr;
        QMetaObject::invokeMethod(chart_, "series", Q_RETURN_ARG(QAbstractSeries*, series),
                                  Q_ARG(int, index));
        return qobject_cast<QXYSeries*>(series);
    }

    // Moves the mouse, with no button down, onto the chart's place of `value` on `series`.
    void hover(QXYSeries* series, QPointF value) {
        QPointF position;
        QMetaObject::invokeMethod(chart_, "mapToPosition", Q_RETURN_ARG(QPointF, position),
                                  Q_ARG(QPointF, value), Q_ARG(QAbstractSeries*, series));
        // The mouse comes from above, so that the chart sees it enter first.
        const QPointF scene = chart_->mapToScene(position);
        for (const QPointF at : {scene - QPointF(0, 40), scene}) {
            QMouseEvent move(QEvent::MouseMove, at, window_.mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&window_, &move);
            settle();
        }
    }

    const std::int64_t now_ = QDateTime::currentMSecsSinceEpoch();
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> page_;
    QQuickItem* chart_ = nullptr;
};

TEST_F(Mvp07DashboardPageTest, ChartGetsTheSmoothedSeriesAndDashedTargetsInThemeColours) {
    const double first = static_cast<double>(now_ - 3 * day);
    const double last = static_cast<double>(now_ - day);
    ASSERT_NE(line(3), nullptr);

    ASSERT_EQ(line(0)->count(), 3);
    EXPECT_NEAR(line(0)->at(2).y(), 0.37, 1e-12);
    EXPECT_EQ(line(0)->at(2).x(), last);
    EXPECT_EQ(line(1)->count(), 3);
    EXPECT_EQ(line(2)->points(), (QList<QPointF>{{first, 0.35}, {last, 0.35}}));
    EXPECT_EQ(line(3)->points(), (QList<QPointF>{{first, 0.10}, {last, 0.10}}));
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const QPen pen = line(index)->pen();
        EXPECT_DOUBLE_EQ(pen.widthF(), index < 2 ? 2.5 : 1.2);
        EXPECT_EQ(pen.style(), index < 2 ? Qt::SolidLine : Qt::CustomDashLine);
        EXPECT_FALSE(line(index)->pointsVisible());
    }
    // The pens kept the colours the theme gave, which tell the lines apart.
    EXPECT_NE(line(0)->pen().color(), line(1)->pen().color());
    EXPECT_NE(line(2)->pen().color(), line(3)->pen().color());

    const auto* x = qobject_cast<QValueAxis*>(line(0)->attachedAxes().value(0));
    const auto* y = qobject_cast<QValueAxis*>(line(0)->attachedAxes().value(1));
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->min(), first);
    EXPECT_EQ(x->max(), last);
    EXPECT_EQ(x->tickCount(), 7);
    EXPECT_EQ(y->min(), 0);
    EXPECT_EQ(y->max(), 0.6);
    EXPECT_EQ(y->tickCount(), 7);
    EXPECT_DOUBLE_EQ(x->gridLinePen().widthF(), 0.5);
}

TEST_F(Mvp07DashboardPageTest, HoveringALineShowsTheDateAndValueOfItsNearestPoint) {
    QQuickItem* tip = findItem(page_.get(), QStringLiteral("chartTooltip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->isVisible());

    // A little right of the middle log, on the gross-margin line.
    ASSERT_EQ(line(0)->count(), 3);
    const QPointF middle = line(0)->at(1);
    hover(line(0), middle + QPointF(day / 20.0, 0));

    ASSERT_TRUE(tip->isVisible());
    const QString date = QDateTime::fromMSecsSinceEpoch(now_ - 2 * day).toString("MM/dd");
    EXPECT_EQ(tip->childItems().value(0)->property("text").toString(), date + "\n33.0%");
}

// A stored log of another shape stops the reload at creation and at a chip tap. The error
// reaches the toolkit's handler of uncaught errors, and the page goes on.
using Mvp07DashboardPageErrorTest = testing::AppBoxesTest;

TEST_F(Mvp07DashboardPageErrorTest, ReloadErrorGoesToTheToolkitAndThePageGoesOn) {
    runTask(logs_->put(QStringLiteral("broken"), "not a log"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    ::testing::internal::CaptureStderr();
    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Tavrel/Mvp07DashboardPage.qml")));
    const std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.create()));
    const std::string atCreation = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(page, nullptr) << component.errorString().toStdString();
    EXPECT_NE(atCreation.find("Unhandled exception: An advice log is neither a map nor null"),
              std::string::npos)
        << atCreation;

    QQuickItem* chip = findItem(page.get(), QStringLiteral("chip7d"));
    ASSERT_NE(chip, nullptr);
    ::testing::internal::CaptureStderr();
    QMetaObject::invokeMethod(chip, "clicked");
    const std::string atTap = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(atTap.find("Unhandled exception"), std::string::npos) << atTap;

    const std::int64_t ts = QDateTime::currentMSecsSinceEpoch() - day;
    runTask(logs_->put(QStringLiteral("broken"),
                       arvex::Map::make({{"ts", ts}, {"gm", 0.3}, {"om", 0.1}})));
    QMetaObject::invokeMethod(chip, "clicked");
    const auto* state = page->property("state").value<QObject*>();
    EXPECT_EQ(state->property("days").toInt(), 7);
    EXPECT_TRUE(state->property("hasData").toBool());
}

}  // namespace
}  // namespace tavrel
