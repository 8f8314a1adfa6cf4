#include "frame/Session.h"

namespace diurna {

QString Session::text(int number, const char* designText) const {
    const QString translated = texts.message(number);
    return translated.isEmpty() ? QString::fromUtf8(designText) : translated;
}

} // namespace diurna
