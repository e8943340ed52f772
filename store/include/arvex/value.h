#pragma once

// Every kind of value that a box stores, for callers that use more than one: the value itself,
// lists, maps, date-times and application objects.

#include "arvex/value/date_time.h"
#include "arvex/value/list.h"
#include "arvex/value/map.h"
#include "arvex/value/object.h"
#include "arvex/value/value.h"
