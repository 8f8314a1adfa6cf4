#pragma once

#include <QString>
#include <QStringList>

namespace diurna {

// The opinion a findings report prints from a conclusion (the patient's Megjegyzes, a diary of
// entries each opened by a date-stamp line that starts with a no-break space): the newest
// dated entry, its stamp line included; the whole text when it has one line or no stamp. The
// kept lines are joined, each after a blank, into one text the page wraps.
QString opinionText(const QString& conclusion);

} // namespace diurna
