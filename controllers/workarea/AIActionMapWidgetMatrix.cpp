// The urgency/importance matrix: the tasks of the list on screen in four
// panels by their flag (urgent and important, important, urgent, neither),
// a two-by-two grid that fills the visible area.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QItemSelectionModel>
#include <QQuickItem>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"

void AIActionMapWidget::reloadEisenhowerMatrix(bool restore)
{
    Q_UNUSED(restore)
    if (!beginBoardBuild([this]() { reloadEisenhowerMatrix(true); }))
        return;
    // The selected task stays selected when it is still in the matrix.
    const QString selected = selectionCount() == 1 ? currentUID() : QString();
    if (_selectionModel)
        _selectionModel->clear();
    _dropTargetMarker = nullptr;
    _mapStyle = XA_MapStyle_Eisenhower;
    setupFlickableForMatrix();
    resetSceneView();
    initScopeBar(_model ? _model->searchString() : QString());
    initTopBar();
    callQml(QStringLiteral("mapFilterBar"), "hideFilterBar");
    _rebuildInProgress = true;
    const double f = pixelScaleFactor();
    _maxX = _mapScrollView ? int(_mapScrollView->width()) : int(320 * f);
    _maxY = 0;
    _panelbaseheight = int(48 * f);
    _panelLineHeight = 0;
    const QString uid = currentModelUID();
    for (int flag : {ActionModel::LoadByMatrixUrgentAndImportant, ActionModel::LoadByMatrixImportant,
                     ActionModel::LoadByMatrixUrgent, ActionModel::LoadByMatrixNotFlagged})
        addMatrixPanel(uid, flag, _maxY);
    if (_sceneRoot) {
        _sceneRoot->update();
        _sceneRoot->polish();
    }
    setMapSizeByMax(_maxX, _maxY, false, false);
    if (!selected.isEmpty())
        selectItemByUID(selected, true);
    emit taskmapRebuilt(nodeCount());
    endBoardBuild();
}

QQuickItem *AIActionMapWidget::addMatrixPanel(QString paneluid, int loadflag, int top)
{
    Q_UNUSED(top)
    QPointer<QQuickItem> panel = incubateBoardItem(QStringLiteral("quadrant"), nullptr,
                                                   QStringLiteral("ERROR CREATING MATRIX FRAME: "), paneluid);
    if (!panel)
        return nullptr;
    _dashboardframemap.append(panel);
    panel->setProperty("pixelScaleFactor", pixelScaleFactor());
    panel->setProperty("uid", paneluid);
    panel->setProperty("loadflag", loadflag);
    emit boardItemCreated(panel);
    if (!panel)
        return nullptr;
    ListQuery listQuery;
    listQuery.uid = paneluid;
    listQuery.loadFlag = loadflag;
    auto *model = new ActionModel(QSqlDatabase::database(QStringLiteral("MASTER"), false), listQuery);
    model->setParent(panel);
    if (_model && _model->privateCloudSyncController())
        model->setPrivateCloudSyncController(_model->privateCloudSyncController());
    const QString label = model->getProjectNameForProjectUID(paneluid, true);
    panel->setProperty("label", label);
    panel->setProperty("shortLabel", label);
    panel->setProperty("model", QVariant::fromValue<QObject *>(model));
    panel->setProperty("sublabel", labelForModelLoadFlag(loadflag));
    panel->setProperty("selectionModel", QVariant::fromValue<QObject *>(new QItemSelectionModel(model, panel)));
    if (QQuickItem *content = XAQMLHelper::findVisualItem(panel, QStringLiteral("matrixContent_"))) {
        parseBoardRows(model, content, paneluid, loadflag);
        for (QQuickItem *row : content->childItems())
            row->setProperty("panelItem", QVariant::fromValue<QObject *>(panel.data()));
        content->setHeight(_currentY);
        panel->setProperty("rowCount", content->childItems().size());
    }
    return panel;
}

QString AIActionMapWidget::labelForModelLoadFlag(int loadflag) const
{
    switch (loadflag) {
    case ActionModel::LoadByMatrixImportant: return tr("Important");
    case ActionModel::LoadByMatrixUrgent: return tr("Urgent");
    case ActionModel::LoadByMatrixUrgentAndImportant: return tr("Urgent and Important");
    default: return QString();
    }
}

void AIActionMapWidget::adjustMatrixPanelSize(int width, int height)
{
    if (width == 0 || height == 0) {
        if (!_mapScrollView)
            return;
        if (width == 0)
            width = int(_mapScrollView->width());
        if (height == 0)
            height = int(_mapScrollView->height());
    }
    const double f = pixelScaleFactor();
    const int m = _runsOnTinyScreen ? int(4 * f) : int(12 * f);
    const int pw = (width - 3 * m) / 2;
    const int ph = (height - 3 * m) / 2;
    int i = 0;
    for (const QPointer<QQuickItem> &panel : qAsConst(_dashboardframemap)) {
        if (!panel)
            continue;
        panel->setX(i % 2 == 0 ? m : pw + 2 * m);
        panel->setY(i < 2 ? m : m + ph + m);
        panel->setWidth(pw);
        panel->setHeight(ph);
        ++i;
    }
    _maxY = 4 * m + 2 * ph;
    for (QQuickItem *node : madeNodes())
        node->setWidth(pw - int(4 * f));
}
