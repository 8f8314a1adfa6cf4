#pragma once

#include <QByteArray>

namespace diurna {

// Which monitor family answered the handshake, and so which protocol drives it.
enum class AnswerKind : int {
    Block = 1, // answered "HEVS"
    Hex = 2,   // answered "HESD"
};

inline QByteArray answerText(AnswerKind kind) {
    return kind == AnswerKind::Hex ? QByteArrayLiteral("HESD") : QByteArrayLiteral("HEVS");
}

} // namespace diurna
