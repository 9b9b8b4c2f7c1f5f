<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AIAboutDialog</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Écran</translation>
    </message>
    <message>
        <source>scale %1</source>
        <translation>échelle %1</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Cloud Account</source>
        <translation>Compte cloud</translation>
    </message>
    <message>
        <source>Not signed in</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>A task and project manager for projects, contexts and the day ahead.</source>
        <translation>Un gestionnaire de tâches et de projets pour les projets, les contextes et la journée à venir.</translation>
    </message>
</context>
<context>
    <name>AIActionDockContextMenuProxy</name>
    <message>
        <source>Add Attachment...</source>
        <translation>Ajouter une pièce jointe…</translation>
    </message>
    <message>
        <source>Save Attachments...</source>
        <translation>Enregistrer les pièces jointes…</translation>
    </message>
    <message>
        <source>10 min</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>15 min</source>
        <translation>15 min</translation>
    </message>
    <message>
        <source>20 min</source>
        <translation>20 min</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>45 min</source>
        <translation>45 min</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 heure</translation>
    </message>
    <message>
        <source>1,5 hours</source>
        <translation>1,5 heure</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 heures</translation>
    </message>
    <message>
        <source>3 hours</source>
        <translation>3 heures</translation>
    </message>
    <message>
        <source>4 hours</source>
        <translation>4 heures</translation>
    </message>
    <message>
        <source>6 hours</source>
        <translation>6 heures</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 jour</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 jours</translation>
    </message>
    <message>
        <source>3 days</source>
        <translation>3 jours</translation>
    </message>
    <message>
        <source>1 week</source>
        <translation>1 semaine</translation>
    </message>
    <message>
        <source>00% - Not started</source>
        <translation>00 % – Pas commencé</translation>
    </message>
    <message>
        <source>05% - Started</source>
        <translation>05 % – Commencé</translation>
    </message>
    <message>
        <source>10% - Ongoing</source>
        <translation>10 % – En cours</translation>
    </message>
    <message>
        <source>20% - Ongoing</source>
        <translation>20 % – En cours</translation>
    </message>
    <message>
        <source>30% - Ongoing</source>
        <translation>30 % – En cours</translation>
    </message>
    <message>
        <source>40% - Ongoing</source>
        <translation>40 % – En cours</translation>
    </message>
    <message>
        <source>50% - Half done</source>
        <translation>50 % – À moitié fait</translation>
    </message>
    <message>
        <source>60% - Ongoing</source>
        <translation>60 % – En cours</translation>
    </message>
    <message>
        <source>70% - Ongoing</source>
        <translation>70 % – En cours</translation>
    </message>
    <message>
        <source>80% - Ongoing</source>
        <translation>80 % – En cours</translation>
    </message>
    <message>
        <source>90% - Nearly completed</source>
        <translation>90 % – Presque terminé</translation>
    </message>
    <message>
        <source>95% - Finishing</source>
        <translation>95 % – En finition</translation>
    </message>
    <message>
        <source>100% - Completed</source>
        <translation>100 % – Terminé</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>Marron</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rose</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Light Grey</source>
        <translation>Gris clair</translation>
    </message>
    <message>
        <source>Dark Grey</source>
        <translation>Gris foncé</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Task Inspector</source>
        <translation>Inspecteur de tâche</translation>
    </message>
    <message>
        <source>Note Editor</source>
        <translation>Éditeur de notes</translation>
    </message>
    <message>
        <source>Item Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Item Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Marqué</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Décision</translation>
    </message>
    <message>
        <source>Color Marker</source>
        <translation>Marqueur de couleur</translation>
    </message>
    <message>
        <source>Set Duration</source>
        <translation>Définir la durée</translation>
    </message>
    <message>
        <source>Set Progress</source>
        <translation>Définir la progression</translation>
    </message>
    <message>
        <source>Go to Project</source>
        <translation>Aller au projet</translation>
    </message>
    <message>
        <source>Convert to Project...</source>
        <translation>Convertir en projet...</translation>
    </message>
    <message>
        <source>Add Action</source>
        <translation>Ajouter une action</translation>
    </message>
    <message>
        <source>Add Information</source>
        <translation>Ajouter une information</translation>
    </message>
    <message>
        <source>Add Decision</source>
        <translation>Ajouter une décision</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>%1 AM</source>
        <translation>%1 AM</translation>
    </message>
    <message>
        <source>%1 PM</source>
        <translation>%1 PM</translation>
    </message>
    <message>
        <source>+%1 Day - %2</source>
        <translation>+%1 jour – %2</translation>
    </message>
    <message>
        <source>+%1 Days - %2</source>
        <translation>+%1 jours – %2</translation>
    </message>
    <message>
        <source>+%1 Week - %2</source>
        <translation>+%1 semaine – %2</translation>
    </message>
    <message>
        <source>+%1 Weeks - %2</source>
        <translation>+%1 semaines – %2</translation>
    </message>
    <message>
        <source>+%1 Month - %2</source>
        <translation>+%1 mois – %2</translation>
    </message>
    <message>
        <source>+%1 Months - %2</source>
        <translation>+%1 mois – %2</translation>
    </message>
    <message>
        <source>Set Next Review</source>
        <translation>Définir la prochaine revue</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>By Days</source>
        <translation>Par jours</translation>
    </message>
    <message>
        <source>By Weeks</source>
        <translation>Par semaines</translation>
    </message>
    <message>
        <source>By Months</source>
        <translation>Par mois</translation>
    </message>
</context>
<context>
    <name>AIActionDockWidget</name>
    <message>
        <source>Error adding attachment</source>
        <translation>Erreur lors de l&apos;ajout de la pièce jointe</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Vider la corbeille</translation>
    </message>
    <message>
        <source>Do you really want to permanently delete all items from the Trash? This action cannot be undone.</source>
        <translation>Voulez-vous vraiment supprimer définitivement tous les éléments de la corbeille ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Move all Completed items to Trash</source>
        <translation>Déplacer tous les éléments terminés vers la corbeille</translation>
    </message>
    <message>
        <source>Do you really want to move all Completed items to the Trash? This action cannot be undone.</source>
        <translation>Voulez-vous vraiment déplacer tous les éléments terminés vers la corbeille ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mettre à la corbeille</translation>
    </message>
    <message>
        <source>Error Processing Drop</source>
        <translation>Erreur lors du dépôt</translation>
    </message>
    <message>
        <source>PNG Image</source>
        <translation>Image PNG</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
    </message>
    <message>
        <source>CSV (Comma separated)</source>
        <translation>CSV (séparé par des virgules)</translation>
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
        <translation>Exporter en PDF</translation>
    </message>
    <message>
        <source>PDF (*.pdf *.pdf)</source>
        <translation>PDF (*.pdf *.pdf)</translation>
    </message>
    <message>
        <source>The file could not be saved</source>
        <translation>Le fichier n&apos;a pas pu être enregistré</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not written: %2</source>
        <translation>« %1 » n&apos;a pas été écrit : %2</translation>
    </message>
    <message>
        <source>The folder could not be created.</source>
        <translation>Le dossier n&apos;a pas pu être créé.</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Marqué</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Décision</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Revue</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>Task forwarded from Plomvander</source>
        <translation>Tâche transférée depuis Plomvander</translation>
    </message>
    <message>
        <source>Get it from %1</source>
        <translation>Disponible sur %1</translation>
    </message>
    <message>
        <source>Your Tasks for </source>
        <translation>Vos tâches pour </translation>
    </message>
    <message>
        <source>Your Tasks for Duration </source>
        <translation>Vos tâches pour la durée </translation>
    </message>
    <message>
        <source>Your flagged Tasks</source>
        <translation>Vos tâches marquées</translation>
    </message>
    <message>
        <source>Your important Tasks</source>
        <translation>Vos tâches importantes</translation>
    </message>
    <message>
        <source>Your urgent Tasks</source>
        <translation>Vos tâches urgentes</translation>
    </message>
    <message>
        <source>Your urgent and important Tasks</source>
        <translation>Vos tâches urgentes et importantes</translation>
    </message>
    <message>
        <source>Your High Priority Tasks</source>
        <translation>Vos tâches de haute priorité</translation>
    </message>
    <message>
        <source>Your Repeating Tasks</source>
        <translation>Vos tâches répétitives</translation>
    </message>
    <message>
        <source>All your open tasks</source>
        <translation>Toutes vos tâches ouvertes</translation>
    </message>
    <message>
        <source>Your Project Dashboard</source>
        <translation>Votre tableau de bord des projets</translation>
    </message>
    <message>
        <source>Your Inbox tasks</source>
        <translation>Vos tâches de la boîte de réception</translation>
    </message>
    <message>
        <source>Your tasks for </source>
        <translation>Vos tâches pour </translation>
    </message>
</context>
<context>
    <name>AIActionMapWidget</name>
    <message>
        <source>Moving tasks to the Trash...</source>
        <translation>Déplacement des tâches vers la corbeille…</translation>
    </message>
    <message>
        <source>Emptying the Trash...</source>
        <translation>Vidage de la corbeille…</translation>
    </message>
    <message>
        <source>Contact Cards Not Added</source>
        <translation>Cartes de contact non ajoutées</translation>
    </message>
    <message>
        <source>Dropped Mail Not Added</source>
        <translation>E-mail déposé non ajouté</translation>
    </message>
    <message>
        <source>No copy of it could be written into the temporary folder %1.</source>
        <translation>Impossible d’en écrire une copie dans le dossier temporaire %1.</translation>
    </message>
    <message>
        <source>Note not saved</source>
        <translation>Note non enregistrée</translation>
    </message>
    <message>
        <source>The note could not be saved.</source>
        <translation>La note n&apos;a pas pu être enregistrée.</translation>
    </message>
    <message>
        <source>The task is not in the list on screen any more. Your text is kept and saved with the next change.</source>
        <translation>La tâche n&apos;est plus dans la liste affichée. Votre texte est conservé et enregistré à la prochaine modification.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open subtasks found</source>
        <translation>Sous-tâches ouvertes trouvées</translation>
    </message>
    <message>
        <source>There are still open subtasks for the task you want to complete.&lt;br&gt;&lt;br&gt;Click &apos;Auto-Complete&apos; to automatically mark all open subtasks as completed. This action cannot be undone.</source>
        <translation>La tâche que vous voulez terminer a encore des sous-tâches ouvertes.&lt;br&gt;&lt;br&gt;Cliquez sur « Terminer automatiquement » pour marquer toutes les sous-tâches ouvertes comme terminées. Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Auto-Complete</source>
        <translation>Terminer automatiquement</translation>
    </message>
    <message>
        <source>You are completing a template</source>
        <translation>Vous terminez un modèle</translation>
    </message>
    <message>
        <source>This is a repeat template. By completing this entry all occurrences will be marked as completed.</source>
        <translation>Ceci est un modèle de répétition. En terminant cette entrée, toutes les occurrences seront marquées comme terminées.</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>There are still open subtasks for one of the tasks you want to complete.&lt;br&gt;&lt;br&gt;Complete open subtasks first.</source>
        <translation>L&apos;une des tâches que vous voulez terminer a encore des sous-tâches ouvertes.&lt;br&gt;&lt;br&gt;Terminez d&apos;abord les sous-tâches ouvertes.</translation>
    </message>
    <message>
        <source>No Task Selected</source>
        <translation>Aucune tâche sélectionnée</translation>
    </message>
    <message>
        <source>Select a task before pressing delete to remove it.</source>
        <translation>Sélectionnez une tâche avant d&apos;appuyer sur Supprimer.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Delete multiple items</source>
        <translation>Supprimer plusieurs éléments</translation>
    </message>
    <message>
        <source>There are multiple items selected for deletion.&lt;br&gt;&lt;br&gt;Click &apos;Auto-Delete&apos; to automatically delete all selected tasks and open subtasks. This action cannot be undone.</source>
        <translation>Plusieurs éléments sont sélectionnés pour la suppression.&lt;br&gt;&lt;br&gt;Cliquez sur « Supprimer automatiquement » pour supprimer toutes les tâches sélectionnées et leurs sous-tâches ouvertes. Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Auto-Delete</source>
        <translation>Supprimer automatiquement</translation>
    </message>
    <message>
        <source>Undeleted subtasks found</source>
        <translation>Sous-tâches non supprimées trouvées</translation>
    </message>
    <message>
        <source>There are still undeleted subtasks for the task you want to delete.&lt;br&gt;&lt;br&gt;Click &apos;Auto-Delete&apos; to automatically delete all open subtasks. This action cannot be undone.</source>
        <translation>La tâche que vous voulez supprimer a encore des sous-tâches non supprimées.&lt;br&gt;&lt;br&gt;Cliquez sur « Supprimer automatiquement » pour supprimer toutes les sous-tâches ouvertes. Cette action est irréversible.</translation>
    </message>
    <message>
        <source>You are deleting a repeat template</source>
        <translation>Vous supprimez un modèle de répétition</translation>
    </message>
    <message>
        <source>This is a repeat template. By deleting this entry all occurrences will be marked as deleted.</source>
        <translation>Ceci est un modèle de répétition. En supprimant cette entrée, toutes les occurrences seront marquées comme supprimées.</translation>
    </message>
    <message>
        <source>Delete Template</source>
        <translation>Supprimer le modèle</translation>
    </message>
    <message>
        <source>The image could not be saved</source>
        <translation>L&apos;image n&apos;a pas pu être enregistrée</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not written: %2</source>
        <translation>« %1 » n&apos;a pas été écrit : %2</translation>
    </message>
    <message>
        <source>The image could not be encoded as PNG.</source>
        <translation>L&apos;image n&apos;a pas pu être encodée en PNG.</translation>
    </message>
    <message>
        <source>The window could not be captured.</source>
        <translation>La fenêtre n&apos;a pas pu être capturée.</translation>
    </message>
    <message>
        <source>The image could not be written to this place.</source>
        <translation>L&apos;image n&apos;a pas pu être écrite à cet emplacement.</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>sans titre</translation>
    </message>
    <message>
        <source>This Context is still assigned to Items and has Sub-Contexts. The context assignments will be removed and Sub-Contexts deleted. The items can still be accessed through their Project.</source>
        <translation>Ce contexte est encore attribué à des éléments et possède des sous-contextes. Les attributions seront retirées et les sous-contextes supprimés. Les éléments restent accessibles par leur projet.</translation>
    </message>
    <message>
        <source>This Context contains Sub-Contexts that will also be deleted.</source>
        <translation>Ce contexte contient des sous-contextes qui seront également supprimés.</translation>
    </message>
    <message>
        <source>This Context is still assigned to Items. The context assignments will also be removed. The items can still be accessed through their Project.</source>
        <translation>Ce contexte est encore attribué à des éléments. Les attributions seront également retirées. Les éléments restent accessibles par leur projet.</translation>
    </message>
    <message>
        <source>Delete Context</source>
        <translation>Supprimer le contexte</translation>
    </message>
    <message>
        <source>Do you really want to permanently delete the selected Context? </source>
        <translation>Voulez-vous vraiment supprimer définitivement le contexte sélectionné ? </translation>
    </message>
    <message>
        <source>This action cannot be undone.</source>
        <translation>Cette action est irréversible.</translation>
    </message>
    <message>
        <source>This Project still has items and Sub-Projects. All items in this project and all Sub-Projects will also be deleted.</source>
        <translation>Ce projet contient encore des éléments et des sous-projets. Tous ses éléments et tous les sous-projets seront également supprimés.</translation>
    </message>
    <message>
        <source>This Project contains Sub-Projects that will also be deleted.</source>
        <translation>Ce projet contient des sous-projets qui seront également supprimés.</translation>
    </message>
    <message>
        <source>This Project still has items. All items in this project will also be deleted.</source>
        <translation>Ce projet contient encore des éléments. Tous ses éléments seront également supprimés.</translation>
    </message>
    <message>
        <source>Delete Project</source>
        <translation>Supprimer le projet</translation>
    </message>
    <message>
        <source>Do you really want to permanently delete the selected Project? </source>
        <translation>Voulez-vous vraiment supprimer définitivement le projet sélectionné ? </translation>
    </message>
    <message>
        <source>Password does not match any Authentication Level. Please verify.</source>
        <translation>Le mot de passe ne correspond à aucun niveau d&apos;authentification. Veuillez vérifier.</translation>
    </message>
    <message>
        <source>Add Subtask</source>
        <translation>Ajouter une sous-tâche</translation>
    </message>
    <message>
        <source>Duplicate Task</source>
        <translation>Dupliquer la tâche</translation>
    </message>
    <message>
        <source>Go to Project</source>
        <translation>Aller au projet</translation>
    </message>
    <message>
        <source>Convert to Project</source>
        <translation>Convertir en projet</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Go To</source>
        <translation>Aller à</translation>
    </message>
    <message>
        <source>Hide Panel</source>
        <translation>Masquer le panneau</translation>
    </message>
    <message>
        <source>Rename List</source>
        <translation>Renommer la liste</translation>
    </message>
    <message>
        <source>Complete all Tasks in List</source>
        <translation>Terminer toutes les tâches de la liste</translation>
    </message>
    <message>
        <source>Delete List</source>
        <translation>Supprimer la liste</translation>
    </message>
    <message>
        <source>Add Project from included Template failed</source>
        <translation>L&apos;ajout du projet depuis le modèle fourni a échoué</translation>
    </message>
    <message>
        <source>Add Project from Template failed</source>
        <translation>L&apos;ajout du projet depuis le modèle a échoué</translation>
    </message>
    <message>
        <source>There was an issue opening the template. Please check your installation or select a different template.</source>
        <translation>Un problème est survenu à l&apos;ouverture du modèle. Veuillez vérifier votre installation ou choisir un autre modèle.</translation>
    </message>
    <message>
        <source>The selected file does not seem to be a valid template. Please check your selection.</source>
        <translation>Le fichier sélectionné ne semble pas être un modèle valide. Veuillez vérifier votre sélection.</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Boîte de réception</translation>
    </message>
    <message>
        <source>Inbox for review today</source>
        <translation>Boîte de réception à revoir : aujourd’hui</translation>
    </message>
    <message>
        <source>Inbox for review overdue</source>
        <translation>Boîte de réception à revoir : en retard</translation>
    </message>
    <message>
        <source>Inbox for review tomorrow</source>
        <translation>Boîte de réception à revoir : demain</translation>
    </message>
    <message>
        <source>Info Panel</source>
        <translation>Panneau d’informations</translation>
    </message>
    <message>
        <source>Added to </source>
        <translation>Ajouté à </translation>
    </message>
    <message>
        <source>Clear comment</source>
        <translation>Effacer la note</translation>
    </message>
    <message>
        <source>Do you really want to clear the comment field for this task? This action cannot be undone.</source>
        <translation>Voulez-vous vraiment effacer la note de cette tâche ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Do you really want to clear this comment field? This action cannot be undone.</source>
        <translation>Voulez-vous vraiment effacer cette note ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Files (*.*)</source>
        <translation>Fichiers (*.*)</translation>
    </message>
    <message>
        <source>Save attachments</source>
        <translation>Enregistrer les pièces jointes</translation>
    </message>
    <message>
        <source>Error saving attachments</source>
        <translation>Erreur lors de l’enregistrement des pièces jointes</translation>
    </message>
    <message>
        <source>An error occurred while saving attachments. Please check write privileges and available space.</source>
        <translation>Une erreur s’est produite lors de l’enregistrement des pièces jointes. Vérifiez les droits d’écriture et l’espace disponible.</translation>
    </message>
    <message>
        <source>Save as Template failed</source>
        <translation>Échec de l’enregistrement comme modèle</translation>
    </message>
    <message>
        <source>The selected project could not be saved as template. Please check your selection. </source>
        <translation>Le projet sélectionné n’a pas pu être enregistré comme modèle. Vérifiez votre sélection. </translation>
    </message>
    <message>
        <source>Add Attachment</source>
        <translation>Ajouter une pièce jointe</translation>
    </message>
    <message>
        <source>Error adding attachment</source>
        <translation>Erreur lors de l’ajout de la pièce jointe</translation>
    </message>
    <message>
        <source>This task is read-only.</source>
        <translation>Cette tâche est en lecture seule.</translation>
    </message>
    <message>
        <source>Add Web Link</source>
        <translation>Ajouter un lien web</translation>
    </message>
    <message>
        <source>Enter the URL of your Web Link.</source>
        <translation>Saisissez l’adresse du lien web.</translation>
    </message>
    <message>
        <source>Error adding web link attachment</source>
        <translation>Erreur lors de l’ajout du lien web</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid web address.</source>
        <translation>« %1 » n’est pas une adresse web valide.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Web Link</source>
        <translation>Lien web</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Set as Thumbnail</source>
        <translation>Définir comme miniature</translation>
    </message>
    <message>
        <source>View (External)</source>
        <translation>Afficher (externe)</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Enregistrer sous...</translation>
    </message>
    <message>
        <source>Delete Thumbnail</source>
        <translation>Supprimer la miniature</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete this thumbnail? This action cannot be undone.</source>
        <translation>Voulez-vous vraiment supprimer définitivement cette miniature ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Delete Attachment</source>
        <translation>Supprimer la pièce jointe</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete this attachment? This action cannot be undone.</source>
        <translation>Voulez-vous vraiment supprimer définitivement cette pièce jointe ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Save Attachments to</source>
        <translation>Enregistrer les pièces jointes dans</translation>
    </message>
    <message>
        <source>Attachments saved</source>
        <translation>Pièces jointes enregistrées</translation>
    </message>
    <message>
        <source>Your attachments have been saved successfully at </source>
        <translation>Vos pièces jointes ont été enregistrées dans </translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be used.</source>
        <translation>Le nom « %1 » ne peut pas être utilisé.</translation>
    </message>
    <message>
        <source>Too many templates named &quot;%1&quot;.</source>
        <translation>Trop de modèles nommés « %1 ».</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>Enregistrer le modèle</translation>
    </message>
    <message>
        <source>Enter the name of your new Project Template.</source>
        <translation>Saisissez le nom du nouveau modèle de projet.</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>AM</source>
        <translation>AM</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>PM</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Share Project</source>
        <translation>Partager le projet</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Marqué</translation>
    </message>
    <message>
        <source>Red Traffic Light</source>
        <translation>Feu rouge</translation>
    </message>
    <message>
        <source>Yellow Traffic Light</source>
        <translation>Feu jaune</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>À venir</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Add Project</source>
        <translation>Ajouter un projet</translation>
    </message>
    <message>
        <source>Add Project from Template...</source>
        <translation>Ajouter un projet depuis un modèle...</translation>
    </message>
    <message>
        <source>Add Context</source>
        <translation>Ajouter un contexte</translation>
    </message>
    <message>
        <source>Add Subproject</source>
        <translation>Ajouter un sous-projet</translation>
    </message>
    <message>
        <source>Save as Template...</source>
        <translation>Enregistrer comme modèle...</translation>
    </message>
    <message>
        <source>Add Subcontext</source>
        <translation>Ajouter un sous-contexte</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Urgent</translation>
    </message>
    <message>
        <source>Urgent and Important</source>
        <translation>Urgent et important</translation>
    </message>
    <message>
        <source>TASKS</source>
        <translation>TÂCHES</translation>
    </message>
    <message>
        <source>LIBRARY</source>
        <translation>BIBLIOTHÈQUE</translation>
    </message>
    <message>
        <source>SHARE</source>
        <translation>PARTAGER</translation>
    </message>
    <message>
        <source>VIEW</source>
        <translation>AFFICHAGE</translation>
    </message>
    <message>
        <source>HELP</source>
        <translation>AIDE</translation>
    </message>
    <message>
        <source>Single Line</source>
        <translation>Une ligne</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Étendu</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Most recent</source>
        <translation>Les plus récents</translation>
    </message>
    <message>
        <source>Due Next</source>
        <translation>Prochaines échéances</translation>
    </message>
    <message>
        <source>Alphabet</source>
        <translation>Alphabétique</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>No Filter</source>
        <translation>Aucun filtre</translation>
    </message>
    <message>
        <source>Intelligent Action</source>
        <translation>Action intelligente</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Décision</translation>
    </message>
    <message>
        <source>Convert to Project...</source>
        <translation>Convertir en projet...</translation>
    </message>
    <message>
        <source>Move all Overdue to Today...</source>
        <translation>Reporter toutes les tâches en retard à aujourd’hui...</translation>
    </message>
    <message>
        <source>Move all Completed to Trash...</source>
        <translation>Mettre toutes les tâches terminées à la corbeille...</translation>
    </message>
    <message>
        <source>Empty Trash...</source>
        <translation>Vider la corbeille...</translation>
    </message>
    <message>
        <source>Manage Account (Web)</source>
        <translation>Gérer le compte (Web)</translation>
    </message>
    <message>
        <source>Reset Sync (Full Resync)</source>
        <translation>Réinitialiser la synchronisation (complète)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Date de début</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Date d’échéance</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Lieu</translation>
    </message>
    <message>
        <source>Save as Template</source>
        <translation>Enregistrer comme modèle</translation>
    </message>
    <message>
        <source>Import Reminders (.ics)...</source>
        <translation>Importer des rappels (.ics)...</translation>
    </message>
    <message>
        <source>Import MindMap (.mm)...</source>
        <translation>Importer une carte mentale (.mm)...</translation>
    </message>
    <message>
        <source>Import MindMap (.mmap)...</source>
        <translation>Importer une carte mentale (.mmap)...</translation>
    </message>
    <message>
        <source>Import from CSV File (.csv)...</source>
        <translation>Importer depuis un fichier CSV (.csv)...</translation>
    </message>
    <message>
        <source>Reset Sync</source>
        <translation>Réinitialiser la synchronisation</translation>
    </message>
    <message>
        <source>This will reset your current sync status and re-sync all tasks from the Cloud. This can take some time (depending on the number of tasks).</source>
        <translation>Cela réinitialise l’état de synchronisation et resynchronise toutes les tâches depuis le cloud. Cela peut prendre du temps selon le nombre de tâches.</translation>
    </message>
    <message>
        <source>Daily Statistics</source>
        <translation>Statistiques quotidiennes</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Quotidien</translation>
    </message>
    <message>
        <source>Weekly Statistics</source>
        <translation>Statistiques hebdomadaires</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Hebdomadaire</translation>
    </message>
    <message>
        <source>Current Week</source>
        <translation>Semaine en cours</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <source>Current Month</source>
        <translation>Mois en cours</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>First Quarter</source>
        <translation>Premier trimestre</translation>
    </message>
    <message>
        <source>Second Quarter</source>
        <translation>Deuxième trimestre</translation>
    </message>
    <message>
        <source>Third Quarter</source>
        <translation>Troisième trimestre</translation>
    </message>
    <message>
        <source>Fourth Quarter</source>
        <translation>Quatrième trimestre</translation>
    </message>
    <message>
        <source>Q1</source>
        <translation>T1</translation>
    </message>
    <message>
        <source>Q2</source>
        <translation>T2</translation>
    </message>
    <message>
        <source>Q3</source>
        <translation>T3</translation>
    </message>
    <message>
        <source>Q4</source>
        <translation>T4</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Année</translation>
    </message>
    <message>
        <source>Last Year</source>
        <translation>Année dernière</translation>
    </message>
    <message>
        <source>Current Year</source>
        <translation>Année en cours</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>shortcutsmac.html</source>
        <translation>shortcutsmac_fr.html</translation>
    </message>
    <message>
        <source>Rate </source>
        <translation>Évaluer </translation>
    </message>
    <message>
        <source>Review (Optional)</source>
        <translation>Avis (facultatif)</translation>
    </message>
    <message>
        <source>Email for Reply (Optional)</source>
        <translation>E-mail pour la réponse (facultatif)</translation>
    </message>
    <message>
        <source>For bug reports or feature requests contact us at </source>
        <translation>Pour signaler un bogue ou proposer une fonction, écrivez-nous à </translation>
    </message>
    <message>
        <source>Send Rating</source>
        <translation>Envoyer l&apos;évaluation</translation>
    </message>
    <message>
        <source>1 Column, 100%</source>
        <translation>1 colonne, 100 %</translation>
    </message>
    <message>
        <source>2 Columns, 50%</source>
        <translation>2 colonnes, 50 %</translation>
    </message>
    <message>
        <source>2 Columns, 80%</source>
        <translation>2 colonnes, 80 %</translation>
    </message>
    <message>
        <source>2 Columns, 100%</source>
        <translation>2 colonnes, 100 %</translation>
    </message>
    <message>
        <source>3 Columns, 50%</source>
        <translation>3 colonnes, 50 %</translation>
    </message>
    <message>
        <source>3 Columns, 80%</source>
        <translation>3 colonnes, 80 %</translation>
    </message>
    <message>
        <source>3 Columns, 100%</source>
        <translation>3 colonnes, 100 %</translation>
    </message>
    <message>
        <source>Most Recent</source>
        <translation>Les plus récents</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Diagram</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>WBS</source>
        <translation>Organigramme</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>Kanban</translation>
    </message>
    <message>
        <source>Ungrouped</source>
        <translation>Sans regroupement</translation>
    </message>
    <message>
        <source>By Project</source>
        <translation>Par projet</translation>
    </message>
    <message>
        <source>Choose Template</source>
        <translation>Choisir un modèle</translation>
    </message>
    <message>
        <source>Project Templates (*.qtb)</source>
        <translation>Modèles de projet (*.qtb)</translation>
    </message>
    <message>
        <source> Mins</source>
        <translation> min</translation>
    </message>
    <message>
        <source>This project cannot be moved.</source>
        <translation>Ce projet ne peut pas être déplacé.</translation>
    </message>
    <message>
        <source>The library is open read-only.</source>
        <translation>La bibliothèque est ouverte en lecture seule.</translation>
    </message>
    <message>
        <source>This shared project is read-only.</source>
        <translation>Ce projet partagé est en lecture seule.</translation>
    </message>
    <message>
        <source>The chosen parent no longer exists.</source>
        <translation>Le parent choisi n'existe plus.</translation>
    </message>
    <message>
        <source>The chosen parent is a read-only shared project.</source>
        <translation>Le parent choisi est un projet partagé en lecture seule.</translation>
    </message>
    <message>
        <source>A project cannot move into its own subtree.</source>
        <translation>Un projet ne peut pas être déplacé dans sa propre arborescence.</translation>
    </message>
    <message>
        <source>This context cannot be moved.</source>
        <translation>Ce contexte ne peut pas être déplacé.</translation>
    </message>
    <message>
        <source>A context cannot move into its own subtree.</source>
        <translation>Un contexte ne peut pas être déplacé dans sa propre arborescence.</translation>
    </message>
    <message>
        <source>Clear Manual Sorting</source>
        <translation>Supprimer le tri manuel</translation>
    </message>
    <message>
        <source>Do you want to remove the manual sort order of the tasks in "%1"? The tasks are then shown in their automatic order.</source>
        <translation>Voulez-vous supprimer l'ordre manuel des tâches de « %1 » ? Les tâches sont alors affichées dans leur ordre automatique.</translation>
    </message>
    <message>
        <source>Clear Manual Sorting for All Projects</source>
        <translation>Supprimer le tri manuel de tous les projets</translation>
    </message>
    <message>
        <source>Do you want to remove the manual sort order of the tasks and kanban lanes in all projects? The tasks are then shown in their automatic order.</source>
        <translation>Voulez-vous supprimer l'ordre manuel des tâches et des colonnes kanban de tous les projets ? Les tâches sont alors affichées dans leur ordre automatique.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>As Email</source>
        <translation>Par e-mail</translation>
    </message>
    <message>
        <source>Create Report</source>
        <translation>Créer un rapport</translation>
    </message>
    <message>
        <source>As Image</source>
        <translation>En image</translation>
    </message>
    <message>
        <source>As CSV</source>
        <translation>En CSV</translation>
    </message>
    <message>
        <source>Share Project...</source>
        <translation>Partager le projet…</translation>
    </message>
    <message>
        <source>Import Google Tasks...</source>
        <translation>Importer Google Tasks...</translation>
    </message>
    <message>
        <source>No Cloud Server</source>
        <translation>Aucun serveur cloud</translation>
    </message>
    <message>
        <source>The account&apos;s web page is on the cloud server, and no server is set up. Log in to your cloud server first.</source>
        <translation>La page web du compte se trouve sur le serveur cloud, et aucun serveur n’est configuré. Connectez-vous d’abord à votre serveur cloud.</translation>
    </message>
    <message>
        <source>Reading contact cards...</source>
        <translation>Lecture des cartes de contact...</translation>
    </message>
    <message>
        <source>Contact Cards Left Out</source>
        <translation>Cartes de contact omises</translation>
    </message>
    <message>
        <source>Cards with more than %1 properties are not added: %2 of them.</source>
        <translation>Les cartes de plus de %1 propriétés ne sont pas ajoutées : %2 d’entre elles.</translation>
    </message>
    <message>
        <source>Add %1 Contexts?</source>
        <translation>Ajouter %1 contextes ?</translation>
    </message>
    <message>
        <source>Each dropped contact card becomes a context of the library.</source>
        <translation>Chaque carte de contact déposée devient un contexte de la bibliothèque.</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>STYLE</source>
        <translation>STYLE</translation>
    </message>
</context>
<context>
    <name>AIAlertViewer</name>
    <message>
        <source>Alert</source>
        <translation>Alerte</translation>
    </message>
</context>
<context>
    <name>AICommentInspector</name>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>Lecture seule</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>ÉPINGLER</translation>
    </message>
    <message>
        <source>UNPIN</source>
        <translation>DÉTACHER</translation>
    </message>
    <message>
        <source>Save and Close</source>
        <translation>Enregistrer et fermer</translation>
    </message>
</context>
<context>
    <name>AICommentInspectorHandler</name>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Ouvrir le lien</translation>
    </message>
    <message>
        <source>Open this link?</source>
        <translation>Ouvrir ce lien ?</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>AIProjectDockContextMenuProxy</name>
    <message>
        <source>Add Project</source>
        <translation>Ajouter un projet</translation>
    </message>
    <message>
        <source>Add Project from Template...</source>
        <translation>Ajouter un projet depuis un modèle...</translation>
    </message>
    <message>
        <source>Add Context</source>
        <translation>Ajouter un contexte</translation>
    </message>
    <message>
        <source>Color Marker</source>
        <translation>Marqueur de couleur</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Folder Type</source>
        <translation>Type de dossier</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Marqué</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Actif</translation>
    </message>
    <message>
        <source>On Hold</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Save as Template...</source>
        <translation>Enregistrer comme modèle...</translation>
    </message>
    <message>
        <source>&amp;Delete Project</source>
        <translation>&amp;Supprimer le projet</translation>
    </message>
    <message>
        <source>&amp;Delete Context</source>
        <translation>&amp;Supprimer le contexte</translation>
    </message>
    <message>
        <source>&amp;Move all Completed to Trash</source>
        <translation>&amp;Mettre toutes les tâches terminées à la corbeille</translation>
    </message>
    <message>
        <source>&amp;Empty Trash</source>
        <translation>&amp;Vider la corbeille</translation>
    </message>
    <message>
        <source>Properties...</source>
        <translation>Propriétés...</translation>
    </message>
</context>
<context>
    <name>AIQuickAddInspector</name>
    <message>
        <source>Quick Add Window</source>
        <translation>Ajout rapide</translation>
    </message>
    <message>
        <source>Empty Task Title</source>
        <translation>Titre de tâche vide</translation>
    </message>
    <message>
        <source>Please enter a task title. Quick Add will not create tasks with empty titles.</source>
        <translation>Veuillez saisir un titre de tâche. L&apos;ajout rapide ne crée pas de tâches sans titre.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Ajouter une tâche</translation>
    </message>
    <message>
        <source>Add to: </source>
        <translation>Ajouter à : </translation>
    </message>
    <message>
        <source>Task title (one task per line)</source>
        <translation>Titre de la tâche (une tâche par ligne)</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Contexte</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
</context>
<context>
    <name>ActionBar</name>
    <message>
        <source>Add Task</source>
        <translation>Ajouter une tâche</translation>
    </message>
    <message>
        <source>Add a task below the selected one and name it</source>
        <translation>Ajouter une tâche sous celle sélectionnée et la nommer</translation>
    </message>
    <message>
        <source>Add at Top Level</source>
        <translation>Ajouter au niveau supérieur</translation>
    </message>
    <message>
        <source>Add a task at the top level of the selected task&apos;s section</source>
        <translation>Ajouter une tâche au niveau supérieur de la section de la tâche sélectionnée</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Move the selected tasks to the Trash</source>
        <translation>Déplacer les tâches sélectionnées vers la corbeille</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Hide completed tasks</source>
        <translation>Masquer les tâches terminées</translation>
    </message>
    <message>
        <source>Show completed tasks</source>
        <translation>Afficher les tâches terminées</translation>
    </message>
    <message>
        <source>Quick Add</source>
        <translation>Ajout rapide</translation>
    </message>
    <message>
        <source>Add a task with a note, dates and contexts in the quick-add window</source>
        <translation>Ajouter une tâche avec note, dates et contextes dans la fenêtre d’ajout rapide</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Choose a theme or change the looks of the window, the bars and the views</source>
        <translation>Choisir un thème ou modifier l’apparence de la fenêtre, des barres et des vues</translation>
    </message>
</context>
<context>
    <name>ActionModel</name>
    <message>
        <source>not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The attachment could not be stored.</source>
        <translation>La pièce jointe n’a pas pu être enregistrée.</translation>
    </message>
    <message>
        <source>File size for attachment exceeds file size limit of </source>
        <translation>La taille du fichier dépasse la limite des pièces jointes de </translation>
    </message>
    <message>
        <source> MB</source>
        <translation> Mo</translation>
    </message>
    <message>
        <source>open input file failed.</source>
        <translation>échec de l’ouverture du fichier d’entrée.</translation>
    </message>
    <message>
        <source>could not open input file: </source>
        <translation>impossible d’ouvrir le fichier d’entrée : </translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Web Link</source>
        <translation>Lien web</translation>
    </message>
    <message>
        <source>SSL Link</source>
        <translation>Lien SSL</translation>
    </message>
    <message>
        <source>Mail Link</source>
        <translation>Lien e-mail</translation>
    </message>
    <message>
        <source>iCal Link</source>
        <translation>Lien iCal</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Add List</source>
        <translation>Ajouter une liste</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Boîte de réception</translation>
    </message>
    <message>
        <source>COMPLETED</source>
        <translation>TERMINÉ</translation>
    </message>
    <message>
        <source>TRASH</source>
        <translation>CORBEILLE</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Next Actions</source>
        <translation>Prochaines actions</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>+2 Days</source>
        <translation>+2 jours</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>Cette semaine</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Semaine prochaine</translation>
    </message>
    <message>
        <source>By Duration</source>
        <translation>Par durée</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Marquées</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Urgent</translation>
    </message>
    <message>
        <source>Urgent and Important</source>
        <translation>Urgent et important</translation>
    </message>
    <message>
        <source>By Priority</source>
        <translation>Par priorité</translation>
    </message>
    <message>
        <source>Repeating</source>
        <translation>Récurrentes</translation>
    </message>
    <message>
        <source>Someday</source>
        <translation>Un jour</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Tableau de bord</translation>
    </message>
    <message>
        <source>Project Dashboard</source>
        <translation>Tableau de bord du projet</translation>
    </message>
</context>
<context>
    <name>AlertViewer</name>
    <message>
        <source>Deny</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Autoriser</translation>
    </message>
</context>
<context>
    <name>AttachmentPreviewOverlay</name>
    <message>
        <source>No preview available</source>
        <translation>Aucun aperçu disponible</translation>
    </message>
</context>
<context>
    <name>BackgroundImageGrid</name>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
</context>
<context>
    <name>CommentRibbon</name>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Bulleted List</source>
        <translation>Liste à puces</translation>
    </message>
    <message>
        <source>Numbered List</source>
        <translation>Liste numérotée</translation>
    </message>
    <message>
        <source>Decrease Indent</source>
        <translation>Diminuer le retrait</translation>
    </message>
    <message>
        <source>Increase Indent</source>
        <translation>Augmenter le retrait</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>Justifier</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Insert Date</source>
        <translation>Insérer la date</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Lien</translation>
    </message>
    <message>
        <source>Insert Link</source>
        <translation>Insérer un lien</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Clear Format</source>
        <translation>Effacer la mise en forme</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insérer</translation>
    </message>
</context>
<context>
    <name>ContextModel</name>
    <message>
        <source>Top Level</source>
        <translation>Niveau supérieur</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>sans titre</translation>
    </message>
</context>
<context>
    <name>DBHandler</name>
    <message>
        <source>The setting &quot;prefDBDatabaseSelection&quot; holds %1, which is no database type Quenmark can open.</source>
        <translation>Le réglage « prefDBDatabaseSelection » vaut %1, ce qui n’est pas un type de base de données que Quenmark sait ouvrir.</translation>
    </message>
    <message>
        <source>The database driver %1 is not installed.</source>
        <translation>Le pilote de base de données %1 n’est pas installé.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; cannot be opened: %2</source>
        <translation>La base de données « %1 » ne peut pas être ouverte : %2</translation>
    </message>
    <message>
        <source>Database Not Accessible</source>
        <translation>Base de données inaccessible</translation>
    </message>
    <message>
        <source>Your previously selected database file cannot be accessed. Please select the file location (if you moved the file) or create a new database file.</source>
        <translation>Le fichier de base de données choisi précédemment est inaccessible. Veuillez indiquer son emplacement (si vous l’avez déplacé) ou créer un nouveau fichier de base de données.</translation>
    </message>
    <message>
        <source>Create...</source>
        <translation>Créer…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Sélectionner…</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; cannot be written: the disk is full. Make room on the disk and start Quenmark again.</source>
        <translation>La base de données « %1 » ne peut pas être écrite : le disque est plein. Libérez de l’espace et relancez Quenmark.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; cannot be read or written: the disk reported an error (%2). The disk may be failing; copy your files to a safe place.</source>
        <translation>La base de données « %1 » ne peut être ni lue ni écrite : le disque signale une erreur (%2). Le disque est peut-être défaillant ; copiez vos fichiers en lieu sûr.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is in use by another program. Close that program (or the other Quenmark window) and start Quenmark again.</source>
        <translation>La base de données « %1 » est utilisée par un autre programme. Fermez ce programme (ou l’autre fenêtre de Quenmark) et relancez Quenmark.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is in use by another Quenmark (process %2 on %3). Close it, or open that Quenmark&apos;s window, and try again.</source>
        <translation>La base de données &quot;%1&quot; est utilisée par un autre Quenmark (processus %2 sur %3). Fermez-le, ou ouvrez la fenêtre de ce Quenmark, et réessayez.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is read-only.</source>
        <translation>La base de données « %1 » est en lecture seule.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a Quenmark database or is damaged: %2</source>
        <translation>Le fichier « %1 » n’est pas une base de données Quenmark ou est endommagé : %2</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; could not be upgraded: %2</source>
        <translation>La base de données « %1 » n’a pas pu être mise à jour : %2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; belongs to another program: it holds tables, but none of Quenmark&apos;s. Quenmark left it unchanged; select a Quenmark database or create a new one.</source>
        <translation>Le fichier « %1 » appartient à un autre programme : il contient des tables, mais aucune de Quenmark. Quenmark l’a laissé intact ; choisissez une base de données Quenmark ou créez-en une nouvelle.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; could not be upgraded to this version of Quenmark: %2. The file was left as it was.</source>
        <translation>La base de données « %1 » n’a pas pu être mise à jour pour cette version de Quenmark : %2. Le fichier est resté tel quel.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; could not be upgraded to this version of Quenmark: %2. The file was left as it was; a copy made before the upgrade is at &quot;%3&quot;.</source>
        <translation>La base de données « %1 » n’a pas pu être mise à jour pour cette version de Quenmark : %2. Le fichier est resté tel quel ; une copie faite avant la mise à jour se trouve dans « %3 ».</translation>
    </message>
    <message>
        <source>Application Sync Reset Failed</source>
        <translation>Échec de la réinitialisation de la synchronisation</translation>
    </message>
    <message>
        <source>There has been an error resetting your Application&apos;s Cloud sync data. Please check your provided credentials.</source>
        <translation>Une erreur s’est produite lors de la réinitialisation des données de synchronisation. Veuillez vérifier vos identifiants.</translation>
    </message>
    <message>
        <source>Application Sync Reset Completed</source>
        <translation>Synchronisation réinitialisée</translation>
    </message>
    <message>
        <source>Your Application&apos;s sync status has been successfully reset. Please keep in mind that the next sync with this Application will re-transfer all data to the Cloud.</source>
        <translation>L’état de synchronisation a été réinitialisé. Notez que la prochaine synchronisation avec cet appareil transférera à nouveau toutes les données vers le cloud.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>the version row cannot be written</source>
        <translation>la ligne de version ne peut pas être écrite</translation>
    </message>
    <message>
        <source>the values of %1.%2 cannot be rewritten</source>
        <translation>les valeurs de %1.%2 ne peuvent pas être réécrites</translation>
    </message>
    <message>
        <source>the step to version %1 failed at %2</source>
        <translation>l’étape vers la version %1 a échoué à %2</translation>
    </message>
    <message>
        <source>The template file &quot;%1&quot; cannot be opened.</source>
        <translation>Le fichier modèle « %1 » ne peut pas être ouvert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a Quenmark template file.</source>
        <translation>« %1 » n’est pas un fichier modèle Quenmark.</translation>
    </message>
    <message>
        <source>The template file is damaged: %1</source>
        <translation>Le fichier modèle est endommagé : %1</translation>
    </message>
    <message>
        <source>The template holds no project.</source>
        <translation>Le modèle ne contient aucun projet.</translation>
    </message>
    <message>
        <source>The database cannot be opened: %1</source>
        <translation>La base de données ne peut pas être ouverte : %1</translation>
    </message>
    <message>
        <source>The template could not be written to the database: %1</source>
        <translation>Le modèle n’a pas pu être écrit dans la base de données : %1</translation>
    </message>
    <message>
        <source>A template is being imported already.</source>
        <translation>Un modèle est déjà en cours d’importation.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; cannot be read.</source>
        <translation>Le modèle « %1 » ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged: %2. Quenmark left the file as it is.</source>
        <translation>La base de données « %1 » est endommagée : %2. Quenmark a laissé le fichier tel quel.</translation>
    </message>
    <message>
        <source>Your database file is damaged and cannot be opened. Quenmark left it as it is. Please select another database file (a backup, for instance) or create a new database file.</source>
        <translation>Votre fichier de base de données est endommagé et ne peut pas être ouvert. Quenmark l’a laissé tel quel. Veuillez choisir un autre fichier de base de données (une sauvegarde, par exemple) ou créer un nouveau fichier de base de données.</translation>
    </message>
</context>
<context>
    <name>DashboardFrame</name>
    <message>
        <source>Move Panel Back</source>
        <translation>Déplacer le panneau en arrière</translation>
    </message>
    <message>
        <source>Move Panel Forward</source>
        <translation>Déplacer le panneau en avant</translation>
    </message>
    <message>
        <source>Panel Options</source>
        <translation>Options du panneau</translation>
    </message>
    <message>
        <source>No open tasks</source>
        <translation>Aucune tâche ouverte</translation>
    </message>
</context>
<context>
    <name>DashboardGraphCompletion</name>
    <message>
        <source>Due</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Open: </source>
        <translation>Ouvertes : </translation>
    </message>
    <message>
        <source>Completed: </source>
        <translation>Terminé : </translation>
    </message>
</context>
<context>
    <name>HTMLEditorItem</name>
    <message>
        <source>Project Note</source>
        <translation>Note du projet</translation>
    </message>
    <message>
        <source>Context Note</source>
        <translation>Note du contexte</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>Lecture seule</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>InspectorAttachments</name>
    <message>
        <source>ATTACHMENTS</source>
        <translation>PIÈCES JOINTES</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Tout enregistrer</translation>
    </message>
    <message>
        <source>Add Attachment</source>
        <translation>Ajouter une pièce jointe</translation>
    </message>
    <message>
        <source>No attachments</source>
        <translation>Aucune pièce jointe</translation>
    </message>
    <message>
        <source>Delete Thumbnail</source>
        <translation>Supprimer la miniature</translation>
    </message>
</context>
<context>
    <name>ItemCalendarPreview</name>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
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
        <translation>sans titre</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Nouvelle tâche</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 de plus</translation>
    </message>
    <message>
        <source>Due %1</source>
        <translation>Échéance %1</translation>
    </message>
</context>
<context>
    <name>ItemViewTree</name>
    <message>
        <source>untitled</source>
        <translation>sans titre</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Nouvelle tâche</translation>
    </message>
    <message>
        <source>Due %1</source>
        <translation>Échéance %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Undelete</source>
        <translation>Restaurer</translation>
    </message>
</context>
<context>
    <name>KanbanSwimLaneFrame</name>
    <message>
        <source>List name</source>
        <translation>Nom de la liste</translation>
    </message>
    <message>
        <source>Move List Left</source>
        <translation>Déplacer la liste à gauche</translation>
    </message>
    <message>
        <source>Move List Right</source>
        <translation>Déplacer la liste à droite</translation>
    </message>
    <message>
        <source>List Options</source>
        <translation>Options de liste</translation>
    </message>
    <message>
        <source>New List</source>
        <translation>Nouvelle liste</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Ajouter une tâche</translation>
    </message>
</context>
<context>
    <name>LibraryDock</name>
    <message>
        <source>Show protected items</source>
        <translation>Afficher les éléments protégés</translation>
    </message>
    <message>
        <source>Unlocked (level %1)</source>
        <translation>Déverrouillé (niveau %1)</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Verrouillé</translation>
    </message>
    <message>
        <source>Lock not in use</source>
        <translation>Verrou non utilisé</translation>
    </message>
    <message>
        <source>No password is set. Set one in Preferences, Security, to protect items.</source>
        <translation>Aucun mot de passe défini. Définissez-en un dans Préférences, Sécurité, pour protéger des éléments.</translation>
    </message>
</context>
<context>
    <name>LocaleHelper</name>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>dddd, MMMM d</source>
        <translation>dddd d MMMM</translation>
    </message>
    <message>
        <source>ddd d</source>
        <translation>ddd d</translation>
    </message>
    <message>
        <source>MMMM yyyy</source>
        <translation>MMMM yyyy</translation>
    </message>
    <message>
        <source>d</source>
        <translation>d</translation>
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
        <translation>Basculer entre vue d&apos;ensemble et focus</translation>
    </message>
    <message>
        <source>Change Perspective</source>
        <translation>Changer de perspective</translation>
    </message>
    <message>
        <source>Create a new action</source>
        <translation>Créer une nouvelle action</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Ajouter une tâche</translation>
    </message>
    <message>
        <source>Show Quick Add Window</source>
        <translation>Afficher la fenêtre d&apos;ajout rapide</translation>
    </message>
    <message>
        <source>Quick Add</source>
        <translation>Ajout rapide</translation>
    </message>
    <message>
        <source>Single Line</source>
        <translation>Une ligne</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Développé</translation>
    </message>
    <message>
        <source>Arrange sort order</source>
        <translation>Organiser l&apos;ordre de tri</translation>
    </message>
    <message>
        <source>Arrange</source>
        <translation>Organiser</translation>
    </message>
    <message>
        <source>Disable AID Filter</source>
        <translation>Désactiver le filtre AID</translation>
    </message>
    <message>
        <source>Intelligent Actions</source>
        <translation>Actions intelligentes</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Decisions</source>
        <translation>Décisions</translation>
    </message>
    <message>
        <source>Display Action Menu</source>
        <translation>Afficher le menu Actions</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Display Share Menu</source>
        <translation>Afficher le menu Partager</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Show/Hide Ribbon</source>
        <translation>Afficher/masquer le ruban</translation>
    </message>
    <message>
        <source>Toggle Ribbon</source>
        <translation>Basculer le ruban</translation>
    </message>
</context>
<context>
    <name>MainWindowQMLIntegrated</name>
    <message>
        <source>The List Is Gone</source>
        <translation>La liste n’existe plus</translation>
    </message>
    <message>
        <source>“%1” Is Gone</source>
        <translation>« %1 » n’existe plus</translation>
    </message>
    <message>
        <source>The list on screen is no longer in your library: it was removed on another device or by its owner, or it is no longer shared with you. The Inbox is shown instead.</source>
        <translation>La liste affichée n’est plus dans votre bibliothèque : elle a été supprimée sur un autre appareil ou par son propriétaire, ou elle n’est plus partagée avec vous. La boîte de réception est affichée à la place.</translation>
    </message>
    <message>
        <source>The pasted text was longer than a task takes and was cut (names to %L1 characters, notes to %L2).</source>
        <translation>Le texte collé était plus long qu’une tâche ne peut contenir et a été tronqué (noms à %L1 caractères, notes à %L2).</translation>
    </message>
    <message>
        <source>The attachment could not be opened</source>
        <translation>Impossible d’ouvrir la pièce jointe</translation>
    </message>
    <message>
        <source>No copy of it could be written into the temporary folder %1.</source>
        <translation>Impossible d’en écrire une copie dans le dossier temporaire %1.</translation>
    </message>
    <message>
        <source>The attachment could not be saved</source>
        <translation>Impossible d’enregistrer la pièce jointe</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>Impossible d’écrire %1.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Add Task at Level</source>
        <translation>Ajouter une tâche à ce niveau</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Share</source>
        <translation>&amp;Partager</translation>
    </message>
    <message>
        <source>&amp;Project Library</source>
        <translation>Bibliothèque des &amp;projets</translation>
    </message>
    <message>
        <source>&amp;Context Library</source>
        <translation>Bibliothèque des &amp;contextes</translation>
    </message>
    <message>
        <source>&amp;AID Filter</source>
        <translation>Filtre &amp;AID</translation>
    </message>
    <message>
        <source>Auto &amp;Sort</source>
        <translation>&amp;Tri automatique</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation>&amp;Actions</translation>
    </message>
    <message>
        <source>Reporting</source>
        <translation>Rapports</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>Fe&amp;nêtre</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Tutorial</source>
        <translation>&amp;Tutoriel</translation>
    </message>
    <message>
        <source>Supported Devices</source>
        <translation>Appareils pris en charge</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>Quitter le plein écran</translation>
    </message>
    <message>
        <source>Enter Full Screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Info Panel</source>
        <translation>Panneau d&apos;informations</translation>
    </message>
    <message>
        <source>Task added to Inbox</source>
        <translation>Tâche ajoutée à la boîte de réception</translation>
    </message>
    <message>
        <source>Not saved: the task &quot;%1&quot; could not be written to the database.</source>
        <translation>Non enregistrée : la tâche &quot;%1&quot; n&apos;a pas pu être écrite dans la base de données.</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Boîte de réception</translation>
    </message>
    <message>
        <source>Inbox for review today</source>
        <translation>Boîte de réception à revoir aujourd&apos;hui</translation>
    </message>
    <message>
        <source>Inbox for review tomorrow</source>
        <translation>Boîte de réception à revoir demain</translation>
    </message>
    <message>
        <source>URL added to </source>
        <translation>URL ajoutée à </translation>
    </message>
    <message>
        <source>PNG Images (*.png);;JPG Images (*.jpg);;Text files (*.txt);;XML files (*.xml)</source>
        <translation>Images PNG (*.png);;Images JPG (*.jpg);;Fichiers texte (*.txt);;Fichiers XML (*.xml)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Enregistrer le fichier</translation>
    </message>
    <message>
        <source>PASTED: </source>
        <translation>COLLÉ : </translation>
    </message>
    <message>
        <source>No Task Selected</source>
        <translation>Aucune tâche sélectionnée</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Select a task before pressing duplicate to create a copy.</source>
        <translation>Sélectionnez une tâche avant d&apos;appuyer sur Dupliquer.</translation>
    </message>
    <message>
        <source>Select a task before pressing delete to remove it.</source>
        <translation>Sélectionnez une tâche avant d&apos;appuyer sur Supprimer.</translation>
    </message>
    <message>
        <source>Convert to Project</source>
        <translation>Convertir en projet</translation>
    </message>
    <message>
        <source>Convert Tasks to Project</source>
        <translation>Convertir les tâches en projet</translation>
    </message>
    <message>
        <source>You need to select the top level task that has to be converted to a project.&lt;br/&gt;&lt;br/&gt;All subtasks will be moved to the new project automatically.</source>
        <translation>Sélectionnez la tâche de plus haut niveau à convertir en projet.&lt;br/&gt;&lt;br/&gt;Toutes les sous-tâches seront déplacées automatiquement dans le nouveau projet.</translation>
    </message>
    <message>
        <source>Convert Task with Subtasks to Project</source>
        <translation>Convertir la tâche et ses sous-tâches en projet</translation>
    </message>
    <message>
        <source>Convert Task to Project</source>
        <translation>Convertir la tâche en projet</translation>
    </message>
    <message>
        <source>This action will convert the selected task into a new project and move all subtasks (including completed and deleted) to the new Project. This action cannot be undone.</source>
        <translation>La tâche sélectionnée sera convertie en nouveau projet et toutes ses sous-tâches (terminées et supprimées comprises) y seront déplacées. Cette action est irréversible.</translation>
    </message>
    <message>
        <source>This action will convert the selected task into a new project. This action cannot be undone.</source>
        <translation>La tâche sélectionnée sera convertie en nouveau projet. Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Move all Overdue items to Today</source>
        <translation>Déplacer tous les éléments en retard à aujourd&apos;hui</translation>
    </message>
    <message>
        <source>Do you really want to reschedule the next review of all overdue items for today? This action cannot be undone.</source>
        <translation>Voulez-vous vraiment replanifier à aujourd&apos;hui la prochaine revue de tous les éléments en retard ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Move to Today</source>
        <translation>Déplacer à aujourd&apos;hui</translation>
    </message>
    <message>
        <source>Quenmark for Linux: Support Request</source>
        <translation>Quenmark pour Linux : demande d’assistance</translation>
    </message>
    <message>
        <source>Hi Quenmark Support Team,

I have some questions/comments about Quenmark:

</source>
        <translation>Bonjour l’équipe d’assistance Quenmark,

J’ai quelques questions/remarques sur Quenmark :

</translation>
    </message>
    <message>
        <source>Try Plomvander to manage your tasks!</source>
        <translation>Essaie Plomvander pour gérer tes tâches !</translation>
    </message>
    <message>
        <source>
I&apos;m managing my tasks with Plomvander now. Try it - Plomvander is easy to use and really helps you to manage your stuff! 

And it&apos;s available for iPhone, iPad, Windows and Mac!


Get it from </source>
        <translation>
Je gère maintenant mes tâches avec Plomvander. Essaie-le : Plomvander est simple à utiliser et aide vraiment à tout organiser !

Il est disponible pour iPhone, iPad, Windows et Mac !


Disponible sur </translation>
    </message>
    <message>
        <source>Calendar Integration needed</source>
        <translation>Intégration du calendrier requise</translation>
    </message>
    <message>
        <source>You need to authorize access to OSX Calendar and Reminders first by turning on Calendar Integration in Preferences &gt; Review &gt; Calendar Access.</source>
        <translation>Autorisez d’abord l’accès au calendrier et aux rappels en activant l’intégration du calendrier dans Préférences &gt; Revue &gt; Accès au calendrier.</translation>
    </message>
    <message>
        <source>Go to Preferences</source>
        <translation>Aller aux préférences</translation>
    </message>
    <message>
        <source>Import macOS Reminders</source>
        <translation>Importer les rappels macOS</translation>
    </message>
    <message>
        <source>Click &apos;Import&apos; to create a new project &apos;macOS Reminders Import&apos; and copy your macOS Reminders. This does not make any modifications to macOS Reminders.</source>
        <translation>Cliquez sur « Importer » pour créer un nouveau projet « macOS Reminders Import » et y copier vos rappels. Les rappels eux-mêmes ne sont pas modifiés.</translation>
    </message>
    <message>
        <source>macOS Reminders Import</source>
        <translation>macOS Reminders Import</translation>
    </message>
    <message>
        <source>Pick up Beamer</source>
        <translation>Récupérer le projecteur</translation>
    </message>
    <message>
        <source>Meeting with Anna Berger</source>
        <translation>Réunion avec Anna Berger</translation>
    </message>
    <message>
        <source>Prepare Tax Review</source>
        <translation>Préparer le contrôle fiscal</translation>
    </message>
    <message>
        <source>Sync Server not started</source>
        <translation>Serveur de synchronisation non démarré</translation>
    </message>
    <message>
        <source>The WiFi Sync Server has not been started. Please check that no firewall or security solution is blocking Quenmark from waiting for incoming network connections or turn off the WiFi Sync Server.</source>
        <translation>Le serveur de synchronisation Wi-Fi n’a pas démarré. Vérifiez qu’aucun pare-feu ni logiciel de sécurité n’empêche Quenmark d’attendre des connexions entrantes, ou désactivez le serveur de synchronisation Wi-Fi.</translation>
    </message>
    <message>
        <source>Importing...</source>
        <translation>Importation…</translation>
    </message>
    <message>
        <source>Cleaning up the database...</source>
        <translation>Nettoyage de la base de données…</translation>
    </message>
    <message>
        <source>Resetting the database...</source>
        <translation>Réinitialisation de la base de données…</translation>
    </message>
    <message>
        <source>&amp;Add Task at Top Level</source>
        <translation>&amp;Ajouter une tâche au niveau supérieur</translation>
    </message>
    <message>
        <source>Adds a new Task to the currently selected Collection at Top Level. Task type is derived from the Project Defaults</source>
        <translation>Ajoute une nouvelle tâche au niveau supérieur de la collection sélectionnée. Le type de tâche suit les réglages par défaut du projet</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>&amp;Add Task (Auto-Level)</source>
        <translation>Ajouter une tâche (niveau &amp;automatique)</translation>
    </message>
    <message>
        <source>Adds a new Task to the currently selected Collection. Task type is derived from the Project Defaults</source>
        <translation>Ajoute une nouvelle tâche à la collection sélectionnée. Le type de tâche suit les réglages par défaut du projet</translation>
    </message>
    <message>
        <source>&amp;Add Task at Sublevel</source>
        <translation>Ajouter une tâche au &amp;sous-niveau</translation>
    </message>
    <message>
        <source>Adds a new Task to the currently selected Collection below the currently selected task. Task type is derived from the Project Defaults</source>
        <translation>Ajoute une nouvelle tâche à la collection sélectionnée, sous la tâche sélectionnée. Le type de tâche suit les réglages par défaut du projet</translation>
    </message>
    <message>
        <source>&amp;Add Task at Current Level</source>
        <translation>Ajouter une tâche au niveau &amp;actuel</translation>
    </message>
    <message>
        <source>Adds a new Task to the currently selected Collection as sibling of the currently selected task. Task type is derived from the Project Defaults</source>
        <translation>Ajoute une nouvelle tâche à la collection sélectionnée, au même niveau que la tâche sélectionnée. Le type de tâche suit les réglages par défaut du projet</translation>
    </message>
    <message>
        <source>&amp;Add Action</source>
        <translation>Ajouter une a&amp;ction</translation>
    </message>
    <message>
        <source>Adds a new Action Item to the currently selected Collection</source>
        <translation>Ajoute un nouvel élément de type action à la collection sélectionnée</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>&amp;Add Information</source>
        <translation>Ajouter une &amp;information</translation>
    </message>
    <message>
        <source>Adds a new Information Item to the currently selected Collection</source>
        <translation>Ajoute un nouvel élément de type information à la collection sélectionnée</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>&amp;Add Decision</source>
        <translation>Ajouter une &amp;décision</translation>
    </message>
    <message>
        <source>Adds a new Decision Item to the currently selected Collection</source>
        <translation>Ajoute un nouvel élément de type décision à la collection sélectionnée</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Décision</translation>
    </message>
    <message>
        <source>Add &amp;Project</source>
        <translation>Ajouter un &amp;projet</translation>
    </message>
    <message>
        <source>Create a new Project</source>
        <translation>Créer un nouveau projet</translation>
    </message>
    <message>
        <source>Add Project from &amp;Template...</source>
        <translation>Ajouter un projet depuis un &amp;modèle…</translation>
    </message>
    <message>
        <source>Add &amp;Context</source>
        <translation>Ajouter un &amp;contexte</translation>
    </message>
    <message>
        <source>Create a new Context</source>
        <translation>Créer un nouveau contexte</translation>
    </message>
    <message>
        <source>Import Reminders (.ics)...</source>
        <translation>Importer des rappels (.ics)…</translation>
    </message>
    <message>
        <source>Import Tasks from a Reminders calendar file (.ics)</source>
        <translation>Importer des tâches depuis un fichier de calendrier de rappels (.ics)</translation>
    </message>
    <message>
        <source>Import from Google Tasks...</source>
        <translation>Importer depuis Google Tasks…</translation>
    </message>
    <message>
        <source>Import Tasks from Google Tasks</source>
        <translation>Importer des tâches depuis Google Tasks</translation>
    </message>
    <message>
        <source>Import MindMap (.mm)...</source>
        <translation>Importer une carte mentale (.mm)…</translation>
    </message>
    <message>
        <source>Import MindMap in .mm Format (FreeMind and others)</source>
        <translation>Importer une carte mentale au format .mm (FreeMind et autres)</translation>
    </message>
    <message>
        <source>Import MindMap (.mmap)...</source>
        <translation>Importer une carte mentale (.mmap)…</translation>
    </message>
    <message>
        <source>Import MindMap in .mmap Format (MindManager and others)</source>
        <translation>Importer une carte mentale au format .mmap (MindManager et autres)</translation>
    </message>
    <message>
        <source>Import from CSV File (.csv)...</source>
        <translation>Importer depuis un fichier CSV (.csv)…</translation>
    </message>
    <message>
        <source>Import Tasks and Projects from other Applications</source>
        <translation>Importer des tâches et des projets depuis d&apos;autres applications</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>&amp;Page Setup...</source>
        <translation>Mise en &amp;page…</translation>
    </message>
    <message>
        <source>Show Page Setup dialog to configure Print output</source>
        <translation>Ouvrir la mise en page pour régler l&apos;impression</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Mise en page</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimer…</translation>
    </message>
    <message>
        <source>Print current List</source>
        <translation>Imprimer la liste actuelle</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Quit the Application</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Undo last action</source>
        <translation>Annuler la dernière action</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Redo last undone action</source>
        <translation>Rétablir la dernière action annulée</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>Cut current selection to Pasteboard</source>
        <translation>Couper la sélection dans le presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Copy current selection to Pasteboard</source>
        <translation>Copier la sélection dans le presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Paste content of Pasteboard</source>
        <translation>Coller le contenu du presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Paste as Task</source>
        <translation>Coller comme &amp;tâche</translation>
    </message>
    <message>
        <source>Create a new task with the content of the Pasteboard</source>
        <translation>Créer une nouvelle tâche avec le contenu du presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Duplicate</source>
        <translation>&amp;Dupliquer</translation>
    </message>
    <message>
        <source>Duplicate selected item</source>
        <translation>Dupliquer l&apos;élément sélectionné</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Tout &amp;sélectionner</translation>
    </message>
    <message>
        <source>Select all items in the current list</source>
        <translation>Sélectionner tous les éléments de la liste actuelle</translation>
    </message>
    <message>
        <source>&amp;Deselect</source>
        <translation>Désélectio&amp;nner</translation>
    </message>
    <message>
        <source>Deselect the current selection</source>
        <translation>Annuler la sélection actuelle</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>Su&amp;pprimer</translation>
    </message>
    <message>
        <source>Delete the current selection</source>
        <translation>Supprimer la sélection</translation>
    </message>
    <message>
        <source>&amp;Add Attachment...</source>
        <translation>Ajouter une pièce &amp;jointe…</translation>
    </message>
    <message>
        <source>Add a file as attachment to the current selection</source>
        <translation>Ajouter un fichier en pièce jointe à la sélection</translation>
    </message>
    <message>
        <source>Convert to Project...</source>
        <translation>Convertir en projet…</translation>
    </message>
    <message>
        <source>Convert the currently selected task to a new Project and move subtasks</source>
        <translation>Convertir la tâche sélectionnée en un nouveau projet et y déplacer les sous-tâches</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Rechercher</translation>
    </message>
    <message>
        <source>Activate the Search Field to find entries</source>
        <translation>Activer le champ de recherche pour trouver des éléments</translation>
    </message>
    <message>
        <source>&amp;Move all Overdue to Today...</source>
        <translation>Déplacer tous les éléments en &amp;retard à aujourd&apos;hui…</translation>
    </message>
    <message>
        <source>Sets the next review date for all overdue tasks to Today</source>
        <translation>Fixe la prochaine revue de toutes les tâches en retard à aujourd&apos;hui</translation>
    </message>
    <message>
        <source>&amp;Move all Completed to Trash...</source>
        <translation>Déplacer tous les éléments &amp;terminés vers la corbeille…</translation>
    </message>
    <message>
        <source>Moves all completed Items to the trash</source>
        <translation>Déplace tous les éléments terminés vers la corbeille</translation>
    </message>
    <message>
        <source>&amp;Empty Trash...</source>
        <translation>&amp;Vider la corbeille…</translation>
    </message>
    <message>
        <source>Removes all entry from the trash permanently</source>
        <translation>Supprime définitivement tous les éléments de la corbeille</translation>
    </message>
    <message>
        <source>Send Item By Email...</source>
        <translation>Envoyer l&apos;élément par e-mail…</translation>
    </message>
    <message>
        <source>Sends currently selected Item by Email</source>
        <translation>Envoie l&apos;élément sélectionné par e-mail</translation>
    </message>
    <message>
        <source>Send Email (Item)</source>
        <translation>Envoyer par e-mail (élément)</translation>
    </message>
    <message>
        <source>Send Task List By Email...</source>
        <translation>Envoyer la liste de tâches par e-mail…</translation>
    </message>
    <message>
        <source>Sends currently selected List by Email</source>
        <translation>Envoie la liste sélectionnée par e-mail</translation>
    </message>
    <message>
        <source>Send by Email</source>
        <translation>Envoyer par e-mail</translation>
    </message>
    <message>
        <source>Plomvander CLOUD4</source>
        <translation>Plomvander CLOUD4</translation>
    </message>
    <message>
        <source>Access Plomvander CLOUD4 online in your Web Browser</source>
        <translation>Accéder à Plomvander CLOUD4 en ligne dans votre navigateur web</translation>
    </message>
    <message>
        <source>Create Report...</source>
        <translation>Créer un rapport…</translation>
    </message>
    <message>
        <source>Create a report from the currently displayed task list</source>
        <translation>Créer un rapport à partir de la liste de tâches affichée</translation>
    </message>
    <message>
        <source>Create Report</source>
        <translation>Créer un rapport</translation>
    </message>
    <message>
        <source>Export as Image...</source>
        <translation>Exporter en image…</translation>
    </message>
    <message>
        <source>Exports the currently diplayed task list or diagram to an image file</source>
        <translation>Exporte la liste de tâches ou le diagramme affiché dans un fichier image</translation>
    </message>
    <message>
        <source>Export Image</source>
        <translation>Exporter l&apos;image</translation>
    </message>
    <message>
        <source>&amp;Minimize</source>
        <translation>Réd&amp;uire</translation>
    </message>
    <message>
        <source>Minimize window to Dock</source>
        <translation>Réduire la fenêtre dans la barre des tâches</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>&amp;Task Inspector</source>
        <translation>&amp;Inspecteur de tâche</translation>
    </message>
    <message>
        <source>Display/Hide Details Input Panel for selected Tasks</source>
        <translation>Afficher ou masquer le panneau des détails des tâches sélectionnées</translation>
    </message>
    <message>
        <source>Task Details</source>
        <translation>Détails de la tâche</translation>
    </message>
    <message>
        <source>&amp;Quick Add</source>
        <translation>Ajout &amp;rapide</translation>
    </message>
    <message>
        <source>Display/Hide Quick Add Window</source>
        <translation>Afficher ou masquer la fenêtre d&apos;ajout rapide</translation>
    </message>
    <message>
        <source>Quick Add</source>
        <translation>Ajout rapide</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos de Quenmark</translation>
    </message>
    <message>
        <source>Show details about this application</source>
        <translation>Afficher des informations sur cette application</translation>
    </message>
    <message>
        <source>&amp;Re-Enable First Run</source>
        <translation>Réafficher le premier &amp;démarrage</translation>
    </message>
    <message>
        <source>Shows the First Run info and overlay again</source>
        <translation>Affiche de nouveau les informations du premier démarrage</translation>
    </message>
    <message>
        <source>&amp;Online Manuals</source>
        <translation>&amp;Manuel en ligne</translation>
    </message>
    <message>
        <source>Opens the Quenmark Online Manual in your default Web Browser</source>
        <translation>Ouvre le manuel en ligne de Quenmark dans votre navigateur web par défaut</translation>
    </message>
    <message>
        <source>&amp;Create Tutorial Entries</source>
        <translation>&amp;Créer les éléments du tutoriel</translation>
    </message>
    <message>
        <source>Creates Projects, Contexts and Tasks for the Tutorial</source>
        <translation>Crée des projets, des contextes et des tâches pour le tutoriel</translation>
    </message>
    <message>
        <source>&amp;Show Tutorial</source>
        <translation>&amp;Afficher le tutoriel</translation>
    </message>
    <message>
        <source>Short tutorials to show you the basic features of Quenmark (Web)</source>
        <translation>Courts tutoriels présentant les fonctions de base de Quenmark (Web)</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Raccourcis clavier</translation>
    </message>
    <message>
        <source>Show Quenmark Keyboard Shortcuts</source>
        <translation>Afficher les raccourcis clavier de Quenmark</translation>
    </message>
    <message>
        <source>&amp;Online Support</source>
        <translation>&amp;Assistance en ligne</translation>
    </message>
    <message>
        <source>Open a support ticket to request free assistance</source>
        <translation>Ouvrir une demande d&apos;assistance gratuite</translation>
    </message>
    <message>
        <source>&amp;Contact Us (Email)</source>
        <translation>&amp;Nous contacter (e-mail)</translation>
    </message>
    <message>
        <source>Send us an email to report problems or tell us about your ideas and feature requests for Quenmark</source>
        <translation>Envoyez-nous un e-mail pour signaler un problème ou nous faire part de vos idées et suggestions pour Quenmark</translation>
    </message>
    <message>
        <source>&amp;Recommend to Friends (Email)</source>
        <translation>&amp;Recommander à des amis (e-mail)</translation>
    </message>
    <message>
        <source>Send your friends and colleagues an email and tell them about Quenmark</source>
        <translation>Parlez de Quenmark à vos amis et collègues par e-mail</translation>
    </message>
    <message>
        <source>Quenmark for Windows</source>
        <translation>Quenmark pour Windows</translation>
    </message>
    <message>
        <source>Display more information about Quenmark for Windows in your Web Browser</source>
        <translation>Afficher plus d&apos;informations sur Quenmark pour Windows dans votre navigateur web</translation>
    </message>
    <message>
        <source>Quenmark for Mac</source>
        <translation>Quenmark pour Mac</translation>
    </message>
    <message>
        <source>Display more information about Quenmark for Mac in your Web Browser</source>
        <translation>Afficher plus d&apos;informations sur Quenmark pour Mac dans votre navigateur web</translation>
    </message>
    <message>
        <source>Quenmark for iOS</source>
        <translation>Quenmark pour iOS</translation>
    </message>
    <message>
        <source>Display more information about Quenmark for iPhone and iPad in your Web Browser</source>
        <translation>Afficher plus d&apos;informations sur Quenmark pour iPhone et iPad dans votre navigateur web</translation>
    </message>
    <message>
        <source>&amp;Check for Updates...</source>
        <translation>Rechercher des &amp;mises à jour…</translation>
    </message>
    <message>
        <source>Checks online for updates</source>
        <translation>Recherche des mises à jour en ligne</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Préférences…</translation>
    </message>
    <message>
        <source>Set Preferences for this application</source>
        <translation>Régler les préférences de cette application</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>&amp;Nouvelle fenêtre</translation>
    </message>
    <message>
        <source>Create a new Quenmark Window</source>
        <translation>Ouvrir une nouvelle fenêtre Quenmark</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Nouvelle fenêtre</translation>
    </message>
    <message>
        <source>Import Tasks from Outlook...</source>
        <translation>Importer des tâches depuis Outlook…</translation>
    </message>
    <message>
        <source>Import Tasks from Outlook Tasks</source>
        <translation>Importer des tâches depuis les tâches Outlook</translation>
    </message>
    <message>
        <source>&amp;Flag Folder</source>
        <translation>&amp;Marquer le dossier</translation>
    </message>
    <message>
        <source>Flag/Unflag the currently selected Project</source>
        <translation>Marquer le projet sélectionné ou retirer sa marque</translation>
    </message>
    <message>
        <source>&amp;Project</source>
        <translation>&amp;Projet</translation>
    </message>
    <message>
        <source>Set the Project Type to Generic Project</source>
        <translation>Définir le type du projet sur projet générique</translation>
    </message>
    <message>
        <source>&amp;Folder</source>
        <translation>&amp;Dossier</translation>
    </message>
    <message>
        <source>Set the Project Type to Generic Folder</source>
        <translation>Définir le type du projet sur dossier générique</translation>
    </message>
    <message>
        <source>&amp;Meeting</source>
        <translation>&amp;Réunion</translation>
    </message>
    <message>
        <source>Set the Project Type to Meeting</source>
        <translation>Définir le type du projet sur réunion</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>&amp;Vert</translation>
    </message>
    <message>
        <source>Set the Project status to Green</source>
        <translation>Définir le statut du projet sur vert</translation>
    </message>
    <message>
        <source>&amp;Yellow</source>
        <translation>&amp;Jaune</translation>
    </message>
    <message>
        <source>Set the Project status to Yellow</source>
        <translation>Définir le statut du projet sur jaune</translation>
    </message>
    <message>
        <source>&amp;Red</source>
        <translation>&amp;Rouge</translation>
    </message>
    <message>
        <source>Set the Project status to Red</source>
        <translation>Définir le statut du projet sur rouge</translation>
    </message>
    <message>
        <source>&amp;Active</source>
        <translation>&amp;Actif</translation>
    </message>
    <message>
        <source>Set the Project run status to Active</source>
        <translation>Définir l&apos;état d&apos;avancement du projet sur actif</translation>
    </message>
    <message>
        <source>&amp;On Hold</source>
        <translation>En a&amp;ttente</translation>
    </message>
    <message>
        <source>Set the Project run status to On Hold</source>
        <translation>Définir l&apos;état d&apos;avancement du projet sur en attente</translation>
    </message>
    <message>
        <source>&amp;Canceled</source>
        <translation>A&amp;nnulé</translation>
    </message>
    <message>
        <source>Set the Project run status to Canceled</source>
        <translation>Définir l&apos;état d&apos;avancement du projet sur annulé</translation>
    </message>
    <message>
        <source>&amp;Completed</source>
        <translation>&amp;Terminé</translation>
    </message>
    <message>
        <source>Set the Project run status to Completed</source>
        <translation>Définir l&apos;état d&apos;avancement du projet sur terminé</translation>
    </message>
    <message>
        <source>&amp;Save as Template...</source>
        <translation>Enregistrer comme &amp;modèle…</translation>
    </message>
    <message>
        <source>Export the currently selected Project as Template</source>
        <translation>Exporter le projet sélectionné comme modèle</translation>
    </message>
    <message>
        <source>&amp;Add Collection/Context</source>
        <translation>&amp;Ajouter une collection/un contexte</translation>
    </message>
    <message>
        <source>Adds a new Collection/Context to the currently selected Level</source>
        <translation>Ajoute une nouvelle collection ou un nouveau contexte au niveau sélectionné</translation>
    </message>
    <message>
        <source>&amp;Add New Sub-Collection/Sub-Context</source>
        <translation>Ajouter une &amp;sous-collection/un sous-contexte</translation>
    </message>
    <message>
        <source>Adds a new Collection/Context in the currently selected Project</source>
        <translation>Ajoute une nouvelle collection ou un nouveau contexte dans le projet sélectionné</translation>
    </message>
    <message>
        <source>&amp;Remove Project/Context</source>
        <translation>&amp;Supprimer le projet/contexte</translation>
    </message>
    <message>
        <source>Deletes the currently selected Collection/Context and all Sub-Collections/Sub-Contexts</source>
        <translation>Supprime la collection ou le contexte sélectionné avec toutes ses sous-collections ou sous-contextes</translation>
    </message>
    <message>
        <source>&amp;Add New Sub-Item</source>
        <translation>Ajouter un &amp;sous-élément</translation>
    </message>
    <message>
        <source>Adds a new Sub-Item in the currently selected Item</source>
        <translation>Ajoute un nouveau sous-élément à l&apos;élément sélectionné</translation>
    </message>
    <message>
        <source>&amp;Delete Item</source>
        <translation>&amp;Supprimer l&apos;élément</translation>
    </message>
    <message>
        <source>Deletes the currently selected Item and all Sub-Items</source>
        <translation>Supprime l&apos;élément sélectionné et tous ses sous-éléments</translation>
    </message>
    <message>
        <source>Delete Item</source>
        <translation>Supprimer l&apos;élément</translation>
    </message>
    <message>
        <source>&amp;Delete Tag from Item</source>
        <translation>&amp;Retirer l&apos;étiquette de l&apos;élément</translation>
    </message>
    <message>
        <source>Deletes the currently selected Tag from the currently selected Item</source>
        <translation>Retire l&apos;étiquette sélectionnée de l&apos;élément sélectionné</translation>
    </message>
    <message>
        <source>&amp;Rate Quenmark on Mac AppStore</source>
        <translation>&amp;Évaluer Quenmark sur le Mac App Store</translation>
    </message>
    <message>
        <source>Write a review or rate Quenmark on the Mac AppStore</source>
        <translation>Rédiger un avis ou évaluer Quenmark sur le Mac App Store</translation>
    </message>
    <message>
        <source>Share Project...</source>
        <translation>Partager le projet…</translation>
    </message>
    <message>
        <source>Share project with other users of Plomvander CLOUD4</source>
        <translation>Partager le projet avec d&apos;autres utilisateurs de Plomvander CLOUD4</translation>
    </message>
    <message>
        <source>&amp;Inbox</source>
        <translation>&amp;Boîte de réception</translation>
    </message>
    <message>
        <source>Show Inbox in Quenmark window</source>
        <translation>Afficher la boîte de réception dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Review Next Steps</source>
        <translation>Revoir les &amp;prochaines étapes</translation>
    </message>
    <message>
        <source>Show Review Next Steps in Quenmark window</source>
        <translation>Afficher la revue des prochaines étapes dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Review Next Steps for Today</source>
        <translation>Revoir les prochaines étapes d&apos;aujour&amp;d&apos;hui</translation>
    </message>
    <message>
        <source>Show Today in Review Next Steps view in Quenmark window</source>
        <translation>Afficher aujourd&apos;hui dans la revue des prochaines étapes de la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Project Dashboard</source>
        <translation>&amp;Tableau de bord du projet</translation>
    </message>
    <message>
        <source>Show Project Dashboard in Quenmark window</source>
        <translation>Afficher le tableau de bord du projet dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Review by Duration</source>
        <translation>Revoir par &amp;durée</translation>
    </message>
    <message>
        <source>Show Review by Duration in Quenmark window</source>
        <translation>Afficher la revue par durée dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Review Flagged</source>
        <translation>Revoir les éléments &amp;marqués</translation>
    </message>
    <message>
        <source>Show Review Flagged in Quenmark window</source>
        <translation>Afficher la revue des éléments marqués dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Review Everything</source>
        <translation>&amp;Tout revoir</translation>
    </message>
    <message>
        <source>Show Review Everything in Quenmark window</source>
        <translation>Afficher la revue complète dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Review by Priority</source>
        <translation>Revoir par p&amp;riorité</translation>
    </message>
    <message>
        <source>Show Review by Priority in Quenmark window</source>
        <translation>Afficher la revue par priorité dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Review Repeating</source>
        <translation>Revoir les éléments ré&amp;currents</translation>
    </message>
    <message>
        <source>Show Review Repeating in Quenmark window</source>
        <translation>Afficher la revue des éléments récurrents dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Projects</source>
        <translation>Pro&amp;jets</translation>
    </message>
    <message>
        <source>Show Projects in Quenmark window</source>
        <translation>Afficher les projets dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Contexts</source>
        <translation>&amp;Contextes</translation>
    </message>
    <message>
        <source>Show Contexts in Quenmark window</source>
        <translation>Afficher les contextes dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>Show Completed in Quenmark window</source>
        <translation>Afficher les éléments terminés dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>&amp;Trash</source>
        <translation>C&amp;orbeille</translation>
    </message>
    <message>
        <source>Show Trash in Quenmark window</source>
        <translation>Afficher la corbeille dans la fenêtre Quenmark</translation>
    </message>
    <message>
        <source>Show On Hold</source>
        <translation>Afficher les projets en attente</translation>
    </message>
    <message>
        <source>Show/Hide paused Projects in the Library</source>
        <translation>Afficher ou masquer les projets en pause dans la bibliothèque</translation>
    </message>
    <message>
        <source>Show Cancelled</source>
        <translation>Afficher les projets annulés</translation>
    </message>
    <message>
        <source>Show/Hide canceled Projects in the Library</source>
        <translation>Afficher ou masquer les projets annulés dans la bibliothèque</translation>
    </message>
    <message>
        <source>Show Completed</source>
        <translation>Afficher les projets terminés</translation>
    </message>
    <message>
        <source>Show/Hide completed Projects in the Library</source>
        <translation>Afficher ou masquer les projets terminés dans la bibliothèque</translation>
    </message>
    <message>
        <source>Expand &amp;All Projects</source>
        <translation>Développer &amp;tous les projets</translation>
    </message>
    <message>
        <source>Show all Projects and Subprojects in the Library</source>
        <translation>Afficher tous les projets et sous-projets dans la bibliothèque</translation>
    </message>
    <message>
        <source>&amp;Expand Active</source>
        <translation>Développer les projets &amp;actifs</translation>
    </message>
    <message>
        <source>Expand only Active Projects and Subprojects in the Library</source>
        <translation>Développer uniquement les projets et sous-projets actifs dans la bibliothèque</translation>
    </message>
    <message>
        <source>&amp;Collapse Subprojects</source>
        <translation>&amp;Réduire les sous-projets</translation>
    </message>
    <message>
        <source>Show only the Top Level Projects. Subprojects are Collapsed</source>
        <translation>Afficher uniquement les projets de niveau supérieur. Les sous-projets sont réduits</translation>
    </message>
    <message>
        <source>Expand &amp;All Contexts</source>
        <translation>Développer &amp;tous les contextes</translation>
    </message>
    <message>
        <source>Show all Contexts and Subcontexts in the Library</source>
        <translation>Afficher tous les contextes et sous-contextes dans la bibliothèque</translation>
    </message>
    <message>
        <source>&amp;Collapse Subcontexts</source>
        <translation>&amp;Réduire les sous-contextes</translation>
    </message>
    <message>
        <source>Show only the Top Level Contexts. Subcontexts are Collapsed</source>
        <translation>Afficher uniquement les contextes de niveau supérieur. Les sous-contextes sont réduits</translation>
    </message>
    <message>
        <source>&amp;AID Filter Off</source>
        <translation>Filtre AID &amp;désactivé</translation>
    </message>
    <message>
        <source>Turn off AID Filter in current list</source>
        <translation>Désactiver le filtre AID dans la liste actuelle</translation>
    </message>
    <message>
        <source>&amp;Intelligent Action Filter</source>
        <translation>Filtre d&apos;actions &amp;intelligent</translation>
    </message>
    <message>
        <source>Show only tasks marked as Actions with start date in the past</source>
        <translation>Afficher uniquement les tâches de type action dont la date de début est passée</translation>
    </message>
    <message>
        <source>&amp;Actions only</source>
        <translation>&amp;Actions uniquement</translation>
    </message>
    <message>
        <source>Show only tasks marked as Actions in current list</source>
        <translation>Afficher uniquement les tâches de type action dans la liste actuelle</translation>
    </message>
    <message>
        <source>&amp;Information only</source>
        <translation>&amp;Informations uniquement</translation>
    </message>
    <message>
        <source>Show only tasks marked as Information in current list</source>
        <translation>Afficher uniquement les tâches de type information dans la liste actuelle</translation>
    </message>
    <message>
        <source>&amp;Decisions only</source>
        <translation>&amp;Décisions uniquement</translation>
    </message>
    <message>
        <source>Show only tasks marked as Decision in current list</source>
        <translation>Afficher uniquement les tâches de type décision dans la liste actuelle</translation>
    </message>
    <message>
        <source>&amp;Urgent/Important</source>
        <translation>&amp;Urgent/Important</translation>
    </message>
    <message>
        <source>Order item list by Flagged, Priority, Date</source>
        <translation>Trier la liste par marque, priorité et date</translation>
    </message>
    <message>
        <source>&amp;Priority</source>
        <translation>&amp;Priorité</translation>
    </message>
    <message>
        <source>Order item list by Priority, Date</source>
        <translation>Trier la liste par priorité et date</translation>
    </message>
    <message>
        <source>&amp;Most Recent</source>
        <translation>Les plus &amp;récents</translation>
    </message>
    <message>
        <source>Newest entries first</source>
        <translation>Les éléments les plus récents en premier</translation>
    </message>
    <message>
        <source>&amp;Due Next</source>
        <translation>Prochaines &amp;échéances</translation>
    </message>
    <message>
        <source>Order by Due Date descending</source>
        <translation>Trier par date d&apos;échéance décroissante</translation>
    </message>
    <message>
        <source>&amp;Alphabet</source>
        <translation>&amp;Alphabétique</translation>
    </message>
    <message>
        <source>Order by Alphabet ascending (A-Z)</source>
        <translation>Trier par ordre alphabétique croissant (A–Z)</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Manuel</translation>
    </message>
    <message>
        <source>Order manually</source>
        <translation>Trier manuellement</translation>
    </message>
    <message>
        <source>&amp;Reload and Sort</source>
        <translation>&amp;Recharger et trier</translation>
    </message>
    <message>
        <source>Reloads and all projects, contexts and items in current list and re-applies sorting</source>
        <translation>Recharge tous les projets, contextes et éléments de la liste actuelle et applique de nouveau le tri</translation>
    </message>
    <message>
        <source>&amp;Show Completed</source>
        <translation>Afficher les éléments &amp;terminés</translation>
    </message>
    <message>
        <source>Shows completed items in current list</source>
        <translation>Affiche les éléments terminés dans la liste actuelle</translation>
    </message>
    <message>
        <source>&amp;Show Structure</source>
        <translation>Afficher la &amp;structure</translation>
    </message>
    <message>
        <source>Shows subtasks as structure (indented)</source>
        <translation>Affiche les sous-tâches en structure (en retrait)</translation>
    </message>
    <message>
        <source>In-Place Sub&amp;projects</source>
        <translation>Inclure les sous-&amp;projets</translation>
    </message>
    <message>
        <source>Include tasks from subprojects in the current task list</source>
        <translation>Inclure les tâches des sous-projets dans la liste de tâches actuelle</translation>
    </message>
    <message>
        <source>In-Place &amp;Subcontexts</source>
        <translation>Inclure les sous-&amp;contextes</translation>
    </message>
    <message>
        <source>Include tasks from subcontexts in the current task list</source>
        <translation>Inclure les tâches des sous-contextes dans la liste de tâches actuelle</translation>
    </message>
    <message>
        <source>&amp;Enter Full Screen...</source>
        <translation>&amp;Plein écran…</translation>
    </message>
    <message>
        <source>Show Quenmark in Full Screen Mode</source>
        <translation>Afficher Quenmark en mode plein écran</translation>
    </message>
    <message>
        <source>Export as CSV...</source>
        <translation>Exporter en CSV…</translation>
    </message>
    <message>
        <source>Exports the currently displayed task list to a CSV file</source>
        <translation>Exporte la liste de tâches affichée dans un fichier CSV</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Exporter en CSV</translation>
    </message>
    <message>
        <source>Show/Hide &amp;Library</source>
        <translation>Afficher/masquer la &amp;bibliothèque</translation>
    </message>
    <message>
        <source>Show or hide the Library of projects and contexts</source>
        <translation>Afficher ou masquer la bibliothèque des projets et contextes</translation>
    </message>
    <message>
        <source>&amp;Rename Task</source>
        <translation>&amp;Renommer la tâche</translation>
    </message>
    <message>
        <source>Edit the title of the selected task in place</source>
        <translation>Modifier sur place le titre de la tâche sélectionnée</translation>
    </message>
    <message>
        <source>Quenmark Manual</source>
        <translation>Manuel de Quenmark</translation>
    </message>
    <message>
        <source>Quenmark: Deliberate Behaviours</source>
        <translation>Quenmark : comportements voulus</translation>
    </message>
    <message>
        <source>The page cannot be shown</source>
        <translation>La page ne peut pas être affichée</translation>
    </message>
    <message>
        <source>It could not be written to the cache folder: %1</source>
        <translation>Elle n’a pas pu être écrite dans le dossier de cache : %1</translation>
    </message>
</context>
<context>
    <name>MapExtButtonFilterBar</name>
    <message>
        <source>Hide Calendar</source>
        <translation>Masquer le calendrier</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Showing the tasks of %1. Choose a button above to go back to a span.</source>
        <translation>Tâches du %1. Choisissez un bouton ci-dessus pour revenir à une période.</translation>
    </message>
    <message>
        <source>Pick a day to show its tasks.</source>
        <translation>Choisissez un jour pour afficher ses tâches.</translation>
    </message>
</context>
<context>
    <name>MapExtButtonFilterBarItemView</name>
    <message>
        <source>%1 in this list, %2 starting, %3 due</source>
        <translation>%1 dans cette liste, %2 commencent, %3 à échéance</translation>
    </message>
    <message>
        <source>%1 open tasks</source>
        <translation>%1 tâches ouvertes</translation>
    </message>
    <message>
        <source>Tasks in this list: %1</source>
        <translation>Tâches dans cette liste : %1</translation>
    </message>
    <message>
        <source>Starting in this span: %1</source>
        <translation>Commencent dans cette période : %1</translation>
    </message>
    <message>
        <source>Due in this span: %1</source>
        <translation>À échéance dans cette période : %1</translation>
    </message>
</context>
<context>
    <name>MapExtContainer</name>
    <message>
        <source>No tasks in this list.</source>
        <translation>Aucune tâche dans cette liste.</translation>
    </message>
    <message>
        <source>Dashboard Settings</source>
        <translation>Réglages du tableau de bord</translation>
    </message>
    <message>
        <source>Dashboard Actions</source>
        <translation>Actions du tableau de bord</translation>
    </message>
    <message>
        <source>Task Style</source>
        <translation>Style des tâches</translation>
    </message>
    <message>
        <source>Task Kinds</source>
        <translation>Types de tâches</translation>
    </message>
    <message>
        <source>Share Project</source>
        <translation>Partager le projet</translation>
    </message>
</context>
<context>
    <name>MapExtContextSettingsInspector</name>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Société</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Équipe</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Rue</translation>
    </message>
    <message>
        <source>ZIP</source>
        <translation>Code postal</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ville</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Pays</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Context Name</source>
        <translation>Nom du contexte</translation>
    </message>
    <message>
        <source>Parent:</source>
        <translation>Parent :</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Flagged:</source>
        <translation>Marqué :</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Type :</translation>
    </message>
    <message>
        <source>Generic</source>
        <translation>Générique</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Personnes</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Lieu</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>État :</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>Couleur :</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Note :</translation>
    </message>
    <message>
        <source>No note</source>
        <translation>Aucune note</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Créé :</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Modifié :</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Move under another context</source>
        <translation>Déplacer sous un autre contexte</translation>
    </message>
    <message>
        <source>MOVE UNDER</source>
        <translation>DÉPLACER SOUS</translation>
    </message>
</context>
<context>
    <name>MapExtDashboardSettingsInspector</name>
    <message>
        <source>Weekly Statistics</source>
        <translation>Statistiques hebdomadaires</translation>
    </message>
    <message>
        <source>Daily Statistics</source>
        <translation>Statistiques quotidiennes</translation>
    </message>
    <message>
        <source>Last Year</source>
        <translation>Année dernière</translation>
    </message>
    <message>
        <source>Current Year</source>
        <translation>Année en cours</translation>
    </message>
    <message>
        <source>Current Quarter</source>
        <translation>Trimestre en cours</translation>
    </message>
    <message>
        <source>Current Month</source>
        <translation>Mois en cours</translation>
    </message>
    <message>
        <source>Current Week</source>
        <translation>Semaine en cours</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Boîte de réception</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>Cette semaine</translation>
    </message>
    <message>
        <source>Urgent and Important</source>
        <translation>Urgent et important</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Urgent</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>Someday</source>
        <translation>Un jour</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Dashboard Settings</source>
        <translation>Réglages du tableau de bord</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Panels</source>
        <translation>Panneaux</translation>
    </message>
    <message>
        <source>Tasks in a Panel</source>
        <translation>Tâches par panneau</translation>
    </message>
    <message>
        <source>4 Items</source>
        <translation>4 éléments</translation>
    </message>
    <message>
        <source>6 Items</source>
        <translation>6 éléments</translation>
    </message>
    <message>
        <source>8 Items</source>
        <translation>8 éléments</translation>
    </message>
</context>
<context>
    <name>MapExtInspector</name>
    <message numerus="yes">
        <source>%n Tasks selected</source>
        <translation>
            <numerusform>%n tâches sélectionnées</numerusform>
            <numerusform>%n tâches sélectionnées</numerusform>
        </translation>
    </message>
    <message>
        <source>No Task selected</source>
        <translation>Aucune tâche sélectionnée</translation>
    </message>
    <message>
        <source>Task Options</source>
        <translation>Options de la tâche</translation>
    </message>
    <message>
        <source>CONTEXTS</source>
        <translation>CONTEXTES</translation>
    </message>
    <message>
        <source>SUBTASKS</source>
        <translation>SOUS-TÂCHES</translation>
    </message>
    <message>
        <source>PROGRESS</source>
        <translation>AVANCEMENT</translation>
    </message>
    <message>
        <source>No progress reports</source>
        <translation>Aucun rapport d&apos;avancement</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Item deleted.</source>
        <translation>Élément supprimé.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Completed %1</source>
        <translation>Terminé %1</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Boîte de réception</translation>
    </message>
    <message>
        <source>Move to another project</source>
        <translation>Déplacer vers un autre projet</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Urgent</translation>
    </message>
    <message>
        <source>DATES</source>
        <translation>DATES</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>YYYY-MM-DD HH:MM</source>
        <translation>AAAA-MM-JJ HH:MM</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Semaine prochaine</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Répétition</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Quotidien</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Hebdomadaire</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Mensuel</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Annuel</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>PROPERTIES</source>
        <translation>PROPRIÉTÉS</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Décision</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>Protection</source>
        <translation>Protection</translation>
    </message>
    <message>
        <source>L0: Unclassified</source>
        <translation>L0 : Non classifié</translation>
    </message>
    <message>
        <source>L1: Controlled Unclassified</source>
        <translation>L1 : Non classifié contrôlé</translation>
    </message>
    <message>
        <source>L2: Restricted</source>
        <translation>L2 : Restreint</translation>
    </message>
    <message>
        <source>L3: Confidential</source>
        <translation>L3 : Confidentiel</translation>
    </message>
    <message>
        <source>L4: Secret</source>
        <translation>L4 : Secret</translation>
    </message>
    <message>
        <source>L5: Top Secret</source>
        <translation>L5 : Très secret</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Responsible</source>
        <translation>Responsable</translation>
    </message>
    <message>
        <source>Accountable</source>
        <translation>Approbateur</translation>
    </message>
    <message>
        <source>Consulted</source>
        <translation>Consulté</translation>
    </message>
    <message>
        <source>Informed</source>
        <translation>Informé</translation>
    </message>
    <message>
        <source>NOTE</source>
        <translation>NOTE</translation>
    </message>
    <message>
        <source>Add a note...</source>
        <translation>Ajouter une note...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Add Progress</source>
        <translation>Ajouter une progression</translation>
    </message>
    <message>
        <source>What was done?</source>
        <translation>Qu’est-ce qui a été fait ?</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Days, hours and minutes</source>
        <translation>Jours, heures et minutes</translation>
    </message>
    <message>
        <source>KANBAN LIST</source>
        <translation>LISTE KANBAN</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
    <message>
        <source>Move to another kanban list</source>
        <translation>Déplacer vers une autre liste kanban</translation>
    </message>
    <message>
        <source>Send Task by Email</source>
        <translation>Envoyer la tâche par e-mail</translation>
    </message>
</context>
<context>
    <name>TaskPanelContexts</name>
    <message>
        <source>CONTEXTS</source>
        <translation>CONTEXTES</translation>
    </message>
</context>
<context>
    <name>TaskPanelDates</name>
    <message>
        <source>DATES</source>
        <translation>DATES</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>YYYY-MM-DD HH:MM</source>
        <translation>AAAA-MM-JJ HH:MM</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Semaine prochaine</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
</context>
<context>
    <name>TaskPanelKanban</name>
    <message>
        <source>KANBAN LIST</source>
        <translation>LISTE KANBAN</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
    <message>
        <source>Move to another kanban list</source>
        <translation>Déplacer vers une autre liste kanban</translation>
    </message>
</context>
<context>
    <name>TaskPanelNote</name>
    <message>
        <source>NOTE</source>
        <translation>NOTE</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Add a note...</source>
        <translation>Ajouter une note...</translation>
    </message>
</context>
<context>
    <name>TaskPanelProgressHistory</name>
    <message>
        <source>PROGRESS</source>
        <translation>AVANCEMENT</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Add Progress</source>
        <translation>Ajouter une progression</translation>
    </message>
    <message>
        <source>What was done?</source>
        <translation>Qu’est-ce qui a été fait ?</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>No progress reports</source>
        <translation>Aucun rapport d&apos;avancement</translation>
    </message>
</context>
<context>
    <name>TaskPanelProjectRow</name>
    <message>
        <source>Inbox</source>
        <translation>Boîte de réception</translation>
    </message>
    <message>
        <source>Move to another project</source>
        <translation>Déplacer vers un autre projet</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Urgent</translation>
    </message>
</context>
<context>
    <name>TaskPanelProperties</name>
    <message>
        <source>PROPERTIES</source>
        <translation>PROPRIÉTÉS</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Décision</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>L0: Unclassified</source>
        <translation>L0 : Non classifié</translation>
    </message>
    <message>
        <source>L1: Controlled Unclassified</source>
        <translation>L1 : Non classifié contrôlé</translation>
    </message>
    <message>
        <source>L2: Restricted</source>
        <translation>L2 : Restreint</translation>
    </message>
    <message>
        <source>L3: Confidential</source>
        <translation>L3 : Confidentiel</translation>
    </message>
    <message>
        <source>L4: Secret</source>
        <translation>L4 : Secret</translation>
    </message>
    <message>
        <source>L5: Top Secret</source>
        <translation>L5 : Très secret</translation>
    </message>
</context>
<context>
    <name>TaskPanelRepeatDuration</name>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Quotidien</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Hebdomadaire</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Mensuel</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Annuel</translation>
    </message>
    <message>
        <source>Days, hours and minutes</source>
        <translation>Jours, heures et minutes</translation>
    </message>
</context>
<context>
    <name>TaskPanelSubtasks</name>
    <message>
        <source>SUBTASKS</source>
        <translation>SOUS-TÂCHES</translation>
    </message>
</context>
<context>
    <name>TaskPanelTitleRow</name>
    <message>
        <source>Item deleted.</source>
        <translation>Élément supprimé.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Completed %1</source>
        <translation>Terminé %1</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Task Options</source>
        <translation>Options de la tâche</translation>
    </message>
    <message>
        <source>Send Task by Email</source>
        <translation>Envoyer la tâche par e-mail</translation>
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
        <translation>par %1</translation>
    </message>
</context>
<context>
    <name>MapExtProjectSettingsInspector</name>
    <message>
        <source>Project Title</source>
        <translation>Titre du projet</translation>
    </message>
    <message>
        <source>Parent:</source>
        <translation>Parent :</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Flagged:</source>
        <translation>Marqué :</translation>
    </message>
    <message>
        <source>Run Status:</source>
        <translation>État d&apos;exécution :</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Actif</translation>
    </message>
    <message>
        <source>On Hold</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>État :</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Type :</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>Couleur :</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Note :</translation>
    </message>
    <message>
        <source>No note</source>
        <translation>Aucune note</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Review:</source>
        <translation>Revue :</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Début :</translation>
    </message>
    <message>
        <source>yyyy-mm-dd</source>
        <translation>aaaa-mm-jj</translation>
    </message>
    <message>
        <source>Due:</source>
        <translation>Échéance :</translation>
    </message>
    <message>
        <source>Dashboard:</source>
        <translation>Tableau de bord :</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Default View:</source>
        <translation>Vue par défaut :</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Mémoriser</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Mind Map</source>
        <translation>Carte mentale</translation>
    </message>
    <message>
        <source>Work Breakdown</source>
        <translation>Organigramme des tâches</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>Kanban</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>Matrice</translation>
    </message>
    <message>
        <source>Gantt</source>
        <translation>Gantt</translation>
    </message>
    <message>
        <source>PARTICIPANTS</source>
        <translation>PARTICIPANTS</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Propriétaire :</translation>
    </message>
    <message>
        <source>Board:</source>
        <translation>Tableau :</translation>
    </message>
    <message>
        <source>Manager:</source>
        <translation>Responsable hiérarchique :</translation>
    </message>
    <message>
        <source>Team:</source>
        <translation>Équipe :</translation>
    </message>
    <message>
        <source>DEFAULTS</source>
        <translation>PAR DÉFAUT</translation>
    </message>
    <message>
        <source>Defaults:</source>
        <translation>Par défaut :</translation>
    </message>
    <message>
        <source>Inherit</source>
        <translation>Hériter</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Valeurs</translation>
    </message>
    <message>
        <source>Priority:</source>
        <translation>Priorité :</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type :</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Décision</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Contexte</translation>
    </message>
    <message>
        <source>Responsible:</source>
        <translation>Responsable :</translation>
    </message>
    <message>
        <source>Accountable:</source>
        <translation>Approbateur :</translation>
    </message>
    <message>
        <source>Consulted:</source>
        <translation>Consulté :</translation>
    </message>
    <message>
        <source>Informed:</source>
        <translation>Informé :</translation>
    </message>
    <message>
        <source>HISTORY</source>
        <translation>HISTORIQUE</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Créé :</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Modifié :</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Choose a day</source>
        <translation>Choisir un jour</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Move under another folder or project</source>
        <translation>Déplacer sous un autre dossier ou projet</translation>
    </message>
    <message>
        <source>MOVE UNDER</source>
        <translation>DÉPLACER SOUS</translation>
    </message>
    <message>
        <source>OWNER</source>
        <translation>PROPRIÉTAIRE</translation>
    </message>
    <message>
        <source>BOARD</source>
        <translation>COMITÉ</translation>
    </message>
    <message>
        <source>MANAGER</source>
        <translation>RESPONSABLE DE PROJET</translation>
    </message>
    <message>
        <source>TEAM</source>
        <translation>ÉQUIPE</translation>
    </message>
    <message>
        <source>DEFAULT CONTEXT</source>
        <translation>CONTEXTE PAR DÉFAUT</translation>
    </message>
    <message>
        <source>RESPONSIBLE</source>
        <translation>RÉALISATEUR</translation>
    </message>
    <message>
        <source>ACCOUNTABLE</source>
        <translation>APPROBATEUR</translation>
    </message>
    <message>
        <source>CONSULTED</source>
        <translation>CONSULTÉ</translation>
    </message>
    <message>
        <source>INFORMED</source>
        <translation>INFORMÉ</translation>
    </message>
</context>
<context>
    <name>MapExtScopeBar</name>
    <message>
        <source>Show or hide the library</source>
        <translation>Afficher ou masquer la bibliothèque</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projets</translation>
    </message>
    <message>
        <source>Contexts</source>
        <translation>Contextes</translation>
    </message>
    <message>
        <source>All contexts of the list</source>
        <translation>Tous les contextes de la liste</translation>
    </message>
    <message>
        <source>All projects of the list</source>
        <translation>Tous les projets de la liste</translation>
    </message>
</context>
<context>
    <name>MapExtSearchFieldInput</name>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
</context>
<context>
    <name>MapExtTopBar</name>
    <message>
        <source>Context</source>
        <translation>Contexte</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Tableau de bord</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Revue</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Back (%1)</source>
        <translation>Retour (%1)</translation>
    </message>
    <message>
        <source>Forward (%1)</source>
        <translation>Suivant (%1)</translation>
    </message>
    <message>
        <source>Shared with %1 members</source>
        <translation>Partagé avec %1 membres</translation>
    </message>
    <message>
        <source>Shared with 1 member</source>
        <translation>Partagé avec 1 membre</translation>
    </message>
    <message>
        <source>Shared</source>
        <translation>Partagé</translation>
    </message>
    <message>
        <source>Shared with you: Manager</source>
        <translation>Partagé avec vous : gestionnaire</translation>
    </message>
    <message>
        <source>Shared with you</source>
        <translation>Partagé avec vous</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>Lecture seule</translation>
    </message>
    <message>
        <source>My Day</source>
        <translation>Ma journée</translation>
    </message>
    <message>
        <source>Show or hide My Day: today&apos;s tasks and events</source>
        <translation>Afficher ou masquer Ma journée : tâches et événements du jour</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvert</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Drapeau</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Urgent</translation>
    </message>
    <message>
        <source>Urgent&amp;Important</source>
        <translation>Urgent&amp;Important</translation>
    </message>
    <message>
        <source>Review Date</source>
        <translation>Date de revue</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Date Set</source>
        <translation>Date définie</translation>
    </message>
    <message>
        <source>No Date</source>
        <translation>Sans date</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limite</translation>
    </message>
    <message>
        <source>Update Search</source>
        <translation>Actualiser la recherche</translation>
    </message>
</context>
<context>
    <name>MapHelpOverlay</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>MatrixFrame</name>
    <message>
        <source>Neither Urgent nor Important</source>
        <translation>Ni urgent ni important</translation>
    </message>
    <message>
        <source>No tasks</source>
        <translation>Aucune tâche</translation>
    </message>
</context>
<context>
    <name>MenuGridView</name>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projets</translation>
    </message>
    <message>
        <source>Contexts</source>
        <translation>Contextes</translation>
    </message>
    <message>
        <source>Search Contexts</source>
        <translation>Rechercher des contextes</translation>
    </message>
    <message>
        <source>Search Projects</source>
        <translation>Rechercher des projets</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Delete Context</source>
        <translation>Supprimer le contexte</translation>
    </message>
    <message>
        <source>Delete Project</source>
        <translation>Supprimer le projet</translation>
    </message>
    <message>
        <source>New Context</source>
        <translation>Nouveau contexte</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Expand All</source>
        <translation>Tout développer</translation>
    </message>
    <message>
        <source>Expand Active</source>
        <translation>Développer les actifs</translation>
    </message>
    <message>
        <source>Collapse All</source>
        <translation>Tout réduire</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Show in Quick Access</source>
        <translation>Afficher dans l’accès rapide</translation>
    </message>
    <message>
        <source>Receiving changes...</source>
        <translation>Réception des modifications…</translation>
    </message>
    <message>
        <source>Checking for changes...</source>
        <translation>Recherche de modifications…</translation>
    </message>
    <message>
        <source>Cloud: %1 to send, %2 to receive</source>
        <translation>Cloud : %1 à envoyer, %2 à recevoir</translation>
    </message>
    <message>
        <source>Rate </source>
        <translation>Évaluer </translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Pas maintenant</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Tri</translation>
    </message>
    <message>
        <source>Shared by me</source>
        <translation>Partagé par moi</translation>
    </message>
</context>
<context>
    <name>ModernSettingsDialog</name>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothèque</translation>
    </message>
    <message>
        <source>Task View</source>
        <translation>Vue des tâches</translation>
    </message>
    <message>
        <source>Integration</source>
        <translation>Intégration</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Revue</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Stockage</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
</context>
<context>
    <name>MyDayIntroOverlay</name>
    <message>
        <source>Know what to do next</source>
        <translation>Sachez quoi faire ensuite</translation>
    </message>
    <message>
        <source>My Day shows the tasks of today, the inbox and the overdue tasks beside your calendar.</source>
        <translation>Ma journée affiche les tâches du jour, la boîte de réception et les tâches en retard à côté de votre calendrier.</translation>
    </message>
    <message>
        <source>Add tasks on the go</source>
        <translation>Ajoutez des tâches en chemin</translation>
    </message>
    <message>
        <source>Type a task into the field at the top: on the Today tab it gets the next free time slot of the day.</source>
        <translation>Saisissez une tâche dans le champ du haut : dans l&apos;onglet Aujourd&apos;hui, elle reçoit le prochain créneau libre de la journée.</translation>
    </message>
    <message>
        <source>Drop any task on another task to make it a subtask</source>
        <translation>Déposez une tâche sur une autre pour en faire une sous-tâche</translation>
    </message>
    <message>
        <source>Drop links and files on a tab to make tasks of them, and drag calendar events onto your lists.</source>
        <translation>Déposez des liens et des fichiers sur un onglet pour en faire des tâches, et glissez des événements du calendrier sur vos listes.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>PickerAttachments</name>
    <message>
        <source>Attachments</source>
        <translation>Pièces jointes</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Tout enregistrer</translation>
    </message>
    <message>
        <source>Add Attachment</source>
        <translation>Ajouter une pièce jointe</translation>
    </message>
    <message>
        <source>No attachments</source>
        <translation>Aucune pièce jointe</translation>
    </message>
</context>
<context>
    <name>PickerAuthorize</name>
    <message>
        <source>L0: Unclassified</source>
        <translation>L0 : Non classifié</translation>
    </message>
    <message>
        <source>L1: Controlled Unclassified</source>
        <translation>L1 : Non classifié contrôlé</translation>
    </message>
    <message>
        <source>L2: Restricted</source>
        <translation>L2 : Restreint</translation>
    </message>
    <message>
        <source>L3: Confidential</source>
        <translation>L3 : Confidentiel</translation>
    </message>
    <message>
        <source>L4: Secret</source>
        <translation>L4 : Secret</translation>
    </message>
    <message>
        <source>L5: Top Secret</source>
        <translation>L5 : Très secret</translation>
    </message>
    <message>
        <source>L99: Universal</source>
        <translation>L99 : Universel</translation>
    </message>
    <message>
        <source>Access Level</source>
        <translation>Niveau d&apos;accès</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>AUTHORIZE</source>
        <translation>AUTORISER</translation>
    </message>
    <message>
        <source>DE-AUTHORIZE</source>
        <translation>RETIRER L&apos;AUTORISATION</translation>
    </message>
    <message>
        <source>The lock hides protected items on this screen; it does not encrypt the database file.</source>
        <translation>Le verrou masque les éléments protégés à l&apos;écran ; il ne chiffre pas le fichier de la base de données.</translation>
    </message>
</context>
<context>
    <name>PickerBackgroundImage</name>
    <message>
        <source>Background Image</source>
        <translation>Image d’arrière-plan</translation>
    </message>
</context>
<context>
    <name>PickerCalendarDate</name>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
</context>
<context>
    <name>PickerCloudLogin</name>
    <message>
        <source>Cloud Account</source>
        <translation>Compte cloud</translation>
    </message>
    <message>
        <source>Log In to the Cloud</source>
        <translation>Se connecter au cloud</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Encrypted connection (SSL)</source>
        <translation>Connexion chiffrée (SSL)</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Signing in to a cloud server is not available in this version.</source>
        <translation>La connexion à un serveur cloud n&apos;est pas disponible dans cette version.</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Receiving changes...</source>
        <translation>Réception des modifications…</translation>
    </message>
    <message>
        <source>Checking for changes...</source>
        <translation>Recherche de modifications…</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Restart Sync</source>
        <translation>Relancer la synchronisation</translation>
    </message>
    <message>
        <source>No Issues</source>
        <translation>Aucun problème</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation>Surveillance</translation>
    </message>
    <message>
        <source>Incident</source>
        <translation>Incident</translation>
    </message>
    <message>
        <source>Outage</source>
        <translation>Panne</translation>
    </message>
    <message>
        <source>Create a Cloud Account</source>
        <translation>Créer un compte cloud</translation>
    </message>
    <message>
        <source>Encrypt connection</source>
        <translation>Chiffrer la connexion</translation>
    </message>
    <message>
        <source>Without encryption your password and login token travel in the clear.</source>
        <translation>Sans chiffrement, votre mot de passe et votre jeton de connexion circulent en clair.</translation>
    </message>
    <message>
        <source>Back to Log In</source>
        <translation>Retour à la connexion</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>S’inscrire</translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation>Créer le compte</translation>
    </message>
    <message>
        <source>Last sync problem: %1</source>
        <translation>Dernier problème de synchronisation : %1</translation>
    </message>
    <message>
        <source>Invitations</source>
        <translation>Invitations</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Activité</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>No Invitations</source>
        <translation>Aucune invitation</translation>
    </message>
    <message>
        <source>No Activity</source>
        <translation>Aucune activité</translation>
    </message>
    <message>
        <source>No Status available</source>
        <translation>Aucun état disponible</translation>
    </message>
    <message>
        <source>Task by Mail: %1</source>
        <translation>Task by Mail : %1</translation>
    </message>
    <message>
        <source>Task by Mail: not retrieved</source>
        <translation>Task by Mail : non récupérée</translation>
    </message>
    <message>
        <source>Retrieve</source>
        <translation>Récupérer</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Se déconnecter</translation>
    </message>
</context>
<context>
    <name>PickerCloudShare</name>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>This list cannot be shared. Choose one of your own projects to share it.</source>
        <translation>Cette liste ne peut pas être partagée. Choisissez l&apos;un de vos propres projets pour le partager.</translation>
    </message>
    <message>
        <source>Log in to the cloud to share projects with others.</source>
        <translation>Connectez-vous au cloud pour partager des projets avec d&apos;autres personnes.</translation>
    </message>
    <message>
        <source>Log In...</source>
        <translation>Se connecter…</translation>
    </message>
    <message>
        <source>Not shared with anyone yet.</source>
        <translation>Pas encore partagé.</translation>
    </message>
    <message>
        <source>Enter the e-mail address of the person to invite.</source>
        <translation>Saisissez l’adresse e-mail de la personne à inviter.</translation>
    </message>
    <message>
        <source>Already invited.</source>
        <translation>Déjà invité.</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Inviter</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Team Member</source>
        <translation>Membre de l’équipe</translation>
    </message>
    <message>
        <source>Project Manager</source>
        <translation>Chef de projet</translation>
    </message>
</context>
<context>
    <name>PickerColorCode</name>
    <message>
        <source>Background Color</source>
        <translation>Couleur d’arrière-plan</translation>
    </message>
</context>
<context>
    <name>PickerContextInline</name>
    <message>
        <source>Context</source>
        <translation>Contexte</translation>
    </message>
    <message>
        <source>Plain context</source>
        <translation>Contexte simple</translation>
    </message>
    <message>
        <source>Responsible</source>
        <translation>Responsable</translation>
    </message>
    <message>
        <source>Accountable</source>
        <translation>Approbateur</translation>
    </message>
    <message>
        <source>Consulted</source>
        <translation>Consulté</translation>
    </message>
    <message>
        <source>Informed</source>
        <translation>Informé</translation>
    </message>
    <message>
        <source>Search or create...</source>
        <translation>Rechercher ou créer…</translation>
    </message>
    <message>
        <source>No context available</source>
        <translation>Aucun contexte disponible</translation>
    </message>
    <message>
        <source>A context cannot move into its own subtree.</source>
        <translation>Un contexte ne peut pas être déplacé dans sa propre arborescence.</translation>
    </message>
    <message>
        <source>The context could not be moved.</source>
        <translation>Le contexte n'a pas pu être déplacé.</translation>
    </message>
</context>
<context>
    <name>PickerDefaultThemesSelectionGrid</name>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Développé</translation>
    </message>
</context>
<context>
    <name>PickerDurationInline</name>
    <message>
        <source>Days</source>
        <translation>Jours</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Heures</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutes</translation>
    </message>
</context>
<context>
    <name>PickerKanbanInline</name>
    <message>
        <source>Search or create...</source>
        <translation>Rechercher ou créer…</translation>
    </message>
    <message>
        <source>No list available</source>
        <translation>Aucune liste disponible</translation>
    </message>
</context>
<context>
    <name>PickerProjectInline</name>
    <message>
        <source>Search projects...</source>
        <translation>Rechercher des projets...</translation>
    </message>
    <message>
        <source>No project found</source>
        <translation>Aucun projet trouvé</translation>
    </message>
    <message>
        <source>A project cannot move into its own subtree.</source>
        <translation>Un projet ne peut pas être déplacé dans sa propre arborescence.</translation>
    </message>
    <message>
        <source>The project could not be moved.</source>
        <translation>Le projet n'a pas pu être déplacé.</translation>
    </message>
</context>
<context>
    <name>PickerReviewDateTumbler</name>
    <message>
        <source>Reminder</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Définir</translation>
    </message>
</context>
<context>
    <name>PickerSubtasksInline</name>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>No subtasks available</source>
        <translation>Aucune sous-tâche disponible</translation>
    </message>
    <message>
        <source>Search or create...</source>
        <translation>Rechercher ou créer...</translation>
    </message>
</context>
<context>
    <name>PickerUIStyle2</name>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Light Glass</source>
        <translation>Verre clair</translation>
    </message>
    <message>
        <source>Dark Glass</source>
        <translation>Verre sombre</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Mémoriser</translation>
    </message>
    <message>
        <source>Task List</source>
        <translation>Liste des tâches</translation>
    </message>
    <message>
        <source>Mind Map</source>
        <translation>Carte mentale</translation>
    </message>
    <message>
        <source>WBS</source>
        <translation>Organigramme</translation>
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
        <translation>Sur une ligne</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>2 Lines</source>
        <translation>2 lignes</translation>
    </message>
    <message>
        <source>3 Lines</source>
        <translation>3 lignes</translation>
    </message>
    <message>
        <source>4 Lines</source>
        <translation>4 lignes</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Apply Theme</source>
        <translation>Appliquer le thème</translation>
    </message>
    <message>
        <source>Customize Theme</source>
        <translation>Personnaliser le thème</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Default Themes</source>
        <translation>Thèmes par défaut</translation>
    </message>
    <message>
        <source>A theme sets the window and bar styles, the look of the tasks in every view and the background. Change single settings under Customize Theme.</source>
        <translation>Un thème définit le style de la fenêtre et des barres, l’apparence des tâches dans chaque vue et l’arrière-plan. Modifiez les réglages un par un sous « Personnaliser le thème ».</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Cadre</translation>
    </message>
    <message>
        <source>Inspectors</source>
        <translation>Inspecteurs</translation>
    </message>
    <message>
        <source>Default view for</source>
        <translation>Vue par défaut pour</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Boîte de réception</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projets</translation>
    </message>
    <message>
        <source>Task List Load Style</source>
        <translation>Style de chargement de la liste des tâches</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Nœud</translation>
    </message>
    <message>
        <source>Mind Map Load Style</source>
        <translation>Style de chargement de la carte mentale</translation>
    </message>
    <message>
        <source>Node Size</source>
        <translation>Taille des nœuds</translation>
    </message>
    <message>
        <source>Node Style</source>
        <translation>Style des nœuds</translation>
    </message>
    <message>
        <source>WBS Load Style</source>
        <translation>Style de chargement de l’organigramme</translation>
    </message>
    <message>
        <source>Rounded</source>
        <translation>Arrondi</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Carré</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Marqueur</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>PreferencesHandler</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Database Folder does not exist</source>
        <translation>Le dossier de la base de données n’existe pas</translation>
    </message>
    <message>
        <source>The currently selected Database folder does not exist. It seems the database file or location has been modified outside Quenmark. Please create a new database or select an existing database.</source>
        <translation>Le dossier de base de données choisi n’existe pas. Le fichier ou son emplacement semble avoir été modifié en dehors de Quenmark. Veuillez créer une nouvelle base de données ou en choisir une existante.</translation>
    </message>
    <message>
        <source>Backup Folder does not exist</source>
        <translation>Le dossier de sauvegarde n’existe pas</translation>
    </message>
    <message>
        <source>The currently selected Backup folder does not exist. It will be automatically created when you create a backup.</source>
        <translation>Le dossier de sauvegarde choisi n’existe pas. Il sera créé lors de la prochaine sauvegarde.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Clean Up Database</source>
        <translation>Nettoyer la base de données</translation>
    </message>
    <message>
        <source>Clean Up your database file and reduce file size. This action cannot be undone or interrupted once it is started.</source>
        <translation>Nettoie votre fichier de base de données et réduit sa taille. Une fois lancée, cette action ne peut être ni annulée ni interrompue.</translation>
    </message>
    <message>
        <source>Clean Up</source>
        <translation>Nettoyer</translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>Réinitialiser la base de données</translation>
    </message>
    <message>
        <source>Delete everything from your database and reset to start. This action cannot be undone.</source>
        <translation>Supprime tout le contenu de votre base de données et la remet à zéro. Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Reset Database and create Tour</source>
        <translation>Réinitialiser la base de données et créer la visite</translation>
    </message>
</context>
<context>
    <name>ProjectListModel</name>
    <message>
        <source>Inbox</source>
        <translation>Boîte de réception</translation>
    </message>
    <message>
        <source>REVIEW</source>
        <translation>REVUE</translation>
    </message>
    <message>
        <source>Next Actions</source>
        <translation>Prochaines actions</translation>
    </message>
    <message>
        <source>Urgent &amp; Important</source>
        <translation>Urgent et important</translation>
    </message>
    <message>
        <source>By Duration</source>
        <translation>Par durée</translation>
    </message>
    <message>
        <source>Project Dashboard</source>
        <translation>Tableau de bord du projet</translation>
    </message>
    <message>
        <source>REVIEW MORE</source>
        <translation>PLUS DE REVUES</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Urgent</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>Prioritized</source>
        <translation>Par priorité</translation>
    </message>
    <message>
        <source>Repeating</source>
        <translation>Récurrentes</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>QUICK ACCESS</source>
        <translation>ACCÈS RAPIDE</translation>
    </message>
    <message>
        <source>JOINED PROJECTS</source>
        <translation>PROJETS REJOINTS</translation>
    </message>
    <message>
        <source>ARCHIVES</source>
        <translation>ARCHIVES</translation>
    </message>
    <message>
        <source>COMPLETED</source>
        <translation>TERMINÉ</translation>
    </message>
    <message>
        <source>TRASH</source>
        <translation>CORBEILLE</translation>
    </message>
    <message>
        <source>Top Level</source>
        <translation>Niveau supérieur</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>+2 Days</source>
        <translation>+2 jours</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>Cette semaine</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Semaine prochaine</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Marquées</translation>
    </message>
    <message>
        <source>Urgent and Important</source>
        <translation>Urgent et important</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Someday</source>
        <translation>Un jour</translation>
    </message>
</context>
<context>
    <name>QAbstractItemModel</name>
    <message>
        <source>Repeat Templates</source>
        <translation>Modèles de répétition</translation>
    </message>
    <message>
        <source>Recently Completed</source>
        <translation>Terminées récemment</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Establishing Database Connections...</source>
        <translation>Connexion à la base de données…</translation>
    </message>
    <message>
        <source>Database Not Accessible</source>
        <translation>Base de données inaccessible</translation>
    </message>
    <message>
        <source>Quenmark cannot open its database.

%1</source>
        <translation>Quenmark ne peut pas ouvrir sa base de données.

%1</translation>
    </message>
    <message>
        <source>Database File Not Accessible</source>
        <translation>Fichier de base de données inaccessible</translation>
    </message>
    <message>
        <source>Loading Resources...</source>
        <translation>Chargement des ressources…</translation>
    </message>
    <message>
        <source>Loading Preferences...</source>
        <translation>Chargement des préférences…</translation>
    </message>
    <message>
        <source>Setting up the main window...</source>
        <translation>Préparation de la fenêtre principale…</translation>
    </message>
    <message>
        <source>Next Review: </source>
        <translation>Prochaine revue : </translation>
    </message>
    <message>
        <source>Start Date: </source>
        <translation>Début : </translation>
    </message>
    <message>
        <source>End Date: </source>
        <translation>Échéance : </translation>
    </message>
    <message>
        <source>Completed: </source>
        <translation>Terminée : </translation>
    </message>
    <message>
        <source>My Day</source>
        <translation>Ma journée</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>À venir</translation>
    </message>
    <message>
        <source>Open subtasks found</source>
        <translation>Sous-tâches ouvertes trouvées</translation>
    </message>
    <message>
        <source>There are still open subtasks for one of the tasks you want to complete.&lt;br&gt;&lt;br&gt;Complete open subtasks first.</source>
        <translation>L’une des tâches à terminer a encore des sous-tâches ouvertes.&lt;br&gt;&lt;br&gt;Terminez d’abord les sous-tâches ouvertes.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Remove Kanban List</source>
        <translation>Supprimer la liste Kanban</translation>
    </message>
    <message>
        <source>This swimlane contains tasks. You can &apos;Complete&apos; them, move them to the &apos;Backlog&apos; or cancel. This action cannot be undone.</source>
        <translation>Cette liste contient des tâches. Vous pouvez les « Terminer », les déplacer vers le « Backlog » ou annuler. Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Terminer</translation>
    </message>
</context>
<context>
    <name>QuickAddContextPicker</name>
    <message>
        <source>Filter Contexts</source>
        <translation>Filtrer les contextes</translation>
    </message>
    <message>
        <source>No contexts</source>
        <translation>Aucun contexte</translation>
    </message>
</context>
<context>
    <name>QuickAddReminder</name>
    <message>
        <source>No reminder</source>
        <translation>Aucun rappel</translation>
    </message>
    <message>
        <source>Set Reminder</source>
        <translation>Définir le rappel</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>RibbonBackstage</name>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothèque</translation>
    </message>
    <message>
        <source>Task View</source>
        <translation>Vue des tâches</translation>
    </message>
    <message>
        <source>Integration</source>
        <translation>Intégration</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Revue</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Stockage</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Rate </source>
        <translation>Évaluer </translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Cloud Account...</source>
        <translation>Compte cloud…</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Reset Rating Prompt</source>
        <translation>Réinitialiser la demande d&apos;évaluation</translation>
    </message>
    <message>
        <source>Export as Report...</source>
        <translation>Exporter en rapport…</translation>
    </message>
    <message>
        <source>Export as Image...</source>
        <translation>Exporter en image…</translation>
    </message>
    <message>
        <source>Export as CSV...</source>
        <translation>Exporter en CSV…</translation>
    </message>
    <message>
        <source>Export as XML...</source>
        <translation>Exporter en XML…</translation>
    </message>
    <message>
        <source>Export as JSON...</source>
        <translation>Exporter en JSON…</translation>
    </message>
    <message>
        <source>Send List by Mail...</source>
        <translation>Envoyer la liste par e-mail…</translation>
    </message>
    <message>
        <source>Opens the Print Manager with a preview of the list on screen.</source>
        <translation>Ouvre le gestionnaire d&apos;impression avec un aperçu de la liste affichée.</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Imprimer…</translation>
    </message>
    <message>
        <source>Online Manual</source>
        <translation>Manuel en ligne</translation>
    </message>
    <message>
        <source>Online Support</source>
        <translation>Assistance en ligne</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>Clear Manual Sorting...</source>
        <translation>Supprimer le tri manuel...</translation>
    </message>
    <message>
        <source>Clear Manual Sorting for All Projects...</source>
        <translation>Supprimer le tri manuel de tous les projets...</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Support Notes</source>
        <translation>Notes d’assistance</translation>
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
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>WBS</source>
        <translation>Organigramme</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>Kanban</translation>
    </message>
    <message>
        <source>Grouping</source>
        <translation>Regroupement</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Tri</translation>
    </message>
    <message>
        <source>Single Line</source>
        <translation>Une ligne</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Étendu</translation>
    </message>
    <message>
        <source>All task kinds</source>
        <translation>Tous les types de tâches</translation>
    </message>
    <message>
        <source>Intelligent actions only</source>
        <translation>Actions intelligentes uniquement</translation>
    </message>
    <message>
        <source>Actions only</source>
        <translation>Actions uniquement</translation>
    </message>
    <message>
        <source>Information only</source>
        <translation>Informations uniquement</translation>
    </message>
    <message>
        <source>Decisions only</source>
        <translation>Décisions uniquement</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>Matrice</translation>
    </message>
    <message>
        <source>Automate</source>
        <translation>Automatiser</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Task Style</source>
        <translation>Style des tâches</translation>
    </message>
    <message>
        <source>Task Kinds</source>
        <translation>Types de tâches</translation>
    </message>
    <message>
        <source>More Commands</source>
        <translation>Autres commandes</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
</context>
<context>
    <name>SettingsOptionIntegratonCalPreviewSelection</name>
    <message>
        <source>Filter Calendars</source>
        <translation>Filtrer les calendriers</translation>
    </message>
    <message>
        <source>Display All</source>
        <translation>Tout afficher</translation>
    </message>
    <message>
        <source>Manual Selection</source>
        <translation>Sélection manuelle</translation>
    </message>
    <message>
        <source>No calendars found. Put iCalendar files (.ics) into the calendar folder.</source>
        <translation>Aucun calendrier trouvé. Placez des fichiers iCalendar (.ics) dans le dossier des calendriers.</translation>
    </message>
</context>
<context>
    <name>SettingsPanelGeneral</name>
    <message>
        <source>Ribbon UI</source>
        <translation>Ruban</translation>
    </message>
    <message>
        <source>Show on Startup</source>
        <translation>Afficher au démarrage</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Mémoriser</translation>
    </message>
    <message>
        <source>App Icon</source>
        <translation>Icône de l’application</translation>
    </message>
    <message>
        <source>App Icon Badge</source>
        <translation>Pastille sur l’icône de l’application</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Boîte de réception</translation>
    </message>
    <message>
        <source>UI Scaling</source>
        <translation>Mise à l’échelle</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>UI Scale Factor</source>
        <translation>Facteur d’échelle</translation>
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
        <translation>La nouvelle mise à l’échelle s’applique après un redémarrage.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Language Selection</source>
        <translation>Choix de la langue</translation>
    </message>
    <message>
        <source>UI Language</source>
        <translation>Langue de l’interface</translation>
    </message>
    <message>
        <source>Restart for language changes to take effect.</source>
        <translation>La nouvelle langue s’applique après un redémarrage.</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Background Image</source>
        <translation>Image d’arrière-plan</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Couleur d’arrière-plan</translation>
    </message>
</context>
<context>
    <name>SettingsPanelIntegration</name>
    <message>
        <source>Calendar Preview Options</source>
        <translation>Options de l’aperçu du calendrier</translation>
    </message>
    <message>
        <source>System Calendar</source>
        <translation>Calendrier du système</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Calendar Preview Period</source>
        <translation>Période de l’aperçu du calendrier</translation>
    </message>
    <message>
        <source>5 days</source>
        <translation>5 jours</translation>
    </message>
    <message>
        <source>1 week</source>
        <translation>1 semaine</translation>
    </message>
    <message>
        <source>2 weeks</source>
        <translation>2 semaines</translation>
    </message>
    <message>
        <source>3 weeks</source>
        <translation>3 semaines</translation>
    </message>
    <message>
        <source>Calendar Folder</source>
        <translation>Dossier des calendriers</translation>
    </message>
    <message>
        <source>Calendar Sidebar Behaviour</source>
        <translation>Comportement du panneau du calendrier</translation>
    </message>
    <message>
        <source>Show on Startup</source>
        <translation>Afficher au démarrage</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Mémoriser</translation>
    </message>
    <message>
        <source>Calendar Selection</source>
        <translation>Choix des calendriers</translation>
    </message>
    <message>
        <source>Google Tasks</source>
        <translation>Google Tasks</translation>
    </message>
    <message>
        <source>Client ID</source>
        <translation>ID client</translation>
    </message>
    <message>
        <source>Client Secret</source>
        <translation>Code secret du client</translation>
    </message>
    <message>
        <source>File &gt; Import &gt; Import from Google Tasks signs in to Google with an OAuth client of your own: in the Google Cloud Console enable the Google Tasks API and create credentials of the type &quot;Desktop app&quot;, then enter its client ID and client secret here. Without them the import reads a Google Takeout export (Tasks.json) instead.</source>
        <translation>Fichier &gt; Importer &gt; Importer depuis Google Tasks se connecte à Google avec votre propre client OAuth : dans la Google Cloud Console, activez l’API Google Tasks et créez des identifiants de type « Application de bureau », puis saisissez ici son ID client et son code secret. Sans eux, l’importation lit à la place un export Google Takeout (Tasks.json).</translation>
    </message>
</context>
<context>
    <name>SettingsPanelLibrary</name>
    <message>
        <source>Display Theme Options</source>
        <translation>Options d’affichage du thème</translation>
    </message>
    <message>
        <source>Library Tab Size</source>
        <translation>Taille des onglets de la bibliothèque</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Petit</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grand</translation>
    </message>
    <message>
        <source>Library Font Size</source>
        <translation>Taille de police de la bibliothèque</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyen</translation>
    </message>
    <message>
        <source>Library Sidebar Behaviour</source>
        <translation>Comportement du panneau de la bibliothèque</translation>
    </message>
    <message>
        <source>Show on Startup</source>
        <translation>Afficher au démarrage</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Mémoriser</translation>
    </message>
    <message>
        <source>Hide on Select</source>
        <translation>Masquer à la sélection</translation>
    </message>
    <message>
        <source>Manual Hide</source>
        <translation>Masquer manuellement</translation>
    </message>
    <message>
        <source>Auto Hide</source>
        <translation>Masquer automatiquement</translation>
    </message>
</context>
<context>
    <name>SettingsPanelNetwork</name>
    <message>
        <source>Proxy Settings</source>
        <translation>Réglages du proxy</translation>
    </message>
    <message>
        <source>Proxy Server</source>
        <translation>Serveur proxy</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Manual Proxy Configuration</source>
        <translation>Configuration manuelle du proxy</translation>
    </message>
    <message>
        <source>Proxy Type</source>
        <translation>Type de proxy</translation>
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
        <translation>Adresse du proxy</translation>
    </message>
    <message>
        <source>Proxy Port</source>
        <translation>Port du proxy</translation>
    </message>
    <message>
        <source>Requires Login</source>
        <translation>Connexion requise</translation>
    </message>
    <message>
        <source>No Login</source>
        <translation>Sans connexion</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Proxy User</source>
        <translation>Utilisateur du proxy</translation>
    </message>
    <message>
        <source>Proxy Password</source>
        <translation>Mot de passe du proxy</translation>
    </message>
    <message>
        <source>Wi-Fi Sync</source>
        <translation>Synchronisation Wi-Fi</translation>
    </message>
    <message>
        <source>Wi-Fi Sync Server</source>
        <translation>Serveur de synchronisation Wi-Fi</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Non disponible</translation>
    </message>
    <message>
        <source>%1, last sync: %2</source>
        <translation>%1, dernière synchronisation : %2</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Oublier</translation>
    </message>
    <message>
        <source>Paired Partners</source>
        <translation>Partenaires associés</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
</context>
<context>
    <name>SettingsPanelReview</name>
    <message>
        <source>Next Actions</source>
        <translation>Prochaines actions</translation>
    </message>
    <message>
        <source>Preselection</source>
        <translation>Présélection</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>À venir</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Hier</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>+2 Days</source>
        <translation>+2 jours</translation>
    </message>
    <message>
        <source>Include Tasks by Timeline</source>
        <translation>Inclure les tâches selon la chronologie</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Date de début</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>By Duration</source>
        <translation>Par durée</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>10 mins</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>30 mins</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 heure</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 heures</translation>
    </message>
    <message>
        <source>4 hours</source>
        <translation>4 heures</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 jour</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 jours</translation>
    </message>
</context>
<context>
    <name>SettingsPanelSecurity</name>
    <message>
        <source>Checking password...</source>
        <translation>Vérification du mot de passe…</translation>
    </message>
    <message>
        <source>The new password must not be empty.</source>
        <translation>Le nouveau mot de passe ne doit pas être vide.</translation>
    </message>
    <message>
        <source>Password confirmation does not match.</source>
        <translation>La confirmation ne correspond pas au mot de passe.</translation>
    </message>
    <message>
        <source>Current password does not match.</source>
        <translation>Le mot de passe actuel ne correspond pas.</translation>
    </message>
    <message>
        <source>The password could not be saved; the old one still holds.</source>
        <translation>Le mot de passe n’a pas pu être enregistré ; l’ancien reste valable.</translation>
    </message>
    <message>
        <source>Password removed.</source>
        <translation>Mot de passe supprimé.</translation>
    </message>
    <message>
        <source>Password updated.</source>
        <translation>Mot de passe modifié.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Universal Password</source>
        <translation>Mot de passe universel</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Modifier le mot de passe</translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation>Définir le mot de passe</translation>
    </message>
    <message>
        <source>Current Password</source>
        <translation>Mot de passe actuel</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Nouveau mot de passe</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Confirmer le mot de passe</translation>
    </message>
    <message>
        <source>Remove Password</source>
        <translation>Supprimer le mot de passe</translation>
    </message>
    <message>
        <source>Set new Password</source>
        <translation>Définir un nouveau mot de passe</translation>
    </message>
    <message>
        <source>The universal password unlocks every protected project and task of the library.</source>
        <translation>Le mot de passe universel déverrouille tous les projets et tâches protégés de la bibliothèque.</translation>
    </message>
</context>
<context>
    <name>SettingsPanelStorage</name>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Base de données</translation>
    </message>
    <message>
        <source>Create...</source>
        <translation>Créer…</translation>
    </message>
    <message>
        <source>Reveal</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Sélectionner…</translation>
    </message>
    <message>
        <source>Backup and Reorg</source>
        <translation>Sauvegarde et réorganisation</translation>
    </message>
    <message>
        <source>Clean Up</source>
        <translation>Nettoyer</translation>
    </message>
    <message>
        <source>Clean Up Now</source>
        <translation>Nettoyer maintenant</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sauvegarde</translation>
    </message>
    <message>
        <source>Backup Now</source>
        <translation>Sauvegarder maintenant</translation>
    </message>
    <message>
        <source>Last Backup: </source>
        <translation>Dernière sauvegarde : </translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>Réinitialiser la base de données</translation>
    </message>
    <message>
        <source>Reset Now</source>
        <translation>Réinitialiser maintenant</translation>
    </message>
    <message>
        <source>Reset and create Tour</source>
        <translation>Réinitialiser et créer la visite</translation>
    </message>
    <message>
        <source>Reset &amp; Tour</source>
        <translation>Réinitialiser et visite</translation>
    </message>
</context>
<context>
    <name>SettingsPanelTaskView</name>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Light Glass</source>
        <translation>Verre clair</translation>
    </message>
    <message>
        <source>Dark Glass</source>
        <translation>Verre sombre</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Task Edit Options</source>
        <translation>Options de modification des tâches</translation>
    </message>
    <message>
        <source>Default Editor</source>
        <translation>Éditeur par défaut</translation>
    </message>
    <message>
        <source>Inline Editor</source>
        <translation>Éditeur intégré</translation>
    </message>
    <message>
        <source>Details Inspector</source>
        <translation>Inspecteur des détails</translation>
    </message>
    <message>
        <source>UI Style</source>
        <translation>Style de l’interface</translation>
    </message>
    <message>
        <source>Task Inspector</source>
        <translation>Inspecteur de tâche</translation>
    </message>
    <message>
        <source>Date/Duration Filter</source>
        <translation>Filtre de date et de durée</translation>
    </message>
    <message>
        <source>Top Bar</source>
        <translation>Barre supérieure</translation>
    </message>
    <message>
        <source>Task Inspector Behaviour</source>
        <translation>Comportement de l’inspecteur de tâche</translation>
    </message>
    <message>
        <source>Show on Startup</source>
        <translation>Afficher au démarrage</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Mémoriser</translation>
    </message>
    <message>
        <source>Show on Task select</source>
        <translation>Afficher à la sélection d’une tâche</translation>
    </message>
    <message>
        <source>Manual Show</source>
        <translation>Afficher manuellement</translation>
    </message>
    <message>
        <source>Auto Show</source>
        <translation>Afficher automatiquement</translation>
    </message>
    <message>
        <source>Hide on Task deselect</source>
        <translation>Masquer à la désélection d’une tâche</translation>
    </message>
    <message>
        <source>Manual Hide</source>
        <translation>Masquer manuellement</translation>
    </message>
    <message>
        <source>Auto Hide</source>
        <translation>Masquer automatiquement</translation>
    </message>
    <message>
        <source>Value Selection UI Style</source>
        <translation>Style du choix des valeurs</translation>
    </message>
    <message>
        <source>Value Selection</source>
        <translation>Choix des valeurs</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>In Place</source>
        <translation>Sur place</translation>
    </message>
    <message>
        <source>Popover</source>
        <translation>Fenêtre contextuelle</translation>
    </message>
</context>
<context>
    <name>SyncServer</name>
    <message>
        <source>The last sync cut %1 values to their field limits (names %L2 characters, notes %L3).</source>
        <translation>La dernière synchronisation a tronqué %1 valeurs à leurs limites (noms %L2 caractères, notes %L3).</translation>
    </message>
    <message>
        <source>The last sync left out %L1 attachments beyond %L2 on one task.</source>
        <translation>La dernière synchronisation a laissé de côté %L1 pièces jointes au-delà de %L2 sur une tâche.</translation>
    </message>
    <message>
        <source>To authorize the new sync partner enter the confirmation code: %1</source>
        <translation>Pour autoriser le nouveau partenaire de synchronisation, saisissez le code de confirmation : %1</translation>
    </message>
    <message>
        <source>A device at %1 asks to sync with this computer.</source>
        <translation>Un appareil à l&apos;adresse %1 demande à se synchroniser avec cet ordinateur.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; at %2 asks to sync with this computer.</source>
        <translation>« %1 » à l&apos;adresse %2 demande à se synchroniser avec cet ordinateur.</translation>
    </message>
    <message>
        <source>New Sync Partner</source>
        <translation>Nouveau partenaire de synchronisation</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>Waiting for partners on port %1</source>
        <translation>En attente de partenaires sur le port %1</translation>
    </message>
    <message>
        <source>Not started: %1</source>
        <translation>Non démarré : %1</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Last sync failed.</source>
        <translation>La dernière synchronisation a échoué.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; at %2 is forgotten.</source>
        <translation>« %1 » à %2 est oublié.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is forgotten. If it pairs again, its first sync sends all tasks again.</source>
        <translation>« %1 » est oublié. S’il est de nouveau associé, sa première synchronisation renverra toutes les tâches.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is forgotten, but its last sync could not be reset: %2</source>
        <translation>« %1 » est oublié, mais sa dernière synchronisation n’a pas pu être réinitialisée : %2</translation>
    </message>
    <message>
        <source>Not announced: the local network service (Avahi) is not running</source>
        <translation>Non annoncé : le service du réseau local (Avahi) ne fonctionne pas</translation>
    </message>
</context>
<context>
    <name>TemplateBrowser</name>
    <message>
        <source>Add Project from Template</source>
        <translation>Ajouter un projet depuis un modèle</translation>
    </message>
    <message>
        <source>Choose a template; its project is added to the library.</source>
        <translation>Choisissez un modèle ; son projet est ajouté à la bibliothèque.</translation>
    </message>
    <message>
        <source>Show My Templates</source>
        <translation>Afficher mes modèles</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>My Templates</source>
        <translation>Mes modèles</translation>
    </message>
    <message>
        <source>Choose File...</source>
        <translation>Choisir un fichier…</translation>
    </message>
</context>
<context>
    <name>XACalendarModel</name>
    <message>
        <source>TODAY</source>
        <translation>AUJOURD&apos;HUI</translation>
    </message>
    <message>
        <source>TOMORROW</source>
        <translation>DEMAIN</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Toute la journée</translation>
    </message>
    <message>
        <source>All day</source>
        <comment>Calendar View</comment>
        <translation>Toute la journée</translation>
    </message>
</context>
<context>
    <name>XADBHelper</name>
    <message>
        <source>The folder of the database file &quot;%1&quot; is read-only, and Quenmark needs to write beside the file. Quenmark opened the default database file &quot;%2&quot; instead.</source>
        <translation>Le dossier du fichier de base de données « %1 » est en lecture seule, or Quenmark doit écrire à côté du fichier. Quenmark a ouvert à la place le fichier par défaut « %2 ».</translation>
    </message>
    <message>
        <source>The database file &quot;%1&quot; cannot be opened for writing. Quenmark opened the default database file &quot;%2&quot; instead.</source>
        <translation>Le fichier de base de données « %1 » ne peut pas être ouvert en écriture. Quenmark a ouvert à la place le fichier par défaut « %2 ».</translation>
    </message>
    <message>
        <source>Quenmark Database Files (*.qdb)</source>
        <translation>Fichiers de base de données Quenmark (*.qdb)</translation>
    </message>
    <message>
        <source>Open Quenmark Database</source>
        <translation>Ouvrir une base de données Quenmark</translation>
    </message>
    <message>
        <source>Create Quenmark Database</source>
        <translation>Créer une base de données Quenmark</translation>
    </message>
    <message>
        <source>Database Not Created</source>
        <translation>Base de données non créée</translation>
    </message>
    <message>
        <source>The database file could not be created at:&lt;br&gt;%1</source>
        <translation>Le fichier de base de données n’a pas pu être créé à l’emplacement :&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Path outside Sandbox</source>
        <translation>Chemin hors du dossier de stockage</translation>
    </message>
    <message>
        <source>Quenmark is running in Sandbox mode. This ensures that no other application has direct access to your application data.&lt;br&gt;&lt;br&gt;Setting a Path outside the Sandbox is currently not supported. Please choose a Path inside the Sandbox Folder.&lt;br&gt;&lt;br&gt;Your Sandbox folder is:&lt;br&gt;%1</source>
        <translation>Quenmark conserve ses données dans son propre dossier de stockage, afin qu’aucune autre application n’y accède directement.&lt;br&gt;&lt;br&gt;Un chemin hors de ce dossier n’est pas pris en charge pour le moment. Veuillez choisir un chemin à l’intérieur du dossier de stockage.&lt;br&gt;&lt;br&gt;Votre dossier de stockage est :&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Reveal Sandbox</source>
        <translation>Afficher le dossier de stockage</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source> for </source>
        <translation> pour </translation>
    </message>
    <message>
        <source>OPEN TEMPLATE FILE: </source>
        <translation>OUVERTURE DU MODÈLE : </translation>
    </message>
</context>
<context>
    <name>XADBIntegrityCheck</name>
    <message>
        <source>The database file &quot;%1&quot; is damaged: SQLite found damaged pages in it (%2).</source>
        <translation>Le fichier de base de données « %1 » est endommagé : SQLite y a trouvé des pages endommagées (%2).</translation>
    </message>
    <message>
        <source>Quenmark opened it read-only: nothing is written into it, changes are not saved, and tasks on the damaged pages may be missing from the lists.</source>
        <translation>Quenmark l’a ouvert en lecture seule : rien n’y est écrit, les modifications ne sont pas enregistrées et les tâches des pages endommagées peuvent manquer dans les listes.</translation>
    </message>
    <message>
        <source>No backup was found. Quenmark can recover the rows SQLite can still read into a new file beside it. The damaged file is left as it is.</source>
        <translation>Aucune sauvegarde n’a été trouvée. Quenmark peut récupérer les lignes que SQLite peut encore lire dans un nouveau fichier à côté. Le fichier endommagé reste tel quel.</translation>
    </message>
    <message>
        <source>Quenmark can open a copy of the newest backup (&quot;%1&quot;), or recover the rows SQLite can still read into a new file beside it. The damaged file is left as it is.</source>
        <translation>Quenmark peut ouvrir une copie de la sauvegarde la plus récente (« %1 ») ou récupérer les lignes que SQLite peut encore lire dans un nouveau fichier à côté. Le fichier endommagé reste tel quel.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is damaged. Quenmark opened it read-only and saves no changes into it.</source>
        <translation>La base de données « %1 » est endommagée. Quenmark l’a ouverte en lecture seule et n’y enregistre aucune modification.</translation>
    </message>
    <message>
        <source>Database File Damaged</source>
        <translation>Fichier de base de données endommagé</translation>
    </message>
    <message>
        <source>Recover Into New File</source>
        <translation>Récupérer dans un nouveau fichier</translation>
    </message>
    <message>
        <source>Open Newest Backup</source>
        <translation>Ouvrir la sauvegarde la plus récente</translation>
    </message>
    <message>
        <source>Keep Read-Only</source>
        <translation>Garder en lecture seule</translation>
    </message>
    <message>
        <source>the file &quot;%1&quot; exists</source>
        <translation>le fichier « %1 » existe déjà</translation>
    </message>
    <message>
        <source>the copy could not be written</source>
        <translation>la copie n’a pas pu être écrite</translation>
    </message>
    <message>
        <source>the backup is damaged too (%1)</source>
        <translation>la sauvegarde est elle aussi endommagée (%1)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Backup Not Opened</source>
        <translation>Sauvegarde non ouverte</translation>
    </message>
    <message>
        <source>No backup was found. The damaged file &quot;%1&quot; stays open read-only.</source>
        <translation>Aucune sauvegarde n’a été trouvée. Le fichier endommagé « %1 » reste ouvert en lecture seule.</translation>
    </message>
    <message>
        <source>The backup &quot;%1&quot; could not be copied to &quot;%2&quot;: %3. The damaged file &quot;%4&quot; stays open read-only.</source>
        <translation>La sauvegarde « %1 » n’a pas pu être copiée vers « %2 » : %3. Le fichier endommagé « %4 » reste ouvert en lecture seule.</translation>
    </message>
    <message>
        <source>Backup Opened</source>
        <translation>Sauvegarde ouverte</translation>
    </message>
    <message>
        <source>Quenmark now uses &quot;%1&quot;, a copy of the backup &quot;%2&quot;. Changes made since that backup are not in it. The damaged file &quot;%3&quot; is left as it is.</source>
        <translation>Quenmark utilise maintenant « %1 », une copie de la sauvegarde « %2 ». Les modifications faites depuis cette sauvegarde n’y figurent pas. Le fichier endommagé « %3 » reste tel quel.</translation>
    </message>
    <message>
        <source>Database Recovered</source>
        <translation>Base de données récupérée</translation>
    </message>
    <message>
        <source>Quenmark recovered %1 rows of &quot;%2&quot; into the new file &quot;%3&quot; and uses that file now. Rows on the damaged pages are lost: check your lists. The damaged file is left as it is.</source>
        <translation>Quenmark a récupéré %1 lignes de « %2 » dans le nouveau fichier « %3 » et utilise maintenant ce fichier. Les lignes des pages endommagées sont perdues : vérifiez vos listes. Le fichier endommagé reste tel quel.</translation>
    </message>
    <message>
        <source>Recovery Failed</source>
        <translation>Échec de la récupération</translation>
    </message>
    <message>
        <source>The rows of &quot;%1&quot; could not be recovered into a new file: %2. The damaged file stays open read-only.</source>
        <translation>Les lignes de « %1 » n’ont pas pu être récupérées dans un nouveau fichier : %2. Le fichier endommagé reste ouvert en lecture seule.</translation>
    </message>
</context>
<context>
    <name>XADBWriteGuard</name>
    <message>
        <source>The disk holding the database &quot;%1&quot; is full. Quenmark has stopped saving changes; the last change was not saved. Make room on the disk: Quenmark saves again as soon as it can.</source>
        <translation>Le disque contenant la base de données « %1 » est plein. Quenmark n’enregistre plus les modifications ; la dernière n’a pas été enregistrée. Libérez de l’espace : Quenmark enregistrera de nouveau dès que possible.</translation>
    </message>
    <message>
        <source>The disk holding the database &quot;%1&quot; reported an error while saving (%2). The disk may be failing. Quenmark has stopped saving changes and shows what the file holds; the last change may not have been saved. Copy your files to a safe place. Quenmark saves again once a test write succeeds.</source>
        <translation>Le disque contenant la base de données « %1 » a signalé une erreur lors de l’enregistrement (%2). Le disque est peut-être défaillant. Quenmark n’enregistre plus les modifications et affiche le contenu du fichier ; la dernière modification n’a peut-être pas été enregistrée. Copiez vos fichiers en lieu sûr. Quenmark enregistrera de nouveau dès qu’une écriture d’essai réussira.</translation>
    </message>
    <message>
        <source>Changes Are Not Being Saved</source>
        <translation>Les modifications ne sont pas enregistrées</translation>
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
        <translation>Vers le projet</translation>
    </message>
</context>
<context>
    <name>XAGoogleTasksImportManager</name>
    <message>
        <source>untitled</source>
        <translation>sans titre</translation>
    </message>
    <message>
        <source>Import from Google Tasks</source>
        <translation>Importer depuis Google Tasks</translation>
    </message>
    <message>
        <source>Google Tasks export (*.json)</source>
        <translation>Export Google Tasks (*.json)</translation>
    </message>
    <message>
        <source>Google Tasks</source>
        <translation>Google Tasks</translation>
    </message>
    <message>
        <source>Google Tasks Import</source>
        <translation>Import depuis Google Tasks</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Choose File...</source>
        <translation>Choisir un fichier…</translation>
    </message>
    <message>
        <source>Reply %1 of the file&apos;s batch of replies holds no Google Tasks lists or tasks; the file is not read.</source>
        <translation>La réponse %1 du lot de réponses du fichier ne contient ni liste ni tâche Google Tasks ; le fichier n’est pas lu.</translation>
    </message>
    <message>
        <source>The file holds no Google Tasks lists.</source>
        <translation>Le fichier ne contient aucune liste Google Tasks.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>The file is too large to import.</source>
        <translation>Le fichier est trop volumineux pour être importé.</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>Le fichier ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>Loading Google Login...</source>
        <translation>Chargement de la connexion Google...</translation>
    </message>
    <message>
        <source>The Google Tasks import failed.</source>
        <translation>L’importation depuis Google Tasks a échoué.</translation>
    </message>
    <message>
        <source>The Google Tasks import is not set up</source>
        <translation>L’importation depuis Google Tasks n’est pas configurée</translation>
    </message>
    <message>
        <source>Signing in to Google Tasks needs the program&apos;s registration with Google (a client id and the addresses of the sign-in and the Tasks service in the settings). You can import your tasks from a Google Takeout export instead (takeout.google.com, select &quot;Tasks&quot;): unpack the download and choose the file Tasks.json.</source>
        <translation>La connexion à Google Tasks nécessite l’enregistrement du programme auprès de Google (un identifiant client et les adresses de la connexion et du service Tasks dans les réglages). Vous pouvez importer vos tâches depuis un export Google Takeout (takeout.google.com, sélectionnez « Tasks ») : décompressez le téléchargement et choisissez le fichier Tasks.json.</translation>
    </message>
    <message>
        <source>Starting Import.&lt;br/&gt;Please Wait</source>
        <translation>Démarrage de l’importation.&lt;br/&gt;Veuillez patienter</translation>
    </message>
    <message>
        <source>The sign-in cannot wait for Google&apos;s answer: %1</source>
        <translation>La connexion ne peut pas attendre la réponse de Google : %1</translation>
    </message>
    <message>
        <source>Continue in your browser.</source>
        <translation>Continuez dans votre navigateur.</translation>
    </message>
    <message>
        <source>Sign in to Google there and allow Quenmark to read your tasks; the import starts here when you are done.</source>
        <translation>Connectez-vous à Google et autorisez Quenmark à lire vos tâches ; l’importation commence ici ensuite.</translation>
    </message>
    <message>
        <source>The browser could not be opened for the sign-in.</source>
        <translation>Le navigateur n’a pas pu être ouvert pour la connexion.</translation>
    </message>
    <message>
        <source>This address only takes Quenmark&apos;s sign-in.</source>
        <translation>Cette adresse n’accepte que la connexion de Quenmark.</translation>
    </message>
    <message>
        <source>Signing in was not completed. You can close this page.</source>
        <translation>La connexion n’a pas abouti. Vous pouvez fermer cette page.</translation>
    </message>
    <message>
        <source>Google did not allow the access: %1</source>
        <translation>Google n’a pas autorisé l’accès : %1</translation>
    </message>
    <message>
        <source>no code</source>
        <translation>aucun code</translation>
    </message>
    <message>
        <source>Signed in. You can close this page and return to Quenmark.</source>
        <translation>Connecté. Vous pouvez fermer cette page et revenir à Quenmark.</translation>
    </message>
    <message>
        <source>The server answered %1</source>
        <translation>Le serveur a répondu %1</translation>
    </message>
    <message>
        <source>Signing in failed. %1</source>
        <translation>La connexion a échoué. %1</translation>
    </message>
    <message>
        <source>Signing in failed: Google sent no access token.</source>
        <translation>La connexion a échoué : Google n’a envoyé aucun jeton d’accès.</translation>
    </message>
    <message>
        <source>Reading your Google Tasks failed. %1</source>
        <translation>La lecture de vos Google Tasks a échoué. %1</translation>
    </message>
    <message>
        <source>Google Tasks sent no task lists.</source>
        <translation>Google Tasks n’a envoyé aucune liste de tâches.</translation>
    </message>
    <message>
        <source>Google Tasks sent no tasks for the list &quot;%1&quot;.</source>
        <translation>Google Tasks n’a envoyé aucune tâche pour la liste « %1 ».</translation>
    </message>
    <message>
        <source>The tasks could not be stored.</source>
        <translation>Les tâches n’ont pas pu être enregistrées.</translation>
    </message>
    <message>
        <source>Import Completed.&lt;br/&gt;Your Google Tasks have been added to the Library.</source>
        <translation>Importation terminée.&lt;br/&gt;Vos Google Tasks ont été ajoutées à la bibliothèque.</translation>
    </message>
    <message>
        <source>Signing in to Google Tasks needs an OAuth client of your own: in the Google Cloud Console (console.cloud.google.com) enable the Google Tasks API and create credentials of the type &quot;Desktop app&quot;. Enter its client ID and client secret in Preferences &gt; Integration &gt; Google Tasks, then choose the import again.

You can also import your tasks from a Google Takeout export (takeout.google.com, select &quot;Tasks&quot;): unpack the download and choose the file Tasks.json.</source>
        <translation>La connexion à Google Tasks nécessite votre propre client OAuth : dans la Google Cloud Console (console.cloud.google.com), activez l’API Google Tasks et créez des identifiants de type « Application de bureau ». Saisissez son ID client et son code secret dans Préférences &gt; Intégration &gt; Google Tasks, puis relancez l’importation.

Vous pouvez aussi importer vos tâches depuis un export Google Takeout (takeout.google.com, sélectionnez « Tasks ») : décompressez le téléchargement et choisissez le fichier Tasks.json.</translation>
    </message>
    <message>
        <source>Open Preferences</source>
        <translation>Ouvrir les préférences</translation>
    </message>
</context>
<context>
    <name>XAHelper</name>
    <message>
        <source>Monday</source>
        <translation>lundi</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>mardi</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>mercredi</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>jeudi</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>vendredi</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>samedi</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>dimanche</translation>
    </message>
    <message>
        <source>MON</source>
        <translation>LUN</translation>
    </message>
    <message>
        <source>TUE</source>
        <translation>MAR</translation>
    </message>
    <message>
        <source>WED</source>
        <translation>MER</translation>
    </message>
    <message>
        <source>THU</source>
        <translation>JEU</translation>
    </message>
    <message>
        <source>FRI</source>
        <translation>VEN</translation>
    </message>
    <message>
        <source>SAT</source>
        <translation>SAM</translation>
    </message>
    <message>
        <source>SUN</source>
        <translation>DIM</translation>
    </message>
    <message>
        <source>January</source>
        <translation>janvier</translation>
    </message>
    <message>
        <source>February</source>
        <translation>février</translation>
    </message>
    <message>
        <source>March</source>
        <translation>mars</translation>
    </message>
    <message>
        <source>April</source>
        <translation>avril</translation>
    </message>
    <message>
        <source>May</source>
        <translation>mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>juin</translation>
    </message>
    <message>
        <source>July</source>
        <translation>juillet</translation>
    </message>
    <message>
        <source>August</source>
        <translation>août</translation>
    </message>
    <message>
        <source>September</source>
        <translation>septembre</translation>
    </message>
    <message>
        <source>October</source>
        <translation>octobre</translation>
    </message>
    <message>
        <source>November</source>
        <translation>novembre</translation>
    </message>
    <message>
        <source>December</source>
        <translation>décembre</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 jours</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 heures</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 minutes</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Tous les %1 jours</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Tous les jours</translation>
    </message>
    <message>
        <source>Every %1 weeks on</source>
        <translation>Toutes les %1 semaines le</translation>
    </message>
    <message>
        <source>Every week on</source>
        <translation>Chaque semaine le</translation>
    </message>
    <message>
        <source>first</source>
        <translation>premier</translation>
    </message>
    <message>
        <source>second</source>
        <translation>deuxième</translation>
    </message>
    <message>
        <source>third</source>
        <translation>troisième</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>quatrième</translation>
    </message>
    <message>
        <source>fifth</source>
        <translation>cinquième</translation>
    </message>
    <message>
        <source>Every %1 years on the %2</source>
        <translation>Tous les %1 ans le %2</translation>
    </message>
    <message>
        <source>Every year on the %1</source>
        <translation>Tous les ans le %1</translation>
    </message>
    <message>
        <source> of %1</source>
        <translation> %1</translation>
    </message>
    <message>
        <source>Every %1 months on the %2</source>
        <translation>Tous les %1 mois le %2</translation>
    </message>
    <message>
        <source>Every month on the %1</source>
        <translation>Tous les mois le %1</translation>
    </message>
    <message>
        <source>1st</source>
        <translation>1er</translation>
    </message>
    <message>
        <source>2nd</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3rd</source>
        <translation>3</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>Read Only Access</source>
        <translation>Accès en lecture seule</translation>
    </message>
    <message>
        <source>This is a Shared Project. The Project Owner has allowed you to read, but not update tasks directly. For task updates contact the Project Owner.</source>
        <translation>Ceci est un projet partagé. Le propriétaire du projet vous permet de lire les tâches, mais pas de les modifier directement. Pour toute modification, contactez le propriétaire du projet.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>Marron</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rose</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Unclassified</source>
        <translation>Non classifié</translation>
    </message>
    <message>
        <source>Controlled Unclassified</source>
        <translation>Diffusion restreinte</translation>
    </message>
    <message>
        <source>Restricted</source>
        <translation>Restreint</translation>
    </message>
    <message>
        <source>Confidential</source>
        <translation>Confidentiel</translation>
    </message>
    <message>
        <source>Secret</source>
        <translation>Secret</translation>
    </message>
    <message>
        <source>Top Secret</source>
        <translation>Très secret</translation>
    </message>
    <message>
        <source>Error Processing Drop</source>
        <translation>Erreur lors du dépôt</translation>
    </message>
</context>
<context>
    <name>XAImportHelper</name>
    <message>
        <source>Dropped Text Cut</source>
        <translation>Texte déposé tronqué</translation>
    </message>
    <message>
        <source>A dropped item had a name or note longer than a task takes; it was cut.</source>
        <translation>Un élément déposé avait un nom ou une note plus long qu’une tâche ne peut contenir ; il a été tronqué.</translation>
    </message>
    <message>
        <source>%1 dropped items had a name or note longer than a task takes; they were cut.</source>
        <translation>%1 éléments déposés avaient un nom ou une note plus long qu’une tâche ne peut contenir ; ils ont été tronqués.</translation>
    </message>
    <message>
        <source>Names are kept to %L1 characters, notes to %L2.</source>
        <translation>Les noms sont limités à %L1 caractères, les notes à %L2.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>XAImportManager</name>
    <message>
        <source>%1 skipped, %2 cut.</source>
        <translation>%1 ignorées, %2 tronquées.</translation>
    </message>
    <message>
        <source>Names longer than %L1 characters, notes longer than %L2 and links longer than %L3 were cut (links left out).</source>
        <translation>Les noms de plus de %L1 caractères, les notes de plus de %L2 et les liens de plus de %L3 ont été tronqués (liens omis).</translation>
    </message>
    <message>
        <source>The file holds no map.</source>
        <translation>Le fichier ne contient aucune carte.</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>sans titre</translation>
    </message>
    <message>
        <source>The file is not a mind map.</source>
        <translation>Le fichier n’est pas une carte mentale.</translation>
    </message>
    <message>
        <source>The file is not a MindManager map.</source>
        <translation>Le fichier n’est pas une carte MindManager.</translation>
    </message>
    <message>
        <source>The file holds no rows.</source>
        <translation>Le fichier ne contient aucune ligne.</translation>
    </message>
    <message>
        <source>Import failed</source>
        <translation>Échec de l’importation</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Import MindMap</source>
        <translation>Importer une carte mentale</translation>
    </message>
    <message>
        <source>Mind maps (*.mm)</source>
        <translation>Cartes mentales (*.mm)</translation>
    </message>
    <message>
        <source>Import MindManager Map</source>
        <translation>Importer une carte MindManager</translation>
    </message>
    <message>
        <source>MindManager maps (*.mmap)</source>
        <translation>Cartes MindManager (*.mmap)</translation>
    </message>
    <message>
        <source>Import CSV File</source>
        <translation>Importer un fichier CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>The file is too large to import.</source>
        <translation>Le fichier est trop volumineux pour être importé.</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>Le fichier ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>The file holds more than %1 tasks.</source>
        <translation>Le fichier contient plus de %1 tâches.</translation>
    </message>
    <message>
        <source>The file is not a readable mind map. %1</source>
        <translation>Le fichier n’est pas une carte mentale lisible. %1</translation>
    </message>
    <message>
        <source>The map document cannot be read. %1</source>
        <translation>Le document de la carte ne peut pas être lu. %1</translation>
    </message>
    <message>
        <source>Its tasks nest deeper than %1 levels (row %2).</source>
        <translation>Ses tâches sont imbriquées sur plus de %1 niveaux (ligne %2).</translation>
    </message>
    <message>
        <source>Its tasks nest deeper than %1 levels.</source>
        <translation>Ses tâches sont imbriquées sur plus de %1 niveaux.</translation>
    </message>
    <message>
        <source>The file holds more than %1 rows.</source>
        <translation>Le fichier contient plus de %1 lignes.</translation>
    </message>
    <message>
        <source>The map document unpacks to more than %1 MiB.</source>
        <translation>Le document de la carte dépasse %1 Mio une fois décompressé.</translation>
    </message>
    <message>
        <source>An import is running already.</source>
        <translation>Une importation est déjà en cours.</translation>
    </message>
    <message>
        <source>The file holds nothing to import.</source>
        <translation>Le fichier ne contient rien à importer.</translation>
    </message>
    <message>
        <source>The database cannot be opened: %1</source>
        <translation>La base de données ne peut pas être ouverte : %1</translation>
    </message>
    <message>
        <source>The import was cancelled.</source>
        <translation>L’importation a été annulée.</translation>
    </message>
    <message>
        <source>1 task imported</source>
        <translation>1 tâche importée</translation>
    </message>
    <message>
        <source>%1 tasks imported</source>
        <translation>%1 tâches importées</translation>
    </message>
    <message>
        <source>%1 skipped.</source>
        <translation>%1 ignorée(s).</translation>
    </message>
    <message>
        <source>One task whose parents ran in a circle now stands at the top level.</source>
        <translation>Une tâche dont les parents formaient une boucle se trouve maintenant au premier niveau.</translation>
    </message>
    <message>
        <source>%1 tasks whose parents ran in a circle now stand at the top level.</source>
        <translation>%1 tâches dont les parents formaient une boucle se trouvent maintenant au premier niveau.</translation>
    </message>
    <message>
        <source>The first row of the file names no column Quenmark can import (%1).</source>
        <translation>La première ligne du fichier ne nomme aucune colonne que Quenmark peut importer (%1).</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>elle est vide</translation>
    </message>
    <message>
        <source>Expected a header row with a column naming the task (%1), as in the CSV export of Quenmark: %2.</source>
        <translation>Une ligne d’en-tête avec une colonne pour le nom de la tâche (%1) est attendue, comme dans l’export CSV de Quenmark : %2.</translation>
    </message>
    <message>
        <source>Columns not imported: %1.</source>
        <translation>Colonnes non importées : %1.</translation>
    </message>
    <message>
        <source>Import finished</source>
        <translation>Importation terminée</translation>
    </message>
    <message>
        <source>The tasks could not be stored: %1</source>
        <translation>Les tâches n’ont pas pu être enregistrées : %1</translation>
    </message>
    <message>
        <source>The file is no OmniFocus CSV export: its first row must name eleven columns, beginning with %1.</source>
        <translation>Le fichier n’est pas un export CSV d’OmniFocus : sa première ligne doit nommer onze colonnes, en commençant par %1.</translation>
    </message>
    <message>
        <source>OmniFocus CSV Export (*.csv)</source>
        <translation>Export CSV OmniFocus (*.csv)</translation>
    </message>
    <message>
        <source>The drop holds more than %1 contact cards.</source>
        <translation>Le dépôt contient plus de %1 cartes de contact.</translation>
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
        <translation>Bloc-notes</translation>
    </message>
    <message>
        <source>Vintage Steelblue</source>
        <translation>Bleu acier</translation>
    </message>
    <message>
        <source>Dark Wood</source>
        <translation>Bois sombre</translation>
    </message>
    <message>
        <source>London</source>
        <translation>Londres</translation>
    </message>
    <message>
        <source>Cherry Trees</source>
        <translation>Cerisiers</translation>
    </message>
    <message>
        <source>Desert</source>
        <translation>Désert</translation>
    </message>
    <message>
        <source>Desk 1</source>
        <translation>Bureau 1</translation>
    </message>
    <message>
        <source>Gold 1</source>
        <translation>Or 1</translation>
    </message>
    <message>
        <source>Gold 2</source>
        <translation>Or 2</translation>
    </message>
    <message>
        <source>Hong Kong</source>
        <translation>Hong Kong</translation>
    </message>
    <message>
        <source>Lavender</source>
        <translation>Lavande</translation>
    </message>
    <message>
        <source>Manhattan</source>
        <translation>Manhattan</translation>
    </message>
    <message>
        <source>Mountain</source>
        <translation>Montagne</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Paris</source>
        <translation>Paris</translation>
    </message>
    <message>
        <source>Raindrops 1</source>
        <translation>Gouttes de pluie 1</translation>
    </message>
    <message>
        <source>Raindrops 2</source>
        <translation>Gouttes de pluie 2</translation>
    </message>
    <message>
        <source>Sea 1</source>
        <translation>Mer 1</translation>
    </message>
    <message>
        <source>Sea 2</source>
        <translation>Mer 2</translation>
    </message>
    <message>
        <source>Seoul</source>
        <translation>Séoul</translation>
    </message>
    <message>
        <source>Snow</source>
        <translation>Neige</translation>
    </message>
    <message>
        <source>Day Sky 1</source>
        <translation>Ciel de jour 1</translation>
    </message>
    <message>
        <source>Day Sky 2</source>
        <translation>Ciel de jour 2</translation>
    </message>
    <message>
        <source>Day Sky 3</source>
        <translation>Ciel de jour 3</translation>
    </message>
    <message>
        <source>Night Sky 1</source>
        <translation>Ciel de nuit 1</translation>
    </message>
    <message>
        <source>Night Sky 2</source>
        <translation>Ciel de nuit 2</translation>
    </message>
    <message>
        <source>Night Sky 3</source>
        <translation>Ciel de nuit 3</translation>
    </message>
    <message>
        <source>Night Sky 4</source>
        <translation>Ciel de nuit 4</translation>
    </message>
</context>
<context>
    <name>XALoadRemindersFromDatabase</name>
    <message>
        <source>untitled</source>
        <translation>sans titre</translation>
    </message>
    <message>
        <source>No project assigned.</source>
        <translation>Aucun projet attribué.</translation>
    </message>
    <message>
        <source>No description available.</source>
        <translation>Aucune description disponible.</translation>
    </message>
</context>
<context>
    <name>XAMyDayCalendarGridView</name>
    <message>
        <source>Calendar integration disabled. Click to change settings.</source>
        <translation>Intégration du calendrier désactivée. Cliquez pour modifier les réglages.</translation>
    </message>
    <message>
        <source>Reload Calendars</source>
        <translation>Recharger les calendriers</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Ouvrir le calendrier</translation>
    </message>
</context>
<context>
    <name>XAMyDayOverlay</name>
    <message>
        <source>Daily Briefing</source>
        <translation>Briefing du jour</translation>
    </message>
    <message>
        <source>CALENDAR</source>
        <translation>CALENDRIER</translation>
    </message>
    <message>
        <source>TASKS</source>
        <translation>TÂCHES</translation>
    </message>
    <message>
        <source>LOADING</source>
        <translation>CHARGEMENT</translation>
    </message>
</context>
<context>
    <name>XAMyDayQOTDPanel</name>
    <message>
        <source>Welcome!</source>
        <translation>Bienvenue !</translation>
    </message>
    <message>
        <source>Good Morning!</source>
        <translation>Bonjour !</translation>
    </message>
    <message>
        <source>Good Afternoon!</source>
        <translation>Bon après-midi !</translation>
    </message>
    <message>
        <source>Good Evening!</source>
        <translation>Bonsoir !</translation>
    </message>
</context>
<context>
    <name>XAMyDayQuickAddPanel</name>
    <message>
        <source>Click to add task</source>
        <translation>Cliquez pour ajouter une tâche</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>ADD</source>
        <translation>AJOUTER</translation>
    </message>
</context>
<context>
    <name>XAMyDayTaskPanel</name>
    <message>
        <source>TODAY</source>
        <translation>AUJOURD&apos;HUI</translation>
    </message>
    <message>
        <source>INBOX</source>
        <translation>BOÎTE DE RÉCEPTION</translation>
    </message>
    <message>
        <source>OVERDUE</source>
        <translation>EN RETARD</translation>
    </message>
    <message>
        <source>No tasks</source>
        <translation>Aucune tâche</translation>
    </message>
</context>
<context>
    <name>XAMyDayTaskPanelButton</name>
    <message>
        <source>Show in the main window</source>
        <translation>Afficher dans la fenêtre principale</translation>
    </message>
</context>
<context>
    <name>XAOSXSupport</name>
    <message>
        <source>No text selected</source>
        <translation>Aucun texte sélectionné</translation>
    </message>
    <message>
        <source>Quick Add</source>
        <translation>Ajout rapide</translation>
    </message>
    <message>
        <source>Show Quenmark</source>
        <translation>Afficher Quenmark</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>XAPrintManager</name>
    <message>
        <source>Quenmark Print Manager</source>
        <translation>Gestionnaire d&apos;impression Quenmark</translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation>Liste de contrôle</translation>
    </message>
    <message>
        <source>Tasksheet</source>
        <translation>Fiche de tâches</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grande</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Petite</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>High Contrast</source>
        <translation>Contraste élevé</translation>
    </message>
    <message>
        <source>List Type:</source>
        <translation>Type de liste :</translation>
    </message>
    <message>
        <source>Font Size:</source>
        <translation>Taille de police :</translation>
    </message>
    <message>
        <source>Note Size:</source>
        <translation>Taille des notes :</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>Enregistrer en PDF...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Print Document</source>
        <translation>Imprimer le document</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Enregistrer en PDF</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The list could not be printed</source>
        <translation>La liste n&apos;a pas pu être imprimée</translation>
    </message>
    <message>
        <source>The PDF file could not be written</source>
        <translation>Le fichier PDF n&apos;a pas pu être écrit</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>L&apos;imprimante n&apos;a pas pu être démarrée.</translation>
    </message>
    <message>
        <source>The output could not be completed.</source>
        <translation>La sortie n&apos;a pas pu être terminée.</translation>
    </message>
</context>
<context>
    <name>XAQMLHelper</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>XATextEditorHandler</name>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
</context>
<context>
    <name>XATutorialManager</name>
    <message>
        <source>Tutorial entries already exist</source>
        <translation>Les entrées du tutoriel existent déjà</translation>
    </message>
    <message>
        <source>The tutorial entries cannot be created in a database more than once. There are already entries in this database from the tutorial. To start it again you have to create a new database (Preferences &gt; Storage).</source>
        <translation>Les entrées du tutoriel ne peuvent être créées qu’une fois par base de données. Cette base les contient déjà. Pour recommencer, créez une nouvelle base de données (Préférences &gt; Stockage).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Tutorial entries created</source>
        <translation>Entrées du tutoriel créées</translation>
    </message>
    <message>
        <source>The tutorial entries have been created in the Quenmark database. To start the tutorial click on &apos;Tutorial&apos; below or select it from the Help menu at any time.</source>
        <translation>Les entrées du tutoriel ont été créées dans la base Quenmark. Cliquez sur « Tutoriel » ci-dessous ou choisissez-le à tout moment dans le menu Aide.</translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation>Tutoriel</translation>
    </message>
    <message>
        <source>/tutorial</source>
        <translation>/tutorial</translation>
    </message>
    <message>
        <source>The tutorial file is not a property list of version 1.0.</source>
        <translation>Le fichier du tutoriel n’est pas une liste de propriétés de version 1.0.</translation>
    </message>
    <message>
        <source>The tutorial file cannot be read: %1 (line %2).</source>
        <translation>Le fichier du tutoriel ne peut pas être lu : %1 (ligne %2).</translation>
    </message>
    <message>
        <source>The tutorial file is empty.</source>
        <translation>Le fichier du tutoriel est vide.</translation>
    </message>
    <message>
        <source>The tutorial file must be one of the program&apos;s own files.</source>
        <translation>Le fichier du tutoriel doit être un fichier du programme.</translation>
    </message>
</context>
<context>
    <name>XAUpdateManager</name>
    <message>
        <source>Update Check</source>
        <translation>Recherche de mises à jour</translation>
    </message>
    <message>
        <source>Update check not available</source>
        <translation>Recherche de mises à jour indisponible</translation>
    </message>
    <message>
        <source>No update server is configured for this installation. Updates come with your system&apos;s package manager.</source>
        <translation>Aucun serveur de mise à jour n’est configuré pour cette installation. Les mises à jour arrivent par le gestionnaire de paquets de votre système.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Update check failed</source>
        <translation>Échec de la recherche de mises à jour</translation>
    </message>
    <message>
        <source>The update server could not be reached or sent no release.</source>
        <translation>Le serveur de mise à jour est injoignable ou n’a envoyé aucune version.</translation>
    </message>
    <message>
        <source>Newer release available</source>
        <translation>Nouvelle version disponible</translation>
    </message>
    <message>
        <source>You are using release %1. The current release available is %2.&lt;br&gt;&lt;br&gt;Click &apos;Download&apos; to download the current release using your web browser. For more information on changes introduced with the new release, click &apos;Info&apos;.</source>
        <translation>Vous utilisez la version %1. La version actuelle est %2.&lt;br&gt;&lt;br&gt;Cliquez sur « Télécharger » pour obtenir la version actuelle avec votre navigateur. Pour en savoir plus sur les nouveautés, cliquez sur « Info ».</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Latest release installed</source>
        <translation>Dernière version installée</translation>
    </message>
    <message>
        <source>You are using the latest release. There is currently no update available.</source>
        <translation>Vous utilisez la dernière version. Aucune mise à jour n’est disponible pour le moment.</translation>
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
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>XAXmlLimits</name>
    <message>
        <source>Its elements nest deeper than %1 levels (line %2).</source>
        <translation>Ses éléments sont imbriqués sur plus de %1 niveaux (ligne %2).</translation>
    </message>
    <message>
        <source>It holds more than %1 elements.</source>
        <translation>Il contient plus de %1 éléments.</translation>
    </message>
    <message>
        <source>It is not well-formed XML: %1 (line %2, column %3).</source>
        <translation>Ce n’est pas du XML bien formé : %1 (ligne %2, colonne %3).</translation>
    </message>
    <message>
        <source>It holds no XML element.</source>
        <translation>Il ne contient aucun élément XML.</translation>
    </message>
    <message>
        <source>The reading was cancelled.</source>
        <translation>La lecture a été annulée.</translation>
    </message>
    <message>
        <source>An attribute value is longer than %1 characters (line %2).</source>
        <translation>Une valeur d’attribut dépasse %1 caractères (ligne %2).</translation>
    </message>
    <message>
        <source>An element has more than %1 attributes (line %2).</source>
        <translation>Un élément a plus de %1 attributs (ligne %2).</translation>
    </message>
    <message>
        <source>More than %1 namespace declarations are in effect at one element (line %2).</source>
        <translation>Plus de %1 déclarations d’espace de noms s’appliquent à un élément (ligne %2).</translation>
    </message>
    <message>
        <source>It declares an entity (line %1).</source>
        <translation>Il déclare une entité (ligne %1).</translation>
    </message>
</context>
<context>
    <name>XAMailLimits</name>
    <message>
        <source>Its parts nest deeper than %1 levels.</source>
        <translation>Ses parties sont imbriquées sur plus de %1 niveaux.</translation>
    </message>
    <message>
        <source>It has more than %1 parts.</source>
        <translation>Il a plus de %1 parties.</translation>
    </message>
    <message>
        <source>Its parts nest too deeply for its size (%1 MB over %2 levels).</source>
        <translation>Ses parties sont trop imbriquées pour sa taille (%1 Mo sur %2 niveaux).</translation>
    </message>
    <message>
        <source>A Content-Type or Content-Disposition field has more than %1 parameters.</source>
        <translation>Un champ Content-Type ou Content-Disposition a plus de %1 paramètres.</translation>
    </message>
    <message>
        <source>Its Content-Type and Content-Disposition fields have more than %1 parameters together.</source>
        <translation>Ses champs Content-Type et Content-Disposition ont ensemble plus de %1 paramètres.</translation>
    </message>
</context>
<context>
    <name>EmailMessage</name>
    <message>
        <source>The mail was not read. %1</source>
        <translation>Le message n’a pas été lu. %1</translation>
    </message>
</context>
<context>
    <name>mainOSX</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
</context>
<context>
    <name>PrintPanelToPrinter</name>
    <message>
        <source>List Type</source>
        <translation>Type de liste</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Taille de police</translation>
    </message>
    <message>
        <source>Note Size</source>
        <translation>Taille des notes</translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation>Liste de contrôle</translation>
    </message>
    <message>
        <source>Tasklist</source>
        <translation>Liste de tâches</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grande</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Petite</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Print Now</source>
        <translation>Imprimer maintenant</translation>
    </message>
</context>
<context>
    <name>XACSVWriter</name>
    <message>
        <source>No file name was given.</source>
        <translation>Aucun nom de fichier n&apos;a été indiqué.</translation>
    </message>
    <message>
        <source>The file name is not a full path.</source>
        <translation>Le nom de fichier n&apos;est pas un chemin complet.</translation>
    </message>
    <message>
        <source>A folder of that name exists.</source>
        <translation>Un dossier de ce nom existe.</translation>
    </message>
</context>
<context>
    <name>XAExportManager</name>
    <message>
        <source>Create Report</source>
        <translation>Créer un rapport</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Icons</source>
        <translation>Icônes</translation>
    </message>
    <message>
        <source>Report Path:</source>
        <translation>Dossier :</translation>
    </message>
    <message>
        <source>Reveal</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Choisir...</translation>
    </message>
    <message>
        <source>User Defined Template...</source>
        <translation>Modèle personnalisé...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Report Manager</source>
        <translation>Gestionnaire de rapports</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Ouvrir un dossier</translation>
    </message>
    <message>
        <source>Report Folder does not exist</source>
        <translation>Le dossier des rapports n&apos;existe pas</translation>
    </message>
    <message>
        <source>The currently selected folder to save your reports does not exist. It will be automatically created when you create a report.</source>
        <translation>Le dossier choisi pour vos rapports n&apos;existe pas. Il sera créé automatiquement lors de la création d&apos;un rapport.</translation>
    </message>
    <message>
        <source>Report Template does not exist</source>
        <translation>Le modèle de rapport n&apos;existe pas</translation>
    </message>
    <message>
        <source>The currently selected Report Template does not exist. Please check your installation.</source>
        <translation>Le modèle de rapport choisi n&apos;existe pas. Veuillez vérifier votre installation.</translation>
    </message>
    <message>
        <source>Report Template file not found</source>
        <translation>Fichier du modèle de rapport introuvable</translation>
    </message>
    <message>
        <source>The currently selected Report Template file cannot be found. Please check your installation.</source>
        <translation>Le fichier du modèle de rapport choisi est introuvable. Veuillez vérifier votre installation.</translation>
    </message>
    <message>
        <source>Choose User Defined Template</source>
        <translation>Choisir un modèle personnalisé</translation>
    </message>
    <message>
        <source>User defined file does not contain template</source>
        <translation>Le fichier choisi ne contient pas de modèle</translation>
    </message>
    <message>
        <source>The currently selected Report Template file cannot be used. Please check the selected template file.</source>
        <translation>Le fichier de modèle choisi ne peut pas être utilisé. Veuillez vérifier le fichier.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>AICloudLoginInspectorHandler</name>
    <message>
        <source>The cloud server&apos;s certificate is not trusted: %1</source>
        <translation>Le certificat du serveur cloud n’est pas fiable : %1</translation>
    </message>
    <message>
        <source>No reply on login request. Check your network connection and Proxy setup.</source>
        <translation>Aucune réponse à la demande de connexion. Vérifiez votre connexion réseau et la configuration du proxy.</translation>
    </message>
    <message>
        <source>Please verify your login credentials.</source>
        <translation>Veuillez vérifier vos identifiants.</translation>
    </message>
    <message>
        <source>Login failed. Please verify your login credentials.</source>
        <translation>Échec de la connexion. Veuillez vérifier vos identifiants.</translation>
    </message>
    <message>
        <source>Cloud Login Successful</source>
        <translation>Connexion au cloud réussie</translation>
    </message>
    <message>
        <source>What do you want to do with your local data?</source>
        <translation>Que voulez-vous faire de vos données locales ?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Fusionner</translation>
    </message>
    <message>
        <source>No reply on sign-up request. Check your network connection and Proxy setup.</source>
        <translation>Aucune réponse à la demande d’inscription. Vérifiez votre connexion réseau et la configuration du proxy.</translation>
    </message>
    <message>
        <source>Signup successful. Please log in.</source>
        <translation>Inscription réussie. Veuillez vous connecter.</translation>
    </message>
    <message>
        <source>User already exists.</source>
        <translation>L’utilisateur existe déjà.</translation>
    </message>
    <message>
        <source>User creation failed.</source>
        <translation>La création de l’utilisateur a échoué.</translation>
    </message>
    <message>
        <source>User not valid - check email address.</source>
        <translation>Utilisateur non valide – vérifiez l’adresse e-mail.</translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Erreur : </translation>
    </message>
    <message>
        <source>Logout from Cloud</source>
        <translation>Se déconnecter du cloud</translation>
    </message>
    <message>
        <source>This will stop Cloud Sync. The current copies of your data in the Cloud and on your local system will NOT be deleted, however any changes made locally will no longer be transferred to the Cloud or other devices.</source>
        <translation>La synchronisation cloud s’arrête. Les copies actuelles de vos données dans le cloud et sur ce système ne seront PAS supprimées, mais les modifications locales ne seront plus transmises au cloud ni aux autres appareils.</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Déconnexion</translation>
    </message>
    <message>
        <source>No reply on the Task-by-Mail request. Check your network connection and Proxy setup.</source>
        <translation>Aucune réponse à la demande Task-by-Mail. Vérifiez votre connexion réseau et la configuration du proxy.</translation>
    </message>
    <message>
        <source>Address retrieved.</source>
        <translation>Adresse récupérée.</translation>
    </message>
    <message>
        <source>Error retrieving Task-by-Mail Address.</source>
        <translation>Erreur lors de la récupération de l’adresse Task-by-Mail.</translation>
    </message>
    <message>
        <source>Enter the address of the cloud server (for example cloud.example.org).</source>
        <translation>Saisissez l’adresse du serveur cloud (par exemple cloud.example.org).</translation>
    </message>
    <message>
        <source>Enter the e-mail address of the account.</source>
        <translation>Saisissez l’adresse électronique du compte.</translation>
    </message>
</context>
<context>
    <name>PickerCloudActivityBrowserDelegate</name>
    <message>
        <source>Added</source>
        <translation>Ajoutée</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Supprimée</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Modifiée</translation>
    </message>
    <message>
        <source>(task no longer exists)</source>
        <translation>(la tâche n’existe plus)</translation>
    </message>
</context>
<context>
    <name>PickerCloudInvitationBrowserDelegate</name>
    <message>
        <source>Accepted</source>
        <translation>Acceptée</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Refusée</translation>
    </message>
    <message>
        <source>Waiting for your answer</source>
        <translation>En attente de votre réponse</translation>
    </message>
    <message>
        <source>Shared project</source>
        <translation>Projet partagé</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>De %1</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
</context>
<context>
    <name>PickerCloudShareMemberBrowserDelegate</name>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
</context>
<context>
    <name>XACalendarStore</name>
    <message>
        <source>The calendar reader could not be loaded: %1</source>
        <translation>Le lecteur de calendriers n&apos;a pas pu être chargé : %1</translation>
    </message>
    <message>
        <source>The calendar file &quot;%1&quot; was left out: its repeating events are too many to list.</source>
        <translation>Le fichier de calendrier « %1 » a été laissé de côté : ses événements répétés sont trop nombreux pour être listés.</translation>
    </message>
    <message>
        <source>The calendar file &quot;%1&quot; was left out: its repeating events take too long to list.</source>
        <translation>Le fichier de calendrier « %1 » a été laissé de côté : ses événements répétés demandent trop de temps pour être listés.</translation>
    </message>
    <message>
        <source>A file left out is read again when it changes.</source>
        <translation>Un fichier laissé de côté est relu dès qu&apos;il change.</translation>
    </message>
    <message>
        <source>The calendar files could not be read. %1</source>
        <translation>Les fichiers de calendrier n&apos;ont pas pu être lus. %1</translation>
    </message>
</context>
<context>
    <name>XACloudRequestFrame</name>
    <message>
        <source>The cloud's reply was larger than %1 MB and was not read.</source>
        <translation>La réponse du cloud dépassait %1 Mo et n’a pas été lue.</translation>
    </message>
</context>
<context>
    <name>XAPrivateCloudSyncController</name>
    <message>
        <source>&quot;%1&quot; was moved to the trash with &quot;%2&quot;, which is in the trash.</source>
        <translation>« %1 » a été placé dans la corbeille avec « %2 », qui est dans la corbeille.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was moved to the trash with &quot;%2&quot;, which was moved there on another computer.</source>
        <translation>« %1 » a été placé dans la corbeille avec « %2 », qui y a été placé sur un autre ordinateur.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be sent: &quot;%2&quot; is no longer shared with you.</source>
        <translation>« %1 » n’a pas pu être envoyé : « %2 » n’est plus partagé avec vous.</translation>
    </message>
    <message>
        <source>Changes from another computer met changes made here</source>
        <translation>Des modifications d’un autre ordinateur ont rencontré des modifications faites ici</translation>
    </message>
    <message>
        <source>the reply names a field twice in one entry</source>
        <translation>la réponse nomme deux fois le même champ dans une entrée</translation>
    </message>
    <message>
        <source>The cloud did not send the changed records: %1</source>
        <translation>Le cloud n’a pas envoyé les enregistrements modifiés : %1</translation>
    </message>
    <message>
        <source>The cloud did not send a changed record: %1</source>
        <translation>Le cloud n’a pas envoyé un enregistrement modifié : %1</translation>
    </message>
    <message>
        <source>the answer names another record</source>
        <translation>la réponse désigne un autre enregistrement</translation>
    </message>
    <message>
        <source>an answer without a record</source>
        <translation>une réponse sans enregistrement</translation>
    </message>
    <message>
        <source>The cloud refused a change.</source>
        <translation>Le cloud a refusé une modification.</translation>
    </message>
    <message>
        <source>The cloud refused a change: %1</source>
        <translation>Le cloud a refusé une modification : %1</translation>
    </message>
    <message>
        <source>The cloud confirmed a change that was not sent.</source>
        <translation>Le cloud a confirmé une modification qui n’avait pas été envoyée.</translation>
    </message>
    <message>
        <source>A change of %1 (%2) has no cloud counterpart and was not sent.</source>
        <translation>Une modification de %1 (%2) n’a pas d’équivalent dans le cloud et n’a pas été envoyée.</translation>
    </message>
    <message>
        <source>The attachment &quot;%1&quot; is larger than the cloud accepts and was not sent.</source>
        <translation>La pièce jointe « %1 » dépasse la taille acceptée par le cloud et n’a pas été envoyée.</translation>
    </message>
    <message>
        <source>The cloud server's certificate is not trusted: %1</source>
        <translation>Le certificat du serveur cloud n’est pas approuvé : %1</translation>
    </message>
    <message>
        <source>Pulled changes could not be saved: %1</source>
        <translation>Les modifications reçues n’ont pas pu être enregistrées : %1</translation>
    </message>
    <message>
        <source>A pulled change could not be applied (%1 %2): %3</source>
        <translation>Une modification reçue n’a pas pu être appliquée (%1 %2) : %3</translation>
    </message>
    <message>
        <source>no uid</source>
        <translation>aucun UID</translation>
    </message>
    <message>
        <source>unknown table</source>
        <translation>table inconnue</translation>
    </message>
    <message>
        <source>A pulled change was set aside after failing in %1 pulls (%2 %3): %4</source>
        <translation>Une modification reçue a été écartée après %1 réceptions en échec (%2 %3) : %4</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>note</source>
        <translation>note</translation>
    </message>
    <message>
        <source>due date</source>
        <translation>date d’échéance</translation>
    </message>
    <message>
        <source>start date</source>
        <translation>date de début</translation>
    </message>
    <message>
        <source>review date</source>
        <translation>date de révision</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>priorité</translation>
    </message>
    <message>
        <source>completion</source>
        <translation>achèvement</translation>
    </message>
    <message>
        <source>deletion</source>
        <translation>suppression</translation>
    </message>
    <message>
        <source>project</source>
        <translation>projet</translation>
    </message>
    <message>
        <source>flag</source>
        <translation>drapeau</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vide)</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, %2: %3 made here was kept; %4 made elsewhere was replaced.</source>
        <translation>« %1 », %2 : %3 fait sur cet ordinateur a été conservé ; %4 fait ailleurs a été remplacé.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, %2: %3 made elsewhere was kept; %4 made here was replaced.</source>
        <translation>« %1 », %2 : %3 fait ailleurs a été conservé ; %4 fait sur cet ordinateur a été remplacé.</translation>
    </message>
    <message>
        <source>Changes made on two computers met</source>
        <translation>Des modifications faites sur deux ordinateurs se sont rencontrées</translation>
    </message>
    <message>
        <source>This computer and another changed the same detail while they were apart. The later change was kept:</source>
        <translation>Cet ordinateur et un autre ont modifié le même détail pendant qu’ils étaient séparés. La modification la plus récente a été conservée :</translation>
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
        <translation>xdg-open (de xdg-utils) n’est pas installé et aucun autre programme pour l’ouvrir n’a été trouvé</translation>
    </message>
    <message>
        <source>the desktop names no program for e-mail (mailto:) links</source>
        <translation>le bureau n’indique aucun programme pour les liens de courriel (mailto:)</translation>
    </message>
    <message>
        <source>xdg-open did not accept the request</source>
        <translation>xdg-open n’a pas accepté la demande</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n’existe pas</translation>
    </message>
    <message>
        <source>xdg-open found no program for it</source>
        <translation>xdg-open n’a trouvé aucun programme pour cela</translation>
    </message>
    <message>
        <source>the program xdg-open started for it failed</source>
        <translation>le programme lancé par xdg-open a échoué</translation>
    </message>
    <message>
        <source>xdg-open ended with code %1</source>
        <translation>xdg-open s’est terminé avec le code %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No Mail Program</source>
        <translation>Aucun programme de courriel</translation>
    </message>
    <message>
        <source>The message “%1” was not handed to a mail program: %2 (tried: the desktop&apos;s default mail program, then xdg-open).</source>
        <translation>Le message « %1 » n’a été transmis à aucun programme de courriel : %2 (essayé : le programme de courriel par défaut du bureau, puis xdg-open).</translation>
    </message>
    <message>
        <source>Choose a mail program in the desktop&apos;s settings for default applications, or install one (for example Thunderbird or Evolution). The message can be copied and pasted into any mail program.</source>
        <translation>Choisissez un programme de courriel dans les réglages d’applications par défaut du bureau, ou installez-en un (par exemple Thunderbird ou Evolution). Le message peut être copié et collé dans n’importe quel programme de courriel.</translation>
    </message>
    <message>
        <source>Copy Message</source>
        <translation>Copier le message</translation>
    </message>
    <message>
        <source>Cannot Open the Folder</source>
        <translation>Impossible d’ouvrir le dossier</translation>
    </message>
    <message>
        <source>No file manager opened the folder %1: %2 (tried: xdg-open).</source>
        <translation>Aucun gestionnaire de fichiers n’a ouvert le dossier %1 : %2 (essayé : xdg-open).</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
    <message>
        <source>Cannot Open “%1”</source>
        <translation>Impossible d’ouvrir « %1 »</translation>
    </message>
    <message>
        <source>No program opened the file: %1 (tried: xdg-open).</source>
        <translation>Aucun programme n’a ouvert le fichier : %1 (essayé : xdg-open).</translation>
    </message>
    <message>
        <source>The file is in the folder %1.</source>
        <translation>Le fichier se trouve dans le dossier %1.</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>No Web Browser</source>
        <translation>Aucun navigateur web</translation>
    </message>
    <message>
        <source>The page %1 was not opened: %2 (tried: xdg-open).</source>
        <translation>La page %1 n’a pas été ouverte : %2 (essayé : xdg-open).</translation>
    </message>
    <message>
        <source>Choose a web browser in the desktop&apos;s settings for default applications, or copy the address into a browser.</source>
        <translation>Choisissez un navigateur web dans les réglages d’applications par défaut du bureau, ou copiez l’adresse dans un navigateur.</translation>
    </message>
    <message>
        <source>Copy Address</source>
        <translation>Copier l’adresse</translation>
    </message>
</context>
</TS>
