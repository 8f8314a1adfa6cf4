#pragma once

#include "analysis/StatisticsResult.h"

#include <QWidget>
#include <map>

class QLineEdit;

namespace diurna {

struct Session;

// The statistics page's table: mean, maximum, minimum and SD of Sys, Dia, MAP, PP and HR, night
// dip, time above and Load of the pressures, with their units; the time of a maximum or minimum
// is its field's hint.
class StatisticsTable : public QWidget {
    Q_OBJECT

  public:
    explicit StatisticsTable(const Session& session, QWidget* parent = nullptr);

    void showResult(const StatisticsResult& result);
    QLineEdit* field(const QString& name) const { return fields_.at(name); }

  private:
    const Session& session_;
    std::map<QString, QLineEdit*> fields_;
};

} // namespace diurna
