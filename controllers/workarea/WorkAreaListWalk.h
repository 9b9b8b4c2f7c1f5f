#pragma once
// A list's layout walk: each row's slot and place from the model and the
// list's look alone, so that it can run where the list was read. The work
// area walks a list when it rebuilds; a large list read on a worker is
// walked there too, from the look the window had when it asked, and the
// window takes those slots over when the look is still the same.

#include <QModelIndex>
#include <QStringList>
#include <QVector>

#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaScopeBar.h"

class ActionModel;
class QAbstractItemModel;

class WorkAreaListWalk
{
public:
    using NodeSlot = WorkAreaNodeSlots::NodeSlot;

    // What the rows' places depend on.
    struct Look {
        int itemIndent = 0;
        int itemWidth = 0;
        int itemGap = 0;
        int containerWidth = 0;       // 0: not known yet
        double scale = 1;             // the screen's pixel scale times the look's scale factor
        int previewLines = -1;        // note preview lines (-1: no preview setting)
        int previewExtraHeight = -1;  // a made preview's height beyond the row (-1: estimated)
        int rootX = 0;                // the root's x (the rows are indented from it)
        int firstY = 0;               // the first row's top
        QStringList collapsed;        // "uid;project" of the rows shown collapsed
        bool operator==(const Look &o) const;
        bool operator!=(const Look &o) const { return !(*this == o); }
    };
    // The walk's cursor and reach.
    struct State {
        int currentY = 0;
        int currentColumnX = 0;
        int maxX = 0;
        int maxY = 0;
        WorkAreaScopeRows *scopeRows = nullptr;   // gathered while set
    };
    // A whole list walked ahead from its root, on the thread that read the
    // model; slot 0 is left for the list's root node.
    struct Prepared {
        const ActionModel *model = nullptr;
        Look look;
        QVector<NodeSlot> rows;
        State state;
        WorkAreaScopeRows scopeRows;
        bool done = false;
    };

    explicit WorkAreaListWalk(const Look &look) : _look(look) {}

    // Appends the slots of parent's rows, and of their subtasks unless
    // collapsed, to out (rows at parentX plus one indent).
    void walk(const QAbstractItemModel *model, const QModelIndex &parent, int parentX, int level,
              QVector<NodeSlot> &out, State &state) const;
    // Walks the whole of model into prepared (its look set by the caller),
    // the uids gathered for the scope bar with the context links kept for
    // model's file. Any thread that may read the model.
    static void prepare(Prepared *prepared, const ActionModel *model);
    // A row's height as its row item computes it.
    static int rowHeight(const Look &look, bool header, bool hasNote);

private:
    Look _look;
};
