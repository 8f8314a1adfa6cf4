#pragma once

#include <QString>
#include <optional>

namespace diurna {

// Collects typed characters into service commands of the form "#word#". Until a "#" arrives
// everything is ignored; the second "#" ends the command and hands it out whole.
class HiddenCommandBuffer {
  public:
    // The finished command ("#kolb#") when `typed` completes one.
    std::optional<QString> type(QChar typed);
    // The Delete key: the collected text is dropped, but a started command stays started, so a
    // following "#" ends it with nothing in it.
    void clear() { buffer_.clear(); }

    const QString& collected() const { return buffer_; }

  private:
    QString buffer_;
    bool collecting_ = false;
};

} // namespace diurna
