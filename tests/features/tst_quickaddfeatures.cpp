// Feature: quick add
//   As someone with a task in mind while working on something else
//   I can press the quick-add key, type the task and press Return
//   so that it is filed in the list I am looking at
#include "FeatureSteps.h"

class QuickAddFeatures : public QObject, public FeatureSteps
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(openWindow()); }

    void cleanup()
    {
        const QStringList warnings = closeWindow();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void One_task_goes_to_the_list_shown()
    {
        Given(the_list_is_shown(kInboxList));
        When(I_open_quick_add());
        And(I_type("Call Anna"));
        Then(a_task_is_stored("Call Anna", kInboxList));
        And(the_list_shows({"[ ] Task t7", "[ ] Task t8", "[ ] Call Anna"}));
    }

    // Shift+Return starts another line: one task per line.
    void Lines_become_one_task_each_in_the_project_shown()
    {
        Given(the_list_is_shown("pB"));
        And(the_list_shows({"[ ] Task t12", "## Beta research", "## Recently Completed", "  [x] Task t13"}));
        When(I_open_quick_add());
        And(I_type("Book the room\nSend the agenda"));
        Then(a_task_is_stored("Book the room", "pB"));
        And(a_task_is_stored("Send the agenda", "pB"));
        And(the_list_shows({"[ ] Task t12", "[ ] Book the room", "[ ] Send the agenda", "## Beta research",
                            "## Recently Completed", "  [x] Task t13"}));
    }
};

QUENMARK_TEST_MAIN(QuickAddFeatures)
#include "tst_quickaddfeatures.moc"
