#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <memory>

namespace tavrel::testing {

// The first item named `name` in the item tree of `item`, `item` itself included, or null.
QQuickItem* findItem(QQuickItem* item, const QString& name);

// Runs the event loop for a moment, so that a window lays out and draws.
void settle();

// One page of the app's QML module on a navigator of its own, without a window. The navigator's
// messenger keeps the messages that it is given, and pages open and close without transitions.
class PageHarness {
  public:
    // `page`: the QML type of the page, as the module names it ("Mvp06ReportPage").
    explicit PageHarness(const QString& page);
    ~PageHarness();

    // Pushes a fresh page and returns it.
    QQuickItem* open();
    // Pops the top page, which the navigator then destroys.
    void leave();
    // The item named `name` on the top page. REQUIRES: there is one, else std::runtime_error.
    QQuickItem* item(const QString& name) const;
    // Whether the top page has an item named `name`.
    bool has(const QString& name) const;
    // Presses the item `name` of the top page as its onClicked handler sees it.
    void click(const QString& name) const;
    // What the messenger was given, in order.
    QStringList messages() const;

  private:
    QQuickItem* top() const;

    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> navigator_;
};

}  // namespace tavrel::testing
