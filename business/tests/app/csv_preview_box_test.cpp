// The CSV preview box in an offscreen window, over logs in boxes opened in a fresh folder: its
// rows laid out in a list narrower than they are, selected with the mouse and the keyboard as a
// person does, and copied.

#include "app_boxes_test.h"
#include "pages/settings/csv_preview.h"
#include "pages/settings/csv_row_model.h"

#include "arvex/arvex.h"
#include "page_harness.h"
#include "qstring_printer.h"
#include "records/advice_log_csv_rows.h"
#include "run_task.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tavrel {
namespace {

using arvex::testing::runTask;
using testing::findItem;
using testing::settle;

// Rows wider than the box, a note with a CR and an LF in it.
const QString csv = QStringLiteral(
    "ts,sales,cogs,labor,expense,gm,om,note\n"
    "1735689600000,1000000.0,600000.0,180000.0,80000.0,0.4,0.14,\"2行目\r\nend\"\n"
    "1735689600001,2000000.0,600000.0,180000.0,80000.0,0.7,0.57,\n"
    "1735689600002,3000000.0,600000.0,180000.0,80000.0,0.8,0.71,\n");

class CsvPreviewBoxTest : public testing::AppBoxesTest {
  protected:
    void SetUp() override {
        AppBoxesTest::SetUp();
        const double margins[][2] = {{0.4, 0.14}, {0.7, 0.57}, {0.8, 0.71}};
        for (int log = 0; log < 3; ++log) {
            const std::int64_t ts = 1735689600000 + log;
            const arvex::MapRef stored = arvex::Map::make({{"ts", ts},
                                                           {"sales", 1000000.0 * (log + 1)},
                                                           {"cogs", 600000.0},
                                                           {"labor", 180000.0},
                                                           {"expense", 80000.0},
                                                           {"gm", margins[log][0]},
                                                           {"om", margins[log][1]}});
            if (log == 0) {
                stored->set("note", "2行目\r\nend");
            }
            runTask(logs_->put(QString::number(ts), stored));
        }
        rows_.setRows(AdviceLogCsvRows::ofStoredLogs());
        ASSERT_EQ(rows_.text(), csv);
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_,
                                QUrl(QStringLiteral("qrc:/qt/qml/Tavrel/CsvPreviewBox.qml")));
        box_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("rows"), QVariant::fromValue(&rows_)},
             {QStringLiteral("placeholder"), QStringLiteral("（まだありません）")}})));
        ASSERT_NE(box_, nullptr) << component.errorString().toStdString();
        window_.resize(400, 300);
        box_->setParentItem(window_.contentItem());
        box_->setWidth(300);
        window_.show();
        settle();
        preview_ = qobject_cast<CsvPreview*>(findItem(box_.get(), QStringLiteral("csvPreview")));
        ASSERT_NE(preview_, nullptr);
        view_ = findItem(box_.get(), QStringLiteral("csvPreviewRows"));
        ASSERT_NE(view_, nullptr);
    }

    // The shown item of row `row`.
    QQuickItem* rowItem(int row) const {
        const auto* content = view_->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* item : content->childItems()) {
            if (item->objectName() == QStringLiteral("csvPreviewRow") && item->isVisible() &&
                item->property("index").toInt() == row) {
                return item;
            }
        }
        return nullptr;
    }

    // The window's place of the character `at` of row `row`, at its left edge.
    QPointF placeOf(int row, int at) const {
        QQuickItem* item = rowItem(row);
        EXPECT_NE(item, nullptr) << row;
        if (item == nullptr) {
            return {};
        }
        QRectF cursor;
        QMetaObject::invokeMethod(item, "positionToRectangle", Q_RETURN_ARG(QRectF, cursor),
                                  Q_ARG(int, at));
        return item->mapToScene(QPointF(cursor.x() + 1, cursor.center().y()));
    }

    void mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, window_.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          modifiers);
        QCoreApplication::sendEvent(&window_, &event);
        settle();
    }

    // `count` clicks in a row at `at`, as quick as a person's, the second one a double-click,
    // as the window system reports them.
    void clicks(int count, QPointF at) {
        const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
            QMouseEvent event(type, at, window_.mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&window_, &event);
        };
        for (int click = 1; click <= count; ++click) {
            send(QEvent::MouseButtonPress, Qt::LeftButton);
            if (click == 2) {
                send(QEvent::MouseButtonDblClick, Qt::LeftButton);
            }
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
        settle();
    }

    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, code, modifiers);
            QCoreApplication::sendEvent(&window_, &event);
        }
        settle();
    }

    qint64 offsetOf(int row, int at) const { return rows_.rowStart(row) + at; }

    CsvRowModel rows_;
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> box_;
    CsvPreview* preview_ = nullptr;
    QQuickItem* view_ = nullptr;
};

TEST_F(CsvPreviewBoxTest, DragAcrossRowsSelectsTheCharactersBetweenAndCtrlCCopiesThem) {
    mouse(QEvent::MouseButtonPress, placeOf(1, 5));
    mouse(QEvent::MouseMove, placeOf(2, 3));
    mouse(QEvent::MouseMove, placeOf(3, 4));
    mouse(QEvent::MouseButtonRelease, placeOf(3, 4));
    EXPECT_TRUE(preview_->hasActiveFocus());
    EXPECT_EQ(preview_->selectedText(), csv.mid(offsetOf(1, 5), offsetOf(3, 4) - offsetOf(1, 5)));

    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), preview_->selectedText());

    // Shift with a press moves the end the drag left; the start stays.
    mouse(QEvent::MouseButtonPress, placeOf(0, 2), Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, placeOf(0, 2), Qt::ShiftModifier);
    EXPECT_EQ(preview_->selectionStart(), offsetOf(0, 2));
    EXPECT_EQ(preview_->selectionEnd(), offsetOf(1, 5));
}

TEST_F(CsvPreviewBoxTest, KeysSelectAllOrRowByRowAndScrollSideways) {
    preview_->forceActiveFocus();
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(preview_->selectedText(), csv);

    // A press puts the cursor back; Shift and Down take whole rows from there.
    mouse(QEvent::MouseButtonPress, placeOf(0, 0));
    mouse(QEvent::MouseButtonRelease, placeOf(0, 0));
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(preview_->selectedText(), csv.left(offsetOf(2, 0)));
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(preview_->selectedText(), csv.left(offsetOf(1, 0)));

    // The rows are wider than the box: Right scrolls them sideways, Left back.
    ASSERT_GT(view_->property("contentWidth").toReal(), view_->width());
    key(Qt::Key_Right);
    EXPECT_GT(view_->property("contentX").toReal(), 0);
    key(Qt::Key_Left);
    EXPECT_EQ(view_->property("contentX").toReal(), 0);
}

TEST_F(CsvPreviewBoxTest, PlaceholderShowsOnlyWithoutRowsInABoxOfAtLeast120Pixels) {
    const QQuickItem* placeholder = findItem(box_.get(), QStringLiteral("csvPreviewPlaceholder"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_GE(box_->height(), 120);

    rows_.setRows(AdviceLogCsvRows());
    settle();
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(box_->height(), 120);
    EXPECT_EQ(placeholder->property("text").toString(), QStringLiteral("（まだありません）"));
}

// A double-click takes the word of the cell under it, a triple-click the whole row; a press
// afterwards places the cursor again.
TEST_F(CsvPreviewBoxTest, DoubleClickSelectsACellsWordAndTripleClickItsRow) {
    // Inside "1000000.0" of the first log, and inside the "end" of its note.
    clicks(2, placeOf(1, 17));
    EXPECT_EQ(preview_->selectedText(), QStringLiteral("1000000.0"));
    clicks(2, placeOf(1, 66));
    EXPECT_EQ(preview_->selectedText(), QStringLiteral("end"));
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("end"));

    clicks(3, placeOf(2, 3));
    EXPECT_EQ(preview_->selectedText(), csv.mid(offsetOf(2, 0), offsetOf(3, 0) - offsetOf(2, 0)));

    clicks(1, placeOf(2, 3));
    EXPECT_EQ(preview_->selectedText(), QString());
    EXPECT_EQ(preview_->selectionStart(), offsetOf(2, 3));
}

// Thousands of logs: the rows made are the ones laid out, a screen or so, also after a scroll to
// the end.
TEST_F(CsvPreviewBoxTest, MakesOnlyTheRowsInView) {
    std::vector<std::pair<arvex::Key, arvex::Value>> many;
    for (int log = 0; log < 5000; ++log) {
        many.emplace_back(QStringLiteral("z%1").arg(log, 5, 10, QLatin1Char('0')),
                          arvex::Map::make({{"ts", log}, {"sales", 0.5 * log}}));
    }
    runTask(logs_->putAll(std::move(many)));
    rows_.setRows(AdviceLogCsvRows::ofStoredLogs());
    settle();
    ASSERT_EQ(view_->property("count").toInt(), 5004);
    EXPECT_GT(rows_.madeRows(), 5);
    EXPECT_LT(rows_.madeRows(), 60);

    preview_->forceActiveFocus();
    key(Qt::Key_End);
    EXPECT_NE(rowItem(5003), nullptr);
    EXPECT_LT(rows_.madeRows(), 120);
}

}  // namespace
}  // namespace tavrel
