#include "exchange/ui/ExaminationExportRun.h"

#include "analysis/Guideline.h"
#include "exchange/FhirBundle.h"
#include "exchange/ReadingsCsv.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace diurna {

void runExaminationExport(Session& session, TDMVesp& db, int vizsAz, const QString& suggestedStem) {
    const QString filter = session.text(1383, "FHIR bundle (*.json)") + QStringLiteral(";;") +
                           session.text(1384, "CSV table of the readings (*.csv)");
    QString path =
        dialogs().saveFile(session.text(1385, "Export examination"),
                           QDir::home().filePath(suggestedStem + QStringLiteral(".json")), filter);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        path += QStringLiteral(".json");
    const TextLookup texts = [&session](int number, const char* english) {
        return session.text(number, english);
    };
    const Outcome written =
        suffix == QStringLiteral("csv")
            ? WriteReadingsCsv(db, path, vizsAz, texts)
            : WriteFhirBundle(db, path, vizsAz, configuredGuideline(session.settings.values()),
                              texts);
    if (!written)
        dialogs().error(written.error());
    else
        dialogs().inform(session.text(1386, "The examination was exported to %1.").arg(path));
}

} // namespace diurna
