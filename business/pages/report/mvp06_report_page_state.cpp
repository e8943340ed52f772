#include "pages/report/mvp06_report_page_state.h"

#include "pages/common/unawaited.h"

#include <QPointer>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace tavrel {
namespace {

constexpr std::chrono::milliseconds fakeWork(600);

}  // namespace

Mvp06ReportPageState::Mvp06ReportPageState(QObject* parent) : QObject(parent) {}

void Mvp06ReportPageState::fake(const QString& label) {
    runUnawaited(_fake(label));
}

QCoro::Task<> Mvp06ReportPageState::_fake(QString label) {
    const QPointer<Mvp06ReportPageState> self(this);
    setBusy(true);
    co_await QCoro::sleepFor(fakeWork);
    // The page may have been left during the wait, which takes this state with it.
    if (!self) {
        co_return;
    }
    self->setBusy(false);
    emit self->snackBarMessage(label + QStringLiteral(": not implemented (stub)."));
}

void Mvp06ReportPageState::setBusy(bool busy) {
    if (busy != busy_) {
        busy_ = busy;
        emit busyChanged();
    }
}

}  // namespace tavrel
