#pragma once
// The tree rows of the parameter grid, as the parameter groups use them: a node per
// group header, closed and opened by the groups themselves. When the grid offers tree
// rows they do the work and a closed group's rows fold out of the grid. A grid without
// them gets a record of the nodes and their states in their place, so that the groups
// keep their bookkeeping the same way, with every row left drawn.
#include <concepts>
#include <map>

#include "grid/VerAvur.h"

template <class G>
concept GridWithTreeRows = requires(G& Grid, int Row, bool State) {
    Grid.AddNode(Row, Row);
    Grid.SetNodeState(Row, State);
    { Grid.GetNodeState(Row) } -> std::convertible_to<bool>;
    { Grid.AllRowCount() } -> std::convertible_to<int>;
};

class TParameterTree {
public:
    explicit TParameterTree(TRedIzevozUvuv* Grid = nullptr) : FGrid(Grid) {}
    void SetGrid(TRedIzevozUvuv* Grid) { FGrid = Grid; }

    // True when closing a node takes its rows out of the grid.
    static constexpr bool FoldsRows = GridWithTreeRows<TRedIzevozUvuv>;

    // A node on Row (unfolded numbering) covering Span rows, the header included; open.
    void AddNode(int Row, int Span) { AddNodeTo(*FGrid, Row, Span); }
    // Closes (true) or opens (false) the node drawn at DisplayRow; raises no node event.
    void SetNodeState(int DisplayRow, bool Contracted) { SetNodeStateOf(*FGrid, DisplayRow, Contracted); }
    // Whether the node drawn at DisplayRow is closed; false for a row without a node.
    bool GetNodeState(int DisplayRow) { return GetNodeStateOf(*FGrid, DisplayRow); }
    // Rows of the grid, folded ones included.
    int AllRowCount() { return AllRowCountOf(*FGrid); }

private:
    template <class G>
    void AddNodeTo(G& Grid, int Row, int Span) {
        if constexpr (GridWithTreeRows<G>) Grid.AddNode(Row, Span);
        else FNodes[Row] = false;
    }
    template <class G>
    void SetNodeStateOf(G& Grid, int DisplayRow, bool Contracted) {
        if constexpr (GridWithTreeRows<G>) {
            Grid.SetNodeState(DisplayRow, Contracted);
        } else {
            auto it = FNodes.find(DisplayRow);
            if (it != FNodes.end()) it->second = Contracted;
        }
    }
    template <class G>
    bool GetNodeStateOf(G& Grid, int DisplayRow) {
        if constexpr (GridWithTreeRows<G>) {
            return Grid.GetNodeState(DisplayRow);
        } else {
            auto it = FNodes.find(DisplayRow);
            return it != FNodes.end() && it->second;
        }
    }
    template <class G>
    int AllRowCountOf(G& Grid) {
        if constexpr (GridWithTreeRows<G>) return Grid.AllRowCount();
        else return Grid.RowCount();
    }

    TRedIzevozUvuv* FGrid;
    std::map<int, bool> FNodes;  // node row -> closed, while the grid has no tree rows
};
