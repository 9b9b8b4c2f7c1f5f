// Feature: the board
//   As someone following a project's work
//   I can drag a card from one lane to another
//   so that the board shows where each task stands
#include "FeatureSteps.h"

class BoardFeatures : public QObject, public FeatureSteps
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(openWindow()); }

    void cleanup()
    {
        const QStringList warnings = closeWindow();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void Dragging_a_card_into_another_lane()
    {
        Given(the_task_is_in_the_lane("t1", "lA"));
        And(the_board_of_the_project_is_shown("pA"));
        And(the_lane_shows("lA", {"t1"}));
        When(I_drag_the_card_into_the_lane("t1", "lB"));
        Then(the_card_is_in_the_lane("t1", "lB"));
        And(the_lane_shows("lA", {}));
    }
};

QUENMARK_TEST_MAIN(BoardFeatures)
#include "tst_boardfeatures.moc"
