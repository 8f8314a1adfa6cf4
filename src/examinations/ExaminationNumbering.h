#pragma once

namespace diurna {

class TDMVesp;

// The number the patient's next examination takes, and what happens to the examination that
// carries the patient's last number.
struct ExaminationNumbering {
    int number = 1;
    int previousKey = -1; // VizsAz of the examination with the last number; -1 when none
    bool replace = false; // it was programmed but never downloaded: the new one takes its place
    bool close = false;   // it was downloaded: it is closed once the new one is programmed

    friend bool operator==(const ExaminationNumbering&, const ExaminationNumbering&) = default;
};

// From the patient's last number (MerTerv.VizsSzam): the examination of this physician and
// patient on the "D" monitor with that number is looked up; one still "L" keeps its number for
// the new examination, any other moves the number on, and one in "F" is to be closed.
ExaminationNumbering numberNextExamination(const TDMVesp& db, int vizsOrvAz, int betegAz,
                                           int lastNumber);

} // namespace diurna
