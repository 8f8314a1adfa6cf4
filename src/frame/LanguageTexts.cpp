#include "frame/LanguageTexts.h"

#include "frame/AtomicFile.h"
#include "frame/BuildConstants.h"
#include "frame/CodePage.h"
#include "frame/Scrambler.h"

#include <QFileInfo>

namespace diurna {

LanguageTexts LanguageTexts::fromRecords(const QByteArray& plain, const char* codePage) {
    LanguageTexts texts;
    const qsizetype size = plain.size();
    qsizetype offset = 0;
    while (offset < size - 1 && texts.texts_.size() < kCapacity) {
        const auto length = static_cast<unsigned char>(plain[offset]);
        // A last record that promises more than the file holds is cut at the end of the file.
        const qsizetype available = std::min<qsizetype>(length, size - offset - 1);
        const QByteArray raw = plain.mid(offset + 1, available);
        auto decoded = decodeCodePage(raw, codePage);
        texts.texts_.append(decoded ? *decoded : QString::fromLatin1(raw));
        offset += length + 1;
    }
    return texts;
}

Expected<LanguageTexts> LanguageTexts::load(const QString& path) {
    auto scrambled = readWholeFile(path);
    if (!scrambled)
        return Failure{QString::fromLatin1(kDriverError)};
    const QString name = QFileInfo(path).fileName();
    LanguageTexts texts =
        fromRecords(xorBytes(*scrambled, build::kLanguageKey), codePageForLanguageFile(name));
    // A file without a single text (empty, or a lone byte) is no language file at all.
    if (texts.count() == 0)
        return Failure{QString::fromLatin1(kDriverError)};
    return texts;
}

QString LanguageTexts::message(int number) const {
    if (number < 1 || number > texts_.size())
        return {};
    return texts_[number - 1];
}

QString fitToCaption(const QString& designCaption, const QString& text) {
    const qsizetype room = designCaption.size();
    if (text.size() <= room)
        return text;
    if (room < 3)
        return text.left(room);
    return text.left(room - 3) + QStringLiteral("...");
}

LanguageChoice chooseLanguage(const QString& languageDir, const QString& chosen) {
    const QString path = languageDir + QLatin1Char('/') + chosen;
    if (chosen.isEmpty() || !QFileInfo(path).isFile())
        return {languageDir + QStringLiteral("/Eng.msg"), QStringLiteral("help/VSHunHlp.html")};
    QString help = QStringLiteral("help/VSEngHlp.html");
    if (chosen == QLatin1String("Hun.msg"))
        help = QStringLiteral("help/VSHunHlp.html");
    else if (chosen == QLatin1String("Cze.msg"))
        help = QStringLiteral("help/VSCzeHlp.html");
    return {path, help};
}

} // namespace diurna
