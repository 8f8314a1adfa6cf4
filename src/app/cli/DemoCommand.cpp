// demo: the physician and patient of the demonstration (scripts/run --demo), so that a newcomer
// can send a protocol to the simulated monitor at once.

#include "app/cli/Commands.h"
#include "database/DataModule.h"
#include "database/records/PatientRecords.h"
#include "database/records/PhysicianRecords.h"
#include "examinations/PresetStore.h"
#include "frame/ProgramSettings.h"

namespace diurna::cli {

int runDemo(CliContext& context) {
    if (!context.args.isEmpty())
        return usage(QStringLiteral("diurna-cli [--home DIR] demo"));
    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    auto opened = TDMVesp::open(configuration->home(), loadProgramSettings(*configuration));
    if (!opened)
        return fail(opened.error());
    TDMVesp& db = **opened;
    // Only an empty database gets them: real physicians and patients are never mixed with these.
    if (db.count(u"VizsOrv") > 0 || db.count(u"Beteg") > 0) {
        printLine(QStringLiteral("the database holds physicians or patients; nothing added"));
        return kExitDone;
    }
    Row physician = db.append(u"VizsOrv");
    physician.setText(u"VezetekNev", QStringLiteral("Demo"));
    physician.setText(u"KeresztNev", QStringLiteral("Physician"));
    physician.setText(u"Pecsetszam", QStringLiteral("DEMO"));
    physician.setText(u"Megjegyzes",
                      QStringLiteral("Added by scripts/run --demo; delete when no longer needed."));
    storePhysician(db, physician);
    ensurePresets(db, physician.key());

    Row patient = newPatientRow(db, physician.key());
    patient.setText(u"VezetekNev", QStringLiteral("Demo"));
    patient.setText(u"KeresztNev", QStringLiteral("Patient"));
    patient.setText(u"Tajszam", QStringLiteral("000000000"));
    storePatient(db, patient);
    printLine(QStringLiteral("physician %1, patient %2").arg(physician.key()).arg(patient.key()));
    return kExitDone;
}

} // namespace diurna::cli
