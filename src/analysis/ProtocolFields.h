#pragma once

#include <QString>
#include <vector>

namespace diurna {

class ViewedExamination;
struct Session;

// One line of the viewer's protocol page: a caption and what the examination holds.
struct ProtocolField {
    QString name; // the field's object name
    QString caption;
    QString value;
};

// The state of the examination in words: with measurements "Downloaded, under evaluation" for a
// downloaded one and "Closed" otherwise; without them by its state letter (downloaded,
// programmed or closed).
QString examinationStatusText(const ViewedExamination& viewed, const Session& session);

// Physician, patient with birth date, department, programming, start and read-back times (empty
// while not read back), state, device, protocol with its intervals and period times.
std::vector<ProtocolField> protocolFields(const ViewedExamination& viewed, const Session& session);

// "FAMILY FIRST" of a physician or patient row, for captions and report headers.
QString personText(const class Row& row);

} // namespace diurna
