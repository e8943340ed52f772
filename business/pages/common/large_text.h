#pragma once

#include <QString>

namespace tavrel {

// Makes room in `text` for `capacity` characters, asked for in 2 MiB pages where the system
// has them (Linux). A first write to each fresh 4 KiB page costs a page fault, and for the
// megabytes of a preview of many logs those faults take longer than writing the text.
void reserveLargeText(QString& text, qsizetype capacity);

}  // namespace tavrel
