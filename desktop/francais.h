#pragma once

class QCoreApplication;

// The interface is French whatever the system's locale: French forms of
// dates, numbers and sizes, Qt's own French translation, and the texts of
// Qt's dialogs that this translation lacks.  The translators are children
// of the application.
void InstallerFrancais(QCoreApplication& application);
