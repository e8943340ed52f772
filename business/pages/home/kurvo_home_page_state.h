#pragma once

#include "pages/common/system_clock.h"
#include "pages/common/text_controller.h"
#include "rules/coach_tone.h"
#include "rules/kpi_map.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace tavrel {

// The state of the home page: four amounts and a coaching tone in memory, the figures and the
// advice made of them, and the save of a result to the boxes "adviceLogs" and "prefs". The page
// makes one when it is created; it goes with the page.
class KurvoHomePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double sales READ sales NOTIFY amountsChanged)
    Q_PROPERTY(double cogs READ cogs NOTIFY amountsChanged)
    Q_PROPERTY(double labor READ labor NOTIFY amountsChanged)
    Q_PROPERTY(double expense READ expense NOTIFY amountsChanged)
    // The tone's index: 0 dry, 1 gentle, 2 hot.
    Q_PROPERTY(int tone READ toneIndex WRITE setToneIndex NOTIFY toneChanged)
    Q_PROPERTY(TextController* salesCtrl READ salesCtrl CONSTANT)
    Q_PROPERTY(TextController* cogsCtrl READ cogsCtrl CONSTANT)
    Q_PROPERTY(TextController* laborCtrl READ laborCtrl CONSTANT)
    Q_PROPERTY(TextController* expenseCtrl READ expenseCtrl CONSTANT)
    // The texts of the four figure cards.
    Q_PROPERTY(QString salesText READ salesText NOTIFY amountsChanged)
    Q_PROPERTY(QString grossProfitText READ grossProfitText NOTIFY amountsChanged)
    Q_PROPERTY(QString operatingProfitText READ operatingProfitText NOTIFY amountsChanged)
    Q_PROPERTY(QString operatingMarginText READ operatingMarginText NOTIFY amountsChanged)
    Q_PROPERTY(QString advice READ advice NOTIFY adviceChanged)

  public:
    explicit KurvoHomePageState(QObject* parent = nullptr);

    double sales() const { return sales_; }
    double cogs() const { return cogs_; }
    double labor() const { return labor_; }
    double expense() const { return expense_; }
    CoachTone tone() const { return tone_; }
    int toneIndex() const { return coachToneIndex(tone_); }
    // REQUIRES: 0 <= index <= 2, else std::invalid_argument.
    void setToneIndex(int index);

    TextController* salesCtrl() const { return salesCtrl_; }
    TextController* cogsCtrl() const { return cogsCtrl_; }
    TextController* laborCtrl() const { return laborCtrl_; }
    TextController* expenseCtrl() const { return expenseCtrl_; }

    QString salesText() const;
    QString grossProfitText() const;
    QString operatingProfitText() const;
    QString operatingMarginText() const;
    QString advice() const { return _advice(); }

    // The clock that time-stamps the saves; the system clock unless replaced.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // "再計算" and Enter in a field: reads the four fields into the amounts.
    Q_INVOKABLE void apply() { _apply(); }
    // "Arvex に保存": starts a save that nobody awaits; its error goes to the toolkit's handler
    // of uncaught errors.
    Q_INVOKABLE void save();

  signals:
    void amountsChanged();
    void toneChanged();
    void adviceChanged();
    // A message for the app's snack bar; sent only while this state, and so its page, lives.
    void snackBarMessage(const QString& text);

  private:
    KpiMap _kpi() const;
    QString _advice() const;
    void _apply();
    // Saves the amounts last applied and the tone as a log, then refreshes the settings entry.
    // The log is built before the first wait, so it holds the moment of the call.
    QCoro::Task<> _saveToArvex();

    double sales_ = 1000000;
    double cogs_ = 600000;
    double labor_ = 180000;
    double expense_ = 80000;
    CoachTone tone_ = CoachTone::gentle;
    TextController* salesCtrl_;
    TextController* cogsCtrl_;
    TextController* laborCtrl_;
    TextController* expenseCtrl_;
    Clock clock_;
};

}  // namespace tavrel
