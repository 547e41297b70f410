#pragma once
// One input of the chart series "Data" fuzzer, shared by the fuzz target and by the test
// that replays its corpus. An input is:
//   byte 0  the series kind the stream is read into (modulo the kinds below)
//   rest    the "Data" stream as a form file holds it
// The reader may refuse a stream with the platform's reading errors (and then keeps no
// point of it); a stream it takes must write out again into a stream that reads back
// to the same points.
#include <cstdint>
#include <cstring>
#include <memory>

#include "charts/DiaSeries.h"
#include "charts/Series.h"
#include "charts/SeriesBar.h"
#include "charts/SeriesFastLine.h"
#include "charts/SeriesPie.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace fuzzing {

inline std::unique_ptr<TChartSeries> SeriesOfKind(std::uint8_t Kind) {
    switch (Kind % 6) {
    case 0: return std::make_unique<TChartSeries>(nullptr);
    case 1: return std::make_unique<TLineSeries>(nullptr);
    case 2: return std::make_unique<THorizLineSeries>(nullptr);  // values along the X axis
    case 3: return std::make_unique<TBarSeries>(nullptr);
    case 4: return std::make_unique<TPieSeries>(nullptr);
    default: return std::make_unique<TFastLineSeries>(nullptr);
    }
}

inline bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

// Whether two series hold the same points: values, colours and labels. A series that
// has no values of its own along its second axis (a pie) keeps what a stream gave it
// there but writes only the point numbers, as it uses them. The values along that axis
// are written only when they differ from the point numbers as the series compares them
// (so -0.0 at the first point is the point number 0 and reads back as +0.0); every other
// value reads back bit for bit.
inline bool SamePoints(TChartSeries& A, TChartSeries& B) {
    if (A.Count() != B.Count() || A.ValuesList()->Count() != B.ValuesList()->Count()) return false;
    for (Integer t = 0; t < A.Count(); ++t) {
        for (Integer v = 0; v < A.ValuesList()->Count(); ++v) {
            TChartValueList* list = A.ValuesList()->Get(v);
            if (list == A.NotMandatoryValueList() && !A.UseNotMandatory()) continue;
            const double a = list->Value(t), b = B.ValuesList()->Get(v)->Value(t);
            if (list == A.NotMandatoryValueList() && a == b) continue;
            if (!SameBits(a, b)) return false;
        }
        if (A.ValueColor(t) != B.ValueColor(t) || A.XLabel(t) != B.XLabel(t)) return false;
    }
    return true;
}

// Reads one input. Answers 0 when the stream was refused (and the series kept no
// point), 1 when it was read and reads back the same once written, 2 for a fault.
inline int RunChartDataInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    std::unique_ptr<TChartSeries> series = SeriesOfKind(Data[0]);
    TMemoryStream in;
    in.WriteBuffer(Data + 1, static_cast<Int64>(Size - 1));
    in.SetPosition(0);
    try {
        series->ReadData(&in);
    } catch (const Exception&) {
        return series->Count() == 0 ? 0 : 2;
    }
    TMemoryStream out;
    series->WriteData(&out);
    out.SetPosition(0);
    std::unique_ptr<TChartSeries> back = SeriesOfKind(Data[0]);
    try {
        back->ReadData(&out);
    } catch (const Exception&) {
        return 2;
    }
    return SamePoints(*series, *back) ? 1 : 2;
}

}  // namespace fuzzing
