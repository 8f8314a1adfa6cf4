#pragma once

#include "frame/Expected.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace diurna {

// The numbered user-interface texts of one language file.
class LanguageTexts {
  public:
    static constexpr int kCapacity = 548;
    // Shown (untranslated, as no language is loaded) when a language file cannot be read.
    static constexpr const char* kDriverError = "Language driver error !";

    LanguageTexts() = default;

    // Reads and unscrambles a language file; the code page follows the file's name.
    static Expected<LanguageTexts> load(const QString& path);
    // Record decoding of an already unscrambled image (length byte + text, repeated).
    static LanguageTexts fromRecords(const QByteArray& plain, const char* codePage);

    // Message n (from 1); empty beyond the loaded records.
    QString message(int number) const;
    int count() const { return static_cast<int>(texts_.size()); }

  private:
    QStringList texts_;
};

// The text a control shows: `text` itself when it fits the design caption (whose underscores
// reserve the room); otherwise cut to the caption's length with "..." as its last three
// characters.
QString fitToCaption(const QString& designCaption, const QString& text);

// The language file used at start-up: `chosen` in `languageDir` when it exists, else Eng.msg.
struct LanguageChoice {
    QString languageFile; // full path
    QString helpPage;     // relative to the home folder
};
LanguageChoice chooseLanguage(const QString& languageDir, const QString& chosen);

} // namespace diurna
