/*
 * A two-state collector: idle until "#", then it appends each character, and the next "#" hands
 * out the whole text and returns to idle.
 */
#include "frame/HiddenCommandBuffer.h"

namespace diurna {

std::optional<QString> HiddenCommandBuffer::type(QChar typed) {
    const QChar hash(QLatin1Char('#'));
    if (!collecting_) {
        if (typed == hash) {
            buffer_ = hash;
            collecting_ = true;
        }
        return std::nullopt;
    }
    buffer_ += typed;
    if (typed != hash)
        return std::nullopt;
    QString finished = buffer_;
    buffer_.clear();
    collecting_ = false;
    return finished;
}

} // namespace diurna
