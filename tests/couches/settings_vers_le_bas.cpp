// Builds: settings/ sees the folders below it.
#include "desktop/titre.h"
#include "dialogs/interactions.h"
#include "colours/tabcouleurs.h"
#include "files/chemin_brut.h"
