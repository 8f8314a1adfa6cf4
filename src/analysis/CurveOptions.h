#pragma once

namespace diurna {

// How the curve is drawn: comments above the points, the MAP curve, hourly averages instead of
// single measurements, and the view mode (0 a bar from diastolic to systolic per measurement,
// 1 lines).
struct CurveOptions {
    bool comments = false;
    bool map = false;
    bool hourlyMeans = false;
    int mode = 0;
    friend bool operator==(const CurveOptions&, const CurveOptions&) = default;
};

} // namespace diurna
