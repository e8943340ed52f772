/*
 * Holds the home page's four amounts, its coaching tone and one text controller per amount. _apply
 * parses the controllers' texts into the amounts. The KPIs and the advice are computed anew from
 * the amounts on every read rather than stored. Any amount or tone change also emits
 * adviceChanged. save starts an unawaited write of one advice log and of the updated "app"
 * settings entry, then shows a snack-bar message if the page still exists.
 */
#include "app/home/kurvo_home_page_state.h"

#include "app/home/settings_entry.h"
#include "app/shell/system_clock.h"
#include "app/shell/unawaited.h"
#include "rules/advice_engine.h"
#include "rules/amount_text.h"
#include "rules/fixed_point.h"
#include "rules/kpi.h"

#include "arvex/arvex.h"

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
    if (index < 0 || index > 2) {
        throw std::invalid_argument("No coaching tone has the index " + std::to_string(index));
    }
    // Setting the tone it already has emits nothing.
    const auto tone = static_cast<CoachTone>(index);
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
    const std::shared_ptr<arvex::Box> logs = arvex::Arvex().box(QStringLiteral("adviceLogs"));
    const std::shared_ptr<arvex::Box> prefs = arvex::Arvex().box(QStringLiteral("prefs"));
    // The time stamp is taken once, in milliseconds. It feeds "ts", "updatedAt", the key and the
    // settings entry, so all four agree.
    const std::int64_t ts = millisecondsOf(clock_());
    const KpiMap kpi = _kpi();
    const double om = kpi.at(u"om");
    const QString tone = coachToneName(tone_);
    const arvex::MapRef log = arvex::Map::make({
        {"ts", ts},
        {"tone", tone},
        {"sales", sales_},
        {"cogs", cogs_},
        {"labor", labor_},
        {"expense", expense_},
        {"gp", kpi.at(u"gp")},
        {"op", kpi.at(u"op")},
        {"gm", kpi.at(u"gm")},
        {"om", om},
        {"score", om * 100},
        {"advice", AdviceEngine::generate(kpi, tone_)},
        {"updatedAt", ts},
    });
    // The key is the time stamp, an underscore and the tone name. For example, ts 1700000000000
    // gives "1700000000000_" followed by that name.
    const QString key = QString::number(ts) + QLatin1Char('_') + tone;
    // The QPointer turns null if the page state is destroyed during an await, so the message is
    // emitted only to an object that still exists.
    const QPointer<KurvoHomePageState> self(this);

    co_await logs->put(key, log);
    // The entry is read only after the log write has finished. settingsEntryAfterSave keeps what
    // the settings page stored and adds only missing defaults and "updatedAt".
    co_await prefs->put("app", settingsEntryAfterSave(prefs->get("app"), ts));
    if (self) {
        emit self->snackBarMessage(QStringLiteral("Arvex（adviceLogs）に保存しました。"));
    }
}

}  // namespace tavrel
