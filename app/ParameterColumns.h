#pragma once
// The columns of the main window's parameter grid, by the names every routine that
// writes or reads one of its cells uses.

enum TParameterColumn : int {
    NodeColumn = 0,      // the tree nodes of the group headers
    NameColumn = 1,      // the parameter's name, or the group's header
    RegisterColumn = 2,  // the register and its kind
    ValueColumn = 3,     // the value, and the parameter's name as the cell's comment
    ReadColumn = 4,      // the Read button
    WriteColumn = 5,     // the Write button of a writable row
    StatusColumn = 6     // how the row's last request went
};
constexpr int ParameterColumnCount = 7;

// A polled row carries its poll check box beside its name.
constexpr int PollCheckColumn = NameColumn;
