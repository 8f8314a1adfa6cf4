// Every landed window of the office part, shown in English, Hungarian and Czech: no caption is
// cut, clipped or elided (a translation is often half again as long as the English text).

#include "CaptionFit.h"

#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "app/gui/TVezpult.h"
#include "database/DataModule.h"
#include "database/records/MedicationRecords.h"
#include "database/ui/DatabaseWindows.h"
#include "database/ui/MedicationPanel.h"
#include "database/ui/TDiagnozis.h"
#include "database/ui/TbetegadatForm.h"
#include "database/ui/Tbetegvalasztas.h"
#include "database/ui/Torvosadatok.h"
#include "database/ui/Torvosvalasztas.h"
#include "database/ui/Tujgymodos.h"
#include "database/ui/Tujgyogyszer.h"
#include "exchange/ui/TfrmOutlook.h"
#include "exchange/ui/TfrmReg.h"
#include "frame/ui/IdentityWindow.h"
#include "frame/ui/PictureButton.h"

#include <QMenuBar>
#include <QTabWidget>

using namespace diurna;

namespace {

struct Clinic {
    explicit Clinic(const QString& language) : session(test::makeSession(home, language)) {}

    test::TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> data = [this] {
        auto module = TDMVesp::open(home.home(), session->settings.values());
        if (!module)
            qFatal("%s", qPrintable(module.error()));
        return std::move(*module);
    }();
    test::ScriptedDialogs dialogs;

    int post(const char* table, const QList<std::pair<const char*, QVariant>>& values) {
        Row row = data->append(QString::fromLatin1(table));
        for (const auto& [column, value] : values)
            row.setValue(QString::fromLatin1(column), value);
        data->post(row);
        return row.key();
    }
};

// The clipped captions of the window once shown, with the window's name in front.
QStringList clippedWhenShown(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {window.objectName() + QStringLiteral(" not shown")};
    QStringList clipped = test::clippedCaptions(&window);
    for (QString& entry : clipped)
        entry.prepend(window.objectName() + QStringLiteral(" > "));
    window.hide();
    return clipped;
}

} // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

  private slots:
    void noCaptionIsCutInAnyLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("Eng.msg");
        QTest::newRow("Hungarian") << QStringLiteral("Hun.msg");
        QTest::newRow("Czech") << QStringLiteral("Cze.msg");
    }
    void noCaptionIsCutInAnyLanguage() {
        QFETCH(QString, language);
        Clinic c(language);
        const int doctor = c.post("VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")},
                                              {"KeresztNev", QStringLiteral("Éva")},
                                              {"Pecsetszam", QStringLiteral("12345")}});
        const int patient = c.post("Beteg", {{"VizsOrvAz", doctor},
                                             {"VezetekNev", QStringLiteral("Kiss")},
                                             {"KeresztNev", QStringLiteral("Anna")},
                                             {"Tajszam", QStringLiteral("111111110")}});
        storeNewMedication(*c.data, patient, QStringLiteral("ASPIRIN"), 1,
                           QStringLiteral("100 mg"));
        CurrentSelection selection = c.data->selection();
        selection.vizsOrvAz = doctor;
        selection.betegAz = patient;
        c.data->postSelection(selection);

        QStringList clipped;
        {
            TVezpult main(*c.session, *c.data, {}, {});
            clipped << clippedWhenShown(main);
            // The picture buttons draw their own captions, eliding what does not fit.
            for (PictureButton* button : main.findChildren<PictureButton*>()) {
                QFont font = button->font();
                font.setPixelSize(13);
                font.setBold(true);
                if (QFontMetrics(font).horizontalAdvance(button->text()) > button->width() - 12)
                    clipped << QStringLiteral("TVezpult > ") + button->text();
            }
        }
        IdentityWindow identity(*c.session);
        clipped << clippedWhenShown(identity);

        DatabaseWindows windows(*c.session, *c.data);
        windows.physicians().begin();
        clipped << clippedWhenShown(windows.physicians());
        QVERIFY(windows.physicianDetails().begin(Torvosadatok::EditPhysician));
        clipped << clippedWhenShown(windows.physicianDetails());
        windows.patients().begin(Tbetegvalasztas::Selection);
        clipped << clippedWhenShown(windows.patients());
        TbetegadatForm& details = windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        for (int page = 0; page < details.pages()->count(); ++page) {
            details.pages()->setCurrentIndex(page);
            clipped << clippedWhenShown(details);
        }
        Tujgyogyszer& newMedication = details.medication().newMedicationWindow();
        newMedication.begin(patient);
        clipped << clippedWhenShown(newMedication);
        Tujgymodos& editMedication = details.medication().editMedicationWindow();
        editMedication.begin(medicationItems(*c.data, patient).front());
        clipped << clippedWhenShown(editMedication);
        QVERIFY(windows.opinion().showForCurrentPatient());
        clipped << clippedWhenShown(windows.opinion());

        TfrmReg mailer(*c.session);
        clipped << clippedWhenShown(mailer);
        TfrmOutlook outlook(*c.session);
        clipped << clippedWhenShown(outlook);

        clipped.removeDuplicates();
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // Alt + letter reaches every menu, and every item of a menu, in each language.
    void menusHaveMnemonicsInEveryLanguage_data() { noCaptionIsCutInAnyLanguage_data(); }
    void menusHaveMnemonicsInEveryLanguage() {
        QFETCH(QString, language);
        Clinic c(language);
        TVezpult main(*c.session, *c.data, {}, {});
        auto letterOf = [](const QString& text) {
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
        };
        QSet<QChar> titles;
        for (QAction* title : main.menuBar()->actions()) {
            if (title->text().contains(QRegularExpression(QStringLiteral("\\w")))) {
                const QChar key = letterOf(title->text());
                QVERIFY2(!key.isNull() && !titles.contains(key), qPrintable(title->text()));
                titles.insert(key);
            }
            QSet<QChar> items;
            for (QAction* item : title->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                const QChar key = letterOf(item->text());
                QVERIFY2(!key.isNull() && !items.contains(key), qPrintable(item->text()));
                items.insert(key);
            }
        }
    }
};

DIURNA_WINDOW_TEST_MAIN(CaptionFitTest)
#include "CaptionFitTest.moc"
