/*
 * Stores the look of the rows that grouping inserts, with one set of three colours and a merge
 * switch for header rows and another for summary rows. The setters just store: the object knows no
 * grid and repaints nothing, so a change takes effect when the code that reads the values next
 * does so.
 */
#pragma once
// Colours and merging of the header and summary rows that grouping inserts; clNone
// leaves the normal colour.
#include "platform/gfx/Colors.h"
#include "platform/rtl/Object.h"

class TGrouping : public TPersistent {
public:
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
    TColor HeaderColorTo() const { return FHeaderColorTo; }
    void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
    TColor HeaderTextColor() const { return FHeaderTextColor; }
    void SetHeaderTextColor(TColor Value) { FHeaderTextColor = Value; }
    TColor SummaryColor() const { return FSummaryColor; }
    void SetSummaryColor(TColor Value) { FSummaryColor = Value; }
    TColor SummaryColorTo() const { return FSummaryColorTo; }
    void SetSummaryColorTo(TColor Value) { FSummaryColorTo = Value; }
    TColor SummaryTextColor() const { return FSummaryTextColor; }
    void SetSummaryTextColor(TColor Value) { FSummaryTextColor = Value; }
    bool MergeHeader() const { return FMergeHeader; }
    void SetMergeHeader(bool Value) { FMergeHeader = Value; }
    bool MergeSummary() const { return FMergeSummary; }
    void SetMergeSummary(bool Value) { FMergeSummary = Value; }
    // Independent of MergeSummary: neither setter touches the other's field, so either may be on
    // alone.
    bool Summary() const { return FSummary; }
    void SetSummary(bool Value) { FSummary = Value; }

private:
    // The six colours start as clNone and the three switches start off, so an untouched object
    // asks for no special look.
    TColor FHeaderColor = clNone;
    TColor FHeaderColorTo = clNone;
    TColor FHeaderTextColor = clNone;
    TColor FSummaryColor = clNone;
    TColor FSummaryColorTo = clNone;
    TColor FSummaryTextColor = clNone;
    bool FMergeHeader = false;
    bool FMergeSummary = false;
    bool FSummary = false;
};
