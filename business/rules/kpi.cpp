#include "rules/kpi.h"

namespace tavrel {

KpiMap computeKpi(const AdviceInput& input) {
    const double gp = input.sales - input.cogs;
    const double op = gp - input.labor - input.expense;
    // NaN sales do not compare equal to zero, so they give NaN margins.
    const bool noSales = input.sales == 0;
    const double gm = noSales ? 0 : gp / input.sales;
    const double om = noSales ? 0 : op / input.sales;

    KpiMap kpi;
    kpi.set(QStringLiteral("gp"), gp);
    kpi.set(QStringLiteral("op"), op);
    kpi.set(QStringLiteral("gm"), gm);
    kpi.set(QStringLiteral("om"), om);
    return kpi;
}

}  // namespace tavrel
