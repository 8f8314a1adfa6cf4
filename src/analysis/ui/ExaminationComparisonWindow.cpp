#include "analysis/ui/ExaminationComparisonWindow.h"

#include "analysis/ComparisonChart.h"
#include "analysis/ComparisonFields.h"
#include "analysis/Guideline.h"
#include "analysis/chart/ui/ChartView.h"
#include "database/DatabaseError.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace diurna {

ExaminationComparisonWindow::ExaminationComparisonWindow(const Session& session,
                                                         std::vector<ComparisonRow> rows,
                                                         PrintHook print, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)), chart_(comparisonChart(rows_, session)),
      table_(new QTableWidget(this)), chartView_(new ChartView(this)),
      btnPrint_(new QPushButton(session.text(10, "Print"), this)) {
    setObjectName(QStringLiteral("ExaminationComparison"));
    setWindowTitle(session.text(1065, "Examinations side by side"));

    const ComparisonTable table = comparisonTable(rows_, session);
    table_->setObjectName(QStringLiteral("grdExaminations"));
    table_->setColumnCount(ComparisonTable::ColumnCount);
    table_->setHorizontalHeaderLabels(table.headers);
    table_->setRowCount(static_cast<int>(table.lines.size()));
    for (int r = 0; r < table_->rowCount(); ++r) {
        for (int c = 0; c < ComparisonTable::ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(table.lines[size_t(r)][c]);
            if (c >= ComparisonTable::TwentyFourHours && c <= ComparisonTable::DippingRatio)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    }
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);

    chartView_->setObjectName(QStringLiteral("chtMeans"));
    chartView_->setChart(&chart_);
    chartView_->setMinimumHeight(240);

    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    btnPrint_->setEnabled(static_cast<bool>(print) && !rows_.empty());
    connect(btnPrint_, &QPushButton::clicked, this, [this, print] { print(rows_); });
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(btnPrint_, QDialogButtonBox::ActionRole);
    QPushButton* btnClose =
        buttons->addButton(session.text(22, "Close"), QDialogButtonBox::RejectRole);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    giveMnemonics({btnPrint_, btnClose});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 2);
    layout->addWidget(chartView_, 3);
    layout->addWidget(buttons);
    setTabOrder(table_, btnPrint_);
    setTabOrder(btnPrint_, btnClose);
    resize(900, 640);
}

void showExaminationComparison(const Session& session, const TDMVesp& data, int betegAz,
                               const ExaminationComparisonWindow::PrintHook& print,
                               QWidget* parent) {
    try {
        auto rows =
            compareExaminations(data, betegAz, configuredGuideline(session.settings.values()));
        if (!rows) {
            dialogs().error(rows.error());
            return;
        }
        ExaminationComparisonWindow window(session, std::move(*rows), print, parent);
        window.exec();
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
    }
}

} // namespace diurna
