// The home page's layout in an offscreen window: the grid of figure cards and the advice text.

#include "page_harness.h"
#include "pages/home/kurvo_home_page_state.h"

#include "qstring_printer.h"

#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

using testing::findItem;
using testing::settle;

// Each test loads the page from the resource system, sets it to 1280×720 in a shown window, and
// takes the state object that the page exposes as its `state` property.
class KurvoHomePageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_,
                                QUrl(QStringLiteral("qrc:/qt/qml/Tavrel/KurvoHomePage.qml")));
        // create() gives null when the QML fails, and the assert then prints the component's
        // errors.
        page_.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(page_, nullptr) << component.errorString().toStdString();
        window_.resize(1280, 720);
        page_->setParentItem(window_.contentItem());
        page_->setSize(QSizeF(1280, 720));
        window_.show();
        settle();
        // The test drives this object directly, as the page's own fields would.
        state_ = page_->property("state").value<KurvoHomePageState*>();
        ASSERT_NE(state_, nullptr);
    }

    double widthOf(const char* name) const {
        const QQuickItem* item = findItem(page_.get(), QString::fromUtf8(name));
        EXPECT_NE(item, nullptr) << name;
        // Returning -1 for a missing item makes the width checks fail after the null report,
        // instead of crashing.
        return item == nullptr ? -1 : item->width();
    }

    QQmlEngine engine_;
    QQuickWindow window_;
    // Declared after `window_`, so the page is destroyed while its window still exists.
    std::unique_ptr<QQuickItem> page_;
    KurvoHomePageState* state_ = nullptr;
};

TEST_F(KurvoHomePageTest, FigureCardColumnsShareTheWidthEquallyWhateverTheyShow) {
    const auto expectEqualColumns = [this] {
        const double left = widthOf("salesCard");
        // More than 500 pixels each means at most two cards fit across the 1280-pixel page, so the
        // four cards form two columns.
        EXPECT_GT(left, 500);
        EXPECT_EQ(widthOf("grossProfitCard"), left);
        EXPECT_EQ(widthOf("operatingProfitCard"), left);
        EXPECT_EQ(widthOf("operatingMarginCard"), left);
    };
    {
        SCOPED_TRACE("start values");
        expectEqualColumns();
    }
    // A large loss: long texts in the right column's gross profit, none in the left one.
    state_->salesCtrl()->setText(QStringLiteral("1"));
    state_->cogsCtrl()->setText(QStringLiteral("99999999999"));
    state_->apply();
    settle();
    // Sales 1 − cogs 99,999,999,999 = −99,999,999,998, which makes a long gross-profit text in one
    // column only.
    ASSERT_EQ(state_->grossProfitText(), QStringLiteral("¥-99,999,999,998"));
    {
        SCOPED_TRACE("after a large loss");
        expectEqualColumns();
    }
}

TEST_F(KurvoHomePageTest, AdviceIsFourteenPixelsHigh) {
    const QQuickItem* advice = findItem(page_.get(), QStringLiteral("adviceText"));
    ASSERT_NE(advice, nullptr);
    EXPECT_EQ(advice->property("font").value<QFont>().pixelSize(), 14);
}

}  // namespace
}  // namespace tavrel
