// Feature: keeping a task list
//   As someone collecting tasks
//   I can add a task, complete it, take that back and file it elsewhere
//   with the keys and the mouse, in the running window
#include "FeatureSteps.h"

// Drives the window by keys, typing and drags, and checks each result twice: in the task's own
// state and in the rows the list shows. Qt Test runs init() and cleanup() around each scenario, so
// each begins with a newly opened window and fails if closing it returns warnings. The undo
// scenarios first make the change they take back.
class TaskFeatures : public QObject, public FeatureSteps
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(openWindow()); }

    void cleanup()
    {
        // Closing comes before the check because QVERIFY2 returns from the slot on failure.
        const QStringList warnings = closeWindow();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void Adding_a_task_by_its_key_and_typing_its_title()
    {
        Given(the_list_is_shown(kInboxList));
        And(the_list_shows({"[ ] Task t7", "[ ] Task t8"}));
        When(I_press(Qt::Key_L, Qt::ControlModifier));
        And(I_type("Buy milk"));
        Then(a_task_is_stored("Buy milk", kInboxList));
        And(the_list_shows({"[ ] Task t7", "[ ] Task t8", "[ ] Buy milk"}));
    }

    void Completing_a_task_with_x()
    {
        Given(the_list_is_shown(kInboxList));
        When(I_press(Qt::Key_X, "t7"));
        Then(the_task_is_done("t7"));
        // The completed task keeps its row and only its mark changes.
        And(the_list_shows({"[x] Task t7", "[ ] Task t8"}));
    }

    void Undoing_a_completion()
    {
        Given(the_list_is_shown(kInboxList));
        And(I_press(Qt::Key_X, "t7"));
        // t7 starts out open, so without this step the final checks would pass even if the key did
        // nothing.
        And(the_task_is_done("t7"));
        When(I_undo());
        Then(the_task_is_open("t7"));
        And(the_list_shows({"[ ] Task t7", "[ ] Task t8"}));
    }

    void Moving_a_task_to_another_project_by_dragging_it_onto_the_library()
    {
        Given(the_list_is_shown(kInboxList));
        And(the_library_shows_the_projects());
        When(I_drag_the_task_onto_the_library_entry("t7", "pB"));
        Then(the_task_is_in_the_project("t7", "pB"));
        And(the_list_shows({"[ ] Task t8"}));
        // Showing the other list is an action here, since the drag leaves the inbox on screen.
        When(the_list_is_shown("pB"));
        Then(the_list_shows({"[ ] Task t7", "[ ] Task t12", "## Beta research", "## Recently Completed",
                              "  [x] Task t13"}));
    }

    void Undoing_a_move_to_another_project()
    {
        Given(the_list_is_shown(kInboxList));
        And(the_library_shows_the_projects());
        And(I_drag_the_task_onto_the_library_entry("t7", "pB"));
        // Proves the drag took effect; otherwise an undo with nothing to take back would pass.
        And(the_task_is_in_the_project("t7", "pB"));
        When(I_undo());
        Then(the_task_is_in_the_project("t7", kInboxList));
        And(the_list_shows({"[ ] Task t7", "[ ] Task t8"}));
    }
};

QUENMARK_TEST_MAIN(TaskFeatures)
#include "tst_taskfeatures.moc"
