#pragma once
// The QML types a list row (ItemViewTree.qml and the board card) needs when
// a test makes rows on an engine of its own: the theme singleton, symbols,
// the row's drag and swipe items, its shared frame and its typed identity.
class RowQmlTypes
{
public:
    static void registerAll();
};
