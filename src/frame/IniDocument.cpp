/*
 * Keeps an INI file as its own list of lines, so reading and writing a key leave comments, blank
 * lines, order and unrelated keys as they were. parse checks that every line is blank, a comment,
 * a section header or key=value; each lookup then scans lines_ again through the same helpers, and
 * locate gives value and setValue the positions they need. Section and key names match without
 * regard to case, and lookups and writes only see the first section of a name.
 */
#include "frame/IniDocument.h"

#include <QStringDecoder>

namespace diurna {
namespace {

// Called with trimmed text, so indented comments count too.
bool isComment(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The name inside the brackets is trimmed: "[ ID ]" names ID.
std::optional<QString> sectionName(const QString& trimmed) {
    if (trimmed.size() >= 2 && trimmed.front() == QLatin1Char('[') &&
        trimmed.back() == QLatin1Char(']'))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return std::nullopt;
}

struct KeyValue {
    QString key;
    QString value;
};

std::optional<KeyValue> keyValue(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Rejects lines without "=" and lines starting with it; a value may be empty and may hold
    // further "=" signs.
    if (equals <= 0)
        return std::nullopt;
    const QString key = line.left(equals).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return KeyValue{key, line.mid(equals + 1).trimmed()};
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

Expected<IniDocument> IniDocument::parse(const QByteArray& utf8Text) {
    // A NUL byte is refused before decoding, so a binary file fails with its own message rather
    // than as a bad line.
    if (utf8Text.contains('\0'))
        return Failure{QStringLiteral("it holds binary data, not settings")};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(utf8Text);
    // Invalid UTF-8 fails as a whole instead of being kept with substitute characters.
    if (decoder.hasError())
        return Failure{QStringLiteral("it is not a UTF-8 text")};
    IniDocument document;
    document.lines_ = text.split(QLatin1Char('\n'));
    // A final newline leaves an empty last element, which would otherwise become an extra blank
    // line.
    if (!document.lines_.isEmpty() && document.lines_.back().isEmpty())
        document.lines_.removeLast();
    int lineNumber = 0;
    for (QString& line : document.lines_) {
        ++lineNumber;
        // CR is stripped in place, so a file with CRLF endings is written back by toText with LF
        // only.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Every line must be one of the four kinds; "=x" or a bare word fails with its line number
        // counted from 1.
        if (trimmed.isEmpty() || isComment(trimmed) || sectionName(trimmed) || keyValue(trimmed))
            continue;
        return Failure{QStringLiteral("line %1 is not a setting").arg(lineNumber)};
    }
    return document;
}

IniDocument::Location IniDocument::locate(const QString& section, const QString& key) const {
    Location location;
    bool inSection = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString trimmed = lines_[i].trimmed();
        if (const auto name = sectionName(trimmed)) {
            if (inSection)
                break; // a repeated section later in the file is not merged
            inSection = sameName(*name, section);
            if (inSection) {
                location.sectionLine = i;
                location.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection || isComment(trimmed))
            continue;
        if (const auto entry = keyValue(trimmed)) {
            // sectionEnd follows the last key line, not trailing blanks or comments: for "[A]",
            // "x=1", "", "[B]" and key y it is 2, so setValue puts y right after x=1.
            location.sectionEnd = i + 1;
            // Only the first of duplicate keys is found; later ones are never read or rewritten.
            if (location.keyLine < 0 && sameName(entry->key, key))
                location.keyLine = i;
        }
    }
    return location;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    const Location location = locate(section, key);
    if (location.keyLine < 0)
        return std::nullopt;
    // The dereference holds because locate sets keyLine only on a line keyValue accepted.
    return keyValue(lines_[location.keyLine].trimmed())->value;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    // A line break in a value would start a new line of the file and could forge other keys.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const Location location = locate(section, key);
    if (location.keyLine >= 0) {
        const QString existingKey = keyValue(lines_[location.keyLine].trimmed())->key;
        // Keeps the file's own spelling of the key but rewrites the line as key=value, dropping
        // its indentation and any spaces around "=".
        lines_[location.keyLine] = existingKey + QLatin1Char('=') + flat;
        return;
    }
    if (location.sectionLine >= 0) {
        // The key keeps the caller's spelling and goes right after the section's last key line.
        lines_.insert(location.sectionEnd, key + QLatin1Char('=') + flat);
        return;
    }
    // A new section is appended at the end, after one blank separator line unless the file already
    // ends with one.
    if (!lines_.isEmpty() && !lines_.back().trimmed().isEmpty())
        lines_.append(QString());
    lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
    lines_.append(key + QLatin1Char('=') + flat);
}

// Every header in file order, a repeated one as often as it appears.
QStringList IniDocument::sections() const {
    QStringList names;
    for (const QString& line : lines_)
        if (const auto name = sectionName(line.trimmed()))
            names.append(*name);
    return names;
}

// Same rule as locate: only the first section of that name counts, and comments are skipped.
QStringList IniDocument::keys(const QString& section) const {
    QStringList names;
    bool inSection = false;
    for (const QString& line : lines_) {
        const QString trimmed = line.trimmed();
        if (const auto name = sectionName(trimmed)) {
            if (inSection)
                break;
            inSection = sameName(*name, section);
        } else if (inSection && !isComment(trimmed)) {
            if (const auto entry = keyValue(trimmed))
                names.append(entry->key);
        }
    }
    return names;
}

// Every line, the last included, ends with "\n", and all lines come out as UTF-8.
QByteArray IniDocument::toText() const {
    QByteArray text;
    for (const QString& line : lines_) {
        text += line.toUtf8();
        text += '\n';
    }
    return text;
}

} // namespace diurna
