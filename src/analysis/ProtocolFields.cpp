#include "analysis/ProtocolFields.h"

#include "analysis/DayCountText.h"
#include "analysis/ViewedExamination.h"
#include "database/Row.h"
#include "frame/Session.h"

namespace diurna {
namespace {

constexpr double kNoBirthDate = 2;

} // namespace

QString personText(const Row& row) {
    return row.text(u"VezetekNev") + QLatin1Char(' ') + row.text(u"KeresztNev");
}

QString examinationStatusText(const ViewedExamination& viewed, const Session& session) {
    const QString letter = viewed.details().examination.text(u"VizsTipus");
    if (letter == QLatin1String("F"))
        return session.text(243, "Downloaded, under evaluation");
    if (!viewed.hasMeasurements() && letter == QLatin1String("L"))
        return session.text(203, "Programmed, not downloaded yet");
    return session.text(202, "Closed");
}

std::vector<ProtocolField> protocolFields(const ViewedExamination& viewed, const Session& session) {
    const auto text = [&session](int number, const char* english) {
        return session.text(number, english);
    };
    const ExaminationDetails& d = viewed.details();
    const QString dateTime = text(237, "dd/MM/yyyy HH:mm");
    const auto when = [&](const Row& row, QStringView column) {
        const double value = row.dayCount(column);
        return value == 0 ? QString() : dayCountText(value, dateTime);
    };
    const auto clock = [&](QStringView column) {
        return timeOfDayOf(d.protocol.dayCount(column)).toString(QStringLiteral("HH:mm"));
    };
    const double born = d.patient.dayCount(u"Szuldat");
    const QString birth =
        born > kNoBirthDate ? dayCountText(born, text(236, "dd/MM/yyyy")) : QString();
    const QString intervals = QStringLiteral("%1 / %2 / %3")
                                  .arg(d.protocol.integer(u"AktInter"))
                                  .arg(d.protocol.integer(u"PaszInter"))
                                  .arg(d.protocol.integer(u"SpecInter"));
    return {
        {QStringLiteral("lbOrvos"), text(11, "Physician"), personText(d.physician)},
        {QStringLiteral("lbBeteg"), text(12, "Patient"), personText(d.patient)},
        {QStringLiteral("lbSzulDat"), text(30, "Date of birth"), birth},
        {QStringLiteral("lbIntezet"), text(86, "Department"), d.physician.text(u"Intezet")},
        {QStringLiteral("lbVizsNev"), text(228, "Examination #").trimmed(),
         d.examination.text(u"VizsNev")},
        {QStringLiteral("lbProgIdo"), text(426, "Programmed at"),
         when(d.examination, u"FelProgIdo")},
        {QStringLiteral("lbStartIdo"), text(427, "Started at"), when(d.examination, u"StartIdo")},
        {QStringLiteral("lbLekerdIdo"), text(428, "Downloaded at"),
         when(d.examination, u"LekerdIdo")},
        {QStringLiteral("lbVisIdo"), text(229, "Length of examination (hours)"),
         QString::number(d.protocol.integer(u"VisIdo"))},
        {QStringLiteral("lbAllapot"), text(204, "Status"), examinationStatusText(viewed, session)},
        {QStringLiteral("lbMuszer"), text(429, "Device"), d.examination.text(u"MuszTipus")},
        {QStringLiteral("lbTerv"), text(430, "Protocol name"), d.protocol.text(u"MerTervNev")},
        {QStringLiteral("lbInter"), text(431, "Intervals (min)"), intervals},
        {QStringLiteral("lbAktKez"), text(432, "Awake from"), clock(u"AktKez")},
        {QStringLiteral("lbPaszKez"), text(433, "Asleep from"), clock(u"PaszKez")},
        {QStringLiteral("lbSpecKez"), text(434, "Special from"), clock(u"SpecKez")},
        {QStringLiteral("lbSpecVeg"), text(435, "Special until"), clock(u"SpecVeg")},
    };
}

} // namespace diurna
