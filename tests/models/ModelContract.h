#pragma once
// Watches an item model for its whole life: Qt's model tester in fatal
// mode, plus the order of the change signals the tester does not check:
// layoutChanged only after layoutAboutToBeChanged, no reset or row change
// inside a layout change, no layout change inside a reset.
#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <memory>

namespace ModelContract {

inline void watch(QAbstractItemModel *model)
{
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
    auto *guard = new QObject(model);
    auto layout = std::make_shared<bool>(false);
    auto reset = std::make_shared<bool>(false);
    QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, guard, [=]() {
        if (*layout)
            qFatal("layoutAboutToBeChanged inside a layout change");
        if (*reset)
            qFatal("layout change inside a model reset");
        *layout = true;
    });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, guard, [=]() {
        if (!*layout)
            qFatal("layoutChanged without layoutAboutToBeChanged");
        *layout = false;
    });
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, guard, [=]() {
        if (*layout)
            qFatal("model reset inside a layout change");
        *reset = true;
    });
    QObject::connect(model, &QAbstractItemModel::modelReset, guard, [=]() { *reset = false; });
    const auto noRowChangeInLayout = [=]() {
        if (*layout)
            qFatal("rows change inside a layout change");
    };
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, guard, noRowChangeInLayout);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, guard, noRowChangeInLayout);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeMoved, guard, noRowChangeInLayout);
}

} // namespace ModelContract
