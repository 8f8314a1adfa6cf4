#include "analysis/ui/StatisticsPage.h"

#include "analysis/StatisticsFields.h"
#include "frame/Session.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace diurna {

StatisticsTable::StatisticsTable(const Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    auto* grid = new QGridLayout(this);
    const auto header = [&](int column, int number, const char* english) {
        auto* label = new QLabel(session.text(number, english), this);
        label->setAlignment(Qt::AlignCenter);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        grid->addWidget(label, 0, column);
    };
    header(1, 224, "Mean");
    header(2, 225, "Maximum");
    header(3, 226, "Minimum");
    header(4, 370, "SD");
    header(5, 227, "Unit");
    header(6, 368, "Night dip");
    header(7, 369, "Time above");
    header(8, 371, "Load");
    const int rows[] = {362, 363, 366, 365, 367};
    const char* rowNames[] = {"Sys", "Dia", "MAP", "PP", "HR"};
    const QString suffixes[] = {QStringLiteral("Sys"), QStringLiteral("Dia"), QStringLiteral("Map"),
                                QStringLiteral("Dif"), QStringLiteral("Pul")};
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16;
    const auto addField = [&](const QString& name, int row, int column, const QString& unit) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(width);
        edit->setMaximumWidth(width + 24);
        fields_[name] = edit;
        auto* box = new QWidget(this);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(edit);
        if (!unit.isEmpty())
            line->addWidget(new QLabel(unit, box));
        grid->addWidget(box, row, column);
    };
    for (int r = 0; r < 5; ++r) {
        auto* label = new QLabel(session.text(rows[r], rowNames[r]), this);
        grid->addWidget(label, r + 1, 0);
        const QString& q = suffixes[r];
        addField(QStringLiteral("ea") + q, r + 1, 1, {});
        addField(QStringLiteral("emax") + q, r + 1, 2, {});
        addField(QStringLiteral("emin") + q, r + 1, 3, {});
        addField(QStringLiteral("esd") + q, r + 1, 4, {});
        grid->addWidget(new QLabel(r == 4 ? QStringLiteral("/min") : QStringLiteral("mmHg"), this),
                        r + 1, 5);
        if (r < 3) {
            addField(QStringLiteral("edi") + q, r + 1, 6, QStringLiteral("%"));
            addField(QStringLiteral("epte") + q, r + 1, 7, QStringLiteral("%"));
            addField(QStringLiteral("el") + q, r + 1, 8, QStringLiteral("mmHg*h"));
        }
    }
    grid->setColumnStretch(9, 1);
    grid->setRowStretch(6, 1);
}

void StatisticsTable::showResult(const StatisticsResult& result) {
    const auto values = statisticsFields(result, session_.text(237, "dd/MM/yyyy HH:mm"));
    for (const auto& [name, field] : values) {
        QLineEdit* edit = fields_.at(name);
        edit->setText(field.text);
        edit->setToolTip(field.hint);
    }
}

} // namespace diurna
