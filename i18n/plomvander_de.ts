<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AIAboutDialog</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>scale %1</source>
        <translation>Skalierung %1</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Cloud Account</source>
        <translation>Cloud-Konto</translation>
    </message>
    <message>
        <source>Not signed in</source>
        <translation>Nicht angemeldet</translation>
    </message>
    <message>
        <source>A task and project manager for projects, contexts and the day ahead.</source>
        <translation>Ein Aufgaben- und Projektmanager für Projekte, Kontexte und den kommenden Tag.</translation>
    </message>
</context>
<context>
    <name>AIActionDockContextMenuProxy</name>
    <message>
        <source>Add Attachment...</source>
        <translation>Anhang hinzufügen …</translation>
    </message>
    <message>
        <source>Save Attachments...</source>
        <translation>Anhänge speichern …</translation>
    </message>
    <message>
        <source>10 min</source>
        <translation>10 Min.</translation>
    </message>
    <message>
        <source>15 min</source>
        <translation>15 Min.</translation>
    </message>
    <message>
        <source>20 min</source>
        <translation>20 Min.</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 Min.</translation>
    </message>
    <message>
        <source>45 min</source>
        <translation>45 Min.</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>1,5 hours</source>
        <translation>1,5 Stunden</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 Stunden</translation>
    </message>
    <message>
        <source>3 hours</source>
        <translation>3 Stunden</translation>
    </message>
    <message>
        <source>4 hours</source>
        <translation>4 Stunden</translation>
    </message>
    <message>
        <source>6 hours</source>
        <translation>6 Stunden</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 Tage</translation>
    </message>
    <message>
        <source>3 days</source>
        <translation>3 Tage</translation>
    </message>
    <message>
        <source>1 week</source>
        <translation>1 Woche</translation>
    </message>
    <message>
        <source>00% - Not started</source>
        <translation>00 % – Nicht begonnen</translation>
    </message>
    <message>
        <source>05% - Started</source>
        <translation>05 % – Begonnen</translation>
    </message>
    <message>
        <source>10% - Ongoing</source>
        <translation>10 % – In Arbeit</translation>
    </message>
    <message>
        <source>20% - Ongoing</source>
        <translation>20 % – In Arbeit</translation>
    </message>
    <message>
        <source>30% - Ongoing</source>
        <translation>30 % – In Arbeit</translation>
    </message>
    <message>
        <source>40% - Ongoing</source>
        <translation>40 % – In Arbeit</translation>
    </message>
    <message>
        <source>50% - Half done</source>
        <translation>50 % – Zur Hälfte erledigt</translation>
    </message>
    <message>
        <source>60% - Ongoing</source>
        <translation>60 % – In Arbeit</translation>
    </message>
    <message>
        <source>70% - Ongoing</source>
        <translation>70 % – In Arbeit</translation>
    </message>
    <message>
        <source>80% - Ongoing</source>
        <translation>80 % – In Arbeit</translation>
    </message>
    <message>
        <source>90% - Nearly completed</source>
        <translation>90 % – Fast erledigt</translation>
    </message>
    <message>
        <source>95% - Finishing</source>
        <translation>95 % – Im Abschluss</translation>
    </message>
    <message>
        <source>100% - Completed</source>
        <translation>100 % – Erledigt</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>Braun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Light Grey</source>
        <translation>Hellgrau</translation>
    </message>
    <message>
        <source>Dark Grey</source>
        <translation>Dunkelgrau</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Task Inspector</source>
        <translation>Aufgabeninspektor</translation>
    </message>
    <message>
        <source>Note Editor</source>
        <translation>Notizeditor</translation>
    </message>
    <message>
        <source>Item Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Item Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Entscheidung</translation>
    </message>
    <message>
        <source>Color Marker</source>
        <translation>Farbmarkierung</translation>
    </message>
    <message>
        <source>Set Duration</source>
        <translation>Dauer festlegen</translation>
    </message>
    <message>
        <source>Set Progress</source>
        <translation>Fortschritt festlegen</translation>
    </message>
    <message>
        <source>Go to Project</source>
        <translation>Zum Projekt</translation>
    </message>
    <message>
        <source>Convert to Project...</source>
        <translation>In Projekt umwandeln...</translation>
    </message>
    <message>
        <source>Add Action</source>
        <translation>Aktion hinzufügen</translation>
    </message>
    <message>
        <source>Add Information</source>
        <translation>Information hinzufügen</translation>
    </message>
    <message>
        <source>Add Decision</source>
        <translation>Entscheidung hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>%1 AM</source>
        <translation>%1 vorm.</translation>
    </message>
    <message>
        <source>%1 PM</source>
        <translation>%1 nachm.</translation>
    </message>
    <message>
        <source>+%1 Day - %2</source>
        <translation>+%1 Tag – %2</translation>
    </message>
    <message>
        <source>+%1 Days - %2</source>
        <translation>+%1 Tage – %2</translation>
    </message>
    <message>
        <source>+%1 Week - %2</source>
        <translation>+%1 Woche – %2</translation>
    </message>
    <message>
        <source>+%1 Weeks - %2</source>
        <translation>+%1 Wochen – %2</translation>
    </message>
    <message>
        <source>+%1 Month - %2</source>
        <translation>+%1 Monat – %2</translation>
    </message>
    <message>
        <source>+%1 Months - %2</source>
        <translation>+%1 Monate – %2</translation>
    </message>
    <message>
        <source>Set Next Review</source>
        <translation>Nächste Prüfung festlegen</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>By Days</source>
        <translation>Nach Tagen</translation>
    </message>
    <message>
        <source>By Weeks</source>
        <translation>Nach Wochen</translation>
    </message>
    <message>
        <source>By Months</source>
        <translation>Nach Monaten</translation>
    </message>
</context>
<context>
    <name>AIActionDockWidget</name>
    <message>
        <source>Error adding attachment</source>
        <translation>Fehler beim Hinzufügen des Anhangs</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Papierkorb leeren</translation>
    </message>
    <message>
        <source>Do you really want to permanently delete all items from the Trash? This action cannot be undone.</source>
        <translation>Möchten Sie wirklich alle Einträge im Papierkorb endgültig löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Move all Completed items to Trash</source>
        <translation>Alle erledigten Einträge in den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Do you really want to move all Completed items to the Trash? This action cannot be undone.</source>
        <translation>Möchten Sie wirklich alle erledigten Einträge in den Papierkorb verschieben? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb</translation>
    </message>
    <message>
        <source>Error Processing Drop</source>
        <translation>Fehler beim Ablegen</translation>
    </message>
    <message>
        <source>PNG Image</source>
        <translation>PNG-Bild</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
    </message>
    <message>
        <source>CSV (Comma separated)</source>
        <translation>CSV (durch Komma getrennt)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>XML</source>
        <translation>XML</translation>
    </message>
    <message>
        <source>XML (*.xml)</source>
        <translation>XML (*.xml)</translation>
    </message>
    <message>
        <source>JSON</source>
        <translation>JSON</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>PDF (*.pdf *.pdf)</source>
        <translation>PDF (*.pdf *.pdf)</translation>
    </message>
    <message>
        <source>The file could not be saved</source>
        <translation>Die Datei konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not written: %2</source>
        <translation>„%1“ wurde nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>The folder could not be created.</source>
        <translation>Der Ordner konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Entscheidung</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Fällig</translation>
    </message>
    <message>
        <source>Task forwarded from Plomvander</source>
        <translation>Aufgabe weitergeleitet aus Plomvander</translation>
    </message>
    <message>
        <source>Get it from %1</source>
        <translation>Erhältlich unter %1</translation>
    </message>
    <message>
        <source>Your Tasks for </source>
        <translation>Ihre Aufgaben für </translation>
    </message>
    <message>
        <source>Your Tasks for Duration </source>
        <translation>Ihre Aufgaben für die Dauer </translation>
    </message>
    <message>
        <source>Your flagged Tasks</source>
        <translation>Ihre markierten Aufgaben</translation>
    </message>
    <message>
        <source>Your important Tasks</source>
        <translation>Ihre wichtigen Aufgaben</translation>
    </message>
    <message>
        <source>Your urgent Tasks</source>
        <translation>Ihre dringenden Aufgaben</translation>
    </message>
    <message>
        <source>Your urgent and important Tasks</source>
        <translation>Ihre dringenden und wichtigen Aufgaben</translation>
    </message>
    <message>
        <source>Your High Priority Tasks</source>
        <translation>Ihre Aufgaben mit hoher Priorität</translation>
    </message>
    <message>
        <source>Your Repeating Tasks</source>
        <translation>Ihre wiederkehrenden Aufgaben</translation>
    </message>
    <message>
        <source>All your open tasks</source>
        <translation>Alle Ihre offenen Aufgaben</translation>
    </message>
    <message>
        <source>Your Project Dashboard</source>
        <translation>Ihr Projekt-Dashboard</translation>
    </message>
    <message>
        <source>Your Inbox tasks</source>
        <translation>Ihre Aufgaben im Eingang</translation>
    </message>
    <message>
        <source>Your tasks for </source>
        <translation>Ihre Aufgaben für </translation>
    </message>
</context>
<context>
    <name>AIActionMapWidget</name>
    <message>
        <source>Moving tasks to the Trash...</source>
        <translation>Aufgaben werden in den Papierkorb gelegt …</translation>
    </message>
    <message>
        <source>Emptying the Trash...</source>
        <translation>Papierkorb wird geleert …</translation>
    </message>
    <message>
        <source>Contact Cards Not Added</source>
        <translation>Kontaktkarten nicht hinzugefügt</translation>
    </message>
    <message>
        <source>Dropped Mail Not Added</source>
        <translation>Abgelegte E-Mail nicht hinzugefügt</translation>
    </message>
    <message>
        <source>No copy of it could be written into the temporary folder %1.</source>
        <translation>Es konnte keine Kopie davon in den temporären Ordner %1 geschrieben werden.</translation>
    </message>
    <message>
        <source>Note not saved</source>
        <translation>Notiz nicht gespeichert</translation>
    </message>
    <message>
        <source>The note could not be saved.</source>
        <translation>Die Notiz konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The task is not in the list on screen any more. Your text is kept and saved with the next change.</source>
        <translation>Die Aufgabe ist nicht mehr in der angezeigten Liste. Ihr Text bleibt erhalten und wird mit der nächsten Änderung gespeichert.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open subtasks found</source>
        <translation>Offene Unteraufgaben gefunden</translation>
    </message>
    <message>
        <source>There are still open subtasks for the task you want to complete.&lt;br&gt;&lt;br&gt;Click &apos;Auto-Complete&apos; to automatically mark all open subtasks as completed. This action cannot be undone.</source>
        <translation>Die Aufgabe, die Sie erledigen möchten, hat noch offene Unteraufgaben.&lt;br&gt;&lt;br&gt;Klicken Sie auf „Automatisch erledigen“, um alle offenen Unteraufgaben als erledigt zu markieren. Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Auto-Complete</source>
        <translation>Automatisch erledigen</translation>
    </message>
    <message>
        <source>You are completing a template</source>
        <translation>Sie erledigen eine Vorlage</translation>
    </message>
    <message>
        <source>This is a repeat template. By completing this entry all occurrences will be marked as completed.</source>
        <translation>Dies ist eine Wiederholungsvorlage. Wenn Sie diesen Eintrag erledigen, werden alle Vorkommen als erledigt markiert.</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Erledigen</translation>
    </message>
    <message>
        <source>There are still open subtasks for one of the tasks you want to complete.&lt;br&gt;&lt;br&gt;Complete open subtasks first.</source>
        <translation>Eine der Aufgaben, die Sie erledigen möchten, hat noch offene Unteraufgaben.&lt;br&gt;&lt;br&gt;Erledigen Sie zuerst die offenen Unteraufgaben.</translation>
    </message>
    <message>
        <source>No Task Selected</source>
        <translation>Keine Aufgabe ausgewählt</translation>
    </message>
    <message>
        <source>Select a task before pressing delete to remove it.</source>
        <translation>Wählen Sie eine Aufgabe aus, bevor Sie auf Löschen drücken.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Delete multiple items</source>
        <translation>Mehrere Einträge löschen</translation>
    </message>
    <message>
        <source>There are multiple items selected for deletion.&lt;br&gt;&lt;br&gt;Click &apos;Auto-Delete&apos; to automatically delete all selected tasks and open subtasks. This action cannot be undone.</source>
        <translation>Es sind mehrere Einträge zum Löschen ausgewählt.&lt;br&gt;&lt;br&gt;Klicken Sie auf „Automatisch löschen“, um alle ausgewählten Aufgaben und offenen Unteraufgaben zu löschen. Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Auto-Delete</source>
        <translation>Automatisch löschen</translation>
    </message>
    <message>
        <source>Undeleted subtasks found</source>
        <translation>Nicht gelöschte Unteraufgaben gefunden</translation>
    </message>
    <message>
        <source>There are still undeleted subtasks for the task you want to delete.&lt;br&gt;&lt;br&gt;Click &apos;Auto-Delete&apos; to automatically delete all open subtasks. This action cannot be undone.</source>
        <translation>Die Aufgabe, die Sie löschen möchten, hat noch nicht gelöschte Unteraufgaben.&lt;br&gt;&lt;br&gt;Klicken Sie auf „Automatisch löschen“, um alle offenen Unteraufgaben zu löschen. Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>You are deleting a repeat template</source>
        <translation>Sie löschen eine Wiederholungsvorlage</translation>
    </message>
    <message>
        <source>This is a repeat template. By deleting this entry all occurrences will be marked as deleted.</source>
        <translation>Dies ist eine Wiederholungsvorlage. Wenn Sie diesen Eintrag löschen, werden alle Vorkommen als gelöscht markiert.</translation>
    </message>
    <message>
        <source>Delete Template</source>
        <translation>Vorlage löschen</translation>
    </message>
    <message>
        <source>The image could not be saved</source>
        <translation>Das Bild konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not written: %2</source>
        <translation>&quot;%1&quot; wurde nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>The image could not be encoded as PNG.</source>
        <translation>Das Bild konnte nicht als PNG kodiert werden.</translation>
    </message>
    <message>
        <source>The window could not be captured.</source>
        <translation>Das Fenster konnte nicht aufgenommen werden.</translation>
    </message>
    <message>
        <source>The image could not be written to this place.</source>
        <translation>Das Bild konnte nicht an diesem Ort gespeichert werden.</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>This Context is still assigned to Items and has Sub-Contexts. The context assignments will be removed and Sub-Contexts deleted. The items can still be accessed through their Project.</source>
        <translation>Dieser Kontext ist noch Einträgen zugeordnet und hat Unterkontexte. Die Zuordnungen werden entfernt und die Unterkontexte gelöscht. Die Einträge bleiben über ihr Projekt erreichbar.</translation>
    </message>
    <message>
        <source>This Context contains Sub-Contexts that will also be deleted.</source>
        <translation>Dieser Kontext enthält Unterkontexte, die ebenfalls gelöscht werden.</translation>
    </message>
    <message>
        <source>This Context is still assigned to Items. The context assignments will also be removed. The items can still be accessed through their Project.</source>
        <translation>Dieser Kontext ist noch Einträgen zugeordnet. Die Zuordnungen werden ebenfalls entfernt. Die Einträge bleiben über ihr Projekt erreichbar.</translation>
    </message>
    <message>
        <source>Delete Context</source>
        <translation>Kontext löschen</translation>
    </message>
    <message>
        <source>Do you really want to permanently delete the selected Context? </source>
        <translation>Möchten Sie den ausgewählten Kontext wirklich endgültig löschen? </translation>
    </message>
    <message>
        <source>This action cannot be undone.</source>
        <translation>Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>This Project still has items and Sub-Projects. All items in this project and all Sub-Projects will also be deleted.</source>
        <translation>Dieses Projekt hat noch Einträge und Unterprojekte. Alle Einträge dieses Projekts und alle Unterprojekte werden ebenfalls gelöscht.</translation>
    </message>
    <message>
        <source>This Project contains Sub-Projects that will also be deleted.</source>
        <translation>Dieses Projekt enthält Unterprojekte, die ebenfalls gelöscht werden.</translation>
    </message>
    <message>
        <source>This Project still has items. All items in this project will also be deleted.</source>
        <translation>Dieses Projekt hat noch Einträge. Alle Einträge dieses Projekts werden ebenfalls gelöscht.</translation>
    </message>
    <message>
        <source>Delete Project</source>
        <translation>Projekt löschen</translation>
    </message>
    <message>
        <source>Do you really want to permanently delete the selected Project? </source>
        <translation>Möchten Sie das ausgewählte Projekt wirklich endgültig löschen? </translation>
    </message>
    <message>
        <source>Password does not match any Authentication Level. Please verify.</source>
        <translation>Das Passwort passt zu keiner Berechtigungsstufe. Bitte prüfen.</translation>
    </message>
    <message>
        <source>Add Subtask</source>
        <translation>Unteraufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Duplicate Task</source>
        <translation>Aufgabe duplizieren</translation>
    </message>
    <message>
        <source>Go to Project</source>
        <translation>Zum Projekt</translation>
    </message>
    <message>
        <source>Convert to Project</source>
        <translation>In Projekt umwandeln</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Go To</source>
        <translation>Gehe zu</translation>
    </message>
    <message>
        <source>Hide Panel</source>
        <translation>Bereich ausblenden</translation>
    </message>
    <message>
        <source>Rename List</source>
        <translation>Liste umbenennen</translation>
    </message>
    <message>
        <source>Complete all Tasks in List</source>
        <translation>Alle Aufgaben der Liste erledigen</translation>
    </message>
    <message>
        <source>Delete List</source>
        <translation>Liste löschen</translation>
    </message>
    <message>
        <source>Add Project from included Template failed</source>
        <translation>Projekt aus mitgelieferter Vorlage hinzufügen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Add Project from Template failed</source>
        <translation>Projekt aus Vorlage hinzufügen fehlgeschlagen</translation>
    </message>
    <message>
        <source>There was an issue opening the template. Please check your installation or select a different template.</source>
        <translation>Beim Öffnen der Vorlage ist ein Problem aufgetreten. Bitte prüfen Sie Ihre Installation oder wählen Sie eine andere Vorlage.</translation>
    </message>
    <message>
        <source>The selected file does not seem to be a valid template. Please check your selection.</source>
        <translation>Die ausgewählte Datei scheint keine gültige Vorlage zu sein. Bitte prüfen Sie Ihre Auswahl.</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Inbox for review today</source>
        <translation>Eingang zur Prüfung: heute</translation>
    </message>
    <message>
        <source>Inbox for review overdue</source>
        <translation>Eingang zur Prüfung: überfällig</translation>
    </message>
    <message>
        <source>Inbox for review tomorrow</source>
        <translation>Eingang zur Prüfung: morgen</translation>
    </message>
    <message>
        <source>Info Panel</source>
        <translation>Infobereich</translation>
    </message>
    <message>
        <source>Added to </source>
        <translation>Hinzugefügt zu </translation>
    </message>
    <message>
        <source>Clear comment</source>
        <translation>Notiz leeren</translation>
    </message>
    <message>
        <source>Do you really want to clear the comment field for this task? This action cannot be undone.</source>
        <translation>Möchten Sie die Notiz dieser Aufgabe wirklich leeren? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Do you really want to clear this comment field? This action cannot be undone.</source>
        <translation>Möchten Sie diese Notiz wirklich leeren? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Files (*.*)</source>
        <translation>Dateien (*.*)</translation>
    </message>
    <message>
        <source>Save attachments</source>
        <translation>Anhänge speichern</translation>
    </message>
    <message>
        <source>Error saving attachments</source>
        <translation>Fehler beim Speichern der Anhänge</translation>
    </message>
    <message>
        <source>An error occurred while saving attachments. Please check write privileges and available space.</source>
        <translation>Beim Speichern der Anhänge ist ein Fehler aufgetreten. Bitte prüfen Sie Schreibrechte und freien Speicher.</translation>
    </message>
    <message>
        <source>Save as Template failed</source>
        <translation>Speichern als Vorlage fehlgeschlagen</translation>
    </message>
    <message>
        <source>The selected project could not be saved as template. Please check your selection. </source>
        <translation>Das ausgewählte Projekt konnte nicht als Vorlage gespeichert werden. Bitte prüfen Sie Ihre Auswahl. </translation>
    </message>
    <message>
        <source>Add Attachment</source>
        <translation>Anhang hinzufügen</translation>
    </message>
    <message>
        <source>Error adding attachment</source>
        <translation>Fehler beim Hinzufügen des Anhangs</translation>
    </message>
    <message>
        <source>This task is read-only.</source>
        <translation>Diese Aufgabe ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>Add Web Link</source>
        <translation>Weblink hinzufügen</translation>
    </message>
    <message>
        <source>Enter the URL of your Web Link.</source>
        <translation>Geben Sie die Adresse des Weblinks ein.</translation>
    </message>
    <message>
        <source>Error adding web link attachment</source>
        <translation>Fehler beim Hinzufügen des Weblinks</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid web address.</source>
        <translation>„%1“ ist keine gültige Webadresse.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Web Link</source>
        <translation>Weblink</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Set as Thumbnail</source>
        <translation>Als Vorschaubild setzen</translation>
    </message>
    <message>
        <source>View (External)</source>
        <translation>Ansehen (extern)</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Delete Thumbnail</source>
        <translation>Vorschaubild löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete this thumbnail? This action cannot be undone.</source>
        <translation>Möchten Sie dieses Vorschaubild wirklich endgültig löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Delete Attachment</source>
        <translation>Anhang löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete this attachment? This action cannot be undone.</source>
        <translation>Möchten Sie diesen Anhang wirklich endgültig löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Save Attachments to</source>
        <translation>Anhänge speichern in</translation>
    </message>
    <message>
        <source>Attachments saved</source>
        <translation>Anhänge gespeichert</translation>
    </message>
    <message>
        <source>Your attachments have been saved successfully at </source>
        <translation>Ihre Anhänge wurden gespeichert unter </translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be used.</source>
        <translation>Der Name „%1“ kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>Too many templates named &quot;%1&quot;.</source>
        <translation>Zu viele Vorlagen mit dem Namen „%1“.</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>Vorlage speichern</translation>
    </message>
    <message>
        <source>Enter the name of your new Project Template.</source>
        <translation>Geben Sie den Namen der neuen Projektvorlage ein.</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>AM</source>
        <translation>vorm.</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>nachm.</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Share Project</source>
        <translation>Projekt teilen</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Red Traffic Light</source>
        <translation>Rote Ampel</translation>
    </message>
    <message>
        <source>Yellow Traffic Light</source>
        <translation>Gelbe Ampel</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Demnächst</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Laufend</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Add Project</source>
        <translation>Projekt hinzufügen</translation>
    </message>
    <message>
        <source>Add Project from Template...</source>
        <translation>Projekt aus Vorlage hinzufügen...</translation>
    </message>
    <message>
        <source>Add Context</source>
        <translation>Kontext hinzufügen</translation>
    </message>
    <message>
        <source>Add Subproject</source>
        <translation>Unterprojekt hinzufügen</translation>
    </message>
    <message>
        <source>Save as Template...</source>
        <translation>Als Vorlage speichern...</translation>
    </message>
    <message>
        <source>Add Subcontext</source>
        <translation>Unterkontext hinzufügen</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>Urgent and Important</source>
        <translation>Dringend und wichtig</translation>
    </message>
    <message>
        <source>TASKS</source>
        <translation>AUFGABEN</translation>
    </message>
    <message>
        <source>LIBRARY</source>
        <translation>BIBLIOTHEK</translation>
    </message>
    <message>
        <source>SHARE</source>
        <translation>TEILEN</translation>
    </message>
    <message>
        <source>VIEW</source>
        <translation>ANSICHT</translation>
    </message>
    <message>
        <source>HELP</source>
        <translation>HILFE</translation>
    </message>
    <message>
        <source>Single Line</source>
        <translation>Einzeilig</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Most recent</source>
        <translation>Neueste</translation>
    </message>
    <message>
        <source>Due Next</source>
        <translation>Als Nächstes fällig</translation>
    </message>
    <message>
        <source>Alphabet</source>
        <translation>Alphabetisch</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>No Filter</source>
        <translation>Kein Filter</translation>
    </message>
    <message>
        <source>Intelligent Action</source>
        <translation>Intelligente Aktion</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Entscheidung</translation>
    </message>
    <message>
        <source>Convert to Project...</source>
        <translation>In Projekt umwandeln...</translation>
    </message>
    <message>
        <source>Move all Overdue to Today...</source>
        <translation>Alle überfälligen auf heute...</translation>
    </message>
    <message>
        <source>Move all Completed to Trash...</source>
        <translation>Alle erledigten in den Papierkorb...</translation>
    </message>
    <message>
        <source>Empty Trash...</source>
        <translation>Papierkorb leeren...</translation>
    </message>
    <message>
        <source>Manage Account (Web)</source>
        <translation>Konto verwalten (Web)</translation>
    </message>
    <message>
        <source>Reset Sync (Full Resync)</source>
        <translation>Synchronisation zurücksetzen (vollständig)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Beginndatum</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Save as Template</source>
        <translation>Als Vorlage speichern</translation>
    </message>
    <message>
        <source>Import Reminders (.ics)...</source>
        <translation>Erinnerungen importieren (.ics)...</translation>
    </message>
    <message>
        <source>Import MindMap (.mm)...</source>
        <translation>Mindmap importieren (.mm)...</translation>
    </message>
    <message>
        <source>Import MindMap (.mmap)...</source>
        <translation>Mindmap importieren (.mmap)...</translation>
    </message>
    <message>
        <source>Import from CSV File (.csv)...</source>
        <translation>Aus CSV-Datei importieren (.csv)...</translation>
    </message>
    <message>
        <source>Reset Sync</source>
        <translation>Synchronisation zurücksetzen</translation>
    </message>
    <message>
        <source>This will reset your current sync status and re-sync all tasks from the Cloud. This can take some time (depending on the number of tasks).</source>
        <translation>Dies setzt den Synchronisationsstatus zurück und lädt alle Aufgaben neu aus der Cloud. Das kann je nach Anzahl der Aufgaben dauern.</translation>
    </message>
    <message>
        <source>Daily Statistics</source>
        <translation>Tägliche Statistik</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly Statistics</source>
        <translation>Wöchentliche Statistik</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Current Week</source>
        <translation>Aktuelle Woche</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Current Month</source>
        <translation>Aktueller Monat</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>First Quarter</source>
        <translation>Erstes Quartal</translation>
    </message>
    <message>
        <source>Second Quarter</source>
        <translation>Zweites Quartal</translation>
    </message>
    <message>
        <source>Third Quarter</source>
        <translation>Drittes Quartal</translation>
    </message>
    <message>
        <source>Fourth Quarter</source>
        <translation>Viertes Quartal</translation>
    </message>
    <message>
        <source>Q1</source>
        <translation>Q1</translation>
    </message>
    <message>
        <source>Q2</source>
        <translation>Q2</translation>
    </message>
    <message>
        <source>Q3</source>
        <translation>Q3</translation>
    </message>
    <message>
        <source>Q4</source>
        <translation>Q4</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Last Year</source>
        <translation>Letztes Jahr</translation>
    </message>
    <message>
        <source>Current Year</source>
        <translation>Aktuelles Jahr</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>shortcutsmac.html</source>
        <translation>shortcutsmac_de.html</translation>
    </message>
    <message>
        <source>Rate </source>
        <translation>Bewerten: </translation>
    </message>
    <message>
        <source>Review (Optional)</source>
        <translation>Rezension (optional)</translation>
    </message>
    <message>
        <source>Email for Reply (Optional)</source>
        <translation>E-Mail für eine Antwort (optional)</translation>
    </message>
    <message>
        <source>For bug reports or feature requests contact us at </source>
        <translation>Für Fehlerberichte oder Wünsche erreichen Sie uns unter </translation>
    </message>
    <message>
        <source>Send Rating</source>
        <translation>Bewertung senden</translation>
    </message>
    <message>
        <source>1 Column, 100%</source>
        <translation>1 Spalte, 100 %</translation>
    </message>
    <message>
        <source>2 Columns, 50%</source>
        <translation>2 Spalten, 50 %</translation>
    </message>
    <message>
        <source>2 Columns, 80%</source>
        <translation>2 Spalten, 80 %</translation>
    </message>
    <message>
        <source>2 Columns, 100%</source>
        <translation>2 Spalten, 100 %</translation>
    </message>
    <message>
        <source>3 Columns, 50%</source>
        <translation>3 Spalten, 50 %</translation>
    </message>
    <message>
        <source>3 Columns, 80%</source>
        <translation>3 Spalten, 80 %</translation>
    </message>
    <message>
        <source>3 Columns, 100%</source>
        <translation>3 Spalten, 100 %</translation>
    </message>
    <message>
        <source>Most Recent</source>
        <translation>Neueste zuerst</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Diagram</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>WBS</source>
        <translation>Strukturplan</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>Kanban</translation>
    </message>
    <message>
        <source>Ungrouped</source>
        <translation>Ohne Gruppierung</translation>
    </message>
    <message>
        <source>By Project</source>
        <translation>Nach Projekt</translation>
    </message>
    <message>
        <source>Choose Template</source>
        <translation>Vorlage auswählen</translation>
    </message>
    <message>
        <source>Project Templates (*.qtb)</source>
        <translation>Projektvorlagen (*.qtb)</translation>
    </message>
    <message>
        <source> Mins</source>
        <translation> Min.</translation>
    </message>
    <message>
        <source>This project cannot be moved.</source>
        <translation>Dieses Projekt kann nicht verschoben werden.</translation>
    </message>
    <message>
        <source>The library is open read-only.</source>
        <translation>Die Bibliothek ist schreibgeschützt geöffnet.</translation>
    </message>
    <message>
        <source>This shared project is read-only.</source>
        <translation>Dieses geteilte Projekt ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The chosen parent no longer exists.</source>
        <translation>Das gewählte übergeordnete Element existiert nicht mehr.</translation>
    </message>
    <message>
        <source>The chosen parent is a read-only shared project.</source>
        <translation>Das gewählte übergeordnete Projekt ist ein schreibgeschütztes geteiltes Projekt.</translation>
    </message>
    <message>
        <source>A project cannot move into its own subtree.</source>
        <translation>Ein Projekt kann nicht in seinen eigenen Unterbaum verschoben werden.</translation>
    </message>
    <message>
        <source>This context cannot be moved.</source>
        <translation>Dieser Kontext kann nicht verschoben werden.</translation>
    </message>
    <message>
        <source>A context cannot move into its own subtree.</source>
        <translation>Ein Kontext kann nicht in seinen eigenen Unterbaum verschoben werden.</translation>
    </message>
    <message>
        <source>Clear Manual Sorting</source>
        <translation>Manuelle Sortierung entfernen</translation>
    </message>
    <message>
        <source>Do you want to remove the manual sort order of the tasks in "%1"? The tasks are then shown in their automatic order.</source>
        <translation>Möchten Sie die manuelle Sortierung der Aufgaben in „%1“ entfernen? Die Aufgaben werden dann in ihrer automatischen Reihenfolge angezeigt.</translation>
    </message>
    <message>
        <source>Clear Manual Sorting for All Projects</source>
        <translation>Manuelle Sortierung aller Projekte entfernen</translation>
    </message>
    <message>
        <source>Do you want to remove the manual sort order of the tasks and kanban lanes in all projects? The tasks are then shown in their automatic order.</source>
        <translation>Möchten Sie die manuelle Sortierung der Aufgaben und Kanban-Spalten in allen Projekten entfernen? Die Aufgaben werden dann in ihrer automatischen Reihenfolge angezeigt.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>As Email</source>
        <translation>Als E-Mail</translation>
    </message>
    <message>
        <source>Create Report</source>
        <translation>Bericht erstellen</translation>
    </message>
    <message>
        <source>As Image</source>
        <translation>Als Bild</translation>
    </message>
    <message>
        <source>As CSV</source>
        <translation>Als CSV</translation>
    </message>
    <message>
        <source>Share Project...</source>
        <translation>Projekt teilen …</translation>
    </message>
    <message>
        <source>Import Google Tasks...</source>
        <translation>Google Tasks importieren...</translation>
    </message>
    <message>
        <source>No Cloud Server</source>
        <translation>Kein Cloud-Server</translation>
    </message>
    <message>
        <source>The account&apos;s web page is on the cloud server, and no server is set up. Log in to your cloud server first.</source>
        <translation>Die Webseite des Kontos liegt auf dem Cloud-Server, und es ist kein Server eingerichtet. Melden Sie sich zuerst bei Ihrem Cloud-Server an.</translation>
    </message>
    <message>
        <source>Reading contact cards...</source>
        <translation>Kontaktkarten werden gelesen...</translation>
    </message>
    <message>
        <source>Contact Cards Left Out</source>
        <translation>Kontaktkarten ausgelassen</translation>
    </message>
    <message>
        <source>Cards with more than %1 properties are not added: %2 of them.</source>
        <translation>Karten mit mehr als %1 Eigenschaften werden nicht hinzugefügt: %2 davon.</translation>
    </message>
    <message>
        <source>Add %1 Contexts?</source>
        <translation>%1 Kontexte hinzufügen?</translation>
    </message>
    <message>
        <source>Each dropped contact card becomes a context of the library.</source>
        <translation>Jede abgelegte Kontaktkarte wird zu einem Kontext der Bibliothek.</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>STYLE</source>
        <translation>STIL</translation>
    </message>
</context>
<context>
    <name>AIAlertViewer</name>
    <message>
        <source>Alert</source>
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>AICommentInspector</name>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>Nur lesen</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>ANHEFTEN</translation>
    </message>
    <message>
        <source>UNPIN</source>
        <translation>LÖSEN</translation>
    </message>
    <message>
        <source>Save and Close</source>
        <translation>Sichern und schließen</translation>
    </message>
</context>
<context>
    <name>AICommentInspectorHandler</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Link öffnen</translation>
    </message>
    <message>
        <source>Open this link?</source>
        <translation>Diesen Link öffnen?</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>AIProjectDockContextMenuProxy</name>
    <message>
        <source>Add Project</source>
        <translation>Projekt hinzufügen</translation>
    </message>
    <message>
        <source>Add Project from Template...</source>
        <translation>Projekt aus Vorlage hinzufügen...</translation>
    </message>
    <message>
        <source>Add Context</source>
        <translation>Kontext hinzufügen</translation>
    </message>
    <message>
        <source>Color Marker</source>
        <translation>Farbmarkierung</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Folder Type</source>
        <translation>Ordnertyp</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>On Hold</source>
        <translation>Zurückgestellt</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Save as Template...</source>
        <translation>Als Vorlage speichern...</translation>
    </message>
    <message>
        <source>&amp;Delete Project</source>
        <translation>Projekt &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Delete Context</source>
        <translation>Kontext &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Move all Completed to Trash</source>
        <translation>Alle erledigten in den Papierkorb &amp;verschieben</translation>
    </message>
    <message>
        <source>&amp;Empty Trash</source>
        <translation>Papierkorb &amp;leeren</translation>
    </message>
    <message>
        <source>Properties...</source>
        <translation>Eigenschaften...</translation>
    </message>
</context>
<context>
    <name>AIQuickAddInspector</name>
    <message>
        <source>Quick Add Window</source>
        <translation>Schnell hinzufügen</translation>
    </message>
    <message>
        <source>Empty Task Title</source>
        <translation>Leerer Aufgabentitel</translation>
    </message>
    <message>
        <source>Please enter a task title. Quick Add will not create tasks with empty titles.</source>
        <translation>Bitte geben Sie einen Aufgabentitel ein. Schnell hinzufügen legt keine Aufgaben ohne Titel an.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Aufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Add to: </source>
        <translation>Hinzufügen zu: </translation>
    </message>
    <message>
        <source>Task title (one task per line)</source>
        <translation>Aufgabentitel (eine Aufgabe pro Zeile)</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
</context>
<context>
    <name>ActionBar</name>
    <message>
        <source>Add Task</source>
        <translation>Aufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Add a task below the selected one and name it</source>
        <translation>Eine Aufgabe unter der ausgewählten hinzufügen und benennen</translation>
    </message>
    <message>
        <source>Add at Top Level</source>
        <translation>Auf oberster Ebene hinzufügen</translation>
    </message>
    <message>
        <source>Add a task at the top level of the selected task&apos;s section</source>
        <translation>Eine Aufgabe auf oberster Ebene im Abschnitt der ausgewählten Aufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Move the selected tasks to the Trash</source>
        <translation>Die ausgewählten Aufgaben in den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Hide completed tasks</source>
        <translation>Erledigte Aufgaben ausblenden</translation>
    </message>
    <message>
        <source>Show completed tasks</source>
        <translation>Erledigte Aufgaben anzeigen</translation>
    </message>
    <message>
        <source>Quick Add</source>
        <translation>Schnellerfassung</translation>
    </message>
    <message>
        <source>Add a task with a note, dates and contexts in the quick-add window</source>
        <translation>Eine Aufgabe mit Notiz, Daten und Kontexten im Schnellerfassungsfenster hinzufügen</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Choose a theme or change the looks of the window, the bars and the views</source>
        <translation>Ein Design wählen oder das Aussehen von Fenster, Leisten und Ansichten ändern</translation>
    </message>
</context>
<context>
    <name>ActionModel</name>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>The attachment could not be stored.</source>
        <translation>Der Anhang konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>File size for attachment exceeds file size limit of </source>
        <translation>Die Datei ist größer als die Grenze für Anhänge von </translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>open input file failed.</source>
        <translation>Öffnen der Eingabedatei fehlgeschlagen.</translation>
    </message>
    <message>
        <source>could not open input file: </source>
        <translation>Eingabedatei lässt sich nicht öffnen: </translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Web Link</source>
        <translation>Weblink</translation>
    </message>
    <message>
        <source>SSL Link</source>
        <translation>SSL-Link</translation>
    </message>
    <message>
        <source>Mail Link</source>
        <translation>E-Mail-Link</translation>
    </message>
    <message>
        <source>iCal Link</source>
        <translation>iCal-Link</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Rückstand</translation>
    </message>
    <message>
        <source>Add List</source>
        <translation>Liste hinzufügen</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>COMPLETED</source>
        <translation>ERLEDIGT</translation>
    </message>
    <message>
        <source>TRASH</source>
        <translation>PAPIERKORB</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Next Actions</source>
        <translation>Nächste Aktionen</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>+2 Days</source>
        <translation>+2 Tage</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Nächste Woche</translation>
    </message>
    <message>
        <source>By Duration</source>
        <translation>Nach Dauer</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>Urgent and Important</source>
        <translation>Dringend und wichtig</translation>
    </message>
    <message>
        <source>By Priority</source>
        <translation>Nach Priorität</translation>
    </message>
    <message>
        <source>Repeating</source>
        <translation>Wiederkehrend</translation>
    </message>
    <message>
        <source>Someday</source>
        <translation>Irgendwann</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Project Dashboard</source>
        <translation>Projektübersicht</translation>
    </message>
</context>
<context>
    <name>AlertViewer</name>
    <message>
        <source>Deny</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Erlauben</translation>
    </message>
</context>
<context>
    <name>AttachmentPreviewOverlay</name>
    <message>
        <source>No preview available</source>
        <translation>Keine Vorschau verfügbar</translation>
    </message>
</context>
<context>
    <name>BackgroundImageGrid</name>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>CommentRibbon</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Bulleted List</source>
        <translation>Aufzählung</translation>
    </message>
    <message>
        <source>Numbered List</source>
        <translation>Nummerierte Liste</translation>
    </message>
    <message>
        <source>Decrease Indent</source>
        <translation>Einzug verkleinern</translation>
    </message>
    <message>
        <source>Increase Indent</source>
        <translation>Einzug vergrößern</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>Blocksatz</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Insert Date</source>
        <translation>Datum einfügen</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Insert Link</source>
        <translation>Link einfügen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Clear Format</source>
        <translation>Formatierung entfernen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
</context>
<context>
    <name>ContextModel</name>
    <message>
        <source>Top Level</source>
        <translation>Oberste Ebene</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
</context>
<context>
    <name>DBHandler</name>
    <message>
        <source>The setting &quot;prefDBDatabaseSelection&quot; holds %1, which is no database type Quenmark can open.</source>
        <translation>Die Einstellung „prefDBDatabaseSelection“ hat den Wert %1; das ist kein Datenbanktyp, den Quenmark öffnen kann.</translation>
    </message>
    <message>
        <source>The database driver %1 is not installed.</source>
        <translation>Der Datenbanktreiber %1 ist nicht installiert.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; cannot be opened: %2</source>
        <translation>Die Datenbank „%1“ lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>Database Not Accessible</source>
        <translation>Datenbank nicht zugänglich</translation>
    </message>
    <message>
        <source>Your previously selected database file cannot be accessed. Please select the file location (if you moved the file) or create a new database file.</source>
        <translation>Auf die zuvor gewählte Datenbankdatei kann nicht zugegriffen werden. Bitte wählen Sie den Ort der Datei (falls Sie sie verschoben haben) oder legen Sie eine neue Datenbankdatei an.</translation>
    </message>
    <message>
        <source>Create...</source>
        <translation>Anlegen …</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; cannot be written: the disk is full. Make room on the disk and start Quenmark again.</source>
        <translation>Die Datenbank „%1“ lässt sich nicht schreiben: Der Datenträger ist voll. Schaffen Sie Platz und starten Sie Quenmark erneut.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; cannot be read or written: the disk reported an error (%2). The disk may be failing; copy your files to a safe place.</source>
        <translation>Die Datenbank „%1“ lässt sich nicht lesen oder schreiben: Der Datenträger meldet einen Fehler (%2). Der Datenträger könnte ausfallen; kopieren Sie Ihre Dateien an einen sicheren Ort.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is in use by another program. Close that program (or the other Quenmark window) and start Quenmark again.</source>
        <translation>Die Datenbank „%1“ wird von einem anderen Programm benutzt. Schließen Sie dieses Programm (oder das andere Quenmark-Fenster) und starten Sie Quenmark erneut.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is in use by another Quenmark (process %2 on %3). Close it, or open that Quenmark&apos;s window, and try again.</source>
        <translation>Die Datenbank &quot;%1&quot; wird von einem anderen Quenmark verwendet (Prozess %2 auf %3). Schließen Sie es oder öffnen Sie das Fenster dieses Quenmark und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is read-only.</source>
        <translation>Die Datenbank „%1“ ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a Quenmark database or is damaged: %2</source>
        <translation>Die Datei „%1“ ist keine Quenmark-Datenbank oder ist beschädigt: %2</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; could not be upgraded: %2</source>
        <translation>Die Datenbank „%1“ konnte nicht aktualisiert werden: %2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; belongs to another program: it holds tables, but none of Quenmark&apos;s. Quenmark left it unchanged; select a Quenmark database or create a new one.</source>
        <translation>Die Datei „%1“ gehört zu einem anderen Programm: Sie enthält Tabellen, aber keine von Quenmark. Quenmark hat sie nicht verändert; wählen Sie eine Quenmark-Datenbank oder legen Sie eine neue an.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; could not be upgraded to this version of Quenmark: %2. The file was left as it was.</source>
        <translation>Die Datenbank „%1“ konnte nicht auf diese Version von Quenmark aktualisiert werden: %2. Die Datei blieb unverändert.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; could not be upgraded to this version of Quenmark: %2. The file was left as it was; a copy made before the upgrade is at &quot;%3&quot;.</source>
        <translation>Die Datenbank „%1“ konnte nicht auf diese Version von Quenmark aktualisiert werden: %2. Die Datei blieb unverändert; eine Kopie von vor der Aktualisierung liegt unter „%3“.</translation>
    </message>
    <message>
        <source>Application Sync Reset Failed</source>
        <translation>Zurücksetzen der Synchronisation fehlgeschlagen</translation>
    </message>
    <message>
        <source>There has been an error resetting your Application&apos;s Cloud sync data. Please check your provided credentials.</source>
        <translation>Beim Zurücksetzen der Synchronisationsdaten ist ein Fehler aufgetreten. Bitte prüfen Sie Ihre Zugangsdaten.</translation>
    </message>
    <message>
        <source>Application Sync Reset Completed</source>
        <translation>Synchronisation zurückgesetzt</translation>
    </message>
    <message>
        <source>Your Application&apos;s sync status has been successfully reset. Please keep in mind that the next sync with this Application will re-transfer all data to the Cloud.</source>
        <translation>Der Synchronisationsstatus wurde zurückgesetzt. Beachten Sie, dass die nächste Synchronisation mit diesem Gerät alle Daten erneut in die Cloud überträgt.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>the version row cannot be written</source>
        <translation>die Versionszeile lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>the values of %1.%2 cannot be rewritten</source>
        <translation>die Werte von %1.%2 lassen sich nicht umschreiben</translation>
    </message>
    <message>
        <source>the step to version %1 failed at %2</source>
        <translation>der Schritt zu Version %1 scheiterte an %2</translation>
    </message>
    <message>
        <source>The template file &quot;%1&quot; cannot be opened.</source>
        <translation>Die Vorlagendatei „%1“ lässt sich nicht öffnen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a Quenmark template file.</source>
        <translation>„%1“ ist keine Quenmark-Vorlagendatei.</translation>
    </message>
    <message>
        <source>The template file is damaged: %1</source>
        <translation>Die Vorlagendatei ist beschädigt: %1</translation>
    </message>
    <message>
        <source>The template holds no project.</source>
        <translation>Die Vorlage enthält kein Projekt.</translation>
    </message>
    <message>
        <source>The database cannot be opened: %1</source>
        <translation>Die Datenbank lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>The template could not be written to the database: %1</source>
        <translation>Die Vorlage konnte nicht in die Datenbank geschrieben werden: %1</translation>
    </message>
    <message>
        <source>A template is being imported already.</source>
        <translation>Es wird bereits eine Vorlage importiert.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; cannot be read.</source>
        <translation>Die Vorlage „%1“ lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged: %2. Quenmark left the file as it is.</source>
        <translation>Die Datenbank „%1“ ist beschädigt: %2. Quenmark hat die Datei unverändert gelassen.</translation>
    </message>
    <message>
        <source>Your database file is damaged and cannot be opened. Quenmark left it as it is. Please select another database file (a backup, for instance) or create a new database file.</source>
        <translation>Ihre Datenbankdatei ist beschädigt und kann nicht geöffnet werden. Quenmark hat sie unverändert gelassen. Bitte wählen Sie eine andere Datenbankdatei (etwa eine Sicherung) oder erstellen Sie eine neue Datenbankdatei.</translation>
    </message>
</context>
<context>
    <name>DashboardFrame</name>
    <message>
        <source>Move Panel Back</source>
        <translation>Bereich zurück</translation>
    </message>
    <message>
        <source>Move Panel Forward</source>
        <translation>Bereich vor</translation>
    </message>
    <message>
        <source>Panel Options</source>
        <translation>Bereichsoptionen</translation>
    </message>
    <message>
        <source>No open tasks</source>
        <translation>Keine offenen Aufgaben</translation>
    </message>
</context>
<context>
    <name>DashboardGraphCompletion</name>
    <message>
        <source>Due</source>
        <translation>Fällig</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Open: </source>
        <translation>Offen: </translation>
    </message>
    <message>
        <source>Completed: </source>
        <translation>Erledigt: </translation>
    </message>
</context>
<context>
    <name>HTMLEditorItem</name>
    <message>
        <source>Project Note</source>
        <translation>Projektnotiz</translation>
    </message>
    <message>
        <source>Context Note</source>
        <translation>Kontextnotiz</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>Schreibgeschützt</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>InspectorAttachments</name>
    <message>
        <source>ATTACHMENTS</source>
        <translation>ANHÄNGE</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Alle speichern</translation>
    </message>
    <message>
        <source>Add Attachment</source>
        <translation>Anhang hinzufügen</translation>
    </message>
    <message>
        <source>No attachments</source>
        <translation>Keine Anhänge</translation>
    </message>
    <message>
        <source>Delete Thumbnail</source>
        <translation>Vorschaubild löschen</translation>
    </message>
</context>
<context>
    <name>ItemCalendarPreview</name>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
</context>
<context>
    <name>ItemContextPill</name>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
</context>
<context>
    <name>ItemViewKanban</name>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Neue Aufgabe</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 weitere</translation>
    </message>
    <message>
        <source>Due %1</source>
        <translation>Fällig %1</translation>
    </message>
</context>
<context>
    <name>ItemViewTree</name>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Neue Aufgabe</translation>
    </message>
    <message>
        <source>Due %1</source>
        <translation>Fällig %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Undelete</source>
        <translation>Wiederherstellen</translation>
    </message>
</context>
<context>
    <name>KanbanSwimLaneFrame</name>
    <message>
        <source>List name</source>
        <translation>Listenname</translation>
    </message>
    <message>
        <source>Move List Left</source>
        <translation>Liste nach links</translation>
    </message>
    <message>
        <source>Move List Right</source>
        <translation>Liste nach rechts</translation>
    </message>
    <message>
        <source>List Options</source>
        <translation>Listenoptionen</translation>
    </message>
    <message>
        <source>New List</source>
        <translation>Neue Liste</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Aufgabe hinzufügen</translation>
    </message>
</context>
<context>
    <name>LibraryDock</name>
    <message>
        <source>Show protected items</source>
        <translation>Geschützte Einträge anzeigen</translation>
    </message>
    <message>
        <source>Unlocked (level %1)</source>
        <translation>Entsperrt (Stufe %1)</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Gesperrt</translation>
    </message>
    <message>
        <source>Lock not in use</source>
        <translation>Sperre nicht in Gebrauch</translation>
    </message>
    <message>
        <source>No password is set. Set one in Preferences, Security, to protect items.</source>
        <translation>Kein Passwort gesetzt. Legen Sie eines unter Einstellungen, Sicherheit fest, um Einträge zu schützen.</translation>
    </message>
</context>
<context>
    <name>LocaleHelper</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>dddd, MMMM d</source>
        <translation>dddd, d. MMMM</translation>
    </message>
    <message>
        <source>ddd d</source>
        <translation>ddd d.</translation>
    </message>
    <message>
        <source>MMMM yyyy</source>
        <translation>MMMM yyyy</translation>
    </message>
    <message>
        <source>d</source>
        <translation>d.</translation>
    </message>
    <message>
        <source>MMMM</source>
        <translation>MMMM</translation>
    </message>
    <message>
        <source>MMM</source>
        <translation>MMM</translation>
    </message>
    <message>
        <source>yyyy</source>
        <translation>yyyy</translation>
    </message>
    <message>
        <source>mdy</source>
        <translation>dmy</translation>
    </message>
    <message>
        <source>1</source>
        <translation>2</translation>
    </message>
</context>
<context>
    <name>MainToolBar</name>
    <message>
        <source>Toggle Helicopter and Focus Perspective</source>
        <translation>Zwischen Überblick und Fokus wechseln</translation>
    </message>
    <message>
        <source>Change Perspective</source>
        <translation>Perspektive wechseln</translation>
    </message>
    <message>
        <source>Create a new action</source>
        <translation>Neue Aktion anlegen</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Aufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Show Quick Add Window</source>
        <translation>Schnellerfassung anzeigen</translation>
    </message>
    <message>
        <source>Quick Add</source>
        <translation>Schnell hinzufügen</translation>
    </message>
    <message>
        <source>Single Line</source>
        <translation>Einzeilig</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Ausgeklappt</translation>
    </message>
    <message>
        <source>Arrange sort order</source>
        <translation>Sortierreihenfolge anordnen</translation>
    </message>
    <message>
        <source>Arrange</source>
        <translation>Anordnen</translation>
    </message>
    <message>
        <source>Disable AID Filter</source>
        <translation>AID-Filter ausschalten</translation>
    </message>
    <message>
        <source>Intelligent Actions</source>
        <translation>Intelligente Aktionen</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Decisions</source>
        <translation>Entscheidungen</translation>
    </message>
    <message>
        <source>Display Action Menu</source>
        <translation>Aktionsmenü anzeigen</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Display Share Menu</source>
        <translation>Teilen-Menü anzeigen</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Show/Hide Ribbon</source>
        <translation>Menüband ein-/ausblenden</translation>
    </message>
    <message>
        <source>Toggle Ribbon</source>
        <translation>Menüband umschalten</translation>
    </message>
</context>
<context>
    <name>MainWindowQMLIntegrated</name>
    <message>
        <source>The List Is Gone</source>
        <translation>Die Liste ist nicht mehr da</translation>
    </message>
    <message>
        <source>“%1” Is Gone</source>
        <translation>„%1“ ist nicht mehr da</translation>
    </message>
    <message>
        <source>The list on screen is no longer in your library: it was removed on another device or by its owner, or it is no longer shared with you. The Inbox is shown instead.</source>
        <translation>Die angezeigte Liste ist nicht mehr in Ihrer Bibliothek: Sie wurde auf einem anderen Gerät oder von ihrem Besitzer entfernt, oder sie wird nicht mehr mit Ihnen geteilt. Stattdessen wird der Eingang angezeigt.</translation>
    </message>
    <message>
        <source>The pasted text was longer than a task takes and was cut (names to %L1 characters, notes to %L2).</source>
        <translation>Der eingefügte Text war länger, als eine Aufgabe aufnimmt, und wurde gekürzt (Namen auf %L1 Zeichen, Notizen auf %L2).</translation>
    </message>
    <message>
        <source>The attachment could not be opened</source>
        <translation>Der Anhang konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>No copy of it could be written into the temporary folder %1.</source>
        <translation>Es konnte keine Kopie davon in den temporären Ordner %1 geschrieben werden.</translation>
    </message>
    <message>
        <source>The attachment could not be saved</source>
        <translation>Der Anhang konnte nicht gesichert werden</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Add Task at Level</source>
        <translation>Aufgabe auf dieser Ebene hinzufügen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Share</source>
        <translation>&amp;Teilen</translation>
    </message>
    <message>
        <source>&amp;Project Library</source>
        <translation>&amp;Projektbibliothek</translation>
    </message>
    <message>
        <source>&amp;Context Library</source>
        <translation>&amp;Kontextbibliothek</translation>
    </message>
    <message>
        <source>&amp;AID Filter</source>
        <translation>&amp;AID-Filter</translation>
    </message>
    <message>
        <source>Auto &amp;Sort</source>
        <translation>Automatisch &amp;sortieren</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation>&amp;Aktionen</translation>
    </message>
    <message>
        <source>Reporting</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Tutorial</source>
        <translation>&amp;Einführung</translation>
    </message>
    <message>
        <source>Supported Devices</source>
        <translation>Unterstützte Geräte</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>Vollbild beenden</translation>
    </message>
    <message>
        <source>Enter Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Info Panel</source>
        <translation>Infobereich</translation>
    </message>
    <message>
        <source>Task added to Inbox</source>
        <translation>Aufgabe zum Eingang hinzugefügt</translation>
    </message>
    <message>
        <source>Not saved: the task &quot;%1&quot; could not be written to the database.</source>
        <translation>Nicht gespeichert: Die Aufgabe &quot;%1&quot; konnte nicht in die Datenbank geschrieben werden.</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Inbox for review today</source>
        <translation>Eingang zur Überprüfung heute</translation>
    </message>
    <message>
        <source>Inbox for review tomorrow</source>
        <translation>Eingang zur Überprüfung morgen</translation>
    </message>
    <message>
        <source>URL added to </source>
        <translation>URL hinzugefügt zu </translation>
    </message>
    <message>
        <source>PNG Images (*.png);;JPG Images (*.jpg);;Text files (*.txt);;XML files (*.xml)</source>
        <translation>PNG-Bilder (*.png);;JPG-Bilder (*.jpg);;Textdateien (*.txt);;XML-Dateien (*.xml)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>PASTED: </source>
        <translation>EINGEFÜGT: </translation>
    </message>
    <message>
        <source>No Task Selected</source>
        <translation>Keine Aufgabe ausgewählt</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Select a task before pressing duplicate to create a copy.</source>
        <translation>Wählen Sie eine Aufgabe aus, bevor Sie auf Duplizieren drücken.</translation>
    </message>
    <message>
        <source>Select a task before pressing delete to remove it.</source>
        <translation>Wählen Sie eine Aufgabe aus, bevor Sie auf Löschen drücken.</translation>
    </message>
    <message>
        <source>Convert to Project</source>
        <translation>In Projekt umwandeln</translation>
    </message>
    <message>
        <source>Convert Tasks to Project</source>
        <translation>Aufgaben in Projekt umwandeln</translation>
    </message>
    <message>
        <source>You need to select the top level task that has to be converted to a project.&lt;br/&gt;&lt;br/&gt;All subtasks will be moved to the new project automatically.</source>
        <translation>Wählen Sie die oberste Aufgabe aus, die in ein Projekt umgewandelt werden soll.&lt;br/&gt;&lt;br/&gt;Alle Unteraufgaben werden automatisch in das neue Projekt verschoben.</translation>
    </message>
    <message>
        <source>Convert Task with Subtasks to Project</source>
        <translation>Aufgabe mit Unteraufgaben in Projekt umwandeln</translation>
    </message>
    <message>
        <source>Convert Task to Project</source>
        <translation>Aufgabe in Projekt umwandeln</translation>
    </message>
    <message>
        <source>This action will convert the selected task into a new project and move all subtasks (including completed and deleted) to the new Project. This action cannot be undone.</source>
        <translation>Die ausgewählte Aufgabe wird in ein neues Projekt umgewandelt und alle Unteraufgaben (auch erledigte und gelöschte) werden in das neue Projekt verschoben. Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>This action will convert the selected task into a new project. This action cannot be undone.</source>
        <translation>Die ausgewählte Aufgabe wird in ein neues Projekt umgewandelt. Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>Move all Overdue items to Today</source>
        <translation>Alle überfälligen Einträge auf heute verschieben</translation>
    </message>
    <message>
        <source>Do you really want to reschedule the next review of all overdue items for today? This action cannot be undone.</source>
        <translation>Möchten Sie die nächste Überprüfung aller überfälligen Einträge wirklich auf heute legen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Move to Today</source>
        <translation>Auf heute verschieben</translation>
    </message>
    <message>
        <source>Quenmark for Linux: Support Request</source>
        <translation>Quenmark für Linux: Supportanfrage</translation>
    </message>
    <message>
        <source>Hi Quenmark Support Team,

I have some questions/comments about Quenmark:

</source>
        <translation>Hallo Quenmark-Support-Team,

ich habe einige Fragen/Anmerkungen zu Quenmark:

</translation>
    </message>
    <message>
        <source>Try Plomvander to manage your tasks!</source>
        <translation>Probier Plomvander für deine Aufgaben aus!</translation>
    </message>
    <message>
        <source>
I&apos;m managing my tasks with Plomvander now. Try it - Plomvander is easy to use and really helps you to manage your stuff! 

And it&apos;s available for iPhone, iPad, Windows and Mac!


Get it from </source>
        <translation>
Ich verwalte meine Aufgaben jetzt mit Plomvander. Probier es aus – Plomvander ist einfach zu bedienen und hilft wirklich, alles im Griff zu behalten!

Es gibt es für iPhone, iPad, Windows und Mac!


Erhältlich bei </translation>
    </message>
    <message>
        <source>Calendar Integration needed</source>
        <translation>Kalenderintegration erforderlich</translation>
    </message>
    <message>
        <source>You need to authorize access to OSX Calendar and Reminders first by turning on Calendar Integration in Preferences &gt; Review &gt; Calendar Access.</source>
        <translation>Erlauben Sie zuerst den Zugriff auf Kalender und Erinnerungen, indem Sie die Kalenderintegration unter Einstellungen &gt; Prüfen &gt; Kalenderzugriff einschalten.</translation>
    </message>
    <message>
        <source>Go to Preferences</source>
        <translation>Zu den Einstellungen</translation>
    </message>
    <message>
        <source>Import macOS Reminders</source>
        <translation>macOS-Erinnerungen importieren</translation>
    </message>
    <message>
        <source>Click &apos;Import&apos; to create a new project &apos;macOS Reminders Import&apos; and copy your macOS Reminders. This does not make any modifications to macOS Reminders.</source>
        <translation>Klicken Sie auf „Importieren“, um ein neues Projekt „macOS Reminders Import“ anzulegen und Ihre Erinnerungen zu kopieren. Die Erinnerungen selbst werden dabei nicht verändert.</translation>
    </message>
    <message>
        <source>macOS Reminders Import</source>
        <translation>macOS Reminders Import</translation>
    </message>
    <message>
        <source>Pick up Beamer</source>
        <translation>Beamer abholen</translation>
    </message>
    <message>
        <source>Meeting with Anna Berger</source>
        <translation>Besprechung mit Anna Berger</translation>
    </message>
    <message>
        <source>Prepare Tax Review</source>
        <translation>Steuerprüfung vorbereiten</translation>
    </message>
    <message>
        <source>Sync Server not started</source>
        <translation>Sync-Server nicht gestartet</translation>
    </message>
    <message>
        <source>The WiFi Sync Server has not been started. Please check that no firewall or security solution is blocking Quenmark from waiting for incoming network connections or turn off the WiFi Sync Server.</source>
        <translation>Der WLAN-Sync-Server wurde nicht gestartet. Bitte prüfen Sie, ob eine Firewall oder Sicherheitssoftware Quenmark daran hindert, auf eingehende Verbindungen zu warten, oder schalten Sie den WLAN-Sync-Server aus.</translation>
    </message>
    <message>
        <source>Importing...</source>
        <translation>Importieren …</translation>
    </message>
    <message>
        <source>Cleaning up the database...</source>
        <translation>Datenbank wird bereinigt …</translation>
    </message>
    <message>
        <source>Resetting the database...</source>
        <translation>Datenbank wird zurückgesetzt …</translation>
    </message>
    <message>
        <source>&amp;Add Task at Top Level</source>
        <translation>&amp;Aufgabe auf oberster Ebene hinzufügen</translation>
    </message>
    <message>
        <source>Adds a new Task to the currently selected Collection at Top Level. Task type is derived from the Project Defaults</source>
        <translation>Fügt der ausgewählten Sammlung eine neue Aufgabe auf oberster Ebene hinzu. Die Art der Aufgabe folgt den Projektvorgaben</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>&amp;Add Task (Auto-Level)</source>
        <translation>Aufgabe hinzufügen (&amp;automatische Ebene)</translation>
    </message>
    <message>
        <source>Adds a new Task to the currently selected Collection. Task type is derived from the Project Defaults</source>
        <translation>Fügt der ausgewählten Sammlung eine neue Aufgabe hinzu. Die Art der Aufgabe folgt den Projektvorgaben</translation>
    </message>
    <message>
        <source>&amp;Add Task at Sublevel</source>
        <translation>Aufgabe auf &amp;Unterebene hinzufügen</translation>
    </message>
    <message>
        <source>Adds a new Task to the currently selected Collection below the currently selected task. Task type is derived from the Project Defaults</source>
        <translation>Fügt der ausgewählten Sammlung eine neue Aufgabe unter der ausgewählten Aufgabe hinzu. Die Art der Aufgabe folgt den Projektvorgaben</translation>
    </message>
    <message>
        <source>&amp;Add Task at Current Level</source>
        <translation>Aufgabe auf &amp;aktueller Ebene hinzufügen</translation>
    </message>
    <message>
        <source>Adds a new Task to the currently selected Collection as sibling of the currently selected task. Task type is derived from the Project Defaults</source>
        <translation>Fügt der ausgewählten Sammlung eine neue Aufgabe auf der Ebene der ausgewählten Aufgabe hinzu. Die Art der Aufgabe folgt den Projektvorgaben</translation>
    </message>
    <message>
        <source>&amp;Add Action</source>
        <translation>A&amp;ktion hinzufügen</translation>
    </message>
    <message>
        <source>Adds a new Action Item to the currently selected Collection</source>
        <translation>Fügt der ausgewählten Sammlung einen neuen Aktionseintrag hinzu</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>&amp;Add Information</source>
        <translation>&amp;Information hinzufügen</translation>
    </message>
    <message>
        <source>Adds a new Information Item to the currently selected Collection</source>
        <translation>Fügt der ausgewählten Sammlung einen neuen Informationseintrag hinzu</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>&amp;Add Decision</source>
        <translation>&amp;Entscheidung hinzufügen</translation>
    </message>
    <message>
        <source>Adds a new Decision Item to the currently selected Collection</source>
        <translation>Fügt der ausgewählten Sammlung einen neuen Entscheidungseintrag hinzu</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Entscheidung</translation>
    </message>
    <message>
        <source>Add &amp;Project</source>
        <translation>&amp;Projekt hinzufügen</translation>
    </message>
    <message>
        <source>Create a new Project</source>
        <translation>Ein neues Projekt anlegen</translation>
    </message>
    <message>
        <source>Add Project from &amp;Template...</source>
        <translation>Projekt aus &amp;Vorlage hinzufügen…</translation>
    </message>
    <message>
        <source>Add &amp;Context</source>
        <translation>&amp;Kontext hinzufügen</translation>
    </message>
    <message>
        <source>Create a new Context</source>
        <translation>Einen neuen Kontext anlegen</translation>
    </message>
    <message>
        <source>Import Reminders (.ics)...</source>
        <translation>Erinnerungen importieren (.ics)…</translation>
    </message>
    <message>
        <source>Import Tasks from a Reminders calendar file (.ics)</source>
        <translation>Aufgaben aus einer Kalenderdatei mit Erinnerungen (.ics) importieren</translation>
    </message>
    <message>
        <source>Import from Google Tasks...</source>
        <translation>Aus Google Tasks importieren…</translation>
    </message>
    <message>
        <source>Import Tasks from Google Tasks</source>
        <translation>Aufgaben aus Google Tasks importieren</translation>
    </message>
    <message>
        <source>Import MindMap (.mm)...</source>
        <translation>Mindmap importieren (.mm)…</translation>
    </message>
    <message>
        <source>Import MindMap in .mm Format (FreeMind and others)</source>
        <translation>Mindmap im Format .mm importieren (FreeMind und andere)</translation>
    </message>
    <message>
        <source>Import MindMap (.mmap)...</source>
        <translation>Mindmap importieren (.mmap)…</translation>
    </message>
    <message>
        <source>Import MindMap in .mmap Format (MindManager and others)</source>
        <translation>Mindmap im Format .mmap importieren (MindManager und andere)</translation>
    </message>
    <message>
        <source>Import from CSV File (.csv)...</source>
        <translation>Aus CSV-Datei importieren (.csv)…</translation>
    </message>
    <message>
        <source>Import Tasks and Projects from other Applications</source>
        <translation>Aufgaben und Projekte aus anderen Anwendungen importieren</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>&amp;Page Setup...</source>
        <translation>Seite ein&amp;richten…</translation>
    </message>
    <message>
        <source>Show Page Setup dialog to configure Print output</source>
        <translation>Den Dialog „Seite einrichten“ für die Druckausgabe öffnen</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Seite einrichten</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken…</translation>
    </message>
    <message>
        <source>Print current List</source>
        <translation>Die aktuelle Liste drucken</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit the Application</source>
        <translation>Die Anwendung beenden</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undo last action</source>
        <translation>Die letzte Aktion rückgängig machen</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Redo last undone action</source>
        <translation>Die zuletzt rückgängig gemachte Aktion wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut current selection to Pasteboard</source>
        <translation>Die Auswahl ausschneiden und in die Zwischenablage legen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy current selection to Pasteboard</source>
        <translation>Die Auswahl in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Paste content of Pasteboard</source>
        <translation>Den Inhalt der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>&amp;Paste as Task</source>
        <translation>Als Aufgabe ein&amp;fügen</translation>
    </message>
    <message>
        <source>Create a new task with the content of the Pasteboard</source>
        <translation>Eine neue Aufgabe mit dem Inhalt der Zwischenablage anlegen</translation>
    </message>
    <message>
        <source>&amp;Duplicate</source>
        <translation>&amp;Duplizieren</translation>
    </message>
    <message>
        <source>Duplicate selected item</source>
        <translation>Den ausgewählten Eintrag duplizieren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>Select all items in the current list</source>
        <translation>Alle Einträge der aktuellen Liste auswählen</translation>
    </message>
    <message>
        <source>&amp;Deselect</source>
        <translation>Auswahl auf&amp;heben</translation>
    </message>
    <message>
        <source>Deselect the current selection</source>
        <translation>Die aktuelle Auswahl aufheben</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete the current selection</source>
        <translation>Die Auswahl löschen</translation>
    </message>
    <message>
        <source>&amp;Add Attachment...</source>
        <translation>An&amp;hang hinzufügen…</translation>
    </message>
    <message>
        <source>Add a file as attachment to the current selection</source>
        <translation>Der Auswahl eine Datei als Anhang hinzufügen</translation>
    </message>
    <message>
        <source>Convert to Project...</source>
        <translation>In Projekt umwandeln…</translation>
    </message>
    <message>
        <source>Convert the currently selected task to a new Project and move subtasks</source>
        <translation>Die ausgewählte Aufgabe in ein neues Projekt umwandeln und ihre Unteraufgaben verschieben</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Activate the Search Field to find entries</source>
        <translation>Das Suchfeld aktivieren, um Einträge zu finden</translation>
    </message>
    <message>
        <source>&amp;Move all Overdue to Today...</source>
        <translation>Alle &amp;überfälligen auf heute verschieben…</translation>
    </message>
    <message>
        <source>Sets the next review date for all overdue tasks to Today</source>
        <translation>Setzt die nächste Prüfung aller überfälligen Aufgaben auf heute</translation>
    </message>
    <message>
        <source>&amp;Move all Completed to Trash...</source>
        <translation>Alle &amp;erledigten in den Papierkorb verschieben…</translation>
    </message>
    <message>
        <source>Moves all completed Items to the trash</source>
        <translation>Verschiebt alle erledigten Einträge in den Papierkorb</translation>
    </message>
    <message>
        <source>&amp;Empty Trash...</source>
        <translation>&amp;Papierkorb leeren…</translation>
    </message>
    <message>
        <source>Removes all entry from the trash permanently</source>
        <translation>Entfernt alle Einträge endgültig aus dem Papierkorb</translation>
    </message>
    <message>
        <source>Send Item By Email...</source>
        <translation>Eintrag per E-Mail senden…</translation>
    </message>
    <message>
        <source>Sends currently selected Item by Email</source>
        <translation>Sendet den ausgewählten Eintrag per E-Mail</translation>
    </message>
    <message>
        <source>Send Email (Item)</source>
        <translation>E-Mail senden (Eintrag)</translation>
    </message>
    <message>
        <source>Send Task List By Email...</source>
        <translation>Aufgabenliste per E-Mail senden…</translation>
    </message>
    <message>
        <source>Sends currently selected List by Email</source>
        <translation>Sendet die ausgewählte Liste per E-Mail</translation>
    </message>
    <message>
        <source>Send by Email</source>
        <translation>Per E-Mail senden</translation>
    </message>
    <message>
        <source>Plomvander CLOUD4</source>
        <translation>Plomvander CLOUD4</translation>
    </message>
    <message>
        <source>Access Plomvander CLOUD4 online in your Web Browser</source>
        <translation>Plomvander CLOUD4 online im Webbrowser öffnen</translation>
    </message>
    <message>
        <source>Create Report...</source>
        <translation>Bericht erstellen…</translation>
    </message>
    <message>
        <source>Create a report from the currently displayed task list</source>
        <translation>Einen Bericht aus der angezeigten Aufgabenliste erstellen</translation>
    </message>
    <message>
        <source>Create Report</source>
        <translation>Bericht erstellen</translation>
    </message>
    <message>
        <source>Export as Image...</source>
        <translation>Als Bild exportieren…</translation>
    </message>
    <message>
        <source>Exports the currently diplayed task list or diagram to an image file</source>
        <translation>Exportiert die angezeigte Aufgabenliste oder das Diagramm in eine Bilddatei</translation>
    </message>
    <message>
        <source>Export Image</source>
        <translation>Bild exportieren</translation>
    </message>
    <message>
        <source>&amp;Minimize</source>
        <translation>&amp;Minimieren</translation>
    </message>
    <message>
        <source>Minimize window to Dock</source>
        <translation>Das Fenster in die Taskleiste minimieren</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>&amp;Task Inspector</source>
        <translation>&amp;Aufgabeninspektor</translation>
    </message>
    <message>
        <source>Display/Hide Details Input Panel for selected Tasks</source>
        <translation>Den Detailbereich der ausgewählten Aufgaben ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Task Details</source>
        <translation>Aufgabendetails</translation>
    </message>
    <message>
        <source>&amp;Quick Add</source>
        <translation>&amp;Schnellerfassung</translation>
    </message>
    <message>
        <source>Display/Hide Quick Add Window</source>
        <translation>Das Fenster „Schnellerfassung“ ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Quick Add</source>
        <translation>Schnellerfassung</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über Quenmark</translation>
    </message>
    <message>
        <source>Show details about this application</source>
        <translation>Informationen über diese Anwendung anzeigen</translation>
    </message>
    <message>
        <source>&amp;Re-Enable First Run</source>
        <translation>Ersten &amp;Start erneut zeigen</translation>
    </message>
    <message>
        <source>Shows the First Run info and overlay again</source>
        <translation>Zeigt die Hinweise des ersten Starts erneut an</translation>
    </message>
    <message>
        <source>&amp;Online Manuals</source>
        <translation>&amp;Online-Handbuch</translation>
    </message>
    <message>
        <source>Opens the Quenmark Online Manual in your default Web Browser</source>
        <translation>Öffnet das Online-Handbuch von Quenmark im Standard-Webbrowser</translation>
    </message>
    <message>
        <source>&amp;Create Tutorial Entries</source>
        <translation>Einführungs&amp;einträge anlegen</translation>
    </message>
    <message>
        <source>Creates Projects, Contexts and Tasks for the Tutorial</source>
        <translation>Legt Projekte, Kontexte und Aufgaben für die Einführung an</translation>
    </message>
    <message>
        <source>&amp;Show Tutorial</source>
        <translation>Einführung &amp;zeigen</translation>
    </message>
    <message>
        <source>Short tutorials to show you the basic features of Quenmark (Web)</source>
        <translation>Kurze Einführungen in die Grundfunktionen von Quenmark (Web)</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastaturkürzel</translation>
    </message>
    <message>
        <source>Show Quenmark Keyboard Shortcuts</source>
        <translation>Die Tastaturkürzel von Quenmark anzeigen</translation>
    </message>
    <message>
        <source>&amp;Online Support</source>
        <translation>Online-&amp;Support</translation>
    </message>
    <message>
        <source>Open a support ticket to request free assistance</source>
        <translation>Eine Supportanfrage für kostenlose Hilfe stellen</translation>
    </message>
    <message>
        <source>&amp;Contact Us (Email)</source>
        <translation>&amp;Kontakt (E-Mail)</translation>
    </message>
    <message>
        <source>Send us an email to report problems or tell us about your ideas and feature requests for Quenmark</source>
        <translation>Senden Sie uns eine E-Mail, um Probleme zu melden oder uns Ihre Ideen und Wünsche für Quenmark mitzuteilen</translation>
    </message>
    <message>
        <source>&amp;Recommend to Friends (Email)</source>
        <translation>Freunden &amp;empfehlen (E-Mail)</translation>
    </message>
    <message>
        <source>Send your friends and colleagues an email and tell them about Quenmark</source>
        <translation>Erzählen Sie Freunden und Kollegen per E-Mail von Quenmark</translation>
    </message>
    <message>
        <source>Quenmark for Windows</source>
        <translation>Quenmark für Windows</translation>
    </message>
    <message>
        <source>Display more information about Quenmark for Windows in your Web Browser</source>
        <translation>Weitere Informationen zu Quenmark für Windows im Webbrowser anzeigen</translation>
    </message>
    <message>
        <source>Quenmark for Mac</source>
        <translation>Quenmark für Mac</translation>
    </message>
    <message>
        <source>Display more information about Quenmark for Mac in your Web Browser</source>
        <translation>Weitere Informationen zu Quenmark für Mac im Webbrowser anzeigen</translation>
    </message>
    <message>
        <source>Quenmark for iOS</source>
        <translation>Quenmark für iOS</translation>
    </message>
    <message>
        <source>Display more information about Quenmark for iPhone and iPad in your Web Browser</source>
        <translation>Weitere Informationen zu Quenmark für iPhone und iPad im Webbrowser anzeigen</translation>
    </message>
    <message>
        <source>&amp;Check for Updates...</source>
        <translation>Nach &amp;Updates suchen…</translation>
    </message>
    <message>
        <source>Checks online for updates</source>
        <translation>Sucht online nach Updates</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen…</translation>
    </message>
    <message>
        <source>Set Preferences for this application</source>
        <translation>Die Einstellungen dieser Anwendung festlegen</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>&amp;Neues Fenster</translation>
    </message>
    <message>
        <source>Create a new Quenmark Window</source>
        <translation>Ein neues Quenmark-Fenster öffnen</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Neues Fenster</translation>
    </message>
    <message>
        <source>Import Tasks from Outlook...</source>
        <translation>Aufgaben aus Outlook importieren…</translation>
    </message>
    <message>
        <source>Import Tasks from Outlook Tasks</source>
        <translation>Aufgaben aus den Outlook-Aufgaben importieren</translation>
    </message>
    <message>
        <source>&amp;Flag Folder</source>
        <translation>Ordner &amp;markieren</translation>
    </message>
    <message>
        <source>Flag/Unflag the currently selected Project</source>
        <translation>Das ausgewählte Projekt markieren oder die Markierung entfernen</translation>
    </message>
    <message>
        <source>&amp;Project</source>
        <translation>&amp;Projekt</translation>
    </message>
    <message>
        <source>Set the Project Type to Generic Project</source>
        <translation>Die Projektart auf allgemeines Projekt setzen</translation>
    </message>
    <message>
        <source>&amp;Folder</source>
        <translation>&amp;Ordner</translation>
    </message>
    <message>
        <source>Set the Project Type to Generic Folder</source>
        <translation>Die Projektart auf allgemeinen Ordner setzen</translation>
    </message>
    <message>
        <source>&amp;Meeting</source>
        <translation>&amp;Besprechung</translation>
    </message>
    <message>
        <source>Set the Project Type to Meeting</source>
        <translation>Die Projektart auf Besprechung setzen</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>&amp;Grün</translation>
    </message>
    <message>
        <source>Set the Project status to Green</source>
        <translation>Den Projektstatus auf Grün setzen</translation>
    </message>
    <message>
        <source>&amp;Yellow</source>
        <translation>G&amp;elb</translation>
    </message>
    <message>
        <source>Set the Project status to Yellow</source>
        <translation>Den Projektstatus auf Gelb setzen</translation>
    </message>
    <message>
        <source>&amp;Red</source>
        <translation>&amp;Rot</translation>
    </message>
    <message>
        <source>Set the Project status to Red</source>
        <translation>Den Projektstatus auf Rot setzen</translation>
    </message>
    <message>
        <source>&amp;Active</source>
        <translation>&amp;Aktiv</translation>
    </message>
    <message>
        <source>Set the Project run status to Active</source>
        <translation>Den Laufstatus des Projekts auf Aktiv setzen</translation>
    </message>
    <message>
        <source>&amp;On Hold</source>
        <translation>&amp;Zurückgestellt</translation>
    </message>
    <message>
        <source>Set the Project run status to On Hold</source>
        <translation>Den Laufstatus des Projekts auf Zurückgestellt setzen</translation>
    </message>
    <message>
        <source>&amp;Canceled</source>
        <translation>Abge&amp;brochen</translation>
    </message>
    <message>
        <source>Set the Project run status to Canceled</source>
        <translation>Den Laufstatus des Projekts auf Abgebrochen setzen</translation>
    </message>
    <message>
        <source>&amp;Completed</source>
        <translation>&amp;Erledigt</translation>
    </message>
    <message>
        <source>Set the Project run status to Completed</source>
        <translation>Den Laufstatus des Projekts auf Erledigt setzen</translation>
    </message>
    <message>
        <source>&amp;Save as Template...</source>
        <translation>Als &amp;Vorlage speichern…</translation>
    </message>
    <message>
        <source>Export the currently selected Project as Template</source>
        <translation>Das ausgewählte Projekt als Vorlage exportieren</translation>
    </message>
    <message>
        <source>&amp;Add Collection/Context</source>
        <translation>Sammlung/Kontext &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Adds a new Collection/Context to the currently selected Level</source>
        <translation>Fügt auf der ausgewählten Ebene eine neue Sammlung bzw. einen neuen Kontext hinzu</translation>
    </message>
    <message>
        <source>&amp;Add New Sub-Collection/Sub-Context</source>
        <translation>Neue &amp;Untersammlung/neuen Unterkontext hinzufügen</translation>
    </message>
    <message>
        <source>Adds a new Collection/Context in the currently selected Project</source>
        <translation>Fügt im ausgewählten Projekt eine neue Sammlung bzw. einen neuen Kontext hinzu</translation>
    </message>
    <message>
        <source>&amp;Remove Project/Context</source>
        <translation>Projekt/Kontext &amp;entfernen</translation>
    </message>
    <message>
        <source>Deletes the currently selected Collection/Context and all Sub-Collections/Sub-Contexts</source>
        <translation>Löscht die ausgewählte Sammlung bzw. den ausgewählten Kontext mit allen Untersammlungen bzw. Unterkontexten</translation>
    </message>
    <message>
        <source>&amp;Add New Sub-Item</source>
        <translation>Neuen &amp;Untereintrag hinzufügen</translation>
    </message>
    <message>
        <source>Adds a new Sub-Item in the currently selected Item</source>
        <translation>Fügt dem ausgewählten Eintrag einen neuen Untereintrag hinzu</translation>
    </message>
    <message>
        <source>&amp;Delete Item</source>
        <translation>Eintrag &amp;löschen</translation>
    </message>
    <message>
        <source>Deletes the currently selected Item and all Sub-Items</source>
        <translation>Löscht den ausgewählten Eintrag und alle Untereinträge</translation>
    </message>
    <message>
        <source>Delete Item</source>
        <translation>Eintrag löschen</translation>
    </message>
    <message>
        <source>&amp;Delete Tag from Item</source>
        <translation>Schlagwort vom Eintrag &amp;entfernen</translation>
    </message>
    <message>
        <source>Deletes the currently selected Tag from the currently selected Item</source>
        <translation>Entfernt das ausgewählte Schlagwort vom ausgewählten Eintrag</translation>
    </message>
    <message>
        <source>&amp;Rate Quenmark on Mac AppStore</source>
        <translation>Quenmark im Mac App Store &amp;bewerten</translation>
    </message>
    <message>
        <source>Write a review or rate Quenmark on the Mac AppStore</source>
        <translation>Quenmark im Mac App Store rezensieren oder bewerten</translation>
    </message>
    <message>
        <source>Share Project...</source>
        <translation>Projekt teilen…</translation>
    </message>
    <message>
        <source>Share project with other users of Plomvander CLOUD4</source>
        <translation>Das Projekt mit anderen Nutzern von Plomvander CLOUD4 teilen</translation>
    </message>
    <message>
        <source>&amp;Inbox</source>
        <translation>&amp;Eingang</translation>
    </message>
    <message>
        <source>Show Inbox in Quenmark window</source>
        <translation>Den Eingang im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Review Next Steps</source>
        <translation>&amp;Nächste Schritte prüfen</translation>
    </message>
    <message>
        <source>Show Review Next Steps in Quenmark window</source>
        <translation>„Nächste Schritte prüfen“ im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Review Next Steps for Today</source>
        <translation>Nächste Schritte für &amp;heute prüfen</translation>
    </message>
    <message>
        <source>Show Today in Review Next Steps view in Quenmark window</source>
        <translation>Den heutigen Tag in „Nächste Schritte prüfen“ im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Project Dashboard</source>
        <translation>&amp;Projektübersicht</translation>
    </message>
    <message>
        <source>Show Project Dashboard in Quenmark window</source>
        <translation>Die Projektübersicht im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Review by Duration</source>
        <translation>Nach &amp;Dauer prüfen</translation>
    </message>
    <message>
        <source>Show Review by Duration in Quenmark window</source>
        <translation>„Nach Dauer prüfen“ im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Review Flagged</source>
        <translation>&amp;Markierte prüfen</translation>
    </message>
    <message>
        <source>Show Review Flagged in Quenmark window</source>
        <translation>„Markierte prüfen“ im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Review Everything</source>
        <translation>&amp;Alles prüfen</translation>
    </message>
    <message>
        <source>Show Review Everything in Quenmark window</source>
        <translation>„Alles prüfen“ im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Review by Priority</source>
        <translation>Nach P&amp;riorität prüfen</translation>
    </message>
    <message>
        <source>Show Review by Priority in Quenmark window</source>
        <translation>„Nach Priorität prüfen“ im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Review Repeating</source>
        <translation>&amp;Wiederkehrende prüfen</translation>
    </message>
    <message>
        <source>Show Review Repeating in Quenmark window</source>
        <translation>„Wiederkehrende prüfen“ im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Projects</source>
        <translation>Pro&amp;jekte</translation>
    </message>
    <message>
        <source>Show Projects in Quenmark window</source>
        <translation>Die Projekte im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Contexts</source>
        <translation>&amp;Kontexte</translation>
    </message>
    <message>
        <source>Show Contexts in Quenmark window</source>
        <translation>Die Kontexte im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>Show Completed in Quenmark window</source>
        <translation>Die erledigten Einträge im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Trash</source>
        <translation>Papier&amp;korb</translation>
    </message>
    <message>
        <source>Show Trash in Quenmark window</source>
        <translation>Den Papierkorb im Quenmark-Fenster zeigen</translation>
    </message>
    <message>
        <source>Show On Hold</source>
        <translation>Zurückgestellte zeigen</translation>
    </message>
    <message>
        <source>Show/Hide paused Projects in the Library</source>
        <translation>Zurückgestellte Projekte in der Bibliothek ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Show Cancelled</source>
        <translation>Abgebrochene zeigen</translation>
    </message>
    <message>
        <source>Show/Hide canceled Projects in the Library</source>
        <translation>Abgebrochene Projekte in der Bibliothek ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Show Completed</source>
        <translation>Erledigte zeigen</translation>
    </message>
    <message>
        <source>Show/Hide completed Projects in the Library</source>
        <translation>Erledigte Projekte in der Bibliothek ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Expand &amp;All Projects</source>
        <translation>&amp;Alle Projekte ausklappen</translation>
    </message>
    <message>
        <source>Show all Projects and Subprojects in the Library</source>
        <translation>Alle Projekte und Unterprojekte in der Bibliothek zeigen</translation>
    </message>
    <message>
        <source>&amp;Expand Active</source>
        <translation>A&amp;ktive ausklappen</translation>
    </message>
    <message>
        <source>Expand only Active Projects and Subprojects in the Library</source>
        <translation>Nur aktive Projekte und Unterprojekte in der Bibliothek ausklappen</translation>
    </message>
    <message>
        <source>&amp;Collapse Subprojects</source>
        <translation>&amp;Unterprojekte einklappen</translation>
    </message>
    <message>
        <source>Show only the Top Level Projects. Subprojects are Collapsed</source>
        <translation>Nur die Projekte der obersten Ebene zeigen. Unterprojekte werden eingeklappt</translation>
    </message>
    <message>
        <source>Expand &amp;All Contexts</source>
        <translation>&amp;Alle Kontexte ausklappen</translation>
    </message>
    <message>
        <source>Show all Contexts and Subcontexts in the Library</source>
        <translation>Alle Kontexte und Unterkontexte in der Bibliothek zeigen</translation>
    </message>
    <message>
        <source>&amp;Collapse Subcontexts</source>
        <translation>&amp;Unterkontexte einklappen</translation>
    </message>
    <message>
        <source>Show only the Top Level Contexts. Subcontexts are Collapsed</source>
        <translation>Nur die Kontexte der obersten Ebene zeigen. Unterkontexte werden eingeklappt</translation>
    </message>
    <message>
        <source>&amp;AID Filter Off</source>
        <translation>AID-Filter &amp;aus</translation>
    </message>
    <message>
        <source>Turn off AID Filter in current list</source>
        <translation>Den AID-Filter der aktuellen Liste ausschalten</translation>
    </message>
    <message>
        <source>&amp;Intelligent Action Filter</source>
        <translation>&amp;Intelligenter Aktionsfilter</translation>
    </message>
    <message>
        <source>Show only tasks marked as Actions with start date in the past</source>
        <translation>Nur Aufgaben der Art Aktion zeigen, deren Beginn in der Vergangenheit liegt</translation>
    </message>
    <message>
        <source>&amp;Actions only</source>
        <translation>Nur A&amp;ktionen</translation>
    </message>
    <message>
        <source>Show only tasks marked as Actions in current list</source>
        <translation>In der aktuellen Liste nur Aufgaben der Art Aktion zeigen</translation>
    </message>
    <message>
        <source>&amp;Information only</source>
        <translation>Nur &amp;Informationen</translation>
    </message>
    <message>
        <source>Show only tasks marked as Information in current list</source>
        <translation>In der aktuellen Liste nur Aufgaben der Art Information zeigen</translation>
    </message>
    <message>
        <source>&amp;Decisions only</source>
        <translation>Nur &amp;Entscheidungen</translation>
    </message>
    <message>
        <source>Show only tasks marked as Decision in current list</source>
        <translation>In der aktuellen Liste nur Aufgaben der Art Entscheidung zeigen</translation>
    </message>
    <message>
        <source>&amp;Urgent/Important</source>
        <translation>&amp;Dringend/Wichtig</translation>
    </message>
    <message>
        <source>Order item list by Flagged, Priority, Date</source>
        <translation>Die Liste nach Markierung, Priorität und Datum ordnen</translation>
    </message>
    <message>
        <source>&amp;Priority</source>
        <translation>&amp;Priorität</translation>
    </message>
    <message>
        <source>Order item list by Priority, Date</source>
        <translation>Die Liste nach Priorität und Datum ordnen</translation>
    </message>
    <message>
        <source>&amp;Most Recent</source>
        <translation>&amp;Neueste zuerst</translation>
    </message>
    <message>
        <source>Newest entries first</source>
        <translation>Die neuesten Einträge zuerst</translation>
    </message>
    <message>
        <source>&amp;Due Next</source>
        <translation>Als Nächstes &amp;fällig</translation>
    </message>
    <message>
        <source>Order by Due Date descending</source>
        <translation>Nach Fälligkeit absteigend ordnen</translation>
    </message>
    <message>
        <source>&amp;Alphabet</source>
        <translation>&amp;Alphabetisch</translation>
    </message>
    <message>
        <source>Order by Alphabet ascending (A-Z)</source>
        <translation>Alphabetisch aufsteigend ordnen (A–Z)</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Manuell</translation>
    </message>
    <message>
        <source>Order manually</source>
        <translation>Von Hand ordnen</translation>
    </message>
    <message>
        <source>&amp;Reload and Sort</source>
        <translation>Neu &amp;laden und sortieren</translation>
    </message>
    <message>
        <source>Reloads and all projects, contexts and items in current list and re-applies sorting</source>
        <translation>Lädt alle Projekte, Kontexte und Einträge der aktuellen Liste neu und sortiert sie erneut</translation>
    </message>
    <message>
        <source>&amp;Show Completed</source>
        <translation>&amp;Erledigte zeigen</translation>
    </message>
    <message>
        <source>Shows completed items in current list</source>
        <translation>Zeigt die erledigten Einträge in der aktuellen Liste</translation>
    </message>
    <message>
        <source>&amp;Show Structure</source>
        <translation>&amp;Struktur zeigen</translation>
    </message>
    <message>
        <source>Shows subtasks as structure (indented)</source>
        <translation>Zeigt Unteraufgaben als Struktur (eingerückt)</translation>
    </message>
    <message>
        <source>In-Place Sub&amp;projects</source>
        <translation>Unter&amp;projekte einbeziehen</translation>
    </message>
    <message>
        <source>Include tasks from subprojects in the current task list</source>
        <translation>Aufgaben aus Unterprojekten in die aktuelle Aufgabenliste aufnehmen</translation>
    </message>
    <message>
        <source>In-Place &amp;Subcontexts</source>
        <translation>Unter&amp;kontexte einbeziehen</translation>
    </message>
    <message>
        <source>Include tasks from subcontexts in the current task list</source>
        <translation>Aufgaben aus Unterkontexten in die aktuelle Aufgabenliste aufnehmen</translation>
    </message>
    <message>
        <source>&amp;Enter Full Screen...</source>
        <translation>&amp;Vollbild…</translation>
    </message>
    <message>
        <source>Show Quenmark in Full Screen Mode</source>
        <translation>Quenmark im Vollbildmodus zeigen</translation>
    </message>
    <message>
        <source>Export as CSV...</source>
        <translation>Als CSV exportieren…</translation>
    </message>
    <message>
        <source>Exports the currently displayed task list to a CSV file</source>
        <translation>Exportiert die angezeigte Aufgabenliste in eine CSV-Datei</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV exportieren</translation>
    </message>
    <message>
        <source>Show/Hide &amp;Library</source>
        <translation>&amp;Bibliothek ein-/ausblenden</translation>
    </message>
    <message>
        <source>Show or hide the Library of projects and contexts</source>
        <translation>Die Bibliothek der Projekte und Kontexte ein- oder ausblenden</translation>
    </message>
    <message>
        <source>&amp;Rename Task</source>
        <translation>Aufgabe &amp;umbenennen</translation>
    </message>
    <message>
        <source>Edit the title of the selected task in place</source>
        <translation>Den Titel der ausgewählten Aufgabe direkt in der Liste bearbeiten</translation>
    </message>
    <message>
        <source>Quenmark Manual</source>
        <translation>Quenmark-Handbuch</translation>
    </message>
    <message>
        <source>Quenmark: Deliberate Behaviours</source>
        <translation>Quenmark: Bewusst gewähltes Verhalten</translation>
    </message>
    <message>
        <source>The page cannot be shown</source>
        <translation>Die Seite kann nicht angezeigt werden</translation>
    </message>
    <message>
        <source>It could not be written to the cache folder: %1</source>
        <translation>Sie konnte nicht in den Cache-Ordner geschrieben werden: %1</translation>
    </message>
</context>
<context>
    <name>MapExtButtonFilterBar</name>
    <message>
        <source>Hide Calendar</source>
        <translation>Kalender ausblenden</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Showing the tasks of %1. Choose a button above to go back to a span.</source>
        <translation>Aufgaben vom %1. Wählen Sie oben eine Schaltfläche, um zu einem Zeitraum zurückzukehren.</translation>
    </message>
    <message>
        <source>Pick a day to show its tasks.</source>
        <translation>Wählen Sie einen Tag, um seine Aufgaben zu zeigen.</translation>
    </message>
</context>
<context>
    <name>MapExtButtonFilterBarItemView</name>
    <message>
        <source>%1 in this list, %2 starting, %3 due</source>
        <translation>%1 in dieser Liste, %2 beginnen, %3 fällig</translation>
    </message>
    <message>
        <source>%1 open tasks</source>
        <translation>%1 offene Aufgaben</translation>
    </message>
    <message>
        <source>Tasks in this list: %1</source>
        <translation>Aufgaben in dieser Liste: %1</translation>
    </message>
    <message>
        <source>Starting in this span: %1</source>
        <translation>Beginnen in diesem Zeitraum: %1</translation>
    </message>
    <message>
        <source>Due in this span: %1</source>
        <translation>Fällig in diesem Zeitraum: %1</translation>
    </message>
</context>
<context>
    <name>MapExtContainer</name>
    <message>
        <source>No tasks in this list.</source>
        <translation>Keine Aufgaben in dieser Liste.</translation>
    </message>
    <message>
        <source>Dashboard Settings</source>
        <translation>Dashboard-Einstellungen</translation>
    </message>
    <message>
        <source>Dashboard Actions</source>
        <translation>Dashboard-Aktionen</translation>
    </message>
    <message>
        <source>Task Style</source>
        <translation>Aufgabenstil</translation>
    </message>
    <message>
        <source>Task Kinds</source>
        <translation>Aufgabenarten</translation>
    </message>
    <message>
        <source>Share Project</source>
        <translation>Projekt teilen</translation>
    </message>
</context>
<context>
    <name>MapExtContextSettingsInspector</name>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Firma</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Abteilung</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Straße</translation>
    </message>
    <message>
        <source>ZIP</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Stadt</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Breitengrad</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Längengrad</translation>
    </message>
    <message>
        <source>Context Name</source>
        <translation>Kontextname</translation>
    </message>
    <message>
        <source>Parent:</source>
        <translation>Übergeordnet:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Flagged:</source>
        <translation>Markiert:</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Generic</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>Farbe:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Notiz:</translation>
    </message>
    <message>
        <source>No note</source>
        <translation>Keine Notiz</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Erstellt:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Geändert:</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Move under another context</source>
        <translation>Unter einen anderen Kontext verschieben</translation>
    </message>
    <message>
        <source>MOVE UNDER</source>
        <translation>VERSCHIEBEN UNTER</translation>
    </message>
</context>
<context>
    <name>MapExtDashboardSettingsInspector</name>
    <message>
        <source>Weekly Statistics</source>
        <translation>Wöchentliche Statistik</translation>
    </message>
    <message>
        <source>Daily Statistics</source>
        <translation>Tägliche Statistik</translation>
    </message>
    <message>
        <source>Last Year</source>
        <translation>Letztes Jahr</translation>
    </message>
    <message>
        <source>Current Year</source>
        <translation>Aktuelles Jahr</translation>
    </message>
    <message>
        <source>Current Quarter</source>
        <translation>Aktuelles Quartal</translation>
    </message>
    <message>
        <source>Current Month</source>
        <translation>Aktueller Monat</translation>
    </message>
    <message>
        <source>Current Week</source>
        <translation>Aktuelle Woche</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>Urgent and Important</source>
        <translation>Dringend und wichtig</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Someday</source>
        <translation>Irgendwann</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Dashboard Settings</source>
        <translation>Dashboard-Einstellungen</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Panels</source>
        <translation>Bereiche</translation>
    </message>
    <message>
        <source>Tasks in a Panel</source>
        <translation>Aufgaben pro Bereich</translation>
    </message>
    <message>
        <source>4 Items</source>
        <translation>4 Einträge</translation>
    </message>
    <message>
        <source>6 Items</source>
        <translation>6 Einträge</translation>
    </message>
    <message>
        <source>8 Items</source>
        <translation>8 Einträge</translation>
    </message>
</context>
<context>
    <name>MapExtInspector</name>
    <message numerus="yes">
        <source>%n Tasks selected</source>
        <translation>
            <numerusform>%n Aufgaben ausgewählt</numerusform>
            <numerusform>%n Aufgaben ausgewählt</numerusform>
        </translation>
    </message>
    <message>
        <source>No Task selected</source>
        <translation>Keine Aufgabe ausgewählt</translation>
    </message>
    <message>
        <source>Task Options</source>
        <translation>Aufgabenoptionen</translation>
    </message>
    <message>
        <source>CONTEXTS</source>
        <translation>KONTEXTE</translation>
    </message>
    <message>
        <source>SUBTASKS</source>
        <translation>UNTERAUFGABEN</translation>
    </message>
    <message>
        <source>PROGRESS</source>
        <translation>FORTSCHRITT</translation>
    </message>
    <message>
        <source>No progress reports</source>
        <translation>Keine Fortschrittsberichte</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Item deleted.</source>
        <translation>Eintrag gelöscht.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Completed %1</source>
        <translation>Erledigt %1</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Erledigen</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Move to another project</source>
        <translation>In ein anderes Projekt verschieben</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>DATES</source>
        <translation>DATEN</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Fällig</translation>
    </message>
    <message>
        <source>YYYY-MM-DD HH:MM</source>
        <translation>JJJJ-MM-TT HH:MM</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Nächste Woche</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Jährlich</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>PROPERTIES</source>
        <translation>EIGENSCHAFTEN</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Entscheidung</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Protection</source>
        <translation>Schutz</translation>
    </message>
    <message>
        <source>L0: Unclassified</source>
        <translation>L0: Nicht eingestuft</translation>
    </message>
    <message>
        <source>L1: Controlled Unclassified</source>
        <translation>L1: Kontrolliert, nicht eingestuft</translation>
    </message>
    <message>
        <source>L2: Restricted</source>
        <translation>L2: Eingeschränkt</translation>
    </message>
    <message>
        <source>L3: Confidential</source>
        <translation>L3: Vertraulich</translation>
    </message>
    <message>
        <source>L4: Secret</source>
        <translation>L4: Geheim</translation>
    </message>
    <message>
        <source>L5: Top Secret</source>
        <translation>L5: Streng geheim</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Responsible</source>
        <translation>Zuständig (R)</translation>
    </message>
    <message>
        <source>Accountable</source>
        <translation>Verantwortlich (A)</translation>
    </message>
    <message>
        <source>Consulted</source>
        <translation>Konsultiert</translation>
    </message>
    <message>
        <source>Informed</source>
        <translation>Informiert</translation>
    </message>
    <message>
        <source>NOTE</source>
        <translation>NOTIZ</translation>
    </message>
    <message>
        <source>Add a note...</source>
        <translation>Notiz hinzufügen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Add Progress</source>
        <translation>Fortschritt hinzufügen</translation>
    </message>
    <message>
        <source>What was done?</source>
        <translation>Was wurde erledigt?</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Days, hours and minutes</source>
        <translation>Tage, Stunden und Minuten</translation>
    </message>
    <message>
        <source>KANBAN LIST</source>
        <translation>KANBAN-LISTE</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
    <message>
        <source>Move to another kanban list</source>
        <translation>In eine andere Kanban-Liste verschieben</translation>
    </message>
    <message>
        <source>Send Task by Email</source>
        <translation>Aufgabe per E-Mail senden</translation>
    </message>
</context>
<context>
    <name>TaskPanelContexts</name>
    <message>
        <source>CONTEXTS</source>
        <translation>KONTEXTE</translation>
    </message>
</context>
<context>
    <name>TaskPanelDates</name>
    <message>
        <source>DATES</source>
        <translation>DATEN</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>YYYY-MM-DD HH:MM</source>
        <translation>JJJJ-MM-TT HH:MM</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Nächste Woche</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>TaskPanelKanban</name>
    <message>
        <source>KANBAN LIST</source>
        <translation>KANBAN-LISTE</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
    <message>
        <source>Move to another kanban list</source>
        <translation>In eine andere Kanban-Liste verschieben</translation>
    </message>
</context>
<context>
    <name>TaskPanelNote</name>
    <message>
        <source>NOTE</source>
        <translation>NOTIZ</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Add a note...</source>
        <translation>Notiz hinzufügen...</translation>
    </message>
</context>
<context>
    <name>TaskPanelProgressHistory</name>
    <message>
        <source>PROGRESS</source>
        <translation>FORTSCHRITT</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Add Progress</source>
        <translation>Fortschritt hinzufügen</translation>
    </message>
    <message>
        <source>What was done?</source>
        <translation>Was wurde erledigt?</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>No progress reports</source>
        <translation>Keine Fortschrittsberichte</translation>
    </message>
</context>
<context>
    <name>TaskPanelProjectRow</name>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Move to another project</source>
        <translation>In ein anderes Projekt verschieben</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
</context>
<context>
    <name>TaskPanelProperties</name>
    <message>
        <source>PROPERTIES</source>
        <translation>EIGENSCHAFTEN</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Entscheidung</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>L0: Unclassified</source>
        <translation>L0: Nicht eingestuft</translation>
    </message>
    <message>
        <source>L1: Controlled Unclassified</source>
        <translation>L1: Kontrolliert, nicht eingestuft</translation>
    </message>
    <message>
        <source>L2: Restricted</source>
        <translation>L2: Eingeschränkt</translation>
    </message>
    <message>
        <source>L3: Confidential</source>
        <translation>L3: Vertraulich</translation>
    </message>
    <message>
        <source>L4: Secret</source>
        <translation>L4: Geheim</translation>
    </message>
    <message>
        <source>L5: Top Secret</source>
        <translation>L5: Streng geheim</translation>
    </message>
</context>
<context>
    <name>TaskPanelRepeatDuration</name>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Jährlich</translation>
    </message>
    <message>
        <source>Days, hours and minutes</source>
        <translation>Tage, Stunden und Minuten</translation>
    </message>
</context>
<context>
    <name>TaskPanelSubtasks</name>
    <message>
        <source>SUBTASKS</source>
        <translation>UNTERAUFGABEN</translation>
    </message>
</context>
<context>
    <name>TaskPanelTitleRow</name>
    <message>
        <source>Item deleted.</source>
        <translation>Eintrag gelöscht.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Completed %1</source>
        <translation>Erledigt %1</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Erledigen</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Task Options</source>
        <translation>Aufgabenoptionen</translation>
    </message>
    <message>
        <source>Send Task by Email</source>
        <translation>Aufgabe per E-Mail senden</translation>
    </message>
</context>
<context>
    <name>MapExtProgressHistoryItemView</name>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>by %1</source>
        <translation>von %1</translation>
    </message>
</context>
<context>
    <name>MapExtProjectSettingsInspector</name>
    <message>
        <source>Project Title</source>
        <translation>Projekttitel</translation>
    </message>
    <message>
        <source>Parent:</source>
        <translation>Übergeordnet:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Flagged:</source>
        <translation>Markiert:</translation>
    </message>
    <message>
        <source>Run Status:</source>
        <translation>Laufstatus:</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>On Hold</source>
        <translation>Zurückgestellt</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>Farbe:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Notiz:</translation>
    </message>
    <message>
        <source>No note</source>
        <translation>Keine Notiz</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Review:</source>
        <translation>Überprüfung:</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Beginn:</translation>
    </message>
    <message>
        <source>yyyy-mm-dd</source>
        <translation>jjjj-mm-tt</translation>
    </message>
    <message>
        <source>Due:</source>
        <translation>Fällig:</translation>
    </message>
    <message>
        <source>Dashboard:</source>
        <translation>Dashboard:</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Default View:</source>
        <translation>Standardansicht:</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Merken</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Mind Map</source>
        <translation>Mindmap</translation>
    </message>
    <message>
        <source>Work Breakdown</source>
        <translation>Projektstrukturplan</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>Kanban</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>Gantt</source>
        <translation>Gantt</translation>
    </message>
    <message>
        <source>PARTICIPANTS</source>
        <translation>TEILNEHMER</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Besitzer:</translation>
    </message>
    <message>
        <source>Board:</source>
        <translation>Board:</translation>
    </message>
    <message>
        <source>Manager:</source>
        <translation>Manager:</translation>
    </message>
    <message>
        <source>Team:</source>
        <translation>Team:</translation>
    </message>
    <message>
        <source>DEFAULTS</source>
        <translation>STANDARDS</translation>
    </message>
    <message>
        <source>Defaults:</source>
        <translation>Standards:</translation>
    </message>
    <message>
        <source>Inherit</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Werte</translation>
    </message>
    <message>
        <source>Priority:</source>
        <translation>Priorität:</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Entscheidung</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>Responsible:</source>
        <translation>Verantwortlich:</translation>
    </message>
    <message>
        <source>Accountable:</source>
        <translation>Rechenschaftspflichtig:</translation>
    </message>
    <message>
        <source>Consulted:</source>
        <translation>Konsultiert:</translation>
    </message>
    <message>
        <source>Informed:</source>
        <translation>Informiert:</translation>
    </message>
    <message>
        <source>HISTORY</source>
        <translation>VERLAUF</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Erstellt:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Geändert:</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Choose a day</source>
        <translation>Tag auswählen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Move under another folder or project</source>
        <translation>Unter einen anderen Ordner oder ein anderes Projekt verschieben</translation>
    </message>
    <message>
        <source>MOVE UNDER</source>
        <translation>VERSCHIEBEN UNTER</translation>
    </message>
    <message>
        <source>OWNER</source>
        <translation>EIGENTÜMER</translation>
    </message>
    <message>
        <source>BOARD</source>
        <translation>GREMIUM</translation>
    </message>
    <message>
        <source>MANAGER</source>
        <translation>LEITUNG</translation>
    </message>
    <message>
        <source>TEAM</source>
        <translation>TEAM</translation>
    </message>
    <message>
        <source>DEFAULT CONTEXT</source>
        <translation>STANDARDKONTEXT</translation>
    </message>
    <message>
        <source>RESPONSIBLE</source>
        <translation>VERANTWORTLICH</translation>
    </message>
    <message>
        <source>ACCOUNTABLE</source>
        <translation>RECHENSCHAFTSPFLICHTIG</translation>
    </message>
    <message>
        <source>CONSULTED</source>
        <translation>KONSULTIERT</translation>
    </message>
    <message>
        <source>INFORMED</source>
        <translation>INFORMIERT</translation>
    </message>
</context>
<context>
    <name>MapExtScopeBar</name>
    <message>
        <source>Show or hide the library</source>
        <translation>Bibliothek ein-/ausblenden</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>Contexts</source>
        <translation>Kontexte</translation>
    </message>
    <message>
        <source>All contexts of the list</source>
        <translation>Alle Kontexte der Liste</translation>
    </message>
    <message>
        <source>All projects of the list</source>
        <translation>Alle Projekte der Liste</translation>
    </message>
</context>
<context>
    <name>MapExtSearchFieldInput</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
</context>
<context>
    <name>MapExtTopBar</name>
    <message>
        <source>Context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Back (%1)</source>
        <translation>Zurück (%1)</translation>
    </message>
    <message>
        <source>Forward (%1)</source>
        <translation>Vor (%1)</translation>
    </message>
    <message>
        <source>Shared with %1 members</source>
        <translation>Geteilt mit %1 Mitgliedern</translation>
    </message>
    <message>
        <source>Shared with 1 member</source>
        <translation>Geteilt mit 1 Mitglied</translation>
    </message>
    <message>
        <source>Shared</source>
        <translation>Geteilt</translation>
    </message>
    <message>
        <source>Shared with you: Manager</source>
        <translation>Mit Ihnen geteilt: Verwalter</translation>
    </message>
    <message>
        <source>Shared with you</source>
        <translation>Mit Ihnen geteilt</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>Schreibgeschützt</translation>
    </message>
    <message>
        <source>My Day</source>
        <translation>Mein Tag</translation>
    </message>
    <message>
        <source>Show or hide My Day: today&apos;s tasks and events</source>
        <translation>Mein Tag ein-/ausblenden: heutige Aufgaben und Termine</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>Urgent&amp;Important</source>
        <translation>Dringend&amp;Wichtig</translation>
    </message>
    <message>
        <source>Review Date</source>
        <translation>Prüfdatum</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Date Set</source>
        <translation>Datum gesetzt</translation>
    </message>
    <message>
        <source>No Date</source>
        <translation>Kein Datum</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Update Search</source>
        <translation>Suche aktualisieren</translation>
    </message>
</context>
<context>
    <name>MapHelpOverlay</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>MatrixFrame</name>
    <message>
        <source>Neither Urgent nor Important</source>
        <translation>Weder dringend noch wichtig</translation>
    </message>
    <message>
        <source>No tasks</source>
        <translation>Keine Aufgaben</translation>
    </message>
</context>
<context>
    <name>MenuGridView</name>
    <message>
        <source>Focus</source>
        <translation>Fokus</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>Contexts</source>
        <translation>Kontexte</translation>
    </message>
    <message>
        <source>Search Contexts</source>
        <translation>Kontexte suchen</translation>
    </message>
    <message>
        <source>Search Projects</source>
        <translation>Projekte suchen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Delete Context</source>
        <translation>Kontext löschen</translation>
    </message>
    <message>
        <source>Delete Project</source>
        <translation>Projekt löschen</translation>
    </message>
    <message>
        <source>New Context</source>
        <translation>Neuer Kontext</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Expand All</source>
        <translation>Alle ausklappen</translation>
    </message>
    <message>
        <source>Expand Active</source>
        <translation>Aktive ausklappen</translation>
    </message>
    <message>
        <source>Collapse All</source>
        <translation>Alle einklappen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Show in Quick Access</source>
        <translation>Im Schnellzugriff zeigen</translation>
    </message>
    <message>
        <source>Receiving changes...</source>
        <translation>Änderungen werden empfangen …</translation>
    </message>
    <message>
        <source>Checking for changes...</source>
        <translation>Suche nach Änderungen …</translation>
    </message>
    <message>
        <source>Cloud: %1 to send, %2 to receive</source>
        <translation>Cloud: %1 zu senden, %2 zu empfangen</translation>
    </message>
    <message>
        <source>Rate </source>
        <translation>Bewerten: </translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source>Shared by me</source>
        <translation>Von mir geteilt</translation>
    </message>
</context>
<context>
    <name>ModernSettingsDialog</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Task View</source>
        <translation>Aufgabenansicht</translation>
    </message>
    <message>
        <source>Integration</source>
        <translation>Integration</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Durchsicht</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>MyDayIntroOverlay</name>
    <message>
        <source>Know what to do next</source>
        <translation>Wissen, was als Nächstes zu tun ist</translation>
    </message>
    <message>
        <source>My Day shows the tasks of today, the inbox and the overdue tasks beside your calendar.</source>
        <translation>Mein Tag zeigt die Aufgaben von heute, den Eingang und die überfälligen Aufgaben neben Ihrem Kalender.</translation>
    </message>
    <message>
        <source>Add tasks on the go</source>
        <translation>Aufgaben unterwegs hinzufügen</translation>
    </message>
    <message>
        <source>Type a task into the field at the top: on the Today tab it gets the next free time slot of the day.</source>
        <translation>Geben Sie oben eine Aufgabe ein: Im Reiter Heute erhält sie die nächste freie Zeit des Tages.</translation>
    </message>
    <message>
        <source>Drop any task on another task to make it a subtask</source>
        <translation>Ziehen Sie eine Aufgabe auf eine andere, um sie zur Unteraufgabe zu machen</translation>
    </message>
    <message>
        <source>Drop links and files on a tab to make tasks of them, and drag calendar events onto your lists.</source>
        <translation>Ziehen Sie Links und Dateien auf einen Reiter, um Aufgaben daraus zu machen, und Kalendertermine auf Ihre Listen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>PickerAttachments</name>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Alle sichern</translation>
    </message>
    <message>
        <source>Add Attachment</source>
        <translation>Anhang hinzufügen</translation>
    </message>
    <message>
        <source>No attachments</source>
        <translation>Keine Anhänge</translation>
    </message>
</context>
<context>
    <name>PickerAuthorize</name>
    <message>
        <source>L0: Unclassified</source>
        <translation>L0: Nicht eingestuft</translation>
    </message>
    <message>
        <source>L1: Controlled Unclassified</source>
        <translation>L1: Kontrolliert, nicht eingestuft</translation>
    </message>
    <message>
        <source>L2: Restricted</source>
        <translation>L2: Eingeschränkt</translation>
    </message>
    <message>
        <source>L3: Confidential</source>
        <translation>L3: Vertraulich</translation>
    </message>
    <message>
        <source>L4: Secret</source>
        <translation>L4: Geheim</translation>
    </message>
    <message>
        <source>L5: Top Secret</source>
        <translation>L5: Streng geheim</translation>
    </message>
    <message>
        <source>L99: Universal</source>
        <translation>L99: Universell</translation>
    </message>
    <message>
        <source>Access Level</source>
        <translation>Zugriffsstufe</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <source>AUTHORIZE</source>
        <translation>FREIGEBEN</translation>
    </message>
    <message>
        <source>DE-AUTHORIZE</source>
        <translation>FREIGABE ENTZIEHEN</translation>
    </message>
    <message>
        <source>The lock hides protected items on this screen; it does not encrypt the database file.</source>
        <translation>Die Sperre blendet geschützte Einträge auf diesem Bildschirm aus; sie verschlüsselt die Datenbankdatei nicht.</translation>
    </message>
</context>
<context>
    <name>PickerBackgroundImage</name>
    <message>
        <source>Background Image</source>
        <translation>Hintergrundbild</translation>
    </message>
</context>
<context>
    <name>PickerCalendarDate</name>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>PickerCloudLogin</name>
    <message>
        <source>Cloud Account</source>
        <translation>Cloud-Konto</translation>
    </message>
    <message>
        <source>Log In to the Cloud</source>
        <translation>In der Cloud anmelden</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Encrypted connection (SSL)</source>
        <translation>Verschlüsselte Verbindung (SSL)</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Signing in to a cloud server is not available in this version.</source>
        <translation>Die Anmeldung an einem Cloud-Server ist in dieser Version nicht verfügbar.</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Receiving changes...</source>
        <translation>Änderungen werden empfangen …</translation>
    </message>
    <message>
        <source>Checking for changes...</source>
        <translation>Suche nach Änderungen …</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Restart Sync</source>
        <translation>Synchronisierung neu starten</translation>
    </message>
    <message>
        <source>No Issues</source>
        <translation>Keine Probleme</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Wartung</translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation>Beobachtung</translation>
    </message>
    <message>
        <source>Incident</source>
        <translation>Störung</translation>
    </message>
    <message>
        <source>Outage</source>
        <translation>Ausfall</translation>
    </message>
    <message>
        <source>Create a Cloud Account</source>
        <translation>Cloud-Konto anlegen</translation>
    </message>
    <message>
        <source>Encrypt connection</source>
        <translation>Verbindung verschlüsseln</translation>
    </message>
    <message>
        <source>Without encryption your password and login token travel in the clear.</source>
        <translation>Ohne Verschlüsselung werden Passwort und Anmeldetoken im Klartext übertragen.</translation>
    </message>
    <message>
        <source>Back to Log In</source>
        <translation>Zurück zur Anmeldung</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation>Konto anlegen</translation>
    </message>
    <message>
        <source>Last sync problem: %1</source>
        <translation>Letztes Synchronisierungsproblem: %1</translation>
    </message>
    <message>
        <source>Invitations</source>
        <translation>Einladungen</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Aktivität</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>No Invitations</source>
        <translation>Keine Einladungen</translation>
    </message>
    <message>
        <source>No Activity</source>
        <translation>Keine Aktivität</translation>
    </message>
    <message>
        <source>No Status available</source>
        <translation>Kein Status verfügbar</translation>
    </message>
    <message>
        <source>Task by Mail: %1</source>
        <translation>Task by Mail: %1</translation>
    </message>
    <message>
        <source>Task by Mail: not retrieved</source>
        <translation>Task by Mail: nicht abgerufen</translation>
    </message>
    <message>
        <source>Retrieve</source>
        <translation>Abrufen</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Abmelden</translation>
    </message>
</context>
<context>
    <name>PickerCloudShare</name>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>This list cannot be shared. Choose one of your own projects to share it.</source>
        <translation>Diese Liste kann nicht geteilt werden. Wählen Sie eines Ihrer eigenen Projekte zum Teilen.</translation>
    </message>
    <message>
        <source>Log in to the cloud to share projects with others.</source>
        <translation>Melden Sie sich in der Cloud an, um Projekte mit anderen zu teilen.</translation>
    </message>
    <message>
        <source>Log In...</source>
        <translation>Anmelden …</translation>
    </message>
    <message>
        <source>Not shared with anyone yet.</source>
        <translation>Noch mit niemandem geteilt.</translation>
    </message>
    <message>
        <source>Enter the e-mail address of the person to invite.</source>
        <translation>Geben Sie die E-Mail-Adresse der einzuladenden Person ein.</translation>
    </message>
    <message>
        <source>Already invited.</source>
        <translation>Bereits eingeladen.</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Einladen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Team Member</source>
        <translation>Teammitglied</translation>
    </message>
    <message>
        <source>Project Manager</source>
        <translation>Projektleiter</translation>
    </message>
</context>
<context>
    <name>PickerColorCode</name>
    <message>
        <source>Background Color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
</context>
<context>
    <name>PickerContextInline</name>
    <message>
        <source>Context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>Plain context</source>
        <translation>Einfacher Kontext</translation>
    </message>
    <message>
        <source>Responsible</source>
        <translation>Verantwortlich</translation>
    </message>
    <message>
        <source>Accountable</source>
        <translation>Rechenschaftspflichtig</translation>
    </message>
    <message>
        <source>Consulted</source>
        <translation>Konsultiert</translation>
    </message>
    <message>
        <source>Informed</source>
        <translation>Informiert</translation>
    </message>
    <message>
        <source>Search or create...</source>
        <translation>Suchen oder anlegen …</translation>
    </message>
    <message>
        <source>No context available</source>
        <translation>Kein Kontext vorhanden</translation>
    </message>
    <message>
        <source>A context cannot move into its own subtree.</source>
        <translation>Ein Kontext kann nicht in seinen eigenen Unterbaum verschoben werden.</translation>
    </message>
    <message>
        <source>The context could not be moved.</source>
        <translation>Der Kontext konnte nicht verschoben werden.</translation>
    </message>
</context>
<context>
    <name>PickerDefaultThemesSelectionGrid</name>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Einzeln</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Ausführlich</translation>
    </message>
</context>
<context>
    <name>PickerDurationInline</name>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
</context>
<context>
    <name>PickerKanbanInline</name>
    <message>
        <source>Search or create...</source>
        <translation>Suchen oder anlegen …</translation>
    </message>
    <message>
        <source>No list available</source>
        <translation>Keine Liste verfügbar</translation>
    </message>
</context>
<context>
    <name>PickerProjectInline</name>
    <message>
        <source>Search projects...</source>
        <translation>Projekte suchen...</translation>
    </message>
    <message>
        <source>No project found</source>
        <translation>Kein Projekt gefunden</translation>
    </message>
    <message>
        <source>A project cannot move into its own subtree.</source>
        <translation>Ein Projekt kann nicht in seinen eigenen Unterbaum verschoben werden.</translation>
    </message>
    <message>
        <source>The project could not be moved.</source>
        <translation>Das Projekt konnte nicht verschoben werden.</translation>
    </message>
</context>
<context>
    <name>PickerReviewDateTumbler</name>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Festlegen</translation>
    </message>
</context>
<context>
    <name>PickerSubtasksInline</name>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>No subtasks available</source>
        <translation>Keine Unteraufgaben vorhanden</translation>
    </message>
    <message>
        <source>Search or create...</source>
        <translation>Suchen oder anlegen...</translation>
    </message>
</context>
<context>
    <name>PickerUIStyle2</name>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Light Glass</source>
        <translation>Helles Glas</translation>
    </message>
    <message>
        <source>Dark Glass</source>
        <translation>Dunkles Glas</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Merken</translation>
    </message>
    <message>
        <source>Task List</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>Mind Map</source>
        <translation>Mindmap</translation>
    </message>
    <message>
        <source>WBS</source>
        <translation>Strukturplan</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>Kanban</translation>
    </message>
    <message>
        <source>Eisenhower</source>
        <translation>Eisenhower</translation>
    </message>
    <message>
        <source>Single Line</source>
        <translation>Einzeilig</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>2 Lines</source>
        <translation>2 Zeilen</translation>
    </message>
    <message>
        <source>3 Lines</source>
        <translation>3 Zeilen</translation>
    </message>
    <message>
        <source>4 Lines</source>
        <translation>4 Zeilen</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Apply Theme</source>
        <translation>Design anwenden</translation>
    </message>
    <message>
        <source>Customize Theme</source>
        <translation>Design anpassen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Default Themes</source>
        <translation>Standard-Designs</translation>
    </message>
    <message>
        <source>A theme sets the window and bar styles, the look of the tasks in every view and the background. Change single settings under Customize Theme.</source>
        <translation>Ein Design legt den Stil von Fenster und Leisten, das Aussehen der Aufgaben in jeder Ansicht und den Hintergrund fest. Einzelne Einstellungen ändern Sie unter „Design anpassen“.</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Rahmen</translation>
    </message>
    <message>
        <source>Inspectors</source>
        <translation>Inspektoren</translation>
    </message>
    <message>
        <source>Default view for</source>
        <translation>Standardansicht für</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>Task List Load Style</source>
        <translation>Ladestil der Aufgabenliste</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Knoten</translation>
    </message>
    <message>
        <source>Mind Map Load Style</source>
        <translation>Ladestil der Mindmap</translation>
    </message>
    <message>
        <source>Node Size</source>
        <translation>Knotengröße</translation>
    </message>
    <message>
        <source>Node Style</source>
        <translation>Knotenstil</translation>
    </message>
    <message>
        <source>WBS Load Style</source>
        <translation>Ladestil des Strukturplans</translation>
    </message>
    <message>
        <source>Rounded</source>
        <translation>Abgerundet</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Eckig</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>PreferencesHandler</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Database Folder does not exist</source>
        <translation>Datenbankordner existiert nicht</translation>
    </message>
    <message>
        <source>The currently selected Database folder does not exist. It seems the database file or location has been modified outside Quenmark. Please create a new database or select an existing database.</source>
        <translation>Der gewählte Datenbankordner existiert nicht. Offenbar wurde die Datenbankdatei oder ihr Ort außerhalb von Quenmark geändert. Bitte legen Sie eine neue Datenbank an oder wählen Sie eine vorhandene.</translation>
    </message>
    <message>
        <source>Backup Folder does not exist</source>
        <translation>Sicherungsordner existiert nicht</translation>
    </message>
    <message>
        <source>The currently selected Backup folder does not exist. It will be automatically created when you create a backup.</source>
        <translation>Der gewählte Sicherungsordner existiert nicht. Er wird bei der nächsten Sicherung angelegt.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Clean Up Database</source>
        <translation>Datenbank aufräumen</translation>
    </message>
    <message>
        <source>Clean Up your database file and reduce file size. This action cannot be undone or interrupted once it is started.</source>
        <translation>Räumt Ihre Datenbankdatei auf und verkleinert sie. Einmal gestartet, lässt sich dieser Vorgang weder rückgängig machen noch unterbrechen.</translation>
    </message>
    <message>
        <source>Clean Up</source>
        <translation>Aufräumen</translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>Datenbank zurücksetzen</translation>
    </message>
    <message>
        <source>Delete everything from your database and reset to start. This action cannot be undone.</source>
        <translation>Löscht alles aus Ihrer Datenbank und setzt sie auf den Anfang zurück. Dieser Vorgang lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset Database and create Tour</source>
        <translation>Datenbank zurücksetzen und Rundgang anlegen</translation>
    </message>
</context>
<context>
    <name>ProjectListModel</name>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>REVIEW</source>
        <translation>DURCHSICHT</translation>
    </message>
    <message>
        <source>Next Actions</source>
        <translation>Nächste Aktionen</translation>
    </message>
    <message>
        <source>Urgent &amp; Important</source>
        <translation>Dringend &amp; wichtig</translation>
    </message>
    <message>
        <source>By Duration</source>
        <translation>Nach Dauer</translation>
    </message>
    <message>
        <source>Project Dashboard</source>
        <translation>Projektübersicht</translation>
    </message>
    <message>
        <source>REVIEW MORE</source>
        <translation>WEITERE DURCHSICHT</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Prioritized</source>
        <translation>Priorisiert</translation>
    </message>
    <message>
        <source>Repeating</source>
        <translation>Wiederkehrend</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>QUICK ACCESS</source>
        <translation>SCHNELLZUGRIFF</translation>
    </message>
    <message>
        <source>JOINED PROJECTS</source>
        <translation>GETEILTE PROJEKTE</translation>
    </message>
    <message>
        <source>ARCHIVES</source>
        <translation>ARCHIV</translation>
    </message>
    <message>
        <source>COMPLETED</source>
        <translation>ERLEDIGT</translation>
    </message>
    <message>
        <source>TRASH</source>
        <translation>PAPIERKORB</translation>
    </message>
    <message>
        <source>Top Level</source>
        <translation>Oberste Ebene</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Rückstand</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>+2 Days</source>
        <translation>+2 Tage</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Nächste Woche</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Urgent and Important</source>
        <translation>Dringend und wichtig</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Someday</source>
        <translation>Irgendwann</translation>
    </message>
</context>
<context>
    <name>QAbstractItemModel</name>
    <message>
        <source>Repeat Templates</source>
        <translation>Wiederholungsvorlagen</translation>
    </message>
    <message>
        <source>Recently Completed</source>
        <translation>Kürzlich erledigt</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Establishing Database Connections...</source>
        <translation>Datenbankverbindung wird hergestellt …</translation>
    </message>
    <message>
        <source>Database Not Accessible</source>
        <translation>Datenbank nicht zugänglich</translation>
    </message>
    <message>
        <source>Quenmark cannot open its database.

%1</source>
        <translation>Quenmark kann seine Datenbank nicht öffnen.

%1</translation>
    </message>
    <message>
        <source>Database File Not Accessible</source>
        <translation>Datenbankdatei nicht zugänglich</translation>
    </message>
    <message>
        <source>Loading Resources...</source>
        <translation>Ressourcen werden geladen …</translation>
    </message>
    <message>
        <source>Loading Preferences...</source>
        <translation>Einstellungen werden geladen …</translation>
    </message>
    <message>
        <source>Setting up the main window...</source>
        <translation>Hauptfenster wird eingerichtet …</translation>
    </message>
    <message>
        <source>Next Review: </source>
        <translation>Nächste Durchsicht: </translation>
    </message>
    <message>
        <source>Start Date: </source>
        <translation>Beginn: </translation>
    </message>
    <message>
        <source>End Date: </source>
        <translation>Fällig: </translation>
    </message>
    <message>
        <source>Completed: </source>
        <translation>Erledigt: </translation>
    </message>
    <message>
        <source>My Day</source>
        <translation>Mein Tag</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Demnächst</translation>
    </message>
    <message>
        <source>Open subtasks found</source>
        <translation>Offene Unteraufgaben gefunden</translation>
    </message>
    <message>
        <source>There are still open subtasks for one of the tasks you want to complete.&lt;br&gt;&lt;br&gt;Complete open subtasks first.</source>
        <translation>Eine der Aufgaben, die Sie erledigen möchten, hat noch offene Unteraufgaben.&lt;br&gt;&lt;br&gt;Erledigen Sie zuerst die offenen Unteraufgaben.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Remove Kanban List</source>
        <translation>Kanban-Liste entfernen</translation>
    </message>
    <message>
        <source>This swimlane contains tasks. You can &apos;Complete&apos; them, move them to the &apos;Backlog&apos; or cancel. This action cannot be undone.</source>
        <translation>Diese Liste enthält Aufgaben. Sie können sie „Erledigen“, in den „Backlog“ verschieben oder abbrechen. Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Erledigen</translation>
    </message>
</context>
<context>
    <name>QuickAddContextPicker</name>
    <message>
        <source>Filter Contexts</source>
        <translation>Kontexte filtern</translation>
    </message>
    <message>
        <source>No contexts</source>
        <translation>Keine Kontexte</translation>
    </message>
</context>
<context>
    <name>QuickAddReminder</name>
    <message>
        <source>No reminder</source>
        <translation>Keine Erinnerung</translation>
    </message>
    <message>
        <source>Set Reminder</source>
        <translation>Erinnerung setzen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>RibbonBackstage</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Task View</source>
        <translation>Aufgabenansicht</translation>
    </message>
    <message>
        <source>Integration</source>
        <translation>Integration</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Rate </source>
        <translation>Bewerten: </translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Updates suchen …</translation>
    </message>
    <message>
        <source>Cloud Account...</source>
        <translation>Cloud-Konto …</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Wartung</translation>
    </message>
    <message>
        <source>Reset Rating Prompt</source>
        <translation>Bewertungsfrage zurücksetzen</translation>
    </message>
    <message>
        <source>Export as Report...</source>
        <translation>Als Bericht exportieren …</translation>
    </message>
    <message>
        <source>Export as Image...</source>
        <translation>Als Bild exportieren …</translation>
    </message>
    <message>
        <source>Export as CSV...</source>
        <translation>Als CSV exportieren …</translation>
    </message>
    <message>
        <source>Export as XML...</source>
        <translation>Als XML exportieren …</translation>
    </message>
    <message>
        <source>Export as JSON...</source>
        <translation>Als JSON exportieren …</translation>
    </message>
    <message>
        <source>Send List by Mail...</source>
        <translation>Liste per E-Mail senden …</translation>
    </message>
    <message>
        <source>Opens the Print Manager with a preview of the list on screen.</source>
        <translation>Öffnet den Druckmanager mit einer Vorschau der angezeigten Liste.</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken …</translation>
    </message>
    <message>
        <source>Online Manual</source>
        <translation>Online-Handbuch</translation>
    </message>
    <message>
        <source>Online Support</source>
        <translation>Online-Support</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastaturkürzel</translation>
    </message>
    <message>
        <source>Clear Manual Sorting...</source>
        <translation>Manuelle Sortierung entfernen...</translation>
    </message>
    <message>
        <source>Clear Manual Sorting for All Projects...</source>
        <translation>Manuelle Sortierung aller Projekte entfernen...</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>Support Notes</source>
        <translation>Support-Hinweise</translation>
    </message>
</context>
<context>
    <name>RibbonBar</name>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Diagram</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>WBS</source>
        <translation>Strukturplan</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>Kanban</translation>
    </message>
    <message>
        <source>Grouping</source>
        <translation>Gruppierung</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source>Single Line</source>
        <translation>Einzeilig</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>All task kinds</source>
        <translation>Alle Aufgabenarten</translation>
    </message>
    <message>
        <source>Intelligent actions only</source>
        <translation>Nur intelligente Aktionen</translation>
    </message>
    <message>
        <source>Actions only</source>
        <translation>Nur Aktionen</translation>
    </message>
    <message>
        <source>Information only</source>
        <translation>Nur Informationen</translation>
    </message>
    <message>
        <source>Decisions only</source>
        <translation>Nur Entscheidungen</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>Automate</source>
        <translation>Automatisieren</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Task Style</source>
        <translation>Aufgabenstil</translation>
    </message>
    <message>
        <source>Task Kinds</source>
        <translation>Aufgabenarten</translation>
    </message>
    <message>
        <source>More Commands</source>
        <translation>Weitere Befehle</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
</context>
<context>
    <name>SettingsOptionIntegratonCalPreviewSelection</name>
    <message>
        <source>Filter Calendars</source>
        <translation>Kalender filtern</translation>
    </message>
    <message>
        <source>Display All</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Manual Selection</source>
        <translation>Manuelle Auswahl</translation>
    </message>
    <message>
        <source>No calendars found. Put iCalendar files (.ics) into the calendar folder.</source>
        <translation>Keine Kalender gefunden. Legen Sie iCalendar-Dateien (.ics) in den Kalenderordner.</translation>
    </message>
</context>
<context>
    <name>SettingsPanelGeneral</name>
    <message>
        <source>Ribbon UI</source>
        <translation>Menüband</translation>
    </message>
    <message>
        <source>Show on Startup</source>
        <translation>Beim Start zeigen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Merken</translation>
    </message>
    <message>
        <source>App Icon</source>
        <translation>Programmsymbol</translation>
    </message>
    <message>
        <source>App Icon Badge</source>
        <translation>Kennzeichen am Programmsymbol</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>UI Scaling</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>UI Scale Factor</source>
        <translation>Skalierungsfaktor</translation>
    </message>
    <message>
        <source>1x</source>
        <translation>1x</translation>
    </message>
    <message>
        <source>1.5x</source>
        <translation>1,5x</translation>
    </message>
    <message>
        <source>2x</source>
        <translation>2x</translation>
    </message>
    <message>
        <source>3x</source>
        <translation>3x</translation>
    </message>
    <message>
        <source>4x</source>
        <translation>4x</translation>
    </message>
    <message>
        <source>Restart for scaling changes to take effect.</source>
        <translation>Die neue Skalierung gilt nach einem Neustart.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Language Selection</source>
        <translation>Sprachauswahl</translation>
    </message>
    <message>
        <source>UI Language</source>
        <translation>Sprache der Oberfläche</translation>
    </message>
    <message>
        <source>Restart for language changes to take effect.</source>
        <translation>Die neue Sprache gilt nach einem Neustart.</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Background Image</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
</context>
<context>
    <name>SettingsPanelIntegration</name>
    <message>
        <source>Calendar Preview Options</source>
        <translation>Optionen der Kalendervorschau</translation>
    </message>
    <message>
        <source>System Calendar</source>
        <translation>Systemkalender</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Calendar Preview Period</source>
        <translation>Zeitraum der Kalendervorschau</translation>
    </message>
    <message>
        <source>5 days</source>
        <translation>5 Tage</translation>
    </message>
    <message>
        <source>1 week</source>
        <translation>1 Woche</translation>
    </message>
    <message>
        <source>2 weeks</source>
        <translation>2 Wochen</translation>
    </message>
    <message>
        <source>3 weeks</source>
        <translation>3 Wochen</translation>
    </message>
    <message>
        <source>Calendar Folder</source>
        <translation>Kalenderordner</translation>
    </message>
    <message>
        <source>Calendar Sidebar Behaviour</source>
        <translation>Verhalten der Kalender-Seitenleiste</translation>
    </message>
    <message>
        <source>Show on Startup</source>
        <translation>Beim Start zeigen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Merken</translation>
    </message>
    <message>
        <source>Calendar Selection</source>
        <translation>Kalenderauswahl</translation>
    </message>
    <message>
        <source>Google Tasks</source>
        <translation>Google Tasks</translation>
    </message>
    <message>
        <source>Client ID</source>
        <translation>Client-ID</translation>
    </message>
    <message>
        <source>Client Secret</source>
        <translation>Clientschlüssel</translation>
    </message>
    <message>
        <source>File &gt; Import &gt; Import from Google Tasks signs in to Google with an OAuth client of your own: in the Google Cloud Console enable the Google Tasks API and create credentials of the type &quot;Desktop app&quot;, then enter its client ID and client secret here. Without them the import reads a Google Takeout export (Tasks.json) instead.</source>
        <translation>Datei &gt; Importieren &gt; Aus Google Tasks importieren meldet sich mit einem eigenen OAuth-Client bei Google an: Aktivieren Sie in der Google Cloud Console die Google Tasks API, legen Sie Anmeldedaten vom Typ „Desktop-App“ an und tragen Sie hier deren Client-ID und Clientschlüssel ein. Ohne sie liest der Import stattdessen einen Google-Takeout-Export (Tasks.json).</translation>
    </message>
</context>
<context>
    <name>SettingsPanelLibrary</name>
    <message>
        <source>Display Theme Options</source>
        <translation>Optionen des Designs</translation>
    </message>
    <message>
        <source>Library Tab Size</source>
        <translation>Größe der Bibliotheksreiter</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Library Font Size</source>
        <translation>Schriftgröße der Bibliothek</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Library Sidebar Behaviour</source>
        <translation>Verhalten der Bibliotheks-Seitenleiste</translation>
    </message>
    <message>
        <source>Show on Startup</source>
        <translation>Beim Start zeigen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Merken</translation>
    </message>
    <message>
        <source>Hide on Select</source>
        <translation>Bei Auswahl ausblenden</translation>
    </message>
    <message>
        <source>Manual Hide</source>
        <translation>Manuell ausblenden</translation>
    </message>
    <message>
        <source>Auto Hide</source>
        <translation>Automatisch ausblenden</translation>
    </message>
</context>
<context>
    <name>SettingsPanelNetwork</name>
    <message>
        <source>Proxy Settings</source>
        <translation>Proxy-Einstellungen</translation>
    </message>
    <message>
        <source>Proxy Server</source>
        <translation>Proxy-Server</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Manual Proxy Configuration</source>
        <translation>Manuelle Proxy-Einstellung</translation>
    </message>
    <message>
        <source>Proxy Type</source>
        <translation>Proxy-Typ</translation>
    </message>
    <message>
        <source>HTTP/HTTPS</source>
        <translation>HTTP/HTTPS</translation>
    </message>
    <message>
        <source>SOCKS5</source>
        <translation>SOCKS5</translation>
    </message>
    <message>
        <source>Proxy Address</source>
        <translation>Proxy-Adresse</translation>
    </message>
    <message>
        <source>Proxy Port</source>
        <translation>Proxy-Port</translation>
    </message>
    <message>
        <source>Requires Login</source>
        <translation>Anmeldung erforderlich</translation>
    </message>
    <message>
        <source>No Login</source>
        <translation>Keine Anmeldung</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>Proxy User</source>
        <translation>Proxy-Benutzer</translation>
    </message>
    <message>
        <source>Proxy Password</source>
        <translation>Proxy-Passwort</translation>
    </message>
    <message>
        <source>Wi-Fi Sync</source>
        <translation>WLAN-Sync</translation>
    </message>
    <message>
        <source>Wi-Fi Sync Server</source>
        <translation>WLAN-Sync-Server</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>%1, last sync: %2</source>
        <translation>%1, letzter Abgleich: %2</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Vergessen</translation>
    </message>
    <message>
        <source>Paired Partners</source>
        <translation>Gekoppelte Partner</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>SettingsPanelReview</name>
    <message>
        <source>Next Actions</source>
        <translation>Nächste Aktionen</translation>
    </message>
    <message>
        <source>Preselection</source>
        <translation>Vorauswahl</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Demnächst</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>+2 Days</source>
        <translation>+2 Tage</translation>
    </message>
    <message>
        <source>Include Tasks by Timeline</source>
        <translation>Aufgaben nach Zeitleiste einbeziehen</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Fälligkeit</translation>
    </message>
    <message>
        <source>By Duration</source>
        <translation>Nach Dauer</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>10 mins</source>
        <translation>10 Min.</translation>
    </message>
    <message>
        <source>30 mins</source>
        <translation>30 Min.</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 Stunden</translation>
    </message>
    <message>
        <source>4 hours</source>
        <translation>4 Stunden</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 Tage</translation>
    </message>
</context>
<context>
    <name>SettingsPanelSecurity</name>
    <message>
        <source>Checking password...</source>
        <translation>Passwort wird geprüft …</translation>
    </message>
    <message>
        <source>The new password must not be empty.</source>
        <translation>Das neue Passwort darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Password confirmation does not match.</source>
        <translation>Die Bestätigung stimmt nicht mit dem Passwort überein.</translation>
    </message>
    <message>
        <source>Current password does not match.</source>
        <translation>Das aktuelle Passwort stimmt nicht.</translation>
    </message>
    <message>
        <source>The password could not be saved; the old one still holds.</source>
        <translation>Das Passwort konnte nicht gespeichert werden; das alte gilt weiter.</translation>
    </message>
    <message>
        <source>Password removed.</source>
        <translation>Passwort entfernt.</translation>
    </message>
    <message>
        <source>Password updated.</source>
        <translation>Passwort geändert.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Universal Password</source>
        <translation>Universalpasswort</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation>Passwort festlegen</translation>
    </message>
    <message>
        <source>Current Password</source>
        <translation>Aktuelles Passwort</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Remove Password</source>
        <translation>Passwort entfernen</translation>
    </message>
    <message>
        <source>Set new Password</source>
        <translation>Neues Passwort festlegen</translation>
    </message>
    <message>
        <source>The universal password unlocks every protected project and task of the library.</source>
        <translation>Das Universalpasswort entsperrt jedes geschützte Projekt und jede geschützte Aufgabe der Bibliothek.</translation>
    </message>
</context>
<context>
    <name>SettingsPanelStorage</name>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Create...</source>
        <translation>Anlegen …</translation>
    </message>
    <message>
        <source>Reveal</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Backup and Reorg</source>
        <translation>Sicherung und Aufräumen</translation>
    </message>
    <message>
        <source>Clean Up</source>
        <translation>Aufräumen</translation>
    </message>
    <message>
        <source>Clean Up Now</source>
        <translation>Jetzt aufräumen</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>Backup Now</source>
        <translation>Jetzt sichern</translation>
    </message>
    <message>
        <source>Last Backup: </source>
        <translation>Letzte Sicherung: </translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>Datenbank zurücksetzen</translation>
    </message>
    <message>
        <source>Reset Now</source>
        <translation>Jetzt zurücksetzen</translation>
    </message>
    <message>
        <source>Reset and create Tour</source>
        <translation>Zurücksetzen und Rundgang anlegen</translation>
    </message>
    <message>
        <source>Reset &amp; Tour</source>
        <translation>Zurücksetzen &amp; Rundgang</translation>
    </message>
</context>
<context>
    <name>SettingsPanelTaskView</name>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Light Glass</source>
        <translation>Helles Glas</translation>
    </message>
    <message>
        <source>Dark Glass</source>
        <translation>Dunkles Glas</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Task Edit Options</source>
        <translation>Bearbeitung von Aufgaben</translation>
    </message>
    <message>
        <source>Default Editor</source>
        <translation>Standard-Editor</translation>
    </message>
    <message>
        <source>Inline Editor</source>
        <translation>Direkt-Editor</translation>
    </message>
    <message>
        <source>Details Inspector</source>
        <translation>Detail-Inspektor</translation>
    </message>
    <message>
        <source>UI Style</source>
        <translation>Oberflächenstil</translation>
    </message>
    <message>
        <source>Task Inspector</source>
        <translation>Aufgaben-Inspektor</translation>
    </message>
    <message>
        <source>Date/Duration Filter</source>
        <translation>Datums-/Dauerfilter</translation>
    </message>
    <message>
        <source>Top Bar</source>
        <translation>Obere Leiste</translation>
    </message>
    <message>
        <source>Task Inspector Behaviour</source>
        <translation>Verhalten des Aufgaben-Inspektors</translation>
    </message>
    <message>
        <source>Show on Startup</source>
        <translation>Beim Start zeigen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Merken</translation>
    </message>
    <message>
        <source>Show on Task select</source>
        <translation>Bei Aufgabenauswahl zeigen</translation>
    </message>
    <message>
        <source>Manual Show</source>
        <translation>Manuell einblenden</translation>
    </message>
    <message>
        <source>Auto Show</source>
        <translation>Automatisch einblenden</translation>
    </message>
    <message>
        <source>Hide on Task deselect</source>
        <translation>Ausblenden, wenn keine Aufgabe gewählt ist</translation>
    </message>
    <message>
        <source>Manual Hide</source>
        <translation>Manuell ausblenden</translation>
    </message>
    <message>
        <source>Auto Hide</source>
        <translation>Automatisch ausblenden</translation>
    </message>
    <message>
        <source>Value Selection UI Style</source>
        <translation>Stil der Werteauswahl</translation>
    </message>
    <message>
        <source>Value Selection</source>
        <translation>Werteauswahl</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>In Place</source>
        <translation>Direkt</translation>
    </message>
    <message>
        <source>Popover</source>
        <translation>Einblendung</translation>
    </message>
</context>
<context>
    <name>SyncServer</name>
    <message>
        <source>The last sync cut %1 values to their field limits (names %L2 characters, notes %L3).</source>
        <translation>Der letzte Abgleich hat %1 Werte auf ihre Feldgrenzen gekürzt (Namen %L2 Zeichen, Notizen %L3).</translation>
    </message>
    <message>
        <source>The last sync left out %L1 attachments beyond %L2 on one task.</source>
        <translation>Der letzte Abgleich hat %L1 Anhänge über %L2 an einer Aufgabe ausgelassen.</translation>
    </message>
    <message>
        <source>To authorize the new sync partner enter the confirmation code: %1</source>
        <translation>Geben Sie zur Freigabe des neuen Sync-Partners den Bestätigungscode ein: %1</translation>
    </message>
    <message>
        <source>A device at %1 asks to sync with this computer.</source>
        <translation>Ein Gerät unter %1 möchte mit diesem Computer synchronisieren.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; at %2 asks to sync with this computer.</source>
        <translation>„%1“ unter %2 möchte mit diesem Computer synchronisieren.</translation>
    </message>
    <message>
        <source>New Sync Partner</source>
        <translation>Neuer Sync-Partner</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Waiting for partners on port %1</source>
        <translation>Wartet auf Partner an Port %1</translation>
    </message>
    <message>
        <source>Not started: %1</source>
        <translation>Nicht gestartet: %1</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Last sync failed.</source>
        <translation>Letzter Abgleich fehlgeschlagen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; at %2 is forgotten.</source>
        <translation>„%1“ unter %2 ist vergessen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is forgotten. If it pairs again, its first sync sends all tasks again.</source>
        <translation>„%1“ ist vergessen. Wird es wieder gekoppelt, überträgt seine erste Synchronisation wieder alle Aufgaben.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is forgotten, but its last sync could not be reset: %2</source>
        <translation>„%1“ ist vergessen, aber seine letzte Synchronisation konnte nicht zurückgesetzt werden: %2</translation>
    </message>
    <message>
        <source>Not announced: the local network service (Avahi) is not running</source>
        <translation>Nicht angekündigt: Der Dienst für das lokale Netzwerk (Avahi) läuft nicht</translation>
    </message>
</context>
<context>
    <name>TemplateBrowser</name>
    <message>
        <source>Add Project from Template</source>
        <translation>Projekt aus Vorlage hinzufügen</translation>
    </message>
    <message>
        <source>Choose a template; its project is added to the library.</source>
        <translation>Wählen Sie eine Vorlage; ihr Projekt wird der Bibliothek hinzugefügt.</translation>
    </message>
    <message>
        <source>Show My Templates</source>
        <translation>Meine Vorlagen anzeigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>My Templates</source>
        <translation>Meine Vorlagen</translation>
    </message>
    <message>
        <source>Choose File...</source>
        <translation>Datei auswählen …</translation>
    </message>
</context>
<context>
    <name>XACalendarModel</name>
    <message>
        <source>TODAY</source>
        <translation>HEUTE</translation>
    </message>
    <message>
        <source>TOMORROW</source>
        <translation>MORGEN</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>All day</source>
        <comment>Calendar View</comment>
        <translation>Ganztägig</translation>
    </message>
</context>
<context>
    <name>XADBHelper</name>
    <message>
        <source>The folder of the database file &quot;%1&quot; is read-only, and Quenmark needs to write beside the file. Quenmark opened the default database file &quot;%2&quot; instead.</source>
        <translation>Der Ordner der Datenbankdatei „%1“ ist schreibgeschützt, Quenmark muss aber neben der Datei schreiben. Quenmark hat stattdessen die Standard-Datenbankdatei „%2“ geöffnet.</translation>
    </message>
    <message>
        <source>The database file &quot;%1&quot; cannot be opened for writing. Quenmark opened the default database file &quot;%2&quot; instead.</source>
        <translation>Die Datenbankdatei „%1“ lässt sich nicht zum Schreiben öffnen. Quenmark hat stattdessen die Standard-Datenbankdatei „%2“ geöffnet.</translation>
    </message>
    <message>
        <source>Quenmark Database Files (*.qdb)</source>
        <translation>Quenmark-Datenbankdateien (*.qdb)</translation>
    </message>
    <message>
        <source>Open Quenmark Database</source>
        <translation>Quenmark-Datenbank öffnen</translation>
    </message>
    <message>
        <source>Create Quenmark Database</source>
        <translation>Quenmark-Datenbank anlegen</translation>
    </message>
    <message>
        <source>Database Not Created</source>
        <translation>Datenbank nicht angelegt</translation>
    </message>
    <message>
        <source>The database file could not be created at:&lt;br&gt;%1</source>
        <translation>Die Datenbankdatei konnte nicht angelegt werden unter:&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Path outside Sandbox</source>
        <translation>Pfad außerhalb des Speicherordners</translation>
    </message>
    <message>
        <source>Quenmark is running in Sandbox mode. This ensures that no other application has direct access to your application data.&lt;br&gt;&lt;br&gt;Setting a Path outside the Sandbox is currently not supported. Please choose a Path inside the Sandbox Folder.&lt;br&gt;&lt;br&gt;Your Sandbox folder is:&lt;br&gt;%1</source>
        <translation>Quenmark bewahrt seine Daten in einem eigenen Speicherordner auf, damit kein anderes Programm direkt darauf zugreift.&lt;br&gt;&lt;br&gt;Ein Pfad außerhalb dieses Ordners wird derzeit nicht unterstützt. Bitte wählen Sie einen Pfad innerhalb des Speicherordners.&lt;br&gt;&lt;br&gt;Ihr Speicherordner ist:&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Reveal Sandbox</source>
        <translation>Speicherordner zeigen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source> for </source>
        <translation> für </translation>
    </message>
    <message>
        <source>OPEN TEMPLATE FILE: </source>
        <translation>VORLAGENDATEI ÖFFNEN: </translation>
    </message>
</context>
<context>
    <name>XADBIntegrityCheck</name>
    <message>
        <source>The database file &quot;%1&quot; is damaged: SQLite found damaged pages in it (%2).</source>
        <translation>Die Datenbankdatei „%1“ ist beschädigt: SQLite hat beschädigte Seiten darin gefunden (%2).</translation>
    </message>
    <message>
        <source>Quenmark opened it read-only: nothing is written into it, changes are not saved, and tasks on the damaged pages may be missing from the lists.</source>
        <translation>Quenmark hat sie schreibgeschützt geöffnet: Nichts wird hineingeschrieben, Änderungen werden nicht gespeichert, und Aufgaben auf den beschädigten Seiten können in den Listen fehlen.</translation>
    </message>
    <message>
        <source>No backup was found. Quenmark can recover the rows SQLite can still read into a new file beside it. The damaged file is left as it is.</source>
        <translation>Es wurde keine Sicherung gefunden. Quenmark kann die Zeilen, die SQLite noch lesen kann, in eine neue Datei daneben retten. Die beschädigte Datei bleibt unverändert.</translation>
    </message>
    <message>
        <source>Quenmark can open a copy of the newest backup (&quot;%1&quot;), or recover the rows SQLite can still read into a new file beside it. The damaged file is left as it is.</source>
        <translation>Quenmark kann eine Kopie der neuesten Sicherung („%1“) öffnen oder die Zeilen, die SQLite noch lesen kann, in eine neue Datei daneben retten. Die beschädigte Datei bleibt unverändert.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged. Quenmark opened it read-only and saves no changes into it.</source>
        <translation>Die Datenbank „%1“ ist beschädigt. Quenmark hat sie schreibgeschützt geöffnet und speichert keine Änderungen darin.</translation>
    </message>
    <message>
        <source>Database File Damaged</source>
        <translation>Datenbankdatei beschädigt</translation>
    </message>
    <message>
        <source>Recover Into New File</source>
        <translation>In neue Datei retten</translation>
    </message>
    <message>
        <source>Open Newest Backup</source>
        <translation>Neueste Sicherung öffnen</translation>
    </message>
    <message>
        <source>Keep Read-Only</source>
        <translation>Schreibgeschützt lassen</translation>
    </message>
    <message>
        <source>the file &quot;%1&quot; exists</source>
        <translation>die Datei „%1“ ist bereits vorhanden</translation>
    </message>
    <message>
        <source>the copy could not be written</source>
        <translation>die Kopie konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the backup is damaged too (%1)</source>
        <translation>die Sicherung ist ebenfalls beschädigt (%1)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Backup Not Opened</source>
        <translation>Sicherung nicht geöffnet</translation>
    </message>
    <message>
        <source>No backup was found. The damaged file &quot;%1&quot; stays open read-only.</source>
        <translation>Es wurde keine Sicherung gefunden. Die beschädigte Datei „%1“ bleibt schreibgeschützt geöffnet.</translation>
    </message>
    <message>
        <source>The backup &quot;%1&quot; could not be copied to &quot;%2&quot;: %3. The damaged file &quot;%4&quot; stays open read-only.</source>
        <translation>Die Sicherung „%1“ konnte nicht nach „%2“ kopiert werden: %3. Die beschädigte Datei „%4“ bleibt schreibgeschützt geöffnet.</translation>
    </message>
    <message>
        <source>Backup Opened</source>
        <translation>Sicherung geöffnet</translation>
    </message>
    <message>
        <source>Quenmark now uses &quot;%1&quot;, a copy of the backup &quot;%2&quot;. Changes made since that backup are not in it. The damaged file &quot;%3&quot; is left as it is.</source>
        <translation>Quenmark verwendet jetzt „%1“, eine Kopie der Sicherung „%2“. Änderungen seit dieser Sicherung sind darin nicht enthalten. Die beschädigte Datei „%3“ bleibt unverändert.</translation>
    </message>
    <message>
        <source>Database Recovered</source>
        <translation>Datenbank gerettet</translation>
    </message>
    <message>
        <source>Quenmark recovered %1 rows of &quot;%2&quot; into the new file &quot;%3&quot; and uses that file now. Rows on the damaged pages are lost: check your lists. The damaged file is left as it is.</source>
        <translation>Quenmark hat %1 Zeilen aus „%2“ in die neue Datei „%3“ gerettet und verwendet jetzt diese Datei. Zeilen auf den beschädigten Seiten sind verloren: Prüfen Sie Ihre Listen. Die beschädigte Datei bleibt unverändert.</translation>
    </message>
    <message>
        <source>Recovery Failed</source>
        <translation>Rettung fehlgeschlagen</translation>
    </message>
    <message>
        <source>The rows of &quot;%1&quot; could not be recovered into a new file: %2. The damaged file stays open read-only.</source>
        <translation>Die Zeilen aus „%1“ konnten nicht in eine neue Datei gerettet werden: %2. Die beschädigte Datei bleibt schreibgeschützt geöffnet.</translation>
    </message>
</context>
<context>
    <name>XADBWriteGuard</name>
    <message>
        <source>The disk holding the database &quot;%1&quot; is full. Quenmark has stopped saving changes; the last change was not saved. Make room on the disk: Quenmark saves again as soon as it can.</source>
        <translation>Der Datenträger mit der Datenbank „%1“ ist voll. Quenmark speichert vorerst keine Änderungen; die letzte Änderung wurde nicht gespeichert. Schaffen Sie Platz: Quenmark speichert wieder, sobald es kann.</translation>
    </message>
    <message>
        <source>The disk holding the database &quot;%1&quot; reported an error while saving (%2). The disk may be failing. Quenmark has stopped saving changes and shows what the file holds; the last change may not have been saved. Copy your files to a safe place. Quenmark saves again once a test write succeeds.</source>
        <translation>Der Datenträger mit der Datenbank „%1“ hat beim Speichern einen Fehler gemeldet (%2). Der Datenträger könnte ausfallen. Quenmark speichert vorerst keine Änderungen und zeigt, was die Datei enthält; die letzte Änderung wurde womöglich nicht gespeichert. Kopieren Sie Ihre Dateien an einen sicheren Ort. Quenmark speichert wieder, sobald ein Probeschreiben gelingt.</translation>
    </message>
    <message>
        <source>Changes Are Not Being Saved</source>
        <translation>Änderungen werden nicht gespeichert</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>XADesktopNotifier</name>
    <message>
        <source>To Project</source>
        <translation>Zum Projekt</translation>
    </message>
</context>
<context>
    <name>XAGoogleTasksImportManager</name>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>Import from Google Tasks</source>
        <translation>Aus Google Tasks importieren</translation>
    </message>
    <message>
        <source>Google Tasks export (*.json)</source>
        <translation>Google-Tasks-Export (*.json)</translation>
    </message>
    <message>
        <source>Google Tasks</source>
        <translation>Google Tasks</translation>
    </message>
    <message>
        <source>Google Tasks Import</source>
        <translation>Import aus Google Tasks</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Choose File...</source>
        <translation>Datei auswählen …</translation>
    </message>
    <message>
        <source>Reply %1 of the file&apos;s batch of replies holds no Google Tasks lists or tasks; the file is not read.</source>
        <translation>Antwort %1 des Antwortstapels der Datei enthält keine Google-Tasks-Listen oder -Aufgaben; die Datei wird nicht gelesen.</translation>
    </message>
    <message>
        <source>The file holds no Google Tasks lists.</source>
        <translation>Die Datei enthält keine Google-Tasks-Listen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The file is too large to import.</source>
        <translation>Die Datei ist zu groß für den Import.</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>Die Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Loading Google Login...</source>
        <translation>Google-Anmeldung wird geladen ...</translation>
    </message>
    <message>
        <source>The Google Tasks import failed.</source>
        <translation>Der Import aus Google Tasks ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The Google Tasks import is not set up</source>
        <translation>Der Import aus Google Tasks ist nicht eingerichtet</translation>
    </message>
    <message>
        <source>Signing in to Google Tasks needs the program&apos;s registration with Google (a client id and the addresses of the sign-in and the Tasks service in the settings). You can import your tasks from a Google Takeout export instead (takeout.google.com, select &quot;Tasks&quot;): unpack the download and choose the file Tasks.json.</source>
        <translation>Die Anmeldung bei Google Tasks braucht die Registrierung des Programms bei Google (eine Client-ID und die Adressen der Anmeldung und des Tasks-Dienstes in den Einstellungen). Sie können Ihre Aufgaben stattdessen aus einem Google-Takeout-Export importieren (takeout.google.com, „Tasks“ auswählen): Entpacken Sie den Download und wählen Sie die Datei Tasks.json.</translation>
    </message>
    <message>
        <source>Starting Import.&lt;br/&gt;Please Wait</source>
        <translation>Import wird gestartet.&lt;br/&gt;Bitte warten</translation>
    </message>
    <message>
        <source>The sign-in cannot wait for Google&apos;s answer: %1</source>
        <translation>Die Anmeldung kann nicht auf die Antwort von Google warten: %1</translation>
    </message>
    <message>
        <source>Continue in your browser.</source>
        <translation>Fahren Sie in Ihrem Browser fort.</translation>
    </message>
    <message>
        <source>Sign in to Google there and allow Quenmark to read your tasks; the import starts here when you are done.</source>
        <translation>Melden Sie sich dort bei Google an und erlauben Sie Quenmark, Ihre Aufgaben zu lesen; danach beginnt der Import hier.</translation>
    </message>
    <message>
        <source>The browser could not be opened for the sign-in.</source>
        <translation>Der Browser konnte für die Anmeldung nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>This address only takes Quenmark&apos;s sign-in.</source>
        <translation>Diese Adresse nimmt nur die Anmeldung von Quenmark an.</translation>
    </message>
    <message>
        <source>Signing in was not completed. You can close this page.</source>
        <translation>Die Anmeldung wurde nicht abgeschlossen. Sie können diese Seite schließen.</translation>
    </message>
    <message>
        <source>Google did not allow the access: %1</source>
        <translation>Google hat den Zugriff nicht erlaubt: %1</translation>
    </message>
    <message>
        <source>no code</source>
        <translation>kein Code</translation>
    </message>
    <message>
        <source>Signed in. You can close this page and return to Quenmark.</source>
        <translation>Angemeldet. Sie können diese Seite schließen und zu Quenmark zurückkehren.</translation>
    </message>
    <message>
        <source>The server answered %1</source>
        <translation>Der Server antwortete %1</translation>
    </message>
    <message>
        <source>Signing in failed. %1</source>
        <translation>Die Anmeldung ist fehlgeschlagen. %1</translation>
    </message>
    <message>
        <source>Signing in failed: Google sent no access token.</source>
        <translation>Die Anmeldung ist fehlgeschlagen: Google hat kein Zugriffstoken gesendet.</translation>
    </message>
    <message>
        <source>Reading your Google Tasks failed. %1</source>
        <translation>Das Lesen Ihrer Google Tasks ist fehlgeschlagen. %1</translation>
    </message>
    <message>
        <source>Google Tasks sent no task lists.</source>
        <translation>Google Tasks hat keine Aufgabenlisten gesendet.</translation>
    </message>
    <message>
        <source>Google Tasks sent no tasks for the list &quot;%1&quot;.</source>
        <translation>Google Tasks hat keine Aufgaben für die Liste „%1“ gesendet.</translation>
    </message>
    <message>
        <source>The tasks could not be stored.</source>
        <translation>Die Aufgaben konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Import Completed.&lt;br/&gt;Your Google Tasks have been added to the Library.</source>
        <translation>Import abgeschlossen.&lt;br/&gt;Ihre Google Tasks wurden der Bibliothek hinzugefügt.</translation>
    </message>
    <message>
        <source>Signing in to Google Tasks needs an OAuth client of your own: in the Google Cloud Console (console.cloud.google.com) enable the Google Tasks API and create credentials of the type &quot;Desktop app&quot;. Enter its client ID and client secret in Preferences &gt; Integration &gt; Google Tasks, then choose the import again.

You can also import your tasks from a Google Takeout export (takeout.google.com, select &quot;Tasks&quot;): unpack the download and choose the file Tasks.json.</source>
        <translation>Die Anmeldung bei Google Tasks braucht einen eigenen OAuth-Client: Aktivieren Sie in der Google Cloud Console (console.cloud.google.com) die Google Tasks API und legen Sie Anmeldedaten vom Typ „Desktop-App“ an. Tragen Sie deren Client-ID und Clientschlüssel unter Einstellungen &gt; Integration &gt; Google Tasks ein und wählen Sie den Import dann erneut.

Sie können Ihre Aufgaben auch aus einem Google-Takeout-Export importieren (takeout.google.com, „Tasks“ auswählen): Entpacken Sie den Download und wählen Sie die Datei Tasks.json.</translation>
    </message>
    <message>
        <source>Open Preferences</source>
        <translation>Einstellungen öffnen</translation>
    </message>
</context>
<context>
    <name>XAHelper</name>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>MON</source>
        <translation>MO</translation>
    </message>
    <message>
        <source>TUE</source>
        <translation>DI</translation>
    </message>
    <message>
        <source>WED</source>
        <translation>MI</translation>
    </message>
    <message>
        <source>THU</source>
        <translation>DO</translation>
    </message>
    <message>
        <source>FRI</source>
        <translation>FR</translation>
    </message>
    <message>
        <source>SAT</source>
        <translation>SA</translation>
    </message>
    <message>
        <source>SUN</source>
        <translation>SO</translation>
    </message>
    <message>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 Tage</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 Stunden</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Alle %1 Tage</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Jeden Tag</translation>
    </message>
    <message>
        <source>Every %1 weeks on</source>
        <translation>Alle %1 Wochen am</translation>
    </message>
    <message>
        <source>Every week on</source>
        <translation>Jede Woche am</translation>
    </message>
    <message>
        <source>first</source>
        <translation>ersten</translation>
    </message>
    <message>
        <source>second</source>
        <translation>zweiten</translation>
    </message>
    <message>
        <source>third</source>
        <translation>dritten</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>vierten</translation>
    </message>
    <message>
        <source>fifth</source>
        <translation>fünften</translation>
    </message>
    <message>
        <source>Every %1 years on the %2</source>
        <translation>Alle %1 Jahre am %2</translation>
    </message>
    <message>
        <source>Every year on the %1</source>
        <translation>Jedes Jahr am %1</translation>
    </message>
    <message>
        <source> of %1</source>
        <translation> %1</translation>
    </message>
    <message>
        <source>Every %1 months on the %2</source>
        <translation>Alle %1 Monate am %2</translation>
    </message>
    <message>
        <source>Every month on the %1</source>
        <translation>Jeden Monat am %1</translation>
    </message>
    <message>
        <source>1st</source>
        <translation>1.</translation>
    </message>
    <message>
        <source>2nd</source>
        <translation>2.</translation>
    </message>
    <message>
        <source>3rd</source>
        <translation>3.</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>Read Only Access</source>
        <translation>Nur Lesezugriff</translation>
    </message>
    <message>
        <source>This is a Shared Project. The Project Owner has allowed you to read, but not update tasks directly. For task updates contact the Project Owner.</source>
        <translation>Dies ist ein geteiltes Projekt. Der Projektinhaber erlaubt Ihnen, Aufgaben zu lesen, aber nicht direkt zu ändern. Für Änderungen wenden Sie sich an den Projektinhaber.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>Braun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Unclassified</source>
        <translation>Nicht eingestuft</translation>
    </message>
    <message>
        <source>Controlled Unclassified</source>
        <translation>Eingeschränkt, nicht eingestuft</translation>
    </message>
    <message>
        <source>Restricted</source>
        <translation>Eingeschränkt</translation>
    </message>
    <message>
        <source>Confidential</source>
        <translation>Vertraulich</translation>
    </message>
    <message>
        <source>Secret</source>
        <translation>Geheim</translation>
    </message>
    <message>
        <source>Top Secret</source>
        <translation>Streng geheim</translation>
    </message>
    <message>
        <source>Error Processing Drop</source>
        <translation>Fehler beim Ablegen</translation>
    </message>
</context>
<context>
    <name>XAImportHelper</name>
    <message>
        <source>Dropped Text Cut</source>
        <translation>Abgelegter Text gekürzt</translation>
    </message>
    <message>
        <source>A dropped item had a name or note longer than a task takes; it was cut.</source>
        <translation>Ein abgelegtes Element hatte einen Namen oder eine Notiz, länger als eine Aufgabe aufnimmt; der Text wurde gekürzt.</translation>
    </message>
    <message>
        <source>%1 dropped items had a name or note longer than a task takes; they were cut.</source>
        <translation>%1 abgelegte Elemente hatten einen Namen oder eine Notiz, länger als eine Aufgabe aufnimmt; sie wurden gekürzt.</translation>
    </message>
    <message>
        <source>Names are kept to %L1 characters, notes to %L2.</source>
        <translation>Namen werden auf %L1 Zeichen gekürzt, Notizen auf %L2.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>XAImportManager</name>
    <message>
        <source>%1 skipped, %2 cut.</source>
        <translation>%1 übersprungen, %2 gekürzt.</translation>
    </message>
    <message>
        <source>Names longer than %L1 characters, notes longer than %L2 and links longer than %L3 were cut (links left out).</source>
        <translation>Namen über %L1 Zeichen, Notizen über %L2 und Links über %L3 Zeichen wurden gekürzt (Links weggelassen).</translation>
    </message>
    <message>
        <source>The file holds no map.</source>
        <translation>Die Datei enthält keine Map.</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>The file is not a mind map.</source>
        <translation>Die Datei ist keine Mindmap.</translation>
    </message>
    <message>
        <source>The file is not a MindManager map.</source>
        <translation>Die Datei ist keine MindManager-Map.</translation>
    </message>
    <message>
        <source>The file holds no rows.</source>
        <translation>Die Datei enthält keine Zeilen.</translation>
    </message>
    <message>
        <source>Import failed</source>
        <translation>Import fehlgeschlagen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Import MindMap</source>
        <translation>Mindmap importieren</translation>
    </message>
    <message>
        <source>Mind maps (*.mm)</source>
        <translation>Mindmaps (*.mm)</translation>
    </message>
    <message>
        <source>Import MindManager Map</source>
        <translation>MindManager-Map importieren</translation>
    </message>
    <message>
        <source>MindManager maps (*.mmap)</source>
        <translation>MindManager-Maps (*.mmap)</translation>
    </message>
    <message>
        <source>Import CSV File</source>
        <translation>CSV-Datei importieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>The file is too large to import.</source>
        <translation>Die Datei ist zu groß für den Import.</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>Die Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>The file holds more than %1 tasks.</source>
        <translation>Die Datei enthält mehr als %1 Aufgaben.</translation>
    </message>
    <message>
        <source>The file is not a readable mind map. %1</source>
        <translation>Die Datei ist keine lesbare Mindmap. %1</translation>
    </message>
    <message>
        <source>The map document cannot be read. %1</source>
        <translation>Das Map-Dokument kann nicht gelesen werden. %1</translation>
    </message>
    <message>
        <source>Its tasks nest deeper than %1 levels (row %2).</source>
        <translation>Ihre Aufgaben sind tiefer als %1 Ebenen verschachtelt (Zeile %2).</translation>
    </message>
    <message>
        <source>Its tasks nest deeper than %1 levels.</source>
        <translation>Ihre Aufgaben sind tiefer als %1 Ebenen verschachtelt.</translation>
    </message>
    <message>
        <source>The file holds more than %1 rows.</source>
        <translation>Die Datei enthält mehr als %1 Zeilen.</translation>
    </message>
    <message>
        <source>The map document unpacks to more than %1 MiB.</source>
        <translation>Das Map-Dokument ist entpackt größer als %1 MiB.</translation>
    </message>
    <message>
        <source>An import is running already.</source>
        <translation>Es läuft bereits ein Import.</translation>
    </message>
    <message>
        <source>The file holds nothing to import.</source>
        <translation>Die Datei enthält nichts zum Importieren.</translation>
    </message>
    <message>
        <source>The database cannot be opened: %1</source>
        <translation>Die Datenbank kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>The import was cancelled.</source>
        <translation>Der Import wurde abgebrochen.</translation>
    </message>
    <message>
        <source>1 task imported</source>
        <translation>1 Aufgabe importiert</translation>
    </message>
    <message>
        <source>%1 tasks imported</source>
        <translation>%1 Aufgaben importiert</translation>
    </message>
    <message>
        <source>%1 skipped.</source>
        <translation>%1 übersprungen.</translation>
    </message>
    <message>
        <source>One task whose parents ran in a circle now stands at the top level.</source>
        <translation>Eine Aufgabe, deren übergeordnete Aufgaben einen Kreis bildeten, steht jetzt auf der obersten Ebene.</translation>
    </message>
    <message>
        <source>%1 tasks whose parents ran in a circle now stand at the top level.</source>
        <translation>%1 Aufgaben, deren übergeordnete Aufgaben einen Kreis bildeten, stehen jetzt auf der obersten Ebene.</translation>
    </message>
    <message>
        <source>The first row of the file names no column Quenmark can import (%1).</source>
        <translation>Die erste Zeile der Datei nennt keine Spalte, die Quenmark importieren kann (%1).</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>sie ist leer</translation>
    </message>
    <message>
        <source>Expected a header row with a column naming the task (%1), as in the CSV export of Quenmark: %2.</source>
        <translation>Erwartet wird eine Kopfzeile mit einer Spalte für den Namen der Aufgabe (%1), wie im CSV-Export von Quenmark: %2.</translation>
    </message>
    <message>
        <source>Columns not imported: %1.</source>
        <translation>Nicht importierte Spalten: %1.</translation>
    </message>
    <message>
        <source>Import finished</source>
        <translation>Import abgeschlossen</translation>
    </message>
    <message>
        <source>The tasks could not be stored: %1</source>
        <translation>Die Aufgaben konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The file is no OmniFocus CSV export: its first row must name eleven columns, beginning with %1.</source>
        <translation>Die Datei ist kein OmniFocus-CSV-Export: Ihre erste Zeile muss elf Spalten nennen, beginnend mit %1.</translation>
    </message>
    <message>
        <source>OmniFocus CSV Export (*.csv)</source>
        <translation>OmniFocus-CSV-Export (*.csv)</translation>
    </message>
    <message>
        <source>The drop holds more than %1 contact cards.</source>
        <translation>Die abgelegten Daten enthalten mehr als %1 Kontaktkarten.</translation>
    </message>
</context>
<context>
    <name>XAIntegratedWallpapers</name>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Notepad</source>
        <translation>Notizblock</translation>
    </message>
    <message>
        <source>Vintage Steelblue</source>
        <translation>Stahlblau</translation>
    </message>
    <message>
        <source>Dark Wood</source>
        <translation>Dunkles Holz</translation>
    </message>
    <message>
        <source>London</source>
        <translation>London</translation>
    </message>
    <message>
        <source>Cherry Trees</source>
        <translation>Kirschbäume</translation>
    </message>
    <message>
        <source>Desert</source>
        <translation>Wüste</translation>
    </message>
    <message>
        <source>Desk 1</source>
        <translation>Schreibtisch 1</translation>
    </message>
    <message>
        <source>Gold 1</source>
        <translation>Gold 1</translation>
    </message>
    <message>
        <source>Gold 2</source>
        <translation>Gold 2</translation>
    </message>
    <message>
        <source>Hong Kong</source>
        <translation>Hongkong</translation>
    </message>
    <message>
        <source>Lavender</source>
        <translation>Lavendel</translation>
    </message>
    <message>
        <source>Manhattan</source>
        <translation>Manhattan</translation>
    </message>
    <message>
        <source>Mountain</source>
        <translation>Berge</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Büro</translation>
    </message>
    <message>
        <source>Paris</source>
        <translation>Paris</translation>
    </message>
    <message>
        <source>Raindrops 1</source>
        <translation>Regentropfen 1</translation>
    </message>
    <message>
        <source>Raindrops 2</source>
        <translation>Regentropfen 2</translation>
    </message>
    <message>
        <source>Sea 1</source>
        <translation>Meer 1</translation>
    </message>
    <message>
        <source>Sea 2</source>
        <translation>Meer 2</translation>
    </message>
    <message>
        <source>Seoul</source>
        <translation>Seoul</translation>
    </message>
    <message>
        <source>Snow</source>
        <translation>Schnee</translation>
    </message>
    <message>
        <source>Day Sky 1</source>
        <translation>Taghimmel 1</translation>
    </message>
    <message>
        <source>Day Sky 2</source>
        <translation>Taghimmel 2</translation>
    </message>
    <message>
        <source>Day Sky 3</source>
        <translation>Taghimmel 3</translation>
    </message>
    <message>
        <source>Night Sky 1</source>
        <translation>Nachthimmel 1</translation>
    </message>
    <message>
        <source>Night Sky 2</source>
        <translation>Nachthimmel 2</translation>
    </message>
    <message>
        <source>Night Sky 3</source>
        <translation>Nachthimmel 3</translation>
    </message>
    <message>
        <source>Night Sky 4</source>
        <translation>Nachthimmel 4</translation>
    </message>
</context>
<context>
    <name>XALoadRemindersFromDatabase</name>
    <message>
        <source>untitled</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>No project assigned.</source>
        <translation>Kein Projekt zugeordnet.</translation>
    </message>
    <message>
        <source>No description available.</source>
        <translation>Keine Beschreibung vorhanden.</translation>
    </message>
</context>
<context>
    <name>XAMyDayCalendarGridView</name>
    <message>
        <source>Calendar integration disabled. Click to change settings.</source>
        <translation>Kalenderintegration deaktiviert. Zum Ändern der Einstellungen klicken.</translation>
    </message>
    <message>
        <source>Reload Calendars</source>
        <translation>Kalender neu laden</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Kalender öffnen</translation>
    </message>
</context>
<context>
    <name>XAMyDayOverlay</name>
    <message>
        <source>Daily Briefing</source>
        <translation>Tagesüberblick</translation>
    </message>
    <message>
        <source>CALENDAR</source>
        <translation>KALENDER</translation>
    </message>
    <message>
        <source>TASKS</source>
        <translation>AUFGABEN</translation>
    </message>
    <message>
        <source>LOADING</source>
        <translation>WIRD GELADEN</translation>
    </message>
</context>
<context>
    <name>XAMyDayQOTDPanel</name>
    <message>
        <source>Welcome!</source>
        <translation>Willkommen!</translation>
    </message>
    <message>
        <source>Good Morning!</source>
        <translation>Guten Morgen!</translation>
    </message>
    <message>
        <source>Good Afternoon!</source>
        <translation>Guten Tag!</translation>
    </message>
    <message>
        <source>Good Evening!</source>
        <translation>Guten Abend!</translation>
    </message>
</context>
<context>
    <name>XAMyDayQuickAddPanel</name>
    <message>
        <source>Click to add task</source>
        <translation>Klicken, um eine Aufgabe hinzuzufügen</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>ADD</source>
        <translation>HINZUFÜGEN</translation>
    </message>
</context>
<context>
    <name>XAMyDayTaskPanel</name>
    <message>
        <source>TODAY</source>
        <translation>HEUTE</translation>
    </message>
    <message>
        <source>INBOX</source>
        <translation>EINGANG</translation>
    </message>
    <message>
        <source>OVERDUE</source>
        <translation>ÜBERFÄLLIG</translation>
    </message>
    <message>
        <source>No tasks</source>
        <translation>Keine Aufgaben</translation>
    </message>
</context>
<context>
    <name>XAMyDayTaskPanelButton</name>
    <message>
        <source>Show in the main window</source>
        <translation>Im Hauptfenster anzeigen</translation>
    </message>
</context>
<context>
    <name>XAOSXSupport</name>
    <message>
        <source>No text selected</source>
        <translation>Kein Text ausgewählt</translation>
    </message>
    <message>
        <source>Quick Add</source>
        <translation>Schnell hinzufügen</translation>
    </message>
    <message>
        <source>Show Quenmark</source>
        <translation>Quenmark anzeigen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>XAPrintManager</name>
    <message>
        <source>Quenmark Print Manager</source>
        <translation>Quenmark Druckmanager</translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation>Checkliste</translation>
    </message>
    <message>
        <source>Tasksheet</source>
        <translation>Aufgabenblatt</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>High Contrast</source>
        <translation>Hoher Kontrast</translation>
    </message>
    <message>
        <source>List Type:</source>
        <translation>Listentyp:</translation>
    </message>
    <message>
        <source>Font Size:</source>
        <translation>Schriftgröße:</translation>
    </message>
    <message>
        <source>Note Size:</source>
        <translation>Notizgröße:</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>Als PDF sichern...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print Document</source>
        <translation>Dokument drucken</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Als PDF sichern</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The list could not be printed</source>
        <translation>Die Liste konnte nicht gedruckt werden</translation>
    </message>
    <message>
        <source>The PDF file could not be written</source>
        <translation>Die PDF-Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>Der Drucker konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The output could not be completed.</source>
        <translation>Die Ausgabe konnte nicht abgeschlossen werden.</translation>
    </message>
</context>
<context>
    <name>XAQMLHelper</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>XATextEditorHandler</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>XATutorialManager</name>
    <message>
        <source>Tutorial entries already exist</source>
        <translation>Tutorial-Einträge sind bereits vorhanden</translation>
    </message>
    <message>
        <source>The tutorial entries cannot be created in a database more than once. There are already entries in this database from the tutorial. To start it again you have to create a new database (Preferences &gt; Storage).</source>
        <translation>Die Tutorial-Einträge können in einer Datenbank nur einmal angelegt werden. Diese Datenbank enthält sie bereits. Um neu zu beginnen, legen Sie eine neue Datenbank an (Einstellungen &gt; Speicher).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Tutorial entries created</source>
        <translation>Tutorial-Einträge angelegt</translation>
    </message>
    <message>
        <source>The tutorial entries have been created in the Quenmark database. To start the tutorial click on &apos;Tutorial&apos; below or select it from the Help menu at any time.</source>
        <translation>Die Tutorial-Einträge wurden in der Quenmark-Datenbank angelegt. Klicken Sie unten auf „Tutorial“ oder wählen Sie es jederzeit im Hilfe-Menü.</translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation>Tutorial</translation>
    </message>
    <message>
        <source>/tutorial</source>
        <translation>/tutorial</translation>
    </message>
    <message>
        <source>The tutorial file is not a property list of version 1.0.</source>
        <translation>Die Tutorial-Datei ist keine Property-Liste der Version 1.0.</translation>
    </message>
    <message>
        <source>The tutorial file cannot be read: %1 (line %2).</source>
        <translation>Die Tutorial-Datei kann nicht gelesen werden: %1 (Zeile %2).</translation>
    </message>
    <message>
        <source>The tutorial file is empty.</source>
        <translation>Die Tutorial-Datei ist leer.</translation>
    </message>
    <message>
        <source>The tutorial file must be one of the program&apos;s own files.</source>
        <translation>Die Tutorial-Datei muss eine Datei des Programms sein.</translation>
    </message>
</context>
<context>
    <name>XAUpdateManager</name>
    <message>
        <source>Update Check</source>
        <translation>Suche nach Updates</translation>
    </message>
    <message>
        <source>Update check not available</source>
        <translation>Suche nach Updates nicht verfügbar</translation>
    </message>
    <message>
        <source>No update server is configured for this installation. Updates come with your system&apos;s package manager.</source>
        <translation>Für diese Installation ist kein Update-Server eingerichtet. Updates kommen über die Paketverwaltung Ihres Systems.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Update check failed</source>
        <translation>Suche nach Updates fehlgeschlagen</translation>
    </message>
    <message>
        <source>The update server could not be reached or sent no release.</source>
        <translation>Der Update-Server war nicht erreichbar oder hat keine Version geliefert.</translation>
    </message>
    <message>
        <source>Newer release available</source>
        <translation>Neuere Version verfügbar</translation>
    </message>
    <message>
        <source>You are using release %1. The current release available is %2.&lt;br&gt;&lt;br&gt;Click &apos;Download&apos; to download the current release using your web browser. For more information on changes introduced with the new release, click &apos;Info&apos;.</source>
        <translation>Sie verwenden Version %1. Die aktuelle Version ist %2.&lt;br&gt;&lt;br&gt;Klicken Sie auf „Herunterladen“, um die aktuelle Version mit Ihrem Webbrowser zu laden. Mehr zu den Änderungen der neuen Version erfahren Sie unter „Info“.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Latest release installed</source>
        <translation>Neueste Version installiert</translation>
    </message>
    <message>
        <source>You are using the latest release. There is currently no update available.</source>
        <translation>Sie verwenden die neueste Version. Derzeit ist kein Update verfügbar.</translation>
    </message>
</context>
<context>
    <name>XAWebAddresses</name>
    <message>
        <source>https://www.plomvander.example/quenmark/support</source>
        <translation>https://www.plomvander.example/quenmark/support</translation>
    </message>
    <message>
        <source>https://cloud.plomvander.example/</source>
        <translation>https://cloud.plomvander.example/</translation>
    </message>
    <message>
        <source>https://www.plomvander.example/quenmark/mac</source>
        <translation>https://www.plomvander.example/quenmark/mac</translation>
    </message>
    <message>
        <source>https://www.plomvander.example/quenmark/windows</source>
        <translation>https://www.plomvander.example/quenmark/windows</translation>
    </message>
    <message>
        <source>https://www.plomvander.example/quenmark/ios</source>
        <translation>https://www.plomvander.example/quenmark/ios</translation>
    </message>
    <message>
        <source>https://www.plomvander.example/quenmark</source>
        <translation>https://www.plomvander.example/quenmark</translation>
    </message>
    <message>
        <source>https://www.plomvander.example/quenmark/download</source>
        <translation>https://www.plomvander.example/quenmark/download</translation>
    </message>
    <message>
        <source>https://www.plomvander.example/quenmark/releases</source>
        <translation>https://www.plomvander.example/quenmark/releases</translation>
    </message>
    <message>
        <source>support@plomvander.example</source>
        <translation>support@plomvander.example</translation>
    </message>
</context>
<context>
    <name>XAWorkProgressOverlay</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>XAXmlLimits</name>
    <message>
        <source>Its elements nest deeper than %1 levels (line %2).</source>
        <translation>Ihre Elemente sind tiefer als %1 Ebenen verschachtelt (Zeile %2).</translation>
    </message>
    <message>
        <source>It holds more than %1 elements.</source>
        <translation>Es enthält mehr als %1 Elemente.</translation>
    </message>
    <message>
        <source>It is not well-formed XML: %1 (line %2, column %3).</source>
        <translation>Es ist kein wohlgeformtes XML: %1 (Zeile %2, Spalte %3).</translation>
    </message>
    <message>
        <source>It holds no XML element.</source>
        <translation>Es enthält kein XML-Element.</translation>
    </message>
    <message>
        <source>The reading was cancelled.</source>
        <translation>Das Lesen wurde abgebrochen.</translation>
    </message>
    <message>
        <source>An attribute value is longer than %1 characters (line %2).</source>
        <translation>Ein Attributwert ist länger als %1 Zeichen (Zeile %2).</translation>
    </message>
    <message>
        <source>An element has more than %1 attributes (line %2).</source>
        <translation>Ein Element hat mehr als %1 Attribute (Zeile %2).</translation>
    </message>
    <message>
        <source>More than %1 namespace declarations are in effect at one element (line %2).</source>
        <translation>An einem Element gelten mehr als %1 Namensraum-Deklarationen (Zeile %2).</translation>
    </message>
    <message>
        <source>It declares an entity (line %1).</source>
        <translation>Es deklariert eine Entität (Zeile %1).</translation>
    </message>
</context>
<context>
    <name>XAMailLimits</name>
    <message>
        <source>Its parts nest deeper than %1 levels.</source>
        <translation>Ihre Teile sind tiefer als %1 Ebenen verschachtelt.</translation>
    </message>
    <message>
        <source>It has more than %1 parts.</source>
        <translation>Sie hat mehr als %1 Teile.</translation>
    </message>
    <message>
        <source>Its parts nest too deeply for its size (%1 MB over %2 levels).</source>
        <translation>Ihre Teile sind für ihre Größe zu tief verschachtelt (%1 MB über %2 Ebenen).</translation>
    </message>
    <message>
        <source>A Content-Type or Content-Disposition field has more than %1 parameters.</source>
        <translation>Ein Content-Type- oder Content-Disposition-Feld hat mehr als %1 Parameter.</translation>
    </message>
    <message>
        <source>Its Content-Type and Content-Disposition fields have more than %1 parameters together.</source>
        <translation>Ihre Content-Type- und Content-Disposition-Felder haben zusammen mehr als %1 Parameter.</translation>
    </message>
</context>
<context>
    <name>EmailMessage</name>
    <message>
        <source>The mail was not read. %1</source>
        <translation>Die E-Mail wurde nicht gelesen. %1</translation>
    </message>
</context>
<context>
    <name>mainOSX</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>PrintPanelToPrinter</name>
    <message>
        <source>List Type</source>
        <translation>Listentyp</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Note Size</source>
        <translation>Notizgröße</translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation>Checkliste</translation>
    </message>
    <message>
        <source>Tasklist</source>
        <translation>Aufgabenliste</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Print Now</source>
        <translation>Jetzt drucken</translation>
    </message>
</context>
<context>
    <name>XACSVWriter</name>
    <message>
        <source>No file name was given.</source>
        <translation>Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>The file name is not a full path.</source>
        <translation>Der Dateiname ist kein vollständiger Pfad.</translation>
    </message>
    <message>
        <source>A folder of that name exists.</source>
        <translation>Es gibt einen Ordner mit diesem Namen.</translation>
    </message>
</context>
<context>
    <name>XAExportManager</name>
    <message>
        <source>Create Report</source>
        <translation>Bericht erstellen</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Icons</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Report Path:</source>
        <translation>Berichtsordner:</translation>
    </message>
    <message>
        <source>Reveal</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Auswählen...</translation>
    </message>
    <message>
        <source>User Defined Template...</source>
        <translation>Eigene Vorlage...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Report Manager</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Report Folder does not exist</source>
        <translation>Berichtsordner existiert nicht</translation>
    </message>
    <message>
        <source>The currently selected folder to save your reports does not exist. It will be automatically created when you create a report.</source>
        <translation>Der gewählte Ordner für Ihre Berichte existiert nicht. Er wird beim Erstellen eines Berichts automatisch angelegt.</translation>
    </message>
    <message>
        <source>Report Template does not exist</source>
        <translation>Berichtsvorlage existiert nicht</translation>
    </message>
    <message>
        <source>The currently selected Report Template does not exist. Please check your installation.</source>
        <translation>Die gewählte Berichtsvorlage existiert nicht. Bitte prüfen Sie Ihre Installation.</translation>
    </message>
    <message>
        <source>Report Template file not found</source>
        <translation>Datei der Berichtsvorlage nicht gefunden</translation>
    </message>
    <message>
        <source>The currently selected Report Template file cannot be found. Please check your installation.</source>
        <translation>Die Datei der gewählten Berichtsvorlage wurde nicht gefunden. Bitte prüfen Sie Ihre Installation.</translation>
    </message>
    <message>
        <source>Choose User Defined Template</source>
        <translation>Eigene Vorlage wählen</translation>
    </message>
    <message>
        <source>User defined file does not contain template</source>
        <translation>Die gewählte Datei enthält keine Vorlage</translation>
    </message>
    <message>
        <source>The currently selected Report Template file cannot be used. Please check the selected template file.</source>
        <translation>Die gewählte Vorlagendatei kann nicht verwendet werden. Bitte prüfen Sie die Datei.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>AICloudLoginInspectorHandler</name>
    <message>
        <source>The cloud server&apos;s certificate is not trusted: %1</source>
        <translation>Dem Zertifikat des Cloud-Servers wird nicht vertraut: %1</translation>
    </message>
    <message>
        <source>No reply on login request. Check your network connection and Proxy setup.</source>
        <translation>Keine Antwort auf die Anmeldung. Prüfen Sie Ihre Netzwerkverbindung und die Proxy-Einstellungen.</translation>
    </message>
    <message>
        <source>Please verify your login credentials.</source>
        <translation>Bitte prüfen Sie Ihre Anmeldedaten.</translation>
    </message>
    <message>
        <source>Login failed. Please verify your login credentials.</source>
        <translation>Anmeldung fehlgeschlagen. Bitte prüfen Sie Ihre Anmeldedaten.</translation>
    </message>
    <message>
        <source>Cloud Login Successful</source>
        <translation>Cloud-Anmeldung erfolgreich</translation>
    </message>
    <message>
        <source>What do you want to do with your local data?</source>
        <translation>Was soll mit Ihren lokalen Daten geschehen?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Zusammenführen</translation>
    </message>
    <message>
        <source>No reply on sign-up request. Check your network connection and Proxy setup.</source>
        <translation>Keine Antwort auf die Registrierung. Prüfen Sie Ihre Netzwerkverbindung und die Proxy-Einstellungen.</translation>
    </message>
    <message>
        <source>Signup successful. Please log in.</source>
        <translation>Registrierung erfolgreich. Bitte melden Sie sich an.</translation>
    </message>
    <message>
        <source>User already exists.</source>
        <translation>Der Benutzer existiert bereits.</translation>
    </message>
    <message>
        <source>User creation failed.</source>
        <translation>Der Benutzer konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>User not valid - check email address.</source>
        <translation>Ungültiger Benutzer – prüfen Sie die E-Mail-Adresse.</translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source>Logout from Cloud</source>
        <translation>Von der Cloud abmelden</translation>
    </message>
    <message>
        <source>This will stop Cloud Sync. The current copies of your data in the Cloud and on your local system will NOT be deleted, however any changes made locally will no longer be transferred to the Cloud or other devices.</source>
        <translation>Damit endet die Cloud-Synchronisierung. Die aktuellen Kopien Ihrer Daten in der Cloud und auf diesem System werden NICHT gelöscht, lokale Änderungen werden jedoch nicht mehr in die Cloud oder auf andere Geräte übertragen.</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>No reply on the Task-by-Mail request. Check your network connection and Proxy setup.</source>
        <translation>Keine Antwort auf die Task-by-Mail-Anfrage. Prüfen Sie Ihre Netzwerkverbindung und die Proxy-Einstellungen.</translation>
    </message>
    <message>
        <source>Address retrieved.</source>
        <translation>Adresse abgerufen.</translation>
    </message>
    <message>
        <source>Error retrieving Task-by-Mail Address.</source>
        <translation>Fehler beim Abrufen der Task-by-Mail-Adresse.</translation>
    </message>
    <message>
        <source>Enter the address of the cloud server (for example cloud.example.org).</source>
        <translation>Geben Sie die Adresse des Cloud-Servers ein (zum Beispiel cloud.example.org).</translation>
    </message>
    <message>
        <source>Enter the e-mail address of the account.</source>
        <translation>Geben Sie die E-Mail-Adresse des Kontos ein.</translation>
    </message>
</context>
<context>
    <name>PickerCloudActivityBrowserDelegate</name>
    <message>
        <source>Added</source>
        <translation>Hinzugefügt</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>(task no longer exists)</source>
        <translation>(Aufgabe existiert nicht mehr)</translation>
    </message>
</context>
<context>
    <name>PickerCloudInvitationBrowserDelegate</name>
    <message>
        <source>Accepted</source>
        <translation>Angenommen</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>Waiting for your answer</source>
        <translation>Wartet auf Ihre Antwort</translation>
    </message>
    <message>
        <source>Shared project</source>
        <translation>Geteiltes Projekt</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>Von %1</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>PickerCloudShareMemberBrowserDelegate</name>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>XACalendarStore</name>
    <message>
        <source>The calendar reader could not be loaded: %1</source>
        <translation>Das Lesemodul für Kalender konnte nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>The calendar file &quot;%1&quot; was left out: its repeating events are too many to list.</source>
        <translation>Die Kalenderdatei „%1“ wurde ausgelassen: Ihre wiederkehrenden Termine sind zu zahlreich, um sie aufzulisten.</translation>
    </message>
    <message>
        <source>The calendar file &quot;%1&quot; was left out: its repeating events take too long to list.</source>
        <translation>Die Kalenderdatei „%1“ wurde ausgelassen: Ihre wiederkehrenden Termine aufzulisten dauert zu lange.</translation>
    </message>
    <message>
        <source>A file left out is read again when it changes.</source>
        <translation>Eine ausgelassene Datei wird wieder gelesen, sobald sie sich ändert.</translation>
    </message>
    <message>
        <source>The calendar files could not be read. %1</source>
        <translation>Die Kalenderdateien konnten nicht gelesen werden. %1</translation>
    </message>
</context>
<context>
    <name>XACloudRequestFrame</name>
    <message>
        <source>The cloud's reply was larger than %1 MB and was not read.</source>
        <translation>Die Antwort der Cloud war größer als %1 MB und wurde nicht gelesen.</translation>
    </message>
</context>
<context>
    <name>XAPrivateCloudSyncController</name>
    <message>
        <source>&quot;%1&quot; was moved to the trash with &quot;%2&quot;, which is in the trash.</source>
        <translation>„%1“ wurde mit „%2“ in den Papierkorb verschoben, das im Papierkorb liegt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was moved to the trash with &quot;%2&quot;, which was moved there on another computer.</source>
        <translation>„%1“ wurde mit „%2“ in den Papierkorb verschoben, das auf einem anderen Computer dorthin verschoben wurde.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be sent: &quot;%2&quot; is no longer shared with you.</source>
        <translation>„%1“ konnte nicht gesendet werden: „%2“ wird nicht mehr mit Ihnen geteilt.</translation>
    </message>
    <message>
        <source>Changes from another computer met changes made here</source>
        <translation>Änderungen von einem anderen Computer trafen auf Änderungen auf diesem Computer</translation>
    </message>
    <message>
        <source>the reply names a field twice in one entry</source>
        <translation>die Antwort nennt ein Feld in einem Eintrag zweimal</translation>
    </message>
    <message>
        <source>The cloud did not send the changed records: %1</source>
        <translation>Die Cloud hat die geänderten Datensätze nicht gesendet: %1</translation>
    </message>
    <message>
        <source>The cloud did not send a changed record: %1</source>
        <translation>Die Cloud hat einen geänderten Datensatz nicht gesendet: %1</translation>
    </message>
    <message>
        <source>the answer names another record</source>
        <translation>die Antwort nennt einen anderen Datensatz</translation>
    </message>
    <message>
        <source>an answer without a record</source>
        <translation>eine Antwort ohne Datensatz</translation>
    </message>
    <message>
        <source>The cloud refused a change.</source>
        <translation>Die Cloud hat eine Änderung abgelehnt.</translation>
    </message>
    <message>
        <source>The cloud refused a change: %1</source>
        <translation>Die Cloud hat eine Änderung abgelehnt: %1</translation>
    </message>
    <message>
        <source>The cloud confirmed a change that was not sent.</source>
        <translation>Die Cloud hat eine Änderung bestätigt, die nicht gesendet wurde.</translation>
    </message>
    <message>
        <source>A change of %1 (%2) has no cloud counterpart and was not sent.</source>
        <translation>Eine Änderung in %1 (%2) hat kein Gegenstück in der Cloud und wurde nicht gesendet.</translation>
    </message>
    <message>
        <source>The attachment &quot;%1&quot; is larger than the cloud accepts and was not sent.</source>
        <translation>Der Anhang „%1“ ist größer, als die Cloud annimmt, und wurde nicht gesendet.</translation>
    </message>
    <message>
        <source>The cloud server's certificate is not trusted: %1</source>
        <translation>Dem Zertifikat des Cloud-Servers wird nicht vertraut: %1</translation>
    </message>
    <message>
        <source>Pulled changes could not be saved: %1</source>
        <translation>Abgerufene Änderungen konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>A pulled change could not be applied (%1 %2): %3</source>
        <translation>Eine abgerufene Änderung konnte nicht übernommen werden (%1 %2): %3</translation>
    </message>
    <message>
        <source>no uid</source>
        <translation>keine UID</translation>
    </message>
    <message>
        <source>unknown table</source>
        <translation>unbekannte Tabelle</translation>
    </message>
    <message>
        <source>A pulled change was set aside after failing in %1 pulls (%2 %3): %4</source>
        <translation>Eine abgerufene Änderung wurde nach %1 fehlgeschlagenen Abrufen übersprungen (%2 %3): %4</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>due date</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>start date</source>
        <translation>Startdatum</translation>
    </message>
    <message>
        <source>review date</source>
        <translation>Wiedervorlagedatum</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>completion</source>
        <translation>Erledigung</translation>
    </message>
    <message>
        <source>deletion</source>
        <translation>Löschung</translation>
    </message>
    <message>
        <source>project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>flag</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, %2: %3 made here was kept; %4 made elsewhere was replaced.</source>
        <translation>„%1“, %2: %3 von diesem Computer wurde behalten; %4 von einem anderen Computer wurde ersetzt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, %2: %3 made elsewhere was kept; %4 made here was replaced.</source>
        <translation>„%1“, %2: %3 von einem anderen Computer wurde behalten; %4 von diesem Computer wurde ersetzt.</translation>
    </message>
    <message>
        <source>Changes made on two computers met</source>
        <translation>Änderungen von zwei Computern trafen aufeinander</translation>
    </message>
    <message>
        <source>This computer and another changed the same detail while they were apart. The later change was kept:</source>
        <translation>Dieser und ein anderer Computer haben dieselbe Angabe geändert, während sie getrennt waren. Die spätere Änderung wurde behalten:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MainMenuModel</name>
    <message>
        <source>Plus</source>
        <translation>Plus</translation>
    </message>
</context>
<context>
    <name>XADesktopOpener</name>
    <message>
        <source>xdg-open (from xdg-utils) is not installed, and no other program to open it was found</source>
        <translation>xdg-open (aus xdg-utils) ist nicht installiert, und kein anderes Programm zum Öffnen wurde gefunden</translation>
    </message>
    <message>
        <source>the desktop names no program for e-mail (mailto:) links</source>
        <translation>die Arbeitsumgebung nennt kein Programm für E-Mail-Links (mailto:)</translation>
    </message>
    <message>
        <source>xdg-open did not accept the request</source>
        <translation>xdg-open hat die Anfrage nicht angenommen</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>xdg-open found no program for it</source>
        <translation>xdg-open hat kein Programm dafür gefunden</translation>
    </message>
    <message>
        <source>the program xdg-open started for it failed</source>
        <translation>das von xdg-open dafür gestartete Programm ist gescheitert</translation>
    </message>
    <message>
        <source>xdg-open ended with code %1</source>
        <translation>xdg-open endete mit Code %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No Mail Program</source>
        <translation>Kein E-Mail-Programm</translation>
    </message>
    <message>
        <source>The message “%1” was not handed to a mail program: %2 (tried: the desktop&apos;s default mail program, then xdg-open).</source>
        <translation>Die Nachricht „%1“ wurde keinem E-Mail-Programm übergeben: %2 (versucht: das Standard-E-Mail-Programm der Arbeitsumgebung, dann xdg-open).</translation>
    </message>
    <message>
        <source>Choose a mail program in the desktop&apos;s settings for default applications, or install one (for example Thunderbird or Evolution). The message can be copied and pasted into any mail program.</source>
        <translation>Wählen Sie in den Einstellungen der Arbeitsumgebung für Standardanwendungen ein E-Mail-Programm oder installieren Sie eines (zum Beispiel Thunderbird oder Evolution). Die Nachricht kann kopiert und in jedes E-Mail-Programm eingefügt werden.</translation>
    </message>
    <message>
        <source>Copy Message</source>
        <translation>Nachricht kopieren</translation>
    </message>
    <message>
        <source>Cannot Open the Folder</source>
        <translation>Ordner kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>No file manager opened the folder %1: %2 (tried: xdg-open).</source>
        <translation>Kein Dateimanager hat den Ordner %1 geöffnet: %2 (versucht: xdg-open).</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Cannot Open “%1”</source>
        <translation>„%1“ kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>No program opened the file: %1 (tried: xdg-open).</source>
        <translation>Kein Programm hat die Datei geöffnet: %1 (versucht: xdg-open).</translation>
    </message>
    <message>
        <source>The file is in the folder %1.</source>
        <translation>Die Datei liegt im Ordner %1.</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>No Web Browser</source>
        <translation>Kein Webbrowser</translation>
    </message>
    <message>
        <source>The page %1 was not opened: %2 (tried: xdg-open).</source>
        <translation>Die Seite %1 wurde nicht geöffnet: %2 (versucht: xdg-open).</translation>
    </message>
    <message>
        <source>Choose a web browser in the desktop&apos;s settings for default applications, or copy the address into a browser.</source>
        <translation>Wählen Sie in den Einstellungen der Arbeitsumgebung für Standardanwendungen einen Webbrowser oder kopieren Sie die Adresse in einen Browser.</translation>
    </message>
    <message>
        <source>Copy Address</source>
        <translation>Adresse kopieren</translation>
    </message>
</context>
</TS>
