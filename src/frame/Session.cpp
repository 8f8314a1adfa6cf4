#include "frame/Session.h"

namespace diurna {

QString Session::text(int number, const char* designText) const {
    return text(number, QString::fromUtf8(designText));
}

QString Session::text(int number, const QString& designText) const {
    const QString translated = texts.message(number);
    return translated.isEmpty() ? designText : translated;
}

} // namespace diurna
