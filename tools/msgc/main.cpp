// Compiles a UTF-8 language source ("N<TAB>text" per line) into a scrambled language file.
//   diurna-msgc SOURCE.txt OUT.msg CODEPAGE

#include "frame/BuildConstants.h"
#include "frame/CodePage.h"
#include "frame/LanguageSource.h"
#include "frame/Scrambler.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace diurna;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: diurna-msgc SOURCE.txt OUT.msg CODEPAGE\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    auto records = compileLanguageSource(source.readAll(), args[3].toLatin1().constData());
    if (!records) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(records.error()));
        return 1;
    }
    QFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(xorBytes(*records, build::kLanguageKey)) != records->size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
