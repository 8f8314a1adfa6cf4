#pragma once

#include "frame/Expected.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace diurna {

// An INI text kept line by line, so that comments and hand edits survive a write.
// Section and key names compare without regard to letter case; values are trimmed.
class IniDocument {
  public:
    IniDocument() = default;

    // Fails on text that is not INI: a NUL byte, invalid UTF-8, or a line that is neither
    // blank, a comment, a [section] nor key=value.
    static Expected<IniDocument> parse(const QByteArray& utf8Text);

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QByteArray toText() const;

  private:
    struct Location {
        qsizetype sectionLine = -1; // -1: the section is missing
        qsizetype keyLine = -1;     // -1: the key is missing
        qsizetype sectionEnd = -1;  // the line after the section's last key
    };
    Location locate(const QString& section, const QString& key) const;

    QStringList lines_;
};

} // namespace diurna
