#include "analysis/PrintQueueStore.h"

#include "database/DataModule.h"

#include <algorithm>

namespace diurna {
namespace {

const QString kWorkstation = QStringLiteral("Munkahely");

QStringView tableOf(PrintQueueKind kind) {
    switch (kind) {
    case PrintQueueKind::Curve:
        return u"VSVGprntemp";
    case PrintQueueKind::Correlation:
        return u"VSKGprntemp";
    case PrintQueueKind::Histogram:
        return u"VSHGprnTemp";
    }
    return u"VSVGprntemp";
}

Cursor queuedRows(const TDMVesp& db, PrintQueueKind kind) {
    return db.select(tableOf(kind), {{kWorkstation, db.workstation()}}, {QStringLiteral("Azon")});
}

AnalysisPeriod periodOf(int code) {
    return static_cast<AnalysisPeriod>(std::clamp(code, 0, 3));
}

Row newRow(const TDMVesp& db, PrintQueueKind kind) {
    Row row = db.append(tableOf(kind));
    row.setText(kWorkstation, db.workstation());
    return row;
}

} // namespace

PrintQueues loadPrintQueues(const TDMVesp& db) {
    PrintQueues queues;
    for (const Row& row : queuedRows(db, PrintQueueKind::Curve)) {
        queues.curves.push_back({row.integer(u"Vizsaz"), row.dayCount(u"Eleje"),
                                 row.dayCount(u"Vege"), periodOf(row.integer(u"Napsz")),
                                 CurveOptions{row.flag(u"Megjegyzes"), row.flag(u"MAP"),
                                              row.flag(u"Mean"), row.integer(u"Megj_mod")}});
    }
    for (const Row& row : queuedRows(db, PrintQueueKind::Correlation)) {
        queues.correlations.push_back({row.integer(u"Vizsaz"), row.dayCount(u"Eleje"),
                                       row.dayCount(u"Vege"), periodOf(row.integer(u"Napszak"))});
    }
    for (const Row& row : queuedRows(db, PrintQueueKind::Histogram)) {
        queues.histograms.push_back(
            {row.integer(u"VizsAz"), row.dayCount(u"Eleje1"), row.dayCount(u"Vege1"),
             periodOf(row.integer(u"Napszak1")),
             static_cast<HistogramQuantity>(std::clamp(row.integer(u"Gorbe1"), 0, 3))});
    }
    return queues;
}

void appendQueuedPage(TDMVesp& db, const QueuedPage& page) {
    if (const auto* curve = std::get_if<CurvePage>(&page)) {
        Row row = newRow(db, PrintQueueKind::Curve);
        row.setInteger(u"Vizsaz", curve->vizsAz);
        row.setDayCount(u"Eleje", curve->from);
        row.setDayCount(u"Vege", curve->to);
        row.setInteger(u"Napsz", static_cast<int>(curve->period));
        row.setFlag(u"Megjegyzes", curve->options.comments);
        row.setFlag(u"MAP", curve->options.map);
        row.setFlag(u"Mean", curve->options.hourlyMeans);
        row.setInteger(u"Megj_mod", curve->options.mode);
        db.post(row);
    } else if (const auto* correlation = std::get_if<CorrelationPage>(&page)) {
        Row row = newRow(db, PrintQueueKind::Correlation);
        row.setInteger(u"Vizsaz", correlation->vizsAz);
        row.setDayCount(u"Eleje", correlation->from);
        row.setDayCount(u"Vege", correlation->to);
        row.setInteger(u"Napszak", static_cast<int>(correlation->period));
        db.post(row);
    } else {
        const auto& histogram = std::get<HistogramPage>(page);
        Row row = newRow(db, PrintQueueKind::Histogram);
        row.setInteger(u"VizsAz", histogram.vizsAz);
        row.setDayCount(u"Eleje1", histogram.from);
        row.setDayCount(u"Vege1", histogram.to);
        row.setInteger(u"Napszak1", static_cast<int>(histogram.period));
        row.setInteger(u"Gorbe1", static_cast<int>(histogram.quantity));
        db.post(row);
    }
}

void clearPrintQueue(TDMVesp& db, PrintQueueKind kind) {
    db.removeWhere(tableOf(kind), {{kWorkstation, db.workstation()}});
}

void clearPrintQueues(TDMVesp& db) {
    TransactionScope scope(db);
    for (PrintQueueKind kind :
         {PrintQueueKind::Curve, PrintQueueKind::Correlation, PrintQueueKind::Histogram})
        clearPrintQueue(db, kind);
    scope.commit();
}

bool removeQueuedPage(TDMVesp& db, PrintQueueKind kind, int number) {
    const Cursor rows = queuedRows(db, kind);
    if (number < 1 || number > rows.count())
        return false;
    db.remove(rows.rows()[static_cast<size_t>(number - 1)]);
    return true;
}

} // namespace diurna
