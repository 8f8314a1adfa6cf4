#include "analysis/ui/InterpretationPage.h"

#include "frame/Session.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace diurna {

InterpretationPage::InterpretationPage(const Session& session, QWidget* parent)
    : QWidget(parent), session_(session),
      btnPrint_(new QPushButton(session.text(10, "Print"), this)),
      btnComparison_(new QPushButton(session.text(1065, "Examinations side by side"), this)) {
    // The layout comes from the sections of an empty interpretation; only the values change.
    const std::vector<InterpretationSection> sections =
        interpretationSections(Interpretation{}, session);
    auto* grid = new QGridLayout(this);
    // Two columns: recording, hypertension, variability on the left; means, dipping and surge,
    // office on the right.
    const int columnOf[] = {0, 1, 0, 1, 0, 1};
    int rowOf[] = {0, 0};
    for (size_t s = 0; s < sections.size(); ++s) {
        const InterpretationSection& section = sections[s];
        auto* box = new QGroupBox(section.title, this);
        box->setObjectName(section.name);
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        for (const InterpretationField& field : section.fields) {
            auto* value = new QLabel(field.value, box);
            value->setObjectName(field.name);
            value->setWordWrap(true);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            values_[field.name] = value;
            form->addRow(new QLabel(field.label, box), value);
        }
        const int column = columnOf[s % 6];
        grid->addWidget(box, rowOf[column]++, column);
    }
    btnPrint_->setObjectName(QStringLiteral("btnInterpPrint"));
    btnComparison_->setObjectName(QStringLiteral("btnSideBySide"));
    connect(btnPrint_, &QPushButton::clicked, this, &InterpretationPage::printRequested);
    connect(btnComparison_, &QPushButton::clicked, this, &InterpretationPage::comparisonRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnComparison_);
    buttons->addStretch(1);
    buttons->addWidget(btnPrint_);
    const int last = std::max(rowOf[0], rowOf[1]);
    grid->addLayout(buttons, last, 0, 1, 2);
    grid->setRowStretch(last + 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void InterpretationPage::showInterpretation(const Interpretation& interpretation) {
    for (const InterpretationSection& section : interpretationSections(interpretation, session_)) {
        if (auto* box = findChild<QGroupBox*>(section.name))
            box->setTitle(section.title);
        for (const InterpretationField& field : section.fields)
            values_.at(field.name)->setText(field.value);
    }
}

void InterpretationPage::clear() {
    for (auto& [name, label] : values_)
        label->setText(kNoValue);
}

} // namespace diurna
