#pragma once

#include "analysis/InterpretationFields.h"

#include <QWidget>
#include <map>

class QLabel;
class QPushButton;

namespace diurna {

struct Session;

// The viewer's interpretation page: the guideline interpretation of the whole examination in
// six groups of lines, "—" where an index has no data, with buttons that print it and that show
// the patient's examinations side by side.
class InterpretationPage : public QWidget {
    Q_OBJECT

  public:
    explicit InterpretationPage(const Session& session, QWidget* parent = nullptr);

    void showInterpretation(const Interpretation& interpretation);
    // Every value "—", for an examination that cannot be read.
    void clear();
    QLabel* value(const QString& name) const { return values_.at(name); }
    QPushButton* printButton() const { return btnPrint_; }
    QPushButton* comparisonButton() const { return btnComparison_; }

  signals:
    void printRequested();
    void comparisonRequested();

  private:
    const Session& session_;
    std::map<QString, QLabel*> values_;
    QPushButton* btnPrint_;
    QPushButton* btnComparison_;
};

} // namespace diurna
