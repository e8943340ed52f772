/*
 * Holds the home page's four amounts and its tone, derives the figure texts and the advice from
 * them on every read, and saves them as a log. The text fields reach the amounts only through
 * _apply, which emits amountsChanged. The constructor chains amountsChanged and toneChanged to
 * adviceChanged, so the advice refreshes after either. The KPI map is computed anew on each getter
 * call and never cached.
 */
#include "pages/home/kurvo_home_page_state.h"

#include "pages/common/system_clock.h"
#include "pages/common/unawaited.h"
#include "records/advice_log_save.h"
#include "rules/advice_engine.h"
#include "rules/amount_text.h"
#include "rules/fixed_point.h"
#include "rules/kpi.h"

#include <QPointer>

#include <stdexcept>
#include <string>

namespace tavrel {

KurvoHomePageState::KurvoHomePageState(QObject* parent)
    : QObject(parent),
      salesCtrl_(new TextController(fixedPoint(sales_, 0), this)),
      cogsCtrl_(new TextController(fixedPoint(cogs_, 0), this)),
      laborCtrl_(new TextController(fixedPoint(labor_, 0), this)),
      expenseCtrl_(new TextController(fixedPoint(expense_, 0), this)),
      clock_(systemMicroseconds) {
    connect(this, &KurvoHomePageState::amountsChanged, this, &KurvoHomePageState::adviceChanged);
    connect(this, &KurvoHomePageState::toneChanged, this, &KurvoHomePageState::adviceChanged);
}

void KurvoHomePageState::setToneIndex(int index) {
    // Only the three tones, 0 to 2, are valid; any other index throws before the state changes.
    if (index < 0 || index > 2) {
        throw std::invalid_argument("No coaching tone has the index " + std::to_string(index));
    }
    const auto tone = static_cast<CoachTone>(index);
    // The same tone again emits nothing, so the advice is not rebuilt.
    if (tone != tone_) {
        tone_ = tone;
        emit toneChanged();
    }
}

QString KurvoHomePageState::salesText() const {
    return yen(sales_);
}

QString KurvoHomePageState::grossProfitText() const {
    return yen(_kpi().at(u"gp"));
}

QString KurvoHomePageState::operatingProfitText() const {
    return yen(_kpi().at(u"op"));
}

QString KurvoHomePageState::operatingMarginText() const {
    return pct(_kpi().at(u"om"));
}

KpiMap KurvoHomePageState::_kpi() const {
    return computeKpi(AdviceInput{sales_, cogs_, labor_, expense_});
}

QString KurvoHomePageState::_advice() const {
    return AdviceEngine::generate(_kpi(), tone_);
}

void KurvoHomePageState::_apply() {
    // All four fields are read before a single amountsChanged, so listeners never see a mix of old
    // and new amounts.
    sales_ = acceptAmount(parseYen(salesCtrl_->text(), sales_));
    cogs_ = acceptAmount(parseYen(cogsCtrl_->text(), cogs_));
    labor_ = acceptAmount(parseYen(laborCtrl_->text(), labor_));
    expense_ = acceptAmount(parseYen(expenseCtrl_->text(), expense_));
    emit amountsChanged();
}

void KurvoHomePageState::save() {
    runUnawaited(_saveToArvex());
}

QCoro::Task<> KurvoHomePageState::_saveToArvex() {
    // The time stamp and the AdviceInput argument are both taken before the first suspension, so
    // edits made during the save cannot change the log.
    const std::int64_t ts = millisecondsOf(clock_());
    // If the page is destroyed during the wait, the guard turns null, and the message is skipped
    // instead of being emitted on a freed object.
    const QPointer<KurvoHomePageState> self(this);
    co_await saveAdviceLog(ts, tone_, AdviceInput{sales_, cogs_, labor_, expense_});
    if (self) {
        emit self->snackBarMessage(QStringLiteral("Arvex（adviceLogs）に保存しました。"));
    }
}

}  // namespace tavrel
