#pragma once

#include "examinations/Preset.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace diurna {

class ProtocolNumberBox;
class TDMVesp;
struct Session;

// The preset dialog: a preset's intervals, length and remark. OK wants the awake and asleep
// intervals and the length ("Please enter data!") and stores the preset with its display name.
class TervDayUj : public QDialog {
    Q_OBJECT

  public:
    TervDayUj(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);

    // Shows `preset` (a new one when its key is 0); true when it was stored, `preset` then
    // holding what was stored.
    bool edit(Preset& preset);

    ProtocolNumberBox* awakeBox() const { return cbAkt_; }
    ProtocolNumberBox* asleepBox() const { return cbPasz_; }
    ProtocolNumberBox* specialBox() const { return cbSpec_; }
    ProtocolNumberBox* lengthBox() const { return cbVisIdo_; }
    QLineEdit* remarkField() const { return eMegj_; }

  private:
    void btnOKClick();

    Session& session_;
    TDMVesp& data_;
    Preset preset_;
    ProtocolNumberBox* cbAkt_;
    ProtocolNumberBox* cbPasz_;
    ProtocolNumberBox* cbSpec_;
    ProtocolNumberBox* cbVisIdo_;
    QLineEdit* eMegj_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

} // namespace diurna
