#pragma once

namespace tavrel {

// The four amounts of one computation, in yen. A plain record: no checks, any double.
struct AdviceInput {
    double sales = 0;
    double cogs = 0;
    double labor = 0;
    double expense = 0;
};

}  // namespace tavrel
